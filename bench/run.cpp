// run: times what the operator waits on, over a shop history written by make-history, through
// the same code the windows run, next to SQLite doing the same work in the same run.
//
//   run --db FILE [--reps N] [--max-rows N] [--sqlite3 PROGRAM]
//
// --reps caps the repetitions (20 for a month, 10 for 100 000 lines, 5 for every line);
// --max-rows leaves out the larger sizes.
// Each operation runs many times; the table at the end has one tab-separated line each:
//   operation  rows  p50_ms  p95_ms  sqlite_p95_ms  ratio
// where ratio is p95 over SQLite's p95 ("-" where SQLite has no counterpart). Lines before
// the table start with "#" and tell sizes and resident memory. Later work on the program adds
// its own operations here.
#include <malloc.h>
#include <sqlite3.h>

#include <QApplication>
#include <QCollator>
#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTableView>
#include <QTemporaryDir>
#include <QTextStream>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <limits>
#include <memory>
#include <optional>

#include "core/sql.h"
#include "counter/arrears.h"
#include "counter/qiankuanjiezhangfrm.h"
#include "counter/zhuanchufrm.h"
#include "platform/app.h"
#include "platform/checklistview.h"
#include "platform/datagrid.h"
#include "platform/gridexport.h"
#include "saves.h"
#include "shell/login.h"
#include "shell/mainfrm.h"
#include "shell/startup.h"

using namespace yl;

namespace {

// ---- measuring -----------------------------------------------------------------------------

struct Figures {
  double p50 = 0;
  double p95 = 0;
};

Figures figures(std::vector<double> ms) {
  if (ms.empty()) return {};
  std::sort(ms.begin(), ms.end());
  auto at = [&](double q) {
    const auto i = static_cast<size_t>(std::ceil(q * static_cast<double>(ms.size()))) - 1;
    return ms[std::min(i, ms.size() - 1)];
  };
  return {at(0.5), at(0.95)};
}

// Times `work` `reps` times; `prepare` runs untimed before each.
std::vector<double> timeIt(int reps, const std::function<void()>& work,
                           const std::function<void()>& prepare = {}) {
  // One run first, untimed, for SQLite's page cache, the fonts' glyph caches and the like.
  std::vector<double> out;
  for (int i = -1; i < reps; ++i) {
    if (prepare) prepare();
    QElapsedTimer t;
    t.start();
    work();
    if (i >= 0) out.push_back(static_cast<double>(t.nsecsElapsed()) / 1e6);
  }
  return out;
}

double residentMb() {
  malloc_trim(0);
  QFile f(QStringLiteral("/proc/self/status"));
  if (!f.open(QIODevice::ReadOnly)) return 0;
  for (const QByteArray& line : f.readAll().split('\n'))
    if (line.startsWith("VmRSS:")) return line.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
  return 0;
}

struct Line {
  QString operation;
  long long rows;
  Figures mine;
  std::optional<Figures> sqlite;
};

std::vector<Line> table;

void report(const QString& operation, long long rows, const std::vector<double>& mine,
            const std::optional<std::vector<double>>& sqlite = std::nullopt) {
  Line l{operation, rows, figures(mine), std::nullopt};
  if (sqlite) l.sqlite = figures(*sqlite);
  std::fprintf(stderr, "# %s %lld rows: p95 %.1f ms%s\n", qPrintable(operation), rows, l.mine.p95,
               l.sqlite ? qPrintable(QStringLiteral(" (SQLite %1 ms)").arg(l.sqlite->p95, 0, 'f', 1)) : "");
  table.push_back(l);
}

// ---- SQLite on its own connection: the yardstick --------------------------------------------

class Raw {
 public:
  explicit Raw(const QString& file) {
    if (sqlite3_open_v2(file.toUtf8().constData(), &db_, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
      throw DbError(QString::fromUtf8(sqlite3_errmsg(db_)));
    // The grid's text order: Chinese collation by pinyin, letter case ignored.
    collator_.setCaseSensitivity(Qt::CaseInsensitive);
    sqlite3_create_collation_v2(
        db_, "zh", SQLITE_UTF8, &collator_,
        [](void* c, int n1, const void* a, int n2, const void* b) {
          return static_cast<QCollator*>(c)->compare(QString::fromUtf8(static_cast<const char*>(a), n1),
                                                     QString::fromUtf8(static_cast<const char*>(b), n2));
        },
        nullptr);
  }
  ~Raw() { sqlite3_close(db_); }

  // Steps the statement over every column of every row; returns the rows.
  long long step(const QString& sql, const Values& values) {
    sqlite3_stmt* st = nullptr;
    const QByteArray text = sql.toUtf8();
    if (sqlite3_prepare_v2(db_, text.constData(), -1, &st, nullptr) != SQLITE_OK)
      throw DbError(QString::fromUtf8(sqlite3_errmsg(db_)));
    for (int i = 0; i < values.size(); ++i) {
      const QByteArray v = values[i].toString().toUtf8();
      sqlite3_bind_text(st, i + 1, v.constData(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
    }
    long long rows = 0;
    volatile long long sink = 0;
    const int n = sqlite3_column_count(st);
    while (sqlite3_step(st) == SQLITE_ROW) {
      ++rows;
      for (int c = 0; c < n; ++c) switch (sqlite3_column_type(st, c)) {
          case SQLITE_INTEGER:
            sink = sink + sqlite3_column_int64(st, c);
            break;
          case SQLITE_FLOAT:
            sink = sink + static_cast<long long>(sqlite3_column_double(st, c));
            break;
          case SQLITE_TEXT:
            sqlite3_column_text(st, c);
            sink = sink + sqlite3_column_bytes(st, c);
            break;
          default:
            break;
        }
    }
    sqlite3_finalize(st);
    return rows;
  }

 private:
  sqlite3* db_ = nullptr;
  QCollator collator_{QLocale(QLocale::Chinese, QLocale::China)};
};

// ---- the program's own start, up to the login window ---------------------------------------

// Notes that a widget has been painted.
struct PaintSeen : QObject {
  bool seen = false;
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::Paint) seen = true;
    return false;
  }
};

class BenchDialogs : public Dialogs {
 public:
  bool loginShown = false;
  void message(QWidget*, const QString& text, const QString&, Icon icon) override {
    if (icon == Icon::Error) std::fprintf(stderr, "# message: %s\n", qPrintable(text));
  }
  void messageAutoClose(QWidget*, const QString&) override {}
  bool okCancel(QWidget*, const QString&, const QString&, Icon) override { return false; }
  bool yesNo(QWidget*, const QString&, const QString&, Icon) override { return false; }
  std::optional<QString> input(QWidget*, const QString&, const QString&, const QString&) override {
    return std::nullopt;
  }
  std::optional<FileChoice> saveFile(QWidget*, const QString&, const QString&, int, const QString&) override {
    return std::nullopt;
  }
  std::optional<QString> openFile(QWidget*, const QString&, const QString&, const QString&) override {
    return std::nullopt;
  }
  std::optional<QColor> chooseColor(QWidget*, const QColor&) override { return std::nullopt; }
  int exec(QDialog& dialog) override {
    if (qobject_cast<Tloginform*>(&dialog)) loginShown = true;
    return QDialog::Rejected;
  }
  bool openWithShell(const QString&) override { return true; }
  void quit(int) override {}
};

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
const QStringList kSums = {QStringLiteral("技师提成"), QStringLiteral("数量"), QStringLiteral("总折前价格"),
                           QStringLiteral("总价格")};

// The order lines of a date range, or of every date (the filter's "查询全部日期" adds no
// condition, so SQLite hands the lines over in their own order without sorting them first).
QString linesSql(const QString& orderBy, bool allDates) {
  return QStringLiteral("select %1 from 收衣明细%2 order by %3")
      .arg(kFields.join(QStringLiteral(", ")),
           allDates ? QString() : QStringLiteral(" where 收衣日期 between ? and ?"), orderBy);
}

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

struct Size {
  QString from, to;
  long long rows;
  bool allDates = false;
};

QString sqlite3Program(const QString& given) {
  if (!given.isEmpty()) return given;
  return QStandardPaths::findExecutable(QStringLiteral("sqlite3"));
}

}  // namespace

int main(int argc, char** argv) {
  // The offscreen platform notes every window it cannot size; the table needs none of it.
  qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
    if (type != QtDebugMsg && !text.contains(QLatin1String("propagateSizeHints")))
      std::fprintf(stderr, "# %s\n", qPrintable(text));
  });
  QElapsedTimer sinceMain;  // the first start also pays for Qt, fonts and translations
  sinceMain.start();
  QApplication qapp(argc, argv);
  setUpApplication(qapp);
  const QStringList args = QCoreApplication::arguments();
  auto option = [&](const QString& name) {
    const qsizetype i = args.indexOf(name);
    return i >= 0 && i + 1 < args.size() ? args[i + 1] : QString();
  };
  const QString dbFile = QFileInfo(option(QStringLiteral("--db"))).absoluteFilePath();
  const int maxReps =
      option(QStringLiteral("--reps")).isEmpty() ? 20 : option(QStringLiteral("--reps")).toInt();
  const long long maxRows = option(QStringLiteral("--max-rows")).isEmpty()
                                ? std::numeric_limits<long long>::max()
                                : option(QStringLiteral("--max-rows")).toLongLong();
  const QString cli = sqlite3Program(option(QStringLiteral("--sqlite3")));
  if (option(QStringLiteral("--db")).isEmpty() || !QFileInfo::exists(dbFile)) {
    std::fprintf(stderr, "usage: run --db FILE [--reps N] [--max-rows N] [--sqlite3 PROGRAM]\n");
    return 2;
  }

  // A program folder whose database is the history (linked, never copied or changed).
  QTemporaryDir folder;
  QDir(folder.path()).mkpath(QStringLiteral("database"));
  QFile::link(dbFile, folder.filePath(QStringLiteral("database/database.db")));

  try {
    // ---- start-up to the login window
    {
      std::vector<double> ms;
      double cold = 0;
      for (int i = 0; i <= std::max(5, maxReps / 2); ++i) {
        QElapsedTimer t;
        t.start();
        auto dialogs = std::make_unique<BenchDialogs>();
        BenchDialogs* seen = dialogs.get();
        App app(folder.path(), std::move(dialogs), std::make_unique<Clock>());
        if (!openDataModule(app)) throw DbError(QStringLiteral("the history does not open"));
        TMAIN window(app);
        window.resize(1366, 768);
        window.showMaximized();
        while (!seen->loginShown) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        if (i == 0)
          cold = static_cast<double>(sinceMain.nsecsElapsed()) / 1e6;
        else
          ms.push_back(static_cast<double>(t.nsecsElapsed()) / 1e6);
      }
      // From the program's first line to its first login window, once per run; then the
      // program's own start (data module, main window, login) again and again.
      report(QStringLiteral("startup-first-to-login"), 0, {cold});
      report(QStringLiteral("startup-to-login"), 0, ms);
    }

    App app(folder.path(), std::make_unique<BenchDialogs>(), std::make_unique<Clock>());
    if (!openDataModule(app)) throw DbError(QStringLiteral("the history does not open"));
    Raw raw(dbFile);

    // ---- the sizes: the last 30 days, the latest 100 000 lines, every line
    const QString last = value(app.db(), QStringLiteral("select max(收衣日期) from 收衣明细")).toString();
    const QString first = value(app.db(), QStringLiteral("select min(收衣日期) from 收衣明细")).toString();
    if (last.isEmpty()) throw DbError(QStringLiteral("the history holds no order lines"));
    std::vector<Size> sizes;
    auto count = [&](const QString& from) {
      return value(app.db(), QStringLiteral("select count(*) from 收衣明细 where 收衣日期 between ? and ?"),
                   {from, last})
          .toLongLong();
    };
    const QString month = QDate::fromString(last, Qt::ISODate).addDays(-29).toString(Qt::ISODate);
    sizes.push_back({month, last, count(month)});
    {
      QString from = last;
      long long n = 0;
      QSqlQuery q =
          query(app.db(), QStringLiteral("select 收衣日期, count(*) from 收衣明细 group by 收衣日期 order by "
                                         "收衣日期 desc"));
      while (n < 100000 && q.next()) {
        from = q.value(0).toString();
        n += q.value(1).toLongLong();
      }
      if (n >= 100000 && from > first) sizes.push_back({from, last, n});
    }
    sizes.push_back({first, last, count(first), true});
    std::erase_if(sizes, [&](const Size& s) { return s.rows > maxRows; });

    QWidget window;
    window.resize(1366, 768);
    auto* grid = new DataGrid(&window);
    grid->setGeometry(window.rect());
    grid->setColumns(lineColumns());
    window.show();
    QCoreApplication::processEvents();
    PaintSeen painted;
    grid->view()->viewport()->installEventFilter(&painted);

    const QString csv = QDir(folder.path()).filePath(QStringLiteral("lines.csv"));
    for (const Size& size : sizes) {
      const Values values = size.allDates ? Values{} : Values{size.from, size.to};
      auto linesSql = [&](const QString& orderBy) { return ::linesSql(orderBy, size.allDates); };
      const int reps = size.rows > 500000  ? std::min(maxReps, 5)
                       : size.rows > 50000 ? std::min(maxReps, 10)
                                           : maxReps;
      const QString sql = linesSql(QStringLiteral("rid"));
      auto fresh = [&] {
        grid->load(app.db(), sql, values);
        grid->finishLoading();
      };
      std::fprintf(stderr, "# %lld order lines from %s to %s, %d repetitions\n", size.rows,
                   qPrintable(size.from), qPrintable(size.to), reps);

      long long rows = 0;
      const auto stepped = timeIt(reps, [&] { rows = raw.step(sql, values); });
      report(QStringLiteral("grid-load"), rows, timeIt(reps, fresh, [&] { grid->clearSort(); }), stepped);

      double firstScreenMb = 0;
      report(QStringLiteral("grid-first-paint"), rows,
             timeIt(
                 reps,
                 [&] {
                   // The window is on screen: the event loop lays the table out and paints it.
                   painted.seen = false;
                   grid->load(app.db(), sql, values);
                   QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
                   if (!painted.seen) grid->view()->viewport()->repaint();
                 },
                 [&] {
                   if (firstScreenMb == 0 && grid->isLoading()) firstScreenMb = residentMb();
                   grid->finishLoading();
                 }),
             stepped);
      if (grid->isLoading()) firstScreenMb = residentMb();
      grid->finishLoading();
      std::printf("# resident memory with %lld lines: %.0f MB at the first screen, %.0f MB with every line\n",
                  rows, firstScreenMb > 0 ? firstScreenMb : residentMb(), residentMb());

      report(QStringLiteral("grid-sort-number"), rows,
             timeIt(
                 reps, [&] { grid->sortBy(QStringLiteral("总价格")); },
                 [&] {
                   grid->clearSort();
                   fresh();
                 }),
             timeIt(reps, [&] { raw.step(linesSql(QStringLiteral("总价格, rid")), values); }));
      report(QStringLiteral("grid-sort-chinese"), rows,
             timeIt(
                 reps, [&] { grid->sortBy(QStringLiteral("顾客姓名")); },
                 [&] {
                   grid->clearSort();
                   fresh();
                 }),
             timeIt(reps, [&] { raw.step(linesSql(QStringLiteral("顾客姓名 collate zh, rid")), values); }));
      grid->clearSort();

      QStringList sums;
      for (const QString& f : kSums) sums << QStringLiteral("sum(%1)").arg(f);
      const QString sumSql =
          QStringLiteral("select count(*), %1 from (%2)").arg(sums.join(QStringLiteral(", ")), sql);
      report(QStringLiteral("grid-footer-sums"), rows,
             timeIt(
                 reps,
                 [&] {
                   for (const QString& f : kSums) (void)grid->footerText(f);
                   (void)grid->footerText(QStringLiteral("顾客姓名"));
                 },
                 fresh),
             timeIt(reps, [&] { raw.step(sumSql, values); }));

      report(QStringLiteral("grid-find-absent"), rows,
             timeIt(
                 reps,
                 [&] {
                   if (grid->findNext(QStringLiteral("查无此项")))
                     throw DbError(QStringLiteral("found the absent text"));
                 },
                 [&] {
                   fresh();
                   grid->setCurrentRow(0);
                 }),
             stepped);

      std::optional<std::vector<double>> csvBaseline;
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
          p.start(cli, {QStringLiteral("-readonly"), dbFile});
          p.write(script.toUtf8());
          p.closeWriteChannel();
          p.waitForFinished(-1);
        });
        QFile out(csv + QStringLiteral(".sqlite"));
        if (!out.open(QIODevice::ReadOnly) || out.readAll().count('\n') != rows + 1)
          throw DbError(QStringLiteral("the sqlite3 program wrote no rows"));
      }
      // As the export menu does it: rows read one at a time into the file.
      report(QStringLiteral("grid-export-csv"), rows,
             timeIt(reps,
                    [&] {
                      QString error;
                      if (!writeExport(csv, ExportFormat::Csv, grid->content(true), &error))
                        throw DbError(error);
                    }),
             csvBaseline);
      QFile::remove(csv);
      QFile::remove(csv + QStringLiteral(".sqlite"));
    }

    // ---- the intake save, committed, on a copy of the history
    for (const SaveTiming& t : timeSaves(dbFile, 2 * maxReps)) report(t.operation, t.lines, t.mine, t.raw);

    // ---- arrears settlement: the window opened on every unpaid line, collecting ten of them;
    // the factory window's first screen in send mode and its "显示全部"
    {
      QCoreApplication::processEvents();
      const QString unpaidSql = QStringLiteral(
          "select *, case when trim(会员类型) = '计次会员' then 次数 else 价格 end as 折后价次数, "
          "case when trim(会员类型) = '计次会员' then 总次数 else 总价格 end as 总价格次数 from 收衣明细 "
          "where (撤单标志 = '否') and (付款情况 = '未付款') order by 收衣日期");
      long long unpaid = 0;
      const auto unpaidRaw = timeIt(std::min(maxReps, 10), [&] { unpaid = raw.step(unpaidSql, {}); });
      report(QStringLiteral("settlement-first-screen"), unpaid,
             timeIt(std::min(maxReps, 10),
                    [&] {
                      Tqiankuanjiezhang w(app);
                      PaintSeen seen;
                      w.ListView1->view()->viewport()->installEventFilter(&seen);
                      w.show();
                      while (!seen.seen) QCoreApplication::processEvents();
                    }),
             unpaidRaw);

      std::vector<int> ids;
      for (const auto& r :
           rows(app.db(),
                QStringLiteral("select id from 收衣明细 where 付款情况 = '未付款' and 撤单标志 = '否' "
                               "and trim(coalesce(会员类型, '')) <> '计次会员' order by id limit 10")))
        ids.push_back(r.value(0).toInt());
      if (ids.size() == 10) {
        ArrearsSelection sel;
        sel.ids = ids;
        sel.amount = 10;
        sel.moneyLines = 10;
        sel.order = QStringLiteral("1");
        sel.customer = QStringLiteral("李四");
        const ArrearsBooking booking{ArrearsHost::Settlement, sel, QDate::currentDate(), QTime::currentTime(),
                                     QStringLiteral("0001")};
        // Written and rolled back: the history stays as it was.
        const auto mine = timeIt(maxReps, [&] {
          Transaction tx(app.db());
          collectArrears(app, tx, booking);
          tx.rollback();
        });
        sqlite3* rw = nullptr;
        sqlite3_open_v2(dbFile.toUtf8().constData(), &rw, SQLITE_OPEN_READWRITE, nullptr);
        sqlite3_busy_timeout(rw, 5000);
        sqlite3_stmt* mark = nullptr;
        sqlite3_stmt* takings = nullptr;
        sqlite3_prepare_v2(rw,
                           "update 收衣明细 set 付款情况 = '已付款', 付款卡号 = '现金', 付款姓名 = '' "
                           "where id = ? and 付款情况 = '未付款'",
                           -1, &mark, nullptr);
        sqlite3_prepare_v2(rw,
                           "insert into 收款记录 (优惠, 姓名, 金额, 日期, 时间, 类别, 经手人) "
                           "values (1, '李四', 10, '2026-12-12', '10:00:00', '现金-统一结账', '0001')",
                           -1, &takings, nullptr);
        const auto yardstick = timeIt(maxReps, [&] {
          sqlite3_exec(rw, "begin", nullptr, nullptr, nullptr);
          for (int id : ids) {
            sqlite3_bind_int(mark, 1, id);
            sqlite3_step(mark);
            sqlite3_reset(mark);
          }
          sqlite3_step(takings);
          sqlite3_reset(takings);
          sqlite3_exec(rw, "rollback", nullptr, nullptr, nullptr);
        });
        sqlite3_finalize(mark);
        sqlite3_finalize(takings);
        sqlite3_close(rw);
        report(QStringLiteral("arrears-collect-10"), 10, mine, yardstick);
      }

      auto& factory = app.form<Tzhuanchu>();
      long long open = 0;
      const QString openSql = QStringLiteral(
          "select * from 收衣明细 where (撤单标志 = '否') and (备注2 = '未转出') and (取走 = 0) order by "
          "收衣日期");
      const auto openRaw = timeIt(std::min(maxReps, 10), [&] { open = raw.step(openSql, {}); });
      report(QStringLiteral("factory-first-screen"), 0, timeIt(std::min(maxReps, 10), [&] {
               PaintSeen seen;
               factory.DBAdvListView1->view()->viewport()->installEventFilter(&seen);
               factory.show();
               while (!seen.seen) QCoreApplication::processEvents();
               factory.hide();
             }));
      report(QStringLiteral("factory-show-all"), open,
             timeIt(std::min(maxReps, 10), [&] { factory.BitBtn3Click(); }), openRaw);
      factory.hide();
    }
  } catch (const DbError& e) {
    std::fprintf(stderr, "run: %s\n", qPrintable(e.text()));
    return 1;
  }

  std::printf("operation\trows\tp50_ms\tp95_ms\tsqlite_p95_ms\tratio\n");
  for (const Line& l : table) {
    if (l.sqlite)
      std::printf("%s\t%lld\t%.1f\t%.1f\t%.1f\t%.2f\n", qPrintable(l.operation), l.rows, l.mine.p50,
                  l.mine.p95, l.sqlite->p95, l.sqlite->p95 > 0 ? l.mine.p95 / l.sqlite->p95 : 0.0);
    else
      std::printf("%s\t%lld\t%.1f\t%.1f\t-\t-\n", qPrintable(l.operation), l.rows, l.mine.p50, l.mine.p95);
  }
  return 0;
}
