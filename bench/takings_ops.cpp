// The takings report: its query over the last month and over every date (per-operator sums,
// every row, the three totals), its parts on their own, and planning the all-dates A4 report
// with laying out and drawing its first page.
#include <QCheckBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QImage>
#include <QPainter>
#include <QPushButton>
#include <memory>

#include "harness.h"
#include "platform/datagrid.h"
#include "platform/report.h"
#include "reports/baobiaofrm.h"
#include "reports/takings.h"

namespace yl::bench {
namespace {

// The window's three statements over a filter of 收款记录.
std::vector<Statement> statements(const QueryFilter& f) {
  const BoundQuery totals = takingsTotalsQuery(f);
  // The totals come from takingsTotalsQuery as sql with values, and stay third, as the totals
  // timing below picks index 2.
  return {{perOperatorSql(f), f.values()}, {takingsRowsSql(f), f.values()}, {totals.sql, totals.values}};
}

void run(Context& ctx) {
  App& app = ctx.app();
  const QDate today = ctx.today();
  // Freed when run returns, while the App belongs to the context and outlives it.
  auto w = std::make_unique<Tbaobiao>(app);
  w->resize(1200, 700);
  w->show();
  auto* from = w->findChild<QDateEdit*>(QStringLiteral("DateTimePicker1"));
  auto* to = w->findChild<QDateEdit*>(QStringLiteral("DateTimePicker2"));
  auto* all = w->findChild<QCheckBox*>(QStringLiteral("CheckBox1"));
  auto* query = w->findChild<QPushButton*>(QStringLiteral("BitBtn4"));
  const auto click = [&] {
    query->click();
    QCoreApplication::processEvents();
  };

  // Each period names its table line, whether all dates are ticked, and the repetitions it asks of
  // ctx.reps.
  struct Period {
    const char* name;
    bool allDates;
    int reps;
  };
  for (const Period& p : {Period{"takings-month", false, 20}, Period{"takings-all", true, 10}}) {
    // Both periods set the same range; only the all-dates tick differs between them.
    from->setDate(today.addMonths(-1));
    to->setDate(today);
    all->setChecked(p.allDates);
    const QueryFilter f = takingsFilter(today.addMonths(-1), today, p.allDates);
    // The row count on the table line comes from stepping the rows statement once on the raw
    // connection.
    const long long rows = ctx.raw().step(takingsRowsSql(f), f.values());
    // The window's time is one click with its events, set against SQLite stepping all three
    // statements.
    ctx.report(QString::fromUtf8(p.name), rows, ctx.time(ctx.reps(p.reps), click),
               ctx.time(ctx.reps(p.reps), [&] { ctx.raw().step(statements(f)); }));
  }

  // The parts of the all-dates query on their own.
  const QueryFilter f = takingsFilter(today, today, true);
  const int reps = ctx.reps(10);
  const long long rows = ctx.raw().step(takingsRowsSql(f), f.values());
  auto* details = w->findChild<DataGrid*>(QStringLiteral("DBGridEh2"));
  ctx.report(QStringLiteral("takings-all-detail-load"), rows,
             ctx.time(reps, [&] { details->load(app.db(), takingsRowsSql(f), f.values()); }),
             ctx.time(reps, [&] { ctx.raw().step(takingsRowsSql(f), f.values()); }));
  auto* perOperator = w->findChild<DataGrid*>(QStringLiteral("DBGridEh1"));
  ctx.report(QStringLiteral("takings-all-per-operator"), ctx.raw().step(perOperatorSql(f), f.values()),
             ctx.time(reps, [&] { perOperator->load(app.db(), perOperatorSql(f), f.values()); }),
             ctx.time(reps, [&] { ctx.raw().step(perOperatorSql(f), f.values()); }));
  ctx.report(QStringLiteral("takings-all-totals"), 1, ctx.time(reps, [&] { takingsTotals(app.db(), f); }),
             ctx.time(reps, [&] { ctx.raw().step({statements(f)[2]}); }));

  // One more query first, so the window holds the all-dates result before the report is planned
  // from it.
  click();
  ctx.report(QStringLiteral("takings-all-a4-page1"), rows, ctx.time(reps, [&] {
    const Report r = w->report();
    const ReportLayout layout(r);
    const ReportPage page = layout.page(0);
    // 793 by 1122 pixels, A4 at 96 pixels per inch.
    QImage img(int(210 * 96 / 25.4), int(297 * 96 / 25.4), QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    paintPage(p, page);
  }));
}

// Named "takings", which is the prefix --only matches; run orders the chosen groups by rank, then
// by name.
const Group group{"takings", run};

}  // namespace
}  // namespace yl::bench
