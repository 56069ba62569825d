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
// The fields a staff list's row is told by, beside its key: a key handed to someone added
// since names another person.
QStringList staffShownFields();
QStringList salespersonShownFields();
// Deletes the row the list showed; a row gone or holding someone else since throws DataChanged
// ("这条<kind>记录已经不存在！", "这条业务员记录已经不存在！").
void deleteStaff(const QSqlDatabase& db, const ShownRow& row, const QString& kind);
void deleteSalesperson(const QSqlDatabase& db, const ShownRow& row);

}  // namespace yl
