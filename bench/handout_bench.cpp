// Times what the operator waits on at the hand-out window over a five-year history, against
// the SQLite C library running the same list statement:
//
//   bench-handout --db HISTORY.db [--runs N]
//
// The history is copied first (the hand-out writes). Exact searches by order number, serial,
// card, name, phone and tag (with their notices); the quick find, "显示全部未付物品" and a
// month by intake date, each until the list is filled; a hand-out of 10 ticked items. One
// line per operation: name, rows, p50 and p95 in milliseconds, SQLite's p95, the ratio.
// With HANDOUT_TRACE set, every statement of the window is written to stderr with its time.
#include <sqlite3.h>

#include <QApplication>
#include <QDateEdit>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QSqlDriver>
#include <QTableView>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>

#include "core/clock.h"
#include "core/sql.h"
#include "counter/itemphoto.h"
#include "counter/quyifrm.h"
#include "platform/app.h"
#include "platform/checklistview.h"
#include "platform/radiogroup.h"
#include "shell/startup.h"

using namespace yl;

namespace {

// The median and 95th-percentile time of one operation, in milliseconds.
struct Figures {
  double p50 = 0, p95 = 0;
};

// The untimed call gets index 0 and the timed runs get 1 to runs, so no timed run reuses the
// warming call's key. Percentiles are taken by nearest rank, as ceil(q·n)−1.
Figures timed(int runs, const std::function<void(int)>& op) {
  op(0);  // caches
  std::vector<double> ms;
  for (int i = 0; i < runs; ++i) {
    QElapsedTimer t;
    t.start();
    op(i + 1);
    ms.push_back(double(t.nsecsElapsed()) / 1e6);
  }
  std::sort(ms.begin(), ms.end());
  auto at = [&](double q) {
    return ms[std::min(ms.size() - 1, size_t(std::ceil(q * double(ms.size()))) - 1)];
  };
  return {at(0.5), at(0.95)};
}

// Questions are answered OK; every other box is only noted.
class BenchDialogs : public Dialogs {
 public:
  // Error messages go to stderr after "# "; other messages are dropped. Both confirmations return
  // true, so every question the window asks proceeds. Input and file choosers return nothing, exec
  // returns 0, openWithShell reports success and quit does nothing.
  void message(QWidget*, const QString& text, const QString&, Icon icon) override {
    if (icon == Icon::Error) std::fprintf(stderr, "# message: %s\n", qPrintable(text));
  }
  void messageAutoClose(QWidget*, const QString&) override {}
  bool okCancel(QWidget*, const QString&, const QString&, Icon) override { return true; }
  bool yesNo(QWidget*, const QString&, const QString&, Icon) override { return true; }
  std::optional<QString> input(QWidget*, const QString&, const QString&, const QString&) override {
    return {};
  }
  std::optional<FileChoice> saveFile(QWidget*, const QString&, const QString&, int, const QString&) override {
    return {};
  }
  std::optional<QString> openFile(QWidget*, const QString&, const QString&, const QString&) override {
    return {};
  }
  std::optional<QColor> chooseColor(QWidget*, const QColor&) override { return {}; }
  int exec(QDialog&) override { return 0; }
  bool openWithShell(const QString&) override { return true; }
  void quit(int) override {}
};

// Throws DbError with SQLite's own message when preparing fails. Int and LongLong values bind as
// 64-bit integers and everything else as UTF-8 text. Returns the number of rows stepped.
long long step(sqlite3* db, const QString& sql, const QVariantList& values) {
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &st, nullptr) != SQLITE_OK)
    throw DbError(QString::fromUtf8(sqlite3_errmsg(db)));
  for (int i = 0; i < values.size(); ++i) {
    if (values[i].typeId() == QMetaType::LongLong || values[i].typeId() == QMetaType::Int)
      sqlite3_bind_int64(st, i + 1, values[i].toLongLong());
    else {
      const QByteArray v = values[i].toString().toUtf8();
      sqlite3_bind_text(st, i + 1, v.constData(), int(v.size()), SQLITE_TRANSIENT);
    }
  }
  long long rows = 0;
  // Each column's text is fetched and its byte count added to a volatile sink, so the compiler
  // cannot drop the reads.
  volatile long long sink = 0;
  const int n = sqlite3_column_count(st);
  while (sqlite3_step(st) == SQLITE_ROW) {
    ++rows;
    for (int c = 0; c < n; ++c) {
      sqlite3_column_text(st, c);
      sink = sink + sqlite3_column_bytes(st, c);
    }
  }
  sqlite3_finalize(st);
  return rows;
}

// Every column plus two computed ones: for 计次会员 lines, 次数 and 总次数 stand in for 价格 and 总价格. The
// string ends in "where ", so each caller appends a condition.
const QString kList = QStringLiteral(
    "select *, case when trim(会员类型) = '计次会员' then 次数 else 价格 end as 单价次数, "
    "case when trim(会员类型) = '计次会员' then 总次数 else 总价格 end as 总价格次数 from 收衣明细 where ");

// Tab-separated columns. Without a baseline, the last two columns print as "-".
void line(const char* name, long long rows, Figures mine, std::optional<Figures> raw = std::nullopt) {
  if (raw)
    std::printf("%s\t%lld\t%.1f\t%.1f\t%.1f\t%.2f\n", name, rows, mine.p50, mine.p95, raw->p95,
                raw->p95 > 0 ? mine.p95 / raw->p95 : 0.0);
  else
    std::printf("%s\t%lld\t%.1f\t%.1f\t-\t-\n", name, rows, mine.p50, mine.p95);
  std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
  QApplication qapp(argc, argv);
  setUpApplication(qapp);
  const QStringList args = QCoreApplication::arguments();
  // Returns the argument after the named flag, or an empty string when the flag is absent or last.
  auto option = [&](const QString& name) {
    const qsizetype i = args.indexOf(name);
    return i >= 0 && i + 1 < args.size() ? args[i + 1] : QString();
  };
  const QString source = option(QStringLiteral("--db"));
  // Defaults to 10 runs; a non-number converts to 0.
  const int runs = option(QStringLiteral("--runs")).isEmpty() ? 10 : option(QStringLiteral("--runs")).toInt();
  if (source.isEmpty() || !QFileInfo::exists(source)) {
    std::fprintf(stderr, "usage: bench-handout --db HISTORY.db [--runs N]\n");
    return 2;
  }
  QTemporaryDir folder;
  QDir(folder.path()).mkpath(QStringLiteral("database"));
  const QString file = folder.filePath(QStringLiteral("database/database.db"));
  // The hand-out writes, so the window works on a copy inside the temporary folder, and the copy
  // is removed with that folder.
  if (!QFile::copy(source, file)) return 1;
  try {
    App app(folder.path(), std::make_unique<BenchDialogs>(), std::make_unique<Clock>());
    // Any DbError from here on is caught below and ends the program with 1.
    if (!openDataModule(app)) throw DbError(QStringLiteral("the history does not open"));
    app.setLogin(QStringLiteral("0001"), QString());
    sqlite3* raw = nullptr;
    // The baseline connection opens the same copy read-only.
    sqlite3_open_v2(file.toUtf8().constData(), &raw, SQLITE_OPEN_READONLY, nullptr);
    // How many items the open-item filter matches, for context on stderr.
    const long long open =
        value(app.db(), QStringLiteral("select count(*) from 收衣明细 where ") + OpenItemFilter())
            .toLongLong();
    std::fprintf(stderr, "# %lld open items\n", open);
    std::printf("operation\trows\tp50_ms\tp95_ms\tsqlite_p95_ms\tratio\n");

    if (qEnvironmentVariableIsSet("HANDOUT_TRACE")) {
      // The Qt driver's handle holds the sqlite3 pointer. The SQLITE_TRACE_PROFILE callback
      // receives each finished statement and its elapsed nanoseconds, printed here in
      // milliseconds.
      sqlite3* h = *static_cast<sqlite3* const*>(app.db().driver()->handle().data());
      sqlite3_trace_v2(
          h, SQLITE_TRACE_PROFILE,
          [](unsigned, void*, void* st, void* ns) -> int {
            std::fprintf(stderr, "# %.1f ms %s\n", double(*static_cast<sqlite3_int64*>(ns)) / 1e6,
                         sqlite3_sql(static_cast<sqlite3_stmt*>(st)));
            return 0;
          },
          nullptr);
    }
    auto* w = new Tquyi(app);
    w->resize(1366, 700);
    w->show();
    // Lets the window show and lay out before anything is timed.
    QCoreApplication::processEvents();

    // Recent open keys to search for, one per repetition.
    const auto keys = rows(
        app.db(), QStringLiteral("select 收衣单号, 流水号, 会员卡号, 顾客姓名, 联系电话, 衣架 from 收衣明细 "
                                 "where ") +
                      OpenItemFilter() + QStringLiteral(" order by rid desc limit 200"));
    // The i-th key of a column that is filled in.
    auto key = [&](int column, int i) {
      // Starts at row (i·7) mod size and walks forward to the first non-empty trimmed value: with
      // 200 keys, i = 3 starts at row 21. The stride of 7 spreads the repetitions over the keys.
      // With no usable value, or no keys at all, it returns "无".
      for (size_t k = 0; k < keys.size(); ++k) {
        const QString t = keys[(size_t(i * 7) + k) % keys.size()].value(column).toString().trimmed();
        if (!t.isEmpty()) return t;
      }
      return QStringLiteral("无");
    };
    // Radio item index, the column of keys to search with, and the baseline's where condition.
    struct Mode {
      const char* name;
      int mode;
      int column;
      QString condition;
    };
    const std::vector<Mode> modes = {
        {"exact-order-number", 0, 0, QStringLiteral("((流水号 = ?) or (收衣单号 = ?))")},
        {"exact-serial", 0, 1, QStringLiteral("(流水号 = ?)")},
        {"exact-card", 1, 2, QStringLiteral("(会员卡号 = ?)")},
        {"exact-name", 2, 3, QStringLiteral("(顾客姓名 = ?)")},
        {"exact-phone", 3, 4, QStringLiteral("(联系电话 = ?)")},
        {"exact-tag", 4, 5, QStringLiteral("(衣架 = ?)")},
    };
    for (const Mode& m : modes) {
      long long shown = 0;
      const Figures mine = timed(runs, [&](int i) {
        // Each run selects the mode, types the key and runs the exact search. shown keeps the row
        // count of the last run.
        w->RadioGroup1->setItemIndex(m.mode);
        w->Edit1->setText(key(m.column, i));
        w->ExactSearch();
        shown = w->ListView1->rowCount();
      });
      const Figures base = timed(runs, [&](int i) {
        const QString t = key(m.column, i);
        QVariantList v{t};
        // The order-number condition has two placeholders. The key binds once as text and once as
        // an integer, so "123" binds "123" and 123.
        if (m.column == 0) v << t.toLongLong();
        step(raw,
             kList + m.condition + QStringLiteral(" and ") + OpenItemFilter() +
                 QStringLiteral(" order by 收衣日期 desc"),
             v);
      });
      line(m.name, shown, mine, base);
    }

    {
      long long shown = 0;
      const Figures mine = timed(std::min(runs, 5), [&](int i) {
        // Alternates between two texts, so each run sets text different from the last. The forced
        // repaint puts painting inside the timing.
        w->Edit2->setText(i % 2 ? QStringLiteral("1380") : QStringLiteral("1390"));
        w->ListView1->view()->viewport()->repaint();
        shown = w->ListView1->rowCount();
      });
      const QString like = QStringLiteral("%1380%");
      // The baseline always binds the first pattern to all four LIKE placeholders.
      const Figures base = timed(std::min(runs, 5), [&](int) {
        step(raw,
             kList + OpenItemFilter() +
                 QStringLiteral(
                     " and ((会员卡号 like ?) or (顾客姓名 like ?) or (联系电话 like ?) or (衣架 like ?)) "
                     "order by 收衣单号 desc"),
             {like, like, like, like});
      });
      line("quick-find", shown, mine, base);
      // The same statement through the application's Qt connection, reported next to the window
      // and the raw library.
      const Figures qt = timed(std::min(runs, 5), [&](int) {
        rows(app.db(),
             kList + OpenItemFilter() +
                 QStringLiteral(
                     " and ((会员卡号 like ?) or (顾客姓名 like ?) or (联系电话 like ?) or (衣架 like ?)) "
                     "order by 收衣单号 desc"),
             {like, like, like, like});
      });
      line("quick-find-statement", shown, qt, base);
    }
    {
      long long shown = 0;
      // The first screen: the list filled with the rows read at once and painted.
      const Figures mine = timed(std::min(runs, 5), [&](int) {
        // Repaints without finishing the load, which times only the first screen.
        w->ShowAll();  // drops what the last list had not read yet
        w->ListView1->view()->viewport()->repaint();
        shown = w->ListView1->rowCount();
      });
      // Finishing the load reads every remaining row before the count.
      const Figures all = timed(std::min(runs, 5), [&](int) {
        w->ShowAll();
        w->ListView1->finishLoading();
        shown = w->ListView1->rowCount();
      });
      const Figures base = timed(std::min(runs, 5), [&](int) {
        // "1 = 1 and " is needed because kList already ends in "where ".
        step(raw,
             kList + QStringLiteral("1 = 1 and ") + OpenItemFilter() +
                 QStringLiteral(" order by 收衣单号 desc"),
             {});
      });
      line("show-all-every-row", shown, all, base);
      line("show-all-first-screen", shown, mine, base);
    }
    {
      // The month ends on the latest intake date and starts 29 days earlier, so both ends are
      // included.
      const QDate last = QDate::fromString(
          value(app.db(), QStringLiteral("select max(收衣日期) from 收衣明细")).toString(), Qt::ISODate);
      long long shown = 0;
      const Figures mine = timed(runs, [&](int) {
        w->DateTimePicker2->setDate(last.addDays(-29));
        w->DateTimePicker3->setDate(last);
        w->DateSearch();
        // Finishing the load puts the reading of every row inside the timing.
        w->ListView1->finishLoading();
        shown = w->ListView1->rowCount();
      });
      const Figures base = timed(runs, [&](int) {
        step(raw,
             kList + QStringLiteral("(收衣日期 between ? and ?) and ") + OpenItemFilter() +
                 QStringLiteral(" order by 收衣单号 desc"),
             {last.addDays(-29).toString(Qt::ISODate), last.toString(Qt::ISODate)});
      });
      line("date-month", shown, mine, base);
    }
    {
      // Ten paid open items at a time, listed and ticked, then handed out.
      const auto paid =
          rows(app.db(), QStringLiteral("select id from 收衣明细 where 付款情况 = '已付款' and ") +
                             OpenItemFilter() + QStringLiteral(" order by rid desc limit 400"));
      // Each repetition takes the next ten of the 400 latest paid open ids, so no item is handed
      // out twice. The ten are loaded by id, all ticked, and only HandOut is timed. Repetition 0
      // is untimed. The loop stops early when fewer than ten ids remain.
      int next = 0;
      std::vector<double> ms;
      for (int rep = 0; rep <= runs && next + 10 <= int(paid.size()); ++rep) {
        QStringList ids;
        for (int k = 0; k < 10; ++k) ids << paid[size_t(next++)].value(0).toString();
        w->ListView1->load(
            app.db(), kList + QStringLiteral("id in (") + ids.join(QLatin1Char(',')) + QStringLiteral(")"));
        w->ListView1->setAllChecked(true);
        QElapsedTimer t;
        t.start();
        w->HandOut();
        if (rep > 0) ms.push_back(double(t.nsecsElapsed()) / 1e6);
      }
      std::sort(ms.begin(), ms.end());
      auto at = [&](double q) {
        return ms[std::min(ms.size() - 1, size_t(std::ceil(q * double(ms.size()))) - 1)];
      };
      // Printed only when at least one timed hand-out ran, and without a baseline.
      if (!ms.empty()) line("hand-out-10", 10, {at(0.5), at(0.95)});
    }
    sqlite3_close(raw);
    // The window is deleted after the baseline connection is closed.
    delete w;
  } catch (const DbError& e) {
    // A DbError from setup or any timing ends the program with its text on stderr.
    std::fprintf(stderr, "bench-handout: %s\n", qPrintable(e.text()));
    return 1;
  }
  return 0;
}
