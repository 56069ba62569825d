// The goods sale: the rows a sale writes, the SMS texts, the receipt "商品销售单".
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlRecord>
#include <QTableWidget>
#include <QTest>

#include "core/numbers.h"
#include "platform/datagrid.h"
#include "platform/radiogroup.h"
#include "platform/report.h"
#include "platform/stringgrid.h"
#include "shell/printslip.h"
#include "stock/goods.h"
#include "stock/peijiankucunfrm.h"
#include "stock/peijianrukuchaxunfrm.h"
#include "stock/peijianxiaoshouchaxunfrm.h"
#include "stock/stockhelpers.h"
#include "support/mainwindowfixture.h"
#include "support/seed.h"

using namespace yl;
using namespace yl::test;

namespace {

double number(Shop& shop, const QString& sql, const Values& values = {}) {
  return value(shop.db(), sql, values).toDouble();
}

GoodsSaleLine line(const char* code, const char* name, double price, double quantity,
                   const char* staff = "") {
  return {QString::fromUtf8(code),
          QString::fromUtf8(name),
          QStringLiteral("瓶"),
          QString::fromUtf8(staff),
          price,
          quantity};
}

GoodsSaleInput memberSale(std::vector<GoodsSaleLine> lines, double discount = 10) {
  GoodsSaleInput in;
  in.member = true;
  in.card = QStringLiteral("V001");
  in.name = QStringLiteral("张三");
  in.phone = QStringLiteral(" 13800000000 ");
  in.discount = discount;
  in.date = QDate(2026, 12, 11);
  in.now = QDateTime(QDate(2026, 12, 12), QTime(10, 30, 5));
  in.operatorCode = QStringLiteral("0002");
  in.lines = std::move(lines);
  return in;
}

QString save(Shop& shop, const GoodsSaleInput& in) {
  Transaction tx(shop.db());
  const QString number = saveGoodsSale(shop.db(), tx, in);
  tx.commit();
  return number;
}

}  // namespace

TEST(GoodsSaleRules, MemberSaleWritesPointsOfTheTotalAndEveryLine) {
  Shop shop;
  seed::Seed s(shop.db());
  s.goods({.code = "G001", .name = u8("洗发水"), .cost = 15, .price = 25, .quantity = 10});
  s.goods({.code = "G002", .name = u8("梳子"), .cost = 2, .price = 5, .quantity = 1});
  s.member({.card = "V001", .name = u8("张三"), .balance = 20});
  // 2 x 25 + 1 x 5 = 55, at 9 tenths 49.5; the card's side is the card payment's.
  const GoodsSaleInput in =
      memberSale({line("G001", "洗发水", 25, 2, "小王"), line("G002", "梳子", 5, 1)}, 9);
  const GoodsSaleTotals t = goodsSaleTotals(shop.db(), in);
  EXPECT_DOUBLE_EQ(t.total, 55);
  EXPECT_DOUBLE_EQ(t.discounted, 49.5);
  EXPECT_DOUBLE_EQ(t.points, 50);  // one yuan a point, rounded half up
  const QString saleNumber = save(shop, in);
  EXPECT_EQ(saleNumber, "0000000001");

  EXPECT_DOUBLE_EQ(number(shop, "select 积分 from 会员信息"), 50);
  EXPECT_DOUBLE_EQ(number(shop, "select 数量 from 商品管理 where 商品编号 = 'G001'"), 8);
  EXPECT_DOUBLE_EQ(number(shop, "select 数量 from 商品管理 where 商品编号 = 'G002'"), 0);

  const auto lines = rows(shop.db(), "select * from 商品销售记录 order by rid");
  ASSERT_EQ(lines.size(), 2u);
  const QSqlRecord& a = lines[0];
  EXPECT_EQ(a.value("编号").toString(), saleNumber);
  EXPECT_EQ(lines[1].value("编号").toString(), saleNumber);
  EXPECT_EQ(a.value("备注3").toString(), "2026-12-12 10:30:5");
  EXPECT_EQ(a.value("备注2").toString(), "13800000000");
  EXPECT_DOUBLE_EQ(a.value("备注1").toDouble(), 45);  // points of this line's 45
  EXPECT_EQ(a.value("时间").toString(), "10:30:05");
  EXPECT_EQ(a.value("付款方式").toString(), u8("会员"));
  EXPECT_DOUBLE_EQ(a.value("折扣").toDouble(), 9);
  EXPECT_DOUBLE_EQ(a.value("折后金额").toDouble(), 45);
  EXPECT_EQ(a.value("业务员").toString(), u8("小王"));
  EXPECT_EQ(a.value("会员卡号").toString(), "V001");
  EXPECT_EQ(a.value("会员姓名").toString(), u8("张三"));
  EXPECT_DOUBLE_EQ(a.value("进价").toDouble(), 15);
  EXPECT_DOUBLE_EQ(a.value("总进价").toDouble(), 30);
  EXPECT_DOUBLE_EQ(a.value("总售价").toDouble(), 50);
  EXPECT_DOUBLE_EQ(a.value("售价").toDouble(), 25);
  EXPECT_DOUBLE_EQ(a.value("数量").toDouble(), 2);
  EXPECT_EQ(a.value("日期").toString(), "2026-12-11");
  EXPECT_EQ(a.value("经手人").toString(), "0002");
  EXPECT_DOUBLE_EQ(lines[1].value("备注1").toDouble(), 5);  // 4.5 rounds to 5

  const auto points =
      rows(shop.db(), "select 增减积分, 增减原因, 备注, 日期 from 流水记录 where 增减原因 = '商品销售积分'");
  ASSERT_EQ(points.size(), 1u);
  EXPECT_DOUBLE_EQ(points[0].value(0).toDouble(), 50);  // of the total, not the sum of the lines
  EXPECT_EQ(points[0].value(2).toString(), u8("商品销售积分"));
  EXPECT_EQ(points[0].value(3).toString(), "2026-12-11");
  EXPECT_DOUBLE_EQ(number(shop, "select 卡内金额 from 会员信息"), 20);  // debited by the card payment
  EXPECT_EQ(count(shop, "收款记录"), 1);                                // the card issue's only
}

TEST(GoodsSaleRules, WalkInSaleBooksTheTakingsAndCarriesLinePoints) {
  Shop shop;
  seed::Seed s(shop.db());
  s.goods({.code = "G001", .cost = 20, .price = 35, .quantity = 10});
  GoodsSaleInput in = memberSale({line("G001", "洗发水", 35, 2), line("X9", "自带", 12, 1)}, 8);
  in.member = false;
  in.card = QStringLiteral("ignored");
  in.name = QStringLiteral(" 李四 ");
  const QString first = save(shop, in);
  const QString second = save(shop, in);
  EXPECT_EQ(first, "0000000001");
  EXPECT_EQ(second, "0000000002");
  const auto takings =
      rows(shop.db(), "select 姓名, 金额, 类别, 卡号, 优惠, 日期 from 收款记录 order by rid");
  ASSERT_EQ(takings.size(), 2u);
  EXPECT_EQ(takings[0].value(0).toString(), u8("李四"));
  EXPECT_DOUBLE_EQ(takings[0].value(1).toDouble(), 65.6);  // (70 + 12) x 8 / 10
  EXPECT_EQ(takings[0].value(2).toString(), u8("现金-商品销售"));
  EXPECT_TRUE(takings[0].value(3).isNull());
  EXPECT_TRUE(takings[0].value(4).isNull());
  EXPECT_EQ(count(shop, "流水记录"), 0);
  EXPECT_EQ(count(shop, "会员刷卡记录"), 0);
  const auto lines =
      rows(shop.db(), "select 会员卡号, 付款方式, 备注1, 进价, 总进价 from 商品销售记录 order by rid");
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0].value(0).toString(), "");
  EXPECT_EQ(lines[0].value(1).toString(), u8("散客"));
  EXPECT_DOUBLE_EQ(lines[0].value(2).toDouble(), 56);  // 56 yuan of this line
  // A code not in stock saves with 进价 0 and changes no stock.
  EXPECT_DOUBLE_EQ(lines[1].value(3).toDouble(), 0);
  EXPECT_DOUBLE_EQ(lines[1].value(4).toDouble(), 0);
  EXPECT_DOUBLE_EQ(number(shop, "select 数量 from 商品管理"), 6);
  EXPECT_EQ(count(shop, "商品管理"), 1);
}

TEST(GoodsSaleRules, PointsSwitchedOffOrZeroRatioCreditNothing) {
  for (double ratio : {999999999.0, 0.0}) {
    SCOPED_TRACE(ratio);
    Shop shop;
    seed::Seed s(shop.db());
    s.goods({.code = "G001", .price = 50, .quantity = 5});
    s.member({.card = "V001", .balance = 100});
    exec(shop.db(), "update 会员参数 set 积分比例 = ?", {ratio});
    save(shop, memberSale({line("G001", "洗发水", 50, 1)}));
    EXPECT_EQ(count(shop, "流水记录"), 0);
    EXPECT_DOUBLE_EQ(number(shop, "select 备注1 from 商品销售记录"), 0);
    EXPECT_DOUBLE_EQ(number(shop, "select 积分 from 会员信息"), 0);
  }
}

TEST(GoodsSaleRules, SmsTexts) {
  EXPECT_EQ(memberSaleSms(u8("张三"), "V001", QDate(2026, 12, 2), 49.5, 0.5, 50),
            u8("尊敬的张三卡号V001于2026-12-2消费49.5元。余额0.5元。卡内积分：50分。"));
  EXPECT_EQ(walkInSaleSms(u8("李四"), QDate(2026, 12, 2), 65.6),
            u8("尊敬的李四！您于2026-12-2在本店消费65.6元。"));
}

TEST(GoodsSaleSlip, ReceiptAt58mmListsLinesInOrderEnteredWithTotalsAndMember) {
  Shop shop;
  seed::Seed s(shop.db());
  s.goods({.code = "G001", .name = u8("洗发水"), .price = 25, .quantity = 10});
  s.goods({.code = "G002", .name = u8("梳子"), .price = 5, .quantity = 10});
  s.member({.card = "V001", .name = u8("张三"), .balance = 100});
  const QString saleNumber =
      save(shop, memberSale({line("G002", "梳子", 5, 1), line("G001", "洗发水", 25, 2)}, 9));
  const GoodsSaleSlip slip = readGoodsSaleSlip(shop.db(), saleNumber, "V001", "55", "9", "49.5", "50");
  Report r = goodsSaleSlip({58, true}, slip);
  r.setValue("店铺", u8("美容美发店")).setValue("票尾", u8("谢谢惠顾！"));
  QStringList shown;
  for (const QString& t : r.texts())
    if (!t.isEmpty()) shown << t;
  EXPECT_EQ(shown, QStringList({u8("美容美发店"),
                                u8("商品销售单"),
                                u8("单号：0000000001"),
                                u8("卡号：V001"),
                                u8("姓名：张三"),
                                u8("电话：13800000000"),
                                u8("商品名称"),
                                u8("单价"),
                                u8("数量"),
                                u8("折后"),
                                "1",
                                u8("梳子"),
                                "5",
                                "1",
                                "4.5",
                                "2",
                                u8("洗发水"),
                                "25",
                                "2",
                                "45",
                                u8("合计：55"),
                                u8("折扣：9"),
                                u8("实收：49.5"),
                                u8("余额：100"),
                                u8("卡内积分：50"),
                                u8("本单增加积分：50"),
                                u8("经手人：0002"),
                                u8("日期：2026-12-11"),
                                u8("谢谢惠顾！")}));
  EXPECT_DOUBLE_EQ(r.paperWidth(), 58);
  EXPECT_DOUBLE_EQ(r.leftMargin(), 4);
}

TEST(GoodsSaleSlip, WideReceiptTitlesWithTheShopAndUsesItsOwnLabels) {
  Shop shop;
  seed::Seed s(shop.db());
  s.goods({.code = "G001", .name = u8("洗发水"), .price = 25, .quantity = 10});
  GoodsSaleInput in = memberSale({line("G001", "洗发水", 25, 1)});
  in.member = false;
  in.name = u8("李四");
  const QString saleNumber = save(shop, in);
  const GoodsSaleSlip slip = readGoodsSaleSlip(shop.db(), saleNumber, "", "25", "10", "25", "25");
  for (bool wideMargin : {true, false}) {
    Report r = goodsSaleSlip({120, wideMargin}, slip);
    r.setValue("店铺", u8("美容美发店")).setValue("票尾", "");
    const QStringList t = r.texts();
    EXPECT_TRUE(t.contains(u8("美容美发店商品销售单")));
    for (const char* label : {"单号:0000000001", "姓名:李四", "卡号：", "序号", "折后金额", "合计:25",
                              "折扣:10", "实收:25", "余额:", "经手人:0002", "本单增加积分：25"})
      EXPECT_TRUE(t.contains(u8(label))) << label;
    EXPECT_DOUBLE_EQ(r.leftMargin(), wideMargin ? 4 : 2);
  }
}
