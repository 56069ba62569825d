// Card passwords: the change by the member, the administrator's look-up, and the two
// payment rules of the settings file.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>

#include "memberfixtures.h"
#include "members/cardrules.h"
#include "members/huiyuancanshufrm.h"
#include "members/kamimaxiugaifrm.h"
#include "members/zhaohuimimafrm.h"
#include "platform/radiogroup.h"
#include "shell/mainfrm.h"
#include "support/drivers.h"

using namespace yl;
using namespace yl::test;

namespace {

// Owns a Shop and a main window built on the Shop's app; shop is declared first, so it is
// constructed before main, whose constructor reads shop.app().
struct MemberFrame {
  Shop shop;
  TMAIN main;
  // The operator code defaults to "0001"; the refusal test passes "0002" and gets the refusals it
  // expects instead.
  explicit MemberFrame(const QString& op = QStringLiteral("0001")) : shop(op), main(shop.app()) {
    // With the first-show login switched off, show() brings the frame up straight away; making it
    // the active window lets focus land in its children, which the Edit2 focus check relies on.
    main.setLoginOnFirstShow(false);
    main.show();
    QApplication::setActiveWindow(&main);
  }
  template <class T>
  T* child() {
    // Walks the MDI sub-windows in list order and returns the first whose content widget casts to
    // T, or nullptr when none does; tests read nullptr as "the window was refused".
    for (QMdiSubWindow* sub : main.mdiArea()->subWindowList())
      if (auto* w = qobject_cast<T*>(sub->widget())) return w;
    return nullptr;
  }
  // Triggers the main window's action found by its item name; the names used here, such as "N32",
  // are plain ASCII.
  void click(const char* item) { main.action(QString::fromLatin1(item))->trigger(); }
};

// Types a card and leaves the field with Enter, as the operator does.
void enterCard(QWidget* w, const QString& card) {
  // Enter, not just the text, makes the window check the card; settle() runs before the test reads
  // any fields or messages.
  auto* edit = find<QLineEdit>(w, "Edit1");
  setText(edit, card);
  pressEnter(edit);
  settle();
}

}  // namespace

// Each case builds a fresh frame and a member whose password is "Ab12", so no case sees a password
// stored by an earlier one; stored is what the table must hold afterwards.
TEST(CardPassword, ChangeNeedsTheOldPasswordExactlyAndTwoEqualNewOnes) {
  struct Case {
    const char* what;
    QString oldPw, newPw, again;
    QString message;  // empty: changed
    QString stored;
  };
  // Worked case: old "Ab12", new " x9 ", again "x9" succeeds and stores "x9", so the new passwords
  // are trimmed before they are compared, while the old one must match exactly ("ab12" and "Ab12 "
  // fail). The fifth case shows the old password is checked before the two new ones.
  const std::vector<Case> cases = {
      {"changed", "Ab12", " x9 ", "x9", "", "x9"},
      {"old password in other letter case", "ab12", "x9", "x9", "旧密码不正确！", "Ab12"},
      {"old password with a space", "Ab12 ", "x9", "x9", "旧密码不正确！", "Ab12"},
      {"new passwords differ", "Ab12", "x9", "x8", "两次密码不一致！", "Ab12"},
      {"wrong old and differing new: the old one first", "no", "x9", "x8", "旧密码不正确！", "Ab12"},
      {"empty new password clears it", "Ab12", "", "", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MemberFrame f;
    addMember(f.shop, {.card = "C1", .name = "李四", .type = "金卡", .password = "Ab12"});
    f.click("N32");
    auto* w = f.child<Tkamimaxiugai>();
    ASSERT_NE(w, nullptr);
    auto* ok = find<QPushButton>(w, "BitBtn1");
    EXPECT_FALSE(ok->isEnabled());
    // The card is typed with blanks and comes back trimmed to "C1"; the labels then fill from that
    // member's record.
    enterCard(w, QStringLiteral(" C1 "));
    EXPECT_EQ(find<QLineEdit>(w, "Edit1")->text(), "C1");
    EXPECT_EQ(find<QLabel>(w, "Label7")->text(), "李四");
    EXPECT_EQ(find<QLabel>(w, "Label9")->text(), "金卡");
    EXPECT_EQ(find<QLabel>(w, "Label10")->text(), "花园路C1");
    // Only a found card enables BitBtn1 and puts focus in Edit2, the old-password field.
    ASSERT_TRUE(ok->isEnabled());
    EXPECT_EQ(QApplication::focusWidget(), find<QLineEdit>(w, "Edit2"));
    find<QLineEdit>(w, "Edit2")->setText(c.oldPw);
    find<QLineEdit>(w, "Edit3")->setText(c.newPw);
    find<QLineEdit>(w, "Edit4")->setText(c.again);
    click(ok);
    // Each attempt gives exactly one message: an auto-closing note that also clears the form and
    // disables BitBtn1 on success, or an error box otherwise.
    const auto msgs = f.shop.dialogs().messages();
    ASSERT_EQ(msgs.size(), 1u);
    if (c.message.isEmpty()) {
      EXPECT_EQ(msgs[0].kind, "autoclose");
      EXPECT_EQ(msgs[0].text, "会员卡密码修改成功！请操作人员提醒会员朋友牢记密码！");
      EXPECT_EQ(find<QLineEdit>(w, "Edit1")->text(), "");
      EXPECT_EQ(find<QLabel>(w, "Label7")->text(), "");
      EXPECT_FALSE(ok->isEnabled());
    } else {
      EXPECT_EQ(msgs[0].text, c.message);
      EXPECT_EQ(msgs[0].title, "错误");
    }
    // Checked in every case, so each refusal is shown to leave "Ab12" in place, and the last case
    // shows an empty new password clears it.
    EXPECT_EQ(memberField(f.shop, "C1", "密码").toString(), c.stored);
  }
}

// Both windows refuse a card listed as lost and a card missing from the members table, with an
// error-icon message, and clear the card and password fields; only the change window has a save
// button to check.
TEST(CardPassword, LostAndUnknownCardsAreRefusedInBothWindows) {
  struct Case {
    const char* item;
    QString card, message;
  };
  const std::vector<Case> cases = {
      {"N32", "L1", "此卡号已经挂失，不能使用!"},
      {"N32", "ZZ", "此卡号不存在!"},
      {"N31", "L1", "此卡号已经挂失，不能使用!"},
      {"N31", "ZZ", "此卡号不存在!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.item) + " " + c.card.toStdString());
    MemberFrame f;
    addMember(f.shop, {.card = "L1", .password = "pw"});
    addLostCard(f.shop, QStringLiteral("L1"));
    f.click(c.item);
    // The item name decides which window type to look for.
    QWidget* w = std::string(c.item) == "N32" ? static_cast<QWidget*>(f.child<Tkamimaxiugai>())
                                              : static_cast<QWidget*>(f.child<Tzhaohuimima>());
    ASSERT_NE(w, nullptr);
    enterCard(w, c.card);
    const auto msgs = f.shop.dialogs().messages();
    ASSERT_EQ(msgs.size(), 1u);
    EXPECT_EQ(msgs[0].text, c.message);
    EXPECT_EQ(msgs[0].title, "提示");
    EXPECT_EQ(msgs[0].icon, Icon::Error);
    EXPECT_EQ(find<QLineEdit>(w, "Edit1")->text(), "");
    EXPECT_EQ(find<QLineEdit>(w, "Edit2")->text(), "");
    if (std::string(c.item) == "N32") {
      EXPECT_FALSE(find<QPushButton>(w, "BitBtn1")->isEnabled());
    }
  }
}

// The card is loaded first and only then either recorded as lost or renamed to C2 in the table, so
// saving must check the card again rather than trust what was loaded.
TEST(CardPassword, ACardGoneOrBlockedAfterLoadingChangesNothing) {
  for (bool lost : {false, true}) {
    MemberFrame f;
    addMember(f.shop, {.card = "C1", .password = ""});
    f.click("N32");
    auto* w = f.child<Tkamimaxiugai>();
    enterCard(w, QStringLiteral("C1"));
    if (lost)
      addLostCard(f.shop, QStringLiteral("C1"));
    else
      exec(f.shop.db(), QStringLiteral("update \"会员信息\" set \"会员卡号\" = 'C2'"));
    find<QLineEdit>(w, "Edit3")->setText(QStringLiteral("new"));
    find<QLineEdit>(w, "Edit4")->setText(QStringLiteral("new"));
    clickNamed(w, "BitBtn1");
    // An unknown card's empty password does not "match": nothing is reported as changed.
    EXPECT_EQ(f.shop.dialogs().messageTexts(),
              QStringList{lost ? "此卡号已经挂失，不能使用!" : "此卡号不存在!"});
    // No row may hold the new password, so neither C1 nor the renamed C2 was changed.
    EXPECT_EQ(value(f.shop.db(), QStringLiteral("select count(*) from \"会员信息\" where \"密码\" = 'new'"))
                  .toInt(),
              0);
  }
  // At the rule level too, changeCardPassword with a null old password returns Unknown for a card
  // that does not exist.
  Shop shop;
  Transaction tx(shop.db());
  EXPECT_EQ(changeCardPassword(shop.app(), tx, QStringLiteral("NONE"), QString(), QStringLiteral("x")),
            PasswordChange::Unknown);
}

// The look-up window opens at (450, 0) with a read-only Edit2 that shows the stored password once
// the card is entered; triggering its item again reuses the open sub-window rather than adding a
// second one.
TEST(CardPassword, ForgottenPasswordIsShownAndTheWindowIsReusedAtItsPlace) {
  MemberFrame f;
  addMember(f.shop, {.card = "C1", .password = "Ab12"});
  f.click("N31");
  auto* w = f.child<Tzhaohuimima>();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->parentWidget()->pos(), QPoint(450, 0));
  EXPECT_EQ(w->parentWidget()->windowTitle(), "会员密码忘记，重新找回");
  EXPECT_TRUE(find<QLineEdit>(w, "Edit2")->isReadOnly());
  EXPECT_TRUE(
      find<QLabel>(w, "Label3")->text().startsWith(QStringLiteral("  说明：本功能是为了会员忘记密码")));
  enterCard(w, QStringLiteral("C1"));
  EXPECT_EQ(find<QLineEdit>(w, "Edit2")->text(), "Ab12");
  f.click("N31");
  EXPECT_EQ(f.main.mdiArea()->subWindowList().size(), 1);
  // The change window opens at the same place.
  f.click("N32");
  ASSERT_NE(f.child<Tkamimaxiugai>(), nullptr);
  EXPECT_EQ(f.child<Tkamimaxiugai>()->parentWidget()->pos(), QPoint(450, 0));
  EXPECT_TRUE(f.shop.dialogs().messages().empty());
}

// As operator "0002", all three items are refused: no look-up window opens, the payment-rules
// dialog never runs, and one message comes per click.
TEST(CardPassword, OnlyTheAdministratorReachesTheLookUpAndThePaymentRules) {
  MemberFrame f(QStringLiteral("0002"));
  bool rulesShown = false;
  f.shop.dialogs().onExec<Thuiyuancanshu>([&](Thuiyuancanshu&) { rulesShown = true; });
  f.click("N31");
  f.click("N68");
  f.click("N70");
  EXPECT_EQ(f.child<Tzhaohuimima>(), nullptr);
  EXPECT_FALSE(rulesShown);
  const auto msgs = f.shop.dialogs().messages();
  ASSERT_EQ(msgs.size(), 3u);
  const QString refusal = QStringLiteral("只有系统管理员有此权限！请用系统管理员身份登陆后进行操作！");
  EXPECT_EQ(msgs[0].text, refusal);
  EXPECT_EQ(msgs[0].title, "错误");
  EXPECT_EQ(msgs[1].text, refusal);
  EXPECT_EQ(msgs[1].title, "提示");
}

// Worked case: with nothing stored, a password is required and overdraft is not, so RadioGroup1
// shows index 0 and RadioGroup2 index 1; in these cases any stored value, even "要" or "随便", reads
// as the opposite of that default.
TEST(PaymentRules, ShownAsACardPaymentReadsThemAndSavedAsYesOrNo) {
  struct Case {
    const char* what;
    const char* password;  // nullptr: absent from the file
    const char* overdraft;
    int passwordIndex, overdraftIndex;
    bool required, allowed;
  };
  const std::vector<Case> cases = {
      {"nothing stored", nullptr, nullptr, 0, 1, true, false},
      {"both switched", "否", "是", 1, 0, false, true},
      {"written by hand", "要", "随便", 1, 0, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MemberFrame f;
    if (c.password) f.shop.setting(QStringLiteral("需要密码"), QString::fromUtf8(c.password));
    if (c.overdraft) f.shop.setting(QStringLiteral("透支"), QString::fromUtf8(c.overdraft));
    EXPECT_EQ(cardPasswordRequired(f.shop.app().settings()), c.required);
    EXPECT_EQ(overdraftAllowed(f.shop.app().settings()), c.allowed);
    f.shop.dialogs().onExec<Thuiyuancanshu>([&](Thuiyuancanshu& w) {
      EXPECT_EQ(find<RadioGroup>(&w, "RadioGroup1")->itemIndex(), c.passwordIndex);
      EXPECT_EQ(find<RadioGroup>(&w, "RadioGroup2")->itemIndex(), c.overdraftIndex);
      // Flip both and save.
      find<RadioGroup>(&w, "RadioGroup1")->setItemIndex(1 - c.passwordIndex);
      find<RadioGroup>(&w, "RadioGroup2")->setItemIndex(1 - c.overdraftIndex);
      clickNamed(&w, "BitBtn1");
    });
    f.click("N70");  // the pop-up item runs N68
    EXPECT_EQ(f.shop.dialogs().messageTexts(), QStringList{"保存成功！"});
    EXPECT_EQ(f.shop.setting(QStringLiteral("需要密码")), c.passwordIndex == 0 ? "否" : "是");
    EXPECT_EQ(f.shop.setting(QStringLiteral("透支")), c.overdraftIndex == 0 ? "否" : "是");
    // Only the password rule is read back from the settings after saving.
    EXPECT_EQ(cardPasswordRequired(f.shop.app().settings()), !c.required);
  }
}

// BitBtn2 closes the dialog without saving, so the setting stays absent although RadioGroup1 was
// changed.
TEST(PaymentRules, ExitWritesNothing) {
  MemberFrame f;
  f.shop.dialogs().onExec<Thuiyuancanshu>([&](Thuiyuancanshu& w) {
    find<RadioGroup>(&w, "RadioGroup1")->setItemIndex(1);
    clickNamed(&w, "BitBtn2");
  });
  f.click("N68");
  EXPECT_EQ(f.shop.settingOr(QStringLiteral("需要密码"), QStringLiteral("<absent>")), "<absent>");
}

// Both password windows are children inside the frame: minimised there (or with the program)
// and restored, the card and the passwords typed so far stay.
TEST(CardPassword, MinimisedAndRestoredTheWindowsKeepWhatWasTyped) {
  MemberFrame f;
  addMember(f.shop, {.card = "C1", .name = "李四", .password = "Ab12"});
  f.click("N32");
  auto* change = f.child<Tkamimaxiugai>();
  f.click("N31");
  auto* lookUp = f.child<Tzhaohuimima>();
  ASSERT_TRUE(change && lookUp);
  enterCard(change, QStringLiteral("C1"));
  find<QLineEdit>(change, "Edit3")->setText(QStringLiteral("x9"));
  enterCard(lookUp, QStringLiteral("C1"));

  // The whole frame and then each sub-window are minimised and restored; the typed fields, the
  // enabled save button and the shown password must survive with no message.
  f.main.showMinimized();
  f.main.showNormal();
  for (QMdiSubWindow* sub : f.main.mdiArea()->subWindowList()) {
    sub->showMinimized();
    sub->showNormal();
  }
  EXPECT_EQ(find<QLineEdit>(change, "Edit1")->text(), "C1");
  EXPECT_EQ(find<QLabel>(change, "Label7")->text(), "李四");
  EXPECT_EQ(find<QLineEdit>(change, "Edit3")->text(), "x9");
  EXPECT_TRUE(find<QPushButton>(change, "BitBtn1")->isEnabled());
  EXPECT_EQ(find<QLineEdit>(lookUp, "Edit1")->text(), "C1");
  EXPECT_EQ(find<QLineEdit>(lookUp, "Edit2")->text(), "Ab12");
  EXPECT_TRUE(f.shop.dialogs().messages().empty());
}

// Closing either window with a card typed but not yet checked closes it: no "card unknown"
// box comes up for a window already gone.
TEST(CardPassword, ClosedWithAnUncheckedCardTheWindowsSayNothing) {
  // Focus goes to Edit1 before typing, so closing the sub-window takes focus from a card that was
  // never checked; no message may follow for either window.
  for (const char* item : {"N32", "N31"}) {
    MemberFrame f;
    addMember(f.shop, {.card = "C1", .name = "李四", .password = "Ab12"});
    f.click(item);
    QMdiSubWindow* sub = f.main.mdiArea()->subWindowList().front();
    auto* edit = find<QLineEdit>(sub->widget(), "Edit1");
    edit->setFocus();
    typeText(edit, QStringLiteral("X9"));
    sub->close();
    settle();
    EXPECT_TRUE(f.shop.dialogs().messages().empty()) << item;
  }
}
