// The intake's search tables stay equal to "select distinct" over the order lines through
// every kind of change, and are made again when a database lacks them.
#include "core/searchtables.h"

#include <gtest/gtest.h>

#include "core/sql.h"
#include "support/shop.h"

using namespace yl;
using namespace yl::test;

namespace {

QStringList listOf(const QSqlDatabase& db, const QString& sql) {
  QStringList l;
  for (const auto& r : rows(db, sql)) {
    QStringList fields;
    for (int i = 0; i < r.count(); ++i)
      fields << (r.value(i).isNull() ? QStringLiteral("<null>") : r.value(i).toString());
    l << fields.join(QLatin1Char('|'));
  }
  l.sort(Qt::CaseInsensitive);
  return l;
}

// Equal to "select distinct" up to which spelling stands for values differing only in
// letter case (the database picks any), and every spelling shown is one a line has.
void expectInStep(const QSqlDatabase& db, const char* step) {
  auto lower = [](QStringList l) {
    for (QString& s : l) s = s.toLower();
    return l;
  };
  const QStringList customers = listOf(db, QStringLiteral("select 顾客姓名, 联系电话 from 顾客索引"));
  EXPECT_EQ(lower(customers),
            lower(listOf(db, QStringLiteral("select distinct 顾客姓名, 联系电话 from 收衣明细"))))
      << step;
  const QStringList remarks = listOf(db, QStringLiteral("select 备注 from 备注索引 where 备注 <> ''"));
  EXPECT_EQ(lower(remarks),
            lower(listOf(db, QStringLiteral("select distinct 备注 from 收衣明细 where 备注 <> ''"))))
      << step;
  const QStringList spelled = listOf(
      db, QStringLiteral(
              "select coalesce(顾客姓名, '<null>') || '|' || coalesce(联系电话, '<null>') from 收衣明细"));
  for (const QString& c : customers) EXPECT_TRUE(spelled.contains(c)) << step << ": " << c.toStdString();
}

}  // namespace

TEST(SearchTables, FollowEveryChangeOfTheLines) {
  Shop shop;
  const QSqlDatabase& db = shop.db();
  struct Step {
    const char* what;
    const char* sql;
  };
  const Step steps[] = {
      {"lines taken in",
       "insert into 收衣明细 (顾客姓名, 联系电话, 备注) values ('张三', '111', '加急'), ('张三', '111', "
       "'起球'), "
       "('李四', NULL, NULL), (NULL, '222', ''), ('ab', '9', '加急'), ('AB', '9', 'X')"},
      {"a name renamed at hand-out",
       "update 收衣明细 set 顾客姓名 = '张三丰' where 顾客姓名 = '张三' and 备注 = '加急'"},
      {"a phone added", "update 收衣明细 set 联系电话 = '333' where 顾客姓名 = '李四'"},
      {"letter case changed", "update 收衣明细 set 顾客姓名 = 'Ab' where 顾客姓名 = 'ab' and 备注 = '加急'"},
      {"a remark changed", "update 收衣明细 set 备注 = '起球' where 备注 = 'X'"},
      {"a member's lines deleted", "delete from 收衣明细 where 顾客姓名 = '张三丰'"},
      {"history deleted", "delete from 收衣明细 where 联系电话 = '9'"},
      {"everything initialised", "delete from 收衣明细"},
  };
  for (const Step& s : steps) {
    exec(db, QString::fromUtf8(s.sql));
    expectInStep(db, s.what);
  }
  EXPECT_EQ(value(db, QStringLiteral("select count(*) from 顾客索引")).toInt(), 0);
}

TEST(SearchTables, AreMadeAgainFromTheLinesWhenMissing) {
  Shop shop;
  const QSqlDatabase& db = shop.db();
  exec(
      db,
      QStringLiteral(
          "insert into 收衣明细 (顾客姓名, 联系电话, 备注) values ('王五', '1', '旧'), ('王五', '1', '新')"));
  // A backup from before the tables: no triggers, no tables.
  for (const char* t :
       {"顾客索引_新增", "顾客索引_删除", "顾客索引_修改", "备注索引_新增", "备注索引_删除", "备注索引_修改"})
    exec(db, QStringLiteral("drop trigger \"%1\"").arg(QString::fromUtf8(t)));
  exec(db, QStringLiteral("drop table \"备注索引\""));
  exec(db, QStringLiteral("drop table \"顾客索引\""));
  exec(db, QStringLiteral("insert into 收衣明细 (顾客姓名, 联系电话, 备注) values ('赵六', '2', '新')"));
  ensureSearchTables(db);
  expectInStep(db, "rebuilt");
  EXPECT_EQ(value(db, QStringLiteral("select 行数 from 顾客索引 where 顾客姓名 = '王五'")).toInt(), 2);
  exec(db, QStringLiteral("insert into 收衣明细 (顾客姓名, 联系电话, 备注) values ('钱七', '3', '另')"));
  expectInStep(db, "kept again after the rebuild");
  // One trigger lost: everything is made again.
  exec(db, QStringLiteral("drop trigger \"顾客索引_删除\""));
  exec(db, QStringLiteral("delete from 收衣明细 where 顾客姓名 = '钱七'"));
  ensureSearchTables(db);
  expectInStep(db, "one trigger lost");
  exec(db, QStringLiteral("insert into 收衣明细 (顾客姓名, 联系电话, 备注) values ('钱七', '3', '另')"));
  // Whole tables are left as they are.
  ensureSearchTables(db);
  EXPECT_EQ(value(db, QStringLiteral("select count(*) from 顾客索引")).toInt(), 3);
}
