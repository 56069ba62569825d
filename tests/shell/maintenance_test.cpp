#include "shell/maintenance.h"

#include <gtest/gtest.h>

#include <QDateEdit>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QRandomGenerator>
#include <QSqlDatabase>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <cstdio>
#include <map>

#include "core/backup.h"
#include "core/dm1.h"
#include "core/linesearch.h"
#include "core/schema.h"
#include "core/searchtables.h"
#include "core/sql.h"
#include "mainmenu.h"
#include "shell/startup.h"
#include "shell/zhenglifrm.h"
#include "support/childprocess.h"
#include "support/drivers.h"
#include "support/otherprogram.h"
#include "support/seed.h"
#include "support/shop.h"

using namespace yl;
using namespace yl::test;

namespace {

const QString kFilter = QStringLiteral("BAK文件|*.BAK|所有文件|*.*");

int count(const QSqlDatabase& db, const QString& table, const QString& where = QString()) {
  return value(db, QStringLiteral("select count(*) from \"%1\" %2").arg(table, where)).toInt();
}

// Counts a database file holds, through a connection of its own.
int countIn(const QString& file, const QString& table) {
  TDM1 dm;
  dm.open(file);
  return count(dm.db(), table);
}

void addMember(const QSqlDatabase& db, const QString& card) {
  exec(db,
       QStringLiteral("insert into 会员信息 (会员卡号, 会员姓名, 会员类型, 卡内金额) values (?, ?, ?, ?)"),
       {card, QStringLiteral("张三"), QStringLiteral("金卡"), 100});
}

void expectOnlyMessage(Shop& shop, const QString& text, const QString& title, Icon icon) {
  const auto msgs = shop.dialogs().messages();
  ASSERT_EQ(msgs.size(), 1u);
  EXPECT_EQ(msgs[0].text, text);
  EXPECT_EQ(msgs[0].title, title);
  EXPECT_EQ(msgs[0].icon, icon);
}

const QString kBackupDone = QStringLiteral(
    "备份数据成功！说明：备份产生的文件是无法打开的，作用是如果电脑或软件出了问题，可以重新安装软件后恢复备份"
    "，"
    "没有问题就把备份保留，不用处理！");

}  // namespace

// Backup -----------------------------------------------------------------------------------

TEST(Backup, OffersTodayThenTheLastNameAndOverwritesTheSameName) {
  Shop shop(QStringLiteral("0002"));  // the permission, not the administrator, opens backup
  MainMenu menu(shop.app());
  const QString name = shop.path(QStringLiteral("backup/周末"));
  addMember(shop.db(), QStringLiteral("A1"));
  shop.dialogs().answerFile(FileChoice{name, 1});
  menu.click(QStringLiteral("N3"));
  EXPECT_EQ(shop.dialogs().lastFilter, kFilter);
  EXPECT_EQ(shop.dialogs().lastFilterIndex, 1);
  // Offered in the program's backup folder, named by the day.
  EXPECT_EQ(shop.dialogs().lastInitialName, shop.path(QStringLiteral("backup/2026-12-12")));
  expectOnlyMessage(shop, kBackupDone, QStringLiteral("提示"), Icon::Information);
  EXPECT_EQ(countIn(name + QStringLiteral(".bak"), QStringLiteral("会员信息")), 1);

  // The same name again the same day: the second copy replaces the first.
  addMember(shop.db(), QStringLiteral("A2"));
  shop.dialogs().clear();
  shop.dialogs().answerFile(FileChoice{name, 1});
  menu.click(QStringLiteral("N3"));
  EXPECT_EQ(shop.dialogs().lastInitialName, name);
  expectOnlyMessage(shop, kBackupDone, QStringLiteral("提示"), Icon::Information);
  EXPECT_EQ(countIn(name + QStringLiteral(".bak"), QStringLiteral("会员信息")), 2);
  EXPECT_EQ(QDir(shop.path(QStringLiteral("backup"))).entryList(QDir::Files | QDir::Hidden).size(), 1);
}

TEST(Backup, AppendsBakAlwaysAndReportsAFailedCopy) {
  Shop shop;
  MainMenu menu(shop.app());
  const QString named = shop.path(QStringLiteral("backup/x.bak"));
  shop.dialogs().answerFile(FileChoice{named, 1});
  menu.click(QStringLiteral("N3"));
  EXPECT_TRUE(TDM1::isShopDatabase(named + QStringLiteral(".bak")));
  EXPECT_FALSE(QFile::exists(named));

  shop.dialogs().clear();
  shop.dialogs().answerFile(FileChoice{shop.path(QStringLiteral("no-such-folder/b")), 1});
  menu.click(QStringLiteral("N3"));
  expectOnlyMessage(shop, QStringLiteral("备份数据失败，请重试！!"), QStringLiteral("错误"), Icon::Error);

  shop.dialogs().clear();
  shop.dialogs().answerFile(std::nullopt);
  menu.click(QStringLiteral("N3"));
  EXPECT_TRUE(shop.dialogs().messages().empty());
}

// Another connection is in the middle of writing: the copy holds what was committed, whole.
TEST(Backup, CopyWhileDataAreBeingWrittenIsAWholeDatabase) {
  Shop shop;
  MainMenu menu(shop.app());
  addMember(shop.db(), QStringLiteral("A1"));
  {
    QSqlDatabase writer = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("writer"));
    writer.setDatabaseName(shop.app().databaseFile());
    ASSERT_TRUE(writer.open());
    exec(writer, QStringLiteral("begin immediate"));
    for (int i = 0; i < 500; ++i) addMember(writer, QStringLiteral("W%1").arg(i));
    const QString target = shop.path(QStringLiteral("backup/busy"));
    shop.dialogs().answerFile(FileChoice{target, 1});
    menu.click(QStringLiteral("N3"));
    exec(writer, QStringLiteral("commit"));
    writer.close();

    expectOnlyMessage(shop, kBackupDone, QStringLiteral("提示"), Icon::Information);
    TDM1 copy;
    copy.open(target + QStringLiteral(".bak"));
    EXPECT_EQ(value(copy.db(), QStringLiteral("pragma integrity_check")).toString(), QStringLiteral("ok"));
    EXPECT_EQ(count(copy.db(), QStringLiteral("会员信息")), 1);
    EXPECT_EQ(count(copy.db(), QStringLiteral("操作员")), 1);
  }
  QSqlDatabase::removeDatabase(QStringLiteral("writer"));
  EXPECT_EQ(count(shop.db(), QStringLiteral("会员信息")), 501);
}

// Restore ----------------------------------------------------------------------------------

const QString kRestoreQuestion =
    QStringLiteral("确实进行数据库恢复？如果进行本项操作，将要覆盖原来数据库中所有的数据！该操作不可恢复！");

TEST(Restore, IsRefusedToAnotherOperatorAndStopsOnAnyCancel) {
  {
    Shop shop(QStringLiteral("0002"));
    MainMenu menu(shop.app());
    menu.click(QStringLiteral("N12"));
    expectOnlyMessage(
        shop, QStringLiteral("只有系统管理员有数据恢复的权限！请用系统管理员身份登陆后进行数据恢复操作！"),
        QStringLiteral("提示"), Icon::Error);
    EXPECT_FALSE(shop.dialogs().quitRequested());
  }
  for (int cancelAt = 0; cancelAt < 4; ++cancelAt) {
    SCOPED_TRACE(cancelAt);
    Shop shop;
    MainMenu menu(shop.app());
    for (int i = 0; i < std::min(cancelAt, 3); ++i) shop.dialogs().answer(true);
    if (cancelAt < 3)
      shop.dialogs().answer(false);
    else
      shop.dialogs().answerOpen(std::nullopt);
    menu.click(QStringLiteral("N12"));
    const auto& calls = shop.dialogs().calls();
    ASSERT_EQ(calls.size(), static_cast<size_t>(cancelAt + 1));
    EXPECT_EQ(calls[0].text, kRestoreQuestion);
    EXPECT_EQ(calls[0].title, QStringLiteral("提示"));
    if (cancelAt >= 2) {
      EXPECT_EQ(calls[2].text, QStringLiteral("为了防止错误操作，第三次进行核对：") + kRestoreQuestion);
    }
    EXPECT_FALSE(shop.dialogs().quitRequested());
    EXPECT_TRUE(shop.app().dm().isOpen());
  }
}

TEST(Restore, RefusesAFileThatIsNotThisProgramsDatabase) {
  const struct {
    const char* what;
    std::function<void(const QString&)> make;
    const char* why;
  } cases[] = {
      {"garbage",
       [](const QString& f) {
         QFile o(f);
         o.open(QIODevice::WriteOnly);
         o.write(QByteArray(4096, '\x7f'));
       },
       "文件已损坏或不是数据库文件"},
      {"text",
       [](const QString& f) {
         QFile o(f);
         o.open(QIODevice::WriteOnly);
         o.write("备份\r\n这不是数据库\r\n");
       },
       "文件已损坏或不是数据库文件"},
      {"foreign database",
       [](const QString& f) {
         QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("foreign"));
         db.setDatabaseName(f);
         db.open();
         exec(db, QStringLiteral("create table notes (t text)"));
         db.close();
         db = QSqlDatabase();
         QSqlDatabase::removeDatabase(QStringLiteral("foreign"));
       },
       "多余的表：notes"},
      {"missing", [](const QString&) {}, "文件不存在或无法读取"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Shop shop;
    MainMenu menu(shop.app());
    addMember(shop.db(), QStringLiteral("A1"));
    const QString file = shop.path(QStringLiteral("backup/chosen.bak"));
    c.make(file);
    const QByteArray before = fileBytes(shop.app().databaseFile());
    shop.dialogs().answer(true).answer(true).answer(true).answerOpen(file);
    menu.click(QStringLiteral("N12"));
    // Nothing was replaced or closed: the operator reads why and the program goes on.
    expectOnlyMessage(shop, QStringLiteral("所选文件不是本软件的备份：") + QString::fromUtf8(c.why),
                      QStringLiteral("错误"), Icon::Error);
    EXPECT_FALSE(shop.dialogs().quitRequested());
    EXPECT_TRUE(shop.app().dm().isOpen());
    EXPECT_EQ(fileBytes(shop.app().databaseFile()), before);
    EXPECT_EQ(countIn(shop.app().databaseFile(), QStringLiteral("会员信息")), 1);
  }
}

TEST(Restore, BringsABackupBackAtTheNextStart) {
  Shop shop;
  MainMenu menu(shop.app());
  addMember(shop.db(), QStringLiteral("OLD"));
  const QString name = shop.path(QStringLiteral("backup/before"));
  shop.dialogs().answerFile(FileChoice{name, 1});
  menu.click(QStringLiteral("N3"));
  addMember(shop.db(), QStringLiteral("NEW"));
  shop.dialogs().clear();

  shop.dialogs().answer(true).answer(true).answer(true).answerOpen(name + QStringLiteral(".bak"));
  menu.click(QStringLiteral("N12"));
  expectOnlyMessage(shop, QStringLiteral("恢复数据成功！请您重新运行软件！"), QStringLiteral("提示"),
                    Icon::Information);
  EXPECT_TRUE(shop.dialogs().quitRequested());
  EXPECT_FALSE(shop.app().dm().isOpen());

  // The next start opens the restored data.
  App next(shop.folder(), std::make_unique<ScriptedDialogs>(),
           std::make_unique<FixedClock>(Shop::defaultNow()));
  next.dm().open(next.databaseFile());
  const auto cards = rows(next.db(), QStringLiteral("select 会员卡号 from 会员信息"));
  ASSERT_EQ(cards.size(), 1u);
  EXPECT_EQ(cards[0].value(0).toString(), QStringLiteral("OLD"));
  EXPECT_FALSE(QFile::exists(next.databaseFile() + QStringLiteral("-journal")));
  EXPECT_EQ(QDir(shop.path(QStringLiteral("database"))).entryList(QDir::Files | QDir::Hidden),
            QStringList{QStringLiteral("database.db")});
}

// The file chosen is the shop database in use (as named, or by another path to it): it is no
// backup, the restore is refused as such, and the program goes on with its data untouched.
TEST(Restore, RefusesTheDatabaseInUse) {
  for (const QString& chosen :
       {QStringLiteral("database/database.db"), QStringLiteral("backup/../database/database.db")}) {
    SCOPED_TRACE(chosen.toStdString());
    Shop shop;
    MainMenu menu(shop.app());
    addMember(shop.db(), QStringLiteral("A1"));
    const QByteArray before = fileBytes(shop.app().databaseFile());
    shop.dialogs().answer(true).answer(true).answer(true).answerOpen(shop.path(chosen));
    menu.click(QStringLiteral("N12"));
    expectOnlyMessage(shop, QStringLiteral("所选文件是正在使用的数据库，不是备份文件，不能用它恢复数据！"),
                      QStringLiteral("错误"), Icon::Error);
    EXPECT_FALSE(shop.dialogs().quitRequested());
    EXPECT_TRUE(shop.app().dm().isOpen());
    EXPECT_TRUE(fileBytes(shop.app().databaseFile()) == before);
    EXPECT_EQ(value(shop.db(), QStringLiteral("select count(*) from 会员信息")).toInt(), 1);
  }
}

namespace {

const QString kRestoreFailed = QStringLiteral("恢复数据失败，请重新打开软件再次恢复！");

// A backup as the program makes it, of a shop with `members` members (about 600 bytes each),
// then changed by `change`.
void makeBackup(const QString& file, int members,
                const std::function<void(const QSqlDatabase&)>& change = {}) {
  createDatabase(file, readTextFile(QStringLiteral(YL_INITIAL_SQL)));
  TDM1 dm;
  dm.open(file);
  Transaction tx(dm.db());
  for (int i = 0; i < members; ++i)
    exec(dm.db(), QStringLiteral("insert into 会员信息 (会员卡号, 地址) values (?, ?)"),
         {QStringLiteral("B%1").arg(i), QString(200, QChar(0x8def))});
  tx.commit();
  if (change) change(dm.db());
}

// Overwrites a megabyte in the middle of the file with zeros or random bytes.
void damageMiddle(const QString& file, bool random) {
  QFile f(file);
  ASSERT_TRUE(f.open(QIODevice::ReadWrite));
  QByteArray block(1024 * 1024, '\0');
  if (random) {
    QRandomGenerator gen(20261212);
    for (char& c : block) c = static_cast<char>(gen.bounded(256));
  }
  ASSERT_GT(f.size(), 2 * block.size());
  f.seek(f.size() / 2 - block.size() / 2);
  f.write(block);
}

// The operator restores `file` through the menu; the program must refuse it, saying `why`,
// leave the shop's data exactly as they were and go on with them.
void expectRestoreRefused(const QString& file, const QString& why) {
  Shop shop;
  MainMenu menu(shop.app());
  addMember(shop.db(), QStringLiteral("A1"));
  const QByteArray before = fileBytes(shop.app().databaseFile());
  shop.dialogs().answer(true).answer(true).answer(true).answerOpen(file);
  menu.click(QStringLiteral("N12"));
  expectOnlyMessage(shop, QStringLiteral("所选文件不是本软件的备份：") + why, QStringLiteral("错误"),
                    Icon::Error);
  EXPECT_FALSE(shop.dialogs().quitRequested());
  EXPECT_TRUE(shop.app().dm().isOpen());
  EXPECT_TRUE(fileBytes(shop.app().databaseFile()) == before);
  EXPECT_EQ(countIn(shop.app().databaseFile(), QStringLiteral("会员信息")), 1);
  EXPECT_EQ(QDir(shop.path(QStringLiteral("database"))).entryList(QDir::Files | QDir::Hidden),
            QStringList{QStringLiteral("database.db")});
}

}  // namespace

// A restore killed after its copy was made and checked but before the rename put it in place
// leaves a copy as large as the shop beside the database; the next start removes that copy and
// its journal before it opens the shop, and nothing else: the shop's data are as they were.
TEST(Restore, ACopyLeftByARestoreKilledBeforeItsRenameIsRemovedAtTheNextStart) {
  Shop shop;
  addMember(shop.db(), QStringLiteral("KEPT"));
  const QString backup = shop.path(QStringLiteral("backup/other.bak"));
  makeBackup(backup, 50);
  const QString database = shop.app().databaseFile();
  const int status = runInChild({}, [&] {
    if (prepareRestore(backup, database).isEmpty()) return 1;
    ::raise(SIGKILL);  // the program ends here, as by the task manager or a power cut
    return 2;
  });
  ASSERT_EQ(status, 128 + SIGKILL);
  const QString copy = database + QStringLiteral(".restore");
  ASSERT_TRUE(QFile::exists(copy));
  QFile journal(copy + QStringLiteral("-journal"));  // as a kill during the copy's check leaves
  ASSERT_TRUE(journal.open(QIODevice::WriteOnly));
  journal.close();
  QFile other(database + QStringLiteral(".restore.txt"));  // a file of the shop's own, kept
  ASSERT_TRUE(other.open(QIODevice::WriteOnly));
  other.close();
  shop.app().dm().close();

  App next(shop.folder(), std::make_unique<ScriptedDialogs>(),
           std::make_unique<FixedClock>(Shop::defaultNow()));
  ASSERT_TRUE(openDataModule(next));
  EXPECT_EQ(QDir(shop.path(QStringLiteral("database"))).entryList(QDir::Files | QDir::Hidden),
            (QStringList{QStringLiteral("database.db"), QStringLiteral("database.db.restore.txt")}));
  const auto cards = rows(next.db(), QStringLiteral("select 会员卡号 from 会员信息"));
  ASSERT_EQ(cards.size(), 1u);
  EXPECT_EQ(cards[0].value(0).toString(), QStringLiteral("KEPT"));
}

namespace {

// A change made by running `statements` one by one.
std::function<void(const QSqlDatabase&)> run(std::vector<const char*> statements) {
  return [statements](const QSqlDatabase& db) {
    for (const char* sql : statements) exec(db, QString::fromUtf8(sql));
  };
}

// Replaces a shop table by one declared as `declare` makes of the program's declaration.
std::function<void(const QSqlDatabase&)> redeclare(const char* table,
                                                   std::function<QString(QString)> declare) {
  return [table, declare](const QSqlDatabase& db) {
    const QString t = QString::fromUtf8(table);
    const QString sql =
        value(db, QStringLiteral("select sql from sqlite_master where name = ?"), {t}).toString();
    exec(db, QStringLiteral("alter table \"%1\" rename to \"旧%1\"").arg(t));
    exec(db, declare(sql));
    exec(db, QStringLiteral("insert into \"%1\" select * from \"旧%1\"").arg(t));
    exec(db, QStringLiteral("drop table \"旧%1\"").arg(t));
  };
}

}  // namespace

// A damaged backup, one that holds the shop's table names but not a shop that can run (nobody
// could log in afterwards), or one that brings statements of its own that would act on the
// shop's data, never replaces good data; the operator reads why.
TEST(Restore, RefusesADamagedIncompleteOrForeignBackup) {
  const struct {
    const char* what;
    std::function<void(const QString&)> make;
    const char* why;
  } cases[] = {
      {"zeroed megabyte",
       [](const QString& f) {
         makeBackup(f, 6000);
         damageMiddle(f, false);
       },
       "数据库文件已损坏"},
      {"random megabyte",
       [](const QString& f) {
         makeBackup(f, 6000);
         damageMiddle(f, true);
       },
       "数据库文件已损坏"},
      {"empty tables",
       [](const QString& f) {
         makeBackup(f, 0, [](const QSqlDatabase& db) {
           for (const QSqlRecord& t :
                rows(db,
                     QStringLiteral(
                         "select name from sqlite_master where type = 'table' and name not like 'sqlite%'")))
             exec(db, QStringLiteral("delete from \"%1\"").arg(t.value(0).toString()));
         });
       },
       "缺少系统管理员0001"},
      {"no administrator", [&](const QString& f) { makeBackup(f, 10, run({"delete from 操作员"})); },
       "缺少系统管理员0001"},
      {"no receipt row", [&](const QString& f) { makeBackup(f, 10, run({"delete from 小票"})); },
       "缺少设置：小票"},
      {"no arrears row", [&](const QString& f) { makeBackup(f, 10, run({"delete from 允许欠款"})); },
       "缺少设置：允许欠款"},
      {"no SMS row", [&](const QString& f) { makeBackup(f, 10, run({"delete from 短信设置"})); },
       "缺少设置：短信设置"},
      {"a column missing",
       [&](const QString& f) { makeBackup(f, 10, run({"alter table 会员信息 drop column 介绍人"})); },
       "表与本软件的不同：会员信息"},
      {"a table missing", [&](const QString& f) { makeBackup(f, 10, run({"drop table 挂失记录"})); },
       "缺少表：挂失记录"},
      // A file from elsewhere that would run its own statements with the shop's saves: the
      // next takings row would delete every member.
      {"an extra trigger",
       [&](const QString& f) {
         makeBackup(f, 10,
                    run({"create trigger 清理 after insert on 收款记录 begin delete from 会员信息; end"}));
       },
       "多余的触发器：清理"},
      {"an extra view",
       [&](const QString& f) { makeBackup(f, 10, run({"create view 会员一览 as select * from 会员信息"})); },
       "多余的视图：会员一览"},
      {"an extra table", [&](const QString& f) { makeBackup(f, 10, run({"create table 笔记 (t text)"})); },
       "多余的表：笔记"},
      // The program's trigger names do not make statements its own: what they write does.
      {"a search trigger's name on a statement acting on the members",
       [&](const QString& f) {
         makeBackup(
             f, 10,
             run({"drop trigger 顾客索引_新增",
                  "create trigger 顾客索引_新增 after insert on 收衣明细 begin delete from 会员信息; end"}));
       },
       "触发器与本软件的不同：顾客索引_新增"},
      {"a trigger on a search table writing the shop's data",
       [&](const QString& f) {
         makeBackup(f, 10,
                    run({"drop trigger 顾客片段_新增",
                         "create trigger 顾客片段_新增 after insert on 顾客索引 begin update 会员信息 set "
                         "卡内金额 = 0; end"}));
       },
       "触发器与本软件的不同：顾客片段_新增"},
      // A shop table may lack the case-blind collation, nothing more: a duplicate card would
      // silently delete the member holding it, a password would match in any letter case.
      {"a shop table with a constraint of its own",
       [&](const QString& f) {
         makeBackup(f, 10, redeclare("会员信息", [](QString sql) {
                      return sql.replace(
                          QStringLiteral("\"会员卡号\" TEXT COLLATE NOCASE"),
                          QStringLiteral("\"会员卡号\" TEXT COLLATE NOCASE UNIQUE ON CONFLICT REPLACE"));
                    }));
       },
       "表与本软件的不同：会员信息"},
      {"a password column made case-blind",
       [&](const QString& f) {
         makeBackup(f, 10, redeclare("操作员", [](QString sql) {
                      return sql.replace(QStringLiteral("\"密码\" TEXT,"),
                                         QStringLiteral("\"密码\" TEXT COLLATE NOCASE,"));
                    }));
       },
       "表与本软件的不同：操作员"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    QTemporaryDir dir;
    const QString file = QDir(dir.path()).filePath(QStringLiteral("chosen.bak"));
    c.make(file);
    expectRestoreRefused(file, QString::fromUtf8(c.why));
  }
}

namespace {

// Every table, index, trigger and view of a database file, read without the program's
// connection (which would make what is missing).
std::vector<QStringList> objectsIn(const QString& file) {
  std::vector<QStringList> out;
  {
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("objects"));
    db.setDatabaseName(file);
    EXPECT_TRUE(db.open());
    for (const QSqlRecord& r :
         rows(db, QStringLiteral("select type, name, sql from sqlite_master order by type, name")))
      out.push_back({r.value(0).toString(), r.value(1).toString(), r.value(2).toString()});
    db.close();
  }
  QSqlDatabase::removeDatabase(QStringLiteral("objects"));
  return out;
}

}  // namespace

// A backup of a shop from before the search tables and the newer indexes: it is restored, and
// the restored file has them exactly as the program makes them.
TEST(Restore, AnOlderBackupWithoutTheSearchTablesIsRestoredWithThemMade) {
  Shop shop;
  MainMenu menu(shop.app());
  const auto whole = objectsIn(shop.app().databaseFile());
  QTemporaryDir dir;
  const QString file = QDir(dir.path()).filePath(QStringLiteral("old.bak"));
  makeBackup(file, 3, [](const QSqlDatabase& db) {
    for (const QSqlRecord& t :
         rows(db, QStringLiteral("select name from sqlite_master where type = 'trigger'")))
      exec(db, QStringLiteral("drop trigger \"%1\"").arg(t.value(0).toString()));
    for (const char* t : {"顾客索引", "备注索引", "商品顾客索引", "行检索"})
      exec(db, QStringLiteral("drop table \"%1\"").arg(QString::fromUtf8(t)));
    exec(db, QStringLiteral("drop index ix_收衣明细_撤单"));
    exec(db, QStringLiteral("drop index ix_收衣明细_未取"));
    exec(db, QStringLiteral("drop index ix_会员信息_会员姓名"));
  });
  ASSERT_NE(objectsIn(file), whole);

  shop.dialogs().answer(true).answer(true).answer(true).answerOpen(file);
  menu.click(QStringLiteral("N12"));
  expectOnlyMessage(shop, QStringLiteral("恢复数据成功！请您重新运行软件！"), QStringLiteral("提示"),
                    Icon::Information);
  EXPECT_EQ(objectsIn(shop.app().databaseFile()), whole);
  EXPECT_EQ(countIn(shop.app().databaseFile(), QStringLiteral("会员信息")), 3);
}

namespace {

// A shop on the database an earlier version made from its schema script `script`, worked by
// this version (whose first start adds its search tables): a member, orders of the member and
// of a walk-in customer, a walk-in goods sale. `change` then leaves in it what an earlier
// build or another hand did. Backed up as 备份数据 and the exit backup do.
QString workedShopBackup(const QString& folder, const QString& script,
                         const std::function<void(const QSqlDatabase&)>& change) {
  const QString file = QDir(folder).filePath(QStringLiteral("shop.db"));
  createDatabase(file, script);
  TDM1 dm;
  dm.open(file);
  seed::Seed seed(dm.db());
  seed.member({.card = QStringLiteral("vip01"), .name = QStringLiteral("王芳")});
  seed.order({.card = QStringLiteral("vip01"), .lines = {{.remark = QStringLiteral("发质干枯")}}});
  seed.order({.name = QStringLiteral("李四"), .phone = QStringLiteral("13900000000")});
  seed.goods({});
  seed.goodsSale({.name = QStringLiteral("赵六"), .phone = QStringLiteral("13700000000")});
  if (change) change(dm.db());
  const QString backup = QDir(folder).filePath(QStringLiteral("own.bak"));
  EXPECT_TRUE(backupDatabase(dm.db(), backup));
  return backup;
}

// Every row of the shop's own tables, read without the program's connection.
std::map<QString, QStringList> shopRowsIn(const QString& file) {
  std::map<QString, QStringList> out;
  {
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("rows"));
    db.setDatabaseName(file);
    EXPECT_TRUE(db.open());
    for (const auto& [table, columns] : shopSchema()) {
      if (derivedTables().contains(table)) continue;
      for (const QSqlRecord& r : rows(db, QStringLiteral("select * from \"%1\" order by rowid").arg(table))) {
        QStringList fields;
        for (int i = 0; i < r.count(); ++i) fields << r.value(i).toString();
        out[table] << fields.join(QLatin1Char('|'));
      }
    }
    db.close();
  }
  QSqlDatabase::removeDatabase(QStringLiteral("rows"));
  return out;
}

// What the program derives in a database: indexes, triggers and the search tables.
std::vector<QStringList> derivedIn(const QString& file) {
  std::vector<QStringList> out;
  for (const QStringList& o : objectsIn(file))
    if (o[0] != QLatin1String("table") || derivedTables().contains(o[1])) out.push_back(o);
  return out;
}

}  // namespace

// The exit backup or 备份数据 of a shop made by any earlier version comes back through 数据恢复
// with every row, and with the indexes, search tables and triggers of this version: whatever
// of them the backup held (an earlier build's, or an index from elsewhere) is made anew.
TEST(Restore, ABackupOfEveryEarlierShopDatabaseComesBackWhole) {
  struct Case {
    QString what;
    QString script;
    std::function<void(const QSqlDatabase&)> change;
  };
  std::vector<Case> cases;
  for (const QFileInfo& f : QDir(QStringLiteral(YL_SOURCE_DIR "/tests/data/earlier-schemas"))
                                .entryInfoList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name))
    cases.push_back({f.fileName(), readTextFile(f.filePath()), {}});
  ASSERT_EQ(cases.size(), 8u);
  const QString earliest = cases.front().script;
  const QString today = readTextFile(QStringLiteral(YL_INITIAL_SQL));

  cases.push_back({QStringLiteral("today's"), today, {}});
  cases.push_back({QStringLiteral("a search trigger of an earlier build"), earliest,
                   run({"drop trigger 备注索引_新增",
                        "create trigger 备注索引_新增 after insert on 收衣明细 when new.备注 is not null "
                        "begin insert into 备注索引 (备注, 行数) values (new.备注, 1); end"})});
  // Declared as the program declares them, their rows wrong: made anew from the lines all the same.
  cases.push_back(
      {QStringLiteral("search tables holding wrong rows"), today,
       run({"delete from 顾客索引", "update 备注索引 set 行数 = 7", "update 商品顾客索引 set 行数 = 0"})});
  cases.push_back({QStringLiteral("search tables without their triggers"), today,
                   run({"drop trigger 顾客片段_新增", "drop trigger 行检索_修改", "delete from 顾客索引"})});
  // An index cannot act on data: one from elsewhere gives way to the program's own, even a
  // unique one that would refuse the next member of the same name.
  cases.push_back(
      {QStringLiteral("indexes from elsewhere"), today,
       run({"create unique index 姓名唯一 on 会员信息 (会员姓名)", "drop index ix_会员信息_会员卡号",
            "create index ix_会员信息_会员卡号 on 会员信息 (会员姓名)"})});
  std::vector<QStringList> whole;
  {
    Shop fresh;
    whole = derivedIn(fresh.app().databaseFile());
  }

  for (const Case& c : cases) {
    SCOPED_TRACE(c.what.toStdString());
    QTemporaryDir dir;
    const QString backup = workedShopBackup(dir.path(), c.script, c.change);
    const auto kept = shopRowsIn(backup);
    Shop shop;
    MainMenu menu(shop.app());
    shop.dialogs().answer(true).answer(true).answer(true).answerOpen(backup);
    menu.click(QStringLiteral("N12"));
    expectOnlyMessage(shop, QStringLiteral("恢复数据成功！请您重新运行软件！"), QStringLiteral("提示"),
                      Icon::Information);
    EXPECT_TRUE(shop.dialogs().quitRequested());

    const QString restored = shop.app().databaseFile();
    EXPECT_EQ(shopRowsIn(restored), kept);
    EXPECT_EQ(kept.at(QStringLiteral("收衣明细")).size(), 2);
    EXPECT_EQ(derivedIn(restored), whole);

    // The next start works on them; the search tables find what the backup held and follow
    // the next order.
    App next(shop.folder(), std::make_unique<ScriptedDialogs>(),
             std::make_unique<FixedClock>(Shop::defaultNow()));
    ASSERT_TRUE(openDataModule(next));
    const QSqlDatabase& db = next.db();
    EXPECT_EQ(shopDatabaseFault(db), QString());
    seed::Seed(db).order({.name = QStringLiteral("周七"), .phone = QStringLiteral("13600000000")});
    for (const QString& name : {QStringLiteral("李四"), QStringLiteral("周七")})
      EXPECT_EQ(value(db, QStringLiteral("select 行数 from 顾客索引 where 顾客姓名 = ?"), {name}).toInt(), 1);
    EXPECT_TRUE(
        exists(db, QStringLiteral("select 1 from 顾客片段 where 片段 = ?"), {QStringLiteral("周七")}));
    EXPECT_EQ(
        value(db, QStringLiteral("select 行数 from 备注索引 where 备注 = ?"), {QStringLiteral("发质干枯")})
            .toInt(),
        1);
    EXPECT_EQ(value(db, QStringLiteral("select 会员姓名 from 商品顾客索引")).toString(),
              QStringLiteral("赵六"));
    EXPECT_EQ(value(db, QStringLiteral("select count(*) from 行检索 where 行检索 match ?"),
                    {lineSearchPhrase(QStringLiteral("1390000"))})
                  .toInt(),
              1);
    // The index from elsewhere refuses no member.
    EXPECT_NO_THROW(seed::Seed(db).member({.card = QStringLiteral("vip02"), .name = QStringLiteral("王芳")}));
  }
}

// A backup still in WAL mode, part of its data only in its "-wal" file beside it: everything
// comes back, in a database that keeps the rollback journal.
TEST(Restore, TakesTheWalContentOfABackupAndKeepsTheRollbackJournal) {
  Shop shop;
  MainMenu menu(shop.app());
  QTemporaryDir dir;
  const QString file = QDir(dir.path()).filePath(QStringLiteral("wal.bak"));
  makeBackup(file, 3);
  {
    QSqlDatabase wal = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("wal"));
    wal.setDatabaseName(file);
    ASSERT_TRUE(wal.open());
    EXPECT_EQ(value(wal, QStringLiteral("pragma journal_mode = wal")).toString(), QStringLiteral("wal"));
    exec(wal, QStringLiteral("pragma wal_autocheckpoint = 0"));
    exec(wal, QStringLiteral("insert into 会员信息 (会员卡号) values ('WAL')"));
    // Copied while the WAL holds the new row: the copy's main file does not have it.
    const QString copy = QDir(dir.path()).filePath(QStringLiteral("copy.bak"));
    ASSERT_TRUE(QFile::copy(file, copy));
    ASSERT_TRUE(QFile::copy(file + QStringLiteral("-wal"), copy + QStringLiteral("-wal")));
    wal.close();
    wal = QSqlDatabase();
    QSqlDatabase::removeDatabase(QStringLiteral("wal"));
    shop.dialogs().answer(true).answer(true).answer(true).answerOpen(copy);
  }
  menu.click(QStringLiteral("N12"));
  expectOnlyMessage(shop, QStringLiteral("恢复数据成功！请您重新运行软件！"), QStringLiteral("提示"),
                    Icon::Information);
  const QString db = shop.app().databaseFile();
  EXPECT_EQ(countIn(db, QStringLiteral("会员信息")), 4);
  TDM1 restored;
  restored.open(db);
  EXPECT_EQ(value(restored.db(), QStringLiteral("pragma journal_mode")).toString(), QStringLiteral("delete"));
  EXPECT_EQ(
      value(restored.db(), QStringLiteral("select count(*) from 会员信息 where 会员卡号 = 'wal'")).toInt(),
      1);
  restored.close();
  EXPECT_EQ(QDir(shop.path(QStringLiteral("database"))).entryList(QDir::Files | QDir::Hidden),
            QStringList{QStringLiteral("database.db")});
}

namespace {

const QString kNotRestored = QStringLiteral("数据恢复没有进行，原来的数据没有改动：");

// What the operator was told of a restore run in a child (a code of its exit status), written
// to stderr for the failure's message.
int toldOnly(Shop& shop, const QString& text) {
  const auto msgs = shop.dialogs().messages();
  for (const DialogCall& m : msgs) std::fprintf(stderr, "told: %s\n", m.text.toUtf8().constData());
  if (msgs.size() != 1) return 1;
  if (msgs[0].text != text || msgs[0].icon != Icon::Error) return 2;
  if (shop.dialogs().quitRequested()) return 3;
  if (!shop.app().dm().isOpen()) return 4;
  return 0;
}

}  // namespace

// A disk too full for the restore's copy, or for what the copy is made into (the search tables
// and text index a backup lacks): the operator reads that the disk is full, the program goes
// on with its data untouched and nothing is left beside them.
TEST(Restore, AFullDiskIsSaidSoAndTheProgramGoesOnWithItsData) {
  QTemporaryDir dir;
  const QString plain = QDir(dir.path()).filePath(QStringLiteral("big.bak"));
  makeBackup(plain, 6000);
  const QString bare = QDir(dir.path()).filePath(QStringLiteral("bare.bak"));
  makeBackup(bare, 6000, [](const QSqlDatabase& db) {
    Transaction tx(db);
    exec(db,
         QStringLiteral("insert into 收衣明细 (收衣日期, 顾客姓名, 联系电话, 备注) "
                        "with recursive n(i) as (select 1 union all select i + 1 from n where i < 20000) "
                        "select '2026-12-01', '顾客' || i, '138' || (10000000 + i), '发质干枯' || i from n"));
    dropSearchTables(db);
    dropLineSearch(db);
    tx.commit();
    exec(db, QStringLiteral("vacuum"));  // no free pages for them to take
  });
  const struct {
    const char* what;
    QString file;
    qint64 room;  // the largest file the disk takes
    QString said;
  } cases[] = {
      {"the copy cut short", plain, QFileInfo(plain).size() / 2,
       kNotRestored + QStringLiteral("磁盘空间不足，文件没有写完整，请清理磁盘后重试！")},
      {"no room for the search tables", bare, QFileInfo(bare).size() + 64 * 1024,
       kNotRestored + QStringLiteral("磁盘已满，数据没有保存！请腾出磁盘空间后再试！")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Shop shop;
    MainMenu menu(shop.app());
    addMember(shop.db(), QStringLiteral("A1"));
    const QByteArray before = fileBytes(shop.app().databaseFile());
    const int rc = runInChild({.fileSizeLimit = c.room}, [&] {
      shop.dialogs().answer(true).answer(true).answer(true).answerOpen(c.file);
      menu.click(QStringLiteral("N12"));
      return toldOnly(shop, c.said);
    });
    EXPECT_EQ(rc, 0);
    EXPECT_TRUE(fileBytes(shop.app().databaseFile()) == before);
    EXPECT_EQ(countIn(shop.app().databaseFile(), QStringLiteral("会员信息")), 1);
    EXPECT_EQ(QDir(shop.path(QStringLiteral("database"))).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("database.db")});
  }
}

namespace {

// A shop file copied while a transaction of another program was half-way: with SQLite's cache
// kept small, `change` writes pages into the file in place before its commit, and the file is
// copied with the journal that holds their old content. The transaction then rolls back.
// Returns the copy of the file alone, without its journal.
QString copyMidTransaction(const QString& file, const QString& copy, const QString& change) {
  const QString alone = copy + QStringLiteral(".alone");
  const QString name = QStringLiteral("mid-transaction");
  {
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
    db.setDatabaseName(file);
    EXPECT_TRUE(db.open());
    exec(db, QStringLiteral("pragma cache_size = 10"));
    Transaction tx(db);
    exec(db, change);
    EXPECT_TRUE(QFile::copy(file, copy));
    EXPECT_TRUE(QFile::copy(file + QStringLiteral("-journal"), copy + QStringLiteral("-journal")));
    EXPECT_TRUE(QFile::copy(file, alone));
    tx.rollback();
    db.close();
  }
  QSqlDatabase::removeDatabase(name);
  return alone;
}

// What SQLite's quick check says of a file, and `count` in it; "damaged" when it cannot read.
QString checkAndCount(const QString& file, const QString& count) {
  QString out;
  const QString name = QStringLiteral("check-and-count");
  {
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
    db.setDatabaseName(file);
    EXPECT_TRUE(db.open());
    try {
      out = value(db, QStringLiteral("pragma quick_check")).toString().left(2) + QLatin1Char(' ') +
            value(db, count).toString();
    } catch (const DbError&) {
      out = QStringLiteral("damaged");
    }
    db.close();
  }
  QSqlDatabase::removeDatabase(name);
  return out;
}

}  // namespace

// A backup copied while it was being written brings the journal of the unfinished transaction
// beside it (<file>-journal): the restore reads it as SQLite does, the change that was never
// committed rolled back. The file alone is damaged (a delete of most members), or reads whole
// but holds that change (a technician on 4000 of 4001 lines, written over the old one in place).
TEST(Restore, ABackupWithTheJournalOfAnUnfinishedTransactionComesBackAsCommitted) {
  const struct {
    const char* what;
    int members;
    QString change;
    QString count;      // in the file as committed: "ok " + the backup's count
    QString fileAlone;  // what the file without its journal holds
  } cases[] = {
      {"most members deleted", 6000, QStringLiteral("delete from 会员信息 where rowid > 10"),
       QStringLiteral("select count(*) from 会员信息"), QStringLiteral("damaged")},
      {"a technician on every line but one", 0,
       QStringLiteral("update 收衣明细 set 技师 = '王师傅' where 收衣单号 <= 4000"),
       QStringLiteral("select count(*) from 收衣明细 where 技师 = '王师傅'"), QString()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    QTemporaryDir dir;
    const QString file = QDir(dir.path()).filePath(QStringLiteral("live.db"));
    makeBackup(file, c.members, [](const QSqlDatabase& db) {
      exec(db,
           QStringLiteral("insert into 收衣明细 (收衣单号, 收衣日期, 顾客姓名, 技师) "
                          "with recursive n(i) as (select 1 union all select i + 1 from n where i < 4001) "
                          "select i, '2026-12-01', '顾客' || i, '张师傅' from n"));
    });
    const QString committed = checkAndCount(file, c.count);
    const QString copy = QDir(dir.path()).filePath(QStringLiteral("mid.bak"));
    const QString alone = copyMidTransaction(file, copy, c.change);
    // The fixture does what it says: the file alone is damaged, or holds the change.
    const QString aloneHolds = checkAndCount(alone, c.count);
    if (c.fileAlone.isEmpty()) {
      EXPECT_TRUE(aloneHolds.startsWith(QStringLiteral("ok ")) && aloneHolds != committed)
          << aloneHolds.toStdString();
    } else {
      EXPECT_EQ(aloneHolds, c.fileAlone);
    }

    Shop shop;
    MainMenu menu(shop.app());
    shop.dialogs().answer(true).answer(true).answer(true).answerOpen(copy);
    menu.click(QStringLiteral("N12"));
    expectOnlyMessage(shop, QStringLiteral("恢复数据成功！请您重新运行软件！"), QStringLiteral("提示"),
                      Icon::Information);
    EXPECT_EQ(checkAndCount(shop.app().databaseFile(), c.count), committed);
    EXPECT_EQ(countIn(shop.app().databaseFile(), QStringLiteral("收衣明细")), 4001);
    EXPECT_EQ(QDir(shop.path(QStringLiteral("database"))).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("database.db")});
    // The chosen backup and its journal are as they were.
    EXPECT_TRUE(QFile::exists(copy + QStringLiteral("-journal")));
  }
}

// Another program reading the shop file, or inside a write of its own: the restore waits for
// it as a write does, once, then gives way with the message that another program holds the
// file. The program goes on with its data, and the other program's work survives: its write
// commits afterwards.
TEST(Restore, AFileAnotherProgramHoldsIsRefusedOnceAndItsWorkSurvives) {
  QTemporaryDir dir;
  const QString backup = QDir(dir.path()).filePath(QStringLiteral("other.bak"));
  makeBackup(backup, 3);
  const struct {
    const char* what;
    const char* statements;
    int othersAfter;  // the other program's rows once it has committed
  } cases[] = {{"reading", OtherProgram::kReading, 0}, {"writing", OtherProgram::kWriting, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Shop shop;
    MainMenu menu(shop.app());
    addMember(shop.db(), QStringLiteral("A1"));
    const QString file = shop.app().databaseFile();
    QElapsedTimer took;
    {
      OtherProgram other(file, c.statements);
      shop.dialogs().answer(true).answer(true).answer(true).answerOpen(backup);
      took.start();
      menu.click(QStringLiteral("N12"));
      const qint64 ms = took.elapsed();
      expectOnlyMessage(shop, heldFileText(), QStringLiteral("错误"), Icon::Error);
      EXPECT_GE(ms, 4500);  // one wait for the file, as long as a write waits
      EXPECT_LT(ms, 9000);
      EXPECT_FALSE(shop.dialogs().quitRequested());
      EXPECT_TRUE(shop.app().dm().isOpen());
      EXPECT_EQ(other.end("COMMIT;\n"), QByteArray());
    }
    EXPECT_EQ(count(shop.db(), QStringLiteral("会员信息"), QStringLiteral("where 会员卡号 = 'OTHER'")),
              c.othersAfter);
    EXPECT_EQ(count(shop.db(), QStringLiteral("会员信息"), QStringLiteral("where 会员卡号 = 'A1'")), 1);
    EXPECT_EQ(QDir(shop.path(QStringLiteral("database"))).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("database.db")});
  }
}

// Data initialisation ----------------------------------------------------------------------

namespace {

const QString kInitQuestion =
    QStringLiteral("确实进行数据初始化？如果进行本项操作，将要清空数据库中的全部内容！该操作不可恢复！");

// A shop that has worked for a while.
void fillShop(const QSqlDatabase& db) {
  addMember(db, QStringLiteral("A1"));
  exec(db, QStringLiteral("insert into 操作员 (操作员, 姓名, 密码) values ('0002', '小王', '123')"));
  exec(db, QStringLiteral("update 操作员 set 密码 = 'admin', \"6\" = 0 where 操作员 = '0001'"));
  exec(db, QStringLiteral("insert into 会员类型 (会员类型, 折扣, 商品折扣) values ('金卡', 8, 9)"));
  exec(db, QStringLiteral("insert into 技师助理 (姓名, 类别) values ('阿强', '技师')"));
  exec(db, QStringLiteral("insert into 收款记录 (金额, 日期, 类别) values (30, '2026-12-01', '现金')"));
  exec(db, QStringLiteral("insert into 流水记录 (会员卡号, 增减积分) values ('A1', 5)"));
  exec(db, QStringLiteral("insert into 服装类型 (服装类型, 价格) values ('染发', 200)"));
  exec(db, QStringLiteral("insert into 商品管理 (商品编号, 商品名称) values ('G1', '洗发水')"));
  exec(db, QStringLiteral("insert into 鞋牌 (鞋牌) values ('001')"));
  exec(db, QStringLiteral("update 小票 set 店铺 = '快乐美发', 票尾 = '再见'"));
  exec(db, QStringLiteral("update 允许欠款 set 允许欠款 = '否'"));
  exec(db, QStringLiteral("delete from 会员参数"));
  exec(db,
       QStringLiteral("insert into 会员参数 (计次积分比例, 积分比例, 贡献积分, 方式) values (5, 5, 0, 2)"));
  exec(db, QStringLiteral(
               "update 短信设置 set 用户帐户 = 'shop', 消费发 = 1, 服务电话 = '123', 生日短信 = '生日快乐'"));
}

}  // namespace

TEST(Initialisation, LeavesTheAdministratorTheFiveItemsAndTheDefaultsOnly) {
  Shop shop;
  MainMenu menu(shop.app());
  fillShop(shop.db());
  const QSqlDatabase& db = shop.db();
  const int tags = count(db, QStringLiteral("鞋牌"));
  const int categories = count(db, QStringLiteral("服务项目"));
  const int colours = count(db, QStringLiteral("服装颜色"));

  shop.dialogs().answer(true).answer(true).answer(true);
  menu.click(QStringLiteral("N4"));
  const auto& calls = shop.dialogs().calls();
  ASSERT_GE(calls.size(), 3u);
  EXPECT_EQ(calls[0].title, QStringLiteral("数据初始化"));
  EXPECT_EQ(calls[0].text, kInitQuestion);
  EXPECT_EQ(calls[1].text, QStringLiteral("再次核对：") + kInitQuestion);
  expectOnlyMessage(shop, QStringLiteral("初始化成功！请重新打开软件继续使用！"), QStringLiteral("提示"),
                    Icon::Information);
  EXPECT_TRUE(shop.dialogs().quitRequested());

  const auto ops = rows(db, QStringLiteral("select * from 操作员"));
  ASSERT_EQ(ops.size(), 1u);
  EXPECT_EQ(ops[0].value(QStringLiteral("操作员")).toString(), QStringLiteral("0001"));
  EXPECT_EQ(ops[0].value(QStringLiteral("姓名")).toString(), QStringLiteral("系统管理员"));
  EXPECT_EQ(ops[0].value(QStringLiteral("密码")).toString(), QString());
  for (int n = 1; n <= 40; ++n) EXPECT_TRUE(ops[0].value(QString::number(n)).toBool()) << n;

  const auto items =
      rows(db, QStringLiteral("select 服装类型, 价格, 编号, 类型拼音, 储值消费技师提成, 储值消费助理提成, "
                              "计次消费技师提成, 计次消费助理提成, 支持计次, 折算次数, 享受折扣, 服务项目 "
                              "from 服装类型 order by id"));
  const QStringList expected = {"洗发 5 1 XF 1 0.5 0.8 0.4 是 1 1 ", "剪发 25 2 JF 5 4 4 3 是 1 1 ",
                                "烫发 50 3 TF 10 9 8 7 是 1 1 ", "焗油 20 4 JY 6 5 4 3 是 1 1 ",
                                "皮肤护理 100 5 PFHL 20 15 16 12 是 1 1 "};
  QStringList got;
  for (const QSqlRecord& r : items) {
    QStringList f;
    for (int i = 0; i < r.count(); ++i) f << r.value(i).toString();
    got << f.join(QLatin1Char(' '));
  }
  EXPECT_EQ(got, expected);

  for (const char* emptied :
       {"技师助理", "日常支出记录", "业务员", "商品管理", "商品入库记录", "商品销售记录", "用料管理",
        "用料入库记录", "用料支出记录", "充值记录", "挂失记录", "会员信息", "会员刷卡记录", "收衣明细",
        "收衣单", "收款记录", "流水记录"})
    EXPECT_EQ(count(db, QString::fromUtf8(emptied)), 0) << emptied;
  const auto types = rows(db, QStringLiteral("select 会员类型, 折扣, 商品折扣 from 会员类型"));
  ASSERT_EQ(types.size(), 1u);
  EXPECT_EQ(types[0].value(0).toString(), QStringLiteral("计次会员"));
  EXPECT_EQ(types[0].value(1).toDouble(), 10);
  const auto params = rows(db, QStringLiteral("select 计次积分比例, 积分比例, 贡献积分, 方式 from 会员参数"));
  ASSERT_EQ(params.size(), 1u);
  EXPECT_EQ(params[0].value(2).toDouble(), 10);
  EXPECT_EQ(params[0].value(3).toDouble(), 1);
  EXPECT_EQ(value(db, QStringLiteral("select 店铺 || '/' || 票尾 from 小票")).toString(),
            QStringLiteral("美容美发店/谢谢惠顾！"));
  EXPECT_EQ(value(db, QStringLiteral("select 允许欠款 from 允许欠款")).toString(), QStringLiteral("是"));
  const QSqlRecord sms = rows(db, QStringLiteral("select * from 短信设置")).at(0);
  EXPECT_EQ(sms.value(QStringLiteral("用户帐户")).toString(), QStringLiteral("账户"));
  EXPECT_EQ(sms.value(QStringLiteral("签名")).toString(), QStringLiteral("您的签名"));
  EXPECT_EQ(sms.value(QStringLiteral("用户密码")).toString().size(), 1);
  EXPECT_FALSE(sms.value(QStringLiteral("消费发")).toBool());
  EXPECT_EQ(sms.value(QStringLiteral("生日短信")).toString(), QStringLiteral("无"));
  EXPECT_TRUE(sms.value(QStringLiteral("服务电话")).isNull());

  // Tags and pick lists stay as they were.
  EXPECT_EQ(count(db, QStringLiteral("鞋牌")), tags);
  EXPECT_EQ(count(db, QStringLiteral("服务项目")), categories);
  EXPECT_EQ(count(db, QStringLiteral("服装颜色")), colours);
}

TEST(Initialisation, IsRefusedToAnotherOperatorAndChangesNothingOnCancel) {
  {
    Shop shop(QStringLiteral("0002"));
    MainMenu menu(shop.app());
    menu.click(QStringLiteral("N4"));
    expectOnlyMessage(
        shop, QStringLiteral("只有系统管理员有数据初始化权限！请用系统管理员身份登陆后进行数据初始化操作！"),
        QStringLiteral("提示"), Icon::Error);
  }
  Shop shop;
  MainMenu menu(shop.app());
  addMember(shop.db(), QStringLiteral("A1"));
  shop.dialogs().answer(true).answer(true).answer(false);
  menu.click(QStringLiteral("N4"));
  EXPECT_EQ(count(shop.db(), QStringLiteral("会员信息")), 1);
  EXPECT_FALSE(shop.dialogs().quitRequested());
}

// A statement that fails part-way leaves the shop exactly as it was, operators included.
TEST(Initialisation, AFailurePartWayChangesNothing) {
  Shop shop;
  MainMenu menu(shop.app());
  fillShop(shop.db());
  exec(shop.db(),
       QStringLiteral(
           "create trigger keep before delete on 收款记录 begin select raise(abort, '收款记录被锁定'); end"));
  shop.dialogs().answer(true).answer(true).answer(true);
  menu.click(QStringLiteral("N4"));
  const auto msgs = shop.dialogs().messages();
  ASSERT_EQ(msgs.size(), 1u);
  EXPECT_TRUE(msgs[0].text.contains(QStringLiteral("收款记录被锁定"))) << msgs[0].text.toStdString();
  EXPECT_EQ(msgs[0].icon, Icon::Error);
  EXPECT_FALSE(shop.dialogs().quitRequested());
  EXPECT_EQ(count(shop.db(), QStringLiteral("操作员")), 2);
  EXPECT_EQ(count(shop.db(), QStringLiteral("技师助理")), 1);
  EXPECT_EQ(count(shop.db(), QStringLiteral("会员信息")), 1);
  EXPECT_EQ(count(shop.db(), QStringLiteral("会员类型")), 2);
}

// History deletion -------------------------------------------------------------------------

namespace {

const QString kHistoryQuestion =
    QStringLiteral("确实进行历史数据删除？如果进行本项操作，将要清空数据库中的部分内容！该操作不可恢复！");

// The ten journals with their date column.
const std::pair<QString, QString> kJournals[] = {
    {"充值记录", "日期"},     {"挂失记录", "日期"},     {"会员刷卡记录", "收衣日期"},
    {"商品入库记录", "日期"}, {"商品销售记录", "日期"}, {"用料入库记录", "日期"},
    {"用料支出记录", "日期"}, {"日常支出记录", "日期"}, {"收款记录", "日期"},
    {"收衣明细", "收衣日期"},
};
const QStringList kDays = {"2025-06-30", "2026-12-11", "2026-12-12", "2026-12-13"};

void fillJournals(const QSqlDatabase& db) {
  for (const auto& [table, column] : kJournals)
    for (const QString& day : kDays)
      exec(db, QStringLiteral("insert into \"%1\" (\"%2\") values (?)").arg(table, column), {day});
  exec(db, QStringLiteral("insert into 收衣单 (收衣单号) values (1)"));
  exec(db, QStringLiteral("insert into 流水记录 (日期) values ('2025-06-30')"));
  addMember(db, QStringLiteral("A1"));
}

QMdiSubWindow* openHistoryWindow(Shop& shop, MainMenu& menu) {
  shop.dialogs().answer(true).answer(true).answer(true);
  menu.click(QStringLiteral("N25"));
  const auto subs = menu.main.mdiArea()->subWindowList();
  return subs.isEmpty() ? nullptr : subs.last();
}

}  // namespace

TEST(HistoryDeletion, KeepsThePickedDayAndLaterAndTouchesNothingElse) {
  const struct {
    QDate picked;
    QStringList kept;
  } cases[] = {
      {QDate(2026, 12, 12), {"2026-12-12", "2026-12-13"}},
      {QDate(2026, 1, 1), {"2026-12-11", "2026-12-12", "2026-12-13"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.picked.toString(Qt::ISODate).toStdString());
    Shop shop;
    MainMenu menu(shop.app());
    fillJournals(shop.db());
    QMdiSubWindow* sub = openHistoryWindow(shop, menu);
    ASSERT_NE(sub, nullptr);
    EXPECT_EQ(sub->windowTitle(), QStringLiteral("历史数据删除"));
    EXPECT_EQ(sub->pos(), QPoint(450, 150));
    auto* date = find<QDateEdit>(sub, QStringLiteral("DateTimePicker1"));
    EXPECT_EQ(date->date(), QDate(2026, 12, 12));
    date->setDate(c.picked);
    shop.dialogs().clear();
    shop.dialogs().answer(true);
    clickNamed(sub, QStringLiteral("BitBtn1"));

    const auto& calls = shop.dialogs().calls();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].text, QStringLiteral("确实删除历史记录？该操作不可恢复！"));
    EXPECT_EQ(calls[0].title, QStringLiteral("删除历史记录"));
    EXPECT_EQ(calls[1].kind, QStringLiteral("autoclose"));
    EXPECT_EQ(calls[1].text, QStringLiteral("删除成功！"));
    for (const auto& [table, column] : kJournals) {
      QStringList days;
      for (const QSqlRecord& r :
           rows(shop.db(), QStringLiteral("select \"%1\" from \"%2\" order by 1").arg(column, table)))
        days << r.value(0).toString();
      EXPECT_EQ(days, c.kept) << table.toStdString();
    }
    EXPECT_EQ(count(shop.db(), QStringLiteral("收衣单")), 1);
    EXPECT_EQ(count(shop.db(), QStringLiteral("流水记录")), 1);
    EXPECT_EQ(count(shop.db(), QStringLiteral("会员信息")), 1);
    settle();
    EXPECT_TRUE(menu.main.mdiArea()->subWindowList().isEmpty());
  }
}

TEST(HistoryDeletion, OpensOneWindowForTheAdministratorOnly) {
  {
    Shop shop(QStringLiteral("0002"));
    MainMenu menu(shop.app());
    menu.click(QStringLiteral("N25"));
    expectOnlyMessage(
        shop,
        QStringLiteral("只有系统管理员有历史数据删除权限！请用系统管理员身份登陆后进行历史数据删除操作！"),
        QStringLiteral("提示"), Icon::Error);
    EXPECT_TRUE(menu.main.mdiArea()->subWindowList().isEmpty());
  }
  Shop shop;
  MainMenu menu(shop.app());
  shop.dialogs().answer(true).answer(false);
  menu.click(QStringLiteral("N25"));
  EXPECT_EQ(shop.dialogs().calls()[0].text, kHistoryQuestion);
  EXPECT_EQ(shop.dialogs().calls()[0].title, QStringLiteral("历史数据删除"));
  EXPECT_TRUE(menu.main.mdiArea()->subWindowList().isEmpty());

  QMdiSubWindow* first = openHistoryWindow(shop, menu);
  QMdiSubWindow* again = openHistoryWindow(shop, menu);
  EXPECT_EQ(first, again);
  EXPECT_EQ(menu.main.mdiArea()->subWindowList().size(), 1);

  // Cancel on the question, then 退出: nothing deleted, the window gone.
  fillJournals(shop.db());
  shop.dialogs().answer(false);
  clickNamed(first, QStringLiteral("BitBtn1"));
  EXPECT_EQ(count(shop.db(), QStringLiteral("收款记录")), kDays.size());
  clickNamed(first, QStringLiteral("BitBtn2"));
  settle();
  EXPECT_TRUE(menu.main.mdiArea()->subWindowList().isEmpty());
}

TEST(HistoryDeletion, AFailurePartWayDeletesNothing) {
  Shop shop;
  MainMenu menu(shop.app());
  fillJournals(shop.db());
  exec(shop.db(),
       QStringLiteral(
           "create trigger keep before delete on 收衣明细 begin select raise(abort, '收衣明细被锁定'); end"));
  QMdiSubWindow* sub = openHistoryWindow(shop, menu);
  ASSERT_NE(sub, nullptr);
  shop.dialogs().clear();
  shop.dialogs().answer(true);
  clickNamed(sub, QStringLiteral("BitBtn1"));
  const auto msgs = shop.dialogs().messages();
  ASSERT_EQ(msgs.size(), 1u);
  EXPECT_TRUE(msgs[0].text.contains(QStringLiteral("收衣明细被锁定")));
  EXPECT_EQ(msgs[0].icon, Icon::Error);
  for (const auto& [table, column] : kJournals)
    EXPECT_EQ(count(shop.db(), table), kDays.size()) << table.toStdString();
  EXPECT_EQ(menu.main.mdiArea()->subWindowList().size(), 1);
}

namespace {

// What the search tables hold, without their keys: the customers and remarks with their line
// counts (letter case folded: a fresh build keeps any one spelling of a customer), the
// walk-in pieces, and whether the text index agrees with the lines.
QStringList searchContents(const QSqlDatabase& db) {
  QStringList out;
  for (
      const char* sql :
      {"select lower(coalesce(顾客姓名, '-') || '|' || coalesce(联系电话, '-')) || '|' || 行数 from 顾客索引",
       "select lower(备注) || '|' || 行数 from 备注索引",
       "select lower(coalesce(会员姓名, '-') || '|' || coalesce(备注2, '-')) || '|' || 行数 from "
       "商品顾客索引",
       "select 片段 || '|' || lower(coalesce(顾客姓名, '-') || '|' || coalesce(联系电话, '-')) from 顾客片段",
       "select count(*) from 片段位置"}) {
    QStringList part;
    for (const QSqlRecord& r : rows(db, QString::fromUtf8(sql))) part << r.value(0).toString();
    part.sort();
    out << part.join(QLatin1Char(' '));
  }
  exec(db, QStringLiteral("insert into 行检索 (行检索) values ('integrity-check')"));
  return out;
}

// The same tables built afresh from the lines.
QStringList freshSearchContents(const QSqlDatabase& db) {
  Transaction tx(db);
  makeSearchTables(db);
  makeLineSearch(db);
  tx.commit();
  return searchContents(db);
}

}  // namespace

// After a deletion of most of the history (the search tables and the lines' indexes made
// afresh) or of a little of it (their triggers follow each line), and after an
// initialisation, the search tables hold what a fresh build from the lines gives, and go on
// following the lines; the indexes are the ones the file had.
TEST(HistoryDeletion, LeavesTheSearchTablesAsAFreshBuildMakesThem) {
  const struct {
    const char* what;
    QDate cutOff;
    bool initialise = false;
  } cases[] = {
      {"most of the history", QDate(2026, 12, 1)},
      {"a little of it", QDate(2025, 1, 1)},
      {"nothing", QDate(2020, 1, 1)},
      {"data initialisation", {}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Shop shop;
    const QSqlDatabase& db = shop.db();
    // Old lines and a few recent ones: customers in two letter cases, one customer with lines
    // on both sides of the cut-off, remarks, walk-in goods sales.
    exec(db, QStringLiteral(
                 "insert into 收衣明细 (收衣日期, 流水号, 会员卡号, 顾客姓名, 联系电话, 备注) "
                 "with recursive n(i) as (select 1 union all select i + 1 from n where i < 400) "
                 "select case when i % 10 = 0 then '2024-03-01' when i % 3 = 0 then '2025-06-01' "
                 "else '2026-12-05' end, '2403' || i, 'K' || (i % 9), "
                 "case when i % 2 = 0 then 'Wang' || (i % 30) else 'wang' || (i % 30) end, "
                 "'139' || (i % 25), case when i % 3 = 0 then '加急' when i % 3 = 1 then 'Xi' || (i % 5) end "
                 "from n"));
    exec(db, QStringLiteral(
                 "insert into 商品销售记录 (日期, 会员姓名, 备注2) values ('2024-03-01', '路人', '1'), "
                 "('2026-12-05', '路人', '1'), ('2024-03-01', '老顾客', '2')"));
    const auto schema = [&] {
      QStringList out;
      for (const QSqlRecord& r :
           rows(db, QStringLiteral("select type, name, sql from sqlite_master order by type, name")))
        out << r.value(0).toString() + r.value(1).toString() + r.value(2).toString();
      return out;
    };
    const QStringList before = schema();
    if (c.initialise)
      initialiseData(shop.app());
    else
      deleteHistoryBefore(shop.app(), c.cutOff);
    EXPECT_EQ(schema(), before);
    EXPECT_EQ(foreignSchemaObject(db), QString());
    const QStringList after = searchContents(db);
    EXPECT_EQ(after, freshSearchContents(db));
    // The triggers keep them from here on.
    exec(db, QStringLiteral("insert into 收衣明细 (收衣日期, 顾客姓名, 联系电话, 流水号) values "
                            "('2026-12-12', '新客', '13700000000', '261212001')"));
    EXPECT_EQ(value(db, QStringLiteral("select 行数 from 顾客索引 where 顾客姓名 = '新客'")).toInt(), 1);
    EXPECT_EQ(
        value(db, QStringLiteral("select count(*) from 行检索 where 行检索 match '\"1212001\"'")).toInt(), 1);
    EXPECT_EQ(searchContents(db), freshSearchContents(db));
  }
}
