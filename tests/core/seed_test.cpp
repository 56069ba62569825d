// The seed builders write what the windows write: an order's lines, card debit and journals
// agree with each other, and what happens to the items afterwards keeps them in agreement.
#include "support/seed.h"

#include <gtest/gtest.h>

#include "core/sql.h"
#include "support/shop.h"

using namespace yl;
using namespace yl::seed;

namespace {

// Each test gets a fresh Shop database and a Seed that writes into it. The helpers read single
// values back so the card table can be compared with the journals.
class SeedTest : public ::testing::Test {
 protected:
  test::Shop shop;
  // This must stay declared after shop, because members are built in declaration order and Seed
  // needs a live database.
  Seed seed{shop.db()};

  QVariant one(const QString& sql, const Values& v = {}) { return value(shop.db(), sql, v); }
  double balance(const QString& card) {
    return one(QStringLiteral("select 卡内金额 from 会员信息 where 会员卡号 = ?"), {card}).toDouble();
  }
  double points(const QString& card) {
    return one(QStringLiteral("select 积分 from 会员信息 where 会员卡号 = ?"), {card}).toDouble();
  }
  // Charges less uses: what the journals say the card holds.
  double journalBalance(const QString& card) {
    return one(QStringLiteral("select coalesce((select sum(充值金额) from 充值记录 where 会员卡号 = ?), 0) - "
                              "coalesce((select sum(总金额) from 会员刷卡记录 where 会员卡号 = ?), 0)"),
               {card, card})
        .toDouble();
  }
};

// Worked example: 剪发 50 at 0.9 gives 45, and 洗发 10 at 0.9 gives 9 each, so 4 of them give 36. The
// total is 81, and the card then holds 50 + 40 - 81 = 9.
TEST_F(SeedTest, StoredValueOrderWithTopUpBooksEveryJournalInAgreement) {
  seed.member({.card = "V001", .name = "张三", .balance = 50, .discount = 9});
  const Order o = seed.order({.card = "V001",
                              .lines = {{.item = "剪发", .price = 50, .quantity = 1, .remark = "发质干枯"},
                                        {.item = "洗发", .price = 10, .quantity = 4}},
                              .topUp = 40});
  // 50 x 0.9 + 10 x 0.9 x 4 = 81 yuan; the card held 50, 40 were paid in cash.
  EXPECT_EQ(o.total, 81);
  EXPECT_EQ(o.topUp, 40);
  EXPECT_DOUBLE_EQ(balance("V001"), 9);
  EXPECT_DOUBLE_EQ(journalBalance("V001"), 9);
  EXPECT_EQ(o.number, 1);
  // The serial is the order's day in six digits followed by a daily counter that starts at 001.
  EXPECT_EQ(o.serial, "261212001");

  // Ordered by print position, so lines[0] is the first line given (剪发, 45).
  const auto lines = rows(
      shop.db(), QStringLiteral("select 总价格, 价格, 折扣, 总折前价格, 备注4, 备注5, 付款卡号, 付款姓名, "
                                "顾客类型, 打印, 打印序号, 收衣日期, 收衣时间, 付款情况, id, 优惠 "
                                "from 收衣明细 order by 打印序号"));
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].value("总价格").toDouble(), 45);
  EXPECT_EQ(lines[1].value("价格").toDouble(), 9);
  // 总折前价格 is the line before discount, 10 x 4 = 40, while 价格 is the unit price after discount.
  EXPECT_EQ(lines[1].value("总折前价格").toDouble(), 40);
  // The first line carries the order total in 备注4 and the card balance left in 备注5.
  EXPECT_EQ(lines[0].value("备注4").toString(), "81");
  EXPECT_EQ(lines[0].value("备注5").toString(), "9");  // after the top-up and the debit, as the save writes
  EXPECT_EQ(lines[0].value("付款卡号").toString(), "V001");
  EXPECT_EQ(lines[0].value("付款姓名").toString(), "张三");
  EXPECT_EQ(lines[0].value("顾客类型").toString(), "会员");
  // Print text is built only for a line that has a remark, numbered by the line's position. The
  // second line has none.
  EXPECT_EQ(lines[0].value("打印").toString(), "1：发质干枯。");
  EXPECT_EQ(lines[1].value("打印").toString(), "");
  EXPECT_EQ(lines[0].value("收衣日期").toString(), "2026-12-12");
  EXPECT_EQ(lines[0].value("收衣时间").toString(), "10:30:00");
  EXPECT_EQ(lines[0].value("付款情况").toString(), "已付款");
  EXPECT_EQ(lines[1].value("id").toInt(), lines[0].value("id").toInt() + 1);

  // Points of the lines reach the card and the points journal once.
  const double linePoints = one(QStringLiteral("select sum(优惠) from 收衣明细")).toDouble();
  EXPECT_EQ(linePoints, 81);
  EXPECT_EQ(points("V001"), 81);
  EXPECT_EQ(one(QStringLiteral("select sum(增减积分) from 流水记录 where 增减原因 = '营业积分'")).toDouble(),
            81);

  // The debit journal names the order; the top-up is card-charge money, the issue too.
  const auto swipe = rows(shop.db(), QStringLiteral("select 说明, 收衣单号, 总金额 from 会员刷卡记录"));
  ASSERT_EQ(swipe.size(), 1u);
  // The debit note counts the order's lines, here 2.
  EXPECT_EQ(swipe[0].value(0).toString(), "前台营业数量:2");
  EXPECT_EQ(swipe[0].value(1).toString(), "1");
  EXPECT_EQ(swipe[0].value(2).toDouble(), 81);
  // 90 is the card's opening 50 plus the 40 top-up. Both are card-charge takings, and the order
  // itself adds no other takings row.
  EXPECT_EQ(one(QStringLiteral("select sum(金额) from 收款记录 where 类别 = '充值'")).toDouble(), 90);
  EXPECT_EQ(one(QStringLiteral("select count(*) from 收款记录 where 类别 <> '充值'")).toInt(), 0);
  EXPECT_EQ(one(QStringLiteral("select count(*) from 充值记录 where 新卡 = 1")).toInt(), 1);
}

// Prices follow the price list used in the test further down: 剪发 25 + 焗油 20 = 45.
TEST_F(SeedTest, WalkInCashAndUnpaidOrdersWriteTheirOwnRows) {
  const Order cash = seed.order({.name = "李四", .lines = {{.item = "剪发"}, {.item = "焗油"}}});
  EXPECT_EQ(cash.total, 45);  // the price list's prices, no discount
  const auto takings = rows(shop.db(), QStringLiteral("select 优惠, 卡号, 姓名, 金额, 类别 from 收款记录"));
  ASSERT_EQ(takings.size(), 1u);
  // The takings row stores the order number in 优惠 and leaves the card empty for a walk-in
  // customer.
  EXPECT_EQ(takings[0].value(0).toInt(), cash.number);
  EXPECT_TRUE(takings[0].value(1).isNull());
  EXPECT_EQ(takings[0].value(3).toDouble(), 45);
  EXPECT_EQ(takings[0].value(4).toString(), "现金");
  // Cash lines name the payer as 现金, leave the balance at 0 and have an empty card number.
  EXPECT_EQ(
      one(QStringLiteral(
              "select count(*) from 收衣明细 where 付款卡号 = '现金' and 备注5 = '0' and 会员卡号 = ''"))
          .toInt(),
      2);

  seed.member({.card = "V002", .balance = 100});
  // The default order is one 剪发 at 25, so points rise by 25 while the balance stays at 100.
  const Order unpaid = seed.order({.card = "V002", .paid = false});
  EXPECT_EQ(unpaid.number, cash.number + 1);
  EXPECT_EQ(unpaid.serial, "261212002");
  EXPECT_EQ(balance("V002"), 100);
  EXPECT_EQ(points("V002"), 25);  // points are added even while unpaid
  // An unpaid line has empty payer fields, and 备注5 keeps the untouched balance.
  EXPECT_EQ(one(QStringLiteral(
                    "select 付款卡号 || '|' || 付款姓名 || '|' || 备注5 || '|' || 付款情况 from 收衣明细 "
                    "where 收衣单号 = ?"),
                {unpaid.number})
                .toString(),
            "||100|未付款");
  EXPECT_EQ(one(QStringLiteral("select count(*) from 会员刷卡记录")).toInt(), 0);

  // Collected later from the card: the lines become paid and the card pays the debt.
  seed.collectArrears({.lineIds = unpaid.lineIds, .card = "V002", .date = QDate(2026, 12, 14)});
  EXPECT_EQ(balance("V002"), 75);
  EXPECT_EQ(journalBalance("V002"), 75);
  const auto swipe =
      rows(shop.db(), QStringLiteral("select 说明, 总金额, 收衣日期, 收衣单号 from 会员刷卡记录"));
  ASSERT_EQ(swipe.size(), 1u);
  EXPECT_EQ(swipe[0].value(0).toString(), "付件补收欠款。");
  EXPECT_EQ(swipe[0].value(1).toDouble(), 25);
  EXPECT_EQ(swipe[0].value(2).toString(), "2026-12-14");
  EXPECT_TRUE(swipe[0].value(3).isNull());
}

// A count card's balance counts uses, so three washes take 3 of 10 and leave 7. The line records 1
// use per piece and 3 in all, with every money column at 0.
TEST_F(SeedTest, CountCardOrderTakesUsesAndWritesNoMoney) {
  seed.countCard({.card = "C001", .balance = 10, .received = 200});
  const Order o = seed.order({.card = "C001", .lines = {{.item = "洗发", .quantity = 3}}});
  EXPECT_EQ(o.total, 3);
  EXPECT_EQ(balance("C001"), 7);
  EXPECT_EQ(journalBalance("C001"), 7);
  const auto line =
      rows(shop.db(), QStringLiteral("select 次数, 总次数, 折前价格, 总折前价格, 价格, 总价格, 会员类型, "
                                     "技师提成 from 收衣明细"));
  ASSERT_EQ(line.size(), 1u);
  EXPECT_EQ(line[0].value(0).toDouble(), 1);
  EXPECT_EQ(line[0].value(1).toDouble(), 3);
  for (int c = 2; c <= 5; ++c) EXPECT_EQ(line[0].value(c).toDouble(), 0) << c;
  EXPECT_EQ(line[0].value(6).toString(), "计次会员");
  // The count card pays the 技师提成 rate per piece, with no money involved.
  EXPECT_EQ(line[0].value(7).toDouble(), 2.4);  // 3 pieces at the count-card rate 0.8
  // The card was sold for 200 yuan: that is the takings, not the 10 uses.
  EXPECT_EQ(one(QStringLiteral("select 金额 from 收款记录")).toDouble(), 200);
  // A count card short of uses cannot pay unless overdraft is allowed.
  EXPECT_THROW(seed.order({.card = "C001", .lines = {{.item = "洗发", .quantity = 8}}}), SeedError);
  EXPECT_EQ(one(QStringLiteral("select count(*) from 收衣单")).toInt(), 1);
  seed.order({.card = "C001", .lines = {{.item = "洗发", .quantity = 8}}, .overdraft = true});
  EXPECT_EQ(balance("C001"), -1);
}

// An empty spec gives a one-line default order, so order numbers and line ids both run 1, 2, 3
// across days, while serials restart each day.
TEST_F(SeedTest, SerialsCountPerDayAndNumbersRunOn) {
  const Order a = seed.order({});
  const Order b = seed.order({});
  const Order c = seed.order({.date = QDate(2026, 12, 13)});
  EXPECT_EQ(a.serial, "261212001");
  EXPECT_EQ(b.serial, "261212002");
  EXPECT_EQ(c.serial, "261213001");
  EXPECT_EQ(c.number, 3);
  EXPECT_EQ(c.lineIds.front(), 3);
  // Past the 999th order of a day the counter grows a digit and stays unique.
  exec(shop.db(), QStringLiteral("update 收衣明细 set 流水号 = '261212999' where id = ?"),
       {b.lineIds.front()});
  // The next serial follows the highest one of the day: after 999 come 1000 and 1001, with no wrap
  // back to 000.
  EXPECT_EQ(seed.order({}).serial, "2612121000");
  EXPECT_EQ(seed.order({}).serial, "2612121001");
}

// Worked example: 25 + 50 + 20 = 95 is paid, and cancelling 剪发 refunds 25, so 200 - 95 + 25 = 130.
// Points come to 95 - 25 = 70.
TEST_F(SeedTest, CancellationHandOutAndFactoryKeepCardsAndTagsRight) {
  seed.tags({.prefix = "A", .start = "01", .count = 3});
  seed.member({.card = "V001", .balance = 200});
  const Order o =
      seed.order({.card = "V001",
                  .lines = {{.item = "剪发", .tag = "A01", .occupyTag = true, .cancelled = true},
                            {.item = "烫发", .tag = "A02", .occupyTag = true, .handedOut = true},
                            {.item = "焗油", .tag = "A03", .factory = Factory::Sent, .occupyTag = true}},
                  .later = QDateTime(QDate(2026, 12, 15), QTime(9, 0))});
  // 25 + 50 + 20 paid, 25 refunded by the cancellation.
  EXPECT_EQ(balance("V001"), 200 - 95 + 25);
  EXPECT_EQ(journalBalance("V001"), balance("V001"));
  EXPECT_EQ(points("V001"), 95 - 25);
  EXPECT_EQ(one(QStringLiteral("select sum(增减积分) from 流水记录 where 会员卡号 = 'V001'")).toDouble(), 70);
  // The cancellation note writes the time without zero padding, unlike the hand-out time checked
  // below.
  EXPECT_EQ(one(QStringLiteral("select 撤单标志 || 撤单说明 from 收衣明细 where id = ?"), {o.lineIds[0]})
                .toString(),
            "是2026-12-15 9:0:0撤单！");
  EXPECT_EQ(one(QStringLiteral("select 总金额 from 会员刷卡记录 where 说明 = '撤单操作'")).toDouble(), -25);
  EXPECT_EQ(
      one(QStringLiteral("select 取走 || 取衣日期 || 取衣时间 from 收衣明细 where id = ?"), {o.lineIds[1]})
          .toString(),
      "12026-12-1509:00:00");
  EXPECT_EQ(
      one(QStringLiteral("select 备注2 || '|' || 转出打印 || '|' || 转出打印序号 from 收衣明细 where id = ?"),
          {o.lineIds[2]})
          .toString(),
      "已经转出|1：物品：焗油；服务：无；会员卡号：V001；顾客姓名：张三；数量：1；|1");
  // Only the tag of the item still in the shop stays occupied.
  EXPECT_EQ(
      one(QStringLiteral("select group_concat(鞋牌) from 鞋牌 where 状态1 = 1 and 状态2 = 1")).toString(),
      "A03");
  // Items at the factory cannot be handed out; only open items can be cancelled.
  EXPECT_THROW(seed.order({.card = "V001", .lines = {{.factory = Factory::Sent, .handedOut = true}}}),
               SeedError);
}

// The balance left after one 剪发 (100 - 25 = 75) moves to the new card with its lines. The loss
// record keeps that amount, and the old number is refused afterwards.
TEST_F(SeedTest, LostCardMovesHistoryToTheNewNumber) {
  seed.member({.card = "V001", .balance = 100});
  seed.order({.card = "V001"});
  seed.replaceCard({.oldCard = "V001", .newCard = "V009"});
  EXPECT_EQ(balance("V009"), 75);
  EXPECT_EQ(journalBalance("V009"), 75);
  EXPECT_EQ(one(QStringLiteral("select 原有金额 from 挂失记录 where 旧卡号 = 'V001' and 新卡号 = 'V009'"))
                .toDouble(),
            75);
  EXPECT_EQ(one(QStringLiteral("select count(*) from 收衣明细 where 会员卡号 = 'V009'")).toInt(), 1);
  EXPECT_THROW(seed.order({.card = "V001"}), SeedError);
}

// Worked example: 2 x 50 at 0.8 gives 80, the card drops from 100 to 20, stock goes from 10 to 8
// and cost is 2 x 20 = 40. Sale and issue documents are numbered separately, each starting at
// 0000000001.
TEST_F(SeedTest, GoodsSaleAndMaterialIssueMoveStockAndNumberTheirDocuments) {
  seed.member({.card = "V001", .balance = 100, .goodsDiscount = 8});
  seed.goods({.code = "G1", .cost = 20, .price = 50, .quantity = 10});
  const GoodsSale s = seed.goodsSale({.card = "V001", .lines = {{.code = "G1", .quantity = 2}}});
  EXPECT_EQ(s.number, "0000000001");
  EXPECT_EQ(s.discounted, 80);
  EXPECT_EQ(balance("V001"), 20);
  EXPECT_EQ(journalBalance("V001"), 20);
  EXPECT_EQ(one(QStringLiteral("select 数量 from 商品管理 where 商品编号 = 'G1'")).toDouble(), 8);
  EXPECT_EQ(
      one(QStringLiteral("select 折后金额 || '|' || 总进价 || '|' || 付款方式 from 商品销售记录")).toString(),
      "80.0|40.0|会员");
  const GoodsSale walkIn = seed.goodsSale({.lines = {{.code = "G1"}}});
  EXPECT_EQ(walkIn.number, "0000000002");
  EXPECT_EQ(one(QStringLiteral("select 金额 from 收款记录 where 类别 = '现金-商品销售'")).toDouble(), 50);

  seed.material({.name = "染发膏", .unit = "支", .cost = 15, .quantity = 20});
  seed.materialStockIn({.name = "染发膏", .unit = "支", .cost = 16, .quantity = 5});
  EXPECT_EQ(seed.materialIssue({.lines = {{.name = "染发膏", .unit = "支", .quantity = 3}}}), "0000000001");
  // Material stock is 20 + 5 - 3 = 22. The cost price becomes the latest stock-in's 16, so the
  // issue costs 3 x 16 = 48.
  EXPECT_EQ(one(QStringLiteral("select 数量 || '|' || 进价 from 用料管理")).toString(), "22.0|16.0");
  EXPECT_EQ(one(QStringLiteral("select 总进价 from 用料支出记录")).toDouble(), 48);
}

// The builders never commit on their own. A Transaction left without commit drops the member and
// the order, and a committed one keeps them.
TEST_F(SeedTest, BuildersWriteInsideTheCallersTransaction) {
  {
    Transaction tx(shop.db());
    seed.member({.card = "V001", .balance = 100});
    seed.order({.card = "V001"});
  }  // never committed
  EXPECT_EQ(one(QStringLiteral("select count(*) from 收衣单")).toInt(), 0);
  EXPECT_EQ(one(QStringLiteral("select count(*) from 会员信息")).toInt(), 0);
  Transaction tx(shop.db());
  seed.member({.card = "V001", .balance = 100});
  tx.commit();
  EXPECT_EQ(balance("V001"), 100);
}

}  // namespace
