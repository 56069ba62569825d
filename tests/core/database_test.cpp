#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <limits>
#include <map>
#include <vector>

#include "core/backup.h"
#include "core/dm1.h"
#include "core/schema.h"
#include "core/sql.h"
#include "support/childprocess.h"

using namespace yl;
using namespace yl::test;

namespace {

class ShopDatabase : public ::testing::Test {
 protected:
  QTemporaryDir dir;
  TDM1 dm;
  QString file() const { return QDir(dir.path()).filePath(QStringLiteral("database.db")); }
  void SetUp() override {
    createDatabase(file(), readTextFile(QStringLiteral(YL_INITIAL_SQL)));
    dm.open(file());
  }
  const QSqlDatabase& db() const { return dm.db(); }
};

QStringList columnsOf(const QSqlDatabase& db, const QString& table) {
  QStringList out;
  for (const QSqlRecord& r : rows(db, QStringLiteral("select name from pragma_table_info(?)"), {table}))
    out << r.value(0).toString();
  return out;
}

}  // namespace

TEST_F(ShopDatabase, EveryTableHoldsItsColumns) {
  const std::map<QString, QString> tables = {
      {"收衣单", "收衣单号 收衣经手人"},
      {"收衣明细",
       "技师 技师提成 助理 助理提成 次数 总次数 会员类型 优惠 备注2 付款卡号 付款姓名 备注4 备注5 备注1 照片 "
       "撤单标志 "
       "打印序号 打印 流水号 总折前价格 顾客类型 折前价格 折扣 数量 总价格 附件 id 业务员 取走 预计取衣时间 "
       "衣架 收衣单号 "
       "会员卡号 顾客姓名 联系电话 服装类型 品牌 服装颜色 服务项目 价格 备注 收衣日期 收衣时间 收衣经手人 "
       "付款情况 取衣日期 "
       "取衣时间 取衣经手人 存放位置 备注3 转出打印 转出打印序号 撤单说明"},
      {"会员信息",
       "地址 会员类型 折扣 商品折扣 会员卡号 密码 会员姓名 身份证号 联系电话 卡内金额 起用日期 介绍人 积分"},
      {"会员类型", "会员类型 折扣 商品折扣"},
      {"收款记录", "优惠 卡号 姓名 金额 日期 时间 类别 经手人"},
      {"充值记录", "新卡 会员卡号 姓名 日期 充值金额 经手人 业务员 实收金额 时间 备注"},
      {"流水记录", "会员卡号 会员姓名 增减积分 增减原因 备注 日期 时间 经手人"},
      {"会员刷卡记录", "说明 收衣单号 会员卡号 会员姓名 总金额 收衣日期 收衣时间 收衣经手人"},
      {"挂失记录", "旧卡号 新卡号 会员姓名 原有金额 日期 时间 经手人"},
      {"操作员", "操作员 姓名 密码 1 2 10 35 36 40"},
      {"服装类型",
       "id 储值消费技师提成 储值消费助理提成 计次消费技师提成 计次消费助理提成 支持计次 折算次数 类型拼音 "
       "项目拼音 编号 服务项目 "
       "服装类型 价格 享受折扣"},
      {"服务项目", "id 服务项目 项目拼音"},
      {"服装颜色", "id 服装颜色 拼音"},
      {"品牌", "id 品牌 拼音"},
      {"瑕疵", "id 瑕疵 拼音"},
      {"附件", "id 附件 拼音"},
      {"鞋牌", "id 鞋牌 状态1 状态2"},
      {"商品管理", "商品编号 商品名称 单位 进价 售价 数量 备注1"},
      {"商品入库记录", "商品编号 总进价 总售价 商品名称 单位 进价 售价 数量 日期 经手人 备注"},
      {"商品销售记录",
       "备注3 备注2 备注1 商品编号 时间 付款方式 折扣 折后金额 业务员 编号 会员卡号 会员姓名 总进价 总售价 "
       "商品名称 单位 进价 "
       "售价 数量 日期 经手人"},
      {"用料管理", "编号 用料名称 单位 进价 数量 备注1"},
      {"用料入库记录", "总进价 用料名称 单位 进价 数量 日期 经手人 备注"},
      {"用料支出记录", "备注3 备注2 备注1 时间 编号 总进价 用料名称 单位 进价 数量 日期 经手人 备注"},
      {"日常支出记录", "支出金额 提款人 经手人 支出说明 日期 时间"},
      {"业务员", "业务员"},
      {"技师助理", "姓名 储值消费提成百分比 计次消费提成百分比 类别"},
      {"小票", "店铺 票尾"},
      {"允许欠款", "允许欠款"},
      {"短信设置",
       "用户帐户 用户密码 签名 服务电话 服务微信 消费发 散客消费发 充值发 充值短信 消费短信 生日发 生日短信 "
       "欠费发 欠费短信 "
       "备发1 备发5 短信1 短信5"},
      {"会员参数", "积分比例 计次积分比例 贡献积分 方式"},
  };
  for (const auto& [table, cols] : tables) {
    const QStringList have = columnsOf(db(), table);
    ASSERT_FALSE(have.isEmpty()) << "missing table " << table.toStdString();
    for (const QString& c : cols.split(QLatin1Char(' ')))
      EXPECT_TRUE(have.contains(c)) << table.toStdString() << "." << c.toStdString();
  }
}

TEST_F(ShopDatabase, DeliveredRows) {
  EXPECT_EQ(value(db(), QStringLiteral("select 店铺 || '|' || 票尾 from 小票")).toString(),
            QStringLiteral("美容美发店|谢谢惠顾！"));
  EXPECT_EQ(value(db(), QStringLiteral("select 允许欠款 from 允许欠款")).toString(), QStringLiteral("是"));
  EXPECT_EQ(value(db(), QStringLiteral("select count(*) from 短信设置")).toInt(), 1);
  EXPECT_EQ(value(db(), QStringLiteral("select 签名 from 短信设置")).toString(), QStringLiteral("您的签名"));
  EXPECT_EQ(value(db(), QStringLiteral(
                            "select 计次积分比例||','||积分比例||','||贡献积分||','||方式 from 会员参数"))
                .toString(),
            QStringLiteral("1.0,1.0,10.0,1.0"));
  EXPECT_EQ(
      value(db(), QStringLiteral("select 折扣 + 商品折扣 from 会员类型 where 会员类型='计次会员'")).toInt(),
      20);

  const auto ops = rows(db(), QStringLiteral("select * from 操作员"));
  ASSERT_EQ(ops.size(), 1u);
  EXPECT_EQ(ops[0].value(QStringLiteral("操作员")).toString(), QStringLiteral("0001"));
  EXPECT_EQ(ops[0].value(QStringLiteral("姓名")).toString(), QStringLiteral("系统管理员"));
  for (int n = 1; n <= 40; ++n) EXPECT_TRUE(ops[0].value(QString::number(n)).toBool()) << n;

  const auto items =
      rows(db(), QStringLiteral("select 服装类型, 价格, 编号, 类型拼音 from 服装类型 order by id"));
  ASSERT_EQ(items.size(), 5u);
  EXPECT_EQ(items[0].value(0).toString(), QStringLiteral("洗发"));
  EXPECT_EQ(items[4].value(0).toString(), QStringLiteral("皮肤护理"));
  EXPECT_EQ(items[4].value(3).toString(), QStringLiteral("PFHL"));
  for (const char* t : {"服务项目", "服装颜色", "品牌", "瑕疵", "附件"})
    EXPECT_GT(value(db(), QStringLiteral("select count(*) from ") + QString::fromUtf8(t)).toInt(), 0) << t;
}

TEST_F(ShopDatabase, NewMemberStartsWithZeroPoints) {
  exec(db(), QStringLiteral("insert into 会员信息(会员卡号, 会员姓名) values (?, ?)"), {"8001", "张三"});
  exec(db(), QStringLiteral("update 会员信息 set 积分 = 积分 + ? where 会员卡号 = ?"), {5, "8001"});
  EXPECT_EQ(value(db(), QStringLiteral("select 积分 from 会员信息 where 会员卡号=?"), {"8001"}).toDouble(),
            5);
}

// The database numbers new price-list, pick-list, tag and material rows in insertion order
// and never hands out the number of a deleted row again, so a list or an edit that still
// holds an old number can never reach a newer row.
TEST_F(ShopDatabase, NewRowsAreNumberedInOrderAndNumbersAreNeverReused) {
  const struct {
    const char* table;
    const char* key;
    const char* name;
  } cases[] = {
      {"服装类型", "id", "服装类型"}, {"服务项目", "id", "服务项目"},   {"服装颜色", "id", "服装颜色"},
      {"品牌", "id", "品牌"},         {"瑕疵", "id", "瑕疵"},           {"附件", "id", "附件"},
      {"鞋牌", "id", "鞋牌"},         {"用料管理", "编号", "用料名称"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.table);
    const QString table = QString::fromUtf8(c.table), key = QString::fromUtf8(c.key),
                  name = QString::fromUtf8(c.name);
    const auto insert = [&](const QString& v) {
      exec(db(), QStringLiteral("insert into \"%1\" (\"%2\") values (?)").arg(table, name), {v});
      return value(db(), QStringLiteral("select \"%1\" from \"%2\" where \"%3\" = ?").arg(key, table, name),
                   {v})
          .toLongLong();
    };
    const qint64 a = insert(QStringLiteral("甲")), b = insert(QStringLiteral("乙"));
    EXPECT_GT(b, a);
    exec(db(), QStringLiteral("delete from \"%1\" where \"%2\" = ?").arg(table, key), {b});
    EXPECT_GT(insert(QStringLiteral("丙")), b);
  }
}

TEST_F(ShopDatabase, TextIsStoredExactlyAsTyped) {
  const QString tricky = QStringLiteral("O'Brien \"50%\" \\n _ ；，。' or '1'='1");
  exec(db(), QStringLiteral("insert into 业务员(业务员) values (?)"), {tricky});
  EXPECT_EQ(value(db(), QStringLiteral("select 业务员 from 业务员 where 业务员 = ?"), {tricky}).toString(),
            tricky);
  EXPECT_EQ(value(db(), QStringLiteral("select count(*) from 业务员")).toInt(), 1);
}

TEST_F(ShopDatabase, RolledBackTransactionLeavesNothing) {
  {
    Transaction tx(db());
    exec(db(), QStringLiteral("insert into 收衣单(收衣单号, 收衣经手人) values (?, ?)"), {1, "0001"});
    EXPECT_THROW(exec(db(), QStringLiteral("insert into 没有这个表(x) values (?)"), {1}), DbError);
  }  // not committed: rolled back
  EXPECT_EQ(value(db(), QStringLiteral("select count(*) from 收衣单")).toInt(), 0);
  {
    Transaction tx(db());
    exec(db(), QStringLiteral("insert into 收衣单(收衣单号, 收衣经手人) values (?, ?)"), {2, "0001"});
    tx.commit();
  }
  EXPECT_EQ(value(db(), QStringLiteral("select count(*) from 收衣单")).toInt(), 1);
}

TEST_F(ShopDatabase, NoFigureOutOfRangeIsEverWritten) {
  exec(db(), QStringLiteral("insert into 会员信息(会员卡号, 卡内金额) values (?, ?)"), {"1", 50.0});
  for (const double v :
       {std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN(), 1e20, -1e20}) {
    Transaction tx(db());
    EXPECT_THROW(exec(db(), QStringLiteral("update 会员信息 set 卡内金额 = ? where 会员卡号 = ?"), {v, "1"}),
                 DbError)
        << v;
  }
  EXPECT_EQ(value(db(), QStringLiteral("select 卡内金额 from 会员信息")).toDouble(), 50.0);
}

// The card, order and name lookups and the date filters of the lists and reports.
TEST_F(ShopDatabase, LookupsAndDateFiltersUseAnIndex) {
  const struct {
    const char* sql;
    const char* index;
  } cases[] = {
      {"select * from 收衣明细 where 收衣日期 between ? and ?", "ix_收衣明细_收衣日期"},
      {"select * from 收衣明细 where (流水号=?) or (收衣单号=?)", "ix_收衣明细_收衣单号"},
      {"select max(流水号) from 收衣明细 where 流水号 like '260305%'",
       "ix_收衣明细_流水号 (流水号>? AND 流水号<?)"},
      {"select * from 操作员 where 操作员=?", "ix_操作员_操作员 (操作员=?)"},
      {"select * from 会员信息 where 会员卡号=? and 密码=?", "ix_会员信息_会员卡号 (会员卡号=?)"},
      {"select distinct 服务项目 from 服装类型 order by 服务项目", "ix_服装类型_服务项目"},
      {"select * from 收衣明细 where (撤单标志=?) and (付款情况=?)", "ix_收衣明细_付款情况"},
      {"select * from 会员信息 where 会员卡号=?", "ix_会员信息_会员卡号"},
      {"select 旧卡号 from 挂失记录 where 旧卡号=?", "ix_挂失记录_旧卡号"},
      {"select sum(金额) from 收款记录 where 日期 between ? and ?", "ix_收款记录_日期"},
      {"select * from 充值记录 where (日期 between ? and ?) and (新卡=?)", "ix_充值记录_日期"},
      {"select * from 流水记录 where 日期 between ? and ?", "ix_流水记录_日期"},
      {"select * from 商品入库记录 where (商品编号=?) or (商品名称=?)", "ix_商品入库记录_商品名称"},
      {"select * from 商品销售记录 where (商品编号=?) or (商品名称=?)", "ix_商品销售记录_商品编号"},
      {"select * from 用料支出记录 where (用料名称=?) and (日期 between ? and ?)",
       "ix_用料支出记录_用料名称"},
      {"select * from 用料入库记录 where 用料名称=?", "ix_用料入库记录_用料名称"},
      {"select * from 服装类型 where 服务项目=?", "ix_服装类型_服务项目"},
      {"select * from 技师助理 where 类别=? order by 姓名", "ix_技师助理_类别"},
      // The hand-out's quick find reads the open lines only, not every line ever taken in.
      {"select * from 收衣明细 where ((会员卡号 like '%13%') or (顾客姓名 like '%13%') or (联系电话 like "
       "'%13%') or (衣架 like '%13%')) and (取走 = 0) and (撤单标志 = '否') and ((备注2 = '未转出') or "
       "(备注2 = '已经转回')) "
       "order by +收衣单号 desc",
       "ix_收衣明细_未取"},
  };
  for (const auto& c : cases) {
    const QString sql = QString::fromUtf8(c.sql);
    const Values values(sql.count(QLatin1Char('?')), QStringLiteral("2026-01-01"));
    QString text;
    for (const auto& r : rows(db(), QStringLiteral("explain query plan ") + sql, values))
      text += r.value(QStringLiteral("detail")).toString();
    EXPECT_TRUE(text.contains(QString::fromUtf8(c.index))) << c.sql << ": " << text.toStdString();
  }
}

TEST(DataModule, RefusesMissingGarbageAndForeignFilesWithoutCreatingAnything) {
  QTemporaryDir dir;
  QDir d(dir.path());
  TDM1 dm;
  const QString missing = d.filePath(QStringLiteral("none.db"));
  EXPECT_THROW(dm.open(missing), DbOpenError);
  EXPECT_FALSE(QFile::exists(missing));

  const QString garbage = d.filePath(QStringLiteral("garbage.db"));
  {
    QFile f(garbage);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(4096, 'x'));
  }
  EXPECT_THROW(dm.open(garbage), DbOpenError);
  EXPECT_FALSE(TDM1::isShopDatabase(garbage));

  const QString foreign = d.filePath(QStringLiteral("foreign.db"));
  createDatabase(foreign, QStringLiteral("create table other(x integer);"));
  EXPECT_THROW(dm.open(foreign), DbOpenError);
  EXPECT_FALSE(TDM1::isShopDatabase(foreign));
  EXPECT_FALSE(dm.isOpen());

  const QString good = d.filePath(QStringLiteral("good.db"));
  createDatabase(good, readTextFile(QStringLiteral(YL_INITIAL_SQL)));
  EXPECT_TRUE(TDM1::isShopDatabase(good));
  EXPECT_NO_THROW(dm.open(good));
  EXPECT_TRUE(dm.isOpen());
}

TEST(Schema, ScriptSplitterRespectsQuotesAndComments) {
  const QStringList s =
      splitScript(QStringLiteral("-- a; comment\ninsert into t values ('a;b');\n"
                                 "insert into \"x;y\" values (1) ; ;"));
  ASSERT_EQ(s.size(), 2);
  EXPECT_TRUE(s[0].contains(QStringLiteral("'a;b'")));
  EXPECT_TRUE(s[1].contains(QStringLiteral("\"x;y\"")));
}

TEST_F(ShopDatabase, BackupIsWholeEvenWhileAQueryIsStillReadingAndReplacesAnOlderCopy) {
  for (int i = 0; i < 300; ++i)
    exec(db(), QStringLiteral("insert into 会员信息(会员卡号) values (?)"), {QString::number(i)});
  const QString target = QDir(dir.path()).filePath(QStringLiteral("copy.bak"));
  {
    QFile old(target);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("an older copy");
  }
  QSqlQuery reading(db());  // a list that has shown its first rows only
  reading.setForwardOnly(true);
  ASSERT_TRUE(reading.exec(QStringLiteral("select * from 会员信息")));
  ASSERT_TRUE(reading.next());
  ASSERT_TRUE(backupDatabase(db(), target));
  reading.finish();

  TDM1 copy;
  copy.open(target);
  EXPECT_EQ(value(copy.db(), QStringLiteral("select count(*) from 会员信息")).toInt(), 300);
  EXPECT_EQ(value(copy.db(), QStringLiteral("pragma integrity_check")).toString(), QStringLiteral("ok"));
  EXPECT_FALSE(backupDatabase(db(), file()));  // never over the live database
  EXPECT_FALSE(backupDatabase(db(), QDir(dir.path()).filePath(QStringLiteral("no/such/folder.bak"))));
}

// One save, one transaction: a procedure that opened its own inside the caller's would
// commit half a booking. The second is refused and the first goes on.
TEST_F(ShopDatabase, ANestedTransactionIsRefused) {
  Transaction outer(db());
  exec(db(), QStringLiteral("insert into 收衣单(收衣单号, 收衣经手人) values (?, ?)"), {3, "0001"});
  EXPECT_THROW(Transaction inner(db()), DbError);
  outer.commit();
  EXPECT_EQ(value(db(), QStringLiteral("select count(*) from 收衣单")).toInt(), 1);
  Transaction again(db());  // a new save after the commit opens its own
  again.rollback();
}

// Change notices come from the connection itself: each commit announces every table it wrote,
// once, after it has finished; a statement outside a transaction announces itself; whatever was
// undone is never announced.
TEST_F(ShopDatabase, ACommitAnnouncesTheTablesItWroteOnceAndARollbackNothing) {
  std::vector<QStringList> heard;
  dm.setChangeListener([&](const QStringList& tables) {
    QStringList sorted = tables;
    sorted.sort();
    heard.push_back(sorted);
  });
  const auto addSalesman = [&](const QString& name) {
    exec(db(), QStringLiteral("insert into 业务员(业务员) values (?)"), {name});
  };
  const QString addOrder = QStringLiteral("insert into 收衣单(收衣单号, 收衣经手人) values (?, ?)");
  {
    Transaction tx(db());
    exec(db(), addOrder, {1, "0001"});
    addSalesman(QStringLiteral("甲"));
    addSalesman(QStringLiteral("乙"));
    EXPECT_TRUE(heard.empty());  // nothing before the commit
    tx.commit();
  }
  EXPECT_EQ(heard, (std::vector<QStringList>{{"业务员", "收衣单"}}));
  heard.clear();

  {
    Transaction tx(db());
    addSalesman(QStringLiteral("丙"));
    tx.rollback();
  }
  {
    Transaction tx(db());
    exec(db(), addOrder, {2, "0001"});
  }  // never committed
  // A statement that fails outside a transaction is undone whole, rows already written included.
  exec(db(), QStringLiteral("create temp trigger full before insert on 收衣单 when new.收衣单号 = 4 "
                            "begin select raise(abort, '磁盘已满'); end"));
  EXPECT_THROW(exec(db(), addOrder + QStringLiteral(", (?, ?)"), {3, "0001", 4, "0001"}), DbError);
  EXPECT_TRUE(heard.empty());
  EXPECT_EQ(value(db(), QStringLiteral("select count(*) from 收衣单")).toInt(), 1);

  addSalesman(QStringLiteral("丁"));  // outside a transaction: announced at once
  EXPECT_EQ(heard, (std::vector<QStringList>{{"业务员"}}));
  heard.clear();
  exec(db(), QStringLiteral("delete from 业务员"));  // every row at once is still seen
  EXPECT_EQ(heard, (std::vector<QStringList>{{"业务员"}}));
  EXPECT_EQ(value(db(), QStringLiteral("select count(*) from 业务员")).toInt(), 0);
  heard.clear();
  exec(db(), QStringLiteral("delete from 业务员"));  // nothing left to delete
  exec(db(), QStringLiteral("drop table 挂失记录"));
  EXPECT_TRUE(heard.empty());
  EXPECT_FALSE(exists(db(), QStringLiteral("select 1 from sqlite_master where name = '挂失记录'")));
}

// Whoever hears a notice may save again at once: the commit that announced it is over.
TEST_F(ShopDatabase, AListenerMaySaveInsideTheNotice) {
  QStringList heard;
  dm.setChangeListener([&](const QStringList& tables) {
    heard << tables;
    if (!tables.contains(QStringLiteral("收衣单"))) return;
    Transaction tx(db());
    exec(db(), QStringLiteral("insert into 业务员(业务员) values (?)"), {QStringLiteral("甲")});
    tx.commit();
  });
  {
    Transaction tx(db());
    exec(db(), QStringLiteral("insert into 收衣单(收衣单号, 收衣经手人) values (?, ?)"), {1, "0001"});
    tx.commit();
  }
  EXPECT_EQ(heard, QStringList({"收衣单", "业务员"}));
  EXPECT_EQ(value(db(), QStringLiteral("select count(*) from 业务员")).toInt(), 1);
  Transaction again(db());  // nothing was left open
  again.rollback();
}

// Every text of the shop compares and sorts without ASCII letter case, whichever table and
// column it is in; only the two passwords must match exactly.
TEST_F(ShopDatabase, TextComparesWithoutLetterCaseExceptPasswords) {
  const QStringList exact = {QStringLiteral("会员信息.密码"), QStringLiteral("操作员.密码")};
  int textColumns = 0;
  int filler = 0;  // a value of its own for each other column a row must have
  for (const QSqlRecord& t :
       rows(db(), QStringLiteral("select name, sql like '%WITHOUT ROWID' from sqlite_master "
                                 "where type='table' and name not like 'sqlite%'"))) {
    const QString table = t.value(0).toString();
    const bool withoutRowid = t.value(1).toBool();
    const auto columns =
        rows(db(), QStringLiteral("select name, type, \"notnull\", dflt_value from pragma_table_info(?)"),
             {table});
    for (const QSqlRecord& c : columns) {
      if (c.value(1).toString() != QLatin1String("TEXT")) continue;
      ++textColumns;
      const QString column = c.value(0).toString(), name = table + QLatin1Char('.') + column;
      QStringList names = {QLatin1Char('"') + column + QLatin1Char('"')};
      Values values = {QStringLiteral("vip01")};
      for (const QSqlRecord& other : columns)
        if (other.value(0).toString() != column && other.value(2).toBool() && other.value(3).isNull()) {
          names << QLatin1Char('"') + other.value(0).toString() + QLatin1Char('"');
          values << QVariant(++filler);
        }
      exec(db(),
           QStringLiteral("insert into \"%1\" (%2) values (%3)")
               .arg(table, names.join(QLatin1Char(',')),
                    QStringList(names.size(), QStringLiteral("?")).join(QLatin1Char(','))),
           values);
      const QString sameRow =
          withoutRowid ? QStringLiteral("1") : QStringLiteral("rowid = last_insert_rowid()");
      const bool same = exists(
          db(), QStringLiteral("select 1 from \"%1\" where %3 and \"%2\" = ?").arg(table, column, sameRow),
          {"VIP01"});
      EXPECT_EQ(same, !exact.contains(name)) << name.toStdString();
    }
  }
  EXPECT_GT(textColumns, 150);
}

TEST_F(ShopDatabase, OperatorCodesAndCardNumbersAreTheSameWhateverTheirCase) {
  exec(db(), QStringLiteral("insert into 操作员 (操作员, 姓名, 密码) values (?, ?, ?)"),
       {"AB", "小王", "Pass"});
  EXPECT_THROW(exec(db(), QStringLiteral("insert into 操作员 (操作员, 姓名) values (?, ?)"), {"ab", "小李"}),
               DbError);
  EXPECT_EQ(value(db(), QStringLiteral("select count(*) from 操作员 where 操作员 = ?"), {"aB"}).toInt(), 1);
  // The password is compared exactly.
  EXPECT_FALSE(
      exists(db(), QStringLiteral("select 1 from 操作员 where 操作员 = ? and 密码 = ?"), {"ab", "pass"}));
  EXPECT_TRUE(
      exists(db(), QStringLiteral("select 1 from 操作员 where 操作员 = ? and 密码 = ?"), {"ab", "Pass"}));

  for (const char* card : {"VIP01", "b2", "a1", "B2", "vip01"})
    exec(db(), QStringLiteral("insert into 收衣明细 (会员卡号) values (?)"), {card});
  EXPECT_EQ(
      value(db(), QStringLiteral("select count(*) from 收衣明细 where 会员卡号 = ?"), {"vip01"}).toInt(), 2);
  EXPECT_EQ(value(db(), QStringLiteral("select count(distinct 会员卡号) from 收衣明细")).toInt(), 3);
  QStringList groups;
  for (const QSqlRecord& r :
       rows(db(), QStringLiteral("select count(*) from 收衣明细 group by 会员卡号 order by 会员卡号")))
    groups << r.value(0).toString();
  EXPECT_EQ(groups, (QStringList{"1", "2", "2"}));  // a1, then b2/B2, then VIP01/vip01
}

namespace {

// A database file in its own folder, with modes a test sets; the folder is reachable by nobody.
struct GuardedDatabase {
  QTemporaryDir dir;
  QString folder, file;
  GuardedDatabase(mode_t folderMode, mode_t fileMode) {
    folder = QDir(dir.path()).filePath(QStringLiteral("database"));
    file = QDir(folder).filePath(QStringLiteral("database.db"));
    createDatabase(file, readTextFile(QStringLiteral(YL_INITIAL_SQL)));
    ::chmod(QFile::encodeName(dir.path()).constData(), 0755);
    ::chmod(QFile::encodeName(folder).constData(), folderMode);
    ::chmod(QFile::encodeName(file).constData(), fileMode);
  }
};

}  // namespace

// A file or folder the program may not write is refused at once, not at the first save.
TEST(DataModule, RefusesADatabaseThatCannotBeWritten) {
  const struct {
    const char* what;
    mode_t folder, file;
    bool opens;
  } cases[] = {
      {"file and folder writable", 0777, 0666, true},
      {"file read-only", 0777, 0644, false},
      {"folder read-only", 0755, 0666, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    GuardedDatabase g(c.folder, c.file);
    const int rc = runInChild({.asNobody = true}, [&] {
      if (!TDM1::isShopDatabase(g.file)) return 3;  // it must be readable: only writing fails
      TDM1 dm;
      try {
        dm.open(g.file);
      } catch (const DbOpenError&) {
        return 1;
      }
      exec(dm.db(), QStringLiteral("insert into 会员信息 (会员卡号) values (?)"), {"8001"});
      return 0;
    });
    EXPECT_EQ(rc, c.opens ? 0 : 1);
    // Nothing was left behind by the check.
    EXPECT_EQ(QDir(g.folder).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("database.db")});
  }
}

// A backup killed part-way, or cut short by a full disk, leaves the previous backup of that
// name whole; the temporary copy a killed backup leaves is removed by the next backup.
TEST_F(ShopDatabase, AnInterruptedBackupKeepsTheOldCopyAndTheNextBackupClearsItsLeftovers) {
  {
    Transaction tx(db());
    for (int i = 0; i < 3000; ++i)
      exec(db(), QStringLiteral("insert into 会员信息 (会员卡号, 地址) values (?, ?)"),
           {QString::number(i), QString(60, QChar(0x8def))});
    tx.commit();
  }
  const QDir backups(QDir(dir.path()).filePath(QStringLiteral("backup")));
  ASSERT_TRUE(QDir().mkpath(backups.path()));
  const QString target = backups.filePath(QStringLiteral("2026-12-12.bak"));
  ASSERT_TRUE(backupDatabase(db(), target));
  exec(db(), QStringLiteral("insert into 会员信息 (会员卡号) values (?)"), {"new"});
  const qint64 size = QFileInfo(file()).size();
  ASSERT_GT(size, 512 * 1024);

  for (const bool killed : {false, true}) {
    SCOPED_TRACE(killed ? "killed" : "full disk");
    const int rc = runInChild({.fileSizeLimit = size / 2, .killedAtLimit = killed},
                              [&] { return backupDatabase(db(), target) ? 0 : 1; });
    EXPECT_EQ(rc, killed ? 128 + SIGXFSZ : 1);
    TDM1 copy;
    copy.open(target);
    EXPECT_EQ(value(copy.db(), QStringLiteral("pragma integrity_check")).toString(), QStringLiteral("ok"));
    EXPECT_EQ(value(copy.db(), QStringLiteral("select count(*) from 会员信息")).toInt(), 3000);
  }
  // The killed backup left its temporary copy behind.
  EXPECT_GT(backups.entryList(QDir::Files | QDir::Hidden).size(), 1);

  ASSERT_TRUE(backupDatabase(db(), target));
  EXPECT_EQ(backups.entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("2026-12-12.bak")});
  TDM1 copy;
  copy.open(target);
  EXPECT_EQ(value(copy.db(), QStringLiteral("select count(*) from 会员信息")).toInt(), 3001);
}

// The schema a restore checks against is the one new shops are made from, and a new shop
// passes that check.
TEST_F(ShopDatabase, ANewShopIsWholeByTheSchemaTheProgramCarries) {
  EXPECT_EQ(shopSchemaScript(), readTextFile(QStringLiteral(YL_INITIAL_SQL)));
  QStringList tables, carried;
  for (const QSqlRecord& r :
       rows(db(), QStringLiteral("select name from sqlite_master where type = 'table' and "
                                 "name <> 'sqlite_sequence' order by name")))
    if (!derivedTables().contains(r.value(0).toString())) tables << r.value(0).toString();
  for (const auto& [table, columns] : shopSchema()) carried << table;
  carried.sort();
  EXPECT_EQ(carried, tables);
  EXPECT_EQ(shopSchema().at(QStringLiteral("操作员")), columnsOf(db(), QStringLiteral("操作员")));
  EXPECT_EQ(shopDatabaseFault(db()), QString());
}

// A write meant for one row that finds none (or more) refuses with the caller's own words and
// its transaction writes nothing, the statements before it included.
TEST_F(ShopDatabase, AWriteThatMissesItsRowsIsRefusedWithItsOwnTextAndLeavesNothing) {
  exec(db(), QStringLiteral("insert into 收衣单(收衣单号, 收衣经手人) values (?, ?)"), {1, "0001"});
  exec(db(), QStringLiteral("insert into 收衣单(收衣单号, 收衣经手人) values (?, ?)"), {2, "0001"});
  const QString gone = QStringLiteral("这张收衣单已经不存在！");
  struct Case {
    QString where;
    int expected;
  } cases[] = {{QStringLiteral("收衣单号 = 9"), 1},
               {QStringLiteral("收衣单号 > 0"), 1},
               {QStringLiteral("收衣单号 = 1"), 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.where.toStdString());
    Transaction tx(db());
    exec(db(), QStringLiteral("insert into 收衣单(收衣单号, 收衣经手人) values (?, ?)"), {3, "0001"});
    try {
      execExpecting(db(), QStringLiteral("update 收衣单 set 收衣经手人 = ? where ") + c.where, {"0002"},
                    c.expected, gone);
      ADD_FAILURE() << "not refused";
    } catch (const DataChanged& e) {
      EXPECT_EQ(e.text(), gone);
    }
  }
  EXPECT_EQ(
      value(db(), QStringLiteral("select count(*) from 收衣单 where 收衣单号 = 3 or 收衣经手人 = '0002'"))
          .toInt(),
      0);
  Transaction tx(db());
  EXPECT_EQ(execExpecting(db(), QStringLiteral("update 收衣单 set 收衣经手人 = ? where 收衣单号 > 0"),
                          {"0002"}, 2, gone),
            2);
  tx.commit();
  EXPECT_EQ(value(db(), QStringLiteral("select count(*) from 收衣单 where 收衣经手人 = '0002'")).toInt(), 2);
}

namespace {

// Every index of a database: name -> statement (empty for those a table's key makes).
std::map<QString, QString> indexesOf(const QSqlDatabase& db) {
  std::map<QString, QString> out;
  for (const QSqlRecord& r :
       rows(db, QStringLiteral("select name, sql from sqlite_master where type = 'index'")))
    out[r.value(0).toString()] = r.value(1).toString();
  return out;
}

}  // namespace

// Indexes that earlier schemas made, or that came from elsewhere, give way to the delivered
// set; the indexes of the search tables and those a table's key makes stay.
TEST_F(ShopDatabase, IndexesAreBroughtToTheDeliveredSet) {
  const auto delivered = indexesOf(db());
  exec(db(), QStringLiteral("create table 备忘 (t text unique)"));  // a key index of its own
  exec(db(), QStringLiteral("create index ix_备忘 on 备忘 (t)"));   // on a table not the shop's
  const auto withOthers = indexesOf(db());

  const struct {
    const char* what;
    const char* change;
  } cases[] = {
      {"one dropped in an earlier schema",
       R"(create index "ix_收衣明细_流水号_日" on "收衣明细"("流水号" collate nocase))"},
      {"an unknown unique one that would refuse saves",
       "create unique index 会员姓名唯一 on 会员信息 (会员姓名)"},
      {"a delivered one missing", R"(drop index "ix_收衣明细_未取")"},
      {"a delivered name made otherwise", R"(drop index "ix_操作员_操作员"; )"
                                          R"(create index "ix_操作员_操作员" on "操作员"("操作员"))"},
      {"a delivered name on another table",
       R"(drop index "ix_会员信息_会员卡号"; create index "ix_会员信息_会员卡号" on 备忘 (t))"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    execScript(db(), QString::fromUtf8(c.change));
    ASSERT_NE(indexesOf(db()), withOthers);
    EXPECT_TRUE(upgradeShopSchema(db(), DerivedTables::KeptWhenCurrent));
    EXPECT_EQ(indexesOf(db()), withOthers);
  }
  exec(db(), QStringLiteral("drop table 备忘"));
  EXPECT_EQ(indexesOf(db()), delivered);

  // Nothing differs: nothing is written.
  const int version = value(db(), QStringLiteral("pragma schema_version")).toInt();
  EXPECT_FALSE(upgradeShopSchema(db(), DerivedTables::KeptWhenCurrent));
  EXPECT_EQ(value(db(), QStringLiteral("pragma schema_version")).toInt(), version);
}

// Rows that break a delivered unique index (one operator code twice, as the earliest shops
// allowed): the rows stay, every other index is brought to the delivered set, the unique one
// waits, and the administrator is told which codes clash. Once one of them is gone the next
// upgrade makes the index.
TEST_F(ShopDatabase, AUniqueIndexTheRowsBreakWaitsUntilTheRowsAreMended) {
  const auto delivered = indexesOf(db());
  EXPECT_EQ(shopValueClashes(db()), QString());
  execScript(db(), QStringLiteral(R"(drop index "ix_操作员_操作员"; )"
                                  R"(create index "ix_操作员_操作员" on "操作员"("操作员"); )"
                                  R"(create index 多余 on 会员信息 (会员姓名); )"
                                  R"(insert into 操作员 (操作员, 姓名) values ('0001', '重复'); )"
                                  R"(insert into 操作员 (操作员, 姓名) values ('ab', '甲'); )"
                                  R"(insert into 操作员 (操作员, 姓名) values ('AB', '乙'))"));
  EXPECT_NO_THROW(upgradeShopSchema(db(), DerivedTables::KeptWhenCurrent));
  auto without = delivered;
  without.erase(QStringLiteral("ix_操作员_操作员"));
  EXPECT_EQ(indexesOf(db()), without);
  EXPECT_EQ(value(db(), QStringLiteral("select count(*) from 操作员")).toInt(), 4);
  const QString told = shopValueClashes(db());
  EXPECT_TRUE(told.contains(QStringLiteral("操作员编号：0001、0001；AB、ab"))) << told.toStdString();
  EXPECT_TRUE(told.contains(QStringLiteral("操作人员及权限设置"))) << told.toStdString();
  // Nothing more to do while they clash: nothing is written.
  EXPECT_FALSE(upgradeShopSchema(db(), DerivedTables::KeptWhenCurrent));

  exec(db(), QStringLiteral("delete from 操作员 where 姓名 in ('重复', '乙')"));
  EXPECT_EQ(shopValueClashes(db()), QString());
  EXPECT_TRUE(upgradeShopSchema(db(), DerivedTables::KeptWhenCurrent));
  EXPECT_EQ(indexesOf(db()), delivered);
}

// A shop made before the open-item and arrears indexes gets them when it is opened, declared
// as a new shop declares them, so its backups stay the program's own.
TEST_F(ShopDatabase, AShopFromBeforeTheListIndexesGetsThemOnOpen) {
  const auto indexSql = [this](const QString& name) {
    return value(db(), QStringLiteral("select sql from sqlite_master where type = 'index' and name = ?"),
                 {name})
        .toString();
  };
  const QStringList names = {QStringLiteral("ix_收衣明细_未取"), QStringLiteral("ix_收衣明细_欠款")};
  QStringList delivered;
  for (const QString& n : names) delivered << indexSql(n);
  for (const QString& n : names) exec(db(), QStringLiteral("drop index \"%1\"").arg(n));
  dm.close();
  dm.open(file());
  for (qsizetype i = 0; i < names.size(); ++i)
    EXPECT_EQ(indexSql(names[i]), delivered[i]) << names[i].toStdString();
  EXPECT_EQ(foreignSchemaObject(db()), QString());
}
