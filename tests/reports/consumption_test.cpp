/*
 * Exercises two history forms opened from the main window against orders seeded straight into the
 * database: the live consumption history behind menu item N23 and the cancellation history behind
 * N24. The first tests check which live lines each radio, combo, date checkbox and quick search
 * leaves in the grid, and what the price footer then shows. The later tests cancel one line from
 * the history's grid menu, with three confirmations answered in turn. They check the refunds to
 * member, count and replaced cards, the cash receipt, the journals, and that a refused or failed
 * cancellation leaves every touched table as it was. Each test builds its own MainWindowFixture,
 * but within a test one form is reused across cases, so every case resets the inputs it does not
 * set.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>

#include "core/linesearch.h"
#include "core/numbers.h"
#include "core/sql.h"
#include "members/memberfile.h"
#include "platform/datagrid.h"
#include "platform/radiogroup.h"
#include "reports/chedanlishifrm.h"
#include "reports/danlishifrm.h"
#include "support/dbstate.h"
#include "support/drivers.h"
#include "support/mainwindowfixture.h"
#include "support/seed.h"

using namespace yl;
using namespace yl::test;
using namespace yl::seed;

namespace {

// Hand-out day of last month's line; orders seeded without a date land on 2026-12-12 too, as the
// journal dates checked below show.
const QDate kToday(2026, 12, 12);
const QDate kLastMonth(2026, 11, 5);

// Keeps the seeded orders so later checks can use their order numbers and line ids.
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
  // Taken in on 2026-11-05 but handed out at 09:00 today, so a search limited to today finds it
  // only through its hand-out time.
  s.lastMonth = seed.order({.card = "V001",
                            .lines = {{.item = "焗油", .handedOut = true}},
                            .date = kLastMonth,
                            .later = QDateTime(kToday, QTime(9, 0))});
  // The cancelled line never appears in the live history, neither in its grid nor through any
  // quick search.
  s.cancelled = seed.order({.name = "赵六", .lines = {{.item = "洗发", .cancelled = true}}});
  return s;
}

// Clicks menu item N23 and returns the history form it opened; callers assert it is not null
// before use.
Tdanlishi* openHistory(MainWindowFixture& f) {
  EXPECT_TRUE(f.clickItem("N23"));
  return f.child<Tdanlishi>();
}

// The grid's item column in grid order, which is the form every expected list is written in.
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
  // All four live lines over both months; the cancelled 洗发 of 赵六 is not listed.
  EXPECT_EQ(items(w->grid()), (QStringList{"焗油", "剪发", "烫发", "洗发"}));
  EXPECT_EQ(w->grid()->footerText("总价格"), "100");  // 20 + 25 + 50 + 5
  EXPECT_EQ(find<QComboBox>(w, "ComboBox2")->itemText(0), "全部物品名称");
  EXPECT_EQ(find<QComboBox>(w, "ComboBox3")->itemText(0), "全部顾客");
  EXPECT_EQ(find<QComboBox>(w, "ComboBox4")->itemText(0), "全部类型");
  // Card numbers come after the first entry and the empty entry, so V001 sits at index 1 or later.
  EXPECT_GE(find<QComboBox>(w, "ComboBox3")->findText("V001"), 1);
}

// 卡内余额 is what the card held once the order was paid: the cash top-up taken at the
// counter counts.
TEST(ConsumptionHistory, TheCardBalanceIsWhatTheCardHeldAfterTheOrder) {
  MainWindowFixture f;
  Seed seed(f.shop.db());
  seed.member({.card = "V009", .name = "钱七", .balance = 10});
  const Order o = seed.order({.card = "V009", .lines = {{.item = "剪发", .price = 25}}, .topUp = 30});
  ASSERT_EQ(o.total, 25);
  Tdanlishi* w = openHistory(f);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(gridColumn(w->grid(), "备注5"), QStringList{"15"});  // 10 + 30 - 25
  // The member file's balance matches the grid's 备注5 column for the same order.
  EXPECT_EQ(value(f.shop.db(), "select 卡内金额 from 会员信息 where 会员卡号 = 'V009'").toDouble(), 15);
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
  // A typed customer must match a card number or name whole, so 李 finds nothing although 李四
  // exists; kind 1 keeps the two walk-ins, kind 2 the two member lines, paid 1 the unpaid perm,
  // payment way 1 the cash wash and 2 the card lines.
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
  // The same form serves every case, so each one sets all three radios and both combos, putting a
  // combo back to its first entry when the case names nothing.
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
    // The checkbox takes the opposite of `today`: checked searches every date, unchecked limits
    // the search to the date period these cases leave at today.
    setChecked(find<QCheckBox>(w, "CheckBox1"), !c.today);
    clickNamed(w, "BitBtn1");
    EXPECT_EQ(items(w->grid()), c.found);
  }
}

// Only a combo's first entry stands for everything: an emptied box, or the empty entry its list
// offers, finds the lines without that value (the walk-ins' lines have no card number). The
// item is compared trimmed, the customer and the member type as typed.
TEST(ConsumptionHistory, AnEmptiedOrUntrimmedComboIsATextToo) {
  MainWindowFixture f;
  f.dialogs().setStrict(true);
  shopfloor(f.shop);
  Tdanlishi* w = openHistory(f);
  auto* item = find<QComboBox>(w, "ComboBox2");
  auto* customer = find<QComboBox>(w, "ComboBox3");
  auto* type = find<QComboBox>(w, "ComboBox4");
  EXPECT_EQ(customer->itemText(1), "");  // once, before the card numbers
  EXPECT_EQ(customer->findText("", Qt::MatchExactly), 1);
  EXPECT_EQ(customer->count(), 3);
  EXPECT_EQ(item->findText("", Qt::MatchExactly), -1);  // every line has an item
  struct Case {
    const char* what;
    int kind;  // 顾客类型: 全部, 散客, 会员
    QComboBox* box;
    QString text;
    bool picked;
    QStringList found;
  };
  // The first two cases give the same walk-in lines whether the empty entry is picked from the
  // list or the box is emptied by typing; an emptied item box finds nothing because every line has
  // an item.
  const Case cases[] = {
      {"the customer list's empty entry", 0, customer, "", true, {"烫发", "洗发"}},
      {"the customer box emptied", 0, customer, "", false, {"烫发", "洗发"}},
      {"a card number with a blank after it", 0, customer, "V001 ", false, {}},
      {"a name with a blank before it", 0, customer, " 李四", false, {}},
      {"the item box emptied", 0, item, "", false, {}},
      {"an item with blanks around it", 0, item, " 洗发 ", false, {"洗发"}},
      {"the member type emptied, for members", 2, type, "", false, {}},
      {"the first entries", 0, customer, "全部顾客", true, {"焗油", "剪发", "烫发", "洗发"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    chooseRadio(find<RadioGroup>(w, "RadioGroup1"), c.kind);
    // Every combo returns to its first entry before each case, so only the box under test narrows
    // the search.
    for (QComboBox* box : {item, customer, type}) box->setCurrentIndex(0);
    if (c.picked)
      chooseItem(c.box, c.text);
    else
      setText(c.box, c.text);
    clickNamed(w, "BitBtn1");
    EXPECT_EQ(items(w->grid()), c.found);
  }
}

// The member type narrows the search to lines of members of that type; a search for all
// customers or for walk-ins first puts the type back to "全部类型".
TEST(ConsumptionHistory, TheMemberTypeNarrowsMembersAndIsResetForOtherCustomers) {
  MainWindowFixture f;
  f.dialogs().setStrict(true);
  shopfloor(f.shop);
  Seed seed(f.shop.db());
  // Adds a 金卡 type with one member G001 and one 皮肤护理 line, beside V001 whose lines are found under
  // 普通会员.
  seed.memberType({.name = "金卡", .discount = 10});
  seed.member({.card = "G001", .name = "钱七", .balance = 500, .type = "金卡"});
  seed.order({.card = "G001", .lines = {{.item = "皮肤护理"}}});
  Tdanlishi* w = openHistory(f);
  auto* type = find<QComboBox>(w, "ComboBox4");
  struct Case {
    int kind;          // 顾客类型: 全部, 散客, 会员
    const char* type;  // the member type chosen
    QStringList found;
    const char* typeAfter;
  };
  // For kinds 0 and 1 the chosen 金卡 is ignored: all lines, or all walk-in lines, are listed, and
  // after the search the combo shows 全部类型.
  const Case cases[] = {
      {2, "金卡", {"皮肤护理"}, "金卡"},
      {2, "普通会员", {"焗油", "剪发"}, "普通会员"},
      {0, "金卡", {"焗油", "剪发", "烫发", "洗发", "皮肤护理"}, "全部类型"},
      {1, "金卡", {"烫发", "洗发"}, "全部类型"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.kind << c.type);
    chooseRadio(find<RadioGroup>(w, "RadioGroup1"), c.kind);
    chooseItem(type, QString::fromUtf8(c.type));
    clickNamed(w, "BitBtn1");
    EXPECT_EQ(items(w->grid()), c.found);
    EXPECT_EQ(type->currentText(), QString::fromUtf8(c.typeAfter));
  }
}

TEST(ConsumptionHistory, QuickSearchesMatchPartsAndAnOrderNumberThatIsNoNumberFindsNothing) {
  MainWindowFixture f;
  f.dialogs().setStrict(true);
  const Shopfloor s = shopfloor(f.shop);
  Tdanlishi* w = openHistory(f);
  // Edit3 searches parts of several columns and Edit1 takes an order number; both change the grid
  // as soon as their text changes, without BitBtn1.
  auto* fuzzy = find<QLineEdit>(w, "Edit3");
  auto* number = find<QLineEdit>(w, "Edit1");
  // 2222 matches 李四's phone, 张 the member's name and v00 the card number in either case; 赵六 owns
  // only the cancelled line, and % finds nothing rather than matching every line.
  const std::pair<QString, QStringList> parts[] = {
      {"2222", {"烫发"}}, {"张", {"焗油", "剪发"}}, {"v00", {"焗油", "剪发"}}, {"赵六", {}}, {"%", {}},
  };
  for (const auto& [typed, found] : parts) {
    setText(fuzzy, typed);
    EXPECT_EQ(items(w->grid()), found) << typed.toStdString();
  }
  // Emptying the quick search brings back all four live lines.
  setText(fuzzy, "");
  EXPECT_EQ(w->grid()->rowCount(), 4);

  typeText(number, QString::number(s.cashWash.number));
  EXPECT_EQ(items(w->grid()), QStringList{"洗发"});
  // A non-numeric order number leaves an empty grid and a price footer of 0.
  typeText(number, "x");
  EXPECT_EQ(w->grid()->rowCount(), 0);
  EXPECT_EQ(w->grid()->footerText("总价格"), "0");
  // The cancelled order's own number finds nothing in the live history.
  setText(number, QString::number(s.cancelled.number));
  EXPECT_EQ(w->grid()->rowCount(), 0);
}

TEST(CancellationHistory, ListsTheCancelledLinesWithItsOwnSearches) {
  MainWindowFixture f;
  f.dialogs().setStrict(true);
  Seed seed(f.shop.db());
  seed.member({.card = "V001", .name = "张三", .balance = 500});
  // Cancelled today and paid by card; its number and card feed the searches below.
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
  // Opens on the cancelled lines of every date, last month's perm included; the live 洗发 of 王五 is
  // not listed.
  EXPECT_EQ(items(w->grid()), (QStringList{"烫发", "剪发"}));
  EXPECT_TRUE(gridText(w->grid(), 1, "撤单说明").endsWith("撤单！"));
  // The checkbox starts unchecked, so BitBtn1 searches only today and drops last month's perm.
  EXPECT_FALSE(find<QCheckBox>(w, "CheckBox2")->isChecked());

  clickNamed(w, "BitBtn1");  // today only
  EXPECT_EQ(items(w->grid()), QStringList{"剪发"});
  // The quick search is not held to the date search before it: the phone finds last month's perm
  // that BitBtn1 had just hidden.
  setText(find<QLineEdit>(w, "Edit3"), "2222");
  EXPECT_EQ(items(w->grid()), QStringList{"烫发"});
  setText(find<QLineEdit>(w, "Edit1"), QString::number(paid.number));
  EXPECT_EQ(items(w->grid()), QStringList{"剪发"});
  // 12a is no order number and finds nothing.
  setText(find<QLineEdit>(w, "Edit1"), "12a");
  EXPECT_EQ(w->grid()->rowCount(), 0);
  // The card box matches v001 against V001 regardless of letter case.
  setText(find<QLineEdit>(w, "Edit2"), "v001");
  EXPECT_EQ(items(w->grid()), QStringList{"剪发"});
  // BitBtn3 lists both cancelled lines again.
  clickNamed(w, "BitBtn3");
  EXPECT_EQ(w->grid()->rowCount(), 2);
}

// Names with characters beyond U+FFFF: the text's length is counted in characters, so a
// two-character text ("王𬌗", "𪚥𪚥") is searched as short text, never through the index of
// runs of three, in both histories.
TEST(ConsumptionHistory, AQuickSearchFindsNamesWithCharactersBeyondTheBasicPlane) {
  MainWindowFixture f;
  f.dialogs().setStrict(true);
  Seed seed(f.shop.db());
  // Each name gets one live and one cancelled line, so both forms expect the same single match for
  // each case.
  for (const bool cancelled : {false, true}) {
    seed.order(
        {.name = "王𬌗明", .phone = "13911112222", .lines = {{.item = "剪发", .cancelled = cancelled}}});
    seed.order({.name = "𪚥𪚥", .lines = {{.item = "洗发", .cancelled = cancelled}}});
    seed.order({.name = "䶮田", .lines = {{.item = "烫发", .cancelled = cancelled}}});
  }
  // 𬌗 alone and 𬌗明 find 王𬌗明 as parts of the name; 𪚥𪚥𪚥 is longer than any name and 田䶮 reverses 䶮田,
  // so neither finds a line.
  const std::pair<QString, QStringList> cases[] = {
      {"王𬌗", {"剪发"}}, {"𪚥𪚥", {"洗发"}},       {"𬌗", {"剪发"}}, {"䶮田", {"烫发"}},
      {"𬌗明", {"剪发"}}, {"王𬌗明", {"剪发"}}, {"𪚥𪚥𪚥", {}},     {"田䶮", {}},
  };
  Tdanlishi* history = openHistory(f);
  ASSERT_TRUE(f.clickItem("N24"));
  auto* cancellations = f.child<Tchedanlishi>();
  ASSERT_NE(cancellations, nullptr);
  for (const auto& [typed, found] : cases) {
    SCOPED_TRACE(typed.toStdString());
    setText(find<QLineEdit>(history, "Edit3"), typed);
    EXPECT_EQ(items(history->grid()), found);
    setText(find<QLineEdit>(cancellations, "Edit3"), typed);
    EXPECT_EQ(items(cancellations->grid()), found);
  }
}

TEST(ConsumptionHistory, TheQuickSearchFollowsEveryChangeOfTheLines) {
  MainWindowFixture f;
  f.dialogs().setStrict(true);
  Seed seed(f.shop.db());
  seed.order({.name = "Alice", .phone = "13911112222", .lines = {{.item = "剪发"}, {.item = "洗发"}}});
  Tdanlishi* w = openHistory(f);
  auto* fuzzy = find<QLineEdit>(w, "Edit3");
  // Types into the quick search and returns how many lines it leaves.
  auto found = [&](const QString& typed) {
    setText(fuzzy, typed);
    return w->grid()->rowCount();
  };
  EXPECT_EQ(found("1111"), 2);
  EXPECT_EQ(found("ALIC"), 2);  // letter case ignored, as the columns compare
  // An order added after the form opened is found at once, raising the 1111 count from 2 to 3.
  seed.order({.name = "Bob", .phone = "13911113333", .lines = {{.item = "烫发"}}});
  EXPECT_EQ(found("1111"), 3);
  // Moving the 剪发 line's phone to 13955556666 takes it out of 1111 and into 5555.
  exec(f.shop.db(), "update 收衣明细 set 联系电话 = '13955556666' where 服装类型 = '剪发'");
  EXPECT_EQ(found("1111"), 2);
  EXPECT_EQ(found("5555"), 1);
  // Deleting the perm leaves one 1111 line, and Bob no longer matches anything.
  exec(f.shop.db(), "delete from 收衣明细 where 服装类型 = '烫发'");
  EXPECT_EQ(found("1111"), 1);
  EXPECT_EQ(found("bob"), 0);

  // A database from before the index gets it made from its lines.
  for (const char* drop : {"drop trigger 行检索_新增", "drop trigger 行检索_删除", "drop trigger 行检索_修改",
                           "drop table 行检索"})
    exec(f.shop.db(), drop);
  // The rebuilt index holds the edited phone and the name Alice, found as alice in lower case.
  ensureLineSearch(f.shop.db());
  EXPECT_EQ(found("5555"), 1);
  EXPECT_EQ(found("alice"), 2);
}

// ---- the one-line cancellation -------------------------------------------------------------

namespace {

// Start date for the cash cancellation, which also becomes the date its negative receipt is booked
// on.
const QDate kYesterday(2026, 12, 11);
// Text of each of the three confirmations; the second and third prefix their own wording to it.
const QString kQuestion = QStringLiteral("确实要把选中的营业记录删除？该操作不可恢复！请谨慎操作！");
const QString kDone =
    QStringLiteral("营业记录删除成功！以后想查询，请点“统计报表营业→已删除(撤单)营业记录查询”！");

QStringList table(Shop& shop, const QString& sql) {
  return tableText(shop.db(), sql);
}

// First column of the query's first row as a double; the statement may take bound values.
double number(Shop& shop, const QString& sql, const Values& values = {}) {
  return value(shop.db(), sql, values).toDouble();
}

// Opens the consumption history, makes the line `lineId` current and deletes it, answering
// the three questions with OK.
Tdanlishi* cancelLine(MainWindowFixture& f, int lineId, const QDate& from = QDate()) {
  EXPECT_TRUE(f.clickItem("N23"));
  auto* w = f.child<Tdanlishi>();
  // Moves the start date back when the line lies before the default period; for a cash line it
  // also sets the refund's booking date.
  if (from.isValid()) setDate(find<QDateEdit>(w, "DateTimePicker1"), from);
  int row = -1;
  for (int r = 0; r < w->grid()->rowCount(); ++r)
    if (w->grid()->value(r, "id").toInt() == lineId) row = r;
  EXPECT_GE(row, 0);
  w->grid()->setCurrentRow(row);
  // Queues three OK answers before the menu item is triggered, one for each confirmation.
  f.dialogs().answer(true).answer(true).answer(true);
  triggerMenuItem(w->gridMenu(), "删除记录");
  return w;
}

// The line's 撤单标志: 是 after a cancellation, 否 while the line is live, as the tests compare.
QString cancelled(Shop& shop, int lineId) {
  return value(shop.db(), "select 撤单标志 from 收衣明细 where id = ?", {lineId}).toString();
}

}  // namespace

TEST(LineCancellation, ACardPaidLineGivesTheMoneyAndPointsBackAndLeavesTheList) {
  MainWindowFixture f;
  f.dialogs().setStrict(true);
  Seed seed(f.shop.db());
  seed.member({.card = "V001", .balance = 500});
  seed.tag({.tag = "A001"});
  const Order o = seed.order({.card = "V001", .lines = {{.item = "烫发", .tag = "A001", .occupyTag = true}}});
  // Points this line earned, which the cancellation takes back off the card.
  const double points = number(f.shop, "select 优惠 from 收衣明细 where id = ?", {o.lineIds[0]});
  const QStringList tags = table(f.shop, "select * from 鞋牌");
  const double balance = seed.lookUp("V001")->balance;
  const double pointsBefore = seed.lookUp("V001")->points;
  Tdanlishi* w = cancelLine(f, o.lineIds[0]);
  expectMessages(f.dialogs(), {kDone});
  QStringList asked;
  // Only okCancel calls are the confirmations; their titles and texts must come in exactly this
  // order.
  for (const auto& c : f.dialogs().calls())
    if (c.kind == "okCancel") asked << c.title + ":" + c.text;
  EXPECT_EQ(asked, (QStringList{"提示:" + kQuestion, "再次提示:再次核对：" + kQuestion,
                                "第三次提示:为了防止错误操作，第三次进行核对：" + kQuestion}));
  EXPECT_EQ(cancelled(f.shop, o.lineIds[0]), "是");
  // The perm's 50 goes back onto the card balance.
  EXPECT_DOUBLE_EQ(seed.lookUp("V001")->balance, balance + 50);
  EXPECT_DOUBLE_EQ(seed.lookUp("V001")->points, pointsBefore - points);
  EXPECT_EQ(table(f.shop,
                  "select 会员卡号, 增减积分, 增减原因, 备注 from 流水记录 where 增减原因 = '营业记录删除'"),
            QStringList{QString("V001|%1|营业记录删除|营业记录删除").arg(-points)});
  // The refund is journalled as a swipe of -50 dated 2026-12-12.
  EXPECT_EQ(table(f.shop, "select 说明, 会员卡号, 总金额, 收衣日期 from 会员刷卡记录 where 总金额 < 0"),
            QStringList{"营业记录删除|V001|-50|2026-12-12"});
  EXPECT_TRUE(value(f.shop.db(), "select 撤单说明 from 收衣明细 where id = ?", {o.lineIds[0]})
                  .toString()
                  .endsWith("删除记录(撤单)！"));
  // This cancellation leaves the tag as it is.
  EXPECT_EQ(table(f.shop, "select * from 鞋牌"), tags);
  // The cancelled line leaves the open grid at once, without a new search.
  EXPECT_EQ(w->grid()->rowCount(), 0);

  ASSERT_TRUE(f.clickItem("N24"));
  EXPECT_EQ(gridColumn(f.child<Tchedanlishi>()->grid(), "服装类型"), QStringList{"烫发"});
}

TEST(LineCancellation, ACountCardLineGivesItsUsesBackAndACashLineIsBookedOnTheFromDate) {
  MainWindowFixture f;
  f.dialogs().setStrict(true);
  Seed seed(f.shop.db());
  seed.countCard({.card = "C001", .name = "赵六", .balance = 10});
  const Order uses = seed.order({.card = "C001", .lines = {{.item = "剪发", .price = 3}}});
  const Order cash = seed.order({.name = "李四", .lines = {{.item = "烫发", .price = 80}}});
  cancelLine(f, uses.lineIds[0]);
  // The count card's 3 uses come back, so its balance reads 10 again.
  EXPECT_DOUBLE_EQ(seed.lookUp("C001")->balance, 10);
  EXPECT_EQ(table(f.shop, "select 会员卡号, 总金额 from 会员刷卡记录 where 总金额 < 0"),
            QStringList{"C001|-3"});
  // Clears the recorded calls so the second cancellation's messages are checked on their own.
  f.dialogs().clear();

  // The cash line's negative receipt carries the from date, the order number in 优惠, the category
  // 现金-撤单 and the operator 0001.
  cancelLine(f, cash.lineIds[0], kYesterday);
  EXPECT_EQ(table(f.shop, "select 优惠, 姓名, 金额, 日期, 类别, 经手人 from 收款记录 where 金额 < 0"),
            QStringList{QString("%1|李四|-80|2026-12-11|现金-撤单|0001").arg(cash.number)});
  EXPECT_EQ(cancelled(f.shop, cash.lineIds[0]), "是");
}

TEST(LineCancellation, AReplacedCardGetsTheRefundOnItsNewNumber) {
  MainWindowFixture f;
  f.dialogs().setStrict(true);
  Seed seed(f.shop.db());
  seed.member({.card = "V001", .balance = 500});
  const Order o = seed.order({.card = "V001", .lines = {{.item = "剪发"}}});
  // V001 is replaced by V009 after the order, so the refund of 25 must land on V009.
  ASSERT_EQ(replaceLostCard(f.shop.db(), "V001", QString(), "V009", "0001",
                            QDateTime(QDate(2026, 12, 12), QTime(11, 0))),
            ReplaceResult::Replaced);
  const double balance = seed.lookUp("V009")->balance;
  cancelLine(f, o.lineIds[0]);
  expectMessages(f.dialogs(), {kDone});
  EXPECT_DOUBLE_EQ(seed.lookUp("V009")->balance, balance + 25);
}

// The history's twin of the cancellation: a count card replaced since the order gets its 0.333
// uses back whole on its new number; a customer card deleted since an unpaid order stops nothing.
TEST(LineCancellation, UsesComeBackWholeToAReplacedCardAndAGoneCardOwedNothingStopsNothing) {
  MainWindowFixture f;
  f.dialogs().setStrict(true);
  Seed seed(f.shop.db());
  seed.countCard({.card = "C001", .name = "赵六", .balance = 1});
  seed.member({.card = "V002", .name = "钱七", .balance = 100});
  // A third of a use at 0.333; it comes back whole, so the new card shows exactly 1.
  const Order uses = seed.order({.card = "C001", .lines = {{.item = "剪发", .price = 0.333}}});
  const Order unpaid = seed.order({.card = "V002", .paid = false, .lines = {{.item = "剪发", .points = 3}}});
  seed.replaceCard({.oldCard = "C001", .newCard = "C009"});
  // Deletes V002 after its unpaid order, so the second cancellation meets a card that no longer
  // exists.
  exec(f.shop.db(), "delete from 会员信息 where 会员卡号 = 'V002'");
  cancelLine(f, uses.lineIds[0]);
  expectMessages(f.dialogs(), {kDone});
  EXPECT_EQ(numText(seed.lookUp("C009")->balance), "1");
  EXPECT_EQ(table(f.shop, "select 会员卡号, 总金额 from 会员刷卡记录 where 总金额 < 0"),
            QStringList{"C009|-0.333"});
  f.dialogs().clear();
  // The unpaid line owes the gone card nothing, so its cancellation still goes through.
  cancelLine(f, unpaid.lineIds[0]);
  expectMessages(f.dialogs(), {kDone});
  EXPECT_EQ(cancelled(f.shop, unpaid.lineIds[0]), "是");
}

TEST(LineCancellation, ACardThatIsGoneOrAFailureOnTheWayChangesNothing) {
  struct Case {
    const char* name;
    const char* arrange;  // what makes the cancellation fail
    const char* message;
  } cases[] = {
      {"card deleted", "delete from 会员信息 where 会员卡号 = 'V001'",
       "会员卡号“V001”已经不存在，不能删除该营业记录！"},
      {"card now a count card", "update 会员信息 set 会员类型 = '计次会员' where 会员卡号 = 'V001'",
       "会员卡号“V001”的会员类型已经改变，不能退回到该卡，不能删除该营业记录！"},
      {"journal refuses",
       "create trigger refuse before insert on 会员刷卡记录 begin select raise(abort, '磁盘已满'); end",
       "磁盘已满"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh fixture per case, so one case's deletion, change or trigger does not reach the next.
    MainWindowFixture f;
    f.dialogs().setStrict(true);
    Seed seed(f.shop.db());
    seed.member({.card = "V001", .balance = 500});
    const Order o = seed.order({.card = "V001", .lines = {{.item = "剪发"}}});
    exec(f.shop.db(), QString::fromUtf8(c.arrange));
    // Snapshot of the four tables a cancellation writes, compared afterwards to show nothing was
    // written in part.
    const QStringList before =
        table(f.shop, "select * from 会员信息") + table(f.shop, "select * from 流水记录") +
        table(f.shop, "select * from 会员刷卡记录") + table(f.shop, "select * from 收款记录");
    f.dialogs().expectError(QString::fromUtf8(c.message));
    cancelLine(f, o.lineIds[0]);
    EXPECT_EQ(cancelled(f.shop, o.lineIds[0]), "否");
    EXPECT_EQ(table(f.shop, "select * from 会员信息") + table(f.shop, "select * from 流水记录") +
                  table(f.shop, "select * from 会员刷卡记录") + table(f.shop, "select * from 收款记录"),
              before);
  }
}

TEST(LineCancellation, OnlyTheAdministratorCancelsAndAnyCancelStops) {
  {
    // A shop opened as user 0002 is refused at BitBtn4, with no answers queued and the line left
    // live.
    MainWindowFixture f(QStringLiteral("0002"));
    Seed seed(f.shop.db());
    const Order o = seed.order({.lines = {{.item = "剪发"}}});
    ASSERT_TRUE(f.clickItem("N23"));
    f.child<Tdanlishi>()->grid()->setCurrentRow(0);
    clickNamed(f.child<Tdanlishi>(), "BitBtn4");
    expectMessages(f.dialogs(), {"只有系统管理员有删除营业记录权限！请用系统管理员身份登陆后进行删除操作！"});
    EXPECT_EQ(cancelled(f.shop, o.lineIds[0]), "否");
  }
  MainWindowFixture f;
  Seed seed(f.shop.db());
  const Order o = seed.order({.lines = {{.item = "剪发"}}});
  ASSERT_TRUE(f.clickItem("N23"));
  f.child<Tdanlishi>()->grid()->setCurrentRow(0);
  // Two OKs and then a Cancel on the third confirmation: all three answers are used, the line
  // stays live and no negative receipt is booked.
  f.dialogs().answer(true).answer(true).answer(false);
  clickNamed(f.child<Tdanlishi>(), "BitBtn4");
  EXPECT_EQ(f.dialogs().pendingAnswers(), 0u);
  EXPECT_EQ(cancelled(f.shop, o.lineIds[0]), "否");
  EXPECT_EQ(number(f.shop, "select count(*) from 收款记录 where 金额 < 0"), 0);
}
