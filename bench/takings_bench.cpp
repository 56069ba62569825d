// Times what the operator waits on in the takings report over a five-year history, against
// the SQLite C library running the same statements:
//
//   bench-takings --db HISTORY.db [--runs N]
//
// month: the query of the last month (per-operator sums, every row, the three totals);
// all dates: the same over every date, until the first screen shows; A4 preview: planning the
// all-dates report and laying out and drawing its first page. Prints one line per operation:
// name, milliseconds (best of the runs), SQLite's milliseconds, and the ratio.
#include <sqlite3.h>

#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPushButton>
#include <QTemporaryDir>
#include <cstdio>
#include <functional>

#include "core/clock.h"
#include "platform/app.h"
#include "platform/datagrid.h"
#include "platform/qtdialogs.h"
#include "platform/report.h"
#include "reports/baobiaofrm.h"
#include "reports/takings.h"

using namespace yl;

namespace {

// A clock fixed at one evening of the same day as `today` in main, so whatever the window reads
// from the App's clock stays the same across runs and matches the filters built below.
class BenchClock : public Clock {
 public:
  QDateTime now() const override { return QDateTime(QDate(2026, 12, 12), QTime(20, 0)); }
};

// Runs `op` `runs` times and returns the fastest in milliseconds; with zero runs it would return
// 1e18, which main prevents by clamping --runs to at least 1.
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

// Runs each statement with the C library, stepping through every row and reading each column.
double sqliteMs(const QString& file, const std::vector<std::pair<QString, QStringList>>& statements,
                int runs) {
  sqlite3* db = nullptr;
  // Opens the history itself read-only, not the link in the temporary folder; -1 on failure makes
  // report() print no SQLite column.
  if (sqlite3_open_v2(file.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) return -1;
  const double ms = best(runs, [&] {
    for (const auto& [sql, values] : statements) {
      sqlite3_stmt* st = nullptr;
      sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &st, nullptr);
      for (int i = 0; i < values.size(); ++i) {
        const QByteArray v = values[i].toUtf8();
        // Parameters are numbered from 1, and SQLITE_TRANSIENT makes SQLite copy the bytes, since
        // `v` is gone at the end of each pass.
        sqlite3_bind_text(st, i + 1, v.constData(), int(v.size()), SQLITE_TRANSIENT);
      }
      // Asking for every column as text makes SQLite produce each value, so the yardstick includes
      // reading the cells and not only stepping the rows.
      while (sqlite3_step(st) == SQLITE_ROW)
        for (int c = 0; c < sqlite3_column_count(st); ++c) (void)sqlite3_column_text(st, c);
      sqlite3_finalize(st);
    }
  });
  sqlite3_close(db);
  return ms;
}

// The ratio is printed only when SQLite's time is positive, e.g. 120 ms against 40 ms prints
// x3.00; any other value prints the name and time alone.
void report(const char* name, double ms, double sqlite) {
  if (sqlite > 0)
    std::printf("%-28s %9.1f ms   sqlite %9.1f ms   x%.2f\n", name, ms, sqlite, ms / sqlite);
  else
    std::printf("%-28s %9.1f ms\n", name, ms);
  // Flushed so that each line shows as soon as it is measured.
  std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
  QApplication qapp(argc, argv);
  QString history;
  int runs = 3;
  const QStringList args = qapp.arguments();
  // The bound stops one short of the end so every flag has a value after it; a flag given last is
  // ignored, and a repeated flag keeps its last value.
  for (int i = 1; i + 1 < args.size(); ++i) {
    if (args[i] == QLatin1String("--db")) history = args[i + 1];
    if (args[i] == QLatin1String("--runs")) runs = std::max(1, args[i + 1].toInt());
  }
  if (history.isEmpty() || !QFile::exists(history)) {
    std::fprintf(stderr, "usage: bench-takings --db HISTORY.db [--runs N]\n");
    return 2;
  }
  // Made absolute because the link below is read from inside the temporary folder.
  history = QFileInfo(history).absoluteFilePath();
  QTemporaryDir folder;
  QDir(folder.path()).mkpath(QStringLiteral("database"));
  // The App opens database/database.db under its folder, so a link there runs the window on the
  // history without copying it.
  if (!QFile::link(history, QDir(folder.path()).filePath(QStringLiteral("database/database.db")))) return 1;
  App app(folder.path(), std::make_unique<QtDialogs>(), std::make_unique<BenchClock>());
  app.dm().open(app.databaseFile());
  app.setLogin(QStringLiteral("0001"), QString());

  // Owned by hand and deleted at the end, before `app` goes out of scope.
  auto* w = new Tbaobiao(app);
  w->resize(1200, 700);
  w->show();
  // The controls are found by their object names; findChild gives null if a name is not there.
  auto* from = w->findChild<QDateEdit*>(QStringLiteral("DateTimePicker1"));
  auto* all = w->findChild<QCheckBox*>(QStringLiteral("CheckBox1"));
  auto* query = w->findChild<QPushButton*>(QStringLiteral("BitBtn4"));
  // Builds the three statements the window runs for a filter, with its values turned to text for
  // sqliteMs. The totals statement binds 充值 twice, for its two placeholders in the select list,
  // before the values belonging to f.where().
  const auto statements = [](const QueryFilter& f) {
    QStringList v;
    for (const QVariant& x : f.values()) v << x.toString();
    return std::vector<std::pair<QString, QStringList>>{
        {perOperatorSql(f), v},
        {takingsRowsSql(f), v},
        {QStringLiteral("select sum(金额), sum(case when 类别 = ? then 金额 end), "
                        "sum(case when coalesce(类别, '') <> ? then 金额 end) from 收款记录") +
             f.where(),
         QStringList{QStringLiteral("充值"), QStringLiteral("充值")} + v}};
  };

  const QDate today(2026, 12, 12);
  from->setDate(today.addMonths(-1));
  all->setChecked(false);
  // processEvents after the click lets the work the click queued run before the timer stops.
  const double month = best(runs, [&] {
    query->click();
    qapp.processEvents();
  });
  report("takings: one month", month,
         sqliteMs(history, statements(takingsFilter(today.addMonths(-1), today, false)), runs));

  all->setChecked(true);
  const double everything = best(runs, [&] {
    query->click();
    qapp.processEvents();
  });
  report("takings: all dates", everything,
         sqliteMs(history, statements(takingsFilter(today, today, true)), runs));

  // The separate loads of the two grids and the totals are timed only when YL_BENCH_PARTS is set.
  if (qEnvironmentVariableIsSet("YL_BENCH_PARTS")) {
    const QueryFilter f = takingsFilter(today, today, true);
    auto* g = w->findChild<DataGrid*>(QStringLiteral("DBGridEh2"));
    report("  detail grid load", best(runs, [&] { g->load(app.db(), takingsRowsSql(f)); }),
           sqliteMs(history, {{takingsRowsSql(f), {}}}, runs));
    auto* g1 = w->findChild<DataGrid*>(QStringLiteral("DBGridEh1"));
    report("  per-operator load", best(runs, [&] { g1->load(app.db(), perOperatorSql(f)); }),
           sqliteMs(history, {{perOperatorSql(f), {}}}, runs));
    // The totals get no SQLite yardstick here, so the ratio is left out.
    report("  totals", best(runs, [&] { takingsTotals(app.db(), f); }), -1);
  }

  const double preview = best(runs, [&] {
    const Report r = w->report();
    const ReportLayout layout(r);
    const ReportPage page = layout.page(0);
    // A4 in millimetres at 96 pixels per inch: 210·96/25.4 truncates to 793 and 297·96/25.4 to
    // 1122.
    QImage img(int(210 * 96 / 25.4), int(297 * 96 / 25.4), QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    paintPage(p, page);
  });
  report("A4 preview: all dates, page 1", preview, -1);
  delete w;
  return 0;
}
