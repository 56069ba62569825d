/*
 * Checks, adds, lists and deletes technicians and assistants (技师助理, told apart by 类别) and
 * salespersons (业务员). Each insert checks the name inside the same transaction as the insert. A
 * name that is already there throws DataChanged and nothing is written. Deletes pass the shown row
 * and a "no longer exists" message to deleteShownRow.
 */
#include "reports/staff.h"

#include "core/sql.h"

namespace yl {

bool staffNameTaken(const QSqlDatabase& db, const QString& name, const QString& kind) {
  // The name and kind are both matched, so a name held under the other kind does not count as
  // taken.
  return exists(db, QStringLiteral("select 1 from \"技师助理\" where \"姓名\" = ? and \"类别\" = ?"),
                {name, kind});
}

void insertStaff(const QSqlDatabase& db, const QString& name, double storedPercent, double countAmount,
                 const QString& kind) {
  Transaction tx(db);
  // Another window may have added the name since this one checked it.
  if (staffNameTaken(db, name, kind))
    throw DataChanged(QStringLiteral("%1“%2”已经存在，没有保存！").arg(kind, name));
  exec(db,
       QStringLiteral(
           "insert into \"技师助理\" (\"姓名\", \"储值消费提成百分比\", \"计次消费提成百分比\", \"类别\")"
           " values (?, ?, ?, ?)"),
       {name, storedPercent, countAmount, kind});
  // Commit is reached only after both the check and the insert succeed; a throw above skips it.
  tx.commit();
}

bool salespersonTaken(const QSqlDatabase& db, const QString& name) {
  return exists(db, QStringLiteral("select 1 from \"业务员\" where \"业务员\" = ?"), {name});
}

void insertSalesperson(const QSqlDatabase& db, const QString& name) {
  Transaction tx(db);
  if (salespersonTaken(db, name))
    throw DataChanged(QStringLiteral("业务员“%1”已经存在，没有保存！").arg(name));
  exec(db, QStringLiteral("insert into \"业务员\" (\"业务员\") values (?)"), {name});
  tx.commit();
}

BoundQuery staffList(const QString& kind) {
  return {QStringLiteral("select * from \"技师助理\" where \"类别\" = ? order by \"姓名\""), {kind}};
}

BoundQuery salespersonList() {
  // Ordered by rid, so salespersons are listed in the order they were added.
  return {QStringLiteral("select * from \"业务员\" order by \"rid\""), {}};
}

QStringList staffShownFields() {
  return {QStringLiteral("姓名"), QStringLiteral("类别")};
}

QStringList salespersonShownFields() {
  return {QStringLiteral("业务员")};
}

void deleteStaff(const QSqlDatabase& db, const ShownRow& row, const QString& kind) {
  deleteShownRow(db, QStringLiteral("delete from 技师助理"), row,
                 QStringLiteral("这条") + kind + QStringLiteral("记录已经不存在！"));
}

void deleteSalesperson(const QSqlDatabase& db, const ShownRow& row) {
  deleteShownRow(db, QStringLiteral("delete from 业务员"), row, QStringLiteral("这条业务员记录已经不存在！"));
}

}  // namespace yl
