// Paying an order from a member card: the checks and dialogs before the save, and the
// bookings inside the save's transaction, as the intake, the arrears collection and the goods
// sale run them.
#include "counter/cardpayment.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QSqlRecord>
#include <functional>

#include "core/sql.h"
#include "counter/buxianjinfrm.h"
#include "counter/mimafrm.h"
#include "members/huiyuancanshufrm.h"
#include "support/drivers.h"
#include "support/hostilenumbers.h"
#include "support/seed.h"
#include "support/shop.h"

using namespace yl;
using namespace yl::test;

namespace {

// Expected dialog texts, compared verbatim with what the code shows, so a change of wording in the
// code must be mirrored here.
const QString kLost = QStringLiteral("此卡号已经挂失，不能使用!");
const QString kNoCard = QStringLiteral("会员消费请用刷卡机直接刷卡或者用键盘输入正确的卡号后敲一下回车键！");
const QString kUnknown =
    QStringLiteral("卡号不正确！请用刷卡机直接刷卡或者用键盘输入正确的卡号后敲一下回车键！");
const QString kUsesShort = QStringLiteral(
    "该会员卡内次数不足以支付本次消费，请先充值次数然后重新收件！如果您想设置会员卡透支，可以点“会员管理”→"
    "“会员密码验证、卡内金额透支设置”来设置会员卡可以透支。");
const QString kMoneyShort = QStringLiteral(
    "该会员卡内金额不足以支付本次消费，请先补足现金！如果您想设置会员卡透支，可以点“会员管理”→“会员密码验证、"
    "卡内金额透支设置”来设置会员卡可以透支。");
const QString kPasswordLeft = QStringLiteral(
    "对不起！输入密码界面您直接点了“退出”或者直接关闭了，因此本操作中止，请重新操作点“保存”，输入密码后点“确"
    "定”或者直接回车！");
const QString kWrongPassword = QStringLiteral("密码不正确，无法使用！请重新点“保存”，输入正确的密码！");
const QString kTopUpLeft =
    QStringLiteral("对不起！补现金界面您直接点了“退出”或者直接关闭了，因此本操作中止，请重新操作点“保存”！");
const QString kCancelled = QStringLiteral("下边进行密码验证设置，设置后请重新提交保存收件单！");
const QString kAdminOnly = QStringLiteral("只有系统管理员有此权限！请用系统管理员身份登陆后进行操作！");

// Fixed booking stamp; its date, time and operator reappear in the 充值记录 and 会员刷卡记录 checks.
const BookingStamp kStamp{QDate(2026, 12, 12), QTime(10, 30, 0), QStringLiteral("0001")};

// A shop with a stored-value member V001 (balance 50, password "abc"), a count card C001 (2
// uses, no password) and a lost card L001 that was replaced by L002.
struct PaymentShop {
  PaymentShop() {
    seed::Seed s(shop.db());
    s.member({.card = "V001", .name = "张三", .phone = "13800000001", .balance = 50, .password = "abc"});
    s.countCard({.card = "C001", .name = "李四", .phone = "13800000002", .balance = 2});
    s.member({.card = "L001", .name = "王五", .balance = 100});
    s.replaceCard({.oldCard = "L001", .newCard = "L002"});
    shop.dialogs().setStrict(true);
  }

  // Answers the password dialog by typing `password` and pressing Enter.
  void password(const QString& typed) {
    shop.dialogs().onExec<Tmima>([typed](Tmima& d) {
      typeText(d.Edit1(), typed);
      pressEnter(d.Edit1());
    });
  }
  // Answers the top-up dialog with `cash` and "确定".
  void topUp(const QString& cash) {
    shop.dialogs().onExec<Tbuxianjin>([cash](Tbuxianjin& d) {
      setText(d.Edit1(), cash);
      clickNamed(&d, "BitBtn1");
    });
  }
  // Runs only the checks and dialogs before the save; the returned plan is what recheckCard,
  // CashTopUp and debitCard later book inside a transaction.
  CardPaymentPlan pay(CardPaymentRequest r) { return CardPayment(shop.app(), nullptr, r); }

  // The dialog classes shown, in order.
  QStringList shown() {
    QStringList out;
    for (const DialogCall& c : shop.dialogs().calls())
      if (c.kind == "exec") out << c.text.section("::", -1);
    return out;
  }
  double balance(const QString& card) {
    return value(shop.db(), "select 卡内金额 from 会员信息 where 会员卡号 = ?", {card}).toDouble();
  }
  int count(const char* table) {
    // The table name is spliced into the SQL text, so only the test's own fixed names are passed.
    return value(shop.db(), QStringLiteral("select count(*) from %1").arg(QString::fromUtf8(table))).toInt();
  }

  Shop shop;
};

}  // namespace

TEST(CardPaymentRules, ShortagePasswordAndKind) {
  struct Shortfall {
    bool countCard;
    double balance, due;
    bool overdraft, paidNow;
    Shortage expected;
  };
  // Overdraft or an unpaid order always gives None; a balance equal to the amount due is enough; a
  // count card at -1 is short even when 0 is due; 0.1 against 0.3 must still come out as Money
  // despite float error.
  const std::vector<Shortfall> shortages = {
      {false, 50, 80, false, true, Shortage::Money},   {false, 80, 80, false, true, Shortage::None},
      {false, 50, 80, true, true, Shortage::None},     {false, 50, 80, false, false, Shortage::None},
      {true, 2, 3, false, true, Shortage::Uses},       {true, 2, 2, false, true, Shortage::None},
      {true, 2, 3, true, true, Shortage::None},        {true, -1, 0, false, true, Shortage::Uses},
      {false, 0.1, 0.3, false, true, Shortage::Money},
  };
  for (const Shortfall& c : shortages) {
    SCOPED_TRACE(testing::Message() << c.countCard << " " << c.balance << " " << c.due << " " << c.overdraft);
    EXPECT_EQ(shortageOf(c.countCard, c.balance, c.due, c.overdraft, c.paidNow), c.expected);
  }
  // The shortfall is due minus balance, written without trailing zeros: 80-50 gives "30", and
  // 0.3-0.1 must read "0.2" rather than show the float error.
  EXPECT_EQ(shortfallText(80, 50), "30");
  EXPECT_EQ(shortfallText(0.3, 0.1), "0.2");
  EXPECT_EQ(shortfallText(100, 66.67), "33.33");

  struct Password {
    QVariant stored;
    QString entered;
    bool matches;
  };
  // A NULL or empty stored password matches only an empty entry; the comparison keeps letter case
  // and does not trim the stored value; an integer 123 matches the text "123".
  const std::vector<Password> passwords = {
      {QVariant(), "", true},          {QVariant(QString()), "", true}, {QVariant("abc"), "abc", true},
      {QVariant("abc"), "ABC", false}, {QVariant(), "x", false},        {QVariant(" abc"), "abc", false},
      {QVariant(""), "0", false},      {QVariant(123), "123", true},
  };
  for (const Password& c : passwords) {
    SCOPED_TRACE((c.stored.toString() + "/" + c.entered).toStdString());
    EXPECT_EQ(passwordMatches(c.stored, c.entered), c.matches);
  }

  // kindFits(kind, countCard): Any takes both cards, Money only cards that are not count cards,
  // Uses only count cards.
  EXPECT_TRUE(kindFits(OrderKind::Any, true));
  EXPECT_TRUE(kindFits(OrderKind::Any, false));
  EXPECT_TRUE(kindFits(OrderKind::Money, false));
  EXPECT_FALSE(kindFits(OrderKind::Money, true));
  EXPECT_TRUE(kindFits(OrderKind::Uses, true));
  EXPECT_FALSE(kindFits(OrderKind::Uses, false));
}

TEST(CardPayment, ChecksRunInOrderAndStopAtTheFirstRefusal) {
  struct Case {
    const char* what;
    CardPaymentRequest request;
    QString overdraft;  // empty: the default
    CardStop stop;
    QStringList messages;
    QStringList dialogs;  // the dialog classes shown
  };
  // The lost check runs even for a walk-in and ignores spaces and letter case (" l001 "); a member
  // with a blank card gets NoCard; an unpaid order reaches no balance check and no password
  // dialog.
  const std::vector<Case> cases = {
      {"walk-in with no card", {.card = "", .member = false, .due = 80}, "", CardStop::None, {}, {}},
      {"walk-in with a lost number",
       {.card = "L001", .member = false, .due = 80},
       "",
       CardStop::Lost,
       {kLost},
       {}},
      {"lost card", {.card = "L001", .due = 10}, "", CardStop::Lost, {kLost}, {}},
      {"lost card in other letter case", {.card = " l001 ", .due = 10}, "", CardStop::Lost, {kLost}, {}},
      {"member without a card", {.card = "  ", .due = 10}, "", CardStop::NoCard, {kNoCard}, {}},
      {"unknown card", {.card = "X999", .due = 10}, "", CardStop::UnknownCard, {kUnknown}, {}},
      {"money card covers the order", {.card = "V001", .due = 30}, "", CardStop::None, {}, {"Tmima"}},
      {"balance equal to the total", {.card = "V001", .due = 50}, "", CardStop::None, {}, {"Tmima"}},
      {"count card short by one", {.card = "C001", .due = 3}, "", CardStop::UsesShort, {kUsesShort}, {}},
      {"count card short by one, overdraft on",
       {.card = "C001", .due = 3},
       "是",
       CardStop::None,
       {},
       {"Tmima"}},
      {"count card with exactly its uses", {.card = "C001", .due = 2}, "", CardStop::None, {}, {"Tmima"}},
      {"unpaid order skips the balance and the password",
       {.card = "C001", .paidNow = false, .due = 30},
       "",
       CardStop::None,
       {},
       {}},
      {"unpaid money order", {.card = "V001", .paidNow = false, .due = 500}, "", CardStop::None, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PaymentShop p;
    // Setting 透支 to "是" lets a count card that is one use short pass.
    if (!c.overdraft.isEmpty()) p.shop.setting("透支", c.overdraft);
    for (const QString& m : c.messages) p.shop.dialogs().expectError(m);
    // Only V001 has a password; the answer is registered for every case but is used only when the
    // password dialog is shown.
    p.password(c.request.card.trimmed() == "V001" ? "abc" : "");
    const CardPaymentPlan plan = p.pay(c.request);
    EXPECT_EQ(plan.stop, c.stop);
    expectMessages(p.shop.dialogs(), c.messages);
    EXPECT_EQ(p.shown(), c.dialogs);
    // None of these cases reaches the top-up dialog, so no plan carries a top-up.
    EXPECT_FALSE(plan.topUp);
  }
}

TEST(CardPayment, KnownCardGivesTheStoredNameNumberAndBalance) {
  PaymentShop p;
  exec(p.shop.db(),
       "update 会员信息 set 会员姓名 = '张三丰', 联系电话 = '13900000009' where 会员卡号 = 'V001'");
  p.password("abc");
  // The entered " v001 " is matched trimmed and without regard to case, and the plan carries the
  // card as stored; balanceAfter is 50 - 20 = 30.
  const CardPaymentPlan plan = p.pay({.card = " v001 ", .due = 20});
  ASSERT_TRUE(plan.ok());
  EXPECT_EQ(plan.card, "V001");  // as the member's card is written
  EXPECT_EQ(plan.name, "张三丰");
  EXPECT_EQ(plan.phone, "13900000009");
  EXPECT_EQ(plan.balance, 50);
  EXPECT_FALSE(plan.countCard);
  EXPECT_TRUE(plan.charges());
  EXPECT_EQ(plan.balanceAfter(), 30);
}

TEST(CardPayment, PasswordIsComparedExactlyAfterTrimmingTheEntry) {
  struct Case {
    const char* what;
    QVariant stored;  // invalid: NULL
    QString typed;
    bool passes;
  };
  // Only the entry is trimmed: for " abc" stored and " abc" typed, the entry becomes "abc", which
  // no longer equals the untrimmed stored value, so it fails.
  const std::vector<Case> cases = {
      {"same password", "abc", "abc", true},
      {"spaces around the entry", "abc", "  abc ", true},
      {"other letter case", "abc", "ABC", false},
      {"wrong password", "abc", "abd", false},
      {"empty password, empty entry", "", "", true},
      {"empty password, typed text", "", "1", false},
      {"no password (NULL), empty entry", QVariant(), "", true},
      {"no password (NULL), typed text", QVariant(), "abc", false},
      {"stored with a space", " abc", " abc", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PaymentShop p;
    exec(p.shop.db(), "update 会员信息 set 密码 = ? where 会员卡号 = 'V001'", {c.stored});
    if (!c.passes) p.shop.dialogs().expectError(kWrongPassword);
    p.password(c.typed);
    const CardPaymentPlan plan = p.pay({.card = "V001", .due = 10});
    EXPECT_EQ(plan.stop, c.passes ? CardStop::None : CardStop::WrongPassword);
    expectMessages(p.shop.dialogs(), c.passes ? QStringList{} : QStringList{kWrongPassword});
  }
}

TEST(CardPayment, PasswordSettingOffAsksNothing) {
  PaymentShop p;
  // With 需要密码 set to "否" the password dialog is not shown at all.
  p.shop.setting("需要密码", "否");
  const CardPaymentPlan plan = p.pay({.card = "V001", .due = 10});
  EXPECT_TRUE(plan.ok());
  EXPECT_TRUE(p.shown().isEmpty());
}

TEST(CardPayment, PasswordDialogLeftStopsThePayment) {
  PaymentShop p;
  p.shop.dialogs().onExec<Tmima>([](Tmima& d) {
    typeText(d.Edit1(), "abc");
    // BitBtn2 closes the dialog without an answer, which stops the payment as PasswordLeft.
    clickNamed(&d, "BitBtn2");  // 退出
  });
  p.shop.dialogs().expectError(kPasswordLeft);
  EXPECT_EQ(p.pay({.card = "V001", .due = 10}).stop, CardStop::PasswordLeft);
  expectMessages(p.shop.dialogs(), {kPasswordLeft});
}

TEST(CardPayment, OperatorCancellingVerificationIsRefusedAndTheDialogStays) {
  PaymentShop p;
  // Under login 0002, SpeedButton1 is refused with the administrator-only text; the dialog stays
  // open with CancelVerification false, and the correct password then lets the payment through.
  p.shop.app().setLogin("0002", "");
  p.shop.dialogs().onExec<Tmima>([](Tmima& d) {
    clickNamed(&d, "SpeedButton1");
    EXPECT_TRUE(d.isVisible());
    EXPECT_FALSE(d.CancelVerification);
    typeText(d.Edit1(), "abc");
    pressEnter(d.Edit1());
  });
  p.shop.dialogs().expectError(kAdminOnly);
  EXPECT_TRUE(p.pay({.card = "V001", .due = 10}).ok());
  expectMessages(p.shop.dialogs(), {kAdminOnly});
}

TEST(CardPayment, AdministratorCancellingVerificationOpensThePaymentRules) {
  PaymentShop p;
  bool rulesShown = false;
  // Without changing the login, SpeedButton1 ends the payment as VerificationCancelled, shows the
  // notice as information, then opens the Thuiyuancanshu dialog.
  p.shop.dialogs().onExec<Tmima>([](Tmima& d) { clickNamed(&d, "SpeedButton1"); });
  p.shop.dialogs().onExec<Thuiyuancanshu>([&](Thuiyuancanshu&) { rulesShown = true; });
  const CardPaymentPlan plan = p.pay({.card = "V001", .due = 10});
  EXPECT_EQ(plan.stop, CardStop::VerificationCancelled);
  const auto messages = p.shop.dialogs().takeMessages();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].text, kCancelled);
  EXPECT_EQ(messages[0].title, "提示");
  EXPECT_EQ(messages[0].icon, Icon::Information);
  EXPECT_TRUE(rulesShown);
  EXPECT_EQ(p.shown(), (QStringList{"Tmima", "Thuiyuancanshu"}));
  // Left without saving there, nothing changed: the next payment asks again.
  EXPECT_EQ(p.shop.setting("需要密码"), "");
}

// V001 holds 50 against 80 due, so the dialog is preset to the shortfall of 30; 20 is refused with
// a message and the dialog stays; 40 is taken, leaving 50 + 40 - 80 = 10.
TEST(CardPayment, ShortMoneyCardTakesCashAtLeastTheShortfall) {
  PaymentShop p;
  p.password("abc");
  QString preset;
  p.shop.dialogs().onExec<Tbuxianjin>([&](Tbuxianjin& d) {
    preset = d.Edit1()->text();
    setText(d.Edit1(), "20");
    clickNamed(&d, "BitBtn1");
    EXPECT_TRUE(d.isVisible());  // refused: less than 30
    setText(d.Edit1(), "40");
    pressEnter(d.Edit1());
  });
  p.shop.dialogs().expectError(kMoneyShort).expectError("对不起，至少要补现金：30元！");
  const CardPaymentPlan plan = p.pay({.card = "V001", .due = 80});
  ASSERT_TRUE(plan.ok());
  EXPECT_EQ(preset, "30");
  ASSERT_TRUE(plan.topUp);
  EXPECT_EQ(*plan.topUp, 40);
  EXPECT_EQ(plan.balanceAfter(), 10);
  expectMessages(p.shop.dialogs(), {kMoneyShort, "对不起，至少要补现金：30元！"});
  EXPECT_EQ(p.shown(), (QStringList{"Tmima", "Tbuxianjin"}));
}

TEST(CardPayment, TheTopUpIsReadToTheFenAndAFigureBeyondTheBoundIsRefused) {
  PaymentShop p;
  p.password("abc");
  QStringList refused;
  QString shown;
  p.shop.dialogs().onExec<Tbuxianjin>([&](Tbuxianjin& d) {
    // Each hostile number is set directly, bypassing key filtering, and must be refused with its
    // own quoted message while the dialog stays open.
    for (const HostileNumber& n : hostileNumbers()) {
      d.Edit1()->setText(n.text);  // pasted past the key filter
      refused << QStringLiteral("“") + n.text + QStringLiteral("”不是正确的金额！");
      p.shop.dialogs().expectError(refused.back());
      clickNamed(&d, "BitBtn1");
      EXPECT_TRUE(d.isVisible()) << n.what;
    }
    setText(d.Edit1(), "29.995");  // 30.00 to the fen: covers the shortfall of 30
    clickNamed(&d, "BitBtn1");
    shown = d.Edit1()->text();
  });
  p.shop.dialogs().expectError(kMoneyShort);
  const CardPaymentPlan plan = p.pay({.card = "V001", .due = 80});
  ASSERT_TRUE(plan.ok());
  EXPECT_EQ(shown, "30");
  ASSERT_TRUE(plan.topUp);
  EXPECT_EQ(*plan.topUp, 30);
  {
    Transaction tx(p.shop.db());
    // The top-up of 30 and the debit of 80 leave 50 + 30 - 80 = 0, and the 30 is written to both
    // 充值记录 and 收款记录.
    CashTopUp(p.shop.app(), tx, plan, kStamp);
    // The journal pairs the 说明 text with the order number, which lands in 收衣单号.
    debitCard(p.shop.app(), tx, plan, {"前台营业数量:1", "17"}, kStamp);
    tx.commit();
  }
  EXPECT_EQ(p.balance("V001"), 0);
  EXPECT_EQ(value(p.shop.db(), "select 充值金额 from 充值记录 order by rid desc limit 1").toDouble(), 30);
  EXPECT_EQ(value(p.shop.db(), "select 金额 from 收款记录 order by rid desc limit 1").toDouble(), 30);
  expectMessages(p.shop.dialogs(), QStringList{kMoneyShort} + refused);
}

TEST(CardPayment, TopUpDialogLeftStopsThePayment) {
  PaymentShop p;
  p.password("abc");
  // BitBtn2 leaves the top-up dialog unanswered, which stops the payment as TopUpLeft with no
  // top-up planned.
  p.shop.dialogs().onExec<Tbuxianjin>([](Tbuxianjin& d) { clickNamed(&d, "BitBtn2"); });
  p.shop.dialogs().expectError(kMoneyShort).expectError(kTopUpLeft);
  const CardPaymentPlan plan = p.pay({.card = "V001", .due = 80});
  EXPECT_EQ(plan.stop, CardStop::TopUpLeft);
  EXPECT_FALSE(plan.topUp);
  expectMessages(p.shop.dialogs(), {kMoneyShort, kTopUpLeft});
}

TEST(CardPayment, OtherWindowsUseTheirOwnTextsAndKindTest) {
  // The arrears collection: its own lost-card and cancelled-verification texts, no notice
  // before the top-up, and a kind test.
  CardPaymentTexts arrears;
  arrears.lost = QStringLiteral("此卡号已经挂失，不能使用！如果要重新启用该卡号……");
  // With no noCard text, an empty card falls through to the unknown-card text instead.
  arrears.noCard.clear();
  arrears.countCardForMoney = QStringLiteral("散客和储值收件只能用储值会员卡补收！");
  arrears.moneyCardForUses = QStringLiteral("计次收件只能用计次会员卡补收！");
  arrears.verificationCancelled = QStringLiteral("下边进行密码验证设置，设置后请重新提交保存补收款！");
  arrears.moneyShortNotice = false;
  struct Case {
    const char* what;
    CardPaymentRequest request;
    CardStop stop;
    QStringList messages;
  };
  const std::vector<Case> cases = {
      {"lost",
       {.card = "L001", .due = 5, .kind = OrderKind::Money, .texts = arrears},
       CardStop::Lost,
       {arrears.lost}},
      {"empty card falls to the unknown text",
       {.card = "", .due = 5, .kind = OrderKind::Money, .texts = arrears},
       CardStop::UnknownCard,
       {kUnknown}},
      {"count card for money lines",
       {.card = "C001", .due = 1, .kind = OrderKind::Money, .texts = arrears},
       CardStop::WrongKind,
       {arrears.countCardForMoney}},
      {"money card for count lines",
       {.card = "V001", .due = 1, .kind = OrderKind::Uses, .texts = arrears},
       CardStop::WrongKind,
       {arrears.moneyCardForUses}},
      {"short money card: straight to the top-up",
       {.card = "V001", .due = 60, .kind = OrderKind::Money, .texts = arrears},
       CardStop::None,
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PaymentShop p;
    for (const QString& m : c.messages) p.shop.dialogs().expectError(m);
    p.password("abc");
    // The top-up of 10 covers the short case: 50 + 10 meets the 60 due.
    p.topUp("10");
    const CardPaymentPlan plan = p.pay(c.request);
    EXPECT_EQ(plan.stop, c.stop);
    expectMessages(p.shop.dialogs(), c.messages);
  }
}

TEST(CardPaymentBooking, TopUpAndDebitEndAtTheBalanceLessTheOrder) {
  PaymentShop p;
  p.password("abc");
  p.topUp("40");
  p.shop.dialogs().expectError(kMoneyShort);
  const CardPaymentPlan plan = p.pay({.card = "V001", .due = 80});
  ASSERT_TRUE(plan.ok());
  const int charges = p.count("充值记录"), takings = p.count("收款记录");
  {
    Transaction tx(p.shop.db());
    // recheckCard gives the balance after the booking: 50 + 40 - 80 = 10.
    EXPECT_EQ(recheckCard(p.shop.app(), tx, plan), 10);
    CashTopUp(p.shop.app(), tx, plan, kStamp);
    debitCard(p.shop.app(), tx, plan, {"前台营业数量:2", "17"}, kStamp);
    tx.commit();
  }
  EXPECT_EQ(p.balance("V001"), 10);
  EXPECT_EQ(p.count("充值记录"), charges + 1);
  EXPECT_EQ(p.count("收款记录"), takings + 1);
  const QSqlRecord charge = rows(p.shop.db(), "select * from 充值记录 order by rid desc limit 1").front();
  EXPECT_EQ(charge.value("会员卡号").toString(), "V001");
  EXPECT_EQ(charge.value("姓名").toString(), "张三");
  EXPECT_EQ(charge.value("日期").toString(), "2026-12-12");
  EXPECT_EQ(charge.value("时间").toString(), "10:30:00");
  EXPECT_EQ(charge.value("充值金额").toDouble(), 40);
  EXPECT_EQ(charge.value("实收金额").toDouble(), 40);
  EXPECT_EQ(charge.value("经手人").toString(), "0001");
  EXPECT_FALSE(charge.value("新卡").toBool());
  const QSqlRecord taking = rows(p.shop.db(), "select * from 收款记录 order by rid desc limit 1").front();
  EXPECT_EQ(taking.value("类别").toString(), "充值");
  EXPECT_EQ(taking.value("优惠").toDouble(), 0);
  EXPECT_EQ(taking.value("卡号").toString(), "V001");
  EXPECT_EQ(taking.value("金额").toDouble(), 40);
  const auto swipes = rows(p.shop.db(), "select * from 会员刷卡记录");
  ASSERT_EQ(swipes.size(), 1u);
  EXPECT_EQ(swipes[0].value("说明").toString(), "前台营业数量:2");
  EXPECT_EQ(swipes[0].value("收衣单号").toString(), "17");
  EXPECT_EQ(swipes[0].value("会员卡号").toString(), "V001");
  EXPECT_EQ(swipes[0].value("会员姓名").toString(), "张三");
  EXPECT_EQ(swipes[0].value("总金额").toDouble(), 80);
  EXPECT_EQ(swipes[0].value("收衣日期").toString(), "2026-12-12");
  EXPECT_EQ(swipes[0].value("收衣经手人").toString(), "0001");
}

TEST(CardPaymentBooking, WhatEachPaymentWrites) {
  struct Case {
    const char* what;
    CardPaymentRequest request;
    QString overdraft;
    SwipeJournal journal;
    double after;  // balance of the card afterwards (and what recheckCard gives)
    int swipes;
  };
  // With overdraft on, a count card ends at 2 - 3 = -1 and a money card at 50 - 90 = -40; an
  // unpaid member order and a walk-in leave V001 at 50 with no swipe row.
  const std::vector<Case> cases = {
      {"balance equal to the total", {.card = "V001", .due = 50}, "", {"前台营业数量:1", "1"}, 0, 1},
      {"count card with overdraft ends below zero",
       {.card = "C001", .due = 3},
       "是",
       {"前台营业数量:1", "1"},
       -1,
       1},
      {"money card with overdraft ends below zero",
       {.card = "V001", .due = 90},
       "是",
       {"刷卡销售商品:1种。", ""},
       -40,
       1},
      {"unpaid member order: no debit", {.card = "V001", .paidNow = false, .due = 80}, "", {"x", "1"}, 50, 0},
      {"walk-in: nothing", {.card = "", .member = false, .due = 80}, "", {"x", "1"}, 50, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PaymentShop p;
    if (!c.overdraft.isEmpty()) p.shop.setting("透支", c.overdraft);
    p.password(c.request.card == "V001" ? "abc" : "");
    const CardPaymentPlan plan = p.pay(c.request);
    ASSERT_TRUE(plan.ok());
    // A walk-in has no card, so V001's balance is read to show it was left untouched.
    const QString card = c.request.card.isEmpty() ? QStringLiteral("V001") : c.request.card;
    const int charges = p.count("充值记录");
    Transaction tx(p.shop.db());
    const double after = recheckCard(p.shop.app(), tx, plan);
    // For a walk-in, recheckCard's result is not checked.
    if (c.request.member) {
      EXPECT_EQ(after, c.after);
    }
    CashTopUp(p.shop.app(), tx, plan, kStamp);
    debitCard(p.shop.app(), tx, plan, c.journal, kStamp);
    tx.commit();
    EXPECT_EQ(p.balance(card), c.after);
    EXPECT_EQ(p.count("会员刷卡记录"), c.swipes);
    EXPECT_EQ(p.count("充值记录"), charges);
    // An empty order number is expected to be stored as NULL, not as an empty string.
    if (c.swipes && c.journal.orderNumber.isEmpty()) {
      EXPECT_TRUE(value(p.shop.db(), "select 收衣单号 from 会员刷卡记录").isNull());
    }
  }
}

TEST(CardPaymentBooking, CardChangedSinceTheCheckIsRefusedAndNothingIsWritten) {
  struct Case {
    const char* what;
    QString card;
    double due;
    std::function<void(PaymentShop&)> meanwhile;
    CardStop stop;
    QString text;
  };
  // Each case changes the card after the plan was made; the recheck must refuse with the stop and
  // text given. A card turned into a count card stops as WrongKind but shows the unknown-card
  // text.
  const std::vector<Case> cases = {
      {"reported lost", "V001", 30,
       [](PaymentShop& p) { exec(p.shop.db(), "insert into 挂失记录 (旧卡号, 新卡号) values ('V001', '')"); },
       CardStop::Lost, kLost},
      {"replaced by a new card", "V001", 30,
       [](PaymentShop& p) { seed::Seed(p.shop.db()).replaceCard({.oldCard = "V001", .newCard = "V009"}); },
       CardStop::Lost, kLost},
      {"deleted", "V001", 30,
       [](PaymentShop& p) { exec(p.shop.db(), "delete from 会员信息 where 会员卡号 = 'V001'"); },
       CardStop::UnknownCard, kUnknown},
      {"emptied by another payment", "V001", 30,
       [](PaymentShop& p) { exec(p.shop.db(), "update 会员信息 set 卡内金额 = 20 where 会员卡号 = 'V001'"); },
       CardStop::MoneyShort, kMoneyShort},
      {"count card used up meanwhile", "C001", 2,
       [](PaymentShop& p) { exec(p.shop.db(), "update 会员信息 set 卡内金额 = 1 where 会员卡号 = 'C001'"); },
       CardStop::UsesShort, kUsesShort},
      {"made a count card meanwhile", "V001", 30,
       [](PaymentShop& p) {
         exec(p.shop.db(), "update 会员信息 set 会员类型 = '计次会员' where 会员卡号 = 'V001'");
       },
       CardStop::WrongKind, kUnknown},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PaymentShop p;
    p.password(c.card == "V001" ? "abc" : "");
    const CardPaymentPlan plan = p.pay({.card = c.card, .due = c.due});
    ASSERT_TRUE(plan.ok());
    c.meanwhile(p);
    // Snapshot of every row of the four tables the booking touches, ordered by rid so two
    // snapshots compare row for row.
    const auto before = [&] {
      QStringList state;
      for (const char* t : {"会员信息", "充值记录", "收款记录", "会员刷卡记录"})
        for (const QSqlRecord& r :
             rows(p.shop.db(), QStringLiteral("select * from %1 order by rid").arg(t))) {
          QStringList fields;
          for (int i = 0; i < r.count(); ++i) fields << r.value(i).toString();
          state << fields.join('|');
        }
      return state;
    };
    const QStringList was = before();
    try {
      Transaction tx(p.shop.db());
      // A save runs its own rows first; the refusal must take them back too.
      exec(p.shop.db(), "insert into 收款记录 (类别, 金额) values ('现金', 1)");
      recheckCard(p.shop.app(), tx, plan);
      CashTopUp(p.shop.app(), tx, plan, kStamp);
      debitCard(p.shop.app(), tx, plan, {"前台营业数量:1", "1"}, kStamp);
      tx.commit();
      ADD_FAILURE() << "not refused";
    } catch (const CardPaymentRefused& e) {
      EXPECT_EQ(e.stop, c.stop);
      EXPECT_EQ(e.text, c.text);
    }
    // Matching the snapshot means the uncommitted Transaction, left by the throw, also discarded
    // the 现金 row inserted before the refusal.
    EXPECT_EQ(before(), was);
  }
}

TEST(CardPaymentBooking, BookingsRefuseACardChangedEvenWithoutTheRecheck) {
  // A window that books without rechecking still cannot debit a card that is gone.
  PaymentShop p;
  p.password("abc");
  const CardPaymentPlan plan = p.pay({.card = "V001", .due = 30});
  ASSERT_TRUE(plan.ok());
  // The card is replaced after the plan, and debitCard alone must throw; the new card V009 is
  // expected to still hold the 50.
  seed::Seed(p.shop.db()).replaceCard({.oldCard = "V001", .newCard = "V009"});
  Transaction tx(p.shop.db());
  EXPECT_THROW(debitCard(p.shop.app(), tx, plan, {"前台营业数量:1", "1"}, kStamp), CardPaymentRefused);
  tx.rollback();
  EXPECT_EQ(p.balance("V009"), 50);
}
