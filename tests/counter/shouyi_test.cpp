// The intake window driven as the operator drives it: the customer by card, search or as a
// walk-in, every way of entering a line, in-grid edits, deletion, and what each refuses.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QFocusEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QSpinBox>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>
#include <ostream>

#include "core/sql.h"
#include "counter/shouyifrm.h"
#include "counter/xuanzeshoujianfrm.h"
#include "platform/datagrid.h"
#include "platform/filter.h"
#include "platform/radiogroup.h"
#include "platform/stringgrid.h"
#include "support/drivers.h"
#include "support/mainwindowfixture.h"
#include "support/shop.h"

using namespace yl;
using namespace yl::test;

namespace {

// Converts the UTF-8 statement and runs it with bound values on the shop's own database.
void sql(Shop& shop, const char* statement, const Values& values = {}) {
  exec(shop.db(), QString::fromUtf8(statement), values);
}

// Members of both kinds, a lost card, staff, tags and an item list.
void seedCounter(Shop& shop) {
  // The item table is emptied first, so only the three items below exist. 洗发 is discountable,
  // allows count cards and costs 2 uses. 烫发 is neither discountable nor allowed on count cards. 剪发
  // allows count cards but has an empty use count, which the tests show as one use per piece.
  sql(shop, "delete from 服装类型");
  sql(shop,
      "insert into 服装类型 (服装类型, 编号, 价格, 享受折扣, 支持计次, 折算次数, 类型拼音, "
      "储值消费技师提成, "
      "储值消费助理提成, 计次消费技师提成, 计次消费助理提成) values "
      "('洗发', '01', 25, 1, '是', 2, 'XF', 3, 1, 2, 0.5), "
      "('烫发', '02', 80, 0, '否', 1, 'TF', 10, 5, 0, 0), "
      "('剪发', '03', 12.5, 1, '是', '', 'JF', 0, 0, 0, 0)");
  // V001 is a money member with discount 8 and balance 500. V002 is a count member with 10 uses.
  // V003 is money-based but listed as lost in the next statement.
  sql(shop,
      "insert into 会员信息 (会员卡号, 会员姓名, 联系电话, 卡内金额, 会员类型, 折扣, 身份证号, 地址) "
      "values "
      "('V001', '张三', '13800000001', 500, '金卡', 8, '110101199001011234', '东街1号'), "
      "('V002', '李四', '13800000002', 10, '计次会员', 10, '', ''), "
      "('V003', '王五', '13800000003', 100, '金卡', 10, '', '')");
  sql(shop, "insert into 挂失记录 (旧卡号, 新卡号) values ('V003', 'V009')");
  sql(shop, "insert into 业务员 (业务员) values ('小王'), ('小李')");
  sql(shop, "insert into 技师助理 (姓名, 类别) values ('阿强', '技师'), ('阿芳', '助理')");
  // A1 is free, A2 has only 状态1 set, and A3 has both flags set; EveryShowingStartsAFreshOrder
  // checks which flags survive a reshow.
  sql(shop, "insert into 鞋牌 (鞋牌, 状态1, 状态2) values ('A1', 0, 0), ('A2', 1, 0), ('A3', 1, 1)");
}

// The intake window shown over a seeded shop.
struct Counter {
  // Built with the operator code, so a test can open the window as a different operator.
  Shop shop;
  Tshouyi* w = nullptr;

  // The shop is seeded before the form is fetched and shown, so the form's first showing loads the
  // seeded lists.
  explicit Counter(const QString& op = QStringLiteral("0001")) : shop(op) {
    seedCounter(shop);
    w = &shop.app().form<Tshouyi>();
    w->show();
    QApplication::setActiveWindow(w);
    settle();
  }

  // Grid row 0 is the header, so order line n sits in grid row n + 1; `col` is the grid column as
  // it stands.
  QString cellText(int col, int line) const { return w->AdvStringGrid1->cells(col, line + 1); }
  // Loading needs the Enter key. Leaving the box also loads a card, but without the lost-card
  // check, as CardEnterRefusesUnknownAndLostCards shows.
  void card(const QString& number) {
    setText(w->Edit1, number);
    pressEnter(w->Edit1);
  }
  // Moving the focus out of the item box triggers the price lookup. A null `price` keeps the
  // looked-up price, while an empty but non-null string would overwrite it.
  void addTyped(const QString& item, const QString& price = QString(), int quantity = 1) {
    setText(w->Edit10, item);
    w->ComboBox2->setFocus();  // leaving the item box looks the price up
    if (!price.isNull()) setText(w->Edit12, price);
    w->AdvSpinEdit1->setValue(quantity);
    click(w->BitBtn2);
  }
  // A missing key reads as "<absent>", so tests can tell an unset key from an empty one.
  QString setting(const char* key) {
    return shop.settingOr(QString::fromUtf8(key), QStringLiteral("<absent>"));
  }
};

}  // namespace

// Closing and showing the window again resets the order. The number follows the highest stored
// order (41 → 42), card and total are cleared, and tags marked in use but not occupied are freed,
// while A3 keeps its flags.
TEST(IntakeWindow, EveryShowingStartsAFreshOrder) {
  Counter c;
  sql(c.shop, "insert into 收衣单 (收衣单号) values (41)");
  sql(c.shop, "insert into 收衣明细 (流水号) values ('261212999'), ('261211998')");
  c.card(QStringLiteral("V001"));
  c.addTyped(QStringLiteral("洗发"));
  sql(c.shop, "update 鞋牌 set 状态1 = 1 where 鞋牌 = 'A1'");
  c.w->close();
  EXPECT_FALSE(c.w->isVisible());
  c.w->show();
  settle();
  EXPECT_EQ(c.w->Label8->text(), "42");
  EXPECT_EQ(c.w->Label4->text(), "2612121000") << "the serial goes past 999 in a day";
  EXPECT_EQ(c.cellText(2, 1), "");
  EXPECT_EQ(c.w->Edit1->text(), "");
  EXPECT_EQ(c.w->Edit4->text(), "");
  EXPECT_EQ(value(c.shop.db(), "select count(*) from 鞋牌 where 状态1 = 1 and 状态2 = 0").toInt(), 0);
  EXPECT_EQ(value(c.shop.db(), "select count(*) from 鞋牌 where 状态2 = 1").toInt(), 1)
      << "an occupied tag stays";
  // Both column widths survive the reshow and were written to the settings at close, as the
  // message below the next check states.
  EXPECT_EQ(c.w->AdvStringGrid1->columnWidth(2), 200);
  EXPECT_EQ(c.w->AdvStringGrid1->columnWidth(1), 0);
  EXPECT_EQ(c.setting("a2"), "200") << "the widths were written at close";
  EXPECT_EQ(c.w->ComboBox3->currentText(), "小李");
  EXPECT_EQ(c.w->DateTimePicker1->date(), QDate(2026, 12, 15));
}

// Operator 0001 may move the business date, and the pickup date follows it three days later.
// Operator 0002, with arrears disallowed by setting, can change neither the date nor the arrears
// group, and that group rests on item 0.
TEST(IntakeWindow, BusinessDateAndArrearsFollowOperatorAndSetting) {
  {
    Counter admin;
    EXPECT_TRUE(admin.w->DateTimePicker2->isEnabled());
    setDate(admin.w->DateTimePicker2, QDate(2026, 12, 1));
    EXPECT_EQ(admin.w->DateTimePicker1->date(), QDate(2026, 12, 4));
    EXPECT_TRUE(admin.w->RzRadioGroup2->isEnabled());
  }
  Shop other(QStringLiteral("0002"));
  sql(other, "update 允许欠款 set 允许欠款 = '否'");
  Tshouyi& w = other.app().form<Tshouyi>();
  w.show();
  EXPECT_FALSE(w.DateTimePicker2->isEnabled());
  EXPECT_FALSE(w.RzRadioGroup2->isEnabled());
  EXPECT_EQ(w.RzRadioGroup2->itemIndex(), 0);
}

// Enter refuses both an unknown card and a lost one and empties the box, in that order of
// messages.
TEST(IntakeWindow, CardEnterRefusesUnknownAndLostCards) {
  Counter c;
  c.card(QStringLiteral("NOPE"));
  c.card(QStringLiteral("V003"));
  expectMessages(
      c.shop.dialogs(),
      {"卡号不正确！请用刷卡机直接刷卡或者用键盘输入正确的卡号后敲一下回车键！",
       "此卡号已经挂失，不能使用！如果要重新启用该卡号，可以到“统计报表”→“会员卡挂失/换卡历史记录”里找到"
       "该卡号的挂失记录，删除即可重新使用该卡号！"});
  EXPECT_EQ(c.w->Edit1->text(), "");
  EXPECT_EQ(c.w->Edit26->text(), "");
  // The lost card loads by leaving the box; the save refuses it.
  setText(c.w->Edit1, QStringLiteral("V003"));
  c.w->Edit2->setFocus();
  EXPECT_EQ(c.w->Edit2->text(), "王五");
  EXPECT_EQ(c.w->Edit26->text(), "100");
  // Leaving with an unknown card shows nothing and keeps the member.
  setText(c.w->Edit1, QStringLiteral("NOPE"));
  c.w->Edit2->setFocus();
  EXPECT_EQ(c.w->Edit2->text(), "王五");
  expectMessages(c.shop.dialogs(), {});
}

// The lookup ignores letter case ("v001" finds V001). The 25 line at discount 8 takes 20, so the
// shown balance drops from 500 to 480.
TEST(IntakeWindow, ACardLoadsTheMemberAndEmptiesTheLines) {
  Counter c;
  c.card(QStringLiteral("v001"));
  EXPECT_EQ(c.w->Edit2->text(), "张三");
  EXPECT_EQ(c.w->Edit26->text(), "500");
  EXPECT_EQ(c.w->ComboBox2->currentText(), "8");
  EXPECT_TRUE(c.w->Edit10->hasFocus());
  c.addTyped(QStringLiteral("洗发"));
  EXPECT_EQ(c.w->Edit26->text(), "480");
  // Switching to a count card empties the lines and changes the captions from money to uses.
  c.card(QStringLiteral("V002"));
  EXPECT_EQ(c.cellText(2, 1), "") << "lines priced for one card never carry over";
  EXPECT_EQ(c.w->GroupBox24->title(), "卡内次数");
  EXPECT_EQ(c.w->Label11->text(), "次");
}

// A fragment of the ID-card number finds the member. Picking a card of the same kind keeps the
// lines; picking a count card drops the money lines.
TEST(IntakeWindow, MemberSearchKeepsLinesOfTheSameKindOnly) {
  Counter c;
  c.card(QStringLiteral("V001"));
  c.addTyped(QStringLiteral("洗发"));
  setText(c.w->Edit8, QStringLiteral("1990"));  // a fragment of the ID-card number
  ASSERT_TRUE(c.w->GroupBox5->isVisible());
  ASSERT_EQ(c.w->DBGridEh5->rowCount(), 1);
  c.w->DBGridEh5->setCurrentRow(0);
  emit c.w->DBGridEh5->doubleClicked();
  EXPECT_EQ(c.cellText(2, 1), "洗发") << "the same kind of card keeps the lines";
  EXPECT_FALSE(c.w->GroupBox5->isVisible());
  // A count card from the search: the money lines go, the captions follow.
  setText(c.w->Edit8, QStringLiteral("李四"));
  c.w->DBGridEh5->setCurrentRow(0);
  // Enter on the result grid picks a member just as a double-click does.
  emit c.w->DBGridEh5->enterPressed();
  EXPECT_EQ(c.w->Edit1->text(), "V002");
  EXPECT_EQ(c.cellText(2, 1), "");
  EXPECT_EQ(c.w->GroupBox24->title(), "卡内次数");
  EXPECT_EQ(c.w->Edit26->text(), "10");
  // Quotes and "%" are searched as typed.
  setText(c.w->Edit8, QStringLiteral("%'"));
  EXPECT_EQ(c.w->DBGridEh5->rowCount(), 0);
}

// Of the two orders for the same name, the later one's phone (222) is filled in. Enter on a phone
// fills the matching name and moves on to the item box.
TEST(IntakeWindow, WalkInLookUpsTakeTheMostRecentOrder) {
  Counter c;
  sql(c.shop,
      "insert into 收衣明细 (顾客姓名, 联系电话, 收衣日期, 撤单标志) values "
      "('赵六', '111', '2026-01-01', '否'), ('赵六', '222', '2026-06-01', '否'), ('钱七', '333', "
      "'2026-03-01', '否')");
  chooseRadio(c.w->RzRadioGroup1, 1);
  EXPECT_TRUE(c.w->GroupBox2->isEnabled());
  EXPECT_FALSE(c.w->GroupBox1->isEnabled());
  EXPECT_TRUE(c.w->Edit7->hasFocus());
  setText(c.w->Edit7, QStringLiteral("赵六"));
  pressEnter(c.w->Edit7);
  EXPECT_EQ(c.w->Edit9->text(), "222");
  c.w->Edit7->clear();
  setText(c.w->Edit9, QStringLiteral("333"));
  pressEnter(c.w->Edit9);
  EXPECT_EQ(c.w->Edit7->text(), "钱七");
  EXPECT_TRUE(c.w->Edit10->hasFocus());
  // The search lists each customer once.
  setText(c.w->Edit19, QStringLiteral("赵"));
  EXPECT_EQ(c.w->DBGridEh1->rowCount(), 2);
  setText(c.w->Edit19, QStringLiteral("_"));
  EXPECT_EQ(c.w->DBGridEh1->rowCount(), 0);
  // A walk-in line needs no card.
  c.addTyped(QStringLiteral("洗发"));
  // With no card the line is charged the full 25 with no discount.
  EXPECT_EQ(c.cellText(9, 1), "25");
  EXPECT_EQ(c.cellText(15, 1), "25") << "walk-in lines show points too";
}

// The walk-in list as the customer index holds it: every customer whose name or phone
// contains the text (ASCII letter case ignored, "%" and "_" as typed), by name, then phone,
// whether it begins with digits (read from the customer list) or not (read from its pieces).
TEST(IntakeWindow, WalkInSearchListsTheSameCustomersInTheSameOrder) {
  // The seeded rows mix letter cases, a 70-character name, nulls, an empty name, "%", "_" and a
  // backslash, so the grid has to match the index query on every pattern.
  Counter c;
  const QString longName = QString(70, QLatin1Char('x')) + QStringLiteral("尾巴");
  sql(c.shop,
      "insert into 收衣明细 (顾客姓名, 联系电话) values ('amy', '13800'), ('AMY', '13800'), "
      "('Amy', '13911'), ('张三', '111'), ('张三', NULL), (NULL, '1380'), ('五折%', '50'), "
      "('王_五', 'a_1'), ('王五', 'A%2'), ('Tom', 'TEL9'), ('b\\c', '7'), (?, '8'), (NULL, 'tel7'), "
      "('007', 'X7'), ('', 'Tel')",
      {longName});
  chooseRadio(c.w->RzRadioGroup1, 1);
  const auto shown = [&] {
    QStringList l;
    for (int r = 0; r < c.w->DBGridEh1->rowCount(); ++r)
      l << c.w->DBGridEh1->text(r, QStringLiteral("顾客姓名")) + QLatin1Char('|') +
               c.w->DBGridEh1->text(r, QStringLiteral("联系电话"));
    return l;
  };
  const auto expected = [&](const QString& typed) {
    // `containsPattern` turns the typed text into a contains pattern whose escapes fit the query's
    // escape '\\'.
    const QString t = QueryFilter::containsPattern(typed);
    QStringList l;
    for (const auto& r : rows(c.shop.db(),
                              QStringLiteral("select 顾客姓名, 联系电话 from 顾客索引 where (顾客姓名 like ? "
                                             "escape '\\') or (联系电话 like ? escape '\\') "
                                             "order by 顾客姓名, 联系电话, rid"),
                              {t, t}))
      l << r.value(0).toString() + QLatin1Char('|') + r.value(1).toString();
    return l;
  };
  const QStringList typed = {"a",  "AM",   "m",  "Y",    "13",  "1",    "38",    "张",     "张三",
                             "三", "%",    "%2", "_",    "王_", "王",   "五折%", "e",      "tel",
                             "\\", "b\\c", "尾", "尾巴", "x",   "xx",   "zz",    "138000", "1380",
                             "07", "7",    "7x", "x7",   "X",   "tel7", "0"};
  const auto expectSame = [&](const char* step) {
    for (const QString& t : typed) {
      setText(c.w->Edit19, t);
      EXPECT_EQ(shown(), expected(t)) << step << ": " << t.toStdString();
    }
  };
  expectSame("taken in");
  // The count of 2 is amy/AMY on the same phone merged into one row, plus Amy on another phone.
  EXPECT_EQ(expected(QStringLiteral("am")).size(), 2) << "amy and AMY are one customer";
  EXPECT_EQ(expected(QStringLiteral("尾巴")).size(), 1);
  EXPECT_EQ(expected(QStringLiteral("%")).size(), 2);
  // These changes to 收衣明细 must show up in the index: a rename, a deletion, a merge of case
  // variants, and a new 200-character name longer than any seen before.
  sql(c.shop, "update 收衣明细 set 顾客姓名 = 'Zoe' where 顾客姓名 = 'Amy'");
  sql(c.shop, "delete from 收衣明细 where 顾客姓名 = '张三' and 联系电话 is null");
  sql(c.shop, "update 收衣明细 set 顾客姓名 = 'AMY' where 顾客姓名 = 'amy'");
  sql(c.shop, "insert into 收衣明细 (顾客姓名, 联系电话) values ('新客', '13800'), (?, '9')",
      {QString(200, QLatin1Char('y')) + QStringLiteral("尽头")});
  expectSame("renamed, deleted and taken in again");
  setText(c.w->Edit19, QStringLiteral("尽头"));
  EXPECT_EQ(c.w->DBGridEh1->rowCount(), 1) << "a name longer than any before is found too";
}

// Columns traced for V001 (discount 8): 洗发 25 → 20. 烫发 is not discountable and stays at 80 with
// discount 10. Free text 30 → 24. The total is 20 + 80 + 20 + 24 = 144, and the balance shown is
// 500 − 144 = 356.
TEST(IntakeWindow, LinesFromTheItemBoxFollowDiscountAndPriceList) {
  Counter c;
  c.card(QStringLiteral("V001"));  // discount 8
  c.addTyped(QStringLiteral("洗发"));
  c.addTyped(QStringLiteral("烫发"));  // no discount for this item
  c.addTyped(QStringLiteral("洗发"));
  c.addTyped(QStringLiteral("自带护理"), QStringLiteral("30"));  // free text, priced by hand
  const QStringList expected[] = {{"洗发", "25", "8", "20", "1", "20", "20", "3", "1", "3", "1"},
                                  {"烫发", "80", "10", "80", "1", "80", "80", "10", "5", "10", "5"},
                                  {"洗发", "25", "8", "20", "1", "20", "20", "3", "1", "3", "1"},
                                  {"自带护理", "30", "8", "24", "1", "24", "24", "0", "0", "0", "0"}};
  for (int line = 1; line <= 4; ++line) {
    QStringList got;
    for (int col : {2, 5, 6, 7, 8, 9, 15, 17, 19, 20, 21}) got << c.cellText(col, line);
    EXPECT_EQ(got, expected[line - 1]) << "line " << line;
  }
  EXPECT_EQ(c.cellText(1, 1), "无");
  EXPECT_EQ(c.cellText(13, 1), "小李");
  EXPECT_EQ(c.w->Edit4->text(), "144");
  EXPECT_EQ(c.w->Edit26->text(), "356");
  EXPECT_EQ(c.w->Edit30->text(), "144");
  // After each line the discount box keeps the card's 8 and the quantity returns to 1.
  EXPECT_EQ(c.w->ComboBox2->currentText(), "8");
  EXPECT_EQ(c.w->AdvSpinEdit1->value(), 1);
}

// At 12.5 per piece: rounding gives 13 and 38, cutting gives 12 and 37, normal keeps 12.5 and
// 37.5. The unit price in column 7 stays 12.5 in every mode; only the line total is rounded.
TEST(IntakeWindow, PriceModeRoundsTheLineTotal) {
  struct Case {
    const char* mode;
    const char* one;
    const char* three;
  };
  for (const Case& m :
       {Case{"四舍五入", "13", "38"}, Case{"削去", "12", "37"}, Case{"正常", "12.5", "37.5"}}) {
    Counter c;
    c.shop.setting(QStringLiteral("价格方式"), QString::fromUtf8(m.mode));
    chooseRadio(c.w->RzRadioGroup1, 1);
    c.addTyped(QStringLiteral("剪发"));
    c.addTyped(QStringLiteral("剪发"), QString(), 3);
    EXPECT_EQ(c.cellText(9, 1), m.one) << m.mode;
    EXPECT_EQ(c.cellText(9, 2), m.three) << m.mode;
    EXPECT_EQ(c.cellText(7, 2), "12.5") << m.mode;
  }
}

// On a count card the price box shows uses: 洗发 costs 2 at fixed discount 10, so three pieces cost
// 6 and the card's 10 uses fall to 4.
TEST(IntakeWindow, CountCardsPayInUsesAndRefuseItemsWithoutThem) {
  Counter c;
  c.card(QStringLiteral("V002"));
  setText(c.w->Edit10, QStringLiteral("洗发"));
  c.w->ComboBox2->setFocus();
  EXPECT_EQ(c.w->Edit12->text(), "2");
  EXPECT_EQ(c.w->ComboBox2->currentText(), "10");
  c.w->AdvSpinEdit1->setValue(3);
  click(c.w->BitBtn2);
  EXPECT_EQ(c.cellText(9, 1), "6");
  EXPECT_EQ(c.cellText(17, 1), "6") << "count-card commission standard";
  EXPECT_EQ(c.w->Edit26->text(), "4");
  const QString refusal = QStringLiteral(
      "对不起！此“服务项目”不支持计次会员消费，如果要启用本“服务项目”的计次消费功能，请点“系统设置”→“服务项目"
      "-价格设置”"
      "修改本服务项目、启用计次消费功能。");
  // 烫发 is refused twice: when leaving the item box and by quick number. Both paths empty the boxes
  // and add no line.
  setText(c.w->Edit10, QStringLiteral("烫发"));
  c.w->ComboBox2->setFocus();
  EXPECT_EQ(c.w->Edit10->text(), "");
  EXPECT_EQ(c.w->Edit12->text(), "");
  setText(c.w->Edit25, QStringLiteral("02"));
  pressEnter(c.w->Edit25);
  expectMessages(c.shop.dialogs(), {refusal, refusal});
  EXPECT_EQ(c.cellText(2, 2), "");
  // An item without a count of uses takes one per piece.
  setText(c.w->Edit25, QStringLiteral("03"));
  pressEnter(c.w->Edit25);
  EXPECT_EQ(c.w->Edit12->text(), "1");
  // Count-card orders edit neither discount nor price after discount.
  EXPECT_FALSE(c.w->AdvStringGrid1->isEditable(6));
  EXPECT_FALSE(c.w->AdvStringGrid1->isEditable(7));
  EXPECT_TRUE(c.w->AdvStringGrid1->isEditable(5));
  // No money amounts on a count card.
  setText(c.w->Edit31, QStringLiteral("30"));
  pressEnter(c.w->Edit31);
  expectMessages(c.shop.dialogs(), {"对不起！计次会员无法使用本功能。"});
}

// An empty quick number and an unknown one are refused, and the box is emptied. " 01 " is trimmed
// and finds 洗发.
TEST(IntakeWindow, QuickNumberAddsAndReturnsThere) {
  Counter c;
  c.card(QStringLiteral("V001"));
  pressEnter(c.w->Edit25);
  setText(c.w->Edit25, QStringLiteral("404"));
  pressEnter(c.w->Edit25);
  expectMessages(c.shop.dialogs(), {"请输入快捷编号后回车！", "该快捷编号不存在！"});
  EXPECT_EQ(c.w->Edit25->text(), "");
  setText(c.w->Edit25, QStringLiteral(" 01 "));
  pressEnter(c.w->Edit25);
  EXPECT_EQ(c.w->Edit10->text(), "洗发");
  EXPECT_TRUE(c.w->ComboBox2->hasFocus());
  // Enter along the chain: discount, quantity, salesperson, technician, assistant, remark.
  pressEnter(c.w->ComboBox2);
  EXPECT_TRUE(c.w->AdvSpinEdit1->hasFocus());
  pressEnter(c.w->AdvSpinEdit1);
  EXPECT_TRUE(c.w->ComboBox3->hasFocus());
  chooseItem(c.w->ComboBox3, QStringLiteral("小王"));
  // Choosing from a staff list jumps to the price box; the Enter presses that follow continue
  // along the chain.
  EXPECT_TRUE(c.w->Edit12->hasFocus()) << "a choice in a staff list moves to the price";
  pressEnter(c.w->ComboBox3);
  pressEnter(c.w->ComboBox1);
  pressEnter(c.w->ComboBox4);
  EXPECT_TRUE(c.w->ComboBox5->hasFocus());
  typeText(c.w->ComboBox5, QStringLiteral("加急"));
  pressEnter(c.w->ComboBox5);
  EXPECT_EQ(c.cellText(2, 1), "洗发");
  EXPECT_EQ(c.cellText(10, 1), "加急");
  EXPECT_EQ(c.cellText(13, 1), "小王");
  EXPECT_EQ(c.cellText(16, 1), "阿强");
  // Enter in the remark box adds the line with the staff chosen along the way.
  EXPECT_TRUE(c.w->Edit25->hasFocus()) << "a line from the quick number returns there";
}

// A quick button needs a loaded card. With V001 the unset first slot charges 5 at discount 8,
// which is 4. Adding the line also puts the arrears group back on item 0.
TEST(IntakeWindow, QuickButtonsChargeWhatTheyShow) {
  Counter c;
  EXPECT_EQ(c.w->quickButtons[0]->text(), "项目1-5元");
  EXPECT_EQ(c.w->quickButtons[9]->text(), "项目10-50元");
  // Without a card nothing is added.
  click(c.w->quickButtons[0]);
  expectMessages(c.shop.dialogs(),
                 {"请您刷卡或输入正确的卡号后回车！注意；输入卡号后必须敲一下键盘上的回车键！"});
  EXPECT_EQ(c.cellText(2, 1), "");
  c.card(QStringLiteral("V001"));
  c.w->RzRadioGroup2->setItemIndex(1);
  click(c.w->quickButtons[0]);
  EXPECT_EQ(c.cellText(2, 1), "项目1");
  EXPECT_EQ(c.cellText(1, 1), "无");
  EXPECT_EQ(c.cellText(5, 1), "5") << "a slot never set charges the 5 yuan its caption shows";
  EXPECT_EQ(c.cellText(9, 1), "4");
  EXPECT_EQ(c.w->RzRadioGroup2->itemIndex(), 0);
  // A count card: the slot's uses, or its refusal.
  c.shop.setting(QStringLiteral("支持计次2"), QStringLiteral("否"));
  c.shop.setting(QStringLiteral("常用服务项目3"), QStringLiteral("洗吹"));
  c.shop.setting(QStringLiteral("折算次数3"), QStringLiteral("2"));
  c.card(QStringLiteral("V002"));
  click(c.w->quickButtons[1]);
  expectMessages(
      c.shop.dialogs(),
      {"对不起！此常用快捷操作不支持计次会员消费，如果要启用本快捷操作的计次消费功能，请点“系统设置”→"
       "“常用快捷操作设置”启用计次消费功能。"});
  click(c.w->quickButtons[2]);
  EXPECT_EQ(c.cellText(2, 1), "洗吹");
  EXPECT_EQ(c.cellText(1, 1), "洗吹");
  EXPECT_EQ(c.cellText(9, 1), "2");
}

// Unparseable prices and an empty price are refused before any cell is written, as is an
// unparseable direct amount.
TEST(IntakeWindow, NumbersThatDoNotParseAreRefusedBeforeAnyCell) {
  Counter c;
  chooseRadio(c.w->RzRadioGroup1, 1);
  for (const char* price : {".", "-", "1.2.3"}) {
    c.addTyped(QStringLiteral("自带护理"), QString::fromUtf8(price));
    EXPECT_EQ(c.cellText(2, 1), "") << price;
  }
  c.addTyped(QStringLiteral("自带护理"), QString());
  setText(c.w->Edit31, QStringLiteral("."));
  click(c.w->BitBtn4);
  expectMessages(c.shop.dialogs(),
                 {"请输入正确的折前价格/次数！", "请输入正确的折前价格/次数！", "请输入正确的折前价格/次数！",
                  "请您填写折前价格/次数！", "请输入正确的金额！"});
  EXPECT_EQ(c.cellText(2, 1), "");
  // The key filter keeps only "-12.5" from the typed text. A negative direct amount becomes a
  // line, and the box is cleared afterwards.
  setText(c.w->Edit31, QStringLiteral("abc-12.5"));  // the key filter keeps "-12.5"
  pressEnter(c.w->Edit31);
  EXPECT_EQ(c.cellText(2, 1), "无");
  EXPECT_EQ(c.cellText(9, 1), "-12.5");
  EXPECT_EQ(c.w->Edit31->text(), "");
}

// A discount must lie in (0, 10]. Prices too long to parse are refused as bad input. 9000000000000
// × 2 is refused as too large. Discount 0.5 on 25 gives 25 × 0.05 = 1.25.
TEST(IntakeWindow, DiscountsAndNumbersBeyondRangeAreRefused) {
  const QString outOfRange = QStringLiteral("前台营业折扣必须大于0或者小于等于10！");
  const QString badPrice = QStringLiteral("请输入正确的折前价格/次数！");
  const QString tooLarge = QStringLiteral("总价超出范围，请检查折前价格/次数和数量！");
  struct Case {
    const char* discount;
    QString price;
    int quantity;
    QString message;  // empty: the line is added
  };
  const std::vector<Case> cases = {
      {"100", "25", 1, outOfRange},
      {"-5", "25", 1, outOfRange},
      {"0", "25", 1, outOfRange},
      {"10", QString(307, QLatin1Char('9')), 1, badPrice},
      {"10", "99999999999999999999", 1, badPrice},
      {"10", "9000000000000", 2, tooLarge},
      {"0.5", "25", 1, {}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.discount + (" " + k.price.left(20)).toStdString());
    Counter c;
    chooseRadio(c.w->RzRadioGroup1, 1);
    c.w->ComboBox2->setEditText(QString::fromUtf8(k.discount));
    c.addTyped(QStringLiteral("自带护理"), k.price, k.quantity);
    if (k.message.isEmpty()) {
      expectMessages(c.shop.dialogs(), {});
      EXPECT_EQ(c.cellText(9, 1), "1.25");
      continue;
    }
    expectMessages(c.shop.dialogs(), {k.message});
    EXPECT_EQ(c.cellText(2, 1), "") << "nothing written";
    EXPECT_EQ(c.w->ComboBox2->currentText(), QString::fromUtf8(k.discount)) << "the box keeps what was typed";
  }

  // A direct amount is taken to the fen.
  Counter c;
  chooseRadio(c.w->RzRadioGroup1, 1);
  setText(c.w->Edit31, QStringLiteral("10.005"));
  click(c.w->BitBtn4);
  EXPECT_EQ(c.cellText(5, 1), "10.01");
  EXPECT_EQ(c.cellText(9, 1), "10.01");
  // A discount typed into the grid beyond 10 prices nothing, and the save stops at its cell.
  StringGrid* g = c.w->AdvStringGrid1;
  auto* edit = qobject_cast<QLineEdit*>(g->openEditor(6, 2));
  ASSERT_NE(edit, nullptr);
  edit->selectAll();
  typeText(edit, QStringLiteral("100"));
  EXPECT_EQ(c.cellText(6, 1), "100");
  EXPECT_EQ(c.cellText(9, 1), "10.01") << "priced at discount 10, the last valid one typed";
  g->setCurrent(2, 2);
  click(c.w->BitBtn1);
  expectMessages(c.shop.dialogs(), {outOfRange});
  // The refused save leaves the cursor on the discount column that caused it, and nothing reaches
  // 收衣明细.
  EXPECT_EQ(g->col(), 6);
  EXPECT_EQ(value(c.shop.db(), "select count(*) from 收衣明细").toInt(), 0);
}

TEST(IntakeWindow, GridEditsRecalculateAndDeletionKeepsTheSize) {
  Counter c;
  chooseRadio(c.w->RzRadioGroup1, 1);
  sql(c.shop, "update 鞋牌 set 状态1 = 0");
  c.w->Edit14->setText(QStringLiteral("A1"));  // the tag box the pickers fill
  c.addTyped(QStringLiteral("洗发"));
  EXPECT_EQ(value(c.shop.db(), "select 状态1 from 鞋牌 where 鞋牌 = 'A1'").toInt(), 1);
  c.addTyped(QStringLiteral("烫发"));
  StringGrid* g = c.w->AdvStringGrid1;
  QWidget* editor = g->openEditor(7, 2);
  ASSERT_NE(editor, nullptr);
  auto* edit = qobject_cast<QLineEdit*>(editor);
  ASSERT_NE(edit, nullptr);
  edit->selectAll();
  typeText(edit, QStringLiteral("18"));
  EXPECT_EQ(c.cellText(6, 1), "7.2");
  EXPECT_EQ(c.cellText(9, 1), "18");
  EXPECT_EQ(c.w->Edit4->text(), "98");
  // A zero price and half-typed numbers stop silently.
  g->setCells(5, 2, QStringLiteral("0"));
  // The zero price must be set in the grid and in the backing lines too, so the next edit sees it.
  // With a zero price, typing "." changes nothing and shows nothing.
  c.w->lines()[0][LineCol::Price] = QStringLiteral("0");
  edit = qobject_cast<QLineEdit*>(g->openEditor(7, 2));
  edit->selectAll();
  typeText(edit, QStringLiteral("."));
  EXPECT_EQ(c.cellText(6, 1), "7.2");
  expectMessages(c.shop.dialogs(), {});
  // Quantity 3 recomputes both commissions.
  edit = qobject_cast<QLineEdit*>(g->openEditor(8, 3));
  edit->selectAll();
  typeText(edit, QStringLiteral("3"));
  EXPECT_EQ(c.cellText(17, 2), "30");
  EXPECT_EQ(c.cellText(19, 2), "15");
  EXPECT_EQ(c.cellText(9, 2), "240");
  // Delete line 1: its tag is free, the grid keeps 1000 lines.
  g->setCurrent(2, 2);
  c.shop.dialogs().answer(true);
  click(c.w->RzToolButton3);
  EXPECT_EQ(value(c.shop.db(), "select 状态1 from 鞋牌 where 鞋牌 = 'A1'").toInt(), 0);
  EXPECT_EQ(c.cellText(2, 1), "烫发");
  EXPECT_EQ(c.cellText(0, 1000), "1000");
  EXPECT_EQ(g->rowCount(), 1002);
  EXPECT_EQ(c.w->Edit4->text(), "240");
  c.shop.dialogs().answer(false);
  click(c.w->RzToolButton3);
  EXPECT_EQ(c.cellText(2, 1), "烫发");
}

// A card typed but never confirmed with Enter counts as no card. Clicking the item box refuses,
// empties the card and price, and returns focus to the card box. A click on the grid is refused
// the same way.
TEST(IntakeWindow, EntryWithoutALoadedCardIsRefused) {
  Counter c;
  const QString noCard =
      QStringLiteral("请您刷卡或输入正确的卡号后回车！注意；输入卡号后必须敲一下键盘上的回车键！");
  setText(c.w->Edit1, QStringLiteral("NOPE"));  // typed, never confirmed
  c.w->Edit12->setText(QStringLiteral("25"));
  QTest::mouseClick(c.w->Edit10, Qt::LeftButton);
  expectMessages(c.shop.dialogs(), {noCard});
  EXPECT_EQ(c.w->Edit1->text(), "");
  EXPECT_EQ(c.w->Edit12->text(), "");
  EXPECT_TRUE(c.w->Edit1->hasFocus());
  QTableWidget* t = c.w->AdvStringGrid1->table();
  QTest::mouseClick(t->viewport(), Qt::LeftButton, {}, t->visualRect(t->model()->index(0, 2)).center());
  expectMessages(c.shop.dialogs(), {noCard});
  // The copy says so too but empties nothing.
  c.w->Edit12->setText(QStringLiteral("25"));
  click(c.w->RzToolButton1);
  expectMessages(c.shop.dialogs(), {noCard});
  EXPECT_EQ(c.w->Edit12->text(), "25");
  EXPECT_TRUE(c.w->Edit1->hasFocus());
}

// Three of the four stored lines are offered, because the cancelled one is left out. Pick 0 is the
// 烫发 line, 1 the count-kind line, 2 the older 洗发 line.
TEST(IntakeWindow, CopyTakesAnEarlierLineOfTheSameKind) {
  Counter c;
  c.card(QStringLiteral("V001"));
  click(c.w->RzToolButton1);
  expectMessages(c.shop.dialogs(), {"该客户没有收件记录！"});
  sql(c.shop,
      "insert into 收衣明细 (会员卡号, 服装类型, 技师, 助理, 备注, 业务员, 折前价格, 次数, 会员类型, "
      "收衣日期, 撤单标志) "
      "values ('V001', '烫发', '阿强', '阿芳', '旧衣', '小王', 80, 0, '金卡', '2026-11-01', '否'), "
      "('V001', '洗发', '', '', '', '', 0, 2, '计次会员', '2026-10-01', '否'), "
      "('V001', '剪发', '', '', '', '', 12.5, 0, '金卡', '2026-12-01', '是'), "
      "('V001', '洗发', '老陈', '小芬', '', '老周', 25, 0, '金卡', '2026-09-01', '否')");
  // Two technicians on the list, the other one selected: the copy takes the line's own.
  sql(c.shop, "insert into 技师助理 (姓名, 类别) values ('阿明', '技师')");
  // Closing and showing again reloads the technician list, so it now includes the new name.
  c.w->close();
  c.w->show();
  settle();
  c.card(QStringLiteral("V001"));
  ASSERT_EQ(c.w->ComboBox1->count(), 2);
  c.w->ComboBox1->setCurrentText(QStringLiteral("阿明"));
  c.w->ComboBox3->setCurrentText(QStringLiteral("小李"));
  int pick = 0;
  c.shop.dialogs().onExec<Txuanzeshoujian>([&](Txuanzeshoujian& d) {
    EXPECT_EQ(d.DBGridEh1->rowCount(), 3) << "cancelled lines are not offered";
    d.DBGridEh1->setCurrentRow(pick);
    emit d.DBGridEh1->doubleClicked();
  });
  click(c.w->RzToolButton1);
  EXPECT_EQ(c.cellText(2, 1), "烫发");
  EXPECT_EQ(c.cellText(5, 1), "80");
  EXPECT_EQ(c.cellText(6, 1), "10");
  EXPECT_EQ(c.cellText(10, 1), "旧衣");
  EXPECT_EQ(c.cellText(13, 1), "小王");
  EXPECT_EQ(c.cellText(16, 1), "阿强");
  EXPECT_EQ(c.cellText(18, 1), "阿芳");
  // Copying also switches the technician box to the copied line's technician.
  EXPECT_EQ(c.w->ComboBox1->currentText(), "阿强");
  // Staff who have left since are on no list: the line still carries them, not the selection.
  pick = 2;
  click(c.w->RzToolButton1);
  EXPECT_EQ(c.cellText(2, 2), "洗发");
  EXPECT_EQ(c.cellText(13, 2), "老周");
  EXPECT_EQ(c.cellText(16, 2), "老陈");
  EXPECT_EQ(c.cellText(18, 2), "小芬");
  pick = 1;
  click(c.w->RzToolButton1);
  // A line of the other kind is refused for this money card, and no third line is added.
  expectMessages(c.shop.dialogs(), {"要复制的记录不是储值收件！无法复制。"});
  EXPECT_EQ(c.cellText(2, 3), "");
}

// The list holds each stored remark once and skips empty and null ones. Opening the list keeps
// what the operator was typing.
TEST(IntakeWindow, RemarkListHoldsEveryStoredRemarkOnce) {
  Counter c;
  sql(c.shop, "insert into 收衣明细 (备注) values ('加急'), ('起球'), ('加急'), (''), (NULL)");
  c.w->ComboBox5->setEditText(QStringLiteral("正在输入"));
  c.w->ComboBox5->showPopup();
  QStringList items;
  for (int i = 0; i < c.w->ComboBox5->count(); ++i) items << c.w->ComboBox5->itemText(i);
  c.w->ComboBox5->hidePopup();
  EXPECT_EQ(items, (QStringList{"加急", "起球"}));
  EXPECT_EQ(c.w->ComboBox5->currentText(), "正在输入");
}

// After each line added through `BitBtn2Click` the focus returns to the item box.
TEST(IntakeWindow, LeavingTypedListBoxesIsNoChoice) {
  Counter c;
  sql(c.shop, "insert into 收衣明细 (备注) values ('加急')");
  c.card(QStringLiteral("V001"));
  for (const char* item : {"洗发", "烫发"}) {
    c.w->Edit10->setText(QString::fromUtf8(item));
    c.w->ComboBox2->setFocus();
    c.w->BitBtn2Click();
    EXPECT_EQ(c.w->focusWidget(), c.w->Edit10) << item;
  }
  EXPECT_EQ(c.cellText(2, 2), "烫发");
  // A remark typed as one stored, then left: no line is added.
  c.w->ComboBox5->showPopup();
  c.w->ComboBox5->hidePopup();
  settle();
  // Text typed in the remark box that matches a stored remark is not a choice, so leaving the box
  // adds nothing.
  setText(c.w->ComboBox5, QStringLiteral("加急"));
  c.w->Edit12->setFocus();
  EXPECT_EQ(c.cellText(2, 3), "");
  // Typing a discount and clicking elsewhere keeps the focus where the operator put it.
  setText(c.w->ComboBox2, QStringLiteral("9"));
  c.w->Edit12->setFocus();
  EXPECT_EQ(c.w->focusWidget(), c.w->Edit12);
  // A choice from the list moves on to the quantity.
  c.w->ComboBox2->setFocus();
  c.w->ComboBox2->showPopup();
  chooseItem(c.w->ComboBox2, QStringLiteral("7"));
  c.w->ComboBox2->hidePopup();
  EXPECT_EQ(c.w->focusWidget(), c.w->AdvSpinEdit1);
}

// Focus lost to the window becoming active or to a pop-up leaves the lines alone; only a Tab away
// empties them.
TEST(IntakeWindow, OnlyTheOperatorLeavingTheCardBoxEmptiesTheLines) {
  Counter c;
  c.card(QStringLiteral("V001"));
  c.addTyped(QStringLiteral("洗发"));
  c.w->Edit1->setFocus();
  // A message box or a pop-up taking the focus is no leaving.
  for (Qt::FocusReason r : {Qt::ActiveWindowFocusReason, Qt::PopupFocusReason}) {
    QFocusEvent out(QEvent::FocusOut, r);
    QApplication::sendEvent(c.w->Edit1, &out);
    EXPECT_EQ(c.cellText(2, 1), "洗发") << r;
  }
  QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
  QApplication::sendEvent(c.w->Edit1, &out);
  EXPECT_EQ(c.cellText(2, 1), "");
}

namespace {

// The 录入日期 box: 54 high with its date at 21 and "不预览直接打印" below it while previewing,
// 83 high with its date at 33 otherwise; the box and the button take the same room either way.
struct EntryDate {
  // Defaulted equality lets EXPECT_EQ compare the three values, and the stream operator prints
  // them when a check fails.
  int height, pickerTop;
  bool button;
  bool operator==(const EntryDate&) const = default;
  friend std::ostream& operator<<(std::ostream& o, const EntryDate& e) {
    return o << e.height << "/" << e.pickerTop << (e.button ? " with the button" : "");
  }
};
// Settles first so the geometry is final. It checks that the date fits inside the box below its
// title and, when the button shows, that the button ends where an 83-high box would end.
EntryDate entryDate(Tshouyi& w) {
  settle();
  const QRect box = w.GroupBox18->geometry();
  const QRect picker = w.DateTimePicker2->geometry();
  EXPECT_TRUE(QRect(QPoint(0, 0), box.size()).contains(picker)) << "the date shows whole in its box";
  EXPECT_GE(picker.top(), w.GroupBox18->contentsRect().top()) << "below the box's title";
  if (w.BitBtn14->isVisible()) {
    EXPECT_GT(w.BitBtn14->geometry().top(), box.bottom()) << "the button stands below the box";
    EXPECT_EQ(w.BitBtn14->geometry().bottom(), box.top() + 83 - 1);
  }
  return {box.height(), picker.top(), w.BitBtn14->isVisible()};
}

}  // namespace

// With preview on, the box shrinks to 54 and the button fills the rest, while the box's top does
// not move. Declining keeps preview on; confirming turns it off and shows the success notice.
TEST(IntakeWindow, PreviewSwitchOffAndPasswordToggle) {
  Counter c;
  EXPECT_EQ(entryDate(*c.w), (EntryDate{83, 33, false}));
  const int boxTop = c.w->GroupBox18->y();
  c.shop.setting(QStringLiteral("预览"), QStringLiteral("是"));
  c.w->close();
  c.w->show();
  EXPECT_EQ(entryDate(*c.w), (EntryDate{54, 21, true}));
  EXPECT_EQ(c.w->GroupBox18->y(), boxTop);
  c.shop.dialogs().answer(false);
  click(c.w->BitBtn14);
  EXPECT_EQ(c.setting("预览"), "是");
  EXPECT_EQ(entryDate(*c.w), (EntryDate{54, 21, true}));
  c.shop.dialogs().answer(true);
  click(c.w->BitBtn14);
  EXPECT_EQ(c.setting("预览"), "否");
  EXPECT_EQ(entryDate(*c.w), (EntryDate{83, 33, false}));
  expectMessages(c.shop.dialogs(), {"打印预览关闭成功！"});

  // The hidden password toggle: three questions, then the key and the caption change.
  EXPECT_EQ(c.w->SpeedButton1->text(), "关闭密码验证");
  // The toggle asks three times and needs a yes each time; it then clears the setting, flips the
  // caption and disables Edit5.
  c.shop.dialogs().answer(true).answer(true).answer(true);
  click(c.w->SpeedButton1);
  EXPECT_EQ(c.setting("需要密码"), "否");
  EXPECT_EQ(c.w->SpeedButton1->text(), "开启密码验证");
  EXPECT_FALSE(c.w->Edit5->isEnabled());
}

// Each staff column opens a list editor holding its staff list. A choice updates both the shown
// cell and the backing line data.
TEST(IntakeWindow, StaffColumnsEditThroughTheirLists) {
  Counter c;
  chooseRadio(c.w->RzRadioGroup1, 1);
  c.addTyped(QStringLiteral("洗发"));
  struct Case {
    int col;
    QStringList entries;
    const char* choose;
  };
  for (const Case& k :
       {Case{13, {"小李", "小王"}, "小王"}, Case{16, {"阿强"}, "阿强"}, Case{18, {"阿芳"}, "阿芳"}}) {
    auto* combo = qobject_cast<QComboBox*>(c.w->AdvStringGrid1->openEditor(k.col, 2));
    ASSERT_NE(combo, nullptr) << k.col;
    QStringList entries;
    for (int i = 0; i < combo->count(); ++i) entries << combo->itemText(i);
    EXPECT_EQ(entries, k.entries) << k.col;
    chooseItem(combo, QString::fromUtf8(k.choose));
    EXPECT_EQ(c.cellText(k.col, 1), QString::fromUtf8(k.choose));
    EXPECT_EQ(c.w->lines()[0].cells[static_cast<size_t>(k.col)], QString::fromUtf8(k.choose)) << k.col;
  }
}

// Opens the window through its shortcut and its menu entry, then builds an order by every entry
// path.
TEST(IntakeWindow, AnOrderFromTheMenuByEveryEntryPath) {
  MainWindowFixture f;
  seedCounter(f.shop);
  auto* f3 = find<QShortcut>(&f.main, QStringLiteral("N16Shortcut"));
  ASSERT_NE(f3, nullptr);
  emit f3->activated();
  triggerMenuItem(f.main.menu(QStringLiteral("N16")), QStringLiteral("前台营业"));
  Tshouyi& w = f.app().form<Tshouyi>();
  ASSERT_TRUE(w.isVisible());
  QApplication::setActiveWindow(&w);
  settle();
  // A member by card (discount 8): typed item, quick number, quick button, direct amount.
  setText(w.Edit1, QStringLiteral("V001"));
  pressEnter(w.Edit1);
  setText(w.Edit10, QStringLiteral("洗发"));
  pressEnter(w.Edit10);
  click(w.BitBtn2);
  setText(w.Edit25, QStringLiteral("02"));
  pressEnter(w.Edit25);
  click(w.BitBtn2);
  click(w.quickButtons[0]);
  setText(w.Edit31, QStringLiteral("30"));
  pressEnter(w.Edit31);
  QStringList totals;
  for (int line = 1; line <= 4; ++line) totals << w.AdvStringGrid1->cells(9, line + 1);
  // At discount 8: 25 → 20, 烫发 80 unchanged, the quick button's 5 → 4, and a direct amount of 30 →
  // 24. The sum is 128 and the balance 500 − 128 = 372.
  EXPECT_EQ(totals, (QStringList{"20", "80", "4", "24"}));
  EXPECT_EQ(w.Edit4->text(), "128");
  EXPECT_EQ(w.Edit30->text(), "128");
  EXPECT_EQ(w.Edit26->text(), "372");
  // The count card from the search: the money lines go.
  setText(w.Edit8, QStringLiteral("李四"));
  w.DBGridEh5->setCurrentRow(0);
  emit w.DBGridEh5->doubleClicked();
  EXPECT_EQ(w.AdvStringGrid1->cells(2, 2), "");
  // On the count card the quick button costs one use, so 10 uses fall to 9.
  click(w.quickButtons[0]);
  EXPECT_EQ(w.AdvStringGrid1->cells(9, 2), "1");
  EXPECT_EQ(w.Edit26->text(), "9");
  // A walk-in customer.
  chooseRadio(w.RzRadioGroup1, 1);
  setText(w.Edit7, QStringLiteral("赵六"));
  pressEnter(w.Edit7);
  pressEnter(w.Edit9);
  setText(w.Edit10, QStringLiteral("剪发"));
  pressEnter(w.Edit10);
  click(w.BitBtn2);
  EXPECT_EQ(w.AdvStringGrid1->cells(9, 2), "12.5");
  EXPECT_EQ(w.Edit4->text(), "12.5");
  expectMessages(f.dialogs(), {});
}
