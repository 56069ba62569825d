/*
 * Builds the SQL text and bound values (BoundQuery) for the history windows over the order lines,
 * and for the overview's charges and goods tabs. Most statements collect their conditions in a
 * QueryFilter and take the where text and the values from that same filter, so each placeholder
 * keeps its value in order. linesOf adds the shared line order, and noLines stands in when typed
 * text gives no order number.
 */
#include "reports/historyqueries.h"

#include "core/dates.h"
#include "platform/filter.h"
#include "reports/cardhistory.h"
#include "reports/lineslist.h"
#include "reports/period.h"

namespace yl {

namespace {

// The window's select gives the columns. Each placeholder in where() is matched by a value from
// the same filter in the same order.
BoundQuery linesOf(const QString& select, const QueryFilter& f) {
  return {select + f.where() + kLinesOrder, f.values()};
}

// Used when the typed text yields no order number, so no value is bound.
BoundQuery noLines(const QString& select) {
  return {select + kNoLines, {}};
}

// Written out rather than bound, so the index of the cancelled lines serves every search.
QueryFilter cancelled() {
  QueryFilter f;
  f.condition(QStringLiteral("撤单标志 = '是'"));
  return f;
}

// rid breaks ties between rows of the same date, so the order does not change between loads.
const QString kOrderByDate = QStringLiteral(" order by 日期, rid");

// Money is rounded to 2 decimals and counts to 10 in the select itself, so the shown sums match
// what the having clause compares.
const QString kActiveSelect = QStringLiteral(
    "select 会员卡号, 顾客姓名, 联系电话, round(sum(总价格), 2) as 消费总金额, round(sum(总次数), 10) as "
    "消费总次数 from 收衣明细");
// A customer is the whole triple, so one card seen with two phone numbers gives two rows.
const QString kActiveGroup = QStringLiteral(" group by 会员卡号, 顾客姓名, 联系电话");

}  // namespace

// A column name cannot be a bound value, so it is put into the text. It can only come through
// allowedColumn, which limits it to the three listed columns.
BoundQuery lineValues(const QString& name) {
  // The history's pick lists: only these columns are listed.
  const QString column = QueryFilter::allowedColumn(
      name, {QStringLiteral("服装类型"), QStringLiteral("会员卡号"), QStringLiteral("会员类型")});
  return {QStringLiteral("select distinct %1 from 收衣明细 order by %1").arg(column), {}};
}

// ---- the consumption history -----------------------------------------------------------------

BoundQuery liveLinesMatching(const QString& select, const QString& typed) {
  // The quick-search conditions come first and the live-line condition is added after them, bound
  // as 否.
  QueryFilter f;
  quickSearch(f,
              QStringList{QStringLiteral("流水号"), QStringLiteral("会员卡号"), QStringLiteral("顾客姓名"),
                          QStringLiteral("联系电话")},
              typed);
  f.equals(QStringLiteral("撤单标志"), QStringLiteral("否"));
  return linesOf(select, f);
}

BoundQuery liveLinesOfOrder(const QString& select, const QString& typed) {
  // When the text gives no order number, the result is the no-lines statement rather than a search
  // for a number.
  const std::optional<qlonglong> number = typedOrderNumber(typed);
  if (!number) return noLines(select);
  QueryFilter f;
  f.equals(QStringLiteral("收衣单号"), *number).equals(QStringLiteral("撤单标志"), QStringLiteral("否"));
  return linesOf(select, f);
}

BoundQuery liveLinesSearch(const QString& select, const LineSearch& s) {
  QueryFilter f;
  f.equals(QStringLiteral("撤单标志"), QStringLiteral("否"));
  // A customers value of 0, or anything other than 1 or 2, adds no condition; the same holds for
  // paid and payment.
  if (s.customers == 1) f.equals(QStringLiteral("顾客类型"), QStringLiteral("散客"));
  if (s.customers == 2) f.equals(QStringLiteral("顾客类型"), QStringLiteral("会员"));
  if (s.paid == 1) f.equals(QStringLiteral("付款情况"), QStringLiteral("未付款"));
  if (s.paid == 2) f.equals(QStringLiteral("付款情况"), QStringLiteral("已付款"));
  if (s.payment == 1) f.equals(QStringLiteral("付款卡号"), QStringLiteral("现金"));
  // Paying by card is taken as any 付款卡号 other than 现金.
  if (s.payment == 2) f.notEquals(QStringLiteral("付款卡号"), QStringLiteral("现金"));
  // Any text but the first entry is compared, the empty one too (a walk-in's line has no card,
  // a line no member type); the item trimmed, the customer and the member type as typed.
  f.pickEntryOrText(QStringLiteral("服装类型"), s.item, kAllItemNames);
  // A typed name finds the lines of that name as a picked card number finds its card's.
  f.pickEntryOrText(QStringList{QStringLiteral("会员卡号"), QStringLiteral("顾客姓名")}, s.customer,
                    kAllCustomers, PickText::AsTyped);
  f.pickEntryOrText(QStringLiteral("会员类型"), s.memberType, kAllMemberTypes, PickText::AsTyped);
  // A line counts when it was taken in or handed out in the period.
  if (!s.allDates) {
    // The pair of days is bound twice, once for each between, so the values line up with the four
    // placeholders in order.
    const Values days = QueryFilter::periodDays(s.from, s.to);
    f.condition(QStringLiteral("收衣日期 between ? and ? or 取衣日期 between ? and ?"), days + days);
  }
  return linesOf(select, f);
}

// ---- the cancellations ---------------------------------------------------------------------------

BoundQuery cancelledLines(const QString& select) {
  return linesOf(select, cancelled());
}

// Starts from the written-out cancelled condition, then adds the intake period unless allDates is
// set.
BoundQuery cancelledLinesTakenIn(const QString& select, const QDate& from, const QDate& to, bool allDates) {
  QueryFilter f = cancelled();
  periodAsPicked(f, QStringLiteral("收衣日期"), from, to, allDates);
  return linesOf(select, f);
}

BoundQuery cancelledLinesMatching(const QString& select, const QString& typed) {
  QueryFilter f;
  quickSearch(f,
              QStringList{QStringLiteral("流水号"), QStringLiteral("顾客姓名"), QStringLiteral("联系电话")},
              typed);
  // Written out like cancelled(), but added after the search conditions rather than before them.
  f.condition(QStringLiteral("撤单标志 = '是'"));
  return linesOf(select, f);
}

BoundQuery cancelledLinesOfOrder(const QString& select, const QString& typed) {
  const std::optional<qlonglong> number = typedOrderNumber(typed);
  if (!number) return noLines(select);
  QueryFilter f = cancelled();
  f.equals(QStringLiteral("收衣单号"), *number);
  return linesOf(select, f);
}

// The card number is bound as given; no pick-list entry stands for every card here.
BoundQuery cancelledLinesOfCard(const QString& select, const QString& card) {
  QueryFilter f = cancelled();
  f.equals(QStringLiteral("会员卡号"), card);
  return linesOf(select, f);
}

// ---- the business overview ---------------------------------------------------------------------

QueryFilter overviewLineConditions(const QDate& from, const QDate& to, int paid, const QString& item) {
  // Nothing here restricts 撤单标志, so cancelled lines are listed too. allDates is fixed to false, so
  // a period is always applied.
  QueryFilter f;
  periodAsPicked(f, QStringLiteral("收衣日期"), from, to, false);
  if (paid == 1) f.equals(QStringLiteral("付款情况"), QStringLiteral("未付款"));
  if (paid == 2) f.equals(QStringLiteral("付款情况"), QStringLiteral("已付款"));
  f.pickEntryOrText(QStringLiteral("服装类型"), item, kAllServiceItems);
  return f;
}

QueryFilter overviewPeriod(const QDate& from, const QDate& to) {
  QueryFilter f;
  periodAsPicked(f, QStringLiteral("日期"), from, to, false);
  return f;
}

// Uses select *, so this tab gets every column of the lines rather than a window's chosen ones.
BoundQuery overviewLines(const QueryFilter& lines) {
  return {QStringLiteral("select * from 收衣明细") + lines.where() + kLinesOrder, lines.values()};
}

BoundQuery overviewCharges(const QueryFilter& period, bool newCard) {
  // The kind joins the period's condition (if any) as one more condition.
  const QString where = period.where();
  // For example, a period filter with two bound days gives its where text plus " and 新卡 = ?" and
  // three values. An empty filter gives " where 新卡 = ?" with the flag as its only value.
  const QString kind =
      where.isEmpty() ? QStringLiteral(" where 新卡 = ?") : where + QStringLiteral(" and 新卡 = ?");
  // The flag goes last because its placeholder comes last in the text: 1 for new cards, 0
  // otherwise.
  return {chargeSelect() + kind + kOrderByDate, Values(period.values()) << (newCard ? 1 : 0)};
}

BoundQuery overviewGoods(const QueryFilter& period) {
  return {QStringLiteral("select * from 商品销售记录") + period.where() + kOrderByDate, period.values()};
}

BoundQuery lineToComplete(qlonglong rid) {
  return {QStringLiteral("select 服装类型, 服务项目, 服装颜色, 品牌, 附件, 备注, 顾客姓名, 联系电话 "
                         "from 收衣明细 where rid = ?"),
          {rid}};
}

void completeLine(const QSqlDatabase& db, const QVariant& rid, const LineCompletion& c,
                  const QString& goneText) {
  // commit() is reached only when execExpecting returns, which requires the update to touch
  // exactly one row. If the line is already gone, it throws with goneText instead.
  Transaction tx(db);
  execExpecting(
      db,
      QStringLiteral("update 收衣明细 set 服装颜色 = ?, 品牌 = ?, 附件 = ?, 备注 = ?, 顾客姓名 = ?, "
                     "联系电话 = ? where rid = ?"),
      {c.colour, c.brand, c.accessory, c.remark, c.customer, c.phone, rid}, 1, goneText);
  tx.commit();
}

// ---- the unpaid lines -----------------------------------------------------------------------------

BoundQuery unpaidLines(const QDate& from, const QDate& to, bool allDates, int customers) {
  // The customers codes are the other way round from LineSearch: here 1 means members and 2 means
  // walk-ins.
  QueryFilter f;
  f.equals(QStringLiteral("付款情况"), QStringLiteral("未付款"));
  periodAsPicked(f, QStringLiteral("收衣日期"), from, to, allDates);
  if (customers == 1) f.equals(QStringLiteral("顾客类型"), QStringLiteral("会员"));
  if (customers == 2) f.equals(QStringLiteral("顾客类型"), QStringLiteral("散客"));
  return {QStringLiteral("select * from 收衣明细") + f.where() + QStringLiteral(" order by 收衣日期, rid"),
          f.values()};
}

// ---- the active customers ----------------------------------------------------------------------

BoundQuery activeCustomers(const QDate& from, const QDate& to, double threshold) {
  // The period's placeholders sit in the where clause, before the two in having. That is why the
  // threshold values are appended after the filter's values.
  QueryFilter f;
  periodAsPicked(f, QStringLiteral("收衣日期"), from, to, false);
  // Money is compared in fen, so 33.3 + 33.3 + 33.4 is exactly 100, not above it; uses keep their
  // decimals (0.125 is no 0.13), only the binary residue of the sum is dropped.
  Values values = f.values();
  // The same threshold is bound twice, once for money and once for uses. A customer is listed when
  // either sum exceeds it, so a threshold of 0 lists anyone with positive money or uses.
  values << threshold << threshold;
  return {kActiveSelect + f.where() + kActiveGroup +
              QStringLiteral(" having round(sum(总价格), 2) > ? or round(sum(总次数), 10) > ?") +
              QStringLiteral(" order by 会员卡号, 顾客姓名, 联系电话"),
          values};
}

BoundQuery noActiveCustomers() {
  // The condition 0 = 1 is never true, so the grid gets the columns of the real statement and no
  // rows.
  return {kActiveSelect + QStringLiteral(" where 0 = 1") + kActiveGroup, {}};
}

}  // namespace yl
