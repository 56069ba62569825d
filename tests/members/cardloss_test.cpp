// Loss and replacement of a member card: the proof of card and password, the renumbering of
// the member and its history in one go, and the block on the old number.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>

#include "core/numbers.h"
#include "members/guashifrm.h"
#include "members/memberfile.h"
#include "members/memberhelpers.h"
#include "shell/procedures.h"

using namespace yl;
using namespace yl::test;
using yl::seed::Seed;

namespace {

Tguashi* openLoss(MainWindowFixture& f) {
  EXPECT_TRUE(f.clickItem(QStringLiteral("N10")));
  return f.child<Tguashi>();
}

void prove(Tguashi* w, const QString& card, const QString& password) {
  setText(w->Edit1, card);
  setText(w->Edit2, password);
  pressEnter(w->Edit2);  // runs 继续
}

}  // namespace

TEST(CardLoss, ReplacementMovesTheMemberAndItsHistoryAndBlocksTheOldNumber) {
  MainWindowFixture f;
  f.dialogs().setStrict(true);
  QSqlDatabase& db = f.shop.db();
  Seed seed{db};
  seed.member({.card = "A", .name = "张三", .balance = 500, .points = 30, .password = "Pw1"});
  seed.recharge({.card = "A", .amount = 100});
  seed.goods({});
  seed.goodsSale({.card = "A"});
  // Two unpaid lines later paid by card, and an order paid by card at intake.
  const auto paid = seed.order({.card = "A", .lines = {{.item = "剪发"}, {.item = "焗油"}}});
  seed.member({.card = "Z", .name = "别人", .balance = 50});
  seed.order({.card = "Z"});
  const double balance = seed.lookUp("A")->balance;
  const int takingsA = countWhere(db, "收款记录", "卡号", "A");
  const int pointsA = countWhere(db, "流水记录", "会员卡号", "A");
  const int linesA = countWhere(db, "收衣明细", "会员卡号", "A");
  const int payA = countWhere(db, "收衣明细", "付款卡号", "A");
  ASSERT_GT(payA, 0);

  Tguashi* w = openLoss(f);
  ASSERT_NE(w, nullptr);
  EXPECT_FALSE(w->Edit3->isEnabled());
  EXPECT_FALSE(w->BitBtn1->isEnabled());
  prove(w, " A ", "Pw1");
  EXPECT_EQ(w->Edit1->text(), "A");
  EXPECT_EQ(w->Edit4->text(), u8("张三"));
  EXPECT_EQ(w->Edit7->text(), numText(balance));
  EXPECT_TRUE(w->Edit3->isEnabled());
  EXPECT_TRUE(w->BitBtn1->isEnabled());
  setText(w->Edit3, " B ");
  click(w->BitBtn1);
  expectMessages(f.dialogs(), {u8("会员卡挂失、补发新卡成功！")});
  EXPECT_FALSE(w->BitBtn1->isEnabled());
  EXPECT_TRUE(w->Edit1->text().isEmpty());

  EXPECT_EQ(countWhere(db, "会员信息", "会员卡号", "A"), 0);
  EXPECT_EQ(countWhere(db, "会员信息", "会员卡号", "B"), 1);
  EXPECT_EQ(countWhere(db, "商品销售记录", "会员卡号", "B"), 1);
  EXPECT_GT(countWhere(db, "会员刷卡记录", "会员卡号", "B"), 0);
  EXPECT_EQ(countWhere(db, "充值记录", "会员卡号", "B"), 2);
  EXPECT_EQ(countWhere(db, "收衣明细", "会员卡号", "B"), linesA);
  EXPECT_EQ(countWhere(db, "收衣明细", "付款卡号", "B"), payA);  // a cancellation refunds B
  for (const char* table : {"商品销售记录", "会员刷卡记录", "充值记录", "收衣明细"})
    EXPECT_EQ(countWhere(db, table, "会员卡号", "A"), 0) << table;
  EXPECT_EQ(countWhere(db, "收衣明细", "付款卡号", "A"), 0);
  // The takings and points journals keep the old number; the other member is untouched.
  EXPECT_EQ(countWhere(db, "收款记录", "卡号", "A"), takingsA);
  EXPECT_EQ(countWhere(db, "流水记录", "会员卡号", "A"), pointsA);
  EXPECT_EQ(countWhere(db, "收衣明细", "会员卡号", "Z"), 1);
  const QSqlRecord lost = rows(db, QStringLiteral("select * from \"挂失记录\"")).at(0);
  EXPECT_EQ(lost.value(u8("旧卡号")).toString(), "A");
  EXPECT_EQ(lost.value(u8("新卡号")).toString(), "B");
  EXPECT_EQ(lost.value(u8("会员姓名")).toString(), u8("张三"));
  EXPECT_DOUBLE_EQ(lost.value(u8("原有金额")).toDouble(), balance);
  EXPECT_EQ(lost.value(u8("经手人")).toString(), "0001");
  EXPECT_EQ(
      value(db, QStringLiteral("select \"密码\" from \"会员信息\" where \"会员卡号\" = 'B'")).toString(),
      "Pw1");
  (void)paid;

  // The old number is blocked at the counter and here; B is now taken.
  EXPECT_TRUE(IsCardLost(f.app(), "A"));
  EXPECT_TRUE(IsCardLost(f.app(), "a"));
  f.dialogs().expectError(u8("此卡号已经挂失完毕！"));
  prove(w, "A", "Pw1");
  expectMessages(f.dialogs(), {u8("此卡号已经挂失完毕！")});
  EXPECT_FALSE(w->BitBtn1->isEnabled());
  prove(w, "Z", "");
  setText(w->Edit3, "b");
  f.dialogs().expectError(u8("此卡号已经存在！"));
  click(w->BitBtn1);
  expectMessages(f.dialogs(), {u8("此卡号已经存在！")});
  EXPECT_TRUE(w->Edit3->text().isEmpty());
  setText(w->Edit3, "A");
  f.dialogs().expectError(u8("您所输入的新卡号已经挂失完毕！"));
  click(w->BitBtn1);
  expectMessages(f.dialogs(), {u8("您所输入的新卡号已经挂失完毕！")});
  EXPECT_EQ(countWhere(db, "会员信息", "会员卡号", "Z"), 1);
}

TEST(CardLoss, ContinueRefusesUnknownCardsAndWrongPasswordsExactly) {
  MainWindowFixture f;
  f.dialogs().setStrict(true);
  Seed seed{f.shop.db()};
  seed.member({.card = "A", .password = "Pw1"});
  Tguashi* w = openLoss(f);
  ASSERT_NE(w, nullptr);
  struct Case {
    const char* card;
    const char* password;
    const char* refusal;
  };
  const Case cases[] = {
      {"NOPE", "Pw1", "该卡号不存在！"},
      {"A", "pw1", "密码不正确！"},  // letter case counts in a password
      {"A", "", "密码不正确！"},
      {"A", "Pw12", "密码不正确！"},
  };
  for (const Case& c : cases) {
    f.dialogs().expectError(u8(c.refusal));
    prove(w, u8(c.card), u8(c.password));
    expectMessages(f.dialogs(), {u8(c.refusal)});
    EXPECT_FALSE(w->Edit3->isEnabled()) << c.card << c.password;
    EXPECT_FALSE(w->BitBtn1->isEnabled());
  }
  w->BitBtn1Click();  // 保存 is disabled: a direct call does nothing either
  EXPECT_EQ(countAll(f.shop.db(), "挂失记录"), 0);
}

TEST(CardLoss, ASecondCardTypedAfterProvingTheFirstIsNotRenumbered) {
  MainWindowFixture f;
  f.dialogs().setStrict(true);
  QSqlDatabase& db = f.shop.db();
  Seed seed{db};
  seed.member({.card = "A", .password = "Pw1"});
  seed.member({.card = "C", .name = "王五", .password = "secret"});
  Tguashi* w = openLoss(f);
  ASSERT_NE(w, nullptr);
  prove(w, "A", "Pw1");
  ASSERT_TRUE(w->BitBtn1->isEnabled());
  setText(w->Edit1, "C");  // another member's card, whose password nobody typed
  EXPECT_FALSE(w->BitBtn1->isEnabled());
  EXPECT_FALSE(w->Edit3->isEnabled());
  EXPECT_TRUE(w->Edit4->text().isEmpty());
  w->BitBtn1Click();
  EXPECT_EQ(countAll(db, "挂失记录"), 0);
  // Changing the password after proving the card also needs a new proof.
  prove(w, "A", "Pw1");
  setText(w->Edit2, "x");
  EXPECT_FALSE(w->BitBtn1->isEnabled());

  // The rule itself checks again inside its transaction.
  EXPECT_EQ(replaceLostCard(db, "C", "Pw1", "D", "0001", Shop::defaultNow()), ReplaceResult::WrongPassword);
  EXPECT_EQ(replaceLostCard(db, "C", "secret", "", "0001", Shop::defaultNow()), ReplaceResult::NewEmpty);
  EXPECT_EQ(countWhere(db, "会员信息", "会员卡号", "C"), 1);
  EXPECT_EQ(countAll(db, "挂失记录"), 0);
}

TEST(CardLoss, ACountCardCarriesItsUsesAndAnEmptyNewNumberIsAsked) {
  MainWindowFixture f;
  f.dialogs().setStrict(true);
  QSqlDatabase& db = f.shop.db();
  Seed seed{db};
  seed.countCard({.card = "C1", .name = "计次客", .balance = 7});
  Tguashi* w = openLoss(f);
  ASSERT_NE(w, nullptr);
  prove(w, "C1", "");
  f.dialogs().expectError(u8("请输入新卡号！"));
  setText(w->Edit3, "   ");
  click(w->BitBtn1);
  expectMessages(f.dialogs(), {u8("请输入新卡号！")});
  setText(w->Edit3, "C2");
  pressEnter(w->Edit3);  // moves to 保存
  click(w->BitBtn1);
  EXPECT_DOUBLE_EQ(value(db, QStringLiteral("select \"原有金额\" from \"挂失记录\"")).toDouble(), 7);
  EXPECT_EQ(
      value(db, QStringLiteral("select \"卡内金额\" from \"会员信息\" where \"会员卡号\" = 'C2'")).toDouble(),
      7);
}

// The card typed in other letter case is the same card: it is replaced, and the loss record
// keeps the old number as the member's card was written, so the loss history shows it so.
TEST(CardLoss, ACardTypedInOtherLetterCaseIsRecordedAsItIsWritten) {
  struct Case {
    const char* what;
    QString typed;
  };
  const std::vector<Case> cases = {
      {"as written", "VIP01"},
      {"lower case", "vip01"},
      {"mixed case with blanks", " Vip01 "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MainWindowFixture f;
    f.dialogs().setStrict(true);
    Seed(f.shop.db()).member({.card = "VIP01", .name = "张三", .balance = 80, .password = "Pw1"});
    Tguashi* w = openLoss(f);
    ASSERT_NE(w, nullptr);
    prove(w, c.typed, "Pw1");
    ASSERT_TRUE(w->BitBtn1->isEnabled());
    setText(w->Edit3, "N1");
    click(w->BitBtn1);
    expectMessages(f.dialogs(), {u8("会员卡挂失、补发新卡成功！")});
    const auto r = rows(f.shop.db(), QStringLiteral("select 旧卡号, 新卡号 from 挂失记录"));
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0].value(0).toString(), "VIP01");
    EXPECT_EQ(r[0].value(1).toString(), "N1");
    EXPECT_EQ(countWhere(f.shop.db(), "会员信息", "会员卡号", "N1"), 1);
  }
}
