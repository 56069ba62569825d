// The pick lists and the intake settings dialogs.
#include "counter/pickers.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <optional>

#include "core/sql.h"
#include "counter/intakesettings.h"
#include "counter/shouyifrm.h"
#include "platform/radiogroup.h"
#include "platform/stringgrid.h"
#include "support/drivers.h"
#include "support/mainwindowfixture.h"
#include "support/seed.h"
#include "support/shop.h"

using namespace yl;
using namespace yl::test;

namespace {

// Returns the item texts in list order, as displayed. The tests show each text numbered, as in
// "1-洗发".
QStringList shown(const PickerDialog& p) {
  QStringList l;
  for (int i = 0; i < p.ListView1->count(); ++i) l << p.ListView1->item(i)->text();
  return l;
}

// Finds an item by the plain value stored under Qt::UserRole, not by its numbered display text.
// Returns nullptr when no item holds that value.
QListWidgetItem* itemOf(const PickerDialog& p, const QString& value) {
  for (int i = 0; i < p.ListView1->count(); ++i)
    if (p.ListView1->item(i)->data(Qt::UserRole).toString() == value) return p.ListView1->item(i);
  return nullptr;
}

// Shows a picker through the dialogs, lets `operate` act on it, and returns PickedValue.
template <class T>
QString pick(Shop& shop, std::function<void(T&)> operate) {
  // The callback runs during the exec below, while `operate` is still in scope.
  shop.dialogs().onExec<T>([&](T& p) { operate(p); });
  T& p = shop.app().form<T>();
  shop.app().dialogs().exec(p);
  // PickedValue is read after exec. It is empty when the picker was closed without a choice.
  return p.PickedValue;
}

void chooseValue(PickerDialog& p, const QString& value) {
  QListWidgetItem* it = itemOf(p, value);
  // A failing ASSERT here returns only from chooseValue, so the calling test carries on after
  // recording the failure.
  ASSERT_NE(it, nullptr) << value.toStdString();
  // The item is made current before itemClicked is emitted, so the click handler sees the same
  // current item a real click would give.
  p.ListView1->setCurrentItem(it);
  emit p.ListView1->itemClicked(it);
}

// The intake window shown with count card C001 (2 uses) loaded.
Tshouyi& intakeOnCountCard(Shop& shop) {
  // The count card is seeded with 2 uses. Later checks trace deductions from that balance, such as
  // 2 minus 0.125 giving 1.875.
  seed::Seed(shop.db()).countCard({.card = "C001", .name = "李四", .balance = 2});
  Tshouyi& w = shop.app().form<Tshouyi>();
  w.show();
  // Making the window active before typing lets focus changes inside it behave as they do for a
  // user.
  QApplication::setActiveWindow(&w);
  setText(w.Edit1, QStringLiteral("C001"));
  pressEnter(w.Edit1);
  return w;
}

// Double-clicks `box`; when the pickers are done the intake window comes to the front again.
void doubleClickAndReturn(Tshouyi& w, QWidget* box) {
  // The double click runs every registered picker in turn. The intake window is then made active
  // again before settle() is called.
  QTest::mouseDClick(box, Qt::LeftButton);
  QApplication::setActiveWindow(&w);
  settle();
}

}  // namespace

// A picker filters by value text or by initials and renumbers its matches from 1. A typed % is
// taken literally. showAll restores every row with the back button hidden. A second showing after
// closing without a choice starts with an empty filter and picks nothing.
TEST(Pickers, FilterOnNameOrInitialsAndShowAll) {
  Shop shop;
  QString picked = pick<Tdanxuanleixing>(shop, [](Tdanxuanleixing& p) {
    EXPECT_EQ(p.windowTitle(), "选择服务项目");
    EXPECT_EQ(shown(p), (QStringList{"1-洗发", "2-剪发", "3-烫发", "4-焗油", "5-皮肤护理"}));
    typeText(p.Edit1, QStringLiteral("xf"));
    EXPECT_EQ(shown(p), (QStringList{"1-洗发"}));
    setText(p.Edit1, QStringLiteral("护"));
    EXPECT_EQ(shown(p), (QStringList{"1-皮肤护理"}));
    setText(p.Edit1, QStringLiteral("%"));
    EXPECT_TRUE(shown(p).isEmpty()) << "a typed % is searched as itself";
    click(p.showAll);
    EXPECT_EQ(p.ListView1->count(), 5);
    EXPECT_FALSE(p.backButton->isVisible());
    chooseValue(p, QStringLiteral("烫发"));
  });
  EXPECT_EQ(picked, "烫发");
  // Closed without a choice: nothing picked, the filter starts empty again.
  picked = pick<Tdanxuanleixing>(shop, [](Tdanxuanleixing& p) { EXPECT_EQ(p.Edit1->text(), ""); });
  EXPECT_EQ(picked, "");
}

// Clicking an accessory toggles it, so the second click on 帽子 removes it. The remaining choices
// are joined with "/" in list order. Pressing OK with nothing chosen picks "".
TEST(Pickers, SeveralChoicesJoinInListOrder) {
  Shop shop;
  exec(shop.db(),
       QStringLiteral("insert into 附件 (附件, 拼音) values ('腰带', 'YD'), ('帽子', 'MZ'), ('手套', 'ST')"));
  QString picked = pick<Tduoxuanfujian>(shop, [](Tduoxuanfujian& p) {
    chooseValue(p, QStringLiteral("腰带"));
    chooseValue(p, QStringLiteral("帽子"));
    chooseValue(p, QStringLiteral("手套"));
    chooseValue(p, QStringLiteral("帽子"));
    click(p.okButton);
  });
  EXPECT_EQ(picked, "腰带/手套");
  picked = pick<Tduoxuanfujian>(shop, [](Tduoxuanfujian& p) { click(p.okButton); });
  EXPECT_EQ(picked, "");
}

TEST(Pickers, TagPickerOffersFreeTagsOnly) {
  Shop shop;
  // Only tags whose 状态1 is 0 are offered, so A2 and A3 are hidden. The filter " b " still finds
  // B1, so the typed text is trimmed and matched regardless of case.
  exec(shop.db(), QStringLiteral("insert into 鞋牌 (鞋牌, 状态1, 状态2) values ('A1', 0, 0), ('A2', 1, 0), "
                                 "('A3', 1, 1), ('B1', 0, 0)"));
  const QString picked = pick<Txuanxiepai>(shop, [](Txuanxiepai& p) {
    EXPECT_EQ(shown(p), (QStringList{"A1", "B1"}));
    typeText(p.Edit1, QStringLiteral(" b "));
    EXPECT_EQ(shown(p), (QStringList{"B1"}));
    chooseValue(p, QStringLiteral("B1"));
  });
  EXPECT_EQ(picked, "B1");
}

TEST(Pickers, ColourAndBrandForgetTheirChoiceAtEachFilling) {
  Shop shop;
  // Both colours share the initials H, so both are listed whatever the filter.
  exec(shop.db(), QStringLiteral("insert into 服装颜色 (服装颜色, 拼音) values ('红', 'H'), ('黑', 'H')"));
  Tyanse& colours = shop.app().form<Tyanse>();
  colours.PickedValue = QStringLiteral("红");
  // Refilling through the filter change clears a choice left from an earlier showing.
  colours.Edit1Change();
  EXPECT_EQ(colours.PickedValue, "");
  const QString picked = pick<Tyanse>(shop, [](Tyanse& p) {
    p.ListView1->setCurrentItem(itemOf(p, QStringLiteral("黑")));
    pressEnter(p.ListView1);
  });
  EXPECT_EQ(picked, "黑") << "Enter in the colour list chooses";
}

// A double click on the item box opens the item picker. A choice puts the item in Edit10 and its
// price, 25 for 剪发, in Edit12, then moves focus to ComboBox2. Closing without a choice empties
// Edit10.
TEST(Pickers, TheIntakeItemBoxOpensTheItemPicker) {
  Shop shop;
  Tshouyi& w = shop.app().form<Tshouyi>();
  w.show();
  QApplication::setActiveWindow(&w);
  chooseRadio(w.RzRadioGroup1, 1);
  shop.dialogs().onExec<Tdanxuanleixing>([](Tdanxuanleixing& p) { chooseValue(p, QStringLiteral("剪发")); });
  QTest::mouseDClick(w.Edit10, Qt::LeftButton);
  EXPECT_EQ(w.Edit10->text(), "剪发");
  EXPECT_EQ(w.Edit12->text(), "25");
  EXPECT_EQ(w.focusWidget(), w.ComboBox2);
  // Closing the picker without a choice empties the box.
  shop.dialogs().onExec<Tdanxuanleixing>([](Tdanxuanleixing&) {});
  QTest::mouseDClick(w.Edit10, Qt::LeftButton);
  EXPECT_EQ(w.Edit10->text(), "");
  // No items at all: the message instead of the picker.
  exec(shop.db(), QStringLiteral("delete from 服装类型"));
  QTest::mouseDClick(w.Edit10, Qt::LeftButton);
  expectMessages(
      shop.dialogs(),
      {"您没有设置任何\"服务项目\"，请点\"基本设置\"→\"服务项目-价格设置\"来设置！然后重新选择。"});
}

// The item picker fills the item box and moves on to the discount: leaving the box that way runs
// the count-card rule as leaving it by hand does. A picked item on a count card takes its uses
// per piece and no discount; one that count cards may not use is refused.
TEST(Pickers, AnItemPickedForACountCardTakesItsUsesOrIsRefused) {
  Shop shop;
  seed::Seed s(shop.db());
  // 挑染 takes 0.125 of a use per piece, and 接发 is marked as not usable on count cards.
  s.priceItem({.name = "挑染", .price = 50, .usesPerPiece = 0.125});
  s.priceItem({.name = "接发", .price = 200, .countable = false});
  Tshouyi& w = intakeOnCountCard(shop);
  ASSERT_EQ(w.Edit26->text(), "2");
  // The 8 set here is replaced by 10 once the item is picked, showing that the pick resets the
  // discount.
  w.ComboBox2->setEditText(QStringLiteral("8"));
  auto pickItem = [&](const QString& item) {
    shop.dialogs().onExec<Tdanxuanleixing>([item](Tdanxuanleixing& p) { chooseValue(p, item); });
    doubleClickAndReturn(w, w.Edit10);
  };
  pickItem(QStringLiteral("挑染"));
  EXPECT_EQ(w.Edit10->text(), "挑染");
  EXPECT_EQ(w.Edit12->text(), "0.125") << "uses per piece, not the money price";
  EXPECT_EQ(w.ComboBox2->currentText(), "10");
  // BitBtn2 adds the line. Row 2 carries the 0.125 uses in columns 5 and 9, Edit4 shows 0.125, and
  // the card's 2 uses drop to 1.875.
  click(w.BitBtn2);
  EXPECT_EQ(w.AdvStringGrid1->cells(5, 2), "0.125");
  EXPECT_EQ(w.AdvStringGrid1->cells(9, 2), "0.125");
  EXPECT_EQ(w.Edit4->text(), "0.125");
  EXPECT_EQ(w.Edit26->text(), "1.875");

  // The refused item raises the count-card message and leaves both the item box and the price box
  // empty.
  pickItem(QStringLiteral("接发"));
  expectMessages(
      shop.dialogs(),
      {"对不起！此“服务项目”不支持计次会员消费，如果要启用本“服务项目”的计次消费功能，请点“系统设置”→"
       "“服务项目-价格设置”修改本服务项目、启用计次消费功能。"});
  EXPECT_EQ(w.Edit10->text(), "");
  EXPECT_EQ(w.Edit12->text(), "");
}

// Operator "0002" is refused outright. The administrator must answer three questions, and a No on
// the second one stops after two. The dialog then shows the stored mode. A missing value selects
// the first option, and a value it does not know selects none and is written back unchanged.
TEST(IntakeSettings, PriceModeIsForTheAdministratorAfterThreeQuestions) {
  {
    Shop shop(QStringLiteral("0002"));
    openPriceMode(shop.app(), nullptr);
    expectMessages(shop.dialogs(), {"只有系统管理员有此权限！请用系统管理员身份登陆后进行操作！"});
  }
  Shop shop;
  // Answers are consumed in order, one per question asked.
  shop.dialogs().answer(true).answer(false);
  openPriceMode(shop.app(), nullptr);
  EXPECT_EQ(shop.dialogs().texts().size(), 2u) << "Cancel on the second question stops";
  struct Case {
    const char* stored;
    int shownIndex;
    int choose;
    const char* written;
  };
  for (const Case& c :
       {Case{nullptr, 0, 2, "四舍五入"}, Case{"削去", 1, 0, "正常"}, Case{"别的", -1, -1, "别的"}}) {
    if (c.stored) shop.setting(QStringLiteral("价格方式"), QString::fromUtf8(c.stored));
    shop.dialogs().answer(true).answer(true).answer(true);
    shop.dialogs().onExec<Tjiagefangshi>([&](Tjiagefangshi& d) {
      EXPECT_EQ(d.RadioGroup1->itemIndex(), c.shownIndex);
      if (c.choose >= 0) chooseRadio(d.RadioGroup1, c.choose);
      click(d.BitBtn1);
    });
    // Earlier messages are cleared, so only this opening's message is compared. Each successful
    // save reports 保存成功！.
    shop.dialogs().clear();
    openPriceMode(shop.app(), nullptr);
    EXPECT_EQ(shop.setting(QStringLiteral("价格方式")), QString::fromUtf8(c.written));
    expectMessages(shop.dialogs(), {"保存成功！"});
  }
}

// The spinner shows the stored interval in days. A 0 is saved as 1, and values over a year, 400
// and 730, are kept as they are.
TEST(IntakeSettings, IntervalZeroIsStoredAsOneDayAndLongOnesAreKept) {
  struct Case {
    const char* before;
    int shown;
    std::optional<int> typed;  // none: saved as shown
    const char* stored;
  };
  const Case cases[] = {
      {"3", 3, 0, "1"},
      {"3", 3, 5, "5"},
      {"400", 400, std::nullopt, "400"},  // more than a year is shown and kept as it is
      {"3", 3, 730, "730"},
  };
  Shop shop;
  for (const Case& c : cases) {
    // A fresh dialog is built for each case instead of using the shared form, and the setting is
    // written before exec so each showing reads the new value.
    Tjiange d(shop.app());
    shop.dialogs().onExec<Tjiange>([&c](Tjiange& dlg) {
      EXPECT_EQ(dlg.RzSpinner1->value(), c.shown) << c.before;
      if (c.typed) dlg.RzSpinner1->setValue(*c.typed);
      click(dlg.BitBtn1);
    });
    shop.setting(QStringLiteral("间隔"), QString::fromUtf8(c.before));
    shop.app().dialogs().exec(d);
    EXPECT_EQ(shop.setting(QStringLiteral("间隔")), QString::fromUtf8(c.stored)) << c.before;
  }
}

TEST(IntakeSettings, ArrearsSettingIsStoredBeforeTheWindowChanges) {
  Shop shop;
  Tshouyi& w = shop.app().form<Tshouyi>();
  w.show();
  // The intake window's arrears choice is set to 1 first, so the checks after saving show the
  // setting dialog overriding it.
  w.RzRadioGroup2->setItemIndex(1);
  shop.dialogs().onExec<Tshezhiqiankuan>([](Tshezhiqiankuan& d) {
    EXPECT_EQ(d.RadioGroup1->itemIndex(), 0);
    chooseRadio(d.RadioGroup1, 1);
    click(d.BitBtn1);
  });
  click(w.BitBtn7);
  // Choosing the second option and saving writes 否 to the single row of the 允许欠款 table. The intake
  // window's choice then moves to 0 and is disabled.
  EXPECT_EQ(value(shop.db(), QStringLiteral("select 允许欠款 from 允许欠款")).toString(), "否");
  EXPECT_EQ(w.RzRadioGroup2->itemIndex(), 0);
  EXPECT_FALSE(w.RzRadioGroup2->isEnabled());
  expectMessages(shop.dialogs(), {"设置成功！"});
  // A failed write says so in the error box, keeps the setting window open on the choice and
  // leaves the intake window as it was.
  exec(shop.db(),
       QStringLiteral(
           "create trigger no_change before update on 允许欠款 begin select raise(abort, 'locked'); end"));
  shop.dialogs().clear();
  shop.dialogs().onExec<Tshezhiqiankuan>([&shop](Tshezhiqiankuan& d) {
    chooseRadio(d.RadioGroup1, 0);
    click(d.BitBtn1);
    const auto m = shop.dialogs().messages();
    ASSERT_EQ(m.size(), 1u);
    EXPECT_EQ(m[0].title, QStringLiteral("错误"));
    EXPECT_EQ(m[0].icon, Icon::Error);
    EXPECT_TRUE(d.isVisible());
    EXPECT_EQ(d.RadioGroup1->itemIndex(), 0);
    // The error is cleared inside the callback once it has been checked, so it does not mix with
    // later messages.
    shop.dialogs().clear();
  });
  click(w.BitBtn7);
  // The failed write left the stored 否 and the disabled intake choice untouched.
  EXPECT_EQ(value(shop.db(), QStringLiteral("select 允许欠款 from 允许欠款")).toString(), "否");
  EXPECT_FALSE(w.RzRadioGroup2->isEnabled());
  // Only the administrator opens it.
  Shop clerk(QStringLiteral("0002"));
  Tshouyi& w2 = clerk.app().form<Tshouyi>();
  w2.show();
  click(w2.BitBtn7);
  expectMessages(clerk.dialogs(), {"只有系统管理员有此权限！请用系统管理员身份登陆后进行操作！"});
}

TEST(IntakeSettings, PopUpSettingsStoreFiveKeys) {
  Shop shop;
  // Storing 否 for 弹出品牌 beforehand is what leaves CheckBox4 unchecked when the dialog opens.
  shop.setting(QStringLiteral("弹出品牌"), QStringLiteral("否"));
  shop.dialogs().onExec<Ttanchushezhi>([](Ttanchushezhi& d) {
    EXPECT_TRUE(d.CheckBox1->isChecked());
    EXPECT_TRUE(d.CheckBox3->isChecked());
    EXPECT_FALSE(d.CheckBox4->isChecked());
    setChecked(d.CheckBox1, false);
    EXPECT_TRUE(d.CheckBox1->isChecked()) << "the item picker always opens";
    // CheckBox1 refuses to clear. Clearing the other four, with CheckBox4 already off, stores 否
    // under all five keys.
    for (QCheckBox* b : {d.CheckBox3, d.CheckBox5, d.CheckBox6, d.CheckBox7}) setChecked(b, false);
    click(d.BitBtn1);
  });
  openPopupSettings(shop.app(), nullptr);
  for (const char* key : {"弹出颜色", "弹出品牌", "弹出备注", "弹出附件", "弹出牌号"})
    EXPECT_EQ(shop.setting(QString::fromUtf8(key)), "否") << key;
  expectMessages(shop.dialogs(), {"保存成功！下次收件选择服务项目时本次设置生效！"});
}

TEST(IntakeSettings, MenuOpensTheIntakeWindowOnce) {
  MainWindowFixture f;
  // Menu item N17 creates the intake window, shows it at x = 0 and sets its title. After the
  // window is closed, RzToolButton4 shows the same instance again.
  EXPECT_TRUE(f.clickItem(QStringLiteral("N17")));
  ASSERT_TRUE(f.app().hasForm<Tshouyi>());
  Tshouyi& w = f.app().form<Tshouyi>();
  EXPECT_TRUE(w.isVisible());
  EXPECT_EQ(w.pos().x(), 0);
  EXPECT_EQ(w.windowTitle(), "前台营业");
  w.close();
  EXPECT_TRUE(f.clickItem(QStringLiteral("RzToolButton4")));
  EXPECT_TRUE(w.isVisible());
}

// With brand and remark pop-ups off, a double click on the hidden category box runs category,
// item, colour, accessory and tag pickers, in that order. The category choice narrows the item
// list to that category.
TEST(Pickers, TheHiddenCategoryBoxRunsTheChainTheSettingsAsk) {
  Shop shop;
  exec(shop.db(), QStringLiteral("insert into 服务项目 (服务项目, 项目拼音) values ('洗护', 'XH')"));
  exec(shop.db(), QStringLiteral("update 服装类型 set 服务项目 = '洗护' where 服装类型 in ('焗油', '洗发')"));
  exec(shop.db(), QStringLiteral("insert into 服装颜色 (服装颜色, 拼音) values ('金', 'J')"));
  exec(shop.db(), QStringLiteral("insert into 附件 (附件, 拼音) values ('腰带', 'YD')"));
  exec(shop.db(), QStringLiteral("insert into 鞋牌 (鞋牌) values ('T9')"));
  shop.setting(QStringLiteral("弹出品牌"), QStringLiteral("否"));
  shop.setting(QStringLiteral("弹出备注"), QStringLiteral("否"));
  Tshouyi& w = shop.app().form<Tshouyi>();
  w.show();
  QApplication::setActiveWindow(&w);
  chooseRadio(w.RzRadioGroup1, 1);
  QStringList order;
  shop.dialogs().onExec<Tdanxuanxiangmu>([&](Tdanxuanxiangmu& p) {
    order << "category";
    chooseValue(p, QStringLiteral("洗护"));
    // The choice fills the item picker with the items of that category.
    EXPECT_EQ(shown(shop.app().form<Tdanxuanleixing>()), (QStringList{"1-洗发", "2-焗油"}));
  });
  shop.dialogs().onExec<Tdanxuanleixing>([&](Tdanxuanleixing& p) {
    order << "item";
    EXPECT_EQ(p.ListView1->count(), 5) << "its own showing lists every item again";
    chooseValue(p, QStringLiteral("洗发"));
  });
  shop.dialogs().onExec<Tyanse>([&](Tyanse& p) {
    order << "colour";
    chooseValue(p, QStringLiteral("金"));
  });
  shop.dialogs().onExec<Tduoxuanfujian>([&](Tduoxuanfujian& p) {
    order << "accessory";
    chooseValue(p, QStringLiteral("腰带"));
    click(p.okButton);
  });
  shop.dialogs().onExec<Txuanxiepai>([&](Txuanxiepai& p) {
    order << "tag";
    chooseValue(p, QStringLiteral("T9"));
  });
  QTest::mouseDClick(w.Edit16, Qt::LeftButton);
  EXPECT_EQ(order, (QStringList{"category", "item", "colour", "accessory", "tag"}));
  // A price is put in Edit12 before BitBtn2 adds the line, whose row 2 then carries all five
  // chosen values.
  w.Edit12->setText(QStringLiteral("5"));
  click(w.BitBtn2);
  QStringList cells;
  for (int col : {1, 2, 3, 11, 12}) cells << w.AdvStringGrid1->cells(col, 2);
  EXPECT_EQ(cells, (QStringList{"洗护", "洗发", "金", "腰带", "T9"}));
  // Adding the line sets 状态1 of the chosen tag to 1, which also takes it out of the tag picker's
  // list.
  EXPECT_EQ(value(shop.db(), QStringLiteral("select 状态1 from 鞋牌 where 鞋牌 = 'T9'")).toInt(), 1)
      << "the tag is reserved by the line";
}

// The hidden category box priced by its pickers: the chain fills the category and the item and
// moves on, and leaving the category box that way looks the pair up with the count-card rule.
TEST(Pickers, TheChainPricesTheCategoryAndItemPairForACountCard) {
  // All five pop-ups are off, so only the category and item pickers run. 挑染 is priced only under
  // 染烫, so choosing 洗护 finds no pair.
  Shop shop;
  seed::Seed s(shop.db());
  exec(shop.db(),
       QStringLiteral("insert into 服务项目 (服务项目, 项目拼音) values ('染烫', 'RT'), ('洗护', 'XH')"));
  s.priceItem({.name = "挑染", .price = 50, .category = "染烫", .usesPerPiece = 0.125});
  for (const char* key : {"弹出颜色", "弹出品牌", "弹出备注", "弹出附件", "弹出牌号"})
    shop.setting(QString::fromUtf8(key), QStringLiteral("否"));
  Tshouyi& w = intakeOnCountCard(shop);
  auto chain = [&](const QString& category) {
    shop.dialogs().onExec<Tdanxuanxiangmu>([category](Tdanxuanxiangmu& p) { chooseValue(p, category); });
    shop.dialogs().onExec<Tdanxuanleixing>(
        [](Tdanxuanleixing& p) { chooseValue(p, QStringLiteral("挑染")); });
    doubleClickAndReturn(w, w.Edit16);
  };
  chain(QStringLiteral("洗护"));  // no such pair in the price list
  expectMessages(
      shop.dialogs(),
      {"对不起！此“服务项目-物品名称”不支持计次会员消费，如果要启用本“服务项目-物品名称”的计次消费功能，"
       "请点“系统设置”→“基础信息设置”→“设置服务项目-物品名称-价格”修改本项目、启用计次消费功能。"});
  // The refusal clears the item, price and category boxes together.
  EXPECT_EQ(w.Edit10->text(), "");
  EXPECT_EQ(w.Edit12->text(), "");
  EXPECT_EQ(w.Edit16->text(), "");
  chain(QStringLiteral("染烫"));
  expectMessages(shop.dialogs(), {});
  EXPECT_EQ(w.Edit10->text(), "挑染");
  EXPECT_EQ(w.Edit12->text(), "0.125");
  // The valid pair takes its uses per piece and resets the discount to 10, as a picked item does.
  EXPECT_EQ(w.ComboBox2->currentText(), "10");
}

TEST(IntakeWindow, HiddenPasswordBoxComparesThePasswordExactly) {
  Shop shop;
  // The stored password is "Ab1". A lower-case entry is refused with the card box emptied, and the
  // exact one loads the member's name and the 50 held on the card.
  exec(shop.db(), QStringLiteral("insert into 会员信息 (会员卡号, 会员姓名, 密码, 卡内金额, 会员类型, 折扣) "
                                 "values ('V1', '张三', 'Ab1', 50, '金卡', 9)"));
  Tshouyi& w = shop.app().form<Tshouyi>();
  w.show();
  w.Edit1->setText(QStringLiteral("V1"));
  w.Edit5->setText(QStringLiteral("ab1"));
  pressEnter(w.Edit5);
  expectMessages(shop.dialogs(), {"卡号或密码不正确！请刷卡或输入正确的卡号并输入正确的密码后回车！"});
  EXPECT_EQ(w.Edit1->text(), "");
  w.Edit1->setText(QStringLiteral("V1"));
  w.Edit5->setText(QStringLiteral("Ab1"));
  pressEnter(w.Edit5);
  EXPECT_EQ(w.Edit2->text(), "张三");
  EXPECT_EQ(w.Edit26->text(), "50");
}

// Each picker filters its own table by part of the value or by initials, regardless of case. For
// example, "xq" finds the value 甲乙XQ and "BD" finds the initials BD. Setting Edit1 directly
// triggers the filter.
TEST(Pickers, EachPickerFiltersItsTableByValueOrInitials) {
  Shop shop;
  exec(shop.db(),
       QStringLiteral(
           "insert into 服务项目 (服务项目, 项目拼音) values ('洗护类', 'XHL'), ('染烫类', 'RTL')"));
  // The four tables share a layout in which the value column carries the table's own name, so one
  // statement fills each through %1.
  for (const char* t : {"服装颜色", "品牌", "瑕疵", "附件"})
    exec(shop.db(),
         QStringLiteral("insert into \"%1\" (\"%1\", 拼音) values ('甲乙XQ', 'JY'), ('丙丁', 'BD')")
             .arg(QString::fromUtf8(t)));
  struct Case {
    PickerDialog* picker;
    const char* caption;
    const char* typed;
    QString first;
  };
  App& app = shop.app();
  const Case cases[] = {
      {&app.form<Tdanxuanxiangmu>(), "选择服务项目", "xhl", "1-洗护类"},
      {&app.form<Tyanse>(), "选择颜色", "jy", "1-甲乙XQ"},
      {&app.form<Tpinpai>(), "选择品牌", "乙", "1-甲乙XQ"},
      {&app.form<Txiaci>(), "选择备注(瑕疵)", "BD", "1-丙丁"},
      {&app.form<Tduoxuanfujian>(), "选择附件", "xq", "1-甲乙XQ"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.picker->windowTitle(), QString::fromUtf8(c.caption));
    c.picker->Edit1->setText(QString::fromUtf8(c.typed));
    ASSERT_EQ(c.picker->ListView1->count(), 1) << c.caption;
    EXPECT_EQ(c.picker->ListView1->item(0)->text(), c.first) << c.caption;
  }
}
