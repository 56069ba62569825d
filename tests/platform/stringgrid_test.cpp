// The editable string grid: cells by (column, row) with the fixed parts, in-place editing
// with a change per keystroke, drop-down editors, key filters, editable columns, right click
// and line removal.
#include "platform/stringgrid.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTableWidget>
#include <QTest>

#include "platform/keys.h"
#include "support/drivers.h"

using namespace yl;
using namespace yl::test;

namespace {

// Fixture grid of 6 columns and 5 lines: column 2 takes only signed-decimal keys, column 3 edits
// through a drop-down of two names, and column 4 refuses editing because the editable test is
// false only for it.
struct Grid {
  StringGrid grid;
  Grid() {
    grid.setGridSize(6, 5);
    grid.setTitle(QStringLiteral("营    业    单"));
    grid.setColumnTitles({"序号", "服务项目", "价格", "业务员", "总价", "备注"});
    grid.setColumnFilter(2, [](QWidget* e) { SignedDecimalKeyFilter::install(e); });
    grid.setDropDown(3, [] { return QStringList{"小王", "小李"}; });
    grid.setEditable([](int col) { return col != 4; });
    grid.resize(600, 300);
    grid.show();
  }
};

}  // namespace

TEST(StringGrid, CellsCountTheFixedRowsAndTheLineNumbers) {
  Grid g;
  // The 5 lines plus the title row and the column-title row make 7 rows.
  EXPECT_EQ(g.grid.rowCount(), 7);
  EXPECT_EQ(g.grid.cells(0, 0), "营    业    单");
  EXPECT_EQ(g.grid.cells(2, 1), "价格");
  EXPECT_EQ(g.grid.cells(0, 2), "1");
  EXPECT_EQ(g.grid.cells(0, 6), "5");
  g.grid.setCells(1, 2, QStringLiteral("洗发"));
  // The two fixed rows are not rows of the table widget, so grid row 2 is the table's row 0, while
  // columns keep their index.
  EXPECT_EQ(cell(g.grid.table(), 0, 1), "洗发");
  // A width of 0 hides the column rather than drawing it zero wide.
  g.grid.setColumnWidth(5, 0);
  EXPECT_EQ(g.grid.columnWidth(5), 0);
  EXPECT_TRUE(g.grid.table()->isColumnHidden(5));
}

TEST(StringGrid, TypingInACellReportsEachKeystrokeThroughTheFilter) {
  Grid g;
  QStringList seen;
  QObject::connect(&g.grid, &StringGrid::cellEdited, [&](int col, int row) {
    seen << QString("%1,%2=%3").arg(col).arg(row).arg(g.grid.cells(col, row));
  });
  QWidget* editor = g.grid.openEditor(2, 3);
  ASSERT_NE(editor, nullptr);
  // The filter drops the 'a', so only two keystrokes reach the cell and each one emits cellEdited
  // with the text so far.
  typeText(editor, QStringLiteral("1a8"));
  EXPECT_EQ(seen, (QStringList{"2,3=1", "2,3=18"}));
  // Chinese enters through the input method in a plain column.
  QWidget* item = g.grid.openEditor(1, 2);
  ASSERT_NE(item, nullptr);
  typeText(item, QStringLiteral("烫发"));
  EXPECT_EQ(g.grid.cells(1, 2), "烫发");
}

TEST(StringGrid, OnlyEditableColumnsOpenAnEditor) {
  Grid g;
  // Column 0 holds line numbers and column 4 is refused by setEditable, so neither opens an
  // editor.
  EXPECT_EQ(g.grid.openEditor(0, 2), nullptr);
  EXPECT_EQ(g.grid.openEditor(4, 2), nullptr);
  auto* combo = qobject_cast<QComboBox*>(g.grid.openEditor(3, 2));
  ASSERT_NE(combo, nullptr);
  int changes = 0;
  QObject::connect(&g.grid, &StringGrid::cellEdited, [&](int, int) { ++changes; });
  chooseItem(combo, QStringLiteral("小李"));
  EXPECT_EQ(g.grid.cells(3, 2), "小李");
  // At least one is expected, since a choice may report the change more than once.
  EXPECT_GE(changes, 1);
}

TEST(StringGrid, RemovingALineKeepsTheSizeAndRenumbers) {
  Grid g;
  for (int r = 2; r < 5; ++r) g.grid.setCells(1, r, QString("第%1行").arg(r));
  // Removing the first line moves the later lines up and adds an empty line at the bottom.
  g.grid.removeLine(2);
  EXPECT_EQ(g.grid.rowCount(), 7);
  EXPECT_EQ(g.grid.cells(1, 2), "第3行");
  EXPECT_EQ(g.grid.cells(1, 3), "第4行");
  EXPECT_EQ(g.grid.cells(1, 6), "");
  for (int r = 2; r < 7; ++r) EXPECT_EQ(g.grid.cells(0, r), QString::number(r - 1));
  // Clearing empties the lines' texts but keeps their numbers.
  g.grid.clearLines();
  EXPECT_EQ(g.grid.cells(1, 2), "");
  EXPECT_EQ(g.grid.cells(0, 2), "1");
}

TEST(StringGrid, RightClickSelectsTheCellBeforeTheMenu) {
  Grid g;
  QMenu menu;
  menu.addAction(QStringLiteral("删除当前行"));
  g.grid.setPopupMenu(&menu);
  QTableWidget* t = g.grid.table();
  const QRect r = t->visualRect(t->model()->index(2, 1));
  QTest::mouseClick(t->viewport(), Qt::RightButton, {}, r.center());
  // Table row 2 is grid row 4, two fixed rows further down.
  EXPECT_EQ(g.grid.row(), 4);
  EXPECT_EQ(g.grid.col(), 1);
  EXPECT_TRUE(menu.isVisible());
  // Hidden so the open menu does not outlive the test.
  menu.hide();
}
