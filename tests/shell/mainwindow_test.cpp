// The main window: menus, tool bar, status bar, settings read at creation, child windows,
// the start-up hint and the close sequence.
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QShortcut>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QStringEncoder>
#include <QTest>
#include <QToolBar>

#include "core/sql.h"
#include "shell/beifentishifrm.h"
#include "shell/caozuorenyuanfrm.h"
#include "shell/guanyufrm.h"
#include "shell/mainfrm.h"
#include "shell/menutable.h"
#include "shellhelpers.h"
#include "support/drivers.h"
#include "support/mainwindowfixture.h"

using namespace yl;
using namespace yl::test;

namespace {

// Builds one entry per action in menu order: a separator becomes "-", and a hidden action is
// wrapped in parentheses. One list comparison then checks order, captions and visibility together,
// so a hidden separator reads "(-)".
QStringList visibleCaptions(QMenu* m) {
  QStringList out;
  for (QAction* a : m->actions())
    out << (a->isVisible() ? (a->isSeparator() ? QStringLiteral("-") : a->text())
                           : QStringLiteral("(%1)").arg(a->isSeparator() ? QStringLiteral("-") : a->text()));
  return out;
}

// The members are built in declaration order, and `main` is created from `shop.app()`, so `shop`
// must stay declared before `main`. Otherwise the window would be given an application object that
// does not exist yet.
struct MainFrame {
  Shop shop;
  TMAIN main;
  // The frame as shown after the login, with `op` logged in.
  explicit MainFrame(const QString& op = QStringLiteral("0001")) : shop(op), main(shop.app()) {
    // With the first-show login switched off, `show()` only shows the frame and asks for no
    // operator. FirstShowingRunsTheLoginThenTheHint covers the other path, where showing runs the
    // login.
    main.setLoginOnFirstShow(false);
    main.show();
  }
};

}  // namespace

TEST(MainWindow, SevenMenusWithTheirShortCuts) {
  MainFrame f;
  QStringList tops;
  // Top-level captions are collected in menu-bar order, so both the set of menus and their
  // left-to-right order are checked.
  for (QAction* a : f.main.menuBar()->actions()) tops << a->text();
  EXPECT_EQ(tops, (QStringList{"系统设置", "会员管理", "基本业务", "商品管理", "用料管理", "统计报表",
                               "系统帮助"}));
  // Each shortcut is looked up by its object name, and the name is streamed into the failure
  // message so a missing one is identified.
  for (const char* n : {"N1Shortcut", "N9Shortcut", "N16Shortcut", "N19Shortcut"})
    EXPECT_TRUE(find<QShortcut>(&f.main, QString::fromLatin1(n))) << n;
  // Only two of the four shortcuts have their keys checked: N1 on F1 and N19 on F4.
  EXPECT_EQ(find<QShortcut>(&f.main, QStringLiteral("N1Shortcut"))->key(), QKeySequence(Qt::Key_F1));
  EXPECT_EQ(find<QShortcut>(&f.main, QStringLiteral("N19Shortcut"))->key(), QKeySequence(Qt::Key_F4));

  // Items the window starts with hidden appear in parentheses here, including one hidden
  // separator. A change to the window's default visibility shows up as a changed string in this
  // list.
  EXPECT_EQ(visibleCaptions(f.main.menu(QStringLiteral("N1"))),
            (QStringList{"操作人员登录密码修改",
                         "操作人员及权限设置",
                         "更改店铺名称、背景图片、滚动字幕",
                         "小票打印、店铺名称设置",
                         "短信功能设置",
                         "-",
                         "服务项目--价格设置",
                         "常用服务项目设置",
                         "(收件自动弹出界面设置)",
                         "(牌号管理)",
                         "技师、助理档案管理",
                         "业务员档案管理",
                         "-",
                         "(开启“管理完成情况”功能)",
                         "(-)",
                         "数据备份",
                         "数据恢复",
                         "历史数据删除",
                         "数据初始化",
                         "-",
                         "退出系统"}));
  EXPECT_EQ(visibleCaptions(f.main.menu(QStringLiteral("N16"))),
            (QStringList{"前台营业", "(物品送工厂处理/返回)", "(付件(修改牌号))", "欠款统一结账", "-",
                         "日常收入/支出"}));
  // N78 is the submenu reached from the member menu, so its two items are checked apart from N9.
  EXPECT_EQ(visibleCaptions(f.main.menu(QStringLiteral("N78"))),
            (QStringList{"单个会员赠送积分", "全部会员赠送积分"}));
  EXPECT_EQ(visibleCaptions(f.main.menu(QStringLiteral("N9"))),
            (QStringList{"启用/关闭积分功能、会员积分比例设置", "会员类型设置", "会员档案管理", "新增会员",
                         "会员充值/充次", "-", "会员卡挂失/换卡", "-", "会员密码验证、卡内金额透支设置", "-",
                         "会员密码修改", "-", "会员密码忘记", "-", "会员赠送积分", "会员积分兑换", "-",
                         "全部会员积分清零"}));
  EXPECT_EQ(visibleCaptions(f.main.menu(QStringLiteral("N33"))),
            (QStringList{"商品库存管理(商品入库)", "商品销售", "商品入库记录查询", "商品销售记录查询"}));
  EXPECT_EQ(visibleCaptions(f.main.menu(QStringLiteral("N88"))),
            (QStringList{"用料库存管理(用料入库)", "用料支出", "用料入库记录查询", "用料支出记录查询"}));
  EXPECT_EQ(visibleCaptions(f.main.menu(QStringLiteral("N19"))),
            (QStringList{"操作人员收款报表/结账单", "会员充值历史记录", "会员卡刷卡记录", "营业记录查询",
                         "会员卡挂失/换卡历史记录", "业务一览", "技师、助理提成统计", "业务员业绩汇总", "-",
                         "日常收入/支出报表", "-", "活跃客户统计", "-", "会员积分增减历史记录", "-",
                         "营业记录删除(撤单)记录查询"}));
  EXPECT_EQ(visibleCaptions(f.main.menu(QStringLiteral("N46"))),
            (QStringList{"系统帮助", "常见问题", "关于本系统"}));
}

TEST(MainWindow, ToolBarInItsOrderAndThePopUpMenu) {
  MainFrame f;
  auto* bar = find<QToolBar>(&f.main, QStringLiteral("RzToolbar1"));
  ASSERT_TRUE(bar);
  QStringList names, captions;
  // Separators are skipped. Names are kept for every button but captions only for visible ones:
  // nine names against seven captions shows that two buttons start hidden.
  for (QAction* a : bar->actions()) {
    if (a->isSeparator()) continue;
    names << a->objectName();
    if (a->isVisible()) captions << a->text();
  }
  EXPECT_EQ(names,
            (QStringList{"RzToolButton4", "RzToolButton7", "RzToolButton5", "RzToolButton6", "RzToolButton10",
                         "RzToolButton8", "RzToolButton2", "RzToolButton3", "RzToolButton1"}));
  EXPECT_EQ(captions, (QStringList{"前台营业", "会员管理/新增会员", "商品销售", "收款(结账)报表", "暂时离开",
                                   "退出", "快捷通道"}));
  // A hidden button takes its spacer with it, and brings it back when shown.
  EXPECT_FALSE(find<QAction>(bar, QStringLiteral("RzToolButton7Spacer"))->isVisible());
  EXPECT_TRUE(find<QAction>(bar, QStringLiteral("RzToolButton6Spacer"))->isVisible());
  f.main.setFactoryVisible(true);
  EXPECT_TRUE(find<QAction>(bar, QStringLiteral("RzToolButton7Spacer"))->isVisible());
  f.main.setFactoryVisible(false);
  EXPECT_EQ(f.main.action(QStringLiteral("RzToolButton4"))->toolTip(),
            QStringLiteral("接待顾客，录入服务项目等信息，散客收款、会员扣款！"));
  EXPECT_EQ(f.main.action(QStringLiteral("RzToolButton2"))->toolTip(),
            QStringLiteral("暂时离开同时不想关闭软件请点这里！"));
  // The pop-up menu repeats captions of main-menu items, and it has its own hidden entries, shown
  // here in parentheses.
  EXPECT_EQ(visibleCaptions(f.main.menu(QStringLiteral("PopupMenu1"))),
            (QStringList{"更改店铺名称、背景图片、滚动字幕", "小票打印、店铺名称设置",
                         "(基础信息设置(服务项目、颜色、瑕疵等))", "(-)", "(收件自动弹出界面设置)", "-",
                         "前台营业", "(付件(处理好的物品交付给顾客))", "-", "新增会员", "会员充值/充次",
                         "会员密码验证、卡内金额透支设置"}));
  // Each pop-up item runs its main-menu item.
  QStringList ran;
  // setOpener replaces what a main-menu item opens with a recorder that appends the item's name.
  // The lambda captures `n` by value because the loop variable changes on each pass.
  for (const char* n : {"N55", "N7", "N17", "N30", "N15", "N68"})
    f.main.setOpener(QString::fromLatin1(n), [&ran, n] { ran << QString::fromLatin1(n); });
  // The pop-up items are triggered in the same order as the openers were set, so position k of
  // this list must run position k of the list above. For example, N54 must run N55 and N70 must
  // run N68.
  for (const char* n : {"N54", "N56", "N61", "N64", "N63", "N70"})
    f.main.action(QString::fromLatin1(n))->trigger();
  EXPECT_EQ(ran, (QStringList{"N55", "N7", "N17", "N30", "N15", "N68"}));
}

TEST(MainWindow, StatusBarPanes) {
  MainFrame f;
  // The pane widths are exact pixel values, so any layout change to the status bar breaks these
  // checks.
  EXPECT_EQ(find<QLabel>(&f.main, QStringLiteral("RzStatusPane2"))->width(), 129);
  EXPECT_EQ(find<QLabel>(&f.main, QStringLiteral("RzStatusPane1"))->width(), 224);
  EXPECT_EQ(find<QWidget>(&f.main, QStringLiteral("RzMarqueeStatus1"))->width(), 407);
  EXPECT_EQ(find<QLabel>(&f.main, QStringLiteral("RzClockStatus1"))->width(), 254);
  // An exact match on the clock text only holds if the shop supplies a fixed time rather than the
  // wall clock.
  EXPECT_EQ(find<QLabel>(&f.main, QStringLiteral("RzClockStatus1"))->text(),
            QStringLiteral("2026年12月12日 10:30:00"));
}

TEST(MainWindow, SettingsReadAtCreation) {
  // The inner block builds a window from defaults and destroys it before the settings change, so
  // the second window reads a different settings file from scratch.
  Shop shop;
  {
    TMAIN main(shop.app());
    EXPECT_EQ(main.windowTitle(), QStringLiteral("******美容美发店管理系统"));
    // When the centre-text key is absent, the label is shown; isVisibleTo is used because this
    // window is never shown.
    EXPECT_TRUE(find<QLabel>(&main, QStringLiteral("Label1"))->isVisibleTo(&main));   // key absent: shown
    EXPECT_FALSE(find<QLabel>(&main, QStringLiteral("Image1"))->isVisibleTo(&main));  // no picture here
    EXPECT_FALSE(main.action(QStringLiteral("N74"))->isVisible());
    // The resolution-hint flag starts out as not shown.
    EXPECT_EQ(main.resolutionHintFlag(), QStringLiteral("未"));
  }
  // The picture is copied into the shop's image folder. With 背景 set to an empty value, the second
  // window finds the picture and shows Image1.
  QDir(shop.folder()).mkpath(QStringLiteral("image"));
  ASSERT_TRUE(QFile::copy(QStringLiteral(YL_SOURCE_DIR "/data/image/001.jpg"),
                          shop.path(QStringLiteral("image/001.jpg"))));
  shop.setting(QStringLiteral("店铺名称"), QStringLiteral("快乐美发店"));
  shop.setting(QStringLiteral("显示中部文字"), QStringLiteral("否"));
  shop.setting(QStringLiteral("背景"), QString());
  shop.setting(QStringLiteral("广告语"), QStringLiteral("办卡八折"));
  // A single number is read as a colour: 255 gives pure red, so its low byte is taken as the red
  // part.
  shop.setting(QStringLiteral("中部文字颜色"), QStringLiteral("255"));
  // A value that is not a colour is stored for the tool text. The window must still be built, and
  // nothing else is checked about it.
  shop.setting(QStringLiteral("工具文字颜色"), QStringLiteral("不是颜色"));
  TMAIN main(shop.app());
  EXPECT_EQ(main.windowTitle(), QStringLiteral("快乐美发店管理系统"));
  auto* label = find<QLabel>(&main, QStringLiteral("Label1"));
  EXPECT_EQ(label->text(), QStringLiteral("快乐美发店管理系统"));
  // 显示中部文字 set to 否 hides the centre label, although its text still follows the shop name.
  EXPECT_FALSE(label->isVisibleTo(&main));
  EXPECT_EQ(label->palette().color(QPalette::WindowText), QColor(255, 0, 0));
  EXPECT_TRUE(find<QLabel>(&main, QStringLiteral("Image1"))->isVisibleTo(&main));
  EXPECT_EQ(main.marqueeText(), QStringLiteral("办卡八折"));
  // N74 and RzToolButton7 only become visible through setFactoryVisible, not through any of the
  // settings written above.
  main.setFactoryVisible(true);
  EXPECT_TRUE(main.action(QStringLiteral("N74"))->isVisible());
  EXPECT_TRUE(main.action(QStringLiteral("RzToolButton7"))->isVisible());
}

TEST(MainWindow, CentreLabelIsPlacedByTheRuleOnEveryResize) {
  MainFrame f;
  f.main.resize(1001, 700);
  f.main.show();
  // settle lets the resize and layout events run before the label's position is read.
  settle();
  auto* label = find<QLabel>(&f.main, QStringLiteral("Label1"));
  // The label is centred across the width, and its top is set to (height - 2 × labelHeight) / 2,
  // so it sits half its own height above the centre. With a height of 601 and a label height of
  // 30, the top is (601 - 60) / 2 = 270 by integer division.
  EXPECT_EQ(label->pos(),
            QPoint((f.main.width() - label->width()) / 2, (f.main.height() - 2 * label->height()) / 2));
  f.main.resize(800, 601);
  settle();
  EXPECT_EQ(label->pos(), QPoint((800 - label->width()) / 2, (601 - 2 * label->height()) / 2));
  // The window is hidden at the end so it does not stay on screen for later tests.
  f.main.hide();
}

TEST(MainWindow, ActivateChildBringsAnOpenChildForwardAndAClosedOneIsMadeAnew) {
  MainFrame f;
  // ActivateChild returns false while no child with that caption is open.
  EXPECT_FALSE(f.main.ActivateChild(QStringLiteral("操作人员及权限设置")));
  f.main.action(QStringLiteral("N2"))->trigger();
  ASSERT_EQ(f.main.mdiArea()->subWindowList().size(), 1);
  QMdiSubWindow* first = f.main.mdiArea()->subWindowList().first();
  EXPECT_EQ(first->windowTitle(), QStringLiteral("操作人员及权限设置"));
  // A new child is placed at (300, 0) in the MDI area.
  EXPECT_EQ(first->pos(), QPoint(300, 0));
  // N11 opens a second child, so that reopening N2 has to pick the right window out of two. The
  // first child is minimized to prove that activation also restores it.
  f.main.action(QStringLiteral("N11"))->trigger();
  first->showMinimized();
  f.main.action(QStringLiteral("N2"))->trigger();
  // Triggering N2 again brings the existing window forward instead of adding a third one.
  ASSERT_EQ(f.main.mdiArea()->subWindowList().size(), 2);
  EXPECT_EQ(f.main.mdiArea()->activeSubWindow(), first);
  EXPECT_FALSE(first->isMinimized());
  auto* widget = first->widget();
  // Closing only schedules deletion. The posted DeferredDelete events are flushed so the
  // sub-window leaves the list before the count is read.
  first->close();
  settle();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(f.main.mdiArea()->subWindowList().size(), 1);
  // Once the old child is gone, N2 builds a fresh window, which brings the count back to two.
  f.main.action(QStringLiteral("N2"))->trigger();
  ASSERT_EQ(f.main.mdiArea()->subWindowList().size(), 2);
  EXPECT_TRUE(f.main.findChild<Tcaozuorenyuan*>());
  (void)widget;
}

TEST(MainWindow, ResolutionHintShowsOnce) {
  Shop shop;
  {
    TMAIN main(shop.app());
    // Timer3Timer is called directly rather than waiting for the timer. Showing the hint writes 已
    // into 分辨率提示.
    main.Timer3Timer();
    ASSERT_EQ(shop.dialogs().messages().size(), 1u);
    EXPECT_EQ(shop.dialogs().messages()[0].title, QStringLiteral("温馨提示"));
    EXPECT_EQ(shop.dialogs().messages()[0].icon, Icon::Information);
    EXPECT_TRUE(
        shop.dialogs().messages()[0].text.startsWith(QStringLiteral("本软件使用的最佳电脑分辨率为1280*768")));
    EXPECT_EQ(shop.setting(QStringLiteral("分辨率提示")), QStringLiteral("已"));
  }
  shop.dialogs().clear();
  // The second window reads 已 and shows no message, so the hint appears once per settings file,
  // not once per window.
  TMAIN again(shop.app());
  again.Timer3Timer();
  EXPECT_TRUE(shop.dialogs().messages().empty());
}

// The settings file a shop already has is GBK, as a Windows program keeps it: its shop name,
// marquee and the hint already shown are what the main window takes.
TEST(MainWindow, TakesTheShopsOwnGbkSettingsFile) {
  Shop shop;
  // The file is written by hand as GBK with CRLF line ends. This checks that the window decodes
  // the existing file rather than only reading files it wrote itself.
  QStringEncoder gbk("GBK");
  QFile f(shop.path(QStringLiteral("myini.ini")));
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(gbk.encode(QStringLiteral(
      "[程序参数]\r\n店铺名称=丽人美发\r\n广告语=办卡八折\r\n分辨率提示=已\r\n显示中部文字=否\r\n")));
  f.close();
  TMAIN main(shop.app());
  EXPECT_EQ(main.windowTitle(), QStringLiteral("丽人美发管理系统"));
  // The label checks run only if Label1 exists in this window.
  if (auto* label = main.findChild<QLabel*>(QStringLiteral("Label1"))) {
    EXPECT_EQ(label->text(), QStringLiteral("丽人美发管理系统"));
    EXPECT_TRUE(label->isHidden());
  }
  // 分辨率提示 is already 已 in the file, so the hint stays silent.
  main.Timer3Timer();
  EXPECT_TRUE(shop.dialogs().messages().empty());
}

TEST(MainWindow, FirstShowingRunsTheLoginThenTheHint) {
  // Built with an empty operator, so no one is logged in until the scripted login runs.
  Shop shop{QString()};
  TMAIN main(shop.app());
  scriptLogin(shop, QStringLiteral("0001"), QString());
  main.show();
  // Login and hint run after the window is shown, not inside `show()`. The wait allows up to five
  // seconds for the message to appear.
  ASSERT_TRUE(QTest::qWaitFor([&] { return !shop.dialogs().messages().empty(); }, 5000));
  EXPECT_EQ(shop.app().currentOperator(), QStringLiteral("0001"));
  ASSERT_EQ(shop.dialogs().messages().size(), 1u);
  EXPECT_EQ(shop.dialogs().messages()[0].title, QStringLiteral("温馨提示"));
  // The first recorded dialog call is the login's exec, which proves the login ran before the
  // hint.
  EXPECT_EQ(shop.dialogs().calls()[0].kind, QStringLiteral("exec"));  // the login came first
}

TEST(MainWindow, CloseCancelKeepsTheProgram) {
  MainFrame f;
  // The queued `false` declines the quit question, so `close()` returns false and the window stays
  // up.
  f.shop.dialogs().answer(false);
  f.main.show();
  EXPECT_FALSE(f.main.close());
  EXPECT_TRUE(f.main.isVisible());
  EXPECT_FALSE(f.shop.dialogs().quitRequested());
  ASSERT_EQ(f.shop.dialogs().calls().size(), 1u);
  EXPECT_EQ(f.shop.dialogs().calls()[0].text, QStringLiteral("确实要退出本系统吗？"));
  EXPECT_EQ(f.shop.dialogs().calls()[0].title, QStringLiteral("系统提示"));
  // A cancelled close writes no backup file.
  EXPECT_FALSE(QFile::exists(f.shop.path(QStringLiteral("backup/2026-12-12.bak"))));
  f.main.hide();
}

TEST(MainWindow, CloseWritesTodaysBackupEvenWithoutThePrompt) {
  MainFrame f;
  // 备份提示 set to 否 switches off the backup prompt only. The close must still write the day's copy.
  f.shop.setting(QStringLiteral("备份提示"), QStringLiteral("否"));
  // The backup folder is removed so the close has to create it.
  QDir(f.shop.path(QStringLiteral("backup"))).removeRecursively();  // made when missing
  // A marker value is written into a table so the copy can be checked for content, not just for
  // existence.
  exec(f.shop.db(), QStringLiteral("update \"小票\" set \"店铺\" = '备份检查'"));
  // An open child window holding data must not stop the file copy.
  f.main.action(QStringLiteral("N2"))->trigger();  // an open grid does not stop the copy
  f.shop.dialogs().answer(true);
  f.main.show();
  EXPECT_TRUE(f.main.close());
  EXPECT_TRUE(f.shop.dialogs().quitRequested());
  const QString bak = f.shop.path(QStringLiteral("backup/2026-12-12.bak"));
  ASSERT_TRUE(QFile::exists(bak));
  EXPECT_TRUE(TDM1::isShopDatabase(bak));
  {
    // The copy is opened in its own scope, so its connection is released when the block ends.
    TDM1 copy;
    copy.open(bak);
    EXPECT_EQ(value(copy.db(), QStringLiteral("select \"店铺\" from \"小票\"")).toString(),
              QStringLiteral("备份检查"));
  }
  // No exec call means the backup prompt dialog was never shown.
  for (const auto& c : f.shop.dialogs().calls()) EXPECT_NE(c.kind, QStringLiteral("exec"));
}

TEST(MainWindow, ExitPromptChoices) {
  // Each button gets a fresh frame, so settings and counters from one choice do not carry into the
  // next.
  for (const char* button : {"BitBtn1", "BitBtn2", "BitBtn3"}) {
    MainFrame f;
    int backups = 0;
    f.main.setOpener(QStringLiteral("N3"), [&] { ++backups; });
    f.shop.dialogs().answer(true);
    // The handler runs when the backup prompt is exec'd. It checks the prompt's title and the
    // default choice, 不备份, before clicking.
    f.shop.dialogs().onExec<Tbeifentishi>([button](Tbeifentishi& ask) {
      EXPECT_EQ(ask.windowTitle(), QStringLiteral("退出备份提示"));
      EXPECT_EQ(ask.Choice, QStringLiteral("不备份"));
      clickNamed(&ask, QString::fromLatin1(button));
    });
    EXPECT_TRUE(f.main.close());
    // Every choice, including the one that runs N3, still leaves the day's backup file.
    EXPECT_TRUE(QFile::exists(f.shop.path(QStringLiteral("backup/2026-12-12.bak"))));
    const QString b = QString::fromLatin1(button);
    // Only BitBtn1 runs N3, and it runs it once. Only BitBtn3 writes 否 into 备份提示, and an absent
    // key reads as 是.
    EXPECT_EQ(backups, b == QLatin1String("BitBtn1") ? 1 : 0) << button;
    EXPECT_EQ(f.shop.settingOr(QStringLiteral("备份提示"), QStringLiteral("是")),
              b == QLatin1String("BitBtn3") ? QStringLiteral("否") : QStringLiteral("是"))
        << button;
  }
}

TEST(MainWindow, BackupChoiceDoesNothingWithoutPermissionSix) {
  MainFrame f(QStringLiteral("0009"));
  int backups = 0;
  f.main.setOpener(QStringLiteral("N3"), [&] { ++backups; });
  // With N3 disabled, choosing the backup button in the prompt must not reach N3's opener.
  f.main.action(QStringLiteral("N3"))->setEnabled(false);
  f.shop.dialogs().answer(true);
  f.shop.dialogs().onExec<Tbeifentishi>(
      [](Tbeifentishi& ask) { clickNamed(&ask, QStringLiteral("BitBtn1")); });
  EXPECT_TRUE(f.main.close());
  EXPECT_EQ(backups, 0);
}

TEST(MainWindow, AdministratorGatesAndTheirQuestions) {
  struct Case {
    const char* item;
    const char* text;
    const char* title;
  };
  const Case cases[] = {
      {"N84", "只有系统管理员有设置短信功能的权限！请用系统管理员身份登陆后进行设置短信功能操作！", "提示"},
      {"N38", "只有系统管理员有此权限！请用系统管理员身份登陆后进行此操作！", "提示"},
      {"N76", "只有系统管理员有此权限！请用系统管理员身份登陆后进行操作！", "提示"},
      {"N31", "只有系统管理员有此权限！请用系统管理员身份登陆后进行操作！", "错误"},
      {"N72", "只有系统管理员有进行活跃客户统计的权限！请用系统管理员身份登陆后进行活跃客户统计操作！",
       "提示"},
  };
  for (const Case& c : cases) {
    // Operator 0002 is used for every gated item. The opener must stay uncalled, and exactly one
    // error message is shown in its place.
    MainFrame f(QStringLiteral("0002"));
    int opened = 0;
    f.main.setOpener(QString::fromLatin1(c.item), [&] { ++opened; });
    f.main.action(QString::fromLatin1(c.item))->trigger();
    EXPECT_EQ(opened, 0) << c.item;
    ASSERT_EQ(f.shop.dialogs().messages().size(), 1u);
    EXPECT_EQ(f.shop.dialogs().messages()[0].text, QString::fromUtf8(c.text));
    // The titles differ between items: N31 uses 错误 where the others use 提示.
    EXPECT_EQ(f.shop.dialogs().messages()[0].title, QString::fromUtf8(c.title));
    EXPECT_EQ(f.shop.dialogs().messages()[0].icon, Icon::Error);
  }
  MainFrame admin;
  int opened = 0;
  admin.main.setOpener(QStringLiteral("N80"), [&] { ++opened; });
  // The answers are consumed in order. Yes to the first question and Cancel on the second stops
  // N80 before its window opens.
  admin.shop.dialogs().answer(true).answer(false);  // Cancel on the second question
  admin.main.action(QStringLiteral("N80"))->trigger();
  EXPECT_EQ(opened, 0);
  admin.shop.dialogs().clear();
  // Three yeses take N80 through all three questions to its opener.
  admin.shop.dialogs().answer(true).answer(true).answer(true);
  admin.main.action(QStringLiteral("N80"))->trigger();
  EXPECT_EQ(opened, 1);
  const QStringList texts = admin.shop.dialogs().texts();
  ASSERT_EQ(texts.size(), 3);
  // The texts list holds the question texts of this run only, since the dialogs were cleared
  // before it; its first entry is the first question.
  EXPECT_EQ(texts[1],
            QStringLiteral(
                "再次询问：确实对全部会员赠送积分吗？该操作不可恢复，所赠送的积分无法删除，请认真核对！"));
  EXPECT_EQ(texts[2],
            QStringLiteral(
                "第三次询问：确实对全部会员赠送积分吗？该操作不可恢复，所赠送的积分无法删除，请认真核对！"));
  admin.main.setOpener(QStringLiteral("N79"), [&] { ++opened; });
  admin.shop.dialogs().answer(true);
  // N79 asks once, so one yes is enough to open it.
  admin.main.action(QStringLiteral("N79"))->trigger();
  EXPECT_EQ(opened, 2);
}

TEST(MainWindow, HiddenCompletionFeatureSwitch) {
  MainFrame f;
  f.shop.dialogs().answer(true);
  // Answering yes to N42 stores 是 in 管理完成情况 and ends with a confirming message.
  f.main.action(QStringLiteral("N42"))->trigger();
  EXPECT_EQ(f.shop.setting(QStringLiteral("管理完成情况")), QStringLiteral("是"));
  EXPECT_EQ(f.shop.dialogs().messages().back().text,
            QStringLiteral("管理完成情况的功能已经开启，请您重新打开顾客收/付件消费记录查询使用，谢谢！"));
}

// An item of the menu table that no feature folder wires would do nothing when clicked.
// Each item of the menu table, clicked by the administrator, opens its own window: a child
// window under its caption, a modal window, a window shown beside the main window, the help
// file, or the question that comes first (answered so that nothing changes, except where
// the answer leads to the item's window).
TEST(MainWindow, EveryItemOfTheMenuTableOpensItsOwnWindow) {
  // Each case holds the item, the answers queued for its questions, and the expected windows and
  // calls as strings.
  struct Case {
    const char* item;
    std::vector<bool> answers;
    QStringList opened;
  };
  const std::vector<Case> cases = {
      {"N11", {}, {"child 操作人员登录密码修改 Txiugaimima"}},
      {"N2", {}, {"child 操作人员及权限设置 Tcaozuorenyuan"}},
      {"N55", {}, {"exec 更改店铺名称、背景图片、滚动字幕 Tbeijing"}},
      {"N7", {}, {"exec 小票打印、店铺名称设置 Tdayinshezhi"}},
      {"N84", {}, {"exec 短信功能设置 Tduanxin"}},
      {"N13", {}, {"exec 设置服务项目-价格 Tmeixieleixing"}},
      {"N38", {}, {"exec 常用服务项目设置 Tchangyongcaozuo"}},
      {"N6", {}, {"exec 收件时自动弹出界面设置 Ttanchushezhi"}},
      {"N5", {}, {"exec 牌号管理 Txiepai"}},
      {"N87", {}, {"exec 技师、助理档案管理 Tjishizhuli"}},
      {"N34", {}, {"exec 业务员档案管理 Tyewuyuan"}},
      {"N42", {false}, {"ask 确实要恢复“顾客收/付件消费记录查询”中的“管理完成情况”功能？"}},
      {"N3", {}, {"saveFile BAK文件|*.BAK|所有文件|*.*"}},
      {"N12",
       {false},
       {"ask 确实进行数据库恢复？如果进行本项操作，将要覆盖原来数据库中所有的数据！该操作不可恢复！"}},
      {"N25",
       {false},
       {"ask 确实进行历史数据删除？如果进行本项操作，将要清空数据库中的部分内容！该操作不可恢复！"}},
      {"N4",
       {false},
       {"ask 确实进行数据初始化？如果进行本项操作，将要清空数据库中的全部内容！该操作不可恢复！"}},
      {"N8", {true}, {"ask 确实要退出本系统吗？", "exec 退出备份提示 Tbeifentishi", "quit"}},
      {"N76", {}, {"exec 会员积分比例设置 Tjifencanshu"}},
      {"N36", {}, {"exec 会员类型设置 Tleibie"}},
      {"N14", {}, {"child 会员卡档案管理 Txinhuiyuan"}},
      {"N30", {}, {"shown 新增会员 Txinkafafang"}},
      {"N15", {}, {"exec 会员充值/充次 Tchongzhi"}},
      {"N10", {}, {"child 会员卡挂失/换卡 Tguashi"}},
      {"N68", {}, {"exec 会员密码验证、卡内金额透支设置 Thuiyuancanshu"}},
      {"N32", {}, {"child 会员卡密码修改 Tkamimaxiugai"}},
      {"N31", {}, {"child 会员密码忘记，重新找回 Tzhaohuimima"}},
      {"N79", {true}, {"ask 确实对单个会员赠送积分吗？", "exec 单个会员赠送积分 Tdangejifen"}},
      {"N80", {false}, {"ask 确实对全部会员赠送积分吗？该操作不可恢复，所赠送的积分无法删除，请认真核对！"}},
      {"N81", {}, {"exec 积分兑换 Tduihuan"}},
      {"N86",
       {false},
       {"ask "
        "确实进行全部会员积分清零？如果进行本项操作，将要使全部会员的卡内积分都为0！该操作不可恢复！请谨慎操"
        "作！"}},
      {"N17", {}, {"shown 前台营业 Tshouyi"}},
      {"N74", {}, {"exec 物品送工厂处理/返回 Tzhuanchu"}},
      {"N18", {}, {"child 付件(修改牌号) Tquyi"}},
      {"N37", {}, {"exec 欠款统一结账 Tqiankuanjiezhang"}},
      {"N45", {}, {"exec 日常收支管理 Tchichu"}},
      {"N51", {}, {"exec 商品库存管理 Tpeijiankucun"}},
      {"N50", {}, {"exec 商品销售 Tpeijianxiaoshou"}},
      {"N21", {}, {"exec 商品入库记录查询 Tpeijianrukuchaxun"}},
      {"N52", {}, {"exec 商品销售记录查询 Tpeijianxiaoshouchaxun"}},
      {"N89", {}, {"exec 用料库存管理 Tyongliaokucun"}},
      {"N90", {}, {"exec 用料支出 Tyongliaozhichu"}},
      {"N91", {}, {"exec 用料入库记录查询 Tyongliaorukuchaxun"}},
      {"N92", {}, {"exec 用料支出记录查询 Tyongliaozhichuchaxun"}},
      {"N20", {}, {"child 操作人员收款报表/结账单 Tbaobiao"}},
      {"N22", {}, {"child 会员充值历史记录 Tchongzhijilu"}},
      {"N29", {}, {"child 会员卡刷卡记录 Tshuakajilu"}},
      {"N23", {}, {"child 营业记录查询 Tdanlishi"}},
      {"N27", {}, {"child 会员卡挂失/换卡历史记录 Tguashilishi"}},
      {"N28", {}, {"child 业务一览 Tyewuyilan"}},
      {"N93", {}, {"exec 技师、助理提成统计 Ttichengtongji"}},
      {"N35", {}, {"exec 业务员业绩汇总报表 Tyiji"}},
      {"N53", {}, {"exec 日常收入/支出报表 Tzhichubaobiao"}},
      {"N72", {}, {"exec 活跃客户统计 Thuoyuetongji"}},
      {"N83", {}, {"exec 会员积分增减历史记录 Txiangxijilu"}},
      {"N24", {}, {"child 营业记录删除(撤单)记录查询 Tchedanlishi"}},
      {"N47", {}, {"shell help.html"}},
      {"N39", {}, {"shell 常见问题.txt"}},
      {"N48", {}, {"exec 关于本系统 Tguanyu"}},
      {"RzToolButton2", {}, {"exec 暂时离开 Tguaqi"}},
  };
  MainFrame f;
  QMdiArea* area = f.main.findChild<QMdiArea*>();
  ASSERT_NE(area, nullptr);
  // Strips any namespace from the class name, so the strings name only the bare class.
  const auto bareClass = [](const QObject* o) {
    return QString::fromLatin1(o->metaObject()->className()).section(QStringLiteral("::"), -1);
  };
  QStringList covered;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.item);
    const QString name = QString::fromLatin1(c.item);
    covered << name;
    // Clearing the dialogs keeps each case's recorded calls and queued answers separate from the
    // others.
    f.shop.dialogs().clear();
    for (bool a : c.answers) f.shop.dialogs().answer(a);
    // N3 opens a save-file dialog. Answering with no file cancels it, so no backup is written.
    if (name == QStringLiteral("N3")) f.shop.dialogs().answerFile(std::nullopt);
    // The visible top-level windows are noted first, so that only windows opened by this item are
    // recorded.
    QList<QWidget*> shownBefore;
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w->isVisible()) shownBefore << w;
    const auto children = area->subWindowList().size();
    ASSERT_NE(f.main.action(name), nullptr);
    f.main.action(name)->trigger();
    settle();
    QStringList opened;
    // A grown sub-window count means a new child opened. It is recorded with its caption and the
    // class of its widget.
    if (area->subWindowList().size() > children)
      opened << QStringLiteral("child ") + area->activeSubWindow()->windowTitle() + QLatin1Char(' ') +
                    bareClass(area->activeSubWindow()->widget());
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w->isVisible() && !shownBefore.contains(w)) {
        opened << QStringLiteral("shown ") + w->windowTitle() + QLatin1Char(' ') + bareClass(w);
        // Newly shown top-level windows are hidden after recording, so the next case starts with
        // nothing open.
        w->hide();
      }
    // Recorded dialog calls are turned into the same string form. For exec, the class name is
    // taken after the last "::", and shell calls keep only the file name.
    for (const DialogCall& d : f.shop.dialogs().calls()) {
      if (d.kind == QStringLiteral("exec"))
        opened << QStringLiteral("exec ") + d.title + QLatin1Char(' ') +
                      d.text.section(QStringLiteral("::"), -1);
      else if (d.kind == QStringLiteral("okCancel"))
        opened << QStringLiteral("ask ") + d.text;
      else if (d.kind == QStringLiteral("shell"))
        opened << QStringLiteral("shell ") + QFileInfo(d.text).fileName();
      else if (d.kind == QStringLiteral("saveFile"))
        opened << QStringLiteral("saveFile ") + d.text;
      else if (d.kind == QStringLiteral("quit"))
        opened << QStringLiteral("quit");
    }
    EXPECT_EQ(opened, c.opened);
    // All children are closed between cases, so the next case's count of children starts from the
    // remaining set.
    for (QMdiSubWindow* s : area->subWindowList()) s->close();
    settle();
  }
  // Every Item row in the menu table must appear among the cases, so a newly added item without a
  // case fails here.
  for (const MenuItem& row : menuItems()) {
    if (row.row == MenuRow::Item) {
      EXPECT_TRUE(covered.contains(QString::fromLatin1(row.name))) << row.name;
    }
  }
}

TEST(MainWindow, HelpEntries) {
  MainFrame f;
  f.main.action(QStringLiteral("N47"))->trigger();
  f.main.action(QStringLiteral("N39"))->trigger();
  ASSERT_EQ(f.shop.dialogs().shellOpened().size(), 2);
  // Help files are opened from the shop's folder, in the order the items were triggered.
  EXPECT_EQ(f.shop.dialogs().shellOpened()[0], f.shop.path(QStringLiteral("help.html")));
  EXPECT_EQ(f.shop.dialogs().shellOpened()[1], f.shop.path(QStringLiteral("常见问题.txt")));
  bool closedByLabel = false;
  f.shop.dialogs().onExec<Tguanyu>([&](Tguanyu& about) {
    // Clicking Label2 closes the about box while it is still inside exec.
    QTest::mouseClick(find<QLabel>(&about, QStringLiteral("Label2")), Qt::LeftButton);
    closedByLabel = !about.isVisible();
  });
  f.main.action(QStringLiteral("N48"))->trigger();
  EXPECT_TRUE(closedByLabel);
  // The help files the build lays out beside the program.
  EXPECT_TRUE(QFile::exists(QStringLiteral(YL_PROGRAM_DIR "/help.html")));
  EXPECT_TRUE(QFile::exists(QStringLiteral(YL_PROGRAM_DIR "/常见问题.txt")));
}

// Resting the pointer on a tool button shows its hint as a tool tip; the status bar keeps the
// operator, the marquee and the clock.
TEST(MainWindow, AToolButtonHintLeavesTheStatusBarPanes) {
  MainFrame f;
  f.main.setOperatorPane(QStringLiteral("当前操作人员为:0001"));
  f.main.setMarquee(QStringLiteral("欢迎光临"));
  auto* button = find<QWidget>(&f.main, QStringLiteral("RzToolButton4Button"));
  ASSERT_TRUE(button);
  // A status-tip event is sent straight to the tool button's widget, as resting the pointer on it
  // would do.
  QStatusTipEvent tip(QStringLiteral("接待顾客，录入服务项目等信息，散客收款、会员扣款！"));
  QApplication::sendEvent(button, &tip);
  settle();
  // The status bar shows no temporary message, so the hint does not replace the panes.
  EXPECT_TRUE(f.main.statusBar()->currentMessage().isEmpty());
  for (const char* pane : {"RzStatusPane1", "RzMarqueeStatus1", "RzClockStatus1"})
    EXPECT_TRUE(findControl(&f.main, QString::fromLatin1(pane))->isVisible()) << pane;
  // The operator pane still holds the text set before the hint.
  EXPECT_EQ(f.main.operatorPane(), QStringLiteral("当前操作人员为:0001"));
  EXPECT_EQ(f.main.action(QStringLiteral("RzToolButton4"))->toolTip(),
            QStringLiteral("接待顾客，录入服务项目等信息，散客收款、会员扣款！"));
}

// Windows are opened one way: the open one comes forward, a disabled item does nothing.
TEST(MainWindow, OpenChildAndClickItem) {
  MainWindowFixture f;
  // open<T> opens the child for that class through its item and returns its widget.
  auto* list = f.open<Tcaozuorenyuan>();
  ASSERT_TRUE(list);
  EXPECT_EQ(list->parentWidget()->windowTitle(), QStringLiteral("操作人员及权限设置"));
  EXPECT_EQ(list->parentWidget()->pos(), QPoint(300, 0));
  EXPECT_TRUE(f.clickItem(QStringLiteral("N11")));
  // A second open returns the same widget rather than building a new one, and that child becomes
  // active.
  EXPECT_EQ(f.open<Tcaozuorenyuan>(), list);
  EXPECT_EQ(f.main.mdiArea()->subWindowList().size(), 2);
  EXPECT_EQ(f.main.mdiArea()->activeSubWindow()->widget(), list);

  int opened = 0;
  f.main.setOpener(QStringLiteral("N17"), [&] { ++opened; });
  // clickItem returns true when the item is enabled. The tool button runs N17's opener.
  EXPECT_TRUE(f.clickItem(QStringLiteral("RzToolButton4")));  // the tool button runs N17
  f.main.action(QStringLiteral("N17"))->setEnabled(false);
  // Once N17 is disabled, clickItem on N17 returns false.
  EXPECT_FALSE(f.clickItem(QStringLiteral("N17")));
  // The tool button is still enabled, so clickItem returns true. But it goes through N17, which is
  // now disabled, so the count stays at one.
  EXPECT_TRUE(f.clickItem(QStringLiteral("RzToolButton4")));  // runs N17, which is shut
  EXPECT_EQ(opened, 1);
}
