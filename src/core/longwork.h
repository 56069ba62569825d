#pragma once
// Work an operator waits on for more than a moment (a history deletion, a backup or restore,
// a report or export over every date): while it runs on the window's thread a progress window
// says what is being done and keeps painting.
//
//   LongWork work(QStringLiteral("正在删除历史数据，请稍候……"), app.db());
//                                            // SQLite's steps on this connection tick it
//   for (...) { ...; LongWork::tick(); }       // or a loop of the program's own ticks it
//   LongWork::waitFor([&] { copy(); });        // or a blocking job runs beside the window
//
// The watcher (the program's progress window, a bench's clock) hears Begin once with the
// text, Tick about every kTickMs while the work goes on, and End when it is over, done or
// failed. Work that is long only on a long history (a list or report over every date) is
// begun WhenLong: the window shows at its first tick, so a quick run shows none. Work begun
// while other work runs belongs to the outer work: its window stays. The work itself is
// unchanged: what it writes, and when, is the same with or without a watcher.
#include <QSqlDatabase>
#include <QString>
#include <functional>
#include <vector>

struct sqlite3;

namespace yl {

class LongWork {
 public:
  enum class Step { Begin, Tick, End };
  using Watcher = std::function<void(Step, const QString& text)>;
  // How often the watcher hears of running work, in milliseconds.
  static constexpr int kTickMs = 30;
  // What a report or statistics window's progress window says.
  static const QString& countingText();

  // The program's one watcher; none: long work goes on unseen.
  static void setWatcher(Watcher watcher);
  static const Watcher& watcher();
  // True while work runs on this thread.
  static bool running();

  enum class Show { AtOnce, WhenLong };
  explicit LongWork(const QString& text, Show show = Show::AtOnce);
  // Work on `db` whose SQLite steps tick it.
  LongWork(const QString& text, const QSqlDatabase& db, Show show = Show::AtOnce) : LongWork(text, show) {
    watch(db);
  }
  ~LongWork();
  LongWork(const LongWork&) = delete;
  LongWork& operator=(const LongWork&) = delete;

  // While this work lives, SQLite's steps on `db` tick it.
  void watch(const QSqlDatabase& db);
  void watch(sqlite3* handle);
  // Tells the watcher Tick when kTickMs have passed since it last heard of the running work;
  // nothing without running work. Cheap enough for every row of a loop.
  static void tick();
  // Runs `job` on a thread of its own, at a lower priority and on a processor this thread
  // leaves to it, while this thread ticks until it is done; rethrows what it threw. For work
  // that holds no connection of this thread: copying and syncing files, a connection of the
  // job's own.
  static void waitFor(const std::function<void()>& job);

 private:
  bool outer_ = false;
  std::vector<sqlite3*> watched_;
};

}  // namespace yl
