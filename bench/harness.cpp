/*
 * Implements the timing tool's shared pieces. timeIt and timeOnce time work in milliseconds and,
 * through one process-wide PauseWatch fed by the progress window's steps, record the longest
 * stretch without a paint for each timing. Context::report turns the times into p50/p95 figures,
 * finds that timing's pauses by its vector of milliseconds, adds table lines, and then clears the
 * pending timings. Raw opens its own SQLite connection with a "zh" collation and runs statements
 * through one binding helper. Context builds its App and the scratch copy of the history only when
 * first asked, and each Group adds itself to groups() when it is constructed.
 */
#include "harness.h"

#include <malloc.h>

#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QEvent>
#include <QFile>
#include <QWidget>
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/longwork.h"
#include "shell/login.h"

namespace yl::bench {

// ---- measuring -----------------------------------------------------------------------------

Figures figures(std::vector<double> ms) {
  // An empty timing reports 0 for both figures.
  if (ms.empty()) return {};
  std::sort(ms.begin(), ms.end());
  auto at = [&](double q) {
    // Nearest rank: with 20 samples, q = 0.95 gives ceil(19) - 1 = 18, the 19th smallest, and q =
    // 0.5 gives index 9, the 10th smallest. With one sample, both give index 0.
    const auto i = static_cast<size_t>(std::ceil(q * static_cast<double>(ms.size()))) - 1;
    return ms[std::min(i, ms.size() - 1)];
  };
  return {at(0.5), at(0.95)};
}

namespace {

// The pauses of the run being timed, and those of every timing not yet reported.
struct PauseWatch {
  // True only between begin() and end(), so paints outside a timed run are ignored.
  bool timing = false;
  QElapsedTimer sincePaint;
  // Builds up over every timed repetition, so `longest` is the largest gap across all the runs of
  // one timing.
  Pauses run;
  // Each finished timing's milliseconds with its pauses, waiting for report() to look them up.
  std::vector<std::pair<std::vector<double>, Pauses>> timings;

  double sinceLast() const { return static_cast<double>(sincePaint.nsecsElapsed()) / 1e6; }
  void begin() {
    timing = true;
    sincePaint.start();
  }
  // Example: a run starts, paints at 300 ms and ends at 350 ms; `longest` is 300 and longWork is
  // set.
  void painted() {
    if (!timing) return;
    run.longest = std::max(run.longest, sinceLast());
    run.longWork = true;
    sincePaint.restart();
  }
  void end() {
    run.longest = std::max(run.longest, sinceLast());
    timing = false;
  }
  void note(const std::vector<double>& ms) {
    timings.emplace_back(ms, run);
    run = {};
  }
};

// A function-local static, so timeIt, timeOnce, Raw::step and the watcher installed below all
// share one watch.
PauseWatch& pauseWatch() {
  static PauseWatch w;
  return w;
}

}  // namespace

void installPauseWatch() {
  // Captures whatever watcher is already set, so the progress window still gets every step after
  // the pause is noted.
  LongWork::setWatcher([shown = LongWork::watcher()](LongWork::Step step, const QString& text) {
    pauseWatch().painted();  // the window paints in what follows
    if (shown) shown(step, text);
  });
}

// Matches by comparing the whole vector. If two pending timings have equal vectors, the first
// one's pauses are returned.
std::optional<Pauses> pausesOf(const std::vector<double>& ms) {
  for (const auto& [timed, pauses] : pauseWatch().timings)
    if (timed == ms) return pauses;
  return std::nullopt;
}

std::vector<double> timeIt(int reps, const std::function<void(int)>& work,
                           const std::function<void(int)>& prepare) {
  std::vector<double> out;
  PauseWatch& watch = pauseWatch();
  // i = -1 is the untimed warm-up; n clamps it to 0, so the warm-up runs with the same argument as
  // the first timed run.
  for (int i = -1; i < reps; ++i) {
    const int n = std::max(i, 0);
    if (prepare) prepare(n);
    // Reset after prepare(0) and before the first timed run, so neither the warm-up nor the
    // preparation shows up in the figures.
    if (i == 0) watch.run = {};  // the warm-up run's pauses do not count
    QElapsedTimer t;
    t.start();
    watch.begin();
    work(n);
    watch.end();
    if (i >= 0) out.push_back(static_cast<double>(t.nsecsElapsed()) / 1e6);
  }
  watch.note(out);
  return out;
}

std::vector<double> timeOnce(const std::function<void()>& work) {
  PauseWatch& watch = pauseWatch();
  // With no warm-up there is nothing to discard, so the run starts clean.
  watch.run = {};
  QElapsedTimer t;
  t.start();
  watch.begin();
  work();
  watch.end();
  const std::vector<double> out{static_cast<double>(t.nsecsElapsed()) / 1e6};
  watch.note(out);
  return out;
}

std::vector<double> timeIt(int reps, const std::function<void()>& work,
                           const std::function<void()>& prepare) {
  // An empty `prepare` stays empty, so the int overload skips it instead of calling an empty
  // function.
  return timeIt(
      reps, [&](int) { work(); },
      prepare ? std::function<void(int)>([&](int) { prepare(); }) : std::function<void(int)>());
}

double residentMb() {
  // Hands freed heap back to the system first. VmRSS is in kB, so "VmRSS: 204800 kB" gives 200. If
  // the file or the line is missing, the result is 0.
  malloc_trim(0);
  QFile f(QStringLiteral("/proc/self/status"));
  if (!f.open(QIODevice::ReadOnly)) return 0;
  for (const QByteArray& line : f.readAll().split('\n'))
    if (line.startsWith("VmRSS:")) return line.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
  return 0;
}

// ---- the screen ------------------------------------------------------------------------------

bool PaintSeen::eventFilter(QObject*, QEvent* e) {
  // Returns false so the paint still reaches the viewport.
  if (e->type() == QEvent::Paint) seen = true;
  return false;
}

void settlePaint(QWidget* viewport, const PaintSeen& painted) {
  // User input is excluded so a timed screen only lays out and paints; the explicit repaint covers
  // a loop that painted nothing.
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  if (!painted.seen) viewport->repaint();
}

// ---- SQLite ---------------------------------------------------------------------------------

Raw::Raw(const QString& file, Mode mode) {
  const int flags = mode == Mode::Write ? SQLITE_OPEN_READWRITE : SQLITE_OPEN_READONLY;
  if (sqlite3_open_v2(file.toUtf8().constData(), &db_, flags, nullptr) != SQLITE_OK)
    throw DbError(QString::fromUtf8(sqlite3_errmsg(db_)));
  // The grid's text order: Chinese collation by pinyin, letter case ignored.
  collator_.setCaseSensitivity(Qt::CaseInsensitive);
  // The collator's address is passed as the context, so the collation depends on this object. It
  // lives until the destructor closes the connection, and copying is deleted.
  sqlite3_create_collation_v2(
      db_, "zh", SQLITE_UTF8, &collator_,
      [](void* c, int n1, const void* a, int n2, const void* b) {
        return static_cast<QCollator*>(c)->compare(QString::fromUtf8(static_cast<const char*>(a), n1),
                                                   QString::fromUtf8(static_cast<const char*>(b), n2));
      },
      nullptr);
}

Raw::~Raw() {
  sqlite3_close(db_);
}

namespace {

sqlite3_stmt* prepare(sqlite3* db, const QString& sql, const Values& values) {
  sqlite3_stmt* st = nullptr;
  const QByteArray text = sql.toUtf8();
  if (sqlite3_prepare_v2(db, text.constData(), -1, &st, nullptr) != SQLITE_OK)
    throw DbError(QString::fromUtf8(sqlite3_errmsg(db)));
  // SQLite parameters count from 1. Bools and every integer type bind as int64, doubles as double,
  // an invalid variant as NULL, and everything else as text. The text is copied (SQLITE_TRANSIENT)
  // because `t` is freed at the end of its block.
  for (int i = 0; i < values.size(); ++i) {
    const QVariant& v = values[i];
    switch (v.typeId()) {
      case QMetaType::UnknownType:
        sqlite3_bind_null(st, i + 1);
        break;
      case QMetaType::Bool:
      case QMetaType::Int:
      case QMetaType::UInt:
      case QMetaType::LongLong:
      case QMetaType::ULongLong:
        sqlite3_bind_int64(st, i + 1, v.toLongLong());
        break;
      case QMetaType::Double:
        sqlite3_bind_double(st, i + 1, v.toDouble());
        break;
      default: {
        const QByteArray t = v.toString().toUtf8();
        sqlite3_bind_text(st, i + 1, t.constData(), static_cast<int>(t.size()), SQLITE_TRANSIENT);
      }
    }
  }
  return st;
}

}  // namespace

long long Raw::step(const QString& sql, const Values& values) {
  // Marks this timing as yardstick-only, which report() uses to leave out a pause line.
  if (pauseWatch().timing) pauseWatch().run.sqliteAlone = true;
  sqlite3_stmt* st = prepare(db_, sql, values);
  long long rows = 0;
  // Adding every value into a volatile makes each column really be read. Text is fetched and then
  // counted by its bytes.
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
  // Stepping ends at the first result that is not a row, and the rows counted so far are returned.
  sqlite3_finalize(st);
  return rows;
}

long long Raw::step(const std::vector<Statement>& statements) {
  long long rows = 0;
  for (const auto& [sql, values] : statements) rows += step(sql, values);
  return rows;
}

QString Raw::text(const QString& sql, const Values& values) {
  sqlite3_stmt* st = prepare(db_, sql, values);
  QString out;
  // Only the first row's first column is kept, but the remaining rows are still stepped so the
  // statement runs to its end before the check below.
  int rc = sqlite3_step(st);
  if (rc == SQLITE_ROW && sqlite3_column_type(st, 0) != SQLITE_NULL)
    out = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)),
                            sqlite3_column_bytes(st, 0));
  while (rc == SQLITE_ROW) rc = sqlite3_step(st);
  sqlite3_finalize(st);
  if (rc != SQLITE_DONE) throw DbError(QString::fromUtf8(sqlite3_errmsg(db_)));
  return out;
}

// ---- the program's surroundings --------------------------------------------------------------

void BenchDialogs::message(QWidget*, const QString& text, const QString&, Icon icon) {
  if (icon == Icon::Error) std::fprintf(stderr, "# message: %s\n", qPrintable(text));
}

int BenchDialogs::exec(QDialog& dialog) {
  // Records that the login window was asked for and rejects every dialog.
  if (qobject_cast<Tloginform*>(&dialog)) loginShown = true;
  return QDialog::Rejected;
}

// ---- the context ----------------------------------------------------------------------------

Context::Context(const Options& options, Raw& raw, QDate today)
    : options_(options), raw_(raw), today_(today) {}

App& Context::app() {
  if (!app_) {
    // The program's clock stays at now(), 20:00 on today(), and it is logged in as "0001".
    app_ = std::make_unique<App>(options_.folder, std::make_unique<BenchDialogs>(),
                                 std::make_unique<FixedClock>(now()));
    app_->dm().open(app_->databaseFile());
    app_->setLogin(QStringLiteral("0001"), QString());
  }
  return *app_;
}

Context::~Context() {
  app_.reset();
  // Only a scratch folder that was actually made gets removed.
  if (!scratch_.isEmpty()) QDir(scratch_).removeRecursively();
}

int Context::reps(int wanted) const {
  // Example: wanted 20 with --reps 5 gives 5; --reps 0 still gives 1.
  return std::max(1, std::min(wanted, options_.maxReps));
}

std::vector<Context::Line>& Context::table() {
  // Static, so lines from every group's context build up in one table.
  static std::vector<Line> lines;
  return lines;
}

void Context::report(const QString& operation, long long rows, const std::vector<double>& mine,
                     const std::optional<std::vector<double>>& sqlite, const QString& reference,
                     Pause pause) {
  // `reference` is dropped when there are no SQLite figures to qualify.
  Line l{operation, rows, figures(mine), std::nullopt, sqlite ? reference : QString()};
  if (sqlite) l.sqlite = figures(*sqlite);
  std::fprintf(stderr, "# %s %lld rows: p95 %.1f ms%s\n", qPrintable(operation), rows, l.mine.p95,
               l.sqlite ? qPrintable(QStringLiteral(" (SQLite %1 ms)").arg(l.sqlite->p95, 0, 'f', 1)) : "");
  table().push_back(l);
  // Example: p95 620 ms with no progress window adds the line. A timing that only stepped SQLite
  // and showed no progress window never does.
  if (const std::optional<Pauses> p = pausesOf(mine);
      p && (pause == Pause::Always || l.mine.p95 >= 500 || p->longWork) &&
      !(p->sqliteAlone && !p->longWork)) {
    std::fprintf(stderr, "# %s-longest-pause: %.1f ms\n", qPrintable(operation), p->longest);
    table().push_back(
        {operation + QStringLiteral("-longest-pause"), 0, {p->longest, p->longest}, std::nullopt, {}});
  }
  // Every pending timing is dropped, so the next report only looks up timings made after this one.
  pauseWatch().timings.clear();
}

QString Context::scratchFolder() {
  if (scratch_.isEmpty()) {
    const QString folder = options_.folder + QStringLiteral("/scratch");
    QDir(folder).mkpath(QStringLiteral("database"));
    // QFile::copy does not overwrite, so a scratch folder left over from an earlier run makes this
    // throw.
    if (!QFile::copy(options_.history, folder + QStringLiteral("/database/database.db")))
      throw DbError(QStringLiteral("the history could not be copied into %1").arg(folder));
    scratch_ = folder;
  }
  return scratch_;
}

// ---- the registry ---------------------------------------------------------------------------

std::vector<const Group*>& groups() {
  static std::vector<const Group*> all;
  return all;
}

Group::Group(const char* n, void (*r)(Context&), int k) : name(n), run(r), rank(k) {
  // Registers a pointer to itself, so a Group must outlive every later use of groups().
  groups().push_back(this);
}

}  // namespace yl::bench
