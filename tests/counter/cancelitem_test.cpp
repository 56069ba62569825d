/*
 * Tests CancelItem, which flags a 收衣明细 line as cancelled and reverses what the line booked. Each
 * test seeds a fresh Shop through seed::Seed, runs the cancel inside its own Transaction via the
 * cancel helper, then reads the tables back. The table test checks points taken back in 流水记录,
 * money or uses refunded with a 会员刷卡记录 row, and a negative 现金-撤单 row in 收款记录. The other tests
 * check that a second cancel writes nothing, that the history words keep the tag occupied, and
 * that a shared tag is freed only with its last line.
 */
#include "counter/cancelitem.h"

#include <gtest/gtest.h>

#include <functional>

#include "core/sql.h"
#include "counter/tags.h"
#include "support/seed.h"
#include "support/shop.h"

using namespace yl;
using namespace yl::test;

namespace {

// Fixed clock for every cancel, so the 撤单说明 mark and the journal date and time can be compared
// exactly; the expected mark shows the seconds unpadded ("15:20:5") while the 时间 column expects
// "15:20:05".
const QDateTime kNow(QDate(2026, 12, 12), QTime(15, 20, 5));

// Both helpers take the first column of the first row of a query, as a double for balances and
// points, or as an int for counts.
double number(Shop& shop, const QString& sql, const Values& values = {}) {
  return value(shop.db(), sql, values).toDouble();
}
int count(Shop& shop, const QString& sql, const Values& values = {}) {
  return value(shop.db(), sql, values).toInt();
}

// The business date is one day before kNow's date, so the check that the cash row carries
// 2026-12-11 tells the window's date apart from the clock's.
CancelContext context() {
  return {kNow, QDate(2026, 12, 11), QStringLiteral("0001"), handOutCancelWords()};
}

// Commits even when CancelItem returns false, so whatever a refused cancel left behind would be
// visible to the reads that follow.
bool cancel(Shop& shop, int id, const CancelContext& c = context()) {
  Transaction tx(shop.db());
  const bool done = CancelItem(tx, shop.db(), id, c);
  tx.commit();
  return done;
}

// An empty pointsCard means no 流水记录 row may be added, an empty payer means no 撤单操作 swipe row, and
// a zero cash means no 现金-撤单 row.
struct Case {
  const char* name;
  std::function<int(seed::Seed&)> arrange;  // the line to cancel
  QString pointsCard;                       // whose points come back ("" none)
  double points;                            // taken off that card
  QString payer;                            // the card refunded ("" none)
  double refund;                            // added to it (money or uses)
  double cash;                              // the 现金-撤单 row (0: none)
};

TEST(CancelItem, ReversesPointsAndPaymentOfEachKindOfLine) {
  const std::vector<Case> cases = {
      {"card-paid member line",
       [](seed::Seed& s) {
         // The line is paid from a card holding 100, so the cancel must add the 50 back to it and
         // take the 5 points off.
         s.member({.card = "V001", .balance = 100});
         return s.order({.card = "V001", .lines = {{.price = 50, .points = 5}}}).lineIds[0];
       },
       "V001", 5, "V001", 50, 0},
      {"count-card line",
       [](seed::Seed& s) {
         // On a count card the balance counts uses, so the refund of 2 comes back as uses.
         s.countCard({.card = "C001", .name = "计次客", .balance = 10});
         return s.order({.card = "C001", .lines = {{.price = 2, .points = 1}}}).lineIds[0];
       },
       "C001", 1, "C001", 2, 0},
      {"cash-paid walk-in line", [](seed::Seed& s) { return s.order({.lines = {{.price = 30}}}).lineIds[0]; },
       "", 0, "", 0, 30},
      {"unpaid member line",
       [](seed::Seed& s) {
         // Points were credited at intake even though the order is unpaid, so they are taken back,
         // but nothing is refunded because nothing was debited.
         s.member({.card = "V001", .balance = 100});
         return s.order({.card = "V001", .paid = false, .lines = {{.price = 40, .points = 4}}}).lineIds[0];
       },
       "V001", 4, "", 0, 0},
      {"member line whose arrears were collected in cash",
       [](seed::Seed& s) {
         // With a zero balance and the arrears settled by collectArrears, the 20 comes back as a
         // cash row rather than to the card; with 0 points, a 撤单 journal row is still expected,
         // carrying -0.
         s.member({.card = "V001", .balance = 0});
         const int id =
             s.order({.card = "V001", .paid = false, .lines = {{.price = 20, .points = 0}}}).lineIds[0];
         s.collectArrears({.lineIds = {id}});
         return id;
       },
       "V001", 0, "", 0, 20},
  };
  // A fresh Shop for each case keeps one case's rows from satisfying another's counts.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Shop shop;
    seed::Seed s(shop.db());
    const int id = c.arrange(s);
    // With an empty card these queries match no member; their results are read only in the
    // branches where the card is set.
    const double pointsBefore = number(shop, "select 积分 from 会员信息 where 会员卡号 = ?", {c.pointsCard});
    const double balanceBefore = number(shop, "select 卡内金额 from 会员信息 where 会员卡号 = ?", {c.payer});
    const int journalsBefore = count(shop, "select count(*) from 流水记录");

    EXPECT_TRUE(cancel(shop, id));

    EXPECT_EQ(value(shop.db(), "select 撤单标志 from 收衣明细 where id = ?", {id}).toString(), "是");
    // The mark is kNow's date, then the time with unpadded seconds, then the hand-out words.
    EXPECT_EQ(value(shop.db(), "select 撤单说明 from 收衣明细 where id = ?", {id}).toString(),
              "2026-12-12 15:20:5撤单！");
    if (!c.pointsCard.isEmpty()) {
      EXPECT_DOUBLE_EQ(number(shop, "select 积分 from 会员信息 where 会员卡号 = ?", {c.pointsCard}),
                       pointsBefore - c.points);
      // The newest journal row by rid must be the cancel's; its date and time come from kNow, not
      // from the business date.
      const auto r = rows(shop.db(),
                          "select 会员卡号, 增减积分, 增减原因, 备注, 日期, 时间, 经手人 from 流水记录 "
                          "order by rid desc limit 1");
      EXPECT_EQ(r[0].value(0).toString(), c.pointsCard);
      EXPECT_DOUBLE_EQ(r[0].value(1).toDouble(), -c.points);
      EXPECT_EQ(r[0].value(2).toString(), "撤单");
      EXPECT_EQ(r[0].value(3).toString(), "撤单");
      EXPECT_EQ(r[0].value(4).toString(), "2026-12-12");
      EXPECT_EQ(r[0].value(5).toString(), "15:20:05");
    } else {
      EXPECT_EQ(count(shop, "select count(*) from 流水记录"), journalsBefore);
    }
    // The cancel's swipe rows are told apart from the intake's by 说明 = '撤单操作'; a negative 总金额
    // records the refund.
    const auto card = rows(shop.db(),
                           "select 总金额, 会员卡号, 收衣日期, 收衣时间, 收衣经手人 from 会员刷卡记录 "
                           "where 说明 = '撤单操作'");
    if (!c.payer.isEmpty()) {
      EXPECT_DOUBLE_EQ(number(shop, "select 卡内金额 from 会员信息 where 会员卡号 = ?", {c.payer}),
                       balanceBefore + c.refund);
      ASSERT_EQ(card.size(), 1u);
      EXPECT_DOUBLE_EQ(card[0].value(0).toDouble(), -c.refund);
      EXPECT_EQ(card[0].value(1).toString(), c.payer);
      EXPECT_EQ(card[0].value(2).toString(), "2026-12-12");  // the line's own intake stamp
      EXPECT_EQ(card[0].value(3).toString(), "10:30:00");
      EXPECT_EQ(card[0].value(4).toString(), "0001");
    } else {
      EXPECT_TRUE(card.empty());
    }
    // The 优惠 column of this row is expected to hold the order number of the line.
    const auto cash = rows(shop.db(), "select 金额, 日期, 优惠 from 收款记录 where 类别 = '现金-撤单'");
    if (c.cash != 0) {
      ASSERT_EQ(cash.size(), 1u);
      EXPECT_DOUBLE_EQ(cash[0].value(0).toDouble(), -c.cash);
      EXPECT_EQ(cash[0].value(1).toString(), "2026-12-11");  // the window's business date
      EXPECT_EQ(cash[0].value(2).toInt(),
                value(shop.db(), "select 收衣单号 from 收衣明细 where id = ?", {id}).toInt());
    } else {
      EXPECT_TRUE(cash.empty());
    }
  }
}

TEST(CancelItem, ALineAlreadyCancelledChangesNothing) {
  Shop shop;
  seed::Seed s(shop.db());
  s.member({.card = "V001", .balance = 100});
  const int id = s.order({.card = "V001", .lines = {{.price = 50, .points = 5}}}).lineIds[0];
  ASSERT_TRUE(cancel(shop, id));
  const double balance = number(shop, "select 卡内金额 from 会员信息 where 会员卡号 = 'V001'");
  const QString mark = value(shop.db(), "select 撤单说明 from 收衣明细 where id = ?", {id}).toString();
  // The two journal counts are summed, so a row added to either by the refused calls changes the
  // total.
  const int journals =
      count(shop, "select count(*) from 流水记录") + count(shop, "select count(*) from 会员刷卡记录");

  CancelContext later = context();
  // A minute later, so that if a refused cancel rewrote the mark, the text would differ from the
  // saved one.
  later.now = kNow.addSecs(60);
  EXPECT_FALSE(cancel(shop, id, later));
  EXPECT_FALSE(cancel(shop, 9999, later));  // no such line

  EXPECT_DOUBLE_EQ(number(shop, "select 卡内金额 from 会员信息 where 会员卡号 = 'V001'"), balance);
  EXPECT_EQ(value(shop.db(), "select 撤单说明 from 收衣明细 where id = ?", {id}).toString(), mark);
  EXPECT_EQ(count(shop, "select count(*) from 流水记录") + count(shop, "select count(*) from 会员刷卡记录"),
            journals);
}

TEST(CancelItem, TheHistoryTwinWritesItsOwnWordsAndKeepsTheTag) {
  Shop shop;
  seed::Seed s(shop.db());
  s.tag({.tag = "A1"});
  s.member({.card = "V001", .balance = 100});
  const int id =
      s.order({.card = "V001", .lines = {{.price = 50, .tag = "A1", .points = 5, .occupyTag = true}}})
          .lineIds[0];
  CancelContext c = context();
  // The history words change the mark's suffix and the journal reasons to '营业记录删除', and with them
  // the tag stays occupied.
  c.words = historyCancelWords();
  ASSERT_TRUE(cancel(shop, id, c));
  EXPECT_EQ(readTagState(shop.db(), "A1"), TagState::Occupied);
  EXPECT_EQ(value(shop.db(), "select 撤单说明 from 收衣明细 where id = ?", {id}).toString(),
            "2026-12-12 15:20:5删除记录(撤单)！");
  EXPECT_EQ(count(shop, "select count(*) from 流水记录 where 增减原因 = '营业记录删除'"), 1);
  EXPECT_EQ(count(shop, "select count(*) from 会员刷卡记录 where 说明 = '营业记录删除'"), 1);
}

TEST(CancelItem, ATagOfTwoItemsIsFreedWithTheSecond) {
  Shop shop;
  seed::Seed s(shop.db());
  s.tag({.tag = "A1"});
  // Both lines hold tag A1; after the first cancel the second still holds it, so only the second
  // cancel frees it.
  const auto o = s.order({.lines = {{.price = 10, .tag = "A1", .occupyTag = true},
                                    {.price = 10, .tag = "A1", .occupyTag = true}}});
  ASSERT_TRUE(cancel(shop, o.lineIds[0]));
  EXPECT_EQ(readTagState(shop.db(), "A1"), TagState::Occupied);
  ASSERT_TRUE(cancel(shop, o.lineIds[1]));
  EXPECT_EQ(readTagState(shop.db(), "A1"), TagState::Free);
}

}  // namespace
