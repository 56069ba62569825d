// A window brought back from minimised keeps what it showed: show handlers reset a window
// only when the program shows it.
#include <QtTest/qtestspontaneevent.h>

#include <QApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QShowEvent>

#include "shell/guaqifrm.h"
#include "shell/xinzengcaozuorenyuanfrm.h"
#include "shell/xiugaimimafrm.h"
#include "shellhelpers.h"
#include "support/mainwindowfixture.h"

using namespace yl;
using namespace yl::test;

namespace {

// What the window manager sends a window (and its children) it restores from minimised.
void restoreFromMinimised(QWidget* window) {
  QList<QWidget*> all{window};
  all += window->findChildren<QWidget*>();
  for (QWidget* w : all) {
    if (!w->isVisible()) continue;
    QShowEvent e;
    QSpontaneKeyEvent::setSpontaneous(&e);
    QApplication::sendEvent(w, &e);
  }
}

bool shown(QWidget* root, const char* name) {
  return findControl(root, QString::fromLatin1(name))->isVisible();
}

}  // namespace

TEST(RestoredWindow, TheLockedAwayLockKeepsItsPasswordFieldAndButton) {
  MainWindowFixture f;
  f.app().setLogin(QStringLiteral("0001"), QStringLiteral("pw"));
  bool unlocked = false;
  f.dialogs().onExec<Tguaqi>([&](Tguaqi& lock) {
    // Neither closed nor minimised from its title bar.
    EXPECT_FALSE(lock.windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(lock.windowFlags() & Qt::WindowCloseButtonHint);
    clickNamed(&lock, QStringLiteral("BitBtn1"));  // 离开
    setText(findControl(&lock, QStringLiteral("Edit1")), QStringLiteral("p"));

    lock.showMinimized();
    lock.showNormal();
    restoreFromMinimised(&lock);
    EXPECT_TRUE(lock.isVisible());
    EXPECT_TRUE(shown(&lock, "Edit1"));
    EXPECT_TRUE(shown(&lock, "Label1"));
    EXPECT_TRUE(shown(&lock, "BitBtn3"));
    EXPECT_FALSE(shown(&lock, "BitBtn1"));
    EXPECT_EQ(lock.windowTitle(), QStringLiteral("继续使用系统"));
    EXPECT_EQ(find<QLineEdit>(&lock, QStringLiteral("Edit1"))->text(), QStringLiteral("p"));

    setText(findControl(&lock, QStringLiteral("Edit1")), QStringLiteral("pw"));
    clickNamed(&lock, QStringLiteral("BitBtn3"));
    unlocked = !lock.isVisible();
  });
  f.clickItem(QStringLiteral("RzToolButton2"));
  EXPECT_TRUE(unlocked);
}

TEST(RestoredWindow, TheLoginHasNoTitleBarButtons) {
  Shop shop{QString()};
  TMAIN main(shop.app());
  Tloginform& login = shop.app().form<Tloginform>();
  EXPECT_FALSE(login.windowFlags() & Qt::WindowMinimizeButtonHint);
  EXPECT_FALSE(login.windowFlags() & Qt::WindowMaximizeButtonHint);
  EXPECT_FALSE(login.windowFlags() & Qt::WindowCloseButtonHint);
}

// The program minimised and restored, or the child minimised inside the frame and restored:
// what the operator was typing stays.
TEST(RestoredWindow, HalfTypedChildWindowsKeepTheirFields) {
  MainWindowFixture f;
  auto* add = f.open<Txinzengcaozuorenyuan>();
  auto* own = f.open<Txiugaimima>();
  ASSERT_TRUE(add && own);
  setText(findControl(add, QStringLiteral("Edit1")), QStringLiteral("0009"));
  find<QCheckBox>(add, QStringLiteral("RzCheckBox4"))->setChecked(true);
  setText(findControl(own, QStringLiteral("Edit3")), QStringLiteral("new"));

  restoreFromMinimised(&f.main);
  for (QMdiSubWindow* sub : f.main.mdiArea()->subWindowList()) {
    sub->showMinimized();
    sub->showNormal();
  }
  EXPECT_EQ(find<QLineEdit>(add, QStringLiteral("Edit1"))->text(), QStringLiteral("0009"));
  EXPECT_TRUE(find<QCheckBox>(add, QStringLiteral("RzCheckBox4"))->isChecked());
  EXPECT_EQ(find<QLineEdit>(own, QStringLiteral("Edit3"))->text(), QStringLiteral("new"));

  // Opening it again from the menu is the program showing it: still the same window.
  EXPECT_EQ(f.open<Txinzengcaozuorenyuan>(), add);
  EXPECT_EQ(find<QLineEdit>(add, QStringLiteral("Edit1"))->text(), QStringLiteral("0009"));
}
