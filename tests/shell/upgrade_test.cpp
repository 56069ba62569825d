// Shops of every earlier version brought to today's schema: opened as the live shop, restored
// as a backup, backed up and restored again, after a history deletion and an initialisation,
// each compared with a fresh shop column by column and index by index, and worked on as a new
// shop is, in both letter cases; a program killed in the midst of the upgrade leaves the
// earlier shop whole for the next start to upgrade.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "core/backup.h"
#include "core/dm1.h"
#include "core/linesearch.h"
#include "core/longwork.h"
#include "core/schema.h"
#include "core/searchtables.h"
#include "core/sql.h"
#include "counter/handoutqueries.h"
#include "counter/intakequeries.h"
#include "counter/tags.h"
#include "mainmenu.h"
#include "members/cards.h"
#include "shell/maintenance.h"
#include "shell/operators.h"
#include "shell/procedures.h"
#include "shell/startup.h"
#include "support/childprocess.h"
#include "support/drivers.h"
#include "support/shop.h"

using namespace yl;
using namespace yl::test;

namespace {

// A connection of the test's own to a file, opened and closed around `work`: nothing of the
// program's opening runs on it.
void withFile(const QString& file, const std::function<void(const QSqlDatabase&)>& work) {
  const QString name = QStringLiteral("upgrade-test-file");
  {
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
    db.setDatabaseName(file);
    ASSERT_TRUE(db.open());
    work(db);
    db.close();
  }
  QSqlDatabase::removeDatabase(name);
}

// The schema scripts of every version, the earliest first, today's last.
struct Version {
  QString name, script;
};
std::vector<Version> everyVersion() {
  std::vector<Version> out;
  for (const QFileInfo& f : QDir(QStringLiteral(YL_SOURCE_DIR "/tests/data/earlier-schemas"))
                                .entryInfoList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name))
    out.push_back({f.fileName(), readTextFile(f.filePath())});
  out.push_back({QStringLiteral("today's"), readTextFile(QStringLiteral(YL_INITIAL_SQL))});
  return out;
}

// A shop as a version of `script` left it, its rows written in the letter cases an earlier
// version let in: the operator "ab", the card "vip01", the lost card "lost7", the tag "a01"
// with an open line on it, walk-in lines of "Amy", "AMY" and "amy", remarks "Dry" and "dry",
// a walk-in goods sale, lines of an old year for the history deletion, and price-list numbers
// given and deleted again.
void makeEarlierShop(const QString& file, const QString& script) {
  createDatabase(file, script);
  withFile(file, [](const QSqlDatabase& db) {
    execScript(db, QStringLiteral(R"(
      insert into 操作员 (操作员, 姓名, 密码) values ('ab', '小A', '');
      insert into 会员信息 (会员卡号, 会员姓名, 会员类型, 卡内金额) values ('vip01', '王芳', '金卡', 100);
      insert into 挂失记录 (旧卡号, 新卡号, 会员姓名, 日期) values ('lost7', 'vip01', '王芳', '2026-01-02');
      insert into 鞋牌 (鞋牌, 状态1, 状态2) values ('a01', 1, 1);
      insert into 收衣明细 (id, 流水号, 收衣单号, 会员卡号, 顾客姓名, 联系电话, 衣架, 取走, 撤单标志, 备注2, 付款情况, 收衣日期, 备注)
        values (1, '2612120001', 1, 'vip01', '王芳', '13800000000', 'a01', 0, '否', '未转出', '已付款', '2026-12-12', 'Dry');
      insert into 收衣明细 (id, 流水号, 收衣单号, 顾客姓名, 联系电话, 取走, 撤单标志, 备注2, 付款情况, 收衣日期, 备注)
        values (2, '2612120002', 2, 'Amy', '139', 0, '否', '未转出', '已付款', '2026-12-12', 'dry');
      insert into 收衣明细 (id, 流水号, 收衣单号, 顾客姓名, 联系电话, 取走, 撤单标志, 付款情况, 收衣日期)
        values (3, '2612120003', 3, 'AMY', '139', 1, '否', '未付款', '2026-12-12');
      insert into 收衣明细 (id, 流水号, 收衣单号, 顾客姓名, 联系电话, 取走, 撤单标志, 付款情况, 收衣日期)
        values (4, '2612120004', 4, 'amy', '139', 1, '否', '已付款', '2026-12-12');
      insert into 收衣明细 (id, 流水号, 收衣单号, 顾客姓名, 联系电话, 取走, 撤单标志, 付款情况, 收衣日期, 备注)
        values (5, '2001010001', 5, '旧客', '137', 1, '否', '已付款', '2020-01-01', 'Old');
      insert into 收衣明细 (id, 流水号, 收衣单号, 顾客姓名, 联系电话, 取走, 撤单标志, 付款情况, 收衣日期)
        values (6, '2001010002', 6, '旧客', '137', 1, '否', '已付款', '2020-01-01');
      insert into 商品销售记录 (会员姓名, 备注2, 日期) values ('Zed', '136', '2026-12-12');
      insert into 服务项目 (服务项目) values ('甲');
      insert into 服务项目 (服务项目) values ('乙');
      delete from 服务项目 where 服务项目 = '乙')"));
  });
}

// A column's declared collation, as SQLite reads the table's declaration.
QString collationOf(const QSqlDatabase& db, const QString& table, const QString& column) {
  const char* collation = nullptr;
  if (sqlite3_table_column_metadata(sqliteHandle(db), nullptr, table.toUtf8().constData(),
                                    column.toUtf8().constData(), nullptr, &collation, nullptr, nullptr,
                                    nullptr) != SQLITE_OK)
    return QStringLiteral("-");
  return QString::fromUtf8(collation).toUpper();
}

// Everything a schema is made of, one line each: every table's columns with their types,
// defaults, keys and collations; every index with its columns, their order and collations, its
// uniqueness and partial clause; every trigger as declared.
QStringList schemaOf(const QSqlDatabase& db) {
  QStringList out;
  for (const QSqlRecord& t : rows(db, QStringLiteral("select name from sqlite_master where type = 'table' "
                                                     "and name not like 'sqlite%' order by name"))) {
    const QString table = t.value(0).toString();
    for (const QSqlRecord& c :
         rows(db, QStringLiteral("select name, type, \"notnull\", dflt_value, pk from pragma_table_xinfo(?)"),
              {table}))
      out << QStringLiteral("column %1.%2 %3 notnull=%4 default=%5 pk=%6 collate %7")
                 .arg(table, c.value(0).toString(), c.value(1).toString(), c.value(2).toString(),
                      c.value(3).toString(), c.value(4).toString(),
                      collationOf(db, table, c.value(0).toString()));
    for (const QSqlRecord& i :
         rows(db, QStringLiteral("select name, \"unique\", partial from pragma_index_list(?) order by name"),
              {table})) {
      QStringList keys;
      for (const QSqlRecord& k :
           rows(db, QStringLiteral("select name, \"desc\", coll from pragma_index_xinfo(?) where key = 1"),
                {i.value(0).toString()}))
        keys << QStringLiteral("%1 %2 %3")
                    .arg(k.value(0).toString(), k.value(1).toString(), k.value(2).toString());
      const QString sql =
          value(db, QStringLiteral("select sql from sqlite_master where type = 'index' and name = ?"),
                {i.value(0).toString()})
              .toString();
      const qsizetype where = sql.indexOf(QLatin1String(" WHERE "), 0, Qt::CaseInsensitive);
      out << QStringLiteral("index %1 on %2 unique=%3 (%4) %5")
                 .arg(i.value(0).toString(), table, i.value(1).toString(), keys.join(QStringLiteral(", ")),
                      i.value(2).toInt() ? sql.mid(where) : QString());
    }
  }
  for (const QSqlRecord& r :
       rows(db, QStringLiteral(
                    "select name, tbl_name, sql from sqlite_master where type = 'trigger' order by name")))
    out << QStringLiteral("trigger %1 on %2: %3")
               .arg(r.value(0).toString(), r.value(1).toString(), r.value(2).toString());
  return out;
}

QStringList schemaOfFile(const QString& file) {
  QStringList out;
  withFile(file, [&](const QSqlDatabase& db) { out = schemaOf(db); });
  return out;
}

QStringList listed(const QSqlDatabase& db, const QString& sql) {
  QStringList out;
  for (const QSqlRecord& r : rows(db, sql)) {
    QStringList fields;
    for (int i = 0; i < r.count(); ++i) fields << r.value(i).toString();
    out << fields.join(QLatin1Char('|'));
  }
  return out;
}

// The search tables hold what a count over the lines gives (a customer, a remark as the lines
// compare them, without ASCII letter case), the walk-in pieces what a fresh build makes, and
// the text index agrees with the lines.
void expectSearchTablesFromTheLines(const QSqlDatabase& db) {
  struct Count {
    const char* table;
    const char* columns;
    const char* lines;
    const char* where;
  };
  const Count counts[] = {
      {"顾客索引", "顾客姓名, 联系电话", "收衣明细", ""},
      {"备注索引", "备注", "收衣明细", "where 备注 is not null"},
      {"商品顾客索引", "会员姓名, 备注2", "商品销售记录", ""},
  };
  for (const Count& c : counts) {
    SCOPED_TRACE(c.table);
    QStringList folded;
    for (const QString& col : QString::fromUtf8(c.columns).split(QStringLiteral(", ")))
      folded << QStringLiteral("lower(%1)").arg(col);
    const QString f = folded.join(QStringLiteral(", "));
    EXPECT_EQ(
        listed(db,
               QStringLiteral("select %1, 行数 from %2 order by 1, 2").arg(f, QString::fromUtf8(c.table))),
        listed(db, QStringLiteral("select %1, count(*) from %2 %3 group by %4 order by 1, 2")
                       .arg(f, QString::fromUtf8(c.lines), QString::fromUtf8(c.where),
                            QString::fromUtf8(c.columns))));
  }
  const QString pieces = QStringLiteral("select 片段, 顾客姓名, 联系电话 from 顾客片段 order by 1, 2, 3");
  const QStringList held = listed(db, pieces);
  {
    Transaction tx(db);
    makeSearchTables(db);
    EXPECT_EQ(held, listed(db, pieces));
    tx.rollback();
  }
  EXPECT_NO_THROW(
      exec(db, QStringLiteral("insert into 行检索 (行检索, rank) values ('integrity-check', 1)")));
}

// Today's shop as the program makes a fresh one.
const QStringList& freshSchema() {
  static const QStringList s = [] {
    Shop fresh;
    return schemaOfFile(fresh.app().databaseFile());
  }();
  return s;
}

// The whole comparison of a file a path left: the schema of a fresh shop, the search tables
// from the lines, and a second open that finds nothing to do.
void expectToday(const QString& file) {
  EXPECT_EQ(schemaOfFile(file), freshSchema());
  withFile(file, [](const QSqlDatabase& db) {
    expectSearchTablesFromTheLines(db);
    EXPECT_TRUE(planShopSchemaUpgrade(db, DerivedTables::KeptWhenCurrent).steps.empty());
    EXPECT_EQ(shopDatabaseFault(db), QString());
  });
}

// What the counter's look-ups find in a shop opened from an earlier version, in the other
// letter case than the rows hold.
void expectLookUpsBlindToLetterCase(const QSqlDatabase& db) {
  // A new operator "AB" is the operator "ab": the form refuses it, the login takes ab's password.
  EXPECT_TRUE(operatorExists(db, QStringLiteral("AB")));
  EXPECT_EQ(storedPassword(db, QStringLiteral("AB")).toString(), QString());
  // The card issue finds "VIP01" taken and "LOST7" lost.
  EXPECT_EQ(rows(db, memberRowsByCard(QStringLiteral("VIP01"))).size(), 1u);
  EXPECT_TRUE(exists(db, lostCardQuery(QStringLiteral("LOST7"))));
  // The hand-out's exact search by card, tag and name.
  EXPECT_EQ(rows(db, handOutExact(HandOutKey::Card, QStringLiteral("VIP01"))).size(), 1u);
  EXPECT_EQ(rows(db, handOutExact(HandOutKey::Tag, QStringLiteral("A01"))).size(), 1u);
  EXPECT_EQ(rows(db, handOutExact(HandOutKey::Name, QStringLiteral("amy"))).size(), 1u);
  // Renaming the tag reaches the open line tagged "a01".
  renameTag(db, QStringLiteral("A01"), QStringLiteral("C03"));
  EXPECT_EQ(value(db, QStringLiteral("select 衣架 from 收衣明细 where id = 1")).toString(),
            QStringLiteral("C03"));
  EXPECT_EQ(value(db, QStringLiteral("select count(*) from 鞋牌 where 鞋牌 = 'C03'")).toInt(), 1);
  // The walk-in finder keeps "Amy" while any of its three spellings is left.
  const auto walkIns = [&] {
    const BoundQuery q = searchWalkIns(QStringLiteral("am"));
    return rows(db, q.sql, q.values).size();
  };
  EXPECT_EQ(walkIns(), 1u);
  EXPECT_EQ(value(db, QStringLiteral("select 行数 from 顾客索引 where 顾客姓名 = 'amy'")).toInt(), 3);
  exec(db, QStringLiteral("update 收衣明细 set 顾客姓名 = '李四' where id = 2"));
  exec(db, QStringLiteral("delete from 收衣明细 where id = 3"));
  EXPECT_EQ(value(db, QStringLiteral("select 行数 from 顾客索引 where 顾客姓名 = 'AMY'")).toInt(), 1);
  EXPECT_EQ(walkIns(), 1u);
  EXPECT_EQ(value(db, QStringLiteral("select 行数 from 备注索引 where 备注 = 'DRY'")).toInt(), 2);
  expectSearchTablesFromTheLines(db);
}

// A shop opened in the program's own way: the test's folder holds `file` as its database.
struct OpenedShop {
  std::unique_ptr<Shop> shop = std::make_unique<Shop>();
  explicit OpenedShop(const QString& file) {
    shop->app().dm().close();
    const QString target = shop->app().databaseFile();
    QFile::remove(target);
    EXPECT_TRUE(QFile::copy(file, target));
    EXPECT_TRUE(openDataModule(shop->app()));
  }
};

// A restore through 数据恢复 of `backup` into a fresh shop; the restored file.
QString restoredThroughTheMenu(Shop& shop, const QString& backup) {
  MainMenu menu(shop.app());
  shop.dialogs().answer(true).answer(true).answer(true).answerOpen(backup);
  menu.click(QStringLiteral("N12"));
  const auto msgs = shop.dialogs().messages();
  EXPECT_EQ(msgs.size(), 1u);
  if (!msgs.empty()) {
    EXPECT_EQ(msgs[0].text, QStringLiteral("恢复数据成功！请您重新运行软件！"));
  }
  return shop.app().databaseFile();
}

}  // namespace

// Every version's shop through every path ends as a fresh shop would be with the same rows.
TEST(SchemaUpgrade, EveryEarlierShopThroughEveryPathEndsAsAFreshShop) {
  const auto versions = everyVersion();
  ASSERT_GE(versions.size(), 8u);
  for (const Version& v : versions) {
    SCOPED_TRACE(v.name.toStdString());
    QTemporaryDir dir;
    const QString earlier = QDir(dir.path()).filePath(QStringLiteral("earlier.db"));
    makeEarlierShop(earlier, v.script);
    QStringList rowsBefore;
    withFile(earlier, [&](const QSqlDatabase& db) {
      rowsBefore = listed(db, QStringLiteral("select * from 收衣明细 order by rid")) +
                   listed(db, QStringLiteral("select * from 操作员 order by rid")) +
                   listed(db, QStringLiteral("select * from sqlite_sequence where name = '服务项目'"));
    });
    const auto rowsNow = [](const QSqlDatabase& db) {
      return listed(db, QStringLiteral("select * from 收衣明细 order by rid")) +
             listed(db, QStringLiteral("select * from 操作员 order by rid")) +
             listed(db, QStringLiteral("select * from sqlite_sequence where name = '服务项目'"));
    };

    {
      SCOPED_TRACE("opened as the live shop");
      OpenedShop opened(earlier);
      Shop& shop = *opened.shop;
      EXPECT_TRUE(shop.dialogs().messages().empty());
      EXPECT_EQ(rowsNow(shop.db()), rowsBefore);
      expectToday(shop.app().databaseFile());
      // Open again: nothing is written.
      const int version = value(shop.db(), QStringLiteral("pragma schema_version")).toInt();
      shop.app().dm().close();
      ASSERT_TRUE(openDataModule(shop.app()));
      EXPECT_EQ(value(shop.db(), QStringLiteral("pragma schema_version")).toInt(), version);
      expectLookUpsBlindToLetterCase(shop.db());

      SCOPED_TRACE("backed up and restored");
      const QString backup = QDir(dir.path()).filePath(QStringLiteral("own.bak"));
      ASSERT_TRUE(backupDatabase(shop.db(), backup));
      Shop other;
      expectToday(restoredThroughTheMenu(other, backup));
    }
    {
      SCOPED_TRACE("restored as a backup");
      Shop shop;
      const QString restored = restoredThroughTheMenu(shop, earlier);
      expectToday(restored);
      withFile(restored, [&](const QSqlDatabase& db) { EXPECT_EQ(rowsNow(db), rowsBefore); });
    }
    {
      SCOPED_TRACE("history deletion");
      OpenedShop opened(earlier);
      deleteHistoryBefore(opened.shop->app(), QDate(2026, 1, 1));
      EXPECT_EQ(value(opened.shop->db(), QStringLiteral("select count(*) from 收衣明细")).toInt(), 4);
      expectToday(opened.shop->app().databaseFile());
    }
    {
      SCOPED_TRACE("initialisation");
      OpenedShop opened(earlier);
      initialiseData(opened.shop->app());
      expectToday(opened.shop->app().databaseFile());
    }
  }
}

// The day-serial look-up of every save reads its one day through an index in a shop of the
// versions that kept it in an index of its own.
TEST(SchemaUpgrade, TheDaySerialLookUpUsesAnIndexAfterARestore) {
  for (const Version& v : everyVersion()) {
    SCOPED_TRACE(v.name.toStdString());
    QTemporaryDir dir;
    const QString earlier = QDir(dir.path()).filePath(QStringLiteral("earlier.db"));
    makeEarlierShop(earlier, v.script);
    Shop shop;
    withFile(restoredThroughTheMenu(shop, earlier), [](const QSqlDatabase& db) {
      const QString plan =
          listed(db, QStringLiteral("explain query plan select max(cast(substr(流水号, 7) as integer)) from "
                                    "收衣明细 where 流水号 like '261212%'"))
              .join(QLatin1Char('\n'));
      EXPECT_TRUE(plan.contains(QLatin1String("USING INDEX")) ||
                  plan.contains(QLatin1String("USING COVERING INDEX")))
          << plan.toStdString();
    });
  }
}

// Values an earlier version let in twice (an operator code and a card number in two letter
// cases, an operator code twice the same) stay as they are: the shop opens and works, the
// administrator is told which values clash and where to mend them, its backups restore, and
// once they are mended the next start makes the unique index and says nothing.
TEST(SchemaUpgrade, ValuesTodaysRulesForbidAreKeptAndTheAdministratorIsTold) {
  QTemporaryDir dir;
  const QString earlier = QDir(dir.path()).filePath(QStringLiteral("earlier.db"));
  makeEarlierShop(earlier, everyVersion().front().script);
  withFile(earlier, [](const QSqlDatabase& db) {
    execScript(db, QStringLiteral(R"(
      insert into 操作员 (操作员, 姓名, 密码) values ('AB', '小B', '');
      insert into 操作员 (操作员, 姓名, 密码) values ('0001', '重复', '');
      insert into 会员信息 (会员卡号, 会员姓名) values ('VIP01', '另一个'))"));
  });
  const QString told = QStringLiteral(
      "数据中有以下内容重复（不区分大小写时相同），软件把它们当作同一个，数据都已保留，但查找和保存时只认其中"
      "一个：\n"
      "操作员编号：0001、0001；AB、ab\n"
      "  请在“操作人员及权限设置”中删除其中一个操作员，需要时以新的编号重新添加。\n"
      "会员卡号：VIP01、vip01\n"
      "  请在“会员档案管理”中改用新卡号（挂失补卡）或删除其中一张卡。\n"
      "改好以后重新运行软件，本提示就不再出现。");

  OpenedShop opened(earlier);
  Shop& shop = *opened.shop;
  const auto msgs = shop.dialogs().takeMessages();
  ASSERT_EQ(msgs.size(), 1u);
  EXPECT_EQ(msgs[0].text, told);
  EXPECT_EQ(msgs[0].icon, Icon::Warning);
  EXPECT_EQ(value(shop.db(), QStringLiteral("select count(*) from 操作员")).toInt(), 4);
  EXPECT_EQ(value(shop.db(), QStringLiteral("select count(*) from 会员信息")).toInt(), 2);
  EXPECT_EQ(collationOf(shop.db(), QStringLiteral("操作员"), QStringLiteral("操作员")),
            QStringLiteral("NOCASE"));
  EXPECT_FALSE(
      exists(shop.db(), QStringLiteral("select 1 from sqlite_master where name = 'ix_操作员_操作员'")));

  // Its backup restores, and the restored shop tells the same.
  const QString backup = QDir(dir.path()).filePath(QStringLiteral("own.bak"));
  ASSERT_TRUE(backupDatabase(shop.db(), backup));
  {
    Shop other;
    restoredThroughTheMenu(other, backup);
    other.app().dm().close();
    other.dialogs().clear();
    ASSERT_TRUE(openDataModule(other.app()));
    const auto again = other.dialogs().takeMessages();
    ASSERT_EQ(again.size(), 1u);
    EXPECT_EQ(again[0].text, told);
  }

  // Mended: one of each pair goes.
  deleteOperator(shop.db(), QStringLiteral("AB"), QStringLiteral("小B"));
  deleteOperator(shop.db(), QStringLiteral("0001"), QStringLiteral("重复"));
  exec(shop.db(), QStringLiteral("delete from 会员信息 where 会员姓名 = '另一个'"));
  shop.app().dm().close();
  ASSERT_TRUE(openDataModule(shop.app()));
  EXPECT_TRUE(shop.dialogs().takeMessages().empty());
  expectToday(shop.app().databaseFile());
}

// Another program holding the file: the upgrade is refused once after the usual wait with the
// held-file sentence, and the file stays as the earlier version left it; the next start does it.
TEST(SchemaUpgrade, AFileHeldByAnotherProgramIsRefusedUnchanged) {
  QTemporaryDir dir;
  const QString earlier = QDir(dir.path()).filePath(QStringLiteral("earlier.db"));
  makeEarlierShop(earlier, everyVersion().front().script);
  Shop shop;
  const QString target = shop.app().databaseFile();
  shop.app().dm().close();
  QFile::remove(target);
  ASSERT_TRUE(QFile::copy(earlier, target));
  {
    // Another program in the midst of a write: it reads, but nothing else may write.
    const QString other = QStringLiteral("upgrade-test-other");
    {
      QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), other);
      db.setDatabaseName(target);
      ASSERT_TRUE(db.open());
      exec(db, QStringLiteral("BEGIN IMMEDIATE"));
      EXPECT_FALSE(openDataModule(shop.app()));
      exec(db, QStringLiteral("ROLLBACK"));
      db.close();
    }
    QSqlDatabase::removeDatabase(other);
  }
  const auto msgs = shop.dialogs().takeMessages();
  ASSERT_EQ(msgs.size(), 1u);
  EXPECT_TRUE(msgs[0].text.endsWith(heldFileText())) << msgs[0].text.toStdString();
  EXPECT_EQ(fileBytes(target), fileBytes(earlier));
  ASSERT_TRUE(openDataModule(shop.app()));
  expectToday(target);
}

namespace {

// Every row of the tables `columns` names, by the columns named there, with the tables'
// counters: what an upgrade must carry over unchanged, whatever it adds.
QStringList rowsOfTables(const QSqlDatabase& db, const std::map<QString, QStringList>& columns) {
  QStringList out;
  for (const auto& [table, cols] : columns) {
    QStringList quoted;
    for (const QString& c : cols) quoted << QStringLiteral("\"%1\"").arg(c);
    for (const QString& row :
         listed(db, QStringLiteral("select %1 from \"%2\"").arg(quoted.join(QStringLiteral(", ")), table)))
      out << table + QLatin1Char('|') + row;
    for (const QSqlRecord& r :
         rows(db, QStringLiteral("select seq from sqlite_sequence where name = ? and seq > 0"), {table}))
      out << QStringLiteral("sequence %1 %2").arg(table, r.value(0).toString());
  }
  out.sort();
  return out;
}

std::map<QString, QStringList> columnsOfTables(const QSqlDatabase& db) {
  std::map<QString, QStringList> out;
  for (const QSqlRecord& t : rows(db, QStringLiteral("select name from sqlite_master where type = 'table' "
                                                     "and name not like 'sqlite%' order by name")))
    for (const QSqlRecord& c :
         rows(db, QStringLiteral("select name from pragma_table_info(?)"), {t.value(0).toString()}))
      out[t.value(0).toString()] << c.value(0).toString();
  return out;
}

}  // namespace

// The child opens the earliest version's shop and is killed at its n-th word to the progress
// window of the upgrade (1: as the window shows, later: while the upgrade writes beside it); a
// child that finishes first ends normally. Whatever moment it died at, the file opens whole,
// with the earlier schema or today's and every row as it was, never between; the next open
// upgrades it and it ends as a fresh shop.
TEST(SchemaUpgrade, AKillAtAnyMomentLeavesTheEarlierShopWholeAndTheNextOpenUpgradesIt) {
  QTemporaryDir dir;
  const QString earlier = QDir(dir.path()).filePath(QStringLiteral("earlier.db"));
  makeEarlierShop(earlier, everyVersion().front().script);
  // Members and order lines enough that the upgrade lasts several ticks of the window.
  constexpr int kMembers = 1000, kLines = 5000;
  withFile(earlier, [](const QSqlDatabase& db) {
    Transaction tx(db);
    exec(
        db,
        QStringLiteral("insert into 会员信息 (会员卡号, 会员姓名, 卡内金额) with recursive n(i) as (select 1 "
                       "union all select i + 1 from n where i < ?) select 'm' || i, '会员' || i, i from n"),
        {kMembers});
    exec(db,
         QStringLiteral(
             "insert into 收衣明细 (id, 流水号, 收衣单号, 会员卡号, 顾客姓名, 联系电话, 取走, 撤单标志, "
             "付款情况, 收衣日期, 备注) with recursive n(i) as (select 100 union all select i + 1 "
             "from n where i < ?) select i, '261201' || (10000 + i), i, 'm' || (i % ?), '顾客' || "
             "(i % 997), '138' || (10000000 + i), i % 2, '否', '已付款', '2026-12-01', '备注' || "
             "(i % 13) from n"),
         {kLines + 99, kMembers});
    tx.commit();
  });
  const QStringList earlierSchema = schemaOfFile(earlier);
  std::map<QString, QStringList> columns;
  QStringList rowsBefore;
  withFile(earlier, [&](const QSqlDatabase& db) {
    columns = columnsOfTables(db);
    rowsBefore = rowsOfTables(db, columns);
  });
  ASSERT_NE(earlierSchema, freshSchema());

  int killedWhileUpgrading = 0;
  // 0: never killed, the upgrade ends.
  for (const int killAt : {1, 2, 4, 7, 0}) {
    SCOPED_TRACE(QStringLiteral("killed at step %1").arg(killAt).toStdString());
    const QString file = QDir(dir.path()).filePath(QStringLiteral("shop.db"));
    QFile::remove(file);
    ASSERT_TRUE(QFile::copy(earlier, file));
    const int rc = runInChild({}, [&] {
      // A child that hangs ends on its own and fails the test.
      ::alarm(30);
      int steps = 0;
      LongWork::setWatcher([&](LongWork::Step, const QString&) {
        if (++steps == killAt) ::kill(::getpid(), SIGKILL);
      });
      TDM1 dm;
      dm.open(file);
      return 0;
    });
    ASSERT_TRUE(rc == 0 || rc == 128 + SIGKILL) << rc;
    // A journal left behind: the kill fell inside the upgrade's transaction.
    const bool hotJournal = QFileInfo(file + QStringLiteral("-journal")).size() > 0;
    if (hotJournal) ++killedWhileUpgrading;

    withFile(file, [&](const QSqlDatabase& db) {
      EXPECT_EQ(value(db, QStringLiteral("pragma integrity_check")).toString(), QStringLiteral("ok"));
    });
    const QStringList schema = schemaOfFile(file);
    if (rc == 0) {
      EXPECT_EQ(schema, freshSchema());
    } else {
      EXPECT_TRUE(schema == earlierSchema || schema == freshSchema());
    }
    if (hotJournal) {
      EXPECT_EQ(schema, earlierSchema);
    }
    withFile(file, [&](const QSqlDatabase& db) { EXPECT_EQ(rowsOfTables(db, columns), rowsBefore); });

    {
      TDM1 next;
      ASSERT_NO_THROW(next.open(file));
    }
    expectToday(file);
    withFile(file, [&](const QSqlDatabase& db) { EXPECT_EQ(rowsOfTables(db, columns), rowsBefore); });
  }
  // The upgrade lasted past the window's first paint, so some kills fell in its middle.
  EXPECT_GT(killedWhileUpgrading, 0);
}
