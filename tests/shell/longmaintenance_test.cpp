// The care of the shop database under the progress window: each operation shows it with its
// own text while it works and takes it away after, and a program killed at any moment of the
// work (at the window's first paint or any later one) leaves the shop whole.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <QDateEdit>
#include <QElapsedTimer>
#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QProgressDialog>
#include <algorithm>
#include <vector>

#include "core/backup.h"
#include "core/dm1.h"
#include "core/longwork.h"
#include "core/sql.h"
#include "mainmenu.h"
#include "shell/startup.h"
#include "support/childprocess.h"
#include "support/drivers.h"
#include "support/otherprogram.h"
#include "support/shop.h"

using namespace yl;
using namespace yl::test;

namespace {

int count(const QSqlDatabase& db, const QString& table, const QString& where = QString()) {
  return value(db, QStringLiteral("select count(*) from \"%1\" %2").arg(table, where)).toInt();
}

// Every progress window shown: its text, and whether it is still open at the end.
struct SeenWindows : QObject {
  QStringList texts;
  QList<QPointer<QProgressDialog>> windows;
  SeenWindows() { qApp->installEventFilter(this); }
  ~SeenWindows() override { qApp->removeEventFilter(this); }
  bool eventFilter(QObject* o, QEvent* e) override {
    if (e->type() == QEvent::Show)
      if (auto* p = qobject_cast<QProgressDialog*>(o)) {
        texts << p->labelText();
        windows << p;
        EXPECT_EQ(p->windowTitle(), QString::fromUtf8(kAppTitle));
        EXPECT_EQ(p->windowModality(), Qt::ApplicationModal);
      }
    return false;
  }
  bool allGone() const {
    for (const auto& w : windows)
      if (w && w->isVisible()) return false;
    return true;
  }
};

// The history deletion from its window, picked day today, OK on the question.
void deleteHistoryFromWindow(Shop& shop, MainMenu& menu) {
  shop.dialogs().answer(true).answer(true).answer(true);
  menu.click(QStringLiteral("N25"));
  const auto subs = menu.main.mdiArea()->subWindowList();
  ASSERT_FALSE(subs.isEmpty());
  shop.dialogs().answer(true);
  clickNamed(subs.last(), QStringLiteral("BitBtn1"));
}

}  // namespace

TEST(LongMaintenance, EachOperationShowsTheProgressWindowWithItsTextAndTakesItAway) {
  installProgressWindow();
  const struct {
    const char* what;
    const char* text;
    std::function<void(Shop&, MainMenu&)> run;
    std::function<void(Shop&)> before = {};
  } cases[] = {
      {"数据备份", "正在备份数据，请稍候……",
       [](Shop& shop, MainMenu& menu) {
         shop.dialogs().answerFile(FileChoice{shop.path(QStringLiteral("backup/周末")), 1});
         menu.click(QStringLiteral("N3"));
       }},
      {"数据恢复", "正在恢复数据，请稍候……",
       [](Shop& shop, MainMenu& menu) {
         shop.dialogs().answer(true).answer(true).answer(true).answerOpen(
             shop.path(QStringLiteral("backup/早上.bak")));
         menu.click(QStringLiteral("N12"));
       },
       [](Shop& shop) {
         ASSERT_TRUE(backupDatabase(shop.db(), shop.path(QStringLiteral("backup/早上.bak"))));
       }},
      {"数据初始化", "正在初始化数据，请稍候……",
       [](Shop& shop, MainMenu& menu) {
         shop.dialogs().answer(true).answer(true).answer(true);
         menu.click(QStringLiteral("N4"));
       }},
      {"历史数据删除", "正在删除历史数据，请稍候……", deleteHistoryFromWindow},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Shop shop;
    MainMenu menu(shop.app());
    if (c.before) c.before(shop);
    SeenWindows seen;
    c.run(shop, menu);
    EXPECT_EQ(seen.texts, QStringList{QString::fromUtf8(c.text)});
    EXPECT_TRUE(seen.allGone());
    EXPECT_FALSE(LongWork::running());
  }
}

namespace {

// Order lines and journal rows enough that each operation lasts several paints of the window.
constexpr int kOldLines = 20000;
const QString kBefore = QStringLiteral("2025-06-30");

void fillHistory(const QSqlDatabase& db) {
  Transaction tx(db);
  exec(db,
       QStringLiteral("insert into 收衣明细 (收衣日期, 顾客姓名, 联系电话, 服务项目, 总价格) "
                      "with recursive n(i) as (select 1 union all select i + 1 from n where i < ?) "
                      "select ?, '顾客' || i, '138' || (10000000 + i), '剪发', 25 from n"),
       {kOldLines, kBefore});
  for (const char* table : {"收款记录", "充值记录", "商品销售记录"})
    exec(db,
         QStringLiteral("insert into \"%1\" (日期) with recursive n(i) as (select 1 union all select i + 1 "
                        "from n where i < ?) select ? from n")
             .arg(QString::fromUtf8(table)),
         {kOldLines / 4, kBefore});
  exec(db, QStringLiteral("insert into 会员信息 (会员卡号, 会员姓名) values ('OLD', '旧备份')"));
  tx.commit();
}

bool whole(const QSqlDatabase& db) {
  return value(db, QStringLiteral("pragma integrity_check")).toString() == QStringLiteral("ok");
}

}  // namespace

// The child runs the operation and is killed at its n-th word to the progress window (1: as
// the window shows); a child that finishes first ends normally. Whatever moment it died at,
// the database opens whole, holding the shop before the operation or after it, never between;
// a backup's name holds the older backup or the new one, whole.
TEST(LongMaintenance, AKillAtAnyMomentLeavesTheShopWhole) {
  enum class Op { DeleteHistory, Backup, Restore };
  const struct {
    const char* what;
    Op op;
  } operations[] = {{"历史数据删除", Op::DeleteHistory}, {"数据备份", Op::Backup}, {"数据恢复", Op::Restore}};
  for (const auto& o : operations) {
    int killedWhileWorking = 0;
    for (const int killAt : {1, 2, 3, 5, 8}) {
      SCOPED_TRACE(
          QStringLiteral("%1, killed at step %2").arg(QString::fromUtf8(o.what)).arg(killAt).toStdString());
      Shop shop;
      fillHistory(shop.db());
      const QString backup = shop.path(QStringLiteral("backup/每日.bak"));
      // An older backup under the name: one member, no order lines.
      {
        TDM1 old;
        QFile::copy(shop.app().databaseFile(), backup);
        old.open(backup);
        exec(old.db(), QStringLiteral("delete from 收衣明细"));
        exec(old.db(), QStringLiteral("delete from 收款记录"));
      }
      shop.app().dm().close();
      const int rc = runInChild({}, [&] {
        shop.app().dm().open(shop.app().databaseFile());
        int steps = 0;
        LongWork::setWatcher([&](LongWork::Step, const QString&) {
          if (++steps == killAt) ::kill(::getpid(), SIGKILL);
        });
        switch (o.op) {
          case Op::DeleteHistory:
            deleteHistoryBefore(shop.app(), QDate(2026, 1, 1));
            return 0;
          case Op::Backup:
            return backupDatabase(shop.db(), backup) ? 0 : 1;
          case Op::Restore:
            return restoreDatabase(shop.app(), backup) ? 0 : 1;
        }
        return 2;
      });
      ASSERT_TRUE(rc == 0 || rc == 128 + SIGKILL) << rc;
      if (rc != 0 && killAt > 1) ++killedWhileWorking;

      TDM1 after;
      ASSERT_NO_THROW(after.open(shop.app().databaseFile()));
      EXPECT_TRUE(whole(after.db()));
      const int lines = count(after.db(), QStringLiteral("收衣明细"));
      const int paid = count(after.db(), QStringLiteral("收款记录"));
      switch (o.op) {
        case Op::DeleteHistory:
          // All ten journals before the day, or none of them.
          EXPECT_TRUE((lines == kOldLines && paid == kOldLines / 4) || (lines == 0 && paid == 0))
              << lines << " " << paid;
          if (rc == 0) {
            EXPECT_EQ(lines, 0);
          }
          break;
        case Op::Backup: {
          EXPECT_EQ(lines, kOldLines);
          TDM1 copy;
          ASSERT_NO_THROW(copy.open(backup));
          EXPECT_TRUE(whole(copy.db()));
          const int copied = count(copy.db(), QStringLiteral("收衣明细"));
          EXPECT_TRUE(copied == 0 || copied == kOldLines) << copied;
          if (rc == 0) {
            EXPECT_EQ(copied, kOldLines);
          }
          break;
        }
        case Op::Restore:
          // The shop as it was, or the backup in its place.
          EXPECT_TRUE((lines == kOldLines && paid == kOldLines / 4) || (lines == 0 && paid == 0))
              << lines << " " << paid;
          if (rc == 0) {
            EXPECT_EQ(lines, 0);
          }
          EXPECT_EQ(count(after.db(), QStringLiteral("会员信息"), QStringLiteral("where 会员卡号 = 'OLD'")),
                    1);
          break;
      }
    }
    // The operation lasted past the window's first paint, so some kills fell in its middle.
    EXPECT_GT(killedWhileWorking, 0) << o.what;
  }
}

namespace {

// Another program reading the shop file, a viewer or a copy tool left open: the sqlite3
// program inside a transaction of its own, after a read and before its end.
class OtherProgramReading : public OtherProgram {
 public:
  explicit OtherProgramReading(const QString& file) : OtherProgram(file, kReading) {}
};

// When each paint of the progress window came, in milliseconds since it was made.
struct ProgressPaints : QObject {
  QElapsedTimer clock;
  std::vector<qint64> at;
  ProgressPaints() {
    clock.start();
    qApp->installEventFilter(this);
  }
  ~ProgressPaints() override { qApp->removeEventFilter(this); }
  bool eventFilter(QObject* o, QEvent* e) override {
    if (e->type() == QEvent::Paint)
      for (QObject* p = o; p; p = p->parent())
        if (qobject_cast<QProgressDialog*>(p)) {
          at.push_back(clock.elapsed());
          break;
        }
    return false;
  }
  qint64 longestGap() const {
    qint64 gap = 0;
    for (size_t i = 1; i < at.size(); ++i) gap = std::max(gap, at[i] - at[i - 1]);
    return gap;
  }
};

// What a shop file holds, read without the program: the rows of the journals and whether the
// search tables are there.
QString contents(const QString& file) {
  QString out;
  const QString name = QStringLiteral("contents-check");
  {
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
    db.setDatabaseName(file);
    EXPECT_TRUE(db.open());
    for (const char* t :
         {"收衣明细", "收款记录", "充值记录", "商品销售记录", "操作员", "服装类型", "会员信息"})
      out += QStringLiteral("%1=%2 ").arg(QString::fromUtf8(t)).arg(count(db, QString::fromUtf8(t)));
    out += QStringLiteral("search tables=%1")
               .arg(count(db, QStringLiteral("sqlite_master"),
                          QStringLiteral("where name in ('顾客索引', '行检索')")));
    db.close();
  }
  QSqlDatabase::removeDatabase(name);
  return out;
}

}  // namespace

// Another program reading the shop file meanwhile: each long write asks for the whole file
// before its first statement, so it is refused once, after the one wait for the file, with
// the message that another program holds it, and leaves the shop as it was. The progress
// window keeps painting while it waits.
TEST(LongMaintenance, AFileAnotherProgramReadsIsRefusedOnceWhileTheWindowPaints) {
  installProgressWindow();
  const QString held = heldFileText();
  const struct {
    const char* what;
    std::function<void(Shop&, MainMenu&)> run;
    QString message;
    std::function<void(Shop&)> arrange = {};
  } cases[] = {
      {"历史数据删除", deleteHistoryFromWindow, held},
      {"数据初始化",
       [](Shop& shop, MainMenu& menu) {
         shop.dialogs().answer(true).answer(true).answer(true);
         menu.click(QStringLiteral("N4"));
       },
       held},
      // An older backup restored: its first start builds the search tables.
      {"第一次打开", [](Shop& shop, MainMenu&) { EXPECT_FALSE(openDataModule(shop.app())); },
       QStringLiteral("无法连接到指定的数据库！请重试！\n") + held,
       [](Shop& shop) {
         for (const char* drop :
              {"drop trigger 行检索_新增", "drop trigger 行检索_删除", "drop trigger 行检索_修改",
               "drop table 行检索", "drop trigger 顾客索引_新增", "drop table 顾客索引"})
           exec(shop.db(), QString::fromUtf8(drop));
         shop.app().dm().close();
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Shop shop;
    fillHistory(shop.db());
    MainMenu menu(shop.app());
    if (c.arrange) c.arrange(shop);
    const QString file = shop.app().databaseFile();
    const QString before = contents(file);
    ProgressPaints paints;
    QElapsedTimer took;
    {
      OtherProgramReading reading(file);
      took.start();
      c.run(shop, menu);
    }
    const qint64 ms = took.elapsed();
    ASSERT_EQ(shop.dialogs().messages().size(), 1u);
    EXPECT_EQ(shop.dialogs().messages()[0].text, c.message);
    EXPECT_EQ(shop.dialogs().messages()[0].icon, Icon::Error);
    EXPECT_EQ(contents(file), before);
    // One wait of five seconds for the file, not one for every page written.
    EXPECT_GE(ms, 4500);
    EXPECT_LT(ms, 9000);
    ASSERT_GE(paints.at.size(), 2u);
    EXPECT_GE(paints.at.back() - paints.at.front(), 4000) << "the window stopped painting early";
    EXPECT_LT(paints.longestGap(), 500) << "the window froze while waiting for the file";
  }
}
