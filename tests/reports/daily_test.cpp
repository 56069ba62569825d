/*
 * Drives the daily income and expense entry form and its report through the main window fixture,
 * and checks what lands in the two journals 日常支出记录 and 收款记录. The helpers enter and withReport
 * register a handler for the dialog and then click the menu item (N45 or N53), so each handler
 * runs while that dialog is open inside the click. Each test or case builds its own fixture, so
 * every check starts from the fixture's own database. Tests that need rows without the form call
 * bookDailyEntry directly, and strict dialogs with expectMessages check the exact messages shown.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>

#include "core/sql.h"
#include "platform/datagrid.h"
#include "platform/radiogroup.h"
#include "reports/chichufrm.h"
#include "reports/dailycash.h"
#include "reports/historyqueries.h"
#include "reports/zhichubaobiaofrm.h"
#include "support/dbstate.h"
#include "support/drivers.h"
#include "support/hostilenumbers.h"
#include "support/mainwindowfixture.h"

using namespace yl;
using namespace yl::test;

namespace {

// One entry as the operator types it. Every field is text, so empty and malformed values reach the
// form unchanged. The kind picks the radio item, which sets the sign of the booked amount.
struct Entry {
  QString kind;  // 收入 or 支出
  QString amount, person, handler, description;
};

// Books entries through the entry form as the operator types them, one save each.
void enter(MainWindowFixture& f, const std::vector<Entry>& entries) {
  // The handler must be registered before the click, because the dialog is open only inside
  // clickItem. All entries are saved in one opening of the form, one save click each.
  f.dialogs().onExec<Tchichu>([&](Tchichu& w) {
    for (const Entry& e : entries) {
      chooseRadio(find<RadioGroup>(&w, "RadioGroup1"), e.kind);
      typeText(find<QLineEdit>(&w, "Edit1"), e.amount);
      setText(find<QComboBox>(&w, "ComboBox2"), e.person);
      setText(find<QComboBox>(&w, "ComboBox3"), e.handler);
      setText(find<QComboBox>(&w, "ComboBox1"), e.description);
      // BitBtn1 either books the entry or shows a refusal, so each entry produces exactly one
      // message.
      clickNamed(&w, "BitBtn1");
    }
  });
  // ASSERT in a void helper returns only from the helper, so the calling test still runs its own
  // checks after a missing N45 item is reported.
  ASSERT_TRUE(f.clickItem("N45"));
}

// Each row comes back as its cells joined by '|', which is the shape of the expected lists below.
QStringList journal(Shop& shop, const QString& sql) {
  return tableText(shop.db(), sql);
}

// Both queries order by rid, so rows appear in the order they were booked.
const char* const kDaily =
    "select 支出金额, 提款人, 经手人, 支出说明, 日期, 时间 from 日常支出记录 order by rid";
// coalesce turns a missing card number into '', which is why every expected takings row ends in a
// bare '|'.
const char* const kTakings =
    "select 金额, 日期, 时间, 类别, 经手人, coalesce(卡号, '') from 收款记录 order by rid";

// Sums all takings rows except top-ups (类别 '充值'). The outer coalesce gives 0 on an empty table.
// The inner one keeps rows whose kind is NULL, which NULL <> '充值' would otherwise drop from the
// sum.
double cashTakings(Shop& shop) {
  return value(shop.db(), "select coalesce(sum(金额), 0) from 收款记录 where coalesce(类别, '') <> '充值'")
      .toDouble();
}

}  // namespace

TEST(DailyEntry, BooksEachEntryInBothJournalsSignedByKind) {
  MainWindowFixture f;
  f.dialogs().setStrict(true);
  enter(f, {{"支出", "50", "张三", "李四", "买洗发水"}, {"收入", "12.5", "王五", "", ""}});
  expectMessages(f.dialogs(), {"日常收入/支出保存成功！", "日常收入/支出保存成功！"});
  // An expense is stored negated (50 becomes -50) and income as typed. Date and time come from the
  // fixture's clock, so both saves carry the same stamp.
  EXPECT_EQ(journal(f.shop, kDaily),
            (QStringList{"-50|张三|李四|买洗发水|2026-12-12|10:30:00", "12.5|王五|||2026-12-12|10:30:00"}));
  // The takings row repeats the signed amount, takes 日常收支- plus the description as its category
  // (nothing after the dash for the income), and records operator 0001.
  EXPECT_EQ(journal(f.shop, kTakings), (QStringList{"-50|2026-12-12|10:30:00|日常收支-买洗发水|0001|",
                                                    "12.5|2026-12-12|10:30:00|日常收支-|0001|"}));
  // -50 + 12.5 = -37.5: the expense lowers the cash takings and the income raises them.
  EXPECT_DOUBLE_EQ(cashTakings(f.shop), -37.5);
}

TEST(DailyEntry, FormOpensOnExpenseAndTheKindRenamesTheFieldsAndClearsThem) {
  MainWindowFixture f;
  f.dialogs().onExec<Tchichu>([&](Tchichu& w) {
    EXPECT_EQ(w.windowTitle(), "日常收支管理");
    // Item 1 of RadioGroup1 is the expense choice, which is why the labels checked next are the
    // expense ones.
    EXPECT_EQ(find<RadioGroup>(&w, "RadioGroup1")->itemIndex(), 1);
    const auto labels = [&] {
      QStringList l;
      for (const char* n : {"Label1", "Label2", "Label3", "Label4"}) l << find<QLabel>(&w, n)->text();
      return l;
    };
    EXPECT_EQ(labels(), (QStringList{"支出金额", "提款人", "经手人", "支出说明"}));
    typeText(find<QLineEdit>(&w, "Edit1"), "1a2.5-");  // letters and "-" are dropped
    EXPECT_EQ(find<QLineEdit>(&w, "Edit1")->text(), "12.5");
    setText(find<QComboBox>(&w, "ComboBox2"), "张三");
    // Switching the kind renames all four labels, empties the amount and the person, and puts
    // focus back on the amount.
    chooseRadio(find<RadioGroup>(&w, "RadioGroup1"), "收入");
    EXPECT_EQ(labels(), (QStringList{"收入金额", "交款人", "经手人", "收入说明"}));
    EXPECT_EQ(find<QLineEdit>(&w, "Edit1")->text(), "");
    EXPECT_EQ(find<QComboBox>(&w, "ComboBox2")->currentText(), "");
    EXPECT_TRUE(find<QLineEdit>(&w, "Edit1")->hasFocus());
  });
  ASSERT_TRUE(f.clickItem("N45"));
}

TEST(DailyEntry, EnterMovesThroughTheFieldsAndSavesFromTheDescription) {
  MainWindowFixture f;
  f.dialogs().setStrict(true);
  f.dialogs().onExec<Tchichu>([&](Tchichu& w) {
    auto* amount = find<QLineEdit>(&w, "Edit1");
    auto* person = find<QComboBox>(&w, "ComboBox2");
    auto* handler = find<QComboBox>(&w, "ComboBox3");
    auto* description = find<QComboBox>(&w, "ComboBox1");
    typeText(amount, "8");
    // Enter moves focus from amount to person, then to handler, then to description. Only Enter on
    // the description saves.
    pressEnter(amount);
    EXPECT_TRUE(person->hasFocus());
    typeText(person, "王五");
    pressEnter(person);
    EXPECT_TRUE(handler->hasFocus());
    pressEnter(handler);
    EXPECT_TRUE(description->hasFocus());
    typeText(description, "电费");
    pressEnter(description);
    EXPECT_EQ(amount->text(), "");  // saved and cleared for the next entry
    EXPECT_TRUE(amount->hasFocus());
    // The pick lists offer what was typed before.
    person->showPopup();
    // After a save the person list offers the name just typed as its first item.
    EXPECT_EQ(person->findText("王五"), 0);
    person->hidePopup();
  });
  ASSERT_TRUE(f.clickItem("N45"));
  expectMessages(f.dialogs(), {"日常收入/支出保存成功！"});
  // The handler left empty is stored as an empty field, not refused, while the missing person in
  // the next test is refused.
  EXPECT_EQ(journal(f.shop, kDaily), QStringList{"-8|王五||电费|2026-12-12|10:30:00"});
}

TEST(DailyEntry, RefusesMissingOrUnreadableInputAndWritesNothing) {
  struct Case {
    Entry entry;
    QString message;
  };
  // The person check trims, so blanks count as missing. '.' and '1.2.3' get past the keystroke
  // filter but are refused, with the text quoted in the message.
  const std::vector<Case> cases = {
      {{"支出", "", "张三", "", "房租"}, "请填写金额！"},
      {{"支出", "30", "  ", "", "房租"}, "请填写提款人/交款人！"},
      {{"收入", ".", "张三", "", "押金"}, "“.”不是有效的金额！"},
      {{"收入", "1.2.3", "张三", "", "押金"}, "“1.2.3”不是有效的金额！"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message.toStdString());
    MainWindowFixture f;
    f.dialogs().setStrict(true);
    f.dialogs().expectError(c.message);
    enter(f, {c.entry});
    expectMessages(f.dialogs(), {c.message});
    // A refusal writes to neither journal, so both counts stay 0.
    EXPECT_EQ(value(f.shop.db(), "select count(*) from 日常支出记录").toInt(), 0);
    EXPECT_EQ(value(f.shop.db(), "select count(*) from 收款记录").toInt(), 0);
  }
}

// The amount box takes no minus from the keyboard, but a pasted "-50" got through: as an
// expense it booked 50 of income. The kind gives the sign; a signed amount is refused.
TEST(DailyEntry, APastedSignedAmountIsRefused) {
  for (const char* kind : {"支出", "收入"}) {
    SCOPED_TRACE(kind);
    MainWindowFixture f;
    f.dialogs().setStrict(true);
    f.dialogs().expectError("“-50”不是有效的金额！");
    f.dialogs().onExec<Tchichu>([&](Tchichu& w) {
      chooseRadio(find<RadioGroup>(&w, "RadioGroup1"), QString::fromUtf8(kind));
      // Pasting bypasses the keystroke filter that drops '-', so the minus really reaches the box.
      QApplication::clipboard()->setText(QStringLiteral("-50"));
      find<QLineEdit>(&w, "Edit1")->paste();
      setText(find<QComboBox>(&w, "ComboBox2"), "张三");
      clickNamed(&w, "BitBtn1");
    });
    ASSERT_TRUE(f.clickItem("N45"));
    EXPECT_EQ(value(f.shop.db(), "select count(*) from 日常支出记录").toInt(), 0);
    EXPECT_EQ(value(f.shop.db(), "select count(*) from 收款记录").toInt(), 0);
  }
}

TEST(DailyEntry, AFigureBeyondTheBoundIsRefusedAndNothingIsWritten) {
  // Each value from hostileNumbers is pasted into the box and must be refused with its own text
  // quoted, leaving both journals empty.
  for (const HostileNumber& n : hostileNumbers()) {
    SCOPED_TRACE(n.what);
    MainWindowFixture f;
    f.dialogs().setStrict(true);
    const QString message = QStringLiteral("“") + n.text + QStringLiteral("”不是有效的金额！");
    f.dialogs().expectError(message);
    f.dialogs().onExec<Tchichu>([&](Tchichu& w) {
      QApplication::clipboard()->setText(n.text);
      find<QLineEdit>(&w, "Edit1")->paste();
      setText(find<QComboBox>(&w, "ComboBox2"), "张三");
      clickNamed(&w, "BitBtn1");
      // The refused text stays in the box as pasted, so the operator sees and can correct what was
      // refused.
      EXPECT_EQ(find<QLineEdit>(&w, "Edit1")->text(), n.text);
    });
    ASSERT_TRUE(f.clickItem("N45"));
    expectMessages(f.dialogs(), {message});
    EXPECT_EQ(value(f.shop.db(), "select count(*) from 日常支出记录").toInt(), 0);
    EXPECT_EQ(value(f.shop.db(), "select count(*) from 收款记录").toInt(), 0);
  }
}

// 12.345 was booked as 12.35 without a word: the box shows the figure to the fen as soon as
// the operator leaves it, and that figure is what both journals hold.
TEST(DailyEntry, AnAmountIsShownToTheFenBeforeItIsBooked) {
  MainWindowFixture f;
  f.dialogs().setStrict(true);
  QString shown;
  f.dialogs().onExec<Tchichu>([&](Tchichu& w) {
    auto* amount = find<QLineEdit>(&w, "Edit1");
    typeText(amount, "12.345");
    // Leaving the box with Enter rewrites 12.345 as 12.35 in the box itself. The expense then
    // books -12.35 in both journals.
    pressEnter(amount);
    shown = amount->text();
    setText(find<QComboBox>(&w, "ComboBox2"), "张三");
    clickNamed(&w, "BitBtn1");
  });
  ASSERT_TRUE(f.clickItem("N45"));
  EXPECT_EQ(shown, "12.35");
  expectMessages(f.dialogs(), {"日常收入/支出保存成功！"});
  EXPECT_EQ(journal(f.shop, "select 支出金额 from 日常支出记录"), QStringList{"-12.35"});
  EXPECT_EQ(journal(f.shop, "select 金额 from 收款记录"), QStringList{"-12.35"});
}

TEST(DailyEntry, AFailedTakingsRowLeavesNoDailyRow) {
  Shop shop;
  // This trigger aborts every insert into 收款记录. bookDailyEntry must throw DbError, and the empty
  // 日常支出记录 shows that the daily row was undone along with it.
  exec(shop.db(), "create trigger full before insert on 收款记录 begin select raise(abort, '磁盘已满'); end");
  EXPECT_THROW(bookDailyEntry(shop.db(), {-20, "张三", "", "房租"}, shop.clock().now(), "0001"), DbError);
  EXPECT_EQ(value(shop.db(), "select count(*) from 日常支出记录").toInt(), 0);
}

namespace {

// Books directly through bookDailyEntry at 9:00 on the given day, with handler 店长 and operator
// 0002, so rows can fall on days other than the clock's.
void book(Shop& shop, double amount, const QString& person, const QString& description, const QDate& day) {
  bookDailyEntry(shop.db(), {amount, person, QStringLiteral("店长"), description},
                 QDateTime(day, QTime(9, 0)), QStringLiteral("0002"));
}

// operate runs while the report dialog opened through N53 is showing.
void withReport(MainWindowFixture& f, std::function<void(Tzhichubaobiao&)> operate) {
  f.dialogs().onExec<Tzhichubaobiao>([&](Tzhichubaobiao& w) { operate(w); });
  ASSERT_TRUE(f.clickItem("N53"));
}

}  // namespace

TEST(DailyReport, FiltersCombineAndPickListsOfferWhatWasBooked) {
  MainWindowFixture f;
  Shop& shop = f.shop;
  book(shop, -50, "张三", "房租", QDate(2026, 12, 1));
  book(shop, -20, "张三", "水费", QDate(2026, 12, 5));
  book(shop, 100, "张三", "房租", QDate(2026, 12, 5));
  book(shop, -30, "李四", "房租", QDate(2026, 12, 5));
  book(shop, 0, "李四", "零", QDate(2026, 12, 9));
  withReport(f, [&](Tzhichubaobiao& w) {
    DataGrid* g = w.grid();
    EXPECT_EQ(g->rowCount(), 5);  // shows everything on opening
    // The amount footer is the sum -50 - 20 + 100 - 30 + 0 = 0. The description footer counts the
    // rows, 5.
    EXPECT_EQ(g->footerText("支出金额"), "0");
    EXPECT_EQ(g->footerText("支出说明"), "5");
    auto* descriptions = find<QComboBox>(&w, "ComboBox1");
    EXPECT_EQ(descriptions->itemText(0), "查询全部");
    // 查询全部 plus the three distinct descriptions 房租, 水费 and 零.
    EXPECT_EQ(descriptions->count(), 4);
    struct Case {
      QString kind, person, description;
      bool allDates;
      QDate from, to;
      QStringList amounts;
    };
    const QDate d1(2026, 12, 1), d5(2026, 12, 5), d9(2026, 12, 9);
    // A zero amount counts under both 支出 and 收入. With allDates set the pickers are ignored. In the
    // last case the pickers are reversed and still find the 房租 rows from the first through the
    // ninth day.
    const std::vector<Case> cases = {
        {"支出", "张三", "房租", false, d1, d5, {"-50"}},
        {"支出", "查询全部", "查询全部", true, d1, d1, {"-50", "-20", "-30", "0"}},  // by person, date
        {"收入", "查询全部", "查询全部", true, d1, d1, {"100", "0"}},                // zero is both kinds
        {"全部", "张三", "查询全部", false, d5, d9, {"-20", "100"}},
        {"全部", "查询全部", "房租", false, d9, d1, {"-50", "100", "-30"}},  // picked the other way round
    };
    for (const Case& c : cases) {
      chooseRadio(find<RadioGroup>(&w, "RadioGroup1"), c.kind);
      chooseItem(find<QComboBox>(&w, "ComboBox2"), c.person);
      chooseItem(descriptions, c.description);
      setChecked(find<QCheckBox>(&w, "CheckBox1"), c.allDates);
      setDate(find<QDateEdit>(&w, "DateTimePicker1"), c.from);
      setDate(find<QDateEdit>(&w, "DateTimePicker2"), c.to);
      clickNamed(&w, "BitBtn1");
      QStringList amounts = gridColumn(g, "支出金额");
      // gridColumn yields the amounts in the grid's row order, which here follows booking order.
      EXPECT_EQ(amounts, c.amounts) << c.kind.toStdString() << c.person.toStdString();
    }
    // The printed period is the pickers' after 查询, "全部日期" after 显示全部.
    EXPECT_EQ(find<QLineEdit>(&w, "Edit1")->text(), "2026-12-9");
    // BitBtn3 shows every row and replaces the printed period with 全部日期.
    clickNamed(&w, "BitBtn3");
    EXPECT_EQ(find<QLineEdit>(&w, "Edit1")->text(), "全部日期");
  });
}

// An emptied box is a text like any other: only 查询全部 stands for everything. Entries booked
// without a description are picked by the empty entry of the list, which stands once for the
// empty and the missing description alike (an entry an older copy left without one).
TEST(DailyReport, AnEmptiedBoxListsTheEntriesWithoutThatText) {
  MainWindowFixture f;
  Shop& shop = f.shop;
  book(shop, -50, "张三", "房租", QDate(2026, 12, 1));
  book(shop, -20, "张三", "", QDate(2026, 12, 5));
  book(shop, 30, "李四", "", QDate(2026, 12, 5));
  exec(
      shop.db(),
      "insert into 日常支出记录 (支出金额, 提款人, 经手人, 支出说明, 日期, 时间) values (-5, '李四', '店长', "
      "null, '2026-12-06', '09:00:00')");
  withReport(f, [&](Tzhichubaobiao& w) {
    auto* descriptions = find<QComboBox>(&w, "ComboBox1");
    auto* people = find<QComboBox>(&w, "ComboBox2");
    // 查询全部, 房租 and a single empty entry that covers both the '' and the NULL descriptions.
    EXPECT_EQ(descriptions->count(), 3);
    EXPECT_EQ(descriptions->itemText(1), "房租");
    EXPECT_EQ(descriptions->itemText(2), "");
    EXPECT_EQ(people->count(), 3);  // no entry is booked without a person
    struct Case {
      const char* what;
      QString person, description;
      bool picked;  // chosen from the list rather than typed
      QStringList amounts;
    };
    // The empty description matches -20, 30 and the -5 row inserted with NULL. An emptied person
    // box matches nothing, because every row has a person.
    const std::vector<Case> cases = {
        {"the empty entry picked", "查询全部", "", true, {"-20", "30", "-5"}},
        {"the description emptied", "查询全部", "", false, {"-20", "30", "-5"}},
        {"blanks, trimmed in the box", "查询全部", "   ", false, {"-20", "30", "-5"}},
        {"with a person", "李四", "", false, {"30", "-5"}},
        {"the person emptied", "", "查询全部", false, {}},
        {"both at 查询全部", "查询全部", "查询全部", true, {"-50", "-20", "30", "-5"}},
    };
    for (const Case& c : cases) {
      SCOPED_TRACE(c.what);
      // The person box is first reset to 查询全部 from the list, then emptied by typing only when the
      // case asks for it.
      chooseItem(people, c.person.isEmpty() ? "查询全部" : c.person);
      if (c.person.isEmpty()) setText(people, c.person);
      if (c.picked)
        chooseItem(descriptions, c.description);
      else
        setText(descriptions, c.description);
      clickNamed(&w, "BitBtn1");
      EXPECT_EQ(gridColumn(w.grid(), "支出金额"), c.amounts);
      // After the search the description box holds the trimmed text, so '   ' reads back as ''.
      EXPECT_EQ(descriptions->currentText(), c.description.trimmed());
    }
  });
}

TEST(DailyReport, OnlyTheAdministratorDeletesAndTheReversalIsBookedTodayWithTheDelete) {
  {
    // Operator 0002 is refused. The fixture's default operator is the one allowed to delete in the
    // second half.
    MainWindowFixture f(QStringLiteral("0002"));
    book(f.shop, -50, "张三", "房租", QDate(2026, 12, 1));
    f.dialogs().expectError("对不起，只有系统管理员有删除的权限！");
    withReport(f, [&](Tzhichubaobiao& w) {
      w.grid()->setCurrentRow(0);
      clickNamed(&w, "BitBtn6");
    });
    expectMessages(f.dialogs(), {"对不起，只有系统管理员有删除的权限！"});
    EXPECT_EQ(value(f.shop.db(), "select count(*) from 日常支出记录").toInt(), 1);
  }
  MainWindowFixture f;
  f.dialogs().setStrict(true);
  book(f.shop, -50, "张三", "房租", QDate(2026, 12, 1));
  withReport(f, [&](Tzhichubaobiao& w) {
    w.grid()->setCurrentRow(0);
    // The delete asks three questions. A No at the second stops it and leaves the row in the grid.
    f.dialogs().answer(true).answer(false);  // cancelled at the second question
    clickNamed(&w, "BitBtn6");
    EXPECT_EQ(w.grid()->rowCount(), 1);
    f.dialogs().answer(true).answer(true).answer(true);
    // This time the delete goes through the 删除记录 menu item, with all three answers yes.
    triggerMenuItem(&w, "删除记录");
    EXPECT_EQ(w.grid()->rowCount(), 0);
  });
  expectMessages(f.dialogs(), {"日常收入支出历史记录删除完毕！"});
  // The booked row stays in 收款记录. The delete adds a +50 reversal dated on the clock's day under
  // operator 0001, so the cash takings net to 0.
  EXPECT_EQ(journal(f.shop, kTakings), (QStringList{"-50|2026-12-01|09:00:00|日常收支-房租|0002|",
                                                    "50|2026-12-12|10:30:00|收入/支出记录删除|0001|"}));
  EXPECT_DOUBLE_EQ(cashTakings(f.shop), 0);
}

TEST(DailyReport, ADeleteThatFailsKeepsTheEntryAndBooksNoReversal) {
  MainWindowFixture f;
  book(f.shop, -50, "张三", "房租", QDate(2026, 12, 1));
  // The trigger aborts every delete from 日常支出记录. The error text is shown, and the single takings
  // row left is the booking's own, so no reversal was written.
  exec(f.shop.db(),
       "create trigger locked before delete on 日常支出记录 begin select raise(abort, '数据库被锁定'); end");
  f.dialogs().setStrict(true);
  f.dialogs().expectError("数据库被锁定");
  withReport(f, [&](Tzhichubaobiao& w) {
    w.grid()->setCurrentRow(0);
    f.dialogs().answer(true).answer(true).answer(true);
    clickNamed(&w, "BitBtn6");
  });
  expectMessages(f.dialogs(), {"数据库被锁定"});
  EXPECT_EQ(value(f.shop.db(), "select count(*) from 日常支出记录").toInt(), 1);
  EXPECT_EQ(value(f.shop.db(), "select count(*) from 收款记录").toInt(), 1);
}

TEST(DailyReport, A4ReportNumbersItsLinesSumsThemAndCountsItsPages) {
  MainWindowFixture f;
  f.shop.setting("店铺名称", "快乐美发店");
  // Odd i are expenses and even i income, so the total is 22 pairs of +1, minus 45, giving -23.
  // Persons are zero-padded: 人01 to 人45.
  for (int i = 1; i <= 45; ++i)
    book(f.shop, i % 2 ? -i : i, QStringLiteral("人%1").arg(i, 2, 10, QLatin1Char('0')), "杂项",
         QDate(2026, 12, 1));
  // BitBtn5 opens one print preview, read back below as a PDF.
  withReport(f, [&](Tzhichubaobiao& w) { clickNamed(&w, "BitBtn5"); });
  ASSERT_EQ(f.shop.printer().previews(), 1);
  QTemporaryDir dir;
  const QString file = dir.filePath("daily.pdf");
  ASSERT_TRUE(f.shop.printer().pdf(0, file));
  const QStringList pages = pdfText(file).split(QLatin1Char('\f'));
  // The 45 lines take two pages; the extracted text separates pages with form feeds.
  ASSERT_EQ(pages.size(), 2);
  EXPECT_TRUE(pages[0].contains("快乐美发店收入/支出报表"));
  EXPECT_TRUE(pages[0].contains("开始日期：全部日期"));
  EXPECT_TRUE(pages[0].contains("第1页 共2页"));
  EXPECT_TRUE(pages[1].contains("第2页 共2页"));
  EXPECT_TRUE(pages[1].contains("序号"));       // column heads on every page
  EXPECT_TRUE(pages[1].contains("合计：-23"));  // -1 + 2 - 3 … - 45
  const QStringList texts = f.shop.printer().texts(0);
  // Exactly one text item is "45", the line number of the last line. The amount "-45" and the
  // person "人45" are separate items.
  EXPECT_EQ(texts.count("45"), 1);  // the last line's number
  EXPECT_TRUE(texts.contains("人45"));
  EXPECT_TRUE(texts.contains("-45"));
}

// The pick-list statements name only the columns their lists offer; any other name is refused
// before a statement is made.
TEST(PickListStatements, NameOnlyTheColumnsTheyOffer) {
  EXPECT_NO_THROW(dailyColumnValues(QStringLiteral("提款人"), true));
  EXPECT_NO_THROW(lineValues(QStringLiteral("服装类型")));
  // Refused in turn: an unlisted column, text appended after a listed one, a second statement, and
  // the empty name. Each throws invalid_argument from both functions.
  for (const char* name : {"密码", "提款人 from 操作员 --", "服装类型; drop table 收衣明细", ""}) {
    EXPECT_THROW(dailyColumnValues(QString::fromUtf8(name), false), std::invalid_argument) << name;
    EXPECT_THROW(lineValues(QString::fromUtf8(name)), std::invalid_argument) << name;
  }
}
