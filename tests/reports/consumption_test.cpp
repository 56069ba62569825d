#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>

#include "core/linesearch.h"
#include "core/sql.h"
#include "platform/datagrid.h"
#include "platform/radiogroup.h"
#include "reports/chedanlishifrm.h"
#include "reports/danlishifrm.h"
#include "support/drivers.h"
#include "support/mainwindowfixture.h"
#include "support/seed.h"

using namespace yl;
using namespace yl::test;
using namespace yl::seed;

namespace {

const QDate kToday(2026, 12, 12);
const QDate kLastMonth(2026, 11, 5);

struct Shopfloor {
  Order memberCut, walkInUnpaid, cashWash, lastMonth, cancelled;
};

// A member 张三 (V001) with a cut paid by card today, a walk-in 李四 with an unpaid perm,
// a walk-in 王五 with a wash paid in cash, a member line of last month handed out today,
// and a cancelled line.
Shopfloor shopfloor(Shop& shop) {
  Seed seed(shop.db());
  seed.member({.card = "V001", .name = "张三", .phone = "13800001111", .balance = 500});
  Shopfloor s;
  s.memberCut = seed.order({.card = "V001", .lines = {{.item = "剪发"}}});
  s.walkInUnpaid =
      seed.order({.name = "李四", .phone = "13900002222", .paid = false, .lines = {{.item = "烫发"}}});
  s.cashWash = seed.order({.name = "王五", .phone = "13700003333", .lines = {{.item = "洗发"}}});
  s.lastMonth = seed.order({.card = "V001",
                            .lines = {{.item = "焗油", .handedOut = true}},
                            .date = kLastMonth,
                            .later = QDateTime(kToday, QTime(9, 0))});
  s.cancelled = seed.order({.name = "赵六", .lines = {{.item = "洗发", .cancelled = true}}});
  return s;
}

Tdanlishi* openHistory(MainWindowFixture& f) {
  EXPECT_TRUE(f.clickItem("N23"));
  return f.child<Tdanlishi>();
}

QStringList items(const DataGrid* g) {
  return gridColumn(g, "服装类型");
}

}  // namespace

TEST(ConsumptionHistory, OpensOnEveryLiveLineOfEveryDate) {
  MainWindowFixture f;
  f.dialogs().setStrict(true);
  shopfloor(f.shop);
  Tdanlishi* w = openHistory(f);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->parentWidget()->windowTitle(), QStringLiteral("营业记录查询"));
  EXPECT_EQ(items(w->grid()), (QStringList{"焗油", "剪发", "烫发", "洗发"}));
  EXPECT_EQ(w->grid()->footerText("总价格"), "100");  // 20 + 25 + 50 + 5
  EXPECT_EQ(find<QComboBox>(w, "ComboBox2")->itemText(0), "全部物品名称");
  EXPECT_EQ(find<QComboBox>(w, "ComboBox3")->itemText(0), "全部顾客");
  EXPECT_EQ(find<QComboBox>(w, "ComboBox4")->itemText(0), "全部类型");
  EXPECT_GE(find<QComboBox>(w, "ComboBox3")->findText("V001"), 1);
}

TEST(ConsumptionHistory, EachChoiceNarrowsTheSearch) {
  MainWindowFixture f;
  f.dialogs().setStrict(true);
  shopfloor(f.shop);
  Tdanlishi* w = openHistory(f);
  struct Case {
    int kind, paid, how;   // radio indexes: 顾客类型, 付款情况, 付款方式
    const char* item;      // nullptr: the first entry
    const char* customer;  // typed or picked; nullptr: the first entry
    bool today;            // the period is today (taken in or handed out)
    QStringList found;
  };
  const Case cases[] = {
      {1, 0, 0, nullptr, nullptr, false, {"烫发", "洗发"}},
      {2, 0, 0, nullptr, nullptr, false, {"焗油", "剪发"}},
      {0, 1, 0, nullptr, nullptr, false, {"烫发"}},
      {0, 2, 1, nullptr, nullptr, false, {"洗发"}},
      {0, 2, 2, nullptr, nullptr, false, {"焗油", "剪发"}},
      {0, 0, 0, "洗发", nullptr, false, {"洗发"}},
      {0, 0, 0, nullptr, "V001", false, {"焗油", "剪发"}},
      {0, 0, 0, nullptr, "李四", false, {"烫发"}},
      {0, 0, 0, nullptr, "李", false, {}},
      // Taken in last month, handed out today: found by today's date.
      {2, 0, 0, nullptr, nullptr, true, {"焗油", "剪发"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.kind << c.paid << c.how << (c.customer ? c.customer : ""));
    chooseRadio(find<RadioGroup>(w, "RadioGroup1"), c.kind);
    chooseRadio(find<RadioGroup>(w, "RadioGroup2"), c.paid);
    chooseRadio(find<RadioGroup>(w, "RadioGroup3"), c.how);
    auto* item = find<QComboBox>(w, "ComboBox2");
    auto* customer = find<QComboBox>(w, "ComboBox3");
    if (c.item)
      chooseItem(item, QString::fromUtf8(c.item));
    else
      item->setCurrentIndex(0);
    if (c.customer)
      setText(customer, QString::fromUtf8(c.customer));
    else
      customer->setCurrentIndex(0);
    setChecked(find<QCheckBox>(w, "CheckBox1"), !c.today);
    clickNamed(w, "BitBtn1");
    EXPECT_EQ(items(w->grid()), c.found);
  }
}

TEST(ConsumptionHistory, QuickSearchesMatchPartsAndAnOrderNumberThatIsNoNumberFindsNothing) {
  MainWindowFixture f;
  f.dialogs().setStrict(true);
  const Shopfloor s = shopfloor(f.shop);
  Tdanlishi* w = openHistory(f);
  auto* fuzzy = find<QLineEdit>(w, "Edit3");
  auto* number = find<QLineEdit>(w, "Edit1");
  const std::pair<QString, QStringList> parts[] = {
      {"2222", {"烫发"}}, {"张", {"焗油", "剪发"}}, {"v00", {"焗油", "剪发"}}, {"赵六", {}}, {"%", {}},
  };
  for (const auto& [typed, found] : parts) {
    setText(fuzzy, typed);
    EXPECT_EQ(items(w->grid()), found) << typed.toStdString();
  }
  setText(fuzzy, "");
  EXPECT_EQ(w->grid()->rowCount(), 4);

  typeText(number, QString::number(s.cashWash.number));
  EXPECT_EQ(items(w->grid()), QStringList{"洗发"});
  typeText(number, "x");
  EXPECT_EQ(w->grid()->rowCount(), 0);
  EXPECT_EQ(w->grid()->footerText("总价格"), "0");
  setText(number, QString::number(s.cancelled.number));
  EXPECT_EQ(w->grid()->rowCount(), 0);
}

TEST(CancellationHistory, ListsTheCancelledLinesWithItsOwnSearches) {
  MainWindowFixture f;
  f.dialogs().setStrict(true);
  Seed seed(f.shop.db());
  seed.member({.card = "V001", .name = "张三", .balance = 500});
  const Order paid = seed.order({.card = "V001", .lines = {{.item = "剪发", .cancelled = true}}});
  seed.order({.name = "李四",
              .phone = "13900002222",
              .paid = false,
              .lines = {{.item = "烫发", .cancelled = true}},
              .date = kLastMonth});
  seed.order({.name = "王五", .lines = {{.item = "洗发"}}});
  ASSERT_TRUE(f.clickItem("N24"));
  auto* w = f.child<Tchedanlishi>();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->parentWidget()->windowTitle(), QStringLiteral("营业记录删除(撤单)记录查询"));
  EXPECT_EQ(items(w->grid()), (QStringList{"烫发", "剪发"}));
  EXPECT_TRUE(gridText(w->grid(), 1, "撤单说明").endsWith("撤单！"));
  EXPECT_FALSE(find<QCheckBox>(w, "CheckBox2")->isChecked());

  clickNamed(w, "BitBtn1");  // today only
  EXPECT_EQ(items(w->grid()), QStringList{"剪发"});
  setText(find<QLineEdit>(w, "Edit3"), "2222");
  EXPECT_EQ(items(w->grid()), QStringList{"烫发"});
  setText(find<QLineEdit>(w, "Edit1"), QString::number(paid.number));
  EXPECT_EQ(items(w->grid()), QStringList{"剪发"});
  setText(find<QLineEdit>(w, "Edit1"), "12a");
  EXPECT_EQ(w->grid()->rowCount(), 0);
  setText(find<QLineEdit>(w, "Edit2"), "v001");
  EXPECT_EQ(items(w->grid()), QStringList{"剪发"});
  clickNamed(w, "BitBtn3");
  EXPECT_EQ(w->grid()->rowCount(), 2);
}

TEST(ConsumptionHistory, TheQuickSearchFollowsEveryChangeOfTheLines) {
  MainWindowFixture f;
  f.dialogs().setStrict(true);
  Seed seed(f.shop.db());
  seed.order({.name = "Alice", .phone = "13911112222", .lines = {{.item = "剪发"}, {.item = "洗发"}}});
  Tdanlishi* w = openHistory(f);
  auto* fuzzy = find<QLineEdit>(w, "Edit3");
  auto found = [&](const QString& typed) {
    setText(fuzzy, typed);
    return w->grid()->rowCount();
  };
  EXPECT_EQ(found("1111"), 2);
  EXPECT_EQ(found("ALIC"), 2);  // letter case ignored, as the columns compare
  seed.order({.name = "Bob", .phone = "13911113333", .lines = {{.item = "烫发"}}});
  EXPECT_EQ(found("1111"), 3);
  exec(f.shop.db(), "update 收衣明细 set 联系电话 = '13955556666' where 服装类型 = '剪发'");
  EXPECT_EQ(found("1111"), 2);
  EXPECT_EQ(found("5555"), 1);
  exec(f.shop.db(), "delete from 收衣明细 where 服装类型 = '烫发'");
  EXPECT_EQ(found("1111"), 1);
  EXPECT_EQ(found("bob"), 0);

  // A database from before the index gets it made from its lines.
  for (const char* drop : {"drop trigger 行检索_新增", "drop trigger 行检索_删除", "drop trigger 行检索_修改",
                           "drop table 行检索"})
    exec(f.shop.db(), drop);
  ensureLineSearch(f.shop.db());
  EXPECT_EQ(found("5555"), 1);
  EXPECT_EQ(found("alice"), 2);
}
