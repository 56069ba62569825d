// The data grid over the order lines as a report window lists them: loading, first paint,
// sorting by a number and by a Chinese name, footer sums, find and CSV export, for the last
// 30 days ("-month"), the latest 100 000 lines ("-100k") and every line ("-all").
#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSqlQuery>
#include <QTableView>
#include <QWidget>
#include <algorithm>
#include <cstdio>

#include "core/sql.h"
#include "harness.h"
#include "platform/datagrid.h"
#include "platform/gridexport.h"
#include "reports/lineslist.h"

namespace yl::bench {
namespace {

// ---- the order lines as a report window lists them ------------------------------------------

const QStringList kFields = {
    QStringLiteral("rid"),      QStringLiteral("付款情况"),   QStringLiteral("流水号"),
    QStringLiteral("收衣单号"), QStringLiteral("收衣日期"),   QStringLiteral("收衣时间"),
    QStringLiteral("会员卡号"), QStringLiteral("顾客姓名"),   QStringLiteral("联系电话"),
    QStringLiteral("会员类型"), QStringLiteral("服务项目"),   QStringLiteral("技师"),
    QStringLiteral("技师提成"), QStringLiteral("助理"),       QStringLiteral("助理提成"),
    QStringLiteral("价格"),     QStringLiteral("折前价格"),   QStringLiteral("折扣"),
    QStringLiteral("数量"),     QStringLiteral("总折前价格"), QStringLiteral("总价格"),
    QStringLiteral("优惠"),     QStringLiteral("备注"),       QStringLiteral("收衣经手人"),
    QStringLiteral("取衣日期"), QStringLiteral("取走"),       QStringLiteral("撤单标志")};
// These columns are right-aligned and summed in the grid footer, and summed by sumSql on the
// baseline side.
const QStringList kSums = {QStringLiteral("技师提成"), QStringLiteral("数量"), QStringLiteral("总折前价格"),
                           QStringLiteral("总价格")};

// The order lines of a date range, or of every date (the filter's "查询全部日期" adds no
// condition, so SQLite hands the lines over in their own order without sorting them first).
QString linesSql(const QString& orderBy, bool allDates) {
  // linesSql("rid", false) gives "select rid, 付款情况, … from 收衣明细 where 收衣日期 between ? and ? order
  // by rid". With allDates there is no where clause and no placeholders, so the values must be
  // empty.
  return QStringLiteral("select %1 from 收衣明细%2 order by %3")
      .arg(kFields.join(QStringLiteral(", ")),
           allDates ? QString() : QStringLiteral(" where 收衣日期 between ? and ?"), orderBy);
}

// Every field gets width 80. 付款情况 carries the footer label 合计, 顾客姓名 is counted, and the kSums
// columns are right-aligned and summed.
std::vector<GridColumn> lineColumns() {
  std::vector<GridColumn> out;
  for (const QString& f : kFields) {
    GridColumn c(f, QString(), 80);
    if (f == QLatin1String("付款情况")) c.label(QStringLiteral("合计"));
    if (f == QLatin1String("顾客姓名")) c.count();
    if (kSums.contains(f)) c.right().sum();
    out.push_back(c);
  }
  return out;
}

// One range to time. rows is counted before timing; it picks the repetitions and is compared
// against maxRows.
struct Size {
  QString name;  // ends each operation's name: month, 100k, all
  QString from, to;
  long long rows;
  bool allDates = false;
};

void run(Context& ctx) {
  App& app = ctx.app();
  Raw& raw = ctx.raw();
  const int maxReps = ctx.options().maxReps;
  const QString& cli = ctx.options().sqlite3Program;
  const QString& dbFile = ctx.options().history;
  // ---- the sizes: the last 30 days, the latest 100 000 lines, every line
  const QString last = value(app.db(), kLastLineDateSql).toString();
  const QString first = value(app.db(), kFirstLineDateSql).toString();
  // Without a last date there is no range to build, so the run stops with DbError.
  if (last.isEmpty()) throw DbError(QStringLiteral("the history holds no order lines"));
  std::vector<Size> sizes;
  auto count = [&](const QString& from) {
    return value(app.db(), QStringLiteral("select count(*) from 收衣明细 where 收衣日期 between ? and ?"),
                 {from, last})
        .toLongLong();
  };
  // Thirty days counting both ends: a last date on the 30th of a month gives the 1st as the start.
  const QString month = QDate::fromString(last, Qt::ISODate).addDays(-29).toString(Qt::ISODate);
  sizes.push_back({QStringLiteral("month"), month, last, count(month)});
  {
    QString from = last;
    long long n = 0;
    QSqlQuery q =
        query(app.db(), QStringLiteral("select 收衣日期, count(*) from 收衣明细 group by 收衣日期 order by "
                                       "收衣日期 desc"));
    // Walks the days newest first and stops once the count reaches 100 000. Whole days are taken,
    // so n can overshoot: days of 40 000, 35 000 and 30 000 lines stop at 105 000. The size is
    // kept only if that start lies after the first day; otherwise it would reach the first day,
    // which the "all" size covers.
    while (n < 100000 && q.next()) {
      from = q.value(0).toString();
      n += q.value(1).toLongLong();
    }
    if (n >= 100000 && from > first) sizes.push_back({QStringLiteral("100k"), from, last, n});
  }
  // allDates drops the where clause; the count still spans first to last.
  sizes.push_back({QStringLiteral("all"), first, last, count(first), true});
  // A positive maxRows drops every size larger than it.
  if (ctx.options().maxRows > 0)
    std::erase_if(sizes, [&](const Size& s) { return s.rows > ctx.options().maxRows; });

  QWidget window;
  window.resize(1366, 768);
  // The grid's parent is the window, which deletes it.
  auto* grid = new DataGrid(&window);
  grid->setGeometry(window.rect());
  grid->setColumns(lineColumns());
  grid->setRowColour(unpaidLineColour);  // as the report windows draw their lines
  window.show();
  // Lets the window show and lay out before the paint filter goes on the viewport.
  QCoreApplication::processEvents();
  PaintSeen painted;
  grid->view()->viewport()->installEventFilter(&painted);

  const QString csv = QDir(ctx.options().folder).filePath(QStringLiteral("lines.csv"));
  for (const Size& size : sizes) {
    // The all-dates statement has no placeholders, so it binds nothing.
    const Values values = size.allDates ? Values{} : Values{size.from, size.to};
    auto linesSql = [&](const QString& orderBy) { return bench::linesSql(orderBy, size.allDates); };
    // Over 500 000 rows allows at most 5 repetitions, over 50 000 at most 10, and otherwise
    // maxReps. For example, 120 000 rows with maxReps 20 gives 10.
    const int reps = size.rows > 500000  ? std::min(maxReps, 5)
                     : size.rows > 50000 ? std::min(maxReps, 10)
                                         : maxReps;
    // Ordered by rid. fresh reloads the grid completely and is used to put it back between runs.
    const QString sql = linesSql(QStringLiteral("rid"));
    auto fresh = [&] {
      grid->load(app.db(), sql, values);
      grid->finishLoading();
    };
    std::fprintf(stderr, "# %lld order lines from %s to %s, %d repetitions\n", size.rows,
                 qPrintable(size.from), qPrintable(size.to), reps);

    long long rows = 0;
    // One stepped baseline per size, reused by the load, first-paint and find reports. rows keeps
    // the count from the last step.
    const auto stepped = timeIt(reps, [&] { rows = raw.step(sql, values); });
    ctx.report(QStringLiteral("grid-load-") + size.name, rows,
               timeIt(reps, fresh, [&] { grid->clearSort(); }), stepped);

    double firstScreenMb = 0;
    ctx.report(QStringLiteral("grid-first-paint-") + size.name, rows,
               timeIt(
                   reps,
                   [&] {
                     // The window is on screen: the event loop lays the table out and paints it.
                     painted.seen = false;
                     grid->load(app.db(), sql, values);
                     settlePaint(grid->view()->viewport(), painted);
                   },
                   [&] {
                     // Memory is taken once, on the first run that is still loading, while the
                     // grid holds only its first screen's rows. Finishing the load then reads the
                     // rest.
                     if (firstScreenMb == 0 && grid->isLoading()) firstScreenMb = residentMb();
                     grid->finishLoading();
                   }),
               stepped, QStringLiteral("every row stepped; the grid reads the rows of its first screen"));
    // If no first-screen figure was caught, the printout falls back to the current resident
    // memory.
    if (grid->isLoading()) firstScreenMb = residentMb();
    grid->finishLoading();
    std::printf("# resident memory with %lld lines: %.0f MB at the first screen, %.0f MB with every line\n",
                rows, firstScreenMb > 0 ? firstScreenMb : residentMb(), residentMb());

    // The grid sorts the rows it holds. The baseline runs the statement again ordered by 总价格, then
    // rid, so equal prices keep a fixed order. Between runs the sort is cleared and the grid
    // reloaded.
    ctx.report(QStringLiteral("grid-sort-number-") + size.name, rows,
               timeIt(
                   reps, [&] { grid->sortBy(QStringLiteral("总价格")); },
                   [&] {
                     grid->clearSort();
                     fresh();
                   }),
               timeIt(reps, [&] { raw.step(linesSql(QStringLiteral("总价格, rid")), values); }),
               QStringLiteral("the statement run again with ORDER BY; the grid sorts rows it holds"));
    // The baseline orders names with the zh collation, with rid to break ties.
    ctx.report(QStringLiteral("grid-sort-chinese-") + size.name, rows,
               timeIt(
                   reps, [&] { grid->sortBy(QStringLiteral("顾客姓名")); },
                   [&] {
                     grid->clearSort();
                     fresh();
                   }),
               timeIt(reps, [&] { raw.step(linesSql(QStringLiteral("顾客姓名 collate zh, rid")), values); }),
               QStringLiteral("the statement run again with ORDER BY; the grid sorts rows it holds"));
    // The later reports run on the grid in rid order.
    grid->clearSort();

    QStringList sums;
    for (const QString& f : kSums) sums << QStringLiteral("sum(%1)").arg(f);
    // Wraps the ordered statement as a subquery: "select count(*), sum(技师提成), sum(数量), sum(总折前价格),
    // sum(总价格) from (select … order by rid)".
    const QString sumSql =
        QStringLiteral("select count(*), %1 from (%2)").arg(sums.join(QStringLiteral(", ")), sql);
    ctx.report(QStringLiteral("grid-footer-sums-") + size.name, rows,
               timeIt(
                   reps,
                   [&] {
                     // Asks for every summed footer and the counted 顾客姓名 footer; the texts
                     // themselves are discarded.
                     for (const QString& f : kSums) (void)grid->footerText(f);
                     (void)grid->footerText(QStringLiteral("顾客姓名"));
                   },
                   fresh),
               timeIt(reps, [&] { raw.step(sumSql, values); }),
               QStringLiteral("sum() over the statement run again; the grid adds rows it holds"));

    ctx.report(QStringLiteral("grid-find-absent-") + size.name, rows,
               timeIt(
                   reps,
                   [&] {
                     // Searches for text expected in no line, so findNext scans every row. A hit
                     // throws, since it would mean the search result is wrong.
                     if (grid->findNext(QStringLiteral("查无此项")))
                       throw DbError(QStringLiteral("found the absent text"));
                   },
                   [&] {
                     fresh();
                     // Starts each search from the first row.
                     grid->setCurrentRow(0);
                   }),
               stepped, QStringLiteral("the statement stepped; the grid searches rows it holds"));

    std::optional<std::vector<double>> csvBaseline;
    // The CSV baseline exists only when a sqlite3 program was given; otherwise the export is
    // reported without one.
    if (!cli.isEmpty()) {
      // The same statement, bound the same way, written by the sqlite3 program.
      const QString script = QStringLiteral(
                                 ".mode csv\n.headers on\n.parameter set ?1 \"'%1'\"\n.parameter set ?2 "
                                 "\"'%2'\"\n.output %3\n%4;\n")
                                 .arg(size.from, size.to, csv + QStringLiteral(".sqlite"),
                                      QString(sql).replace(QStringLiteral("between ? and ?"),
                                                           QStringLiteral("between ?1 and ?2")));
      csvBaseline = timeIt(reps, [&] {
        QProcess p;
        // Opens the history read-only and feeds the script on stdin. waitForFinished(-1) waits
        // with no time limit.
        p.start(cli, {QStringLiteral("-readonly"), dbFile});
        p.write(script.toUtf8());
        p.closeWriteChannel();
        p.waitForFinished(-1);
      });
      QFile out(csv + QStringLiteral(".sqlite"));
      // Checks the last run's file: one line per row plus the header line, or the run stops with
      // DbError.
      if (!out.open(QIODevice::ReadOnly) || out.readAll().count('\n') != rows + 1)
        throw DbError(QStringLiteral("the sqlite3 program wrote no rows"));
    }
    // As the export menu does it: rows read one at a time into the file, under the progress
    // window.
    ctx.report(QStringLiteral("grid-export-csv-") + size.name, rows,
               timeIt(reps,
                      [&] {
                        QString error;
                        // A failed export throws with the writer's own message.
                        if (!writeGridExport(csv, ExportFormat::Csv, *grid, &error)) throw DbError(error);
                      }),
               csvBaseline, QStringLiteral("the sqlite3 program writing the statement's rows as CSV"));
    // Both files are removed after each size, so the next size starts clean.
    QFile::remove(csv);
    QFile::remove(csv + QStringLiteral(".sqlite"));
  }
}

const Group group{"grid", run};

}  // namespace
}  // namespace yl::bench
