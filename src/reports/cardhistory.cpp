/*
 * Builds the statements and grid columns that the card history windows run: the charge list from
 * 充值记录, the card-use list from 会员刷卡记录, the lost-card list from 挂失记录, and a count of distinct card
 * numbers. The charge and card-use lists each join a QueryFilter's where clause and its bound
 * values into one BoundQuery. A window that passes the same filter to a list and to
 * distinctCardCount gets a count that matches its list. Deleting a loss record goes through
 * deleteShownRow with the row the list showed.
 */
#include "reports/cardhistory.h"

#include "core/sql.h"

namespace yl {

// The case turns 新卡 = 1 into "是" and any other value, 0 or null, into "否". It keeps the name 新卡,
// so the grid column of that name finds it.
QString chargeSelect() {
  return QStringLiteral(
      "select rid, case when 新卡 = 1 then '是' else '否' end as 新卡, 会员卡号, 姓名, 日期, 时间, 充值金额, "
      "实收金额, 经手人, 业务员, 备注 from 充值记录");
}

// With withKind false only the 新卡 column is left out. In the footer, "合计次数" under 会员卡号 stands
// beside the row count under 姓名, and the 时间 label stands beside the sums of 充值金额 and 实收金额.
std::vector<GridColumn> chargeColumns(bool withKind, const QString& timeFooter) {
  std::vector<GridColumn> c;
  if (withKind) c.push_back(GridColumn(QStringLiteral("新卡"), QString(), 40).centred());
  c.push_back(GridColumn(QStringLiteral("会员卡号"), QString(), 90).label(QStringLiteral("合计次数")));
  c.push_back(GridColumn(QStringLiteral("姓名"), QString(), 80).count());
  c.push_back(GridColumn(QStringLiteral("日期"), QString(), 85));
  c.push_back(GridColumn(QStringLiteral("时间"), QString(), 95).label(timeFooter));
  c.push_back(GridColumn(QStringLiteral("充值金额"), QStringLiteral("充值金额/次数"), 95).right().sum());
  c.push_back(GridColumn(QStringLiteral("实收金额"), QString(), 80).right().sum());
  c.push_back(GridColumn(QStringLiteral("经手人"), QString(), 60));
  c.push_back(GridColumn(QStringLiteral("备注"), QString(), 160));
  return c;
}

BoundQuery distinctCardCount(CardJournal journal, const QueryFilter& f) {
  // Counted as the distinct list is long, an empty card number being one of them. The filter
  // adds checked column names and "?" only; its values are bound.
  const QString from =
      journal == CardJournal::Charges
          ? QStringLiteral("select count(*) from (select distinct 会员卡号 from 充值记录")
          : QStringLiteral("select count(*) from (select distinct 会员卡号 from 会员刷卡记录");
  // The closing parenthesis ends the derived table opened in `from`, so the where clause filters
  // inside the distinct subquery.
  return {from + f.where() + QStringLiteral(")"), f.values()};
}

QString distinctCards(const QSqlDatabase& db, CardJournal journal, const QueryFilter& f) {
  // The count comes back as one value and is handed on as text for a display box.
  return value(db, distinctCardCount(journal, f)).toString();
}

BoundQuery chargeHistory(const QueryFilter& f) {
  // rid orders the charges that share a date.
  return {chargeSelect() + f.where() + QStringLiteral(" order by 日期, rid"), f.values()};
}

BoundQuery cardUseHistory(const QueryFilter& f) {
  return {
      QStringLiteral("select * from 会员刷卡记录") + f.where() + QStringLiteral(" order by 收衣日期, rid"),
      f.values()};
}

BoundQuery lostCardHistory() {
  // Takes no filter: every loss record, with no bound values.
  return {QStringLiteral("select * from 挂失记录 order by 日期, rid"), {}};
}

QStringList lostCardShownFields() {
  return {QStringLiteral("旧卡号"), QStringLiteral("新卡号"), QStringLiteral("日期"), QStringLiteral("时间")};
}

void deleteLostCardRecord(const QSqlDatabase& db, const ShownRow& row) {
  // The text is the message DataChanged carries when the shown row is gone or now holds another
  // record.
  deleteShownRow(db, QStringLiteral("delete from 挂失记录"), row,
                 QStringLiteral("这条挂失/换卡记录已经不存在！"));
}

}  // namespace yl
