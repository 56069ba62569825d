// The ten common items of the quick buttons.
#include "stock/commonitems.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>

#include "platform/radiogroup.h"
#include "shell/mainfrm.h"
#include "stock/changyongcaozuofrm.h"
#include "stock/stockhelpers.h"

using namespace yl;
using namespace yl::test;

namespace {

// Runs operate on the common items window that openCommonItems shows, through the shop's dialog
// recorder, so each test drives one opening of the window from start to close.
void withWindow(Shop& shop, std::function<void(Tchangyongcaozuo&)> operate) {
  shop.dialogs().whileShown<Tchangyongcaozuo>([&] { openCommonItems(shop.app()); }, operate, true);
}

// Builds a numbered settings key: key("常用价格", 3) gives "常用价格3", with slots numbered 1 to 10 here.
QString key(const char* base, int n) {
  return u8(base) + QString::number(n);
}

}  // namespace

// With nothing saved, slot N shows 项目N, a price of 5 × N and a count of N on a checked count card,
// so slot 4 shows 项目4, 20 and 4. Saving writes four keys per slot, forty in all, and shows one
// auto-closing notice.
TEST(CommonItems, AFreshFileShowsTheDefaultsAndSavingThemWritesExactlyThose) {
  Shop shop;
  withWindow(shop, [](Tchangyongcaozuo& w) {
    EXPECT_EQ(w.windowTitle(), "常用服务项目设置");
    for (int i = 0; i < 10; ++i) {
      SCOPED_TRACE(i + 1);
      EXPECT_EQ(w.boxes[i]->title(), QString::number(i + 1));
      EXPECT_EQ(w.names[i]->text(), QStringLiteral("项目%1").arg(i + 1));
      EXPECT_EQ(w.prices[i]->text(), QString::number(5 * (i + 1)));
      EXPECT_TRUE(w.countCards[i]->isChecked());
      EXPECT_EQ(w.counts[i]->text(), QString::number(i + 1));
    }
    EXPECT_EQ(w.RadioGroup1->itemIndex(), 1);  // 即时取件
    EXPECT_EQ(QApplication::focusWidget(), w.names[0]);
    // BitBtn1 saves; on success the window is hidden before operate returns.
    click(w.BitBtn1);
    EXPECT_FALSE(w.isVisible());
  });
  for (int n = 1; n <= 10; ++n) {
    SCOPED_TRACE(n);
    EXPECT_EQ(shop.setting(key("常用服务项目", n)), QStringLiteral("项目%1").arg(n));
    EXPECT_EQ(shop.setting(key("常用价格", n)), QString::number(5 * n));
    EXPECT_EQ(shop.setting(key("支持计次", n)), "是");
    EXPECT_EQ(shop.setting(key("折算次数", n)), QString::number(n));
    EXPECT_FALSE(shop.hasSetting(key("常用物品名称", n)));
  }
  const auto m = shop.dialogs().messages();
  ASSERT_EQ(m.size(), 1u);
  EXPECT_EQ(m[0].kind, "autoclose");
  EXPECT_EQ(m[0].text, "常用快捷操作项目保存成功！");
}

// Three settings are stored before opening: slot 3's name, slot 3's count card set to 否, and 正常即时
// set to 正常, which puts RadioGroup1 on index 0. The edits then show that a blank name is stored
// empty, prices and names are trimmed, and an empty or blank count is stored as 1.
TEST(CommonItems, SaveTrimsDefaultsAnEmptyCountToOneAndKeepsAnEmptyName) {
  Shop shop;
  shop.setting(QStringLiteral("常用服务项目3"), QStringLiteral("修眉"));
  shop.setting(QStringLiteral("支持计次3"), QStringLiteral("否"));
  shop.setting(QStringLiteral("正常即时"), QStringLiteral("正常"));
  withWindow(shop, [](Tchangyongcaozuo& w) {
    EXPECT_EQ(w.names[2]->text(), "修眉");
    EXPECT_FALSE(w.countCards[2]->isChecked());
    EXPECT_EQ(w.RadioGroup1->itemIndex(), 0);
    // Two blanks only: the key is still written, with an empty value.
    setText(w.names[0], QStringLiteral("  "));
    setText(w.prices[0], QStringLiteral(" 8.5 "));
    // Both the emptied count of slot 1 and the blank count of slot 10 save as "1".
    setText(w.counts[0], QString());
    setText(w.counts[9], QStringLiteral(" "));
    // Slot 2's count card starts checked, so this click unchecks it and 支持计次2 becomes 否.
    click(w.countCards[1]);
    setText(w.names[4], u8(" 洗吹 "));
    click(w.BitBtn1);
  });
  // hasSetting and the empty value together tell a key written empty from one never written.
  EXPECT_TRUE(shop.hasSetting(QStringLiteral("常用服务项目1")));
  EXPECT_EQ(shop.setting(QStringLiteral("常用服务项目1")), "");
  EXPECT_EQ(shop.setting(QStringLiteral("常用价格1")), "8.5");
  EXPECT_EQ(shop.setting(QStringLiteral("折算次数1")), "1");
  EXPECT_EQ(shop.setting(QStringLiteral("折算次数10")), "1");
  EXPECT_EQ(shop.setting(QStringLiteral("支持计次2")), "否");
  EXPECT_EQ(shop.setting(QStringLiteral("支持计次3")), "否");
  EXPECT_EQ(shop.setting(QStringLiteral("常用服务项目5")), "洗吹");
  EXPECT_EQ(shop.setting(QStringLiteral("正常即时")), "正常");  // read, never written
}

// Each case spoils one price or count box; the save then writes none of the forty keys, keeps the
// window open and shows one error titled 提示. An empty price moves the focus to slot 1's price
// whatever slot it is in, while a non-number or a negative value focuses its own box.
TEST(CommonItems, OneEmptyOrWrongPriceRefusesTheWholeSave) {
  struct Case {
    const char* what;
    int slot;  // 0-based
    // true puts text in the slot's count box and false in its price box; focusSlot is read against
    // the same kind of box.
    bool count;
    const char* text;
    const char* message;
    int focusSlot;
  };
  const Case cases[] = {
      {"empty price in slot 7", 6, false, "  ", "请把价格信息填写完整！其他信息可以不写！", 0},
      {"price no number in slot 4", 3, false, "5元", "第4项的常用价格必须是数字，比如1、23或34.8！", 3},
      {"count no number in slot 9", 8, true, "1..2", "第9项的折算次数必须是数字，比如1、23或34.8！", 8},
      {"negative price in slot 2", 1, false, "-5", "第2项的常用价格必须是数字，比如1、23或34.8！", 1},
      {"negative count in slot 3", 2, true, "-1", "第3项的折算次数必须是数字，比如1、23或34.8！", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Shop shop;
    withWindow(shop, [&](Tchangyongcaozuo& w) {
      // Slot 1's name is changed so that any partial write would show under 常用服务项目1.
      setText(w.names[0], u8("新名"));
      (c.count ? w.counts : w.prices)[c.slot]->setText(u8(c.text));  // pasted past the key filter
      click(w.BitBtn1);
      EXPECT_TRUE(w.isVisible());
      EXPECT_EQ(QApplication::focusWidget(), (c.count ? w.counts : w.prices)[c.focusSlot]);
    });
    EXPECT_FALSE(shop.hasSetting(QStringLiteral("常用服务项目1")));
    const auto m = shop.dialogs().messages();
    ASSERT_EQ(m.size(), 1u);
    EXPECT_EQ(m[0].text, u8(c.message));
    EXPECT_EQ(m[0].title, "提示");
    EXPECT_EQ(m[0].icon, Icon::Error);
  }
}

// A directory named myini.ini in the shop folder makes the settings write fail; the save shows
// 保存失败！ and leaves the window open.
TEST(CommonItems, ASettingsFileThatCannotBeWrittenSaysSoAndTheWindowStays) {
  Shop shop;
  QDir(shop.folder()).mkdir(QStringLiteral("myini.ini"));
  withWindow(shop, [](Tchangyongcaozuo& w) {
    click(w.BitBtn1);
    EXPECT_TRUE(w.isVisible());
  });
  const auto m = shop.dialogs().messages();
  ASSERT_EQ(m.size(), 1u);
  EXPECT_EQ(m[0].text, "保存失败！");
  EXPECT_EQ(m[0].title, "提示");
}

// The settings file is GBK: an item name with a character GBK lacks is refused with the focus on
// it, and none of the forty keys is written.
TEST(CommonItems, ANameTheSettingsFileCannotHoldIsRefusedAndNothingIsWritten) {
  Shop shop;
  // Slot 1 already holds 洗剪吹, so the refused save is seen to leave a stored value alone even
  // though slot 1's name was edited.
  shop.setting(QStringLiteral("常用服务项目1"), QStringLiteral("洗剪吹"));
  withWindow(shop, [](Tchangyongcaozuo& w) {
    setText(w.names[0], QStringLiteral("烫发"));
    setText(w.names[5], QStringLiteral("美甲💅"));
    click(w.BitBtn1);
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(QApplication::focusWidget(), w.names[5]);
  });
  const auto m = shop.dialogs().messages();
  ASSERT_EQ(m.size(), 1u);
  // The message names the key with its 1-based slot, the character and its code point.
  EXPECT_EQ(m[0].text,
            QStringLiteral("“常用服务项目6”中的“💅”（U+1F485）无法保存到设置文件，请删去或换成其他字符！"));
  EXPECT_EQ(m[0].title, "提示");
  EXPECT_EQ(m[0].icon, Icon::Error);
  EXPECT_EQ(shop.setting(QStringLiteral("常用服务项目1")), "洗剪吹");
  EXPECT_FALSE(shop.hasSetting(QStringLiteral("常用价格1")));
}

// Settings::write takes several key/value pairs in one call; 份数, written earlier, survives, and a
// value written as "9\n" reads back as "9".
TEST(CommonItems, SeveralKeysAreWrittenInOneReplacementOfTheFile) {
  Shop shop;
  shop.setting(QStringLiteral("份数"), QStringLiteral("2"));
  const Settings s = shop.app().settings();
  s.write({{keys::CommonItemPrice.at(1), QStringLiteral("7")},
           {keys::CommonItemPrice.at(2), QStringLiteral("9\n")}});
  EXPECT_EQ(shop.setting(QStringLiteral("常用价格1")), "7");
  EXPECT_EQ(shop.setting(QStringLiteral("常用价格2")), "9");
  EXPECT_EQ(shop.setting(QStringLiteral("份数")), "2");
}

// commonItemForIntake gives a never-saved slot its defaults, 项目7 at 5 × 7 = 35 on a checked count
// card, but a count of 1, while commonItemForSettings gives that slot the settings window's count
// of 7; a saved slot returns its stored price and count.
TEST(CommonItems, TheIntakeChargesThePriceItsButtonShows) {
  Shop shop;
  shop.setting(QStringLiteral("常用价格2"), QStringLiteral("12"));
  shop.setting(QStringLiteral("折算次数2"), QStringLiteral("3"));
  const Settings s = shop.app().settings();
  const CommonServiceItem never = commonItemForIntake(s, 7);
  EXPECT_EQ(never.name, "项目7");
  EXPECT_EQ(never.price, "35");  // 5 × N, as its caption shows
  EXPECT_EQ(never.count, "1");   // one use per piece until saved
  EXPECT_TRUE(never.countCard);
  const CommonServiceItem saved = commonItemForIntake(s, 2);
  EXPECT_EQ(saved.price, "12");
  EXPECT_EQ(saved.count, "3");
  EXPECT_EQ(commonItemForSettings(s, 7).count, "7");
}

// Menu action N38 opens the window for operator 0001 only; for 0002 nothing opens and exactly one
// refusal is shown.
TEST(CommonItems, OnlyTheAdministratorOpensThemFromTheMenu) {
  for (const char* code : {"0001", "0002"}) {
    SCOPED_TRACE(code);
    Shop shop{QString::fromLatin1(code)};
    TMAIN main(shop.app());
    main.setLoginOnFirstShow(false);
    main.action(QStringLiteral("N38"))->trigger();
    const bool admin = QString::fromLatin1(code) == "0001";
    int opened = 0;
    // An opening is counted as a recorded exec call whose text is the class name
    // yl::Tchangyongcaozuo.
    for (const auto& c : shop.dialogs().calls())
      opened += c.kind == "exec" && c.text == "yl::Tchangyongcaozuo";
    EXPECT_EQ(opened, admin ? 1 : 0);
    if (!admin) {
      ASSERT_EQ(shop.dialogs().messages().size(), 1u);
      EXPECT_EQ(shop.dialogs().messages()[0].text,
                "只有系统管理员有此权限！请用系统管理员身份登陆后进行此操作！");
    }
  }
}
