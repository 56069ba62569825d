#include "core/longwork.h"

#include <gtest/gtest.h>
#include <pthread.h>
#include <sched.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <unistd.h>

#include <QElapsedTimer>
#include <QSqlDatabase>
#include <chrono>
#include <optional>
#include <stdexcept>
#include <thread>
#include <vector>

#include "core/sql.h"

using namespace yl;

namespace {

// Every step the watcher heard, with its text and the milliseconds since the work began.
struct Heard {
  LongWork::Step step;
  QString text;
  qint64 at;
};

class LongWorkTest : public ::testing::Test {
 protected:
  std::vector<Heard> heard;
  QElapsedTimer clock;
  QSqlDatabase db;
  LongWork::Watcher before;

  void SetUp() override {
    before = LongWork::watcher();
    clock.start();
    LongWork::setWatcher([this](LongWork::Step step, const QString& text) {
      heard.push_back({step, text, clock.elapsed()});
    });
    db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("longwork"));
    db.setDatabaseName(QStringLiteral(":memory:"));
    ASSERT_TRUE(db.open());
  }
  void TearDown() override {
    LongWork::setWatcher(before);
    db.close();
    db = QSqlDatabase();
    QSqlDatabase::removeDatabase(QStringLiteral("longwork"));
  }
  // A statement SQLite works on for a good while without a row to hand back.
  void count(int to) {
    value(db,
          QStringLiteral("with recursive c(x) as (select 1 union all select x + 1 from c where x < ?) "
                         "select count(*) from c"),
          {to});
  }
  int ticks() const {
    int n = 0;
    for (const Heard& h : heard) n += h.step == LongWork::Step::Tick;
    return n;
  }
};

}  // namespace

// SQLite working on a watched connection ticks the window again and again; work begun inside
// other work is part of it; once the work is over the connection ticks nothing.
TEST_F(LongWorkTest, SqliteStepsTickTheOuterWorkUntilItEnds) {
  {
    LongWork work(QStringLiteral("正在删除历史数据，请稍候……"), db);
    EXPECT_TRUE(LongWork::running());
    {
      const LongWork inner(QStringLiteral("正在读取数据，请稍候……"), db);
      count(1000000);
    }
    count(1000000);
  }
  EXPECT_FALSE(LongWork::running());
  ASSERT_GE(heard.size(), 4u);
  EXPECT_EQ(heard.front().step, LongWork::Step::Begin);
  EXPECT_EQ(heard.back().step, LongWork::Step::End);
  for (const Heard& h : heard) EXPECT_EQ(h.text, QStringLiteral("正在删除历史数据，请稍候……"));
  EXPECT_EQ(static_cast<int>(heard.size()) - 2, ticks());
  EXPECT_GE(ticks(), 2);

  heard.clear();
  count(1000000);
  EXPECT_TRUE(heard.empty());
}

// Work begun WhenLong tells nothing when it is quick, and shows its window only at its first
// tick when it is not.
TEST_F(LongWorkTest, WorkBegunWhenLongShowsOnlyWhenItLasts) {
  {
    const LongWork quick(LongWork::countingText(), db, LongWork::Show::WhenLong);
    count(10);
  }
  EXPECT_TRUE(heard.empty());
  {
    const LongWork slow(LongWork::countingText(), db, LongWork::Show::WhenLong);
    count(1000000);
  }
  ASSERT_GE(heard.size(), 3u);
  EXPECT_EQ(heard.front().step, LongWork::Step::Begin);
  EXPECT_GE(heard.front().at, LongWork::kTickMs);
  EXPECT_EQ(heard.front().text, QStringLiteral("正在统计，请稍候……"));
  EXPECT_EQ(heard.back().step, LongWork::Step::End);
}

// A blocking job runs beside the window's thread, at a lower priority and on a processor of
// its own, so that it never holds one the window's thread wakes on; that thread ticks
// meanwhile and gets its processors back after; what the job threw reaches the caller, and
// the work still ends.
TEST_F(LongWorkTest, AJobWaitedForTicksAndPassesOnItsFailure) {
  {
    const LongWork work(QStringLiteral("正在备份数据，请稍候……"));
    bool ran = false;
    const int windowNice = getpriority(PRIO_PROCESS, static_cast<id_t>(gettid()));
    int jobNice = windowNice;
    cpu_set_t allowed;
    ASSERT_EQ(sched_getaffinity(0, sizeof allowed, &allowed), 0);
    const pthread_t window = pthread_self();
    cpu_set_t jobCpus, windowCpus, both;
    CPU_ZERO(&jobCpus);
    CPU_ZERO(&windowCpus);
    LongWork::waitFor([&] {
      jobNice = getpriority(PRIO_PROCESS, static_cast<id_t>(gettid()));
      sched_getaffinity(0, sizeof jobCpus, &jobCpus);
      pthread_getaffinity_np(window, sizeof windowCpus, &windowCpus);
      std::this_thread::sleep_for(std::chrono::milliseconds(300));
      ran = true;
    });
    EXPECT_TRUE(ran);
    if (windowNice < 19) {
      EXPECT_GT(jobNice, windowNice);
    }
    EXPECT_EQ(getpriority(PRIO_PROCESS, static_cast<id_t>(gettid())), windowNice);
    // With two processors or more, the job keeps to one and the window's thread to the others.
    if (CPU_COUNT(&allowed) >= 2) {
      EXPECT_EQ(CPU_COUNT(&jobCpus), 1);
      CPU_AND(&both, &jobCpus, &windowCpus);
      EXPECT_EQ(CPU_COUNT(&both), 0);
      EXPECT_EQ(CPU_COUNT(&windowCpus), CPU_COUNT(&allowed) - 1);
    }
    cpu_set_t after;
    ASSERT_EQ(sched_getaffinity(0, sizeof after, &after), 0);
    EXPECT_TRUE(CPU_EQUAL(&after, &allowed));
    EXPECT_GE(ticks(), 3);
    EXPECT_THROW(LongWork::waitFor([] { throw std::runtime_error("复制失败"); }), std::runtime_error);
  }
  EXPECT_EQ(heard.back().step, LongWork::Step::End);
  // Between two steps the window never waited long for a job (on a loaded machine a little
  // more than a tick).
  for (size_t i = 1; i + 1 < heard.size(); ++i) EXPECT_LT(heard[i].at - heard[i - 1].at, 150);
}

// A commit under long work runs beside the window's thread: it keeps what it wrote as any
// commit does, and one that fails (a deferred reference left dangling) throws, keeps nothing
// and leaves the connection out of its transaction, ready for the next.
TEST_F(LongWorkTest, ACommitUnderLongWorkKeepsOrDropsItsRowsAsAnyCommit) {
  exec(db, QStringLiteral("PRAGMA foreign_keys = ON"));
  exec(db, QStringLiteral("create table 卡 (卡号 text primary key)"));
  exec(db,
       QStringLiteral("create table 记录 (卡号 text references 卡 (卡号) deferrable initially deferred)"));
  sqlite3* handle = sqliteHandle(db);
  for (const bool underWork : {false, true}) {
    SCOPED_TRACE(underWork ? "under long work" : "without long work");
    exec(db, QStringLiteral("delete from 记录"));
    exec(db, QStringLiteral("delete from 卡"));
    std::optional<LongWork> work;
    if (underWork) work.emplace(QStringLiteral("正在建立查询索引，请稍候……"));
    {
      Transaction tx(db);
      exec(db, QStringLiteral("insert into 卡 values ('A001')"));
      exec(db, QStringLiteral("insert into 记录 values ('A001')"));
      tx.commit();
    }
    EXPECT_EQ(sqlite3_get_autocommit(handle), 1);
    {
      Transaction tx(db);
      exec(db, QStringLiteral("insert into 卡 values ('B002')"));
      exec(db, QStringLiteral("insert into 记录 values ('无此卡')"));
      EXPECT_THROW(tx.commit(), DbError);
    }
    EXPECT_EQ(sqlite3_get_autocommit(handle), 1);
    EXPECT_EQ(value(db, QStringLiteral("select group_concat(卡号) from 卡")).toString(),
              QStringLiteral("A001"));
    EXPECT_EQ(value(db, QStringLiteral("select count(*) from 记录")).toInt(), 1);
  }
}
