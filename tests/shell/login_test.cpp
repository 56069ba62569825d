// Login, permissions, the away lock and the own password change.
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "shell/guaqifrm.h"
#include "shell/mainfrm.h"
#include "shell/permissions.h"
#include "shell/xiugaimimafrm.h"
#include "shellhelpers.h"
#include "support/otherprogramlock.h"

using namespace yl;
using namespace yl::test;

namespace {

// A started program before anyone logged in.
struct Started {
  // shop is declared before main, so it is constructed first and shop.app() is ready when main is
  // built from it.
  Shop shop;
  TMAIN main;
  Started() : shop(QString()), main(shop.app()) {}
};

// Shown and never gated by a flag (hidden items can never be triggered at all).
const QStringList kUngated = {"N11", "N55", "N84", "N38", "N12",           "N25",           "N4",
                              "N8",  "N76", "N68", "N31", "N79",           "N80",           "N86",
                              "N72", "N24", "N47", "N39", "N48",           "N54",           "N56",
                              "N61", "N64", "N63", "N70", "RzToolButton2", "RzToolButton3", "RzToolButton1"};

}  // namespace

// scriptLogin is called before Timer1Timer, so its answers are in place when the login dialog
// runs.
TEST(Login, AdministratorLogsInWithTheEmptyPassword) {
  Started s;
  scriptLogin(s.shop, QStringLiteral("0001"), QString());
  s.main.Timer1Timer();
  EXPECT_EQ(s.shop.app().currentOperator(), QStringLiteral("0001"));
  EXPECT_EQ(s.main.operatorPane(), QStringLiteral("当前操作人员为:0001"));
  EXPECT_FALSE(s.shop.dialogs().quitRequested());
  EXPECT_TRUE(s.shop.dialogs().messages().empty());
  // Every permission target must be enabled for the administrator; the streamed name tells which
  // one was not.
  for (const QString& t : allPermissionTargets())
    EXPECT_TRUE(s.main.action(t)->isEnabled()) << t.toStdString();
}

TEST(Login, WrongPasswordIsRefusedAndTheDialogStays) {
  Started s;
  addOperator(s.shop, QStringLiteral("0002"), QStringLiteral("小王"), QStringLiteral("abc"));
  bool stillOpen = false;
  // The handler must be registered before Timer1Timer opens the login dialog, and it runs while
  // that dialog is shown.
  s.shop.dialogs().onExec<Tloginform>([&](Tloginform& login) {
    pickOperator(login, QStringLiteral("0002"));
    EXPECT_EQ(find<QLineEdit>(&login, QStringLiteral("Edit1"))->text(), QStringLiteral("小王"));
    setText(findControl(&login, QStringLiteral("edtpassword")), QStringLiteral("abd"));
    clickNamed(&login, QStringLiteral("button1"));
    // stillOpen records whether the dialog was still shown right after the refused click, which
    // can only be seen from inside the handler.
    stillOpen = login.isVisible();
  });
  s.main.Timer1Timer();
  EXPECT_TRUE(stillOpen);
  ASSERT_EQ(s.shop.dialogs().messages().size(), 1u);
  EXPECT_EQ(s.shop.dialogs().messages()[0].text, QStringLiteral("密码错误，请重新输入！"));
  EXPECT_EQ(s.shop.dialogs().messages()[0].title, QStringLiteral("提示"));
  EXPECT_EQ(s.shop.dialogs().messages()[0].icon, Icon::Error);
  EXPECT_TRUE(s.shop.dialogs().quitRequested());  // no successful login: the program ends
}

TEST(Login, AsciiCaseIsIgnoredAndTheAwayLockWantsThePasswordAsTyped) {
  Started s;
  // Stored as Abc密码, typed as aBC密码: the login accepts it because A-Z case is ignored, and the app
  // keeps the spelling as typed.
  addOperator(s.shop, QStringLiteral("0002"), QStringLiteral("小王"), QStringLiteral("Abc密码"), {15});
  scriptLogin(s.shop, QStringLiteral("0002"), QStringLiteral("aBC密码"));
  s.main.Timer1Timer();
  ASSERT_EQ(s.shop.app().currentOperator(), QStringLiteral("0002"));
  EXPECT_EQ(s.shop.app().currentPassword(), QStringLiteral("aBC密码"));

  // unlockedWithStored starts true so the test also fails if the handler never runs.
  bool unlockedWithStored = true;
  bool unlocked = false;
  s.shop.dialogs().onExec<Tguaqi>([&](Tguaqi& lock) {
    EXPECT_FALSE(find<QLineEdit>(&lock, QStringLiteral("Edit1"))->isVisible());
    clickNamed(&lock, QStringLiteral("BitBtn1"));  // 离开
    EXPECT_EQ(lock.windowTitle(), QStringLiteral("继续使用系统"));
    EXPECT_FALSE(find<QPushButton>(&lock, QStringLiteral("BitBtn2"))->isVisible());
    QTest::keyClick(&lock, Qt::Key_Escape);  // Esc: the lock holds
    EXPECT_TRUE(lock.isVisible());
    // The stored spelling comes first and must be refused, because the lock compares with the
    // password as typed at login.
    setText(findControl(&lock, QStringLiteral("Edit1")), QStringLiteral("Abc密码"));
    clickNamed(&lock, QStringLiteral("BitBtn3"));
    unlockedWithStored = !lock.isVisible();
    setText(findControl(&lock, QStringLiteral("Edit1")), QStringLiteral("aBC密码"));
    clickNamed(&lock, QStringLiteral("BitBtn3"));
    unlocked = !lock.isVisible();
  });
  // Login messages are cleared so only the lock's two are counted: the refusal for the stored
  // spelling and the autoclose notice after the typed one.
  s.shop.dialogs().clear();
  s.main.action(QStringLiteral("RzToolButton2"))->trigger();
  EXPECT_FALSE(unlockedWithStored);
  EXPECT_TRUE(unlocked);
  const auto m = s.shop.dialogs().messages();
  ASSERT_EQ(m.size(), 2u);
  EXPECT_EQ(m[0].text, QStringLiteral("对不起，密码错误！注意：密码就是您的登陆本软件的密码！"));
  EXPECT_EQ(m[0].icon, Icon::Error);
  EXPECT_EQ(m[1].kind, QStringLiteral("autoclose"));
  EXPECT_EQ(m[1].text, QStringLiteral("系统可以继续使用！"));
}

TEST(Login, AwayLockCancelLeavesWithoutLocking) {
  Started s;
  // setLogin sets the operator directly, so no login dialog needs scripting.
  s.shop.app().setLogin(QStringLiteral("0001"), QString());
  bool closed = false;
  s.shop.dialogs().onExec<Tguaqi>([&](Tguaqi& lock) {
    // BitBtn2 is pressed before 离开, so the dialog closes without ever entering the locked state.
    clickNamed(&lock, QStringLiteral("BitBtn2"));
    closed = !lock.isVisible();
  });
  s.main.action(QStringLiteral("RzToolButton2"))->trigger();
  EXPECT_TRUE(closed);
}

TEST(Login, OperatorWithoutFlagsSeesEveryGatedItemDisabled) {
  Started s;
  // An operator added with no flags, logging in with an empty password.
  addOperator(s.shop, QStringLiteral("0003"), QStringLiteral("新人"), QString());
  scriptLogin(s.shop, QStringLiteral("0003"), QString());
  int opened = 0;
  // N17's opener is replaced by a counter, so any path that would open it can be counted.
  s.main.setOpener(QStringLiteral("N17"), [&] { ++opened; });
  s.main.Timer1Timer();
  ASSERT_EQ(s.shop.app().currentOperator(), QStringLiteral("0003"));
  const QStringList targets = allPermissionTargets();
  // The size of the target list is pinned, so a target added or removed fails here until this
  // count is changed.
  EXPECT_EQ(targets.size(), 34 + 4);
  for (const QString& t : targets) EXPECT_FALSE(s.main.action(t)->isEnabled()) << t.toStdString();
  // These four tool buttons are disabled as well for an operator without flags.
  for (const char* t : {"RzToolButton4", "RzToolButton6", "RzToolButton10", "RzToolButton8"})
    EXPECT_FALSE(s.main.action(QString::fromLatin1(t))->isEnabled()) << t;
  for (const QString& t : kUngated) {
    QAction* a = s.main.action(t);
    ASSERT_TRUE(a) << t.toStdString();
    EXPECT_TRUE(a->isEnabled()) << t.toStdString();
  }
  // These items are hidden, not only disabled, for this operator.
  for (const char* t :
       {"N6", "N5", "N42", "N74", "N18", "N57", "N59", "N62", "RzToolButton5", "RzToolButton7"})
    EXPECT_FALSE(s.main.action(QString::fromLatin1(t))->isVisible()) << t;
  // Neither the disabled N17 nor N61, which runs N17's click, may reach the opener.
  s.main.action(QStringLiteral("N17"))->trigger();
  s.main.action(QStringLiteral("N61"))->trigger();  // the pop-up item runs N17's click
  EXPECT_EQ(opened, 0);
}

TEST(Login, FlagsEnableTheirItemsAndToolButtons) {
  Started s;
  // Three flags enable exactly the items checked as enabled below while the others listed stay
  // disabled.
  addOperator(s.shop, QStringLiteral("0004"), QStringLiteral("收银"), QStringLiteral("1"), {15, 26, 6});
  scriptLogin(s.shop, QStringLiteral("0004"), QStringLiteral("1"));
  int opened = 0;
  s.main.setOpener(QStringLiteral("N17"), [&] { ++opened; });
  s.main.Timer1Timer();
  for (const char* t : {"N17", "RzToolButton4", "N20", "RzToolButton8", "N3"})
    EXPECT_TRUE(s.main.action(QString::fromLatin1(t))->isEnabled()) << t;
  for (const char* t : {"N2", "N14", "RzToolButton6", "N50", "RzToolButton10"})
    EXPECT_FALSE(s.main.action(QString::fromLatin1(t))->isEnabled()) << t;
  // RzToolButton4 and N61 both reach N17's opener, so the counter ends at 2.
  s.main.action(QStringLiteral("RzToolButton4"))->trigger();
  s.main.action(QStringLiteral("N61"))->trigger();
  EXPECT_EQ(opened, 2);
}

TEST(Login, NoMoreHintPersists) {
  Started s;
  s.shop.dialogs().onExec<Tloginform>([&](Tloginform& login) {
    EXPECT_EQ(login.height(), 278 - 34);  // the window, less its frame
    EXPECT_TRUE(find<QLabel>(&login, QStringLiteral("Label3"))->isVisible());
    auto* link = find<QLabel>(&login, QStringLiteral("Label16"));
    ASSERT_TRUE(link->isVisible());
    // Clicking Label16 shortens the window from 278 to 223, hides Label3 and raises button1 to y
    // 128.
    QTest::mouseClick(link, Qt::LeftButton);
    EXPECT_EQ(login.height(), 223 - 34);
    EXPECT_FALSE(find<QLabel>(&login, QStringLiteral("Label3"))->isVisible());
    EXPECT_EQ(find<QPushButton>(&login, QStringLiteral("button1"))->y(), 128);
    clickNamed(&login, QStringLiteral("button1"));
  });
  s.main.Timer1Timer();
  // After the login the setting 登陆提示 holds 否.
  EXPECT_EQ(s.shop.setting(QStringLiteral("登陆提示")), QStringLiteral("否"));

  // A new dialog built from the same app reads that setting and opens already short with both
  // labels hidden; button1 then sits at 135, not 128.
  Tloginform again(s.shop.app());
  s.shop.dialogs().onExec<Tloginform>([&](Tloginform& login) {
    EXPECT_EQ(login.height(), 223 - 34);
    EXPECT_FALSE(find<QLabel>(&login, QStringLiteral("Label3"))->isVisible());
    EXPECT_FALSE(find<QLabel>(&login, QStringLiteral("Label16"))->isVisible());
    EXPECT_EQ(find<QPushButton>(&login, QStringLiteral("button1"))->y(), 135);
  });
  s.shop.dialogs().exec(again);
}

// Neither Escape nor close() hides the login dialog; only button2 ends it, requesting quit with
// nobody logged in.
TEST(Login, QuitEndsTheProgramAndEscDoesNotClose) {
  Started s;
  s.shop.dialogs().onExec<Tloginform>([&](Tloginform& login) {
    QTest::keyClick(&login, Qt::Key_Escape);
    EXPECT_TRUE(login.isVisible());
    login.close();
    EXPECT_TRUE(login.isVisible());
    clickNamed(&login, QStringLiteral("button2"));
  });
  s.main.Timer1Timer();
  EXPECT_TRUE(s.shop.dialogs().quitRequested());
  EXPECT_TRUE(s.shop.app().currentOperator().isEmpty());
}

TEST(Login, CodeTypedInOtherCaseBecomesTheStoredCode) {
  // Whether the stored code was another item or already the current one.
  for (const bool pickedFirst : {false, true}) {
    Started s;
    addOperator(s.shop, QStringLiteral("ab01"), QStringLiteral("甲"), QString());
    s.shop.dialogs().onExec<Tloginform>([&](Tloginform& login) {
      // The dialog is made active so that setFocus really moves focus and the combo receives its
      // focus-out.
      QApplication::setActiveWindow(&login);
      if (pickedFirst) pickOperator(login, QStringLiteral("ab01"));
      auto* combo = find<QComboBox>(&login, QStringLiteral("cbusername"));
      combo->setFocus();
      // AB01 differs from the stored code only in letter case; leaving the combo replaces it with
      // ab01 and fills Edit1 with the name.
      combo->lineEdit()->setText(QStringLiteral("AB01"));
      findControl(&login, QStringLiteral("edtpassword"))->setFocus();  // the combo loses focus
      EXPECT_EQ(combo->currentText(), QStringLiteral("ab01")) << pickedFirst;
      EXPECT_EQ(find<QLineEdit>(&login, QStringLiteral("Edit1"))->text(), QStringLiteral("甲"))
          << pickedFirst;
      clickNamed(&login, QStringLiteral("button1"));
    });
    s.main.Timer1Timer();
    EXPECT_EQ(s.shop.app().currentOperator(), QStringLiteral("ab01")) << pickedFirst;
  }
}

TEST(Login, EnterMovesFromTheCodeToThePasswordAndThenLogsIn) {
  Started s;
  addOperator(s.shop, QStringLiteral("0002"), QStringLiteral("小王"), QStringLiteral("pw"));
  s.shop.dialogs().onExec<Tloginform>([&](Tloginform& login) {
    QApplication::setActiveWindow(&login);
    pickOperator(login, QStringLiteral("0002"));
    auto* combo = find<QComboBox>(&login, QStringLiteral("cbusername"));
    combo->setFocus();
    // The first Return, in the code combo, only moves focus to the password field; the second, in
    // the password field, logs in without any message.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), findControl(&login, QStringLiteral("edtpassword")));
    typeText(findControl(&login, QStringLiteral("edtpassword")), QStringLiteral("pw"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  });
  s.main.Timer1Timer();
  EXPECT_EQ(s.shop.app().currentOperator(), QStringLiteral("0002"));
  EXPECT_TRUE(s.shop.dialogs().messages().empty());
}

TEST(Login, TypingAnUnknownCodeIsRefusedAtOnce) {
  Started s;
  s.shop.dialogs().onExec<Tloginform>([&](Tloginform& login) {
    QApplication::setActiveWindow(&login);
    auto* combo = find<QComboBox>(&login, QStringLiteral("cbusername"));
    combo->setFocus();
    // Selecting all the edit text makes the typed 9 replace it.
    combo->lineEdit()->selectAll();
    QTest::keyClick(combo, Qt::Key_9);
    settle();
    EXPECT_EQ(QApplication::focusWidget(), combo);
    // The unknown code is refused at once, focus stays in the combo and the 9 is left selected so
    // it can be typed over.
    EXPECT_EQ(combo->lineEdit()->selectedText(), QStringLiteral("9"));
    clickNamed(&login, QStringLiteral("button1"));  // nothing chosen
    clickNamed(&login, QStringLiteral("button2"));
  });
  s.main.Timer1Timer();
  const auto m = s.shop.dialogs().messages();
  // Two messages: the refusal of the typed code and, from 登陆 with nothing chosen, 不存在的操作人员！;
  // button2 then ends the dialog.
  ASSERT_EQ(m.size(), 2u);
  EXPECT_EQ(m[0].text, QStringLiteral("不存在的操作员！"));
  EXPECT_EQ(m[0].icon, Icon::Error);
  EXPECT_EQ(m[1].text, QStringLiteral("不存在的操作人员！"));
}

// The operator list could not be read when the dialog opened (another program held the shop
// database): the dialog says so, 登陆 while still held says so again, and once the database is
// free the next drop-down or 登陆 reads the list, never "不存在的操作人员！".
TEST(Login, AListTheOpeningCouldNotReadIsReadAtTheNextDropDownOrLogin) {
  const QString unread = QStringLiteral("读取操作人员名单失败");
  // Runs once recovering through the drop-down and once through 登陆 alone.
  for (const bool byDropDown : {true, false}) {
    SCOPED_TRACE(byDropDown ? "drop-down" : "登陆");
    Started s;
    addOperator(s.shop, QStringLiteral("0002"), QStringLiteral("小王"), QStringLiteral("abc"));
    // The lock is taken before Timer1Timer, so the dialog's opening read of the operator list
    // fails: the combo is empty and one 错误 message starting with unread is shown.
    auto lock = std::make_unique<OtherProgramLock>(s.shop);
    s.shop.dialogs().onExec<Tloginform>([&](Tloginform& login) {
      QApplication::setActiveWindow(&login);
      auto* combo = find<QComboBox>(&login, QStringLiteral("cbusername"));
      EXPECT_EQ(combo->count(), 0);
      auto m = s.shop.dialogs().messages();
      ASSERT_EQ(m.size(), 1u);
      EXPECT_EQ(m[0].title, QStringLiteral("错误"));
      EXPECT_TRUE(m[0].text.startsWith(unread)) << m[0].text.toStdString();
      s.shop.dialogs().clear();

      // The code is typed as edit text, since the empty list offers nothing to pick.
      combo->setEditText(QStringLiteral("0002"));
      setText(findControl(&login, QStringLiteral("edtpassword")), QStringLiteral("abc"));
      clickNamed(&login, QStringLiteral("button1"));  // still held
      m = s.shop.dialogs().messages();
      ASSERT_EQ(m.size(), 1u);
      EXPECT_TRUE(m[0].text.startsWith(unread)) << m[0].text.toStdString();
      EXPECT_TRUE(login.isVisible());
      s.shop.dialogs().clear();

      // Freed before the final 登陆, so that click reads the list and finds 0002 with the password
      // typed while the database was held.
      lock->release();
      if (byDropDown) {
        // With the edit text empty, Down reads the list of two items and moves to 0002, the
        // second, which also fills Edit1.
        combo->setEditText(QString());
        QTest::keyClick(combo, Qt::Key_Down);  // the list is read, then 0002 is the next item
        EXPECT_EQ(combo->count(), 2);
        EXPECT_EQ(combo->currentText(), QStringLiteral("0002"));
        EXPECT_EQ(find<QLineEdit>(&login, QStringLiteral("Edit1"))->text(), QStringLiteral("小王"));
      }
      clickNamed(&login, QStringLiteral("button1"));  // the code and password typed are kept
    });
    s.main.Timer1Timer();
    // The streamed text is evaluated only when the check fails, that is, when there is a first
    // message to show.
    EXPECT_TRUE(s.shop.dialogs().messages().empty()) << s.shop.dialogs().messages()[0].text.toStdString();
    EXPECT_EQ(s.shop.app().currentOperator(), QStringLiteral("0002"));
  }
}

// Three tries: a wrong old password, then the right one padded with blanks but with differing new
// ones, then matching new ones saved by Enter in Edit4.
TEST(OwnPassword, ChecksTheOldOneAndBothNewOnes) {
  Shop shop(QStringLiteral("0002"));
  addOperator(shop, QStringLiteral("0002"), QStringLiteral("小王"), QStringLiteral("old"));
  shop.app().setLogin(QStringLiteral("0002"), QStringLiteral("old"));
  TMAIN main(shop.app());
  main.setLoginOnFirstShow(false);
  main.show();
  main.action(QStringLiteral("N11"))->trigger();
  auto* w = main.findChild<Txiugaimima*>();
  ASSERT_TRUE(w);
  EXPECT_EQ(find<QLabel>(w, QStringLiteral("Label1"))->text(), QStringLiteral("0002"));

  setText(findControl(w, QStringLiteral("Edit2")), QStringLiteral("bad"));
  clickNamed(w, QStringLiteral("BitBtn1"));
  setText(findControl(w, QStringLiteral("Edit2")), QStringLiteral(" old "));
  setText(findControl(w, QStringLiteral("Edit3")), QStringLiteral("new1"));
  setText(findControl(w, QStringLiteral("Edit4")), QStringLiteral("new2"));
  clickNamed(w, QStringLiteral("BitBtn1"));
  setText(findControl(w, QStringLiteral("Edit4")), QStringLiteral("new1"));
  pressEnter(findControl(w, QStringLiteral("Edit4")));  // Enter in the last edit saves
  settle();

  const auto m = shop.dialogs().messages();
  ASSERT_EQ(m.size(), 3u);
  EXPECT_EQ(m[0].text, QStringLiteral("旧密码不正确！"));
  EXPECT_EQ(m[0].title, QStringLiteral("错误"));
  EXPECT_EQ(m[1].text, QStringLiteral("两次新密码不一致！"));
  EXPECT_EQ(m[2].kind, QStringLiteral("autoclose"));
  EXPECT_EQ(m[2].text, QStringLiteral("操作员密码修改成功！下次登陆请输入新密码！"));
  const QString stored =
      value(shop.db(), QStringLiteral("select \"密码\" from \"操作员\" where \"操作员\" = '0002'"))
          .toString();
  // The hash verifies NEW1, the typed password in other letter case, and the typed text itself is
  // not stored.
  EXPECT_TRUE(verifyPassword(QStringLiteral("NEW1"), stored));
  EXPECT_FALSE(stored.contains(QStringLiteral("new1")));
  EXPECT_EQ(shop.app().currentPassword(), QStringLiteral("old"));            // the lock keeps the login's
  EXPECT_FALSE(main.ActivateChild(QStringLiteral("操作人员登录密码修改")));  // closed after saving
}

// The old password is compared as the login compares it: every character as typed, except
// the letter case of A-Z, which the stored hash does not keep. The two new ones must agree
// exactly.
TEST(OwnPassword, TheOldOneCountsAsAtLoginTheNewOnesExactly) {
  // One try at the change dialog, with the message expected when it is refused.
  struct Case {
    const char* what;
    QString old, new1, new2;
    const char* refusal;  // nullptr: saved
  };
  const QString stored = QStringLiteral("Old密码1");
  const std::vector<Case> cases = {
      {"as set", stored, "Neu", "Neu", nullptr},
      {"other letter case", QStringLiteral("oLD密码1"), "Neu", "Neu", nullptr},
      {"blanks around", QStringLiteral(" Old密码1 "), "Neu", "Neu", nullptr},
      {"a full-width digit", QStringLiteral("Old密码１"), "Neu", "Neu", "旧密码不正确！"},
      {"a blank inside", QStringLiteral("Old 密码1"), "Neu", "Neu", "旧密码不正确！"},
      {"a character short", QStringLiteral("Old密码"), "Neu", "Neu", "旧密码不正确！"},
      {"new ones differ in letter case", stored, "Neu", "neu", "两次新密码不一致！"},
  };
  // Each case gets a new Shop and main window, so a password saved by one case cannot affect the
  // next.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Shop shop(QStringLiteral("0002"));
    addOperator(shop, QStringLiteral("0002"), QStringLiteral("小王"), stored);
    shop.app().setLogin(QStringLiteral("0002"), stored);
    TMAIN main(shop.app());
    main.setLoginOnFirstShow(false);
    main.show();
    main.action(QStringLiteral("N11"))->trigger();
    auto* w = main.findChild<Txiugaimima*>();
    ASSERT_TRUE(w);
    setText(findControl(w, QStringLiteral("Edit2")), c.old);
    setText(findControl(w, QStringLiteral("Edit3")), c.new1);
    setText(findControl(w, QStringLiteral("Edit4")), c.new2);
    clickNamed(w, QStringLiteral("BitBtn1"));
    const QString now =
        value(shop.db(), QStringLiteral("select \"密码\" from \"操作员\" where \"操作员\" = '0002'"))
            .toString();
    const auto m = shop.dialogs().messages();
    ASSERT_EQ(m.size(), 1u);
    if (c.refusal) {
      EXPECT_EQ(m[0].text, QString::fromUtf8(c.refusal));
      // A refusal leaves the stored hash still matching the old password; a save makes it match
      // Neu and no longer the old one.
      EXPECT_TRUE(verifyPassword(stored, now));
    } else {
      EXPECT_EQ(m[0].kind, QStringLiteral("autoclose"));
      EXPECT_TRUE(verifyPassword(QStringLiteral("Neu"), now));
      EXPECT_FALSE(verifyPassword(stored, now));
    }
  }
}

TEST(OwnPassword, AdministratorMaySetAnEmptyPassword) {
  Shop shop;
  TMAIN main(shop.app());
  main.setLoginOnFirstShow(false);
  main.show();
  main.action(QStringLiteral("N11"))->trigger();
  auto* w = main.findChild<Txiugaimima*>();
  ASSERT_TRUE(w);
  // Edit2 is left empty and both new edits get x.
  setText(findControl(w, QStringLiteral("Edit3")), QStringLiteral("x"));
  setText(findControl(w, QStringLiteral("Edit4")), QStringLiteral("x"));
  clickNamed(w, QStringLiteral("BitBtn1"));
  const QString stored =
      value(shop.db(), QStringLiteral("select \"密码\" from \"操作员\" where \"操作员\" = '0001'"))
          .toString();
  // The new hash verifies X as well, since letter case is not kept, and no longer the empty
  // password.
  EXPECT_TRUE(verifyPassword(QStringLiteral("X"), stored));
  EXPECT_FALSE(verifyPassword(QString(), stored));
}
