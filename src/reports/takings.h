#pragma once
// The takings of a period from the money journal 收款记录: per operator, in detail, and
// split into card charges (类别 exactly "充值") and cash takings (every other row, an empty
// 类别 included; card payments write no takings row). Also the settlement statement's
// figures, and the summary slip, settlement slip and A4 report the takings window prints.
#include <QDate>
#include <QDateTime>
#include <QSqlDatabase>
#include <QString>
#include <vector>

#include "platform/filter.h"
#include "platform/report.h"

namespace yl {

struct SlipTemplate;

// The rows of 收款记录 in the period, or every row with `allDates`.
QueryFilter takingsFilter(const QDate& from, const QDate& to, bool allDates);

// The statements of the takings window over a filter of 收款记录.
QString perOperatorSql(const QueryFilter& f);  // 经手人, 总金额
QString takingsRowsSql(const QueryFilter& f);  // every column, in booking order

struct TakingsTotals {
  double total = 0;    // every row
  double cash = 0;     // every row but card charges
  double charges = 0;  // 类别 "充值"
};
// The three sums in one pass over the filter's rows: every row, the card charges, the rest.
BoundQuery takingsTotalsQuery(const QueryFilter& f);
// Its figures, rounded to cents; a period without rows gives 0.
TakingsTotals takingsTotals(const QSqlDatabase& db, const QueryFilter& f);

// The figures of the settlement statement for a period, as the slip prints them.
struct Settlement {
  QString total;           // 总收入, "… 元"
  QString charges;         // 合计充值
  QString cash;            // 现金收入
  QString unpaid;          // 未付款: open lines taken in during the period
  QString newCards;        // 办新卡, "… 张"
  QString newCardCharges;  // 新卡充值
  QString renewals;        // 续费充值 = 合计充值 − 新卡充值
  QString cancelled;       // 撤单: money and uses of cancelled lines in one figure, "… 元(次)"
  std::vector<QVariantMap> cardsByType;  // 数量, 会员类型 of the cards issued
};
Settlement settlementFor(const QSqlDatabase& db, const QDate& from, const QDate& to);

// What the takings slips and report print besides their rows.
struct TakingsHeader {
  QString from, to;  // the period texts: dates, or "全部日期" twice
  QDateTime printed;
};

// The summary slip "收款报表": one line per operator.
Report takingsSlip(const SlipTemplate& t, const std::vector<QVariantMap>& perOperator,
                   const TakingsHeader& h);
// The settlement slip "结账单".
Report settlementSlip(const SlipTemplate& t, const Settlement& s, const QString& shop,
                      const TakingsHeader& h);
// The A4 report "操作人员收款报表": the per-operator summary, then every takings row, both
// numbered, pages running on, with the print time and "第n页 共m页" on every page.
Report takingsReport(RowSource perOperator, RowSource detail, double grandTotal, const TakingsHeader& h);

}  // namespace yl
