// The four small dialogs around a counter payment: what each resets when shown, how each
// closes, and what it leaves for its caller.
#include <QtTest/qtestspontaneevent.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "counter/buxianjinfrm.h"
#include "counter/mimafrm.h"
#include "counter/shoujiantishifrm.h"
#include "counter/zhaolingfrm.h"
#include "support/drivers.h"
#include "support/shop.h"

using namespace yl;
using namespace yl::test;

namespace {

// The administrator-only refusal text. The tests compare the dialogs' messages against it exactly,
// so it must match the program's wording character for character.
const QString kAdminOnly = QStringLiteral("只有系统管理员有此权限！请用系统管理员身份登陆后进行操作！");

}  // namespace

// The dialog is fetched once and executed twice. Each exec runs the callback registered with
// onExec while the dialog is on screen, and the answer fields are read after exec returns.
TEST(PasswordDialog, EachShowingStartsEmptyAndConfirmKeepsTheTrimmedEntry) {
  Shop shop;
  shop.dialogs().setStrict(true);
  auto& dlg = shop.app().form<Tmima>();
  EXPECT_EQ(dlg.windowTitle(), "请输入会员卡密码");
  EXPECT_TRUE(dlg.windowFlags() & Qt::WindowCloseButtonHint);
  EXPECT_EQ(dlg.Edit1()->echoMode(), QLineEdit::Password);
  // True answers and old text are planted here, so the checks inside the callback show that
  // showing the dialog resets them rather than relying on defaults.
  dlg.Confirmed = true;
  dlg.CancelVerification = true;
  dlg.Edit1()->setText("old");
  shop.dialogs().onExec<Tmima>([](Tmima& d) {
    EXPECT_FALSE(d.Confirmed);
    EXPECT_FALSE(d.CancelVerification);
    EXPECT_EQ(d.Edit1()->text(), "");
    EXPECT_EQ(d.focusWidget(), d.Edit1());
    // Leading and trailing spaces are typed so EnteredPassword shows the trimming. The inner space
    // survives, giving "Pw 1".
    typeText(d.Edit1(), " Pw 1 ");
    pressEnter(d.Edit1());  // Enter is "确定"
    EXPECT_FALSE(d.isVisible());
  });
  // Only the confirm path yields Accepted. Confirmed is then true while CancelVerification stays
  // false.
  EXPECT_EQ(shop.app().dialogs().exec(dlg), QDialog::Accepted);
  EXPECT_TRUE(dlg.Confirmed);
  EXPECT_FALSE(dlg.CancelVerification);
  EXPECT_EQ(dlg.EnteredPassword, "Pw 1");

  // "退出" leaves both answers false.
  shop.dialogs().onExec<Tmima>([](Tmima& d) {
    // Text is typed before leaving, to show that a filled entry does not count as a confirmation.
    typeText(d.Edit1(), "abc");
    clickNamed(&d, "BitBtn2");
    EXPECT_FALSE(d.isVisible());
  });
  shop.app().dialogs().exec(dlg);
  EXPECT_FALSE(dlg.Confirmed);
  EXPECT_FALSE(dlg.CancelVerification);
}

// Operator "0001" may cancel verification. For "0002" the click brings up the administrator-only
// error and the dialog stays on screen. Neither operator confirms.
TEST(PasswordDialog, OnlyTheAdministratorCancelsVerification) {
  struct Case {
    const char* op;
    bool cancels;
  };
  for (const Case& c : {Case{"0001", true}, Case{"0002", false}}) {
    SCOPED_TRACE(c.op);
    // Each case builds its own Shop logged in as that case's operator code, so nothing carries
    // over between the two runs.
    Shop shop(QString::fromLatin1(c.op));
    shop.dialogs().setStrict(true);
    // The refusal is declared in advance for the operator who may not cancel.
    if (!c.cancels) shop.dialogs().expectError(kAdminOnly);
    bool stayed = false;
    shop.dialogs().onExec<Tmima>([&](Tmima& d) {
      clickNamed(&d, "SpeedButton1");
      // Visibility is recorded inside the callback, while exec still has the dialog up. It tells a
      // refusal, which stays, from an accepted cancel, which hides the dialog.
      stayed = d.isVisible();
    });
    auto& dlg = shop.app().form<Tmima>();
    shop.app().dialogs().exec(dlg);
    EXPECT_EQ(dlg.CancelVerification, c.cancels);
    EXPECT_FALSE(dlg.Confirmed);
    EXPECT_EQ(stayed, !c.cancels);
    expectMessages(shop.dialogs(), c.cancels ? QStringList{} : QStringList{kAdminOnly});
    // The cancel only sets the flag for the caller to act on. The stored setting stays empty.
    EXPECT_EQ(shop.setting("需要密码"), "");  // the dialog itself changes no setting
  }
}

// The shortfall is 30. An amount of 30 or more confirms, while a smaller, empty or malformed
// amount is refused and the dialog stays open. The entry drops letters and spaces but keeps digits
// and points, as " 4x0 " becoming "40" shows.
TEST(TopUpDialog, TakesAtLeastTheShortfall) {
  struct Case {
    const char* what;
    QString typed;  // typed into the emptied entry
    QString shown;  // what the entry then reads
    bool confirmed;
    QString message;  // the refusal, if any
  };
  // The refusal quotes the Shortfall value that was set on the dialog, here 30.
  const QString atLeast = QStringLiteral("对不起，至少要补现金：30元！");
  const std::vector<Case> cases = {
      {"the shortfall itself", "30", "30", true, ""},
      {"more than the shortfall", "45.5", "45.5", true, ""},
      {"less than the shortfall", "29.99", "29.99", false, atLeast},
      {"letters and spaces are dropped", " 4x0 ", "40", true, ""},
      {"an emptied entry reads 0", "", "0", false, atLeast},
      {"two points", "1..2", "1..2", false, "“1..2”不是正确的金额！"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Shop shop;
    shop.dialogs().setStrict(true);
    if (!c.message.isEmpty()) shop.dialogs().expectError(c.message);
    auto& dlg = shop.app().form<Tbuxianjin>();
    dlg.Confirmed = true;  // from an earlier use
    // Shortfall is read when the dialog is shown and prefilled into the entry, as the first checks
    // in the callback confirm.
    dlg.Shortfall = "30";
    bool stayed = false;
    shop.dialogs().onExec<Tbuxianjin>([&](Tbuxianjin& d) {
      EXPECT_FALSE(d.Confirmed);
      EXPECT_EQ(d.Edit1()->text(), "30");
      // The entry is emptied by key presses, not setText. The emptied-entry case shows the entry
      // then reads "0", and each case's typed text produces its shown value from that state.
      d.Edit1()->selectAll();
      QTest::keyClick(d.Edit1(), Qt::Key_Backspace);
      typeText(d.Edit1(), c.typed);
      EXPECT_EQ(d.Edit1()->text(), c.shown);
      pressEnter(d.Edit1());  // Enter is "确定"
      stayed = d.isVisible();
      // After a refusal, focus is back in the entry so the amount can be corrected at once.
      if (stayed) {
        EXPECT_EQ(d.focusWidget(), d.Edit1());
      }
    });
    shop.app().dialogs().exec(dlg);
    EXPECT_EQ(dlg.Confirmed, c.confirmed);
    EXPECT_EQ(stayed, !c.confirmed);
    const auto messages = shop.dialogs().takeMessages();
    // A refusal raises exactly one message and an accepted amount raises none, so the size check
    // guards the indexing below.
    ASSERT_EQ(messages.size(), c.message.isEmpty() ? 0u : 1u);
    if (!c.message.isEmpty()) {
      EXPECT_EQ(messages[0].text, c.message);
      EXPECT_EQ(messages[0].icon, Icon::Error);
      // Being short of the shortfall is reported under the title 提示, and an unparsable amount
      // under 错误. Both use the error icon.
      EXPECT_EQ(messages[0].title, c.message == atLeast ? "提示" : "错误");
    }
  }
}

// The entry still holds 12.5, which equals the shortfall and would pass. Leaving through BitBtn2
// still confirms nothing and raises no message.
TEST(TopUpDialog, LeavingDoesNotConfirm) {
  Shop shop;
  auto& dlg = shop.app().form<Tbuxianjin>();
  dlg.Shortfall = "12.5";
  shop.dialogs().onExec<Tbuxianjin>([](Tbuxianjin& d) {
    EXPECT_EQ(d.Edit1()->text(), "12.5");
    clickNamed(&d, "BitBtn2");
    EXPECT_FALSE(d.isVisible());
  });
  shop.app().dialogs().exec(dlg);
  EXPECT_FALSE(dlg.Confirmed);
  EXPECT_TRUE(shop.dialogs().messages().empty());
}

// ShowChange opens the change dialog for an amount due of 80.5. Each change to the entry
// recomputes the change label from cash minus due. Text with no usable number leaves the last
// change in place.
TEST(ChangeDialog, ShowsTheChangeAsTheCashIsTyped) {
  Shop shop;
  shop.dialogs().setStrict(true);
  std::vector<std::pair<QString, QString>> seen;  // typed, change shown
  shop.dialogs().onExec<Tzhaoling>([&](Tzhaoling& d) {
    EXPECT_EQ(d.windowTitle(), "收款找零计算");
    EXPECT_EQ(d.Label4()->text(), "80.5");
    EXPECT_EQ(d.Edit1()->text(), "80.5");
    EXPECT_EQ(d.Label5()->text(), "0");
    for (const char* typed : {"100", "", "-", "-5", "1a0x0.2", "80.5"}) {
      // Each text is set as a whole, then the entry's filtered text and the change label are
      // recorded as a pair, so "1a0x0.2" is logged as the "100.2" the entry kept.
      setText(d.Edit1(), QString::fromLatin1(typed));
      seen.emplace_back(d.Edit1()->text(), d.Label5()->text());
    }
    // Enter closes the dialog, which lets ShowChange return.
    pressEnter(d.Edit1());
    EXPECT_FALSE(d.isVisible());
  });
  ShowChange(shop.app(), "80.5");
  const std::vector<std::pair<QString, QString>> expected = {
      {"100", "19.5"},    // 100 - 80.5
      {"", "19.5"},       // no number: the last change stays
      {"-", "19.5"},      //
      {"-5", "-85.5"},    // a sign is allowed
      {"100.2", "19.7"},  // letters are dropped; no binary residue
      {"80.5", "0"},
  };
  EXPECT_EQ(seen, expected);
}

// changeText(cash, due) gives cash minus due as text, or nullopt when either argument is not a
// number. For example, "50" minus "80" is "-30". The result for 0.3 minus 0.1 is exactly "0.2", so
// the result carries no binary floating-point residue.
TEST(ChangeDialog, ChangeTextRule) {
  EXPECT_EQ(changeText("100", "80"), std::optional<QString>("20"));
  EXPECT_EQ(changeText("0.3", "0.1"), std::optional<QString>("0.2"));
  EXPECT_EQ(changeText("50", "80"), std::optional<QString>("-30"));
  EXPECT_EQ(changeText("", "80"), std::nullopt);
  EXPECT_EQ(changeText("1.2.3", "80"), std::nullopt);
  EXPECT_EQ(changeText("100", "x"), std::nullopt);
}

// A single shared dialog serves every case. Its Confirmed flag is not reset on show, so each run
// checks that the previous answer is still present. BitBtn1 confirms and BitBtn2 declines, and
// ConfirmOrder returns the answer just given.
TEST(OrderConfirmation, ShowsTheOrderAndKeepsTheAnswerJustGiven) {
  struct Case {
    bool member, paid;
    QString customer, payment;
    const char* button;
    bool confirmed;
  };
  const std::vector<Case> cases = {
      {true, true, "会员(会员卡支付)", "已付款", "BitBtn1", true},
      {false, true, "散客(现金支付)", "已付款", "BitBtn2", false},
      {true, false, "会员(会员卡支付)", "未付款", "BitBtn1", true},
  };
  Shop shop;  // one dialog for the whole run, as in the program
  for (const Case& c : cases) {
    SCOPED_TRACE(c.customer.toStdString() + c.payment.toStdString());
    // Confirmed is read before each run, so the check inside the callback compares against the
    // answer the previous case left.
    const bool before = shop.app().form<Tshoujiantishi>().Confirmed;
    shop.dialogs().onExec<Tshoujiantishi>([&](Tshoujiantishi& d) {
      EXPECT_EQ(d.Confirmed, before);  // not reset on show
      // The amount passed to ConfirmOrder is shown with its unit text. Label3 follows the member
      // flag and Label8 follows the paid flag.
      EXPECT_EQ(d.Label2()->text(), "125 元(或者次数)");
      EXPECT_EQ(d.Label3()->text(), c.customer);
      EXPECT_EQ(d.Label8()->text(), c.payment);
      EXPECT_EQ(d.focusWidget(), findControl(&d, "BitBtn1"));
      // Neither Esc nor the window system's close takes it away.
      QTest::keyClick(&d, Qt::Key_Escape);
      EXPECT_TRUE(d.isVisible());
      d.windowHandle()->close();  // as Alt+F4 asks it
      EXPECT_TRUE(d.isVisible());
      // A programmatic close is refused as well, so only the two buttons can end the dialog.
      d.close();
      EXPECT_TRUE(d.isVisible());
      clickNamed(&d, QString::fromLatin1(c.button));
      EXPECT_FALSE(d.isVisible());
    });
    // The amount is passed as the text "125", together with the member and paid flags. The
    // returned bool must equal the button's answer.
    EXPECT_EQ(ConfirmOrder(shop.app(), "125", c.member, c.paid), c.confirmed);
  }
  const auto& dlg = shop.app().form<Tshoujiantishi>();
  // Title and window flags are checked after all runs. No close button is offered, matching the
  // refusal of every close above.
  EXPECT_EQ(dlg.windowTitle(), "本次营业具体信息，请核对");
  EXPECT_FALSE(dlg.windowFlags() & Qt::WindowCloseButtonHint);
}
