/*
 * Builds the takings statements over 收款记录 and reads their totals, works out the settlement
 * statement's figures for a period, and lays out the two slips and the A4 report. The window makes
 * a filter with takingsFilter and runs perOperatorSql, takingsRowsSql and takingsTotals on it. It
 * then hands the rows and totals to the report builders. settlementFor binds its own period values
 * into fixed statements instead. Money sums are rounded with roundMoney, and the settlement turns
 * each one into text ending in " 元".
 */
#include "reports/takings.h"

#include "core/dates.h"
#include "core/numbers.h"
#include "core/sql.h"
#include "platform/reportcolumns.h"
#include "reports/period.h"
#include "shell/printslip.h"

namespace yl {

namespace {

// A row counts as a card charge only when 类别 equals this exactly; any other row counts as cash.
const QString kCharge = QStringLiteral("充值");

double sumOf(const QSqlDatabase& db, const QString& sql, const Values& values) {
  return roundMoney(value(db, sql, values).toDouble());  // null (no rows) reads as 0
}

}  // namespace

// With allDates ticked the period condition is dropped, so the filter matches every row.
QueryFilter takingsFilter(const QDate& from, const QDate& to, bool allDates) {
  QueryFilter f;
  periodAsPicked(f, QStringLiteral("日期"), from, to, allDates);
  return f;
}

QString perOperatorSql(const QueryFilter& f) {
  return QStringLiteral("select 经手人, sum(金额) as 总金额 from 收款记录") + f.where() +
         QStringLiteral(" group by 经手人 order by 经手人");
}

QString takingsRowsSql(const QueryFilter& f) {
  return QStringLiteral("select * from 收款记录") + f.where() + QStringLiteral(" order by rid");
}

BoundQuery takingsTotalsQuery(const QueryFilter& f) {
  // The two 充值 values come first because their placeholders come before the where clause in the
  // statement text; the filter's own values follow them in order.
  Values v{kCharge, kCharge};
  v << f.values();
  // coalesce makes a null 类别 count as cash, because null <> '充值' is null and would leave the row
  // out of the third sum.
  return {QStringLiteral("select sum(金额), sum(case when 类别 = ? then 金额 end), "
                         "sum(case when coalesce(类别, '') <> ? then 金额 end) from 收款记录") +
              f.where(),
          v};
}

TakingsTotals takingsTotals(const QSqlDatabase& db, const QueryFilter& f) {
  const auto r = rows(db, takingsTotalsQuery(f));
  TakingsTotals t;
  // Column 0 is the sum of all rows, 1 the charges and 2 the rest; if no row comes back, the
  // totals stay at zero.
  if (r.empty()) return t;
  t.total = roundMoney(r.front().value(0).toDouble());  // null (no rows) reads as 0
  t.charges = roundMoney(r.front().value(1).toDouble());
  t.cash = roundMoney(r.front().value(2).toDouble());
  return t;
}

Settlement settlementFor(const QSqlDatabase& db, const QDate& from, const QDate& to) {
  // periodDays gives the two values of "between ? and ?"; withPeriod adds each statement's further
  // values after them, in the order of their placeholders.
  const Values period = QueryFilter::periodDays(from, to);
  const auto withPeriod = [&](Values more) {
    Values v = period;
    v << more;
    return v;
  };
  const QString yuan = QStringLiteral(" 元");
  Settlement s;
  s.cardsByType.clear();
  for (const QSqlRecord& r :
       rows(db,
            QStringLiteral("select count(*) as 数量, 会员类型 from 会员信息 where 起用日期 "
                           "between ? and ? group by 会员类型 order by 会员类型"),
            period))
    s.cardsByType.push_back({{QStringLiteral("数量"), r.value(0)}, {QStringLiteral("会员类型"), r.value(1)}});
  // Counts the cards whose 起用日期 falls in the period; for example, 3 prints as "3 张".
  s.newCards =
      QString::number(
          value(db, QStringLiteral("select count(*) from 会员信息 where 起用日期 between ? and ?"), period)
              .toLongLong()) +
      QStringLiteral(" 张");
  const QString takings = QStringLiteral("select sum(金额) from 收款记录 where 日期 between ? and ?");
  s.total = numText(sumOf(db, takings, period)) + yuan;
  // Charges come from the takings journal (金额 where 类别 is 充值), while new-card charges come from
  // 实收金额 in the charge journal.
  const double charges = sumOf(db, takings + QStringLiteral(" and 类别 = ?"), withPeriod({kCharge}));
  const double newCards =
      sumOf(db, QStringLiteral("select sum(实收金额) from 充值记录 where 日期 between ? and ? and 新卡 = ?"),
            withPeriod({true}));
  s.charges = numText(charges) + yuan;
  s.newCardCharges = numText(newCards) + yuan;
  // Renewals are the difference, rounded again: charges of 500 and new-card charges of 300 give
  // "200 元".
  s.renewals = numText(roundMoney(charges - newCards)) + yuan;
  s.cash =
      numText(sumOf(db, takings + QStringLiteral(" and coalesce(类别, '') <> ?"), withPeriod({kCharge}))) +
      yuan;
  s.unpaid = numText(sumOf(db,
                           QStringLiteral("select sum(总价格) from 收衣明细 where 收衣日期 between ? and ? "
                                          "and 付款情况 = ? and 撤单标志 = ?"),
                           withPeriod({QStringLiteral("未付款"), QStringLiteral("否")}))) +
             yuan;
  // Money and uses of the cancelled lines are added into one figure, as the shop reads it.
  QString cancelled = QStringLiteral("0");
  try {
    const QString cancelledSum =
        QStringLiteral(" from 收衣明细 where 收衣日期 between ? and ? and 撤单标志 = ?");
    const Values v = withPeriod({QStringLiteral("是")});
    const double money = sumOf(db, QStringLiteral("select sum(总价格)") + cancelledSum, v);
    // Uses are no money: their sum keeps its decimals.
    const double uses =
        shortestNumber(value(db, QStringLiteral("select sum(总次数)") + cancelledSum, v).toDouble());
    // Money and uses are added as plain numbers: cancelled money of 30 and 2 uses give the figure
    // 32.
    cancelled = numText(shortestNumber(money + uses));
  } catch (const DbError&) {
    // The figure stays 0 when it cannot be read; the slip still prints.
  }
  s.cancelled = cancelled + QStringLiteral(" 元(次)");
  return s;
}

// ---- slips ----

namespace {

double slipWidth(const SlipTemplate& t) {
  // The printable width is the paper less the left margin and a further 2 mm: 80 mm paper with a 5
  // mm margin gives 73.
  return t.paperMm - t.leftMarginMm() - 2;
}

void slipTitle(Report& r, const SlipTemplate& t, const QString& title, const TakingsHeader& h) {
  const double w = slipWidth(t);
  Band& top = r.band(BandKind::Title, 24);
  TextBox& caption = top.line(0, 8, title).size(12).bold().center();
  if (t.paperMm != 120) caption.framed();
  top.line(9, 5, QStringLiteral("[店铺]")).center();
  top.text(0, 14, w, 5, QStringLiteral("开始日期：") + h.from).singleLine();
  top.text(0, 19, w, 5, QStringLiteral("结束日期：") + h.to).singleLine();
}

}  // namespace

Report takingsSlip(const SlipTemplate& t, const std::vector<QVariantMap>& perOperator,
                   const TakingsHeader& h) {
  Report r = slipReport(t, QStringLiteral("收款报表"));
  // 120 mm paper uses the wide layout. It adds the 序号 heading, uses ASCII colons, prints the date
  // and time on one line, and has a 12 mm summary instead of 17 mm.
  const bool wide = t.paperMm == 120;
  const double w = slipWidth(t);
  slipTitle(r, t, QStringLiteral("收款报表"), h);
  // Columns: line number, operator, amount, signature.
  const double no = w * 0.12, op = w * 0.3, amount = w * 0.28, sign = w - no - op - amount;
  Band& heads = r.band(BandKind::PageHeader, 6);
  // On narrow paper the 序号 heading is left out, although the detail row still prints the row
  // number in that space.
  if (wide) heads.text(0, 0, no, 6, QStringLiteral("序号")).framed();
  heads.text(no, 0, op, 6, QStringLiteral("收款员")).framed();
  heads.text(no + op, 0, amount, 6, QStringLiteral("收款金额")).framed();
  heads.text(no + op + amount, 0, sign, 6, QStringLiteral("签字")).framed();
  Band& line = r.band(BandKind::Detail, 7);
  line.text(0, 0, no, 7, QStringLiteral("[#row]")).framed().singleLine();
  line.text(no, 0, op, 7, QStringLiteral("[经手人]")).framed().singleLine();
  line.text(no + op, 0, amount, 7, QStringLiteral("[总金额]")).framed().right().singleLine();
  line.text(no + op + amount, 0, sign, 7, QString()).framed();
  // The rows must hold 经手人 and 总金额, which are the columns perOperatorSql selects.
  r.setRows(perOperator);
  Band& end = r.band(BandKind::Summary, wide ? 12 : 17);
  end.text(0, 1, w, 5,
           (wide ? QStringLiteral("合计:") : QStringLiteral("合计：")) + QStringLiteral("[#sum:总金额]"))
      .singleLine();
  if (wide) {
    end.text(0, 6, w, 5, QStringLiteral("打印时间:") + h.printed.toString(QStringLiteral("yyyy-M-d H:mm:ss")))
        .singleLine();
  } else {
    end.text(0, 6, w, 5, QStringLiteral("打印日期：") + dateText(h.printed.date())).singleLine();
    end.text(0, 11, w, 5, QStringLiteral("打印时间：") + timeText(h.printed.time())).singleLine();
  }
  return r;
}

Report settlementSlip(const SlipTemplate& t, const Settlement& s, const QString& shop,
                      const TakingsHeader& h) {
  Report r = slipReport(t, QStringLiteral("结账单"));
  const bool wide = t.paperMm == 120;
  const double w = slipWidth(t);
  slipTitle(r, t, QStringLiteral("结账单"), h);
  // Fills the [店铺] placeholder that slipTitle put in the title band.
  r.setValue(QStringLiteral("店铺"), shop);
  Band& money = r.band(BandKind::PageHeader, 36);
  const QStringList lines = {
      QStringLiteral("总收入：") + s.total,
      QStringLiteral("现金收入：") + s.cash,
      (wide ? QStringLiteral("合计充值：") : QStringLiteral("总充值收入：")) + s.charges,
      QStringLiteral("新卡充值：") + s.newCardCharges,
      QStringLiteral("续费充值：") + s.renewals,
      QStringLiteral("办新卡：") + s.newCards};
  for (int i = 0; i < lines.size(); ++i)
    money.text(0, 1 + i * 5.5, w, 5.5, lines[i]).singleLine().asWritten();
  // The cards issued in the period, one line per member type.
  Band& tableHead = r.band(BandKind::ListHeader, 6);
  tableHead.text(0, 0, w * 0.3, 6, QStringLiteral("数量")).framed().center();
  tableHead.text(w * 0.3, 0, w * 0.7, 6, QStringLiteral("会员类型")).framed().center();
  Band& type = r.band(BandKind::Detail, 6);
  type.text(0, 0, w * 0.3, 6, QStringLiteral("[数量]")).framed().center().singleLine();
  type.text(w * 0.3, 0, w * 0.7, 6, QStringLiteral("[会员类型]")).framed().singleLine();
  // One detail row for each member type in cardsByType, under the framed 数量 and 会员类型 heading.
  r.setRows(s.cardsByType);
  Band& end = r.band(BandKind::Summary, wide ? 34 : 26);
  end.text(0, 2, w, 5.5, QStringLiteral("未付款：") + s.unpaid).singleLine().asWritten();
  end.text(0, 7.5, w, 5.5, (wide ? QStringLiteral("撤单：") : QStringLiteral("撤单合计：")) + s.cancelled)
      .singleLine()
      .asWritten();
  end.text(0, 15, w, 6, QStringLiteral("签字:")).asWritten();
  // Wide paper adds a second signature line at 25 mm, which ends at 31 within its 34 mm band; the
  // narrow band's last line ends at 21 within its 26 mm.
  if (wide) end.text(0, 25, w, 6, QStringLiteral("签字:")).asWritten();
  return r;
}

Report takingsReport(RowSource perOperator, RowSource detail, double grandTotal, const TakingsHeader& h) {
  Report r = Report::sheet().setTitle(QStringLiteral("操作人员收款报表"));
  const double w = r.contentWidth();
  Band& title = r.band(BandKind::Title, 20);
  title.line(0, 10, QStringLiteral("操作人员收款报表")).size(16).bold().center();
  title.text(0, 12, w / 2, 6, QStringLiteral("开始日期：") + h.from).asWritten();
  title.text(w / 2, 12, w / 2, 6, QStringLiteral("结束日期：") + h.to).right().asWritten();

  // Each list gets a heading band, a column-heading band repeated on every page, and a detail band
  // laid out from cols; its rows come from the RowSource it is given.
  const auto list = [&](const QString& heading, const std::vector<ReportColumn>& cols, RowSource rows) {
    ListSection l = r.list();
    l.band(BandKind::ListHeader, 10).text(0, 2, w, 8, heading).size(12).bold();
    Band& heads = l.band(BandKind::ListHeader, 7).repeatOnEveryPage();
    layColumns(heads, l.band(BandKind::Detail, 6), cols);
    l.setRows(std::move(rows));
    return l;
  };
  // Each column entry gives a heading, a field (#row numbers the rows) and a width; the flag is
  // set only on the money columns.
  ListSection sums =
      list(QStringLiteral("汇总报表"),
           {{"序号", "#row", 20, false}, {"操作人员", "经手人", 60, false}, {"金额", "总金额", 50, true}},
           std::move(perOperator));
  // The grand total is printed as passed in, not summed here; the text is right-aligned to 130,
  // the summed width of the three columns (20 + 60 + 50).
  sums.band(BandKind::ListFooter, 8)
      .text(0, 1, 130, 7, QStringLiteral("合计金额 ") + numText(grandTotal))
      .right();
  list(QStringLiteral("明细报表"),
       {{"序号", "#row", 16, false},
        {"收款金额", "金额", 24, true},
        {"操作人员", "经手人", 22, false},
        {"类别", "类别", 42, false},
        {"日期", "日期", 26, false},
        {"时间", "时间", 22, false},
        {"优惠金额", "优惠", 28, true}},
       std::move(detail));
  Band& foot = r.band(BandKind::PageFooter, 6);
  foot.text(0, 0, w / 2, 6,
            QStringLiteral("打印时间：") + h.printed.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")))
      .asWritten();
  foot.text(w / 2, 0, w / 2, 6, QStringLiteral("第[#page]页 共[#pages]页")).right();
  return r;
}

}  // namespace yl
