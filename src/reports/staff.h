#pragma once
// The staff lists: technicians and assistants (技师助理, one kind each) and salespersons
// (业务员). Names are compared trimmed and without letter case.
#include <QSqlDatabase>
#include <QString>

namespace yl {

inline const char* const kTechnician = "技师";
inline const char* const kAssistant = "助理";

// A person of that kind (技师 or 助理) already carries the name.
bool staffNameTaken(const QSqlDatabase& db, const QString& name, const QString& kind);
void insertStaff(const QSqlDatabase& db, const QString& name, double storedPercent, double countAmount,
                 const QString& kind);
bool salespersonTaken(const QSqlDatabase& db, const QString& name);
void insertSalesperson(const QSqlDatabase& db, const QString& name);

}  // namespace yl
