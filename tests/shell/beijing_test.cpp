/*
 * Exercises the shop-appearance dialog (Tbeijing). It edits the background picture, the toolbar
 * and centre-caption colours, the marquee text, the shop name and whether the centre caption
 * shows, and it loads a factory switch that stays hidden. The dialog opens through
 * openShopAppearance and is scripted with onExec. BitBtn1 saves to the GBK settings file and the
 * receipt header table 小票, then restyles and retitles the main window and closes. A refused save,
 * from a blank colour, an unwritable file, a locked database or text GBK lacks, shows one error
 * and changes neither file, header nor main window, while the dialog stays open.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QStringEncoder>
#include <QToolBar>
#include <memory>

#include "core/sql.h"
#include "platform/radiogroup.h"
#include "shell/beijingfrm.h"
#include "shell/mainfrm.h"
#include "support/drivers.h"
#include "support/otherprogramlock.h"
#include "support/shop.h"

using namespace yl;
using namespace yl::test;

namespace {

// Registers the callback before opening the dialog, and makes the dialog the active window so that
// focus checks through QApplication::focusWidget see its fields.
void withWindow(Shop& shop, std::function<void(Tbeijing&)> operate) {
  shop.dialogs().onExec<Tbeijing>([&](Tbeijing& w) {
    QApplication::setActiveWindow(&w);
    operate(w);
  });
  openShopAppearance(shop.app());
}

// Returns "<absent>" for a key never written, so an absent key is told apart from one stored
// empty.
QString stored(Shop& shop, const char* key) {
  return shop.settingOr(QString::fromUtf8(key), QStringLiteral("<absent>"));
}

// A named part of the main window, or null when the main window does not have it yet.
template <class W>
W* part(TMAIN& main, const char* name) {
  return lookup<W>(&main, QString::fromLatin1(name));
}

}  // namespace

TEST(ShopAppearance, ShowsTheStoredLookWithTheFactorySwitchHidden) {
  struct Case {
    const char* what;
    std::vector<std::pair<const char*, const char*>> keys;
    QStringList edits;  // Edit1 … Edit5
    int caption, factory;
  };
  // With nothing stored, the colour edits show 7996684 and 32768 and both groups select item 0. A
  // stored 否 selects item 1, and so does an unrecognised word such as 要.
  const std::vector<Case> cases = {
      {"nothing stored", {}, {"", "7996684", "32768", "", ""}, 0, 0},
      {"everything stored",
       {{"背景", "/srv/门面.jpg"},
        {"工具文字颜色", "255"},
        {"中部文字颜色", "蓝"},
        {"广告语", "办卡八折"},
        {"店铺名称", "快乐美发店"},
        {"显示中部文字", "否"},
        {"启用送工厂", "否"}},
       {"/srv/门面.jpg", "255", "蓝", "办卡八折", "快乐美发店"},
       1,
       1},
      {"switches with other words",
       {{"显示中部文字", "要"}, {"启用送工厂", "要"}},
       {"", "7996684", "32768", "", ""},
       1,
       1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Shop shop;
    for (const auto& [k, v] : c.keys) shop.setting(QString::fromUtf8(k), QString::fromUtf8(v));
    bool shown = false;
    withWindow(shop, [&](Tbeijing& w) {
      shown = true;
      EXPECT_EQ(w.windowTitle(), "更改店铺名称、背景图片、滚动字幕");
      // The dialog paints its own background colour.
      EXPECT_EQ(w.palette().color(QPalette::Window), QColor(240, 202, 166));
      for (int i = 0; i < 5; ++i)
        EXPECT_EQ(find<QLineEdit>(&w, QStringLiteral("Edit%1").arg(i + 1))->text(), c.edits[i]) << i + 1;
      EXPECT_EQ(find<RadioGroup>(&w, "RadioGroup1")->itemIndex(), c.caption);
      auto* factory = find<RadioGroup>(&w, "RadioGroup2");
      EXPECT_EQ(factory->itemIndex(), c.factory);
      // The factory switch is loaded from the settings but kept hidden.
      EXPECT_TRUE(factory->isHidden());
    });
    EXPECT_TRUE(shown);
  }
}

TEST(ShopAppearance, ButtonsFillPictureAndColoursFromTheirDialogs) {
  Shop shop;
  // Answers are used in order: the picture path, then a colour for SpeedButton2 and one for
  // SpeedButton3, then a cancelled open and a cancelled colour for the second round.
  shop.dialogs()
      .answerOpen(QStringLiteral("/srv/图/门面.jpg"))
      .answerColor(QColor(12, 5, 122))
      .answerColor(QColor(0, 128, 0))
      .answerOpen(std::nullopt)
      .answerColor(std::nullopt);
  withWindow(shop, [](Tbeijing& w) {
    setText(find<QLineEdit>(&w, "Edit2"), QStringLiteral("1"));
    setText(find<QLineEdit>(&w, "Edit3"), QStringLiteral("2"));
    clickNamed(&w, "SpeedButton1");
    clickNamed(&w, "SpeedButton2");
    clickNamed(&w, "SpeedButton3");
    EXPECT_EQ(find<QLineEdit>(&w, "Edit1")->text(), "/srv/图/门面.jpg");
    // A colour is kept as its decimal value with red in the low byte: (12, 5, 122) gives 12 +
    // 5·256 + 122·65536 = 7996684, and (0, 128, 0) gives 128·256 = 32768.
    EXPECT_EQ(find<QLineEdit>(&w, "Edit2")->text(), "7996684");
    EXPECT_EQ(find<QLineEdit>(&w, "Edit3")->text(), "32768");
    // Cancelled dialogs leave the fields alone.
    clickNamed(&w, "SpeedButton1");
    clickNamed(&w, "SpeedButton3");
    EXPECT_EQ(find<QLineEdit>(&w, "Edit1")->text(), "/srv/图/门面.jpg");
    EXPECT_EQ(find<QLineEdit>(&w, "Edit3")->text(), "32768");
  });
  // Picking values without pressing BitBtn1 writes nothing.
  EXPECT_EQ(stored(shop, "背景"), "<absent>");  // nothing saved yet
}

TEST(ShopAppearance, SaveStoresAsTypedRenamesTheShopAndCloses) {
  struct Case {
    const char* what;
    QString shop, caption;
  };
  // The caption is the trimmed shop name followed by 管理系统, or 管理系统 alone when the name is empty.
  const std::vector<Case> cases = {
      {"a shop name", QStringLiteral(" 新潮美发 "), QStringLiteral("新潮美发管理系统")},
      {"no shop name", QString(), QStringLiteral("管理系统")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Shop shop;
    TMAIN main(shop.app());
    int result = -1;
    shop.dialogs().onExec<Tbeijing>([&](Tbeijing& w) {
      setText(find<QLineEdit>(&w, "Edit1"), QStringLiteral(" /srv/门面.jpg"));
      setText(find<QLineEdit>(&w, "Edit2"), QStringLiteral("255 "));
      setText(find<QLineEdit>(&w, "Edit3"), QStringLiteral("abc"));
      setText(find<QLineEdit>(&w, "Edit4"), QStringLiteral(" 办卡送护理 "));
      setText(find<QLineEdit>(&w, "Edit5"), c.shop);
      // Item 1 of RadioGroup1 hides the centre caption and is saved as 否.
      click(find<RadioGroup>(&w, "RadioGroup1")->button(1));
      clickNamed(&w, "BitBtn1");
      EXPECT_FALSE(w.isVisible());
    });
    Tbeijing window(shop.app());
    result = shop.app().dialogs().exec(window);
    EXPECT_EQ(result, QDialog::Accepted);
    // A save that meets no problem raises no message.
    EXPECT_TRUE(shop.dialogs().messages().empty());
    // As typed, a colour that is no number too (the settings file keeps no outer spaces).
    const std::vector<std::pair<const char*, QString>> keys = {
        {"背景", "/srv/门面.jpg"}, {"工具文字颜色", "255"},        {"中部文字颜色", "abc"},
        {"广告语", "办卡送护理"},  {"店铺名称", c.shop.trimmed()}, {"显示中部文字", "否"},
        {"启用送工厂", "是"}};
    // Each value is saved trimmed. The colour abc is kept as typed though it is no number, and the
    // hidden factory switch, left at item 0, is saved as 是.
    for (const auto& [k, v] : keys) EXPECT_EQ(stored(shop, k), v) << k;
    const auto header = rows(shop.db(), QStringLiteral("select \"店铺\", \"票尾\" from \"小票\""));
    ASSERT_EQ(header.size(), 1u);
    EXPECT_EQ(header[0].value(0).toString(), c.shop.trimmed());
    EXPECT_EQ(header[0].value(1).toString(), "谢谢惠顾！");  // the footer is not this window's
    EXPECT_EQ(main.windowTitle(), c.caption);
  }
}

TEST(ShopAppearance, AMissingColourIsRefused) {
  // An edit holding only spaces counts as empty. Either colour edit left like this is refused, and
  // the focus goes to Edit2 in both cases.
  for (const char* emptied : {"Edit2", "Edit3"}) {
    SCOPED_TRACE(emptied);
    Shop shop;
    withWindow(shop, [&](Tbeijing& w) {
      setText(find<QLineEdit>(&w, "Edit5"), QStringLiteral("新店"));
      setText(find<QLineEdit>(&w, emptied), QStringLiteral("  "));
      clickNamed(&w, "BitBtn1");
      EXPECT_TRUE(w.isVisible());
      EXPECT_EQ(QApplication::focusWidget(), find<QLineEdit>(&w, "Edit2"));
    });
    const auto messages = shop.dialogs().messages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, "请您选择颜色!");
    EXPECT_EQ(messages[0].title, "提示");
    EXPECT_EQ(messages[0].icon, Icon::Error);
    // Nothing is written, not even the shop name that was filled in.
    EXPECT_EQ(stored(shop, "店铺名称"), "<absent>");
  }
}

// A save refused by the settings file or by the database leaves the file, the receipt header
// and the main window as they were; the window stays with what was typed for the next try.
TEST(ShopAppearance, ARefusedSaveIsReportedChangesNothingAndTheWindowStays) {
  struct Case {
    const char* what;
    std::function<std::unique_ptr<OtherProgramLock>(Shop&)> arrange;
    QString message;  // empty: any error text
  };
  const std::vector<Case> cases = {
      {"settings file cannot be written",
       [](Shop& s) {
         // A folder bearing the settings file's name keeps the file from being written. No
         // particular message text is checked for this case.
         QDir(s.folder()).mkdir(QStringLiteral("myini.ini"));
         return nullptr;
       },
       QString()},
      {"database held by another program", [](Shop& s) { return std::make_unique<OtherProgramLock>(s); },
       QStringLiteral("数据库正被其他程序使用，请稍后再试！")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Shop shop;
    TMAIN main(shop.app());
    QAction* factory = main.action(QStringLiteral("N74"));
    ASSERT_TRUE(factory);
    const bool factoryShown = factory->isVisible();
    const QString caption = main.windowTitle();
    std::unique_ptr<OtherProgramLock> lock;
    withWindow(shop, [&](Tbeijing& w) {
      setText(find<QLineEdit>(&w, "Edit5"), QStringLiteral("新店"));
      // The obstacle is put in place only after the dialog has loaded, so it blocks just the save.
      lock = c.arrange(shop);
      clickNamed(&w, "BitBtn1");
      EXPECT_TRUE(w.isVisible());
      EXPECT_EQ(find<QLineEdit>(&w, "Edit5")->text(), "新店");
    });
    // Releases the database before the checks below read it.
    lock.reset();
    const auto messages = shop.dialogs().messages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].icon, Icon::Error);
    if (!c.message.isEmpty()) {
      EXPECT_EQ(messages[0].text, c.message);
    }
    // 美容美发店 is the receipt header the shop starts with, and it must survive the refused save.
    EXPECT_EQ(value(shop.db(), QStringLiteral("select \"店铺\" from \"小票\"")).toString(), "美容美发店");
    EXPECT_EQ(stored(shop, "店铺名称"), "<absent>");
    EXPECT_EQ(stored(shop, "启用送工厂"), "<absent>");
    EXPECT_EQ(main.windowTitle(), caption);
    // The factory menu entry keeps the visibility it had.
    EXPECT_EQ(factory->isVisible(), factoryShown);
  }
}

// The settings file is GBK: a shop name, marquee or picture path with a character GBK lacks is
// refused as typed. The shop's own file stays byte for byte, the receipt header (saved first,
// in the same transaction) is rolled back, and the window keeps the text with the focus on it.
TEST(ShopAppearance, TextTheSettingsFileCannotHoldIsRefusedAndNothingIsSaved) {
  struct Case {
    const char* what;
    const char* edit;
    QString typed, message;
  };
  const std::vector<Case> cases = {
      {"an emoji in the shop name", "Edit5", QStringLiteral("快乐😀美发"),
       QStringLiteral("“店铺名称”中的“😀”（U+1F600）无法保存到设置文件，请删去或换成其他字符！")},
      {"a sign in the marquee", "Edit4", QStringLiteral("办卡•八折"),
       QStringLiteral("“广告语”中的“•”（U+2022）无法保存到设置文件，请删去或换成其他字符！")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Shop shop;
    // The shop's file is written as GBK bytes first, so the check after the refused save can
    // compare bytes exactly.
    QStringEncoder gbk("GBK");
    const QByteArray file = gbk.encode(QStringLiteral("[程序参数]\r\n店铺名称=老店\r\n分辨率提示=已\r\n"));
    {
      QFile f(shop.path(QStringLiteral("myini.ini")));
      ASSERT_TRUE(f.open(QIODevice::WriteOnly));
      f.write(file);
    }
    TMAIN main(shop.app());
    const QString caption = main.windowTitle();
    // The main window takes its caption from the file's shop name.
    EXPECT_EQ(caption, QStringLiteral("老店管理系统"));
    withWindow(shop, [&](Tbeijing& w) {
      EXPECT_EQ(find<QLineEdit>(&w, "Edit5")->text(), "老店");
      // The shop name is changed to a valid value too, so a partial save of it would show in the
      // file or the caption.
      setText(find<QLineEdit>(&w, "Edit5"), QStringLiteral("新店"));
      setText(find<QLineEdit>(&w, c.edit), c.typed);
      clickNamed(&w, "BitBtn1");
      EXPECT_TRUE(w.isVisible());
      EXPECT_EQ(find<QLineEdit>(&w, c.edit)->text(), c.typed);
      EXPECT_EQ(QApplication::focusWidget(), find<QLineEdit>(&w, c.edit));
    });
    const auto messages = shop.dialogs().messages();
    ASSERT_EQ(messages.size(), 1u);
    // The message names the field, the character and its code point.
    EXPECT_EQ(messages[0].text, c.message);
    EXPECT_EQ(messages[0].title, "提示");
    EXPECT_EQ(messages[0].icon, Icon::Error);
    QFile f(shop.path(QStringLiteral("myini.ini")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), file);
    EXPECT_EQ(value(shop.db(), QStringLiteral("select \"店铺\" from \"小票\"")).toString(), "美容美发店");
    EXPECT_EQ(main.windowTitle(), caption);
  }
}

TEST(ShopAppearance, SaveChangesTheMainWindowAtOnce) {
  Shop shop;
  // Copies the default picture into the shop's image folder, so an empty picture path has
  // something to show.
  QFile::copy(QStringLiteral(YL_SOURCE_DIR "/data/image/001.jpg"),
              shop.path(QStringLiteral("image/001.jpg")));
  TMAIN main(shop.app());
  auto* label = part<QLabel>(main, "Label1");
  auto* image = part<QWidget>(main, "Image1");
  auto* toolbar = part<QToolBar>(main, "RzToolbar1");
  auto* marquee = part<QWidget>(main, "RzMarqueeStatus1");
  if (!label || !image || !toolbar || !marquee)
    GTEST_SKIP() << "the main window has no Label1, Image1, RzToolbar1 or RzMarqueeStatus1 yet";

  struct Case {
    const char* what;
    QString picture, toolColour, centreColour;
    int caption;
    bool pictureShown;
    std::optional<QColor> tool, centre;  // none: as before
    std::optional<bool> captionShown;    // none: as before
  };
  // The cases run in order on one main window, so each starts from what the last left. Under the
  // red-low-byte packing 16711680 is blue and 255 is red. A colour that is no number leaves both
  // colours and the caption's visibility as they were, even with item 0 chosen, and a picture path
  // that does not exist hides the image.
  const std::vector<Case> cases = {
      {"picture, colours, caption shown", QStringLiteral(YL_SOURCE_DIR "/data/image/001.jpg"), "16711680",
       "255", 0, true, QColor(0, 0, 255), QColor(255, 0, 0), true},
      {"caption hidden", "", "7996684", "32768", 1, true, QColor(12, 5, 122), QColor(0, 128, 0), false},
      {"bad centre colour keeps the caption hidden", "/nowhere/门面.jpg", "绿", "abc", 0, false, std::nullopt,
       std::nullopt, std::nullopt},
      {"caption shown again", "", "7996684", "32768", 0, true, QColor(12, 5, 122), QColor(0, 128, 0), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const QColor toolBefore = toolbar->palette().color(QPalette::ButtonText);
    const QColor centreBefore = label->palette().color(QPalette::WindowText);
    const bool captionBefore = !label->isHidden();
    withWindow(shop, [&](Tbeijing& w) {
      setText(find<QLineEdit>(&w, "Edit1"), c.picture);
      setText(find<QLineEdit>(&w, "Edit2"), c.toolColour);
      setText(find<QLineEdit>(&w, "Edit3"), c.centreColour);
      setText(find<QLineEdit>(&w, "Edit4"), QStringLiteral(" 新年快乐 "));
      setText(find<QLineEdit>(&w, "Edit5"), QStringLiteral("快乐美发店"));
      click(find<RadioGroup>(&w, "RadioGroup1")->button(c.caption));
      clickNamed(&w, "BitBtn1");
    });
    // The caption and the marquee follow at once, the marquee trimmed.
    EXPECT_EQ(label->text(), "快乐美发店管理系统");
    EXPECT_EQ(marquee->property("text").toString(), "新年快乐");
    EXPECT_EQ(!image->isHidden(), c.pictureShown);
    EXPECT_EQ(toolbar->palette().color(QPalette::ButtonText), c.tool.value_or(toolBefore));
    EXPECT_EQ(label->palette().color(QPalette::WindowText), c.centre.value_or(centreBefore));
    EXPECT_EQ(!label->isHidden(), c.captionShown.value_or(captionBefore));
  }
  EXPECT_EQ(stored(shop, "背景"), "");  // the default picture is shown, the empty path kept
}

TEST(ShopAppearance, SaveShowsOrHidesTheFactoryEntryByTheStoredSwitch) {
  for (const char* stored : {"是", "否"}) {
    SCOPED_TRACE(stored);
    Shop shop;
    shop.setting(QStringLiteral("启用送工厂"), QString::fromUtf8(stored));
    TMAIN main(shop.app());
    QAction* item = main.action(QStringLiteral("N74"));
    QAction* button = main.action(QStringLiteral("RzToolButton7"));
    if (!item || !button) GTEST_SKIP() << "the main window has no N74 or RzToolButton7 yet";
    // Each entry starts in the opposite state, so only the save can make it match the stored
    // switch.
    item->setVisible(QString::fromUtf8(stored) != "是");
    button->setVisible(QString::fromUtf8(stored) != "是");
    // A save with nothing edited writes back the loaded switch, which shows the entry for 是 and
    // hides it for 否.
    withWindow(shop, [](Tbeijing& w) { clickNamed(&w, "BitBtn1"); });
    EXPECT_EQ(item->isVisible(), QString::fromUtf8(stored) == "是");
    EXPECT_EQ(button->isVisible(), QString::fromUtf8(stored) == "是");
  }
}
