#include "core/longwork.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QSqlDatabase>
#include <chrono>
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

// A blocking job runs beside the window's thread, which ticks meanwhile; what the job threw
// reaches the caller, and the work still ends.
TEST_F(LongWorkTest, AJobWaitedForTicksAndPassesOnItsFailure) {
  {
    const LongWork work(QStringLiteral("正在备份数据，请稍候……"));
    bool ran = false;
    LongWork::waitFor([&] {
      std::this_thread::sleep_for(std::chrono::milliseconds(300));
      ran = true;
    });
    EXPECT_TRUE(ran);
    EXPECT_GE(ticks(), 3);
    EXPECT_THROW(LongWork::waitFor([] { throw std::runtime_error("复制失败"); }), std::runtime_error);
  }
  EXPECT_EQ(heard.back().step, LongWork::Step::End);
  // Between two steps the window never waited long for a job (on a loaded machine a little
  // more than a tick).
  for (size_t i = 1; i + 1 < heard.size(); ++i) EXPECT_LT(heard[i].at - heard[i - 1].at, 150);
}
