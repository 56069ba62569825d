#include "counter/handoutqueries.h"

#include <QStringList>

#include "core/dates.h"
#include "counter/itemphoto.h"
#include "platform/filter.h"

namespace yl {

namespace {

// Every list of the window: the line, and the price and amount of a count-card line in
// uses (columns "折后价/次数" and "总价格/总次数").
const QString kSelect = QStringLiteral(
    "select id, 存放位置, 收衣单号, 衣架, 付款情况, 会员卡号, 顾客姓名, 收衣日期, 收衣时间, 联系电话, "
    "服装类型, "
    "服装颜色, 品牌, 服务项目, 附件, 折前价格, 折扣, "
    "case when trim(会员类型) = '计次会员' then 次数 else 价格 end as 单价次数, 数量, "
    "case when trim(会员类型) = '计次会员' then 总次数 else 总价格 end as 总价格次数, 备注, 照片, 顾客类型, "
    "总折前价格, 业务员, 付款卡号, 付款姓名, 流水号, 会员类型 from 收衣明细 where ");
const QString kByDateDesc = QStringLiteral(" order by 收衣日期 desc");
const QString kByOrderDesc = QStringLiteral(" order by 收衣单号 desc");

// The condition of each key after HandOutKey::Number, written out whole: the exact search and
// the contains search.
QString exactKeyCondition(HandOutKey key) {
  switch (key) {
    case HandOutKey::Card:
      return QStringLiteral("(会员卡号 = ?)");
    case HandOutKey::Name:
      return QStringLiteral("(顾客姓名 = ?)");
    case HandOutKey::Phone:
      return QStringLiteral("(联系电话 = ?)");
    default:
      return QStringLiteral("(衣架 = ?)");
  }
}

QString containsKeyCondition(HandOutKey key) {
  switch (key) {
    case HandOutKey::Card:
      return QStringLiteral("(会员卡号 like ? escape '\\')");
    case HandOutKey::Name:
      return QStringLiteral("(顾客姓名 like ? escape '\\')");
    case HandOutKey::Phone:
      return QStringLiteral("(联系电话 like ? escape '\\')");
    default:
      return QStringLiteral("(衣架 like ? escape '\\')");
  }
}

// The open-item terms come first: SQLite tests the terms it reads from an index in the order
// written, so the cancelled and sent-out lines among those not handed out are passed over
// before any text of theirs is compared (the quick find compares four on each line).
BoundQuery openItems(const QString& where, const Values& values, const QString& order) {
  return {kSelect + OpenItemFilter() + QStringLiteral(" and ") + where + order, values};
}

// The condition of an exact search and its values. The box serves serials and order numbers
// alike: a whole number is compared with both, any other text with the serial only.
BoundQuery exactCondition(HandOutKey key, const QString& text) {
  if (key != HandOutKey::Number) return {exactKeyCondition(key), {text}};
  bool isNumber = false;
  const qlonglong number = text.toLongLong(&isNumber);
  if (isNumber) return {QStringLiteral("((流水号 = ?) or (收衣单号 = ?))"), {text, number}};
  return {QStringLiteral("(流水号 = ?)"), {text}};
}

}  // namespace

BoundQuery handOutExact(HandOutKey key, const QString& text) {
  const BoundQuery c = exactCondition(key, text);
  return openItems(c.sql, c.values, kByDateDesc);
}

BoundQuery handOutContaining(HandOutKey key, const QString& text) {
  if (key == HandOutKey::Number) return handOutExact(key, text);
  return openItems(containsKeyCondition(key), {QueryFilter::containsPattern(text)}, kByDateDesc);
}

BoundQuery handedOutOfOrder(const QString& text) {
  const BoundQuery c = exactCondition(HandOutKey::Number, text);
  return {QStringLiteral("select count(*) from 收衣明细 where ") + c.sql +
              QStringLiteral(" and (取走 = 1) and (撤单标志 = '否')"),
          c.values};
}

BoundQuery takenAwayUnpaid(HandOutKey key, const QString& text) {
  const BoundQuery c = exactCondition(key, text);
  return {QStringLiteral("select coalesce(sum(总价格), 0) from 收衣明细 where ") + c.sql +
              QStringLiteral(" and (取走 = 1) and (付款情况 = '未付款') and (撤单标志 = '否')"),
          c.values};
}

BoundQuery openItemsAll() {
  return openItems(QStringLiteral("1 = 1"), {}, kByOrderDesc);
}

BoundQuery openItemsTakenIn(const QDate& from, const QDate& to) {
  return openItems(QStringLiteral("(收衣日期 between ? and ?)"), QueryFilter::periodDays(from, to),
                   kByOrderDesc);
}

BoundQuery openItemsQuickFind(const QString& typed) {
  const QString like = QueryFilter::containsPattern(typed);
  // A scan of every open item sorts what it found rather than walk the order-number index,
  // which would fetch every line of the history in random order.
  return openItems(QStringLiteral("((会员卡号 like ? escape '\\') or (顾客姓名 like ? escape '\\') or "
                                  "(联系电话 like ? escape '\\') or (衣架 like ? escape '\\'))"),
                   {like, like, like, like}, QStringLiteral(" order by +收衣单号 desc"));
}

BoundQuery handOutLines(const std::vector<qint64>& ids) {
  QStringList marks;
  Values values;
  for (qint64 id : ids) {
    marks << QStringLiteral("?");
    values << id;
  }
  return {kSelect + QStringLiteral("id in (") + marks.join(QLatin1Char(',')) + QStringLiteral(")"), values};
}

BoundQuery handOutItem(int id, const QString& day, const QString& time, const QString& op) {
  return {
      QStringLiteral("update 收衣明细 set 取走 = 1, 取衣日期 = ?, 取衣时间 = ?, 取衣经手人 = ? where id = ?"),
      {day, time, op, id}};
}

BoundQuery setOrderCustomer(const QString& column, const QString& text, const QString& serial) {
  // Only the two customer columns of the order may be rewritten here.
  const QString c =
      QueryFilter::allowedColumn(column, {QStringLiteral("顾客姓名"), QStringLiteral("联系电话")});
  return {QStringLiteral("update 收衣明细 set %1 = ? where 流水号 = ?").arg(c), {text, serial}};
}

}  // namespace yl
