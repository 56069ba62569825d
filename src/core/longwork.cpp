#include "core/longwork.h"

#include <sched.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <unistd.h>

#include <QElapsedTimer>
#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>

#include "core/sql.h"

namespace yl {

namespace {

struct Running {
  LongWork::Watcher watcher;
  QString text;
  int depth = 0;
  bool shown = false;  // the watcher heard Begin
  QElapsedTimer sinceTick;
  std::vector<sqlite3*> watched;  // connections whose steps tick the work
  bool ticking = false;           // the watcher is being told: a step of its own ticks nothing
};

Running& state() {
  // Work and its window live on the window's thread.
  thread_local Running r;
  return r;
}

LongWork::Watcher& watcherOfProgram() {
  static LongWork::Watcher w;
  return w;
}

// SQLite calls this every kStepsBetweenLooks steps of a watched connection.
int onProgress(void*) {
  LongWork::tick();
  return 0;
}

// Ten thousand steps of a sort or an index build can take 15 ms, which the window would lose
// on top of its tick; a look costs a clock read.
constexpr int kStepsBetweenLooks = 1000;

// A job beside the window's thread (a copy, a sync, a deletion on its own connection) keeps a
// processor busy for seconds. The system may queue the window's thread, waking for its tick,
// on that same processor, behind the job, for a tenth of a second. At a lower priority the job
// gives way to it at its next chance; while processors are free the job loses nothing.
constexpr int kJobNice = 10;

void giveWayToTheWindow() {
#ifdef __linux__
  // On Linux the nice value belongs to the thread named, not to the whole program.
  const auto self = static_cast<id_t>(gettid());
  errno = 0;
  const int now = getpriority(PRIO_PROCESS, self);
  if (errno == 0) setpriority(PRIO_PROCESS, self, std::min(now + kJobNice, 19));
#endif
}

// Beyond the priority, the job and the window's thread keep to processors of their own while
// it runs: the system may still run the job inside itself (writing out a journal it syncs)
// for tens of milliseconds without giving way, and pack the window's thread onto the same
// processor meanwhile. The job takes one processor other than the one the window's thread is
// on; the window's thread may use any other until the job is done. Nothing changes on a
// single processor.
class OwnProcessors {
 public:
  OwnProcessors() {
#ifdef __linux__
    if (sched_getaffinity(0, sizeof allowed_, &allowed_) != 0 || CPU_COUNT(&allowed_) < 2) return;
    const int here = sched_getcpu();
    for (int cpu = CPU_SETSIZE - 1; cpu >= 0; --cpu)
      if (CPU_ISSET(cpu, &allowed_) && cpu != here) {
        job_ = cpu;
        break;
      }
    if (job_ < 0) return;
    cpu_set_t window = allowed_;
    CPU_CLR(job_, &window);
    pinned_ = sched_setaffinity(0, sizeof window, &window) == 0;
#endif
  }
  ~OwnProcessors() {
#ifdef __linux__
    if (pinned_) sched_setaffinity(0, sizeof allowed_, &allowed_);
#endif
  }
  OwnProcessors(const OwnProcessors&) = delete;
  OwnProcessors& operator=(const OwnProcessors&) = delete;

  // Called on the job's thread.
  void keepJobApart() const {
#ifdef __linux__
    if (!pinned_) return;
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(job_, &one);
    sched_setaffinity(0, sizeof one, &one);
#endif
  }

 private:
#ifdef __linux__
  cpu_set_t allowed_{};
#endif
  int job_ = -1;
  bool pinned_ = false;
};

}  // namespace

const QString& LongWork::countingText() {
  static const QString t = QStringLiteral("正在统计，请稍候……");
  return t;
}

void LongWork::setWatcher(Watcher watcher) {
  watcherOfProgram() = std::move(watcher);
}

const LongWork::Watcher& LongWork::watcher() {
  return watcherOfProgram();
}

bool LongWork::running() {
  return state().depth > 0;
}

LongWork::LongWork(const QString& text, Show show) {
  Running& r = state();
  outer_ = r.depth++ == 0;
  if (!outer_) return;
  r.watcher = watcherOfProgram();
  r.text = text;
  r.shown = false;
  r.sinceTick.start();
  if (show == Show::AtOnce && r.watcher) {
    r.shown = true;
    r.watcher(Step::Begin, text);
    r.sinceTick.restart();
  }
}

LongWork::~LongWork() {
  Running& r = state();
  for (sqlite3* h : watched_) {
    sqlite3_progress_handler(h, 0, nullptr, nullptr);
    std::erase(r.watched, h);
  }
  if (--r.depth > 0 || !outer_) return;
  if (r.watcher && r.shown) r.watcher(Step::End, r.text);
  r.watcher = nullptr;
  r.shown = false;
}

void LongWork::watch(const QSqlDatabase& db) {
  watch(sqliteHandle(db));
}

void LongWork::watch(sqlite3* h) {
  Running& r = state();
  if (!h || std::find(r.watched.begin(), r.watched.end(), h) != r.watched.end()) return;
  sqlite3_progress_handler(h, kStepsBetweenLooks, onProgress, nullptr);
  r.watched.push_back(h);
  watched_.push_back(h);
}

void LongWork::tick() {
  Running& r = state();
  if (r.depth == 0 || !r.watcher || r.ticking || r.sinceTick.elapsed() < kTickMs) return;
  r.ticking = true;
  r.watcher(r.shown ? Step::Tick : Step::Begin, r.text);
  r.shown = true;
  r.ticking = false;
  r.sinceTick.restart();
}

void LongWork::waitFor(const std::function<void()>& job) {
  std::mutex m;
  std::condition_variable cv;
  bool done = false;
  std::exception_ptr failure;
  const OwnProcessors apart;
  std::thread worker([&] {
    apart.keepJobApart();
    giveWayToTheWindow();
    try {
      job();
    } catch (...) {
      failure = std::current_exception();
    }
    std::lock_guard lock(m);
    done = true;
    cv.notify_one();
  });
  {
    std::unique_lock lock(m);
    while (!done) {
      // Wakes when the next tick is due, not a share of a tick late.
      const Running& r = state();
      const qint64 left = r.depth > 0 ? kTickMs - r.sinceTick.elapsed() : kTickMs;
      cv.wait_for(lock, std::chrono::milliseconds(std::clamp<qint64>(left, 1, kTickMs)));
      if (done) break;
      lock.unlock();
      tick();
      lock.lock();
    }
  }
  worker.join();
  if (failure) std::rethrow_exception(failure);
}

}  // namespace yl
