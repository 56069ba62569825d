#pragma once
// The timing tool's one shared piece: timing and percentiles, SQLite stepping the same
// statements on its own connection (the yardstick), the table, and the registry of operation
// groups. Each subsystem's operations live in their own file (grid_ops.cpp, takings_ops.cpp,
// ...) as one group:
//
//   namespace {
//   void run(bench::Context& ctx) {
//     ctx.report("handout-list", rows, ctx.time(ctx.reps(20), [&] { ...the window's code... }),
//                ctx.time(ctx.reps(20), [&] { ctx.raw().step(sql, values); }));
//   }
//   const bench::Group group{"handout", run};
//   }  // namespace
//
// and is listed in bench/CMakeLists.txt. Operation names begin with the group's name.
#include <sqlite3.h>

#include <QCollator>
#include <QDate>
#include <QDateTime>
#include <QElapsedTimer>
#include <QLocale>
#include <QObject>
#include <QString>
#include <QVariant>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "core/clock.h"
#include "core/sql.h"
#include "platform/app.h"
#include "platform/dialogs.h"
#include "platform/filter.h"

class QWidget;

namespace yl::bench {

// ---- measuring -----------------------------------------------------------------------------

struct Figures {
  double p50 = 0;
  double p95 = 0;
};

// The median and the 95th percentile (nearest rank) of milliseconds.
Figures figures(std::vector<double> ms);

// Times `work(i)` for i = 0 .. reps-1, after one untimed run for SQLite's page cache, the
// fonts' glyph caches and the like; `prepare(i)` runs untimed before each. Milliseconds.
std::vector<double> timeIt(int reps, const std::function<void(int)>& work,
                           const std::function<void(int)>& prepare = {});
std::vector<double> timeIt(int reps, const std::function<void()>& work,
                           const std::function<void()>& prepare = {});

// Times `work` once, without a warm-up run: for work that changes what a second run would
// find (a deletion, a restore). Milliseconds.
std::vector<double> timeOnce(const std::function<void()>& work);

// How long the screen went without a paint in the program's runs of an operation: from the
// start of a run to the progress window of long work (core/longwork.h), between its paints,
// and from its last paint to the end of the run; a run without long work is one pause. Every
// timing above notes it; installPauseWatch() chains it onto the program's progress window.
void installPauseWatch();
struct Pauses {
  double longest = 0;        // milliseconds
  bool longWork = false;     // a progress window was shown
  bool sqliteAlone = false;  // the runs stepped SQLite on its own connection, not the program
};
// The pauses of the timing that gave `ms`, if it was one of the timings above.
std::optional<Pauses> pausesOf(const std::vector<double>& ms);

// Resident memory of the process, after handing freed memory back.
double residentMb();

// ---- the screen ------------------------------------------------------------------------------

// Notes that a widget has been painted: install it as the event filter of a view's viewport.
struct PaintSeen : QObject {
  bool seen = false;
  bool eventFilter(QObject*, QEvent* e) override;
};

// Lets the event loop lay out and paint (user input left alone); paints `viewport` itself when
// the loop did not.
void settlePaint(QWidget* viewport, const PaintSeen& painted);

// ---- SQLite on its own connection: the yardstick --------------------------------------------

using Statement = std::pair<QString, Values>;

class Raw {
 public:
  enum class Mode { ReadOnly, Write };
  // Read-only on the history; Write only on a copy (see Context::scratchFolder).
  explicit Raw(const QString& file, Mode mode = Mode::ReadOnly);
  ~Raw();
  Raw(const Raw&) = delete;
  Raw& operator=(const Raw&) = delete;

  // Prepares, binds (numbers as numbers, the rest as text) and steps the statement over every
  // column of every row, as a grid reads them; returns the rows. The collation "zh" orders
  // text as the grid does: by pinyin, letter case ignored.
  long long step(const QString& sql, const Values& values = {});
  // Each statement in turn; returns the rows of all of them.
  long long step(const std::vector<Statement>& statements);
  // Runs the statement to its end (a select, a write, "begin", "commit"); returns the first
  // column of its first row as text (empty without a row). Throws DbError when it fails.
  QString text(const QString& sql, const Values& values = {});

 private:
  sqlite3* db_ = nullptr;
  QCollator collator_{QLocale(QLocale::Chinese, QLocale::China)};
};

// The bound value of a "contains" search (`LIKE ? ESCAPE '\'`), as the program binds it.
inline QString containing(const QString& text) {
  return QueryFilter::containsPattern(text);
}

// ---- the program's surroundings --------------------------------------------------------------

// Answers every question "no" and every dialog "cancel"; error messages go to stderr with "#".
class BenchDialogs : public Dialogs {
 public:
  bool loginShown = false;  // the login window was asked for
  void message(QWidget*, const QString& text, const QString&, Icon icon) override;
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
  int exec(QDialog& dialog) override;
  bool openWithShell(const QString&) override { return true; }
  void quit(int) override {}
};

// The evening of the history's last day, every time it is asked.
class FixedClock : public Clock {
 public:
  explicit FixedClock(QDateTime at) : at_(std::move(at)) {}
  QDateTime now() const override { return at_; }

 private:
  QDateTime at_;
};

// The history's first and last order-line dates (收衣明细.收衣日期, "yyyy-MM-dd"): the sizes and
// the business day the groups time against.
inline const QString kFirstLineDateSql = QStringLiteral("select min(收衣日期) from 收衣明细");
inline const QString kLastLineDateSql = QStringLiteral("select max(收衣日期) from 收衣明细");

// ---- what a group is handed -----------------------------------------------------------------

struct Options {
  QString history;          // the history's file, absolute
  QString folder;           // a program folder whose database is the history
  int maxReps = 20;         // --reps
  long long maxRows = 0;    // --max-rows (0: every size)
  QString sqlite3Program;   // the sqlite3 shell, empty when there is none
  QElapsedTimer sinceMain;  // started on main's first line
};

class Context {
 public:
  Context(const Options& options, Raw& raw, QDate today);
  ~Context();

  // The program on the history, as a logged-in administrator on the evening of `today()`:
  // made afresh for each group, on first use.
  App& app();
  Raw& raw() { return raw_; }
  const Options& options() const { return options_; }
  // The history's last day of order lines; its periods end here.
  QDate today() const { return today_; }
  QDateTime now() const { return QDateTime(today_, QTime(20, 0)); }

  // `wanted` repetitions, at most --reps.
  int reps(int wanted) const;
  std::vector<double> time(int reps, const std::function<void()>& work,
                           const std::function<void()>& prepare = {}) const {
    return timeIt(reps, work, prepare);
  }
  std::vector<double> time(int reps, const std::function<void(int)>& work,
                           const std::function<void(int)>& prepare = {}) const {
    return timeIt(reps, work, prepare);
  }

  // One line of the table: the program's times and, where SQLite has a counterpart, its
  // times (the ratio is p95 over SQLite's p95). An operation of the program of half a second
  // or more, or one that showed the progress window, adds a line
  // "<operation>-longest-pause": the longest time the screen went without a paint (see
  // pausesOf); Pause::Always adds it whatever the times, for a screen whose target is
  // that pause. `reference` says what SQLite's figure is
  // when it is not stepping the very statements the program runs (an ORDER BY timed against
  // sorting rows already read, the sqlite3 program writing a file, ...); empty: the same
  // statements.
  enum class Pause { WhenLong, Always };
  void report(const QString& operation, long long rows, const std::vector<double>& mine,
              const std::optional<std::vector<double>>& sqlite = std::nullopt,
              const QString& reference = QString(), Pause pause = Pause::WhenLong);

  // A program folder on a copy of the history, for operations that write (the history
  // itself is never changed); made on first use, removed with the context.
  QString scratchFolder();

  struct Line {
    QString operation;
    long long rows;
    Figures mine;
    std::optional<Figures> sqlite;
    QString reference;  // empty: SQLite stepped the same statements
  };
  static std::vector<Line>& table();

 private:
  Options options_;
  Raw& raw_;
  QDate today_;
  std::unique_ptr<App> app_;
  QString scratch_;
};

// ---- the registry ---------------------------------------------------------------------------

// A subsystem's operations. Groups run in the order of `rank` and then of name; the start-up
// runs first (rank 0) so its first start is the process's own.
struct Group {
  Group(const char* name, void (*run)(Context&), int rank = 1);
  const char* name;
  void (*run)(Context&);
  int rank;
};

std::vector<const Group*>& groups();

}  // namespace yl::bench
