/*
 * Builds the bound statements for the intake window's customer, price-list, staff, remark and
 * history reads, and runs the two arrears statements directly on the given database. Typed text
 * goes through containsPattern and is matched with escape '\\', so wildcards in it are literal.
 */
#include "counter/intakequeries.h"

#include "core/searchtables.h"
#include "platform/filter.h"

namespace yl {

namespace {

// The column list shared by both history reads; each caller appends its condition and order.
const QString kHistoryFields = QStringLiteral(
    "select 收衣日期, 会员卡号, 顾客姓名, 联系电话, 服装类型, 备注, 折前价格, 次数, 业务员, 技师, 助理, "
    "会员类型 "
    "from 收衣明细 where ");

}  // namespace

BoundQuery searchMembers(const QString& typed) {
  const QString t = QueryFilter::containsPattern(typed);
  return {QStringLiteral("select rid, 会员卡号, 会员姓名, 联系电话 from 会员信息 "
                         "where (身份证号 like ? escape '\\') or (会员卡号 like ? escape '\\') "
                         "or (会员姓名 like ? escape '\\') or (联系电话 like ? escape '\\')"),
          {t, t, t, t}};
}

BoundQuery searchWalkIns(const QString& typed) {
  const QString t = QueryFilter::containsPattern(typed);
  // When walkInPiecesHold rejects the text, the whole customer index is tested with both patterns,
  // with no order given.
  if (!walkInPiecesHold(typed))
    return {QStringLiteral("select 顾客姓名, 联系电话 from 顾客索引 "
                           "where (顾客姓名 like ? escape '\\') or (联系电话 like ? escape '\\')"),
            {t, t}};
  // Only the customers holding the typed text's first two characters, read in the order the
  // list shows them (by name, then phone) so the first screen needs no sort.
  return {QStringLiteral("select 顾客姓名, 联系电话 from 顾客片段 where 片段 = lower(substr(?, 1, 2)) "
                         "and ((顾客姓名 like ? escape '\\') or (联系电话 like ? escape '\\')) "
                         "order by 片段, 顾客姓名, 联系电话, 顾客"),
          {typed, t, t}};
}

BoundQuery walkInPhone(const QString& name) {
  return {QStringLiteral(
              "select 联系电话 from 收衣明细 where 顾客姓名 = ? order by 收衣日期 desc, rid desc limit 1"),
          {name}};
}

BoundQuery walkInName(const QString& phone) {
  return {QStringLiteral(
              "select 顾客姓名 from 收衣明细 where 联系电话 = ? order by 收衣日期 desc, rid desc limit 1"),
          {phone}};
}

bool arrearsAllowed(const QSqlDatabase& db) {
  // Anything but the exact text "否", a NULL value included, counts as allowed.
  return value(db, QStringLiteral("select 允许欠款 from 允许欠款")).toString() != QStringLiteral("否");
}

void saveArrearsAllowed(const QSqlDatabase& db, bool allowed) {
  exec(db, arrearsAllowedStatement(allowed));
}

BoundQuery priceItem(const QString& name) {
  // When a name is listed more than once, the row with the lowest id is taken.
  return {QStringLiteral("select * from 服装类型 where 服装类型 = ? order by id limit 1"), {name}};
}

BoundQuery priceItemInCategory(const QString& name, const QString& category) {
  return {
      QStringLiteral("select * from 服装类型 where (服装类型 = ?) and (服务项目 = ?) order by id limit 1"),
      {name, category}};
}

BoundQuery priceItemByNumber(const QString& number) {
  return {QStringLiteral("select * from 服装类型 where 编号 = ? order by id limit 1"), {number}};
}

bool pickListHasRows(const QSqlDatabase& db, PickList list) {
  // The array is indexed by the PickList value, so its order must match the enum's: Item,
  // Category, Colour, Brand, Remark, Accessory, Tag.
  static const char* const checks[] = {
      "select 服装类型 from 服装类型 limit 1",
      "select distinct 服务项目 from 服装类型 limit 1",
      "select * from 服装颜色 limit 1",
      "select * from 品牌 limit 1",
      "select * from 瑕疵 limit 1",
      "select * from 附件 limit 1",
      "select * from 鞋牌 limit 1",
  };
  return exists(db, QString::fromUtf8(checks[static_cast<int>(list)]));
}

BoundQuery staffOfKind(const QString& kind) {
  return {QStringLiteral("select 姓名 from 技师助理 where 类别 = ? order by 姓名"), {kind}};
}

BoundQuery distinctSalespeople() {
  return {QStringLiteral("select distinct 业务员 from 业务员 order by 业务员"), {}};
}

BoundQuery distinctStaffOfKind(const QString& kind) {
  return {QStringLiteral("select distinct 姓名 from 技师助理 where 类别 = ? order by 姓名"), {kind}};
}

BoundQuery storedRemarks() {
  // The empty text is bound; both blank and NULL remarks fail the <> test and are left out.
  return {QStringLiteral("select 备注 from 备注索引 where 备注 <> ? order by 备注"), {QStringLiteral("")}};
}

BoundQuery intakeHistoryOfMember(const QString& card) {
  return {
      kHistoryFields + QStringLiteral("(会员卡号 = ?) and (撤单标志 = ?) order by 收衣日期 desc, rid desc"),
      {card, QStringLiteral("否")}};
}

BoundQuery intakeHistoryOfWalkIn(const QString& name, const QString& phone) {
  // Either the name or the phone matching is enough.
  return {kHistoryFields + QStringLiteral("((顾客姓名 = ?) or (联系电话 = ?)) and (撤单标志 = ?) "
                                          "order by 收衣日期 desc, rid desc"),
          {name, phone, QStringLiteral("否")}};
}

}  // namespace yl
