/*
 * Builds and runs the statements behind the price-list windows on the 服装类型 table and its group
 * table 服务项目. Listing and the edit window's reads only return SQL with bound values. Insert,
 * update and delete each open a Transaction and reach commit only when every earlier step has
 * returned, so a thrown DataChanged or DbError leaves commit uncalled. itemValues fixes the order
 * of the 13 column values, and the update adds the id after them.
 */
#include "stock/pricelist.h"

#include "platform/filter.h"
#include "stock/itemfields.h"

namespace yl {

namespace {

// The order must match the column lists of both the insert and the update: the stored commissions,
// the count commissions, 支持计次 as its word, 折算次数, both initials, the quick number, the group, the
// name, the price and the discount.
Values itemValues(const PriceItemValues& v) {
  return {v.storedTech, v.storedAssistant, v.countTech,     v.countAssistant, countCardText(v.countCard),
          v.count,      v.initials,        v.groupInitials, v.quickNumber,    v.group,
          v.name,       v.price,           v.discount};
}

}  // namespace

QString priceListSql(const QString& text, Values* values) {
  // Cleared first, so an empty search leaves no values bound to a statement that has no
  // placeholders.
  values->clear();
  // The discount switch is shown as a word.
  const QString head = QStringLiteral(
      "select *, case when \"享受折扣\" <> 0 then '是' else '否' end as \"是否享受折扣\" from \"服装类型\"");
  if (text.isEmpty()) return head + QStringLiteral(" order by \"id\"");
  const QString p = QueryFilter::containsPattern(text);
  *values = {p, p, p, p};
  return head +
         QStringLiteral(
             " where (\"服务项目\" like ? escape '\\') or (\"服装类型\" like ? escape '\\')"
             " or (\"类型拼音\" like ? escape '\\') or (\"项目拼音\" like ? escape '\\') order by \"id\"");
}

bool priceNameTaken(const QSqlDatabase& db, const QString& name, qint64 exceptId) {
  return exists(db, QStringLiteral("select 1 from \"服装类型\" where \"服装类型\" = ? and \"id\" <> ?"),
                {name, exceptId});
}

bool quickNumberTaken(const QSqlDatabase& db, const QString& number, qint64 exceptId) {
  return exists(db, QStringLiteral("select 1 from \"服装类型\" where \"编号\" = ? and \"id\" <> ?"),
                {number, exceptId});
}

QString priceItemGoneText() {
  return QStringLiteral("该服务项目已经不存在，可能已被删除！");
}

QString countCardText(bool countCard) {
  return countCard ? QStringLiteral("是") : QStringLiteral("不支持");
}

qint64 insertPriceItem(const QSqlDatabase& db, const PriceItemValues& v) {
  Transaction tx(db);
  // Another window may have taken the name or the quick number since this one checked them.
  if (priceNameTaken(db, v.name))
    throw DataChanged(QStringLiteral("服务项目名称“%1”已经存在，没有保存！").arg(v.name));
  if (quickNumberTaken(db, v.quickNumber))
    throw DataChanged(QStringLiteral("快捷编号“%1”已经存在，没有保存！").arg(v.quickNumber));
  exec(db,
       QStringLiteral(
           "insert into \"服装类型\" (\"储值消费技师提成\", \"储值消费助理提成\", \"计次消费技师提成\","
           " \"计次消费助理提成\", \"支持计次\", \"折算次数\", \"类型拼音\", \"项目拼音\", \"编号\","
           " \"服务项目\", \"服装类型\", \"价格\", \"享受折扣\") values (?,?,?,?,?,?,?,?,?,?,?,?,?)"),
       itemValues(v));
  // The id is read in the same transaction, before commit, right after the insert that made it.
  const qint64 id = value(db, QStringLiteral("select last_insert_rowid()")).toLongLong();
  tx.commit();
  return id;
}

void updatePriceItem(const QSqlDatabase& db, qint64 id, const PriceItemValues& v) {
  Transaction tx(db);
  Values values = itemValues(v);
  // The id goes last because it fills the where clause, after the 13 set values.
  values << id;
  const int changed =
      exec(db,
           QStringLiteral(
               "update \"服装类型\" set \"储值消费技师提成\"=?, \"储值消费助理提成\"=?,"
               " \"计次消费技师提成\"=?, \"计次消费助理提成\"=?, \"支持计次\"=?, \"折算次数\"=?,"
               " \"类型拼音\"=?, \"项目拼音\"=?, \"编号\"=?, \"服务项目\"=?, \"服装类型\"=?, \"价格\"=?,"
               " \"享受折扣\"=? where \"id\" = ?"),
           values);
  requireRows(changed, 1, priceItemGoneText());
  tx.commit();
}

void deletePriceItem(const QSqlDatabase& db, qint64 id) {
  Transaction tx(db);
  const QVariant found =
      value(db, QStringLiteral("select \"服务项目\" from \"服装类型\" where \"id\" = ?"), {id});
  if (!found.isValid()) throw DataChanged(priceItemGoneText());
  // The group is trimmed before it is counted. The count includes the item itself, so with 2 items
  // the group row stays, and with 1 it is removed. A count of 0 also takes the delete branch.
  const QString group = found.toString().trimmed();
  const int inGroup =
      value(db, QStringLiteral("select count(*) from \"服装类型\" where \"服务项目\" = ?"), {group}).toInt();
  if (inGroup <= 1) exec(db, QStringLiteral("delete from \"服务项目\" where \"服务项目\" = ?"), {group});
  execExpecting(db, QStringLiteral("delete from \"服装类型\" where \"id\" = ?"), {id}, 1,
                priceItemGoneText());
  tx.commit();
}

void deleteAllPriceItems(const QSqlDatabase& db) {
  Transaction tx(db);
  exec(db, QStringLiteral("delete from \"服务项目\""));
  exec(db, QStringLiteral("delete from \"服装类型\""));
  tx.commit();
}

void setPriceItemDiscount(const QSqlDatabase& db, qint64 id, bool discount) {
  execExpecting(db, QStringLiteral("update \"服装类型\" set \"享受折扣\" = ? where \"id\" = ?"),
                {discount, id}, 1, priceItemGoneText());
}

BoundQuery priceItemNames() {
  return {QStringLiteral("select distinct \"服装类型\" from \"服装类型\""), {}};
}

BoundQuery priceItemById(qint64 id) {
  return {QStringLiteral("select * from \"服装类型\" where \"id\" = ?"), {id}};
}

}  // namespace yl
