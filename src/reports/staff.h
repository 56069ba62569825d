#pragma once
// The staff lists: technicians and assistants (技师助理, one kind each) and salespersons
// (业务员). Names are compared trimmed and without letter case.
#include <QSqlDatabase>
#include <QString>

#include "core/sql.h"

namespace yl {

inline const char* const kTechnician = "技师";
inline const char* const kAssistant = "助理";

// A person of that kind (技师 or 助理) already carries the name.
bool staffNameTaken(const QSqlDatabase& db, const QString& name, const QString& kind);
void insertStaff(const QSqlDatabase& db, const QString& name, double storedPercent, double countAmount,
                 const QString& kind);
bool salespersonTaken(const QSqlDatabase& db, const QString& name);
void insertSalesperson(const QSqlDatabase& db, const QString& name);

// The management lists: the people of one kind by name; the salespersons as added.
BoundQuery staffList(const QString& kind);
BoundQuery salespersonList();
// Deletes the row `rid`; a row already gone throws DataChanged ("这条<kind>记录已经不存在！",
// "这条业务员记录已经不存在！").
void deleteStaff(const QSqlDatabase& db, const QVariant& rid, const QString& kind);
void deleteSalesperson(const QSqlDatabase& db, const QVariant& rid);

}  // namespace yl
