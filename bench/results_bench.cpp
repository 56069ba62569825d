// Times what the operator waits on in the salesperson results, the commission statistics and
// the material lists over a five-year history, against the SQLite C library running the same
// statements:
//
//   bench-results --db HISTORY.db [--runs N]
//
// Prints one line per operation: name, milliseconds (best of the runs), SQLite's
// milliseconds, and the ratio.
#include <sqlite3.h>

#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <cstdio>
#include <functional>

#include "core/clock.h"
#include "platform/app.h"
#include "platform/datagrid.h"
#include "platform/qtdialogs.h"
#include "reports/results.h"
#include "reports/tichengtongjifrm.h"
#include "reports/yijifrm.h"
#include "reports/yijimingxifrm.h"
#include "stock/materials.h"
#include "stock/yongliaochaxunfrm.h"
#include "stock/yongliaokucunfrm.h"

using namespace yl;

namespace {

// Pins the clock to 20:00 on 2026-12-12, so date defaults that come from the clock match the fixed
// dates used below on every run.
class BenchClock : public Clock {
 public:
  QDateTime now() const override { return QDateTime(QDate(2026, 12, 12), QTime(20, 0)); }
};

// Runs op the given number of times and returns the fastest in milliseconds; main keeps runs at
// least 1, so the 1e18 start is always replaced.
double best(int runs, const std::function<void()>& op) {
  double b = 1e18;
  for (int i = 0; i < runs; ++i) {
    QElapsedTimer t;
    t.start();
    op();
    b = std::min(b, t.nsecsElapsed() / 1e6);
  }
  return b;
}

using Statement = std::pair<QString, Values>;

// Runs each statement with the C library, stepping through every row and reading each column.
double sqliteMs(const QString& file, const std::vector<Statement>& statements, int runs) {
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(file.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) return -1;
  const double ms = best(runs, [&] {
    for (const auto& [sql, values] : statements) {
      sqlite3_stmt* st = nullptr;
      sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &st, nullptr);
      for (int i = 0; i < values.size(); ++i) {
        const QVariant& v = values[i];
        // Bools, ints and long longs bind as 64-bit integers; any other value, dates included,
        // binds as its UTF-8 text, copied by SQLITE_TRANSIENT because the QByteArray dies at the
        // end of the block.
        if (v.typeId() == QMetaType::Bool || v.typeId() == QMetaType::Int ||
            v.typeId() == QMetaType::LongLong) {
          sqlite3_bind_int64(st, i + 1, v.toLongLong());
        } else {
          const QByteArray text = v.toString().toUtf8();
          sqlite3_bind_text(st, i + 1, text.constData(), int(text.size()), SQLITE_TRANSIENT);
        }
      }
      // Every column of every row is read as text, so SQLite does the same conversion work a grid
      // would.
      while (sqlite3_step(st) == SQLITE_ROW)
        for (int c = 0; c < sqlite3_column_count(st); ++c) (void)sqlite3_column_text(st, c);
      sqlite3_finalize(st);
    }
  });
  sqlite3_close(db);
  return ms;
}

void report(const char* name, double ms, double sqlite) {
  // The ratio is our time over SQLite's, so x2.00 means twice as slow; a zero or negative SQLite
  // figure drops the comparison.
  if (sqlite > 0)
    std::printf("%-34s %9.1f ms   sqlite %9.1f ms   x%.2f\n", name, ms, sqlite, ms / sqlite);
  else
    std::printf("%-34s %9.1f ms\n", name, ms);
  std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
  QApplication qapp(argc, argv);
  QString history;
  int runs = 3;
  const QStringList args = qapp.arguments();
  // A flag is read only when a value follows it, so a trailing "--runs" is ignored, and a
  // non-number gives toInt 0, which max lifts to 1.
  for (int i = 1; i + 1 < args.size(); ++i) {
    if (args[i] == QLatin1String("--db")) history = args[i + 1];
    if (args[i] == QLatin1String("--runs")) runs = std::max(1, args[i + 1].toInt());
  }
  if (history.isEmpty() || !QFile::exists(history)) {
    std::fprintf(stderr, "usage: bench-results --db HISTORY.db [--runs N]\n");
    return 2;
  }
  // The link is made to the absolute path so it resolves from inside the temporary folder.
  history = QFileInfo(history).absoluteFilePath();
  QTemporaryDir folder;
  QDir(folder.path()).mkpath(QStringLiteral("database"));
  // App expects its file at database/database.db under its folder, so the history is linked there
  // rather than copied; SQLite below opens the history path itself, which reaches the same file.
  if (!QFile::link(history, QDir(folder.path()).filePath(QStringLiteral("database/database.db")))) return 1;
  App app(folder.path(), std::make_unique<QtDialogs>(), std::make_unique<BenchClock>());
  app.dm().open(app.databaseFile());
  app.setLogin(QStringLiteral("0001"), QString());

  const QDate today(2026, 12, 12);
  // One month back from today, here 2026-11-12, not the first of a month.
  const QDate monthStart = today.addMonths(-1);

  // ---- salesperson results -------------------------------------------------------------------
  auto* results = new Tyiji(app);
  results->resize(1000, 640);
  results->show();
  qapp.processEvents();
  // Built at each call from the window's current conditions, so it must be evaluated after the
  // date pickers and the all-dates box are set.
  const auto resultStatements = [&] {
    const QueryFilter lines = resultLines(results->conditions(QStringLiteral("收衣日期")));
    const QueryFilter dated = results->conditions(QStringLiteral("日期"));
    const QueryFilter fresh = resultCharges(dated, true);
    const QueryFilter existing = resultCharges(dated, false);
    return std::vector<Statement>{{lineResultSql(lines), lines.values()},
                                  {chargeResultSql(fresh), fresh.values()},
                                  {chargeResultSql(existing), existing.values()},
                                  {goodsResultSql(dated), dated.values()}};
  };
  const auto details = [&](const char* period) {
    const QueryFilter lines = resultLines(results->conditions(QStringLiteral("收衣日期")));
    const QueryFilter dated = results->conditions(QStringLiteral("日期"));
    // Each entry pairs a factory for a detail window with the statement that window runs, so both
    // sides time the same query.
    const struct {
      const char* name;
      std::function<QDialog*()> make;
      Statement statement;
    } windows[] = {
        {"order lines",
         [&]() -> QDialog* { return new Tshouhuomingxi(app, lines); },
         {lineDetailSql(lines), lines.values()}},
        {"new cards",
         [&]() -> QDialog* { return new Tchongzhimingxi(app, resultCharges(dated, true)); },
         {chargeDetailSql(resultCharges(dated, true)), resultCharges(dated, true).values()}},
        {"existing cards",
         [&]() -> QDialog* { return new Tjiuchongzhimingxi(app, resultCharges(dated, false)); },
         {chargeDetailSql(resultCharges(dated, false)), resultCharges(dated, false).values()}},
        {"goods sales",
         [&]() -> QDialog* { return new Tshangpinmingxi(app, dated); },
         {goodsDetailSql(dated), dated.values()}},
    };
    for (const auto& w : windows) {
      const double ms = best(runs, [&] {
        QDialog* d = w.make();
        // The detail runs its query when shown, so a new dialog is built each run and deleted
        // after the events are processed.
        d->show();  // the detail runs its statement when it is shown
        qapp.processEvents();
        delete d;
      });
      const QByteArray name = QStringLiteral("  detail %1: %2")
                                  .arg(QString::fromLatin1(w.name), QString::fromLatin1(period))
                                  .toUtf8();
      report(name.constData(), ms, sqliteMs(history, {w.statement}, runs));
    }
  };
  // The controls are found by object name.
  auto* resultsAll = results->findChild<QCheckBox*>(QStringLiteral("CheckBox1"));
  results->findChild<QDateEdit*>(QStringLiteral("DateTimePicker1"))->setDate(monthStart);
  results->findChild<QDateEdit*>(QStringLiteral("DateTimePicker2"))->setDate(today);
  // Unchecked, the two pickers bound the dates; checked, no date condition applies.
  resultsAll->setChecked(false);
  report("salesperson results: one month",
         best(runs,
              [&] {
                results->BitBtn1Click();
                qapp.processEvents();
              }),
         sqliteMs(history, resultStatements(), runs));
  // Run right after the matching summary, so the details use the same one-month conditions.
  details("one month");
  resultsAll->setChecked(true);
  report("salesperson results: all dates",
         best(runs,
              [&] {
                results->BitBtn1Click();
                qapp.processEvents();
              }),
         sqliteMs(history, resultStatements(), runs));
  details("all dates");
  delete results;

  // ---- commissions -----------------------------------------------------------------------------
  auto* commissions = new Ttichengtongji(app);
  commissions->resize(1100, 640);
  commissions->show();
  qapp.processEvents();
  // The pickers and the filter get the same two dates, so the window and the three SQLite
  // statements (the two totals and the detail) cover one period.
  const auto commissionRun = [&](const char* name, const QDate& from, const QDate& to) {
    commissions->DateTimePicker1->setDate(from);
    commissions->DateTimePicker2->setDate(to);
    const QueryFilter f = commissionLines(from, to);
    report(name,
           best(runs,
                [&] {
                  commissions->BitBtn1Click();
                  qapp.processEvents();
                }),
           sqliteMs(history,
                    {{commissionTotalSql(f, false), f.values()},
                     {commissionTotalSql(f, true), f.values()},
                     {commissionDetailSql(f), f.values()}},
                    runs));
  };
  commissionRun("commissions: one month", QDate(2026, 12, 1), QDate(2026, 12, 31));
  commissionRun("commissions: all dates", QDate(2000, 1, 1), QDate(2026, 12, 31));
  delete commissions;

  // ---- materials -------------------------------------------------------------------------------
  auto* list = new Tyongliaokucun(app);
  list->show();
  qapp.processEvents();
  Values listValues;
  const QString listSql = materialListSql(QString(), &listValues);
  // The list's reload is compared with its row statement plus the stock-value sum, which here is
  // the sum of 进价 times 数量 over 用料管理.
  report("material list", best(runs, [&] { list->reload(); }),
         sqliteMs(history,
                  {{listSql, listValues},
                   {QStringLiteral("select coalesce(sum(进价 * 数量), 0) from 用料管理"), {}}},
                  runs));
  delete list;
  // Takes ownership of the journal window and deletes it; with CheckBox1 checked the window has no
  // condition, so SQLite reads the whole table in 日期, rid order.
  const auto journal = [&](MaterialJournalQuery* w, const char* table, const char* name) {
    w->show();
    qapp.processEvents();
    auto* all = w->CheckBox1;
    all->setChecked(true);
    const QString sql =
        QStringLiteral("select * from ") + QString::fromUtf8(table) + QStringLiteral(" order by 日期, rid");
    report(name, best(runs, [&] { w->BitBtn1Click(); }), sqliteMs(history, {{sql, {}}}, runs));
    delete w;
  };
  journal(new Tyongliaorukuchaxun(app), "用料入库记录", "material stock-ins: all dates");
  journal(new Tyongliaozhichuchaxun(app), "用料支出记录", "material issues: all dates");
  return 0;
}
