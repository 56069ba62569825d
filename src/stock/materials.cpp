/*
 * Database reads and writes of the materials (用料管理) and their two journals, stock-ins (用料入库记录) and
 * issues (用料支出记录). A write that touches several rows opens a Transaction and commits only as its
 * last step, so a throw before that (DataChanged, DbError or from requireFiguresInRange) leaves
 * nothing committed. A material is found by its name and unit, whose pair is checked as free
 * inside the same transaction as the write. Deleting a journal row moves the stock back by that
 * journal's sign, and every change of 数量 is kept with round(..., 10).
 */
#include "stock/materials.h"

#include "core/dates.h"
#include "core/numbers.h"
#include "platform/filter.h"
#include "stock/documentnumber.h"
#include "stock/stockwrites.h"

namespace yl {

namespace {

// Texts are written as '' rather than NULL, so equality and "like" find them.
QVariant text(const QString& s) {
  return s.isNull() ? QVariant(QStringLiteral("")) : QVariant(s);
}

// The search is matched against both the name and the unit.
QueryFilter listFilter(const QString& search) {
  QueryFilter f;
  f.contains(QStringList{QStringLiteral("用料名称"), QStringLiteral("单位")}, search);
  return f;
}

// The two material journals, each with its statements written out whole.
struct MaterialJournal {
  QString title;
  QString readRow;
  QString deleteRow;
  int sign;  // how the stock moves back when a row goes
};

// Deleting a stock-in takes its quantity back off the stock (sign -1); deleting an issue puts it
// back (+1). For example, deleting a stock-in of 5 lowers the material's 数量 by 5.
const MaterialJournal& stockInJournal() {
  static const MaterialJournal j{QStringLiteral("用料入库记录"),
                                 QStringLiteral("select 用料名称, 单位, 数量 from 用料入库记录"),
                                 QStringLiteral("delete from 用料入库记录"), -1};
  return j;
}

const MaterialJournal& issueJournal() {
  static const MaterialJournal j{QStringLiteral("用料支出记录"),
                                 QStringLiteral("select 用料名称, 单位, 数量 from 用料支出记录"),
                                 QStringLiteral("delete from 用料支出记录"), +1};
  return j;
}

// Journal delete: reads the row the list showed, moves the stock of its material by `sign` x
// its quantity, deletes the row, all or nothing. True when a stock moved.
bool deleteJournalRow(const QSqlDatabase& db, const MaterialJournal& journal, const ShownRow& row) {
  Transaction tx(db);
  const int sign = journal.sign;
  const QString gone = QStringLiteral("这条%1已经不存在！").arg(journal.title);
  const BoundQuery shown = whereShown(row);
  const auto found = rows(db, journal.readRow + shown.sql, shown.values);
  // A row the list showed but that is gone since is refused before any stock moves.
  if (found.empty()) throw DataChanged(gone);
  // When several rows match, the first one found gives the name, unit and quantity.
  const QSqlRecord& r = found.front();
  const double quantity = r.value(2).toDouble();
  // The row's material is found as the issue found it, by the trimmed name and unit. A material
  // deleted since leaves nothing to move back: the row goes all the same.
  const QString name = r.value(0).toString().trimmed();
  const QString unit = r.value(1).toString().trimmed();
  // True when the update changed at least one material row; no match leaves `moved` false.
  const bool moved =
      exec(db,
           QStringLiteral("update 用料管理 set 数量 = round(数量 + ?, 10) where 用料名称 = ? and 单位 = ?"),
           {sign * quantity, name, unit}) > 0;
  // The range check runs only when a stock changed.
  if (moved)
    requireFiguresInRange(db, QStringLiteral("select 数量 from 用料管理 where 用料名称 = ? and 单位 = ?"),
                          {name, unit});
  deleteShownRow(db, journal.deleteRow, row, gone);
  tx.commit();
  // The row is deleted whether or not a stock moved; the result only says which happened.
  return moved;
}

}  // namespace

bool materialPairTaken(const QSqlDatabase& db, const QString& name, const QString& unit,
                       std::optional<qint64> exceptKey) {
  // `exceptKey` leaves out the material being edited, so keeping its own name and unit is no
  // clash.
  if (exceptKey)
    return exists(db, QStringLiteral("select 1 from 用料管理 where 用料名称 = ? and 单位 = ? and 编号 <> ?"),
                  {text(name), text(unit), *exceptKey});
  return exists(db, QStringLiteral("select 1 from 用料管理 where 用料名称 = ? and 单位 = ?"),
                {text(name), text(unit)});
}

namespace {

// The materials a filter keeps, by name.
BoundQuery materialsWhere(const QueryFilter& f) {
  return {QStringLiteral("select * from 用料管理") + f.where() + QStringLiteral(" order by 用料名称"),
          f.values()};
}

}  // namespace

QString materialListSql(const QString& search, Values* values) {
  BoundQuery q = materialsWhere(listFilter(search));
  *values = q.values;
  return q.sql;
}

BoundQuery materialStockValueQuery(const QString& search) {
  const QueryFilter f = listFilter(search);
  // coalesce gives 0 when no material matches, not NULL.
  return {QStringLiteral("select coalesce(sum(进价 * 数量), 0) from 用料管理") + f.where(), f.values()};
}

double materialStockValue(const QSqlDatabase& db, const QString& search) {
  return value(db, materialStockValueQuery(search)).toDouble();
}

BoundQuery materialJournalRows(MaterialJournalKind journal, const QueryFilter& f) {
  // The filter's conditions carry "?" for every value; the values are bound.
  const QString select = journal == MaterialJournalKind::StockIns
                             ? QStringLiteral("select * from 用料入库记录")
                             : QStringLiteral("select * from 用料支出记录");
  // Rows come in date order, ties broken by rid.
  return {select + f.where() + QStringLiteral(" order by 日期, rid"), f.values()};
}

double materialCostTotal(double cost, double quantity) {
  // For example, cost 2.5 and quantity 3 give 7.5.
  return roundMoney(cost * quantity) + 0.0;  // + 0.0: no "-0"
}

void journalMaterialDelivery(const QSqlDatabase& db, const MaterialDelivery& d) {
  // The values are bound by position, in the order of materialStockInRowSql()'s placeholders, the
  // total first.
  exec(db, materialStockInRowSql(),
       {materialCostTotal(d.cost, d.quantity), text(d.name), text(d.unit), d.cost, d.quantity,
        isoDate(d.date), text(d.op), text(d.remark)});
}

namespace {

// Issues and journal deletes find a material by its name and unit: a pair another window took
// since this one checked it is refused inside the write's transaction.
void requirePairFree(const QSqlDatabase& db, const QString& name, const QString& unit,
                     std::optional<qint64> exceptKey = std::nullopt) {
  if (materialPairTaken(db, name, unit, exceptKey))
    throw DataChanged(
        QStringLiteral("用料“%1”（%2）已经存在，没有保存！").arg(name.trimmed(), unit.trimmed()));
}

}  // namespace

qint64 addMaterial(const QSqlDatabase& db, const MaterialDelivery& d) {
  Transaction tx(db);
  // The free-pair check runs inside the transaction, before the journal row and the material row
  // are written.
  requirePairFree(db, d.name, d.unit);
  journalMaterialDelivery(db, d);
  QSqlQuery q = query(db, newMaterialSql(), {text(d.name), text(d.unit), d.cost, d.quantity, text(d.remark)});
  // The new material's key is the insert's lastInsertId().
  const qint64 key = q.lastInsertId().toLongLong();
  tx.commit();
  return key;
}

void stockInMaterial(const QSqlDatabase& db, qint64 key, const MaterialDelivery& d) {
  Transaction tx(db);
  journalMaterialDelivery(db, d);
  // A stock-in overwrites the material's 进价 and 备注1 with the delivery's and adds its quantity; a
  // count other than 1 means the material is gone.
  if (exec(db,
           QStringLiteral(
               "update 用料管理 set 进价 = ?, 数量 = round(数量 + ?, 10), 备注1 = ? where 编号 = ?"),
           {d.cost, d.quantity, text(d.remark), key}) != 1)
    throw DbError(QStringLiteral("该用料已经不存在！"));
  // Checked after the add, so a 数量 pushed past the bound throws before commit.
  requireFiguresInRange(db, QStringLiteral("select 数量 from 用料管理 where 编号 = ?"), {key});
  tx.commit();
}

void editMaterial(const QSqlDatabase& db, qint64 key, const QString& name, const QString& unit, double cost) {
  Transaction tx(db);
  // Passing `key` lets the material keep its own name and unit.
  requirePairFree(db, name, unit, key);
  if (exec(db, QStringLiteral("update 用料管理 set 进价 = ?, 用料名称 = ?, 单位 = ? where 编号 = ?"),
           {cost, text(name), text(unit), key}) != 1)
    throw DbError(QStringLiteral("该用料已经不存在！"));
  tx.commit();
}

void deleteMaterial(const QSqlDatabase& db, qint64 key) {
  // Exactly one row has to go; any other count is refused with the text given.
  execExpecting(db, QStringLiteral("delete from 用料管理 where 编号 = ?"), {key}, 1,
                QStringLiteral("该用料已经不存在！"));
}

QString issueMaterials(const QSqlDatabase& db, const std::vector<IssueLine>& lines, const QDate& date,
                       const QDateTime& now, const QString& op) {
  Transaction tx(db);
  // One document number for every line of this call.
  const QString number = NextDocumentNumber(db, QStringLiteral("用料支出记录"));
  // The stamp and the time are taken once, so every line of the document carries the same ones.
  const QString stamp = stampText(now);
  const QString time = timeText(now.time());
  for (const IssueLine& l : lines) {
    const QString name = l.name.trimmed();
    const QString unit = l.unit.trimmed();
    // The cost is read before the stock changes. Lookups use the trimmed name and unit, while the
    // journal row keeps them as entered, which is why deleteJournalRow() trims them again.
    const double cost = value(db, materialIssueCostSql(), {text(name), text(unit)}).toDouble();
    exec(db, QStringLiteral("update 用料管理 set 数量 = round(数量 - ?, 10) where 用料名称 = ? and 单位 = ?"),
         {l.quantity, text(name), text(unit)});
    requireFiguresInRange(db, QStringLiteral("select 数量 from 用料管理 where 用料名称 = ? and 单位 = ?"),
                          {text(name), text(unit)});
    // The row's total is cost times quantity, rounded as materialCostTotal() does.
    exec(db, materialIssueRowSql(),
         {stamp, time, number, materialCostTotal(cost, l.quantity), text(l.name), text(l.unit), cost,
          l.quantity, isoDate(date), text(op), text(l.remark.trimmed())});
  }
  tx.commit();
  return number;
}

QStringList materialJournalShownFields() {
  return {QStringLiteral("用料名称"), QStringLiteral("单位"), QStringLiteral("数量"), QStringLiteral("日期")};
}

bool deleteMaterialStockInRecord(const QSqlDatabase& db, const ShownRow& row) {
  return deleteJournalRow(db, stockInJournal(), row);
}

bool deleteMaterialIssueRecord(const QSqlDatabase& db, const ShownRow& row) {
  return deleteJournalRow(db, issueJournal(), row);
}

BoundQuery materialsByName(const QString& text) {
  QueryFilter f;
  f.containsAsTyped(QStringLiteral("用料名称"), text);
  return materialsWhere(f);
}

BoundQuery materialsNamed(const QString& name) {
  QueryFilter f;
  f.equals(QStringLiteral("用料名称"), name);
  return materialsWhere(f);
}

BoundQuery materialNamesIn(MaterialJournalKind journal) {
  // Distinct names of the chosen journal, for its query's pick list.
  if (journal == MaterialJournalKind::StockIns)
    return {QStringLiteral("select distinct 用料名称 from 用料入库记录 order by 用料名称"), {}};
  return {QStringLiteral("select distinct 用料名称 from 用料支出记录 order by 用料名称"), {}};
}

BoundQuery materialUnits() {
  return {QStringLiteral("select distinct 单位 from 用料管理 order by 单位"), {}};
}

// Distinct remarks of earlier stock-ins, the list fillStockInRemarks() fills.
BoundQuery materialStockInRemarks() {
  return {QStringLiteral("select distinct 备注 from 用料入库记录 order by 备注"), {}};
}

}  // namespace yl
