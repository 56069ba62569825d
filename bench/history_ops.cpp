// The history windows over the five-year history: the first screen of each (the consumption
// history opens on every live line, the card histories on every row), the consumption
// history's quick-search keystrokes and its search of a month, the business overview's month
// and its "显示全部", and the active customers over a month and over every date.
#include <QCheckBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <functional>

#include "harness.h"
#include "platform/datagrid.h"
#include "reports/cardhistory.h"
#include "reports/chedanlishifrm.h"
#include "reports/chongzhijilufrm.h"
#include "reports/danlishifrm.h"
#include "reports/guashilishifrm.h"
#include "reports/historyqueries.h"
#include "reports/huoyuetongjifrm.h"
#include "reports/lineslist.h"
#include "reports/shuakajilufrm.h"
#include "reports/yewuyilanfrm.h"

namespace yl::bench {
namespace {

// Shows `w` (made by `make`) and lets the event loop lay out and paint `grid`; the window goes
// after the clock stops.
template <class W>
std::vector<double> timeWindow(int reps, const std::function<W*()>& make,
                               const std::function<DataGrid*(W*)>& gridOf) {
  // Collects reps timings, one per pass; each pass builds, shows, paints and then deletes a new
  // window.
  std::vector<double> out;
  // Starting at -1 adds one warm-up pass whose time is dropped by the i >= 0 check, so reps = 10
  // builds 11 windows and returns 10 timings.
  for (int i = -1; i < reps; ++i) {
    QElapsedTimer t;
    // The clock starts before make(), so each figure covers building the window with its queries
    // as well as showing it and painting it the first time.
    t.start();
    W* w = make();
    PaintSeen painted;
    // The filter goes on the viewport before show(), so the first paint of the grid is the one
    // that settlePaint waits for.
    gridOf(w)->view()->viewport()->installEventFilter(&painted);
    // Every window is shown at 1366 by 700, which keeps the number of visible grid rows the same
    // from one pass to the next and from one case to the next.
    w->resize(1366, 700);
    w->show();
    settlePaint(gridOf(w)->view()->viewport(), painted);
    // The reading is taken before delete, so tearing the window down is never counted; nanoseconds
    // divided by 1e6 give milliseconds with a fraction.
    if (i >= 0) out.push_back(static_cast<double>(t.nsecsElapsed()) / 1e6);
    delete w;
  }
  return out;
}

// Runs `work` on an open window and waits for the grid's next paint.
std::vector<double> timeOnScreen(int reps, DataGrid* grid, const std::function<void()>& work,
                                 const std::function<void()>& prepare = {}) {
  // One filter serves every rep, because the window stays open for the whole call.
  PaintSeen painted;
  grid->view()->viewport()->installEventFilter(&painted);
  return timeIt(
      reps,
      [&] {
        // Clearing the flag before work() makes settlePaint wait for the paint that this change
        // causes, not for one left from an earlier rep.
        painted.seen = false;
        work();
        settlePaint(grid->view()->viewport(), painted);
      },
      prepare);
}

// Each block times a window or an action against SQLite running the statements that produce the
// same rows, and passes both sets of timings to ctx.report.
void run(Context& ctx) {
  App& app = ctx.app();
  Raw& raw = ctx.raw();
  const QDate today = ctx.today();
  const QString last = today.toString(Qt::ISODate);
  // Going back 29 days gives a 30-day span that includes today; for example, 2026-12-12 gives
  // 2026-11-13.
  const QDate monthStart = today.addDays(-29);
  const QString month = monthStart.toString(Qt::ISODate);
  // The date of the earliest line starts the every-date active-customer case further down.
  const QString first = raw.text(kFirstLineDateSql);
  const int reps = ctx.reps(10);
  const auto report = [&](const QString& operation, long long rows, const std::vector<double>& mine,
                          const std::vector<double>& sqlite) { ctx.report(operation, rows, mine, sqlite); };
  // Runs every statement in the list reps times. rows keeps only the count from the last statement
  // of the last rep, so the list order decides which row count is reported.
  auto sqlite = [&](const std::vector<BoundQuery>& statements) {
    long long rows = 0;
    auto ms = timeIt(reps, [&] {
      for (const auto& [sql, values] : statements) rows = raw.step(sql, values);
    });
    return std::make_pair(ms, rows);
  };
  // The SQLite side reads the select text that linesSelect builds from the grid of a throwaway
  // window, so it fetches the same columns that the window shows.
  const QString lines = [&] {
    Tdanlishi probe(app);
    return linesSelect(*probe.grid());
  }();
  const QString cancelledSelect = [&] {
    Tchedanlishi probe(app);
    return linesSelect(*probe.grid());
  }();

  // Consumption history: opens on every live line, with three pick lists.
  {
    // Three pick lists, then the live lines with an empty match; the row count reported is that of
    // the live lines, because they come last.
    const auto [base, rows] =
        sqlite({lineValues(QStringLiteral("服装类型")), lineValues(QStringLiteral("会员卡号")),
                lineValues(QStringLiteral("会员类型")), liveLinesMatching(lines, QString())});
    report(QStringLiteral("history-consumption-open-all"), rows,
           timeWindow<Tdanlishi>(
               reps, [&] { return new Tdanlishi(app); }, [](Tdanlishi* w) { return w->grid(); }),
           base);
  }
  {
    // One window stays open for the next four cases, so only the change under test is timed and
    // not the opening of the window.
    auto* w = new Tdanlishi(app);
    w->resize(1366, 700);
    w->show();
    // Lets the first show and paint finish before the child widgets are looked up and timed.
    QCoreApplication::processEvents();
    auto* fuzzy = w->findChild<QLineEdit*>(QStringLiteral("Edit3"));
    auto* number = w->findChild<QLineEdit*>(QStringLiteral("Edit1"));
    // A keystroke of the quick search: the fourth digit of a phone number.
    const auto [base, rows] = sqlite({liveLinesMatching(lines, QStringLiteral("1380"))});
    // prepare sets "138" and work sets "1380", so each rep times a single added character.
    report(QStringLiteral("history-consumption-quick-keystroke"), rows,
           timeOnScreen(
               reps, w->grid(), [&] { fuzzy->setText(QStringLiteral("1380")); },
               [&] { fuzzy->setText(QStringLiteral("138")); }),
           base);
    // Two characters are too few for the text index: every line is read, as SQLite does.
    const QString name =
        value(app.db(), QStringLiteral("select 顾客姓名 from 收衣明细 where length(顾客姓名) = 2 "
                                       "group by 顾客姓名 order by count(*) desc limit 1"))
            .toString();
    // The SQLite side matches the full two-character name; on screen, prepare leaves the first
    // character and work types the second.
    const auto [base4, rows4] = sqlite({liveLinesMatching(lines, name)});
    report(QStringLiteral("history-consumption-quick-keystroke-2chars"), rows4,
           timeOnScreen(
               reps, w->grid(), [&] { fuzzy->setText(name); }, [&] { fuzzy->setText(name.left(1)); }),
           base4);
    // The largest order number is used; prepare drops its last character, so work times the final
    // keystroke of the number.
    const QString orderNo = value(app.db(), QStringLiteral("select max(收衣单号) from 收衣明细")).toString();
    const auto [base2, rows2] = sqlite({liveLinesOfOrder(lines, orderNo)});
    report(QStringLiteral("history-consumption-order-keystroke"), rows2,
           timeOnScreen(
               reps, w->grid(), [&] { number->setText(orderNo); },
               [&] { number->setText(orderNo.left(orderNo.size() - 1)); }),
           base2);
    // The filtered search over the last month: taken in or handed out then.
    w->findChild<QCheckBox*>(QStringLiteral("CheckBox1"))->setChecked(false);
    w->findChild<QDateEdit*>(QStringLiteral("DateTimePicker1"))->setDate(monthStart);
    w->findChild<QDateEdit*>(QStringLiteral("DateTimePicker2"))->setDate(today);
    auto* search = w->findChild<QPushButton*>(QStringLiteral("BitBtn1"));
    // The picker range set above is copied here, so SQLite searches the same dates as the window.
    LineSearch monthSearch;
    monthSearch.allDates = false;
    monthSearch.from = monthStart;
    monthSearch.to = today;
    const auto [base3, rows3] = sqlite({liveLinesSearch(lines, monthSearch)});
    report(QStringLiteral("history-consumption-search-month"), rows3,
           timeOnScreen(reps, w->grid(), [&] { search->click(); }), base3);
    // The window is deleted only after the three quick-search cases and the month search have all
    // run on it.
    delete w;
  }
  {
    const auto [base, rows] = sqlite({cancelledLines(cancelledSelect)});
    report(QStringLiteral("history-cancellations-open-all"), rows,
           timeWindow<Tchedanlishi>(
               reps, [&] { return new Tchedanlishi(app); }, [](Tchedanlishi* w) { return w->grid(); }),
           base);
  }

  // Business overview: a day on open, a month searched, every row with "显示全部".
  const auto overview = [&](const QueryFilter& lineConditions, const QueryFilter& period) {
    // Four statements make up every overview case: the lines, the charges with true and with
    // false, and the goods. The row count reported is that of the goods.
    return std::vector<BoundQuery>{overviewLines(lineConditions), overviewCharges(period, true),
                                   overviewCharges(period, false), overviewGoods(period)};
  };
  {
    // On open, the window also loads the pick list, so it comes first, followed by the single day
    // today to today.
    std::vector<BoundQuery> open{lineValues(QStringLiteral("服装类型"))};
    for (const BoundQuery& q :
         overview(overviewLineConditions(today, today, 0, kAllServiceItems), overviewPeriod(today, today)))
      open.push_back(q);
    const auto [base, rows] = sqlite(open);
    report(QStringLiteral("history-overview-open-day"), rows,
           timeWindow<Tyewuyilan>(
               reps, [&] { return new Tyewuyilan(app); }, [](Tyewuyilan* w) { return w->lines(); }),
           base);
    auto* w = new Tyewuyilan(app);
    w->resize(1366, 700);
    w->show();
    QCoreApplication::processEvents();
    // Only the start picker is moved; the SQLite side covers monthStart through today.
    w->findChild<QDateEdit*>(QStringLiteral("DateTimePicker1"))->setDate(monthStart);
    const auto [base2, rows2] = sqlite(overview(
        overviewLineConditions(monthStart, today, 0, kAllServiceItems), overviewPeriod(monthStart, today)));
    report(QStringLiteral("history-overview-search-month"), rows2,
           timeOnScreen(reps, w->lines(),
                        [&] { w->findChild<QPushButton*>(QStringLiteral("BitBtn1"))->click(); }),
           base2);
    // Empty filters on both the lines and the period match the all-rows case that BitBtn2 runs.
    const auto [base3, rows3] = sqlite(overview(QueryFilter(), QueryFilter()));
    report(QStringLiteral("history-overview-show-all"), rows3,
           timeOnScreen(reps, w->lines(),
                        [&] { w->findChild<QPushButton*>(QStringLiteral("BitBtn2"))->click(); }),
           base3);
    delete w;
  }

  // Card histories: each opens on every row of every date (no condition).
  {
    // With no condition, every row is read; the reported rows come from the distinct-card count,
    // because it is last.
    const auto [base, rows] =
        sqlite({chargeHistory(QueryFilter()), distinctCardCount(CardJournal::Charges, QueryFilter())});
    report(QStringLiteral("history-charges-open-all"), rows,
           timeWindow<Tchongzhijilu>(
               reps, [&] { return new Tchongzhijilu(app); }, [](Tchongzhijilu* w) { return w->grid(); }),
           base);
  }
  {
    const auto [base, rows] =
        sqlite({cardUseHistory(QueryFilter()), distinctCardCount(CardJournal::CardUses, QueryFilter())});
    report(QStringLiteral("history-card-uses-open-all"), rows,
           timeWindow<Tshuakajilu>(
               reps, [&] { return new Tshuakajilu(app); }, [](Tshuakajilu* w) { return w->grid(); }),
           base);
  }
  {
    const auto [base, rows] = sqlite({lostCardHistory()});
    report(QStringLiteral("history-lost-cards-open"), rows,
           timeWindow<Tguashilishi>(
               reps, [&] { return new Tguashilishi(app); }, [](Tguashilishi* w) { return w->grid(); }),
           base);
  }

  // Active customers above 100 over a month and over every date.
  {
    // The window is opened once and reused for both date ranges.
    auto* w = new Thuoyuetongji(app);
    w->show();
    QCoreApplication::processEvents();
    // The 100 typed here matches the threshold passed to activeCustomers below.
    w->findChild<QLineEdit*>(QStringLiteral("Edit1"))->setText(QStringLiteral("100"));
    auto* from = w->findChild<QDateEdit*>(QStringLiteral("DateTimePicker1"));
    // The end date is set once; each pass of the loop changes only the start date.
    w->findChild<QDateEdit*>(QStringLiteral("DateTimePicker2"))->setDate(today);
    // Two passes over one window: the last 30 days, then everything from the earliest line date.
    for (const auto& [name, start] :
         {std::make_pair(QStringLiteral("history-active-customers-month"), monthStart),
          std::make_pair(QStringLiteral("history-active-customers-all"),
                         QDate::fromString(first, Qt::ISODate))}) {
      from->setDate(start);
      const auto [base, rows] = sqlite({activeCustomers(start, today, 100)});
      report(name, rows,
             timeOnScreen(reps, w->grid(),
                          [&] { w->findChild<QPushButton*>(QStringLiteral("BitBtn1"))->click(); }),
             base);
    }
    delete w;
  }
}
// Registers run under the name "history".
const Group group{"history", run};

}  // namespace
}  // namespace yl::bench
