// The material issue: picking materials into the grid, Enter along the lines, the checks of
// the save, and the one transaction that books every line and lowers the stock.
#include <gtest/gtest.h>

#include <QDateEdit>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

#include "core/sql.h"
#include "platform/datagrid.h"
#include "platform/stringgrid.h"
#include "stock/stockhelpers.h"
#include "stock/yongliaokucunfrm.h"
#include "stock/yongliaozhichufrm.h"
#include "support/drivers.h"
#include "support/hostilenumbers.h"
#include "support/mainwindowfixture.h"
#include "support/seed.h"
#include "support/shop.h"

using namespace yl;
using namespace yl::test;

namespace {

using W = Tyongliaozhichu;

// Shows the application's issue form through its modal dialog runner and hands the shown form to
// operate. A second call shows the form again, and the first test relies on that to check that a
// new showing clears the grid.
void withIssue(Shop& shop, std::function<void(W&)> operate) {
  shop.dialogs().whileShown<W>([&] { shop.app().dialogs().exec(shop.app().form<W>()); }, operate);
}

// Three materials with known figures: 染发膏 20 at a cost of 15, 毛巾 10 at 2.5 and 一次性毛巾 4 at 8. The
// stock checks after each save are worked from these.
void arrange(Shop& shop) {
  seed::Seed seed{shop.db()};
  seed.material({.name = u8("染发膏"), .unit = u8("支"), .cost = 15, .quantity = 20});
  seed.material({.name = u8("毛巾"), .unit = u8("条"), .cost = 2.5, .quantity = 10});
  seed.material({.name = u8("一次性毛巾"), .unit = u8("包"), .cost = 8, .quantity = 4});
}

// Fills the four typed cells of line n, where n counts from 1 as the Number column shows. The
// remark defaults to empty, so a call also blanks any remark already there.
void line(W& w, int n, const char* name, const char* unit, const char* quantity, const char* remark = "") {
  w.setCell(W::Name, n, u8(name));
  w.setCell(W::Unit, n, u8(unit));
  w.setCell(W::Quantity, n, u8(quantity));
  w.setCell(W::Remark, n, u8(remark));
}

// Counts the rows of the issue journal. A refused or failed save must leave this at 0.
int issued(Shop& shop) {
  return value(shop.db(), QStringLiteral("select count(*) from 用料支出记录")).toInt();
}

}  // namespace

TEST(MaterialIssue, ShowingClearsTheGridAndOnlyTheAdministratorMayChangeTheDate) {
  // Operator 0001 may change the issue date and 0002 may not, and each gets a fresh shop, so the
  // loop checks both answers.
  for (const char* op : {"0001", "0002"}) {
    Shop shop(u8(op));
    arrange(shop);
    bool first = true;
    for (int showing = 0; showing < 2; ++showing)
      withIssue(shop, [&](W& w) {
        EXPECT_EQ(w.windowTitle(), u8("用料支出"));
        EXPECT_EQ(w.cell(W::Name, 1), "");  // the leftovers of the first showing are gone
        EXPECT_EQ(w.cell(W::Number, 1), "1");
        // All 200 lines are numbered even while empty.
        EXPECT_EQ(w.cell(W::Number, 200), "200");
        EXPECT_EQ(w.AdvStringGrid1->cells(W::Name, 1), u8("用料名称(鼠标单击)"));
        EXPECT_EQ(w.currentLine(), 1);
        EXPECT_EQ(w.AdvStringGrid1->col(), W::Name);
        EXPECT_FALSE(w.Panel1->isVisible());
        EXPECT_EQ(w.DateTimePicker1->date(), QDate(2026, 12, 12));
        // The expectation is worked from the operator, so the same loop body checks both the
        // enabled and the disabled date.
        EXPECT_EQ(w.DateTimePicker1->isEnabled(), QString::fromLatin1(op) == "0001");
        // Only the first showing types a line, so the empty name seen in the second showing comes
        // from the clear and not from a grid that was never filled.
        if (first) line(w, 1, "毛巾", "条", "2");
        first = false;
      });
  }
}

TEST(MaterialIssue, ThePickerFillsTheClickedLineAndEnterWalksTheLines) {
  Shop shop;
  arrange(shop);
  withIssue(shop, [&](W& w) {
    w.setCell(W::Name, 3, u8("毛巾"));
    emit w.AdvStringGrid1->table()->cellClicked(2, W::Name);  // line 3
    EXPECT_TRUE(w.Panel1->isVisible());
    EXPECT_EQ(w.Edit1->text(), "");
    EXPECT_EQ(gridColumn(w.DBGridEh1, u8("用料名称")), QStringList({u8("一次性毛巾"), u8("毛巾")}));
    typeText(w.Edit1, u8("一次"));
    EXPECT_EQ(gridColumn(w.DBGridEh1, u8("用料名称")), QStringList({u8("一次性毛巾")}));
    // Double-clicking the chosen row copies its name, unit and stock into the clicked line. It
    // also hides the picker and moves the cursor to that line's quantity.
    w.DBGridEh1->setCurrentRow(0);
    emit w.DBGridEh1->doubleClicked();
    EXPECT_FALSE(w.Panel1->isVisible());
    EXPECT_EQ(w.cell(W::Name, 3), u8("一次性毛巾"));
    EXPECT_EQ(w.cell(W::Unit, 3), u8("包"));
    EXPECT_EQ(w.cell(W::Stock, 3), "4");
    EXPECT_EQ(w.currentLine(), 3);
    EXPECT_EQ(w.AdvStringGrid1->col(), W::Quantity);

    // Enter walks from Quantity to Remark, from Remark to the next line's Name, and from Name to
    // Unit.
    QTableWidget* t = w.AdvStringGrid1->table();
    pressKey(t, Qt::Key_Return);
    EXPECT_EQ(w.AdvStringGrid1->col(), W::Remark);
    pressKey(t, Qt::Key_Return);
    EXPECT_EQ(w.currentLine(), 4);
    EXPECT_EQ(w.AdvStringGrid1->col(), W::Name);
    pressKey(t, Qt::Key_Return);
    EXPECT_EQ(w.AdvStringGrid1->col(), W::Unit);
    w.AdvStringGrid1->setCurrent(W::Remark, W::gridRow(200));
    pressKey(t, Qt::Key_Return);
    EXPECT_EQ(w.currentLine(), 200);
    EXPECT_EQ(w.AdvStringGrid1->col(), W::Remark);
    emit w.AdvStringGrid1->table()->cellClicked(0, W::Quantity);  // no picker from other columns
    EXPECT_FALSE(w.Panel1->isVisible());
  });
}

// A name typed over after a pick never keeps the unit and stock of the material picked: they
// are those of the material so named, or empty, and then the save asks for the line whole.
TEST(MaterialIssue, ANameTypedOverShowsTheUnitAndStockOfThatMaterialOrNone) {
  Shop shop;
  arrange(shop);
  withIssue(shop, [&](W& w) {
    emit w.AdvStringGrid1->table()->cellClicked(0, W::Name);  // line 1
    w.DBGridEh1->setCurrentRow(findRow(w.DBGridEh1, u8("用料名称"), u8("染发膏")));
    emit w.DBGridEh1->doubleClicked();
    ASSERT_EQ(w.cell(W::Unit, 1), u8("支"));
    auto typeName = [&w](const QString& name) {
      auto* editor = qobject_cast<QLineEdit*>(w.AdvStringGrid1->openEditor(W::Name, W::gridRow(1)));
      ASSERT_NE(editor, nullptr);
      editor->selectAll();
      typeText(editor, name);
    };
    // Typing a known name brings in that material's unit and stock (毛巾: 条, 10). An unknown name
    // leaves both empty.
    typeName(u8("毛巾"));
    EXPECT_EQ(w.cell(W::Unit, 1), u8("条"));
    EXPECT_EQ(w.cell(W::Stock, 1), "10");
    typeName(u8("洗发水"));
    EXPECT_EQ(w.cell(W::Unit, 1), "");
    EXPECT_EQ(w.cell(W::Stock, 1), "");
    // With a quantity but no unit the line is incomplete, so the save refuses it.
    w.setCell(W::Quantity, 1, "2");
    shop.dialogs().expectError(u8("请将表格填写完整！"));
    click(w.BitBtn1);
    expectMessages(shop.dialogs(), {u8("请将表格填写完整！")});
  });
  // The earlier pick of 染发膏 is never booked: there is no journal row and its stock stays 20.
  EXPECT_EQ(issued(shop), 0);
  EXPECT_EQ(value(shop.db(), u8("select 数量 from 用料管理 where 用料名称 = '染发膏'")).toDouble(), 20);
}

// The picker's filter and the clicked name cell are searched as typed: a blank typed before or
// after the text is part of what the name must contain.
TEST(MaterialIssue, ThePickerSearchesTheTextAsTyped) {
  Shop shop;
  arrange(shop);
  // This material's name holds a blank, so a trimmed search can be told from a search as typed.
  seed::Seed{shop.db()}.material({.name = u8("毛巾 大"), .unit = u8("条"), .cost = 3, .quantity = 5});
  withIssue(shop, [&](W& w) {
    // The clicked cell ends in a blank. Only 毛巾 大 contains 毛巾 followed by a blank, so it alone is
    // listed.
    w.setCell(W::Name, 1, u8("毛巾 "));
    emit w.AdvStringGrid1->table()->cellClicked(0, W::Name);
    ASSERT_TRUE(w.Panel1->isVisible());
    EXPECT_EQ(gridColumn(w.DBGridEh1, u8("用料名称")), QStringList({u8("毛巾 大")}));
    // Text typed into the filter box replaces the cell's text as the filter. " 毛巾" finds nothing
    // because no name has a blank before 毛巾, and a lone blank finds only 毛巾 大.
    const struct {
      const char* typed;
      QStringList names;
    } cases[] = {
        {"毛巾", {u8("一次性毛巾"), u8("毛巾"), u8("毛巾 大")}},
        {" 毛巾", {}},
        {"巾 ", {u8("毛巾 大")}},
        {" ", {u8("毛巾 大")}},
    };
    for (const auto& c : cases) {
      SCOPED_TRACE(c.typed);
      setText(w.Edit1, u8(c.typed));
      EXPECT_EQ(gridColumn(w.DBGridEh1, u8("用料名称")), c.names);
    }
  });
}

// Esc in the grid (on a cell or in a cell being edited) or in the picker's filter box undoes
// only that edit or closes only the picker: the window and every typed line stay.
TEST(MaterialIssue, EscInTheGridOrThePickerNeverClosesTheWindow) {
  Shop shop;
  arrange(shop);
  withIssue(shop, [&](W& w) {
    line(w, 1, "毛巾", "条", "2", "洗头");
    QTableWidget* t = w.AdvStringGrid1->table();
    // First case: Esc on a selected cell with no editor open.
    w.AdvStringGrid1->setCurrent(W::Remark, W::gridRow(1));
    t->setFocus();
    pressKey(t, Qt::Key_Escape);
    EXPECT_TRUE(w.isVisible()) << "Esc on a cell";

    // Next, Esc in an open editor after 7 is typed over the quantity 2; the cell must return to 2.
    auto* editor = qobject_cast<QLineEdit*>(w.AdvStringGrid1->openEditor(W::Quantity, W::gridRow(1)));
    ASSERT_NE(editor, nullptr);
    editor->selectAll();
    typeText(editor, "7");
    pressKey(editor, Qt::Key_Escape);
    EXPECT_TRUE(w.isVisible()) << "Esc in a cell being edited";
    EXPECT_EQ(w.cell(W::Quantity, 1), "2") << "the edit is undone";

    emit t->cellClicked(1, W::Name);  // line 2
    ASSERT_TRUE(w.Panel1->isVisible());
    w.Edit1->setFocus();
    typeText(w.Edit1, u8("毛"));
    pressKey(w.Edit1, Qt::Key_Escape);
    EXPECT_FALSE(w.Panel1->isVisible()) << "the picker is closed";
    EXPECT_TRUE(w.isVisible()) << "Esc in the picker's filter box";
    EXPECT_EQ(w.cell(W::Name, 2), "") << "nothing was picked";

    EXPECT_EQ(w.cell(W::Name, 1), u8("毛巾"));
    EXPECT_EQ(w.cell(W::Quantity, 1), "2");
    EXPECT_EQ(w.cell(W::Remark, 1), u8("洗头"));
    click(w.BitBtn2);  // 退出 still leaves
    EXPECT_FALSE(w.isVisible());
  });
}

TEST(MaterialIssue, SavingBooksEveryLineUnderOneNumberAndTwoLinesOfOneMaterialTwice) {
  Shop shop;
  shop.dialogs().setStrict(true);
  arrange(shop);
  withIssue(shop, [&](W& w) {
    // A date other than the default, so the test can check that it is stored and kept after the
    // save.
    setDate(w.DateTimePicker1, QDate(2026, 12, 10));
    // The remark's blanks are trimmed when booked (一号位 below). The second 染发膏 line is booked as a
    // row of its own, and both lines lower the stock: 20 − 3 − 2 = 15.
    line(w, 1, "染发膏", "支", "3", " 一号位 ");
    line(w, 2, "染发膏", "支", "2");
    line(w, 14, "毛巾", "条", "1.5");  // lines below the twelfth count too
    click(w.BitBtn1);
    expectMessages(shop.dialogs(), {u8("用料支出保存成功！")});
    EXPECT_EQ(shop.dialogs().messages().back().kind, "autoclose");
    // A successful save empties the grid but keeps its line numbers.
    EXPECT_EQ(w.cell(W::Name, 1), "");
    EXPECT_EQ(w.cell(W::Quantity, 14), "");
    EXPECT_EQ(w.cell(W::Number, 14), "14");
    EXPECT_EQ(w.DateTimePicker1->date(), QDate(2026, 12, 10));  // the date stays
    // A second save from the same showing takes the next number and lowers 毛巾 again: 10 − 1.5 − 1
    // = 7.5.
    line(w, 1, "毛巾", "条", "1");
    click(w.BitBtn1);
  });
  EXPECT_DOUBLE_EQ(materialQuantity(shop, "染发膏"), 15);
  EXPECT_DOUBLE_EQ(materialQuantity(shop, "毛巾"), 7.5);
  const auto r =
      rows(shop.db(),
           QStringLiteral("select 编号, 用料名称, 数量, 总进价, 日期, 备注 from 用料支出记录 order by rid"));
  // Three rows come from the first save and one from the second, in rid order.
  ASSERT_EQ(r.size(), 4u);
  EXPECT_EQ(r[0].value(0).toString(), "0000000001");
  EXPECT_EQ(r[2].value(0).toString(), "0000000001");
  EXPECT_EQ(r[3].value(0).toString(), "0000000002");
  // The line total is quantity times the material's cost: 3 × 15 = 45.
  EXPECT_DOUBLE_EQ(r[0].value(3).toDouble(), 45);
  EXPECT_EQ(r[0].value(4).toString(), "2026-12-10");
  EXPECT_EQ(r[0].value(5).toString(), u8("一号位"));
}

TEST(MaterialIssue, IncompleteEmptyOrUnreadableGridsAreRefusedAndNothingIsWritten) {
  // Each case fills the grid, then names the one refusal expected and the line the cursor must
  // land on.
  struct Case {
    std::function<void(W&)> fill;
    const char* text;
    int line;
  } cases[] = {
      {[](W& w) {
         line(w, 1, "毛巾", "条", "1");
         line(w, 3, "染发膏", "支", "");
       },
       "请将表格填写完整！", 3},
      {[](W& w) { w.setCell(W::Quantity, 5, QStringLiteral("2")); }, "请将表格填写完整！", 5},
      {[](W&) {}, "对不起！空表不能保存！", 1},
      // Only the first twelve lines decide whether the sheet is empty.
      {[](W& w) { line(w, 13, "毛巾", "条", "1"); }, "对不起！空表不能保存！", 1},
      {[](W& w) {
         line(w, 1, "毛巾", "条", "1");
         line(w, 2, "染发膏", "支", "1.2.3");
       },
       "第2行的支出数量“1.2.3”不是有效的数字！", 2},
      {[](W& w) { line(w, 1, "毛巾", "条", "-"); }, "第1行的支出数量“-”不是有效的数字！", 1},
  };
  // Each case gets a fresh shop, so nothing one case books can hide another case's failure.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Shop shop;
    shop.dialogs().setStrict(true);
    arrange(shop);
    withIssue(shop, [&](W& w) {
      c.fill(w);
      shop.dialogs().expectError(u8(c.text));
      click(w.BitBtn1);
      expectMessages(shop.dialogs(), {u8(c.text)});
      // The refused line becomes the current one, so the operator lands on it.
      EXPECT_EQ(w.currentLine(), c.line);
    });
    EXPECT_EQ(issued(shop), 0);
    EXPECT_DOUBLE_EQ(materialQuantity(shop, "毛巾"), 10);
  }
}

// A material issue whose total overflowed was stored with 总进价 0: a figure out of range is
// refused whether typed, computed as the line total or as the stock left.
TEST(MaterialIssue, AFigureBeyondTheBoundIsRefusedAndNothingIsWritten) {
  struct Case {
    std::string what;
    QString quantity;
    QString message;
    // The default cost is 毛巾's seeded 2.5; the last two cases replace it.
    double cost = 2.5;
  };
  std::vector<Case> cases;
  for (const HostileNumber& n : hostileNumbers())
    cases.push_back({n.what, n.text, u8("第1行的支出数量“") + n.text + u8("”不是有效的数字！")});
  // The quantity is valid, but the line total 9000000 × 9000000 = 8.1e13 is beyond the bound.
  cases.push_back({"total beyond the bound", u8("9000000"), u8("数值超出范围，没有保存！"), 9000000});
  // A cost of 0 keeps the total at 0, but taking −8999999999999 from a stock of 10 would leave
  // 9000000000009, which is beyond the bound.
  cases.push_back({"stock left beyond the bound", u8("-8999999999999"), u8("数值超出范围，没有保存！"), 0});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Shop shop;
    shop.dialogs().setStrict(true);
    arrange(shop);
    // The cost is set before the form opens, so the save reads the case's cost.
    exec(shop.db(), QStringLiteral("update 用料管理 set 进价 = ? where 用料名称 = ?"), {c.cost, u8("毛巾")});
    withIssue(shop, [&](W& w) {
      w.setCell(W::Name, 1, u8("毛巾"));
      w.setCell(W::Unit, 1, u8("条"));
      w.setCell(W::Quantity, 1, c.quantity);
      shop.dialogs().expectError(c.message);
      click(w.BitBtn1);
      expectMessages(shop.dialogs(), {c.message});
      // A refusal keeps the typed quantity in its cell.
      EXPECT_EQ(w.cell(W::Quantity, 1), c.quantity);
    });
    EXPECT_EQ(issued(shop), 0);
    EXPECT_DOUBLE_EQ(materialQuantity(shop, "毛巾"), 10);
  }
}

TEST(MaterialIssue, AFailedSaveChangesNoStockAndKeepsTheGrid) {
  Shop shop;
  shop.dialogs().setStrict(true);
  arrange(shop);
  // The trigger aborts only the insert of the 染发膏 line, which comes after the 毛巾 line. Its text is
  // what the error dialog must show.
  exec(shop.db(),
       QStringLiteral("create trigger refuse before insert on 用料支出记录 when new.用料名称 = '染发膏' "
                      "begin select raise(abort, '磁盘已满'); end"));
  withIssue(shop, [&](W& w) {
    line(w, 1, "毛巾", "条", "2");
    line(w, 2, "染发膏", "支", "1");
    shop.dialogs().expectError(u8("磁盘已满"));
    click(w.BitBtn1);
    expectMessages(shop.dialogs(), {u8("磁盘已满")});
    EXPECT_EQ(w.cell(W::Name, 2), u8("染发膏"));
  });
  // The 毛巾 line written before the abort is gone as well, and its stock is still 10, so the lines
  // and the stock change stand or fall together.
  EXPECT_EQ(issued(shop), 0);
  EXPECT_DOUBLE_EQ(materialQuantity(shop, "毛巾"), 10);
}

TEST(MaterialIssue, TheMaterialListLeadsToTheIssueThroughItsMenuItem) {
  MainWindowFixture f;
  arrange(f.shop);
  bool issueShown = false;
  // The issue form does nothing when shown; the handler only records that it appeared.
  f.dialogs().onExec<W>([&](W&) { issueShown = true; });
  // When the material list opens, its BitBtn7 is clicked, and that click must open the issue form.
  f.dialogs().onExec<Tyongliaokucun>([&](Tyongliaokucun& list) { click(list.BitBtn7); });
  // N89 is the item on the main window that opens the material list.
  EXPECT_TRUE(f.clickItem(QStringLiteral("N89")));
  EXPECT_TRUE(issueShown);
}
