// The salesperson results with their four detail windows and the commission statistics, over
// the last month and over every date, and the material list with its two journals.
#include <QCheckBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QDialog>
#include <functional>
#include <memory>

#include "harness.h"
#include "reports/results.h"
#include "reports/tichengtongjifrm.h"
#include "reports/yijifrm.h"
#include "reports/yijimingxifrm.h"
#include "stock/materials.h"
#include "stock/yongliaochaxunfrm.h"
#include "stock/yongliaokucunfrm.h"

namespace yl::bench {
namespace {

// Times the results window in two passes: the last month, then every date, each followed by its
// four detail windows.
void salespersonResults(Context& ctx) {
  App& app = ctx.app();
  Raw& raw = ctx.raw();
  auto results = std::make_unique<Tyiji>(app);
  results->resize(1000, 640);
  results->show();
  QCoreApplication::processEvents();
  const auto statements = [&] {
    const QueryFilter lines = resultLines(results->conditions(QStringLiteral("收衣日期")));
    const QueryFilter dated = results->conditions(QStringLiteral("日期"));
    const QueryFilter fresh = resultCharges(dated, true);
    const QueryFilter existing = resultCharges(dated, false);
    return std::vector<Statement>{{lineResultSql(lines), lines.values()},
                                  {chargeResultSql(fresh), fresh.values()},
                                  {chargeResultSql(existing), existing.values()},
                                  {goodsResultSql(dated), dated.values()}};
  };
  // Conditions are read once per call, so the details follow whatever period the loop below has
  // just set.
  const auto details = [&](const QString& period, int reps) {
    const QueryFilter lines = resultLines(results->conditions(QStringLiteral("收衣日期")));
    const QueryFilter dated = results->conditions(QStringLiteral("日期"));
    const QueryFilter fresh = resultCharges(dated, true);
    const QueryFilter existing = resultCharges(dated, false);
    const struct {
      const char* name;
      std::function<QDialog*()> make;
      Statement statement;
    } windows[] = {
        {"lines",
         [&]() -> QDialog* { return new Tshouhuomingxi(app, lines); },
         {lineDetailSql(lines), lines.values()}},
        {"new-cards",
         [&]() -> QDialog* { return new Tchongzhimingxi(app, fresh); },
         {chargeDetailSql(fresh), fresh.values()}},
        {"existing-cards",
         [&]() -> QDialog* { return new Tjiuchongzhimingxi(app, existing); },
         {chargeDetailSql(existing), existing.values()}},
        {"goods",
         [&]() -> QDialog* { return new Tshangpinmingxi(app, dated); },
         {goodsDetailSql(dated), dated.values()}},
    };
    // Names come out as results-detail-lines-month and so on; the second figure is what raw.step
    // returns for the window's own statement.
    for (const auto& w : windows)
      ctx.report(QStringLiteral("results-detail-%1-%2").arg(QString::fromLatin1(w.name), period),
                 raw.step(w.statement.first, w.statement.second),
                 ctx.time(reps,
                          [&] {
                            // The unique_ptr deletes the dialog at the end of each run, so every
                            // run builds and queries a fresh window.
                            std::unique_ptr<QDialog> d(w.make());
                            d->show();  // the detail runs its statement when it is shown
                            QCoreApplication::processEvents();
                          }),
                 ctx.time(reps, [&] { raw.step({w.statement}); }));
  };
  results->findChild<QDateEdit*>(QStringLiteral("DateTimePicker1"))->setDate(ctx.today().addMonths(-1));
  results->findChild<QDateEdit*>(QStringLiteral("DateTimePicker2"))->setDate(ctx.today());
  auto* allDates = results->findChild<QCheckBox*>(QStringLiteral("CheckBox1"));
  // Month first, then all dates; the longer all-dates pass gets 10 repetitions against the month's
  // 20, both passed through ctx.reps.
  for (const bool all : {false, true}) {
    allDates->setChecked(all);
    const QString period = all ? QStringLiteral("all") : QStringLiteral("month");
    const int reps = ctx.reps(all ? 10 : 20);
    // statements() runs after setChecked, so the SQLite side sees the same conditions the click
    // uses.
    ctx.report(QStringLiteral("results-%1").arg(period), raw.step(statements()),
               ctx.time(reps,
                        [&] {
                          results->BitBtn1Click();
                          QCoreApplication::processEvents();
                        }),
               ctx.time(reps, [&] { raw.step(statements()); }));
    details(period, reps);
  }
}

void commissions(Context& ctx) {
  auto w = std::make_unique<Ttichengtongji>(ctx.app());
  w->resize(1100, 640);
  w->show();
  QCoreApplication::processEvents();
  // The calendar month of today: for 2026-12-12 this gives 2026-12-01 to 2026-12-31, and the
  // all-dates pass runs from 2000-01-01 to the same end.
  const QDate monthStart(ctx.today().year(), ctx.today().month(), 1);
  const QDate monthEnd = monthStart.addMonths(1).addDays(-1);
  struct Period {
    const char* name;
    QDate from, to;
    int reps;
  };
  for (const Period& p : {Period{"results-commissions-month", monthStart, monthEnd, 20},
                          Period{"results-commissions-all", QDate(2000, 1, 1), monthEnd, 10}}) {
    w->DateTimePicker1->setDate(p.from);
    w->DateTimePicker2->setDate(p.to);
    const QueryFilter f = commissionLines(p.from, p.to);
    const std::vector<Statement> statements{{commissionTotalSql(f, false), f.values()},
                                            {commissionTotalSql(f, true), f.values()},
                                            {commissionDetailSql(f), f.values()}};
    // The size figure comes from the detail statement alone, while the SQLite timing runs both
    // totals and the detail.
    ctx.report(QString::fromLatin1(p.name), ctx.raw().step(commissionDetailSql(f), f.values()),
               ctx.time(ctx.reps(p.reps),
                        [&] {
                          w->BitBtn1Click();
                          QCoreApplication::processEvents();
                        }),
               ctx.time(ctx.reps(p.reps), [&] { ctx.raw().step(statements); }));
  }
}

void materials(Context& ctx) {
  App& app = ctx.app();
  const int reps = ctx.reps(20);
  {
    auto list = std::make_unique<Tyongliaokucun>(app);
    list->show();
    QCoreApplication::processEvents();
    Values values;
    const QString sql = materialListSql(QString(), &values);
    // The stock-value total with an empty filter is timed with the list, matching what reload
    // shows.
    const BoundQuery total = materialStockValueQuery(QString());
    ctx.report(QStringLiteral("results-material-list"), ctx.raw().step(sql, values),
               ctx.time(reps, [&] { list->reload(); }), ctx.time(reps, [&] {
                 ctx.raw().step({{sql, values}, {total.sql, total.values}});
               }));
  }
  // The window is owned by the unique_ptr and destroyed when the lambda returns.
  const auto journal = [&](std::unique_ptr<MaterialJournalQuery> w, MaterialJournalKind table,
                           const char* name) {
    w->show();
    QCoreApplication::processEvents();
    w->CheckBox1->setChecked(true);  // every date, every material: no condition
    // An empty filter gives the unconditional statement, matching the checked box.
    const BoundQuery q = materialJournalRows(table, QueryFilter());
    ctx.report(QString::fromLatin1(name), ctx.raw().step(q.sql, q.values),
               ctx.time(reps, [&] { w->BitBtn1Click(); }),
               ctx.time(reps, [&] { ctx.raw().step(q.sql, q.values); }));
  };
  journal(std::make_unique<Tyongliaorukuchaxun>(app), MaterialJournalKind::StockIns,
          "results-material-stock-ins-all");
  journal(std::make_unique<Tyongliaozhichuchaxun>(app), MaterialJournalKind::Issues,
          "results-material-issues-all");
}

// The results window goes first, then commissions, then materials; each step deletes its windows
// before the next starts.
void run(Context& ctx) {
  salespersonResults(ctx);
  commissions(ctx);
  materials(ctx);
}

const Group group{"results", run};

}  // namespace
}  // namespace yl::bench
