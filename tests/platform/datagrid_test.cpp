#include "platform/datagrid.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QBrush>
#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>

#include "gridfixture.h"
#include "support/drivers.h"

using namespace yl;
using namespace yl::test;

namespace {

QStringList column(const DataGrid& grid, const QString& field) {
  QStringList out;
  for (int r = 0; r < grid.rowCount(); ++r) out << grid.text(r, field);
  return out;
}

// The table column that shows `field`.
int sectionOf(const DataGrid& grid, const QString& field) {
  const QAbstractItemModel* m = grid.view()->model();
  for (int i = 0; i < m->columnCount(); ++i)
    if (m->headerData(i, Qt::Horizontal).toString() == grid.title(field)) return i;
  ADD_FAILURE() << "no column " << field.toStdString();
  return 0;
}

QPoint cellCentre(const DataGrid& grid, int row, const QString& field) {
  return grid.view()->visualRect(grid.view()->model()->index(row, sectionOf(grid, field))).center();
}

void clickTitle(DataGrid& grid, const QString& field, Qt::KeyboardModifiers mods = Qt::NoModifier) {
  QHeaderView* header = grid.view()->horizontalHeader();
  const int logical = sectionOf(grid, field);
  const QPoint at(header->sectionViewportPosition(logical) + header->sectionSize(logical) / 2,
                  header->height() / 2);
  QTest::mouseClick(header->viewport(), Qt::LeftButton, mods, at);
}

struct ShownGrid {
  DataGrid grid;
  ShownGrid() {
    grid.resize(900, 400);
    grid.show();
    settle();
  }
};

}  // namespace

TEST(DataGrid, FooterCoversEveryLoadedRowAndShowsZeroOverNone) {
  Shop shop;
  std::vector<Line> lines;
  // More rows than a query model hands over in one batch.
  for (int i = 0; i < 300; ++i)
    lines.push_back({QString::number(i), QStringLiteral("顾客"), QStringLiteral("已付款"), 1, 0.1});
  lines.push_back({QStringLiteral("a"), QStringLiteral("张三"), QStringLiteral("已付款"), 2.5, 33.3});
  lines.push_back({QStringLiteral("b"), QStringLiteral("李四"), QStringLiteral("未付款"), 0, 33.3});
  lines.push_back({QStringLiteral("c"), QStringLiteral("王五"), QString(), 1, 33.4});
  addLines(shop, lines);

  DataGrid grid;
  grid.setColumns(lineColumns());
  auto model = linesModel(shop);
  grid.setModel(model.get());
  EXPECT_TRUE(grid.hasFooter());
  EXPECT_EQ(grid.rowCount(), 303);
  EXPECT_EQ(grid.footerText(QStringLiteral("顾客姓名")), QStringLiteral("303"));
  EXPECT_EQ(grid.footerText(QStringLiteral("备注")), QStringLiteral("合计数量/价格"));
  EXPECT_EQ(grid.footerText(QStringLiteral("数量")), QStringLiteral("303.5"));
  EXPECT_EQ(grid.footerText(QStringLiteral("总价格")), QStringLiteral("130"));  // 30 + 33.3 + 33.3 + 33.4
  EXPECT_EQ(grid.footerText(QStringLiteral("流水号")), QString());

  // Reloading the query with another day refreshes the footer: nothing there, sums "0".
  loadQuery(*model, shop.db(), "select * from 收衣明细 where 收衣日期 = ?", {QStringLiteral("2026-12-13")});
  EXPECT_EQ(grid.rowCount(), 0);
  EXPECT_EQ(grid.footerText(QStringLiteral("顾客姓名")), QStringLiteral("0"));
  EXPECT_EQ(grid.footerText(QStringLiteral("数量")), QStringLiteral("0"));
  EXPECT_EQ(grid.footerText(QStringLiteral("总价格")), QStringLiteral("0"));
  EXPECT_EQ(grid.footerText(QStringLiteral("备注")), QStringLiteral("合计数量/价格"));
}

TEST(DataGrid, ShowsTheGivenColumnsInOrderWithTitlesWidthsAndShortNumbers) {
  Shop shop;
  addLines(shop, {{QStringLiteral("0007"), QStringLiteral("张三"), QStringLiteral("已付款"), 2, 22.5,
                   QStringLiteral("烫发")}});
  DataGrid grid;
  std::vector<GridColumn> columns = lineColumns();
  columns[0].hidden();  // 付款情况 kept but not shown
  grid.setColumns(columns);
  auto model = linesModel(shop);
  grid.setModel(model.get());

  EXPECT_EQ(grid.visibleFields(),
            (QStringList{QStringLiteral("流水号"), QStringLiteral("顾客姓名"), QStringLiteral("备注"),
                         QStringLiteral("数量"), QStringLiteral("总价格")}));
  EXPECT_EQ(grid.title(QStringLiteral("总价格")), QStringLiteral("总价格(元)"));
  EXPECT_EQ(grid.title(QStringLiteral("数量")), QStringLiteral("数量"));  // no title: the field name
  EXPECT_EQ(grid.columnWidth(QStringLiteral("备注")), 120);
  EXPECT_EQ(grid.columnWidth(QStringLiteral("数量")), 50);
  EXPECT_EQ(grid.text(0, QStringLiteral("总价格")), QStringLiteral("22.5"));
  EXPECT_EQ(grid.text(0, QStringLiteral("数量")), QStringLiteral("2"));
  EXPECT_EQ(grid.text(0, QStringLiteral("流水号")), QStringLiteral("0007"));
  // Fields not shown can still be read from the current row, which starts on the first.
  EXPECT_EQ(grid.currentRow(), 0);
  EXPECT_EQ(grid.value(QStringLiteral("付款情况")).toString(), QStringLiteral("已付款"));
  EXPECT_EQ(grid.value(QStringLiteral("收衣日期")).toString(), QStringLiteral("2026-12-12"));
  EXPECT_FALSE(grid.value(QStringLiteral("没有这一列")).isValid());
}

TEST(DataGrid, ClickingATitleSortsTheLoadedRows) {
  Shop shop;
  addLines(shop, {
                     {QStringLiteral("10"), QStringLiteral("张三"), QStringLiteral("已付款"), 1, 100},
                     {QStringLiteral("9"), QStringLiteral("李四"), QStringLiteral("已付款"), 2, 9},
                     {QStringLiteral("100"), QStringLiteral("王五"), QStringLiteral("未付款"), 1, 25},
                     {QString(), QStringLiteral("艾六"), QStringLiteral("已付款"), 2, 9.5},
                 });
  ShownGrid shown;
  DataGrid& grid = shown.grid;
  grid.setColumns(lineColumns());
  auto model = linesModel(shop);
  grid.setModel(model.get());
  grid.setCurrentRow(1);  // 李四

  struct Case {
    const char* what;
    QString field;
    Qt::KeyboardModifiers mods;
    QString shownField;
    QStringList expected;
  };
  const std::vector<Case> cases = {
      {"money ascending",
       QStringLiteral("总价格"),
       Qt::NoModifier,
       QStringLiteral("总价格"),
       {QStringLiteral("9"), QStringLiteral("9.5"), QStringLiteral("25"), QStringLiteral("100")}},
      {"same title again reverses",
       QStringLiteral("总价格"),
       Qt::NoModifier,
       QStringLiteral("总价格"),
       {QStringLiteral("100"), QStringLiteral("25"), QStringLiteral("9.5"), QStringLiteral("9")}},
      {"numbers kept as text sort as numbers, empty first",
       QStringLiteral("流水号"),
       Qt::NoModifier,
       QStringLiteral("流水号"),
       {QString(), QStringLiteral("9"), QStringLiteral("10"), QStringLiteral("100")}},
      {"names in pinyin order",
       QStringLiteral("顾客姓名"),
       Qt::NoModifier,
       QStringLiteral("顾客姓名"),
       {QStringLiteral("艾六"), QStringLiteral("李四"), QStringLiteral("王五"), QStringLiteral("张三")}},
      {"quantity, then Ctrl+click adds the money",
       QStringLiteral("数量"),
       Qt::NoModifier,
       QStringLiteral("顾客姓名"),
       {QStringLiteral("张三"), QStringLiteral("王五"), QStringLiteral("李四"), QStringLiteral("艾六")}},
      {"",
       QStringLiteral("总价格"),
       Qt::ControlModifier,
       QStringLiteral("顾客姓名"),
       {QStringLiteral("王五"), QStringLiteral("张三"), QStringLiteral("李四"), QStringLiteral("艾六")}},
  };
  for (const Case& c : cases) {
    clickTitle(grid, c.field, c.mods);
    EXPECT_EQ(column(grid, c.shownField), c.expected) << c.what;
    // The current row stays on the same line whatever the order.
    EXPECT_EQ(grid.value(QStringLiteral("顾客姓名")).toString(), QStringLiteral("李四")) << c.what;
  }

  // Text that is not all numbers sorts as text, without upsetting the order.
  addLines(shop, {{QStringLiteral("1a"), QStringLiteral("钱七"), QString(), 0, 0}});
  loadQuery(*model, shop.db(), "select * from 收衣明细 order by rid");
  clickTitle(grid, QStringLiteral("流水号"));
  EXPECT_EQ(column(grid, QStringLiteral("流水号")),
            (QStringList{QString(), QStringLiteral("10"), QStringLiteral("100"), QStringLiteral("1a"),
                         QStringLiteral("9")}));

  grid.setSortable(false);
  clickTitle(grid, QStringLiteral("总价格"));
  EXPECT_EQ(column(grid, QStringLiteral("流水号")).at(1), QStringLiteral("10"));
}

TEST(DataGrid, UnpaidRowsAreRedInEveryGridWithThePaymentField) {
  Shop shop;
  addLines(shop, {
                     {QStringLiteral("1"), QStringLiteral("张三"), QStringLiteral("已付款"), 1, 10},
                     {QStringLiteral("2"), QStringLiteral("李四"), QStringLiteral("未付款"), 1, 10},
                 });
  auto model = linesModel(shop);
  // Whether the payment field is shown, hidden or not listed at all.
  std::vector<std::vector<GridColumn>> layouts = {
      lineColumns(),
      lineColumns(),
      {GridColumn(QStringLiteral("顾客姓名")), GridColumn(QStringLiteral("总价格"))}};
  layouts[1][0].hidden();
  for (const auto& columns : layouts) {
    DataGrid grid;
    grid.setColumns(columns);
    grid.setModel(model.get());
    grid.sortBy(QStringLiteral("顾客姓名"));  // 李四 first: the colour follows the line
    const QAbstractItemModel* shownModel = grid.view()->model();
    for (int c = 0; c < shownModel->columnCount(); ++c) {
      EXPECT_EQ(shownModel->index(0, c).data(Qt::ForegroundRole).value<QBrush>().color(), QColor(Qt::red));
      EXPECT_FALSE(shownModel->index(1, c).data(Qt::ForegroundRole).isValid());
    }
  }
}

TEST(DataGrid, FindDialogMovesToTheNextMatchAndSaysWhenThereIsNone) {
  Shop shop;
  addLines(shop, {
                     {QStringLiteral("1"), QStringLiteral("张三"), QStringLiteral("已付款"), 1, 10,
                      QStringLiteral("烫发")},
                     {QStringLiteral("2"), QStringLiteral("李四"), QStringLiteral("已付款"), 1, 10,
                      QStringLiteral("洗剪吹")},
                     {QStringLiteral("3"), QStringLiteral("张三丰"), QStringLiteral("已付款"), 1, 10,
                      QStringLiteral("烫发护理")},
                 });
  ShownGrid shown;
  DataGrid& grid = shown.grid;
  grid.setColumns(lineColumns());
  auto model = linesModel(shop);
  grid.setModel(model.get());
  grid.setDialogs(&shop.dialogs());

  auto answer = [&](const QString& text, const QString& fieldTitle, bool whole) {
    shop.dialogs().onExec<GridFindDialog>([=](GridFindDialog& d) {
      setText(find<QLineEdit>(&d, QStringLiteral("FindText")), text);
      auto* field = find<QComboBox>(&d, QStringLiteral("FindField"));
      field->setCurrentIndex(field->findText(fieldTitle));
      find<QCheckBox>(&d, QStringLiteral("FindWhole"))->setChecked(whole);
      clickNamed(&d, QStringLiteral("FindNext"));
    });
  };

  // Part of a cell in any column, from the row after the current one, wrapping round.
  answer(QStringLiteral("烫发"), QStringLiteral("全部列"), false);
  pressKey(grid.view(), Qt::Key_F, Qt::ControlModifier);
  EXPECT_EQ(grid.currentRow(), 2);
  pressKey(grid.view(), Qt::Key_F3);
  EXPECT_EQ(grid.currentRow(), 0);
  EXPECT_EQ(shop.dialogs().messages().size(), 0u);

  // The whole cell in one column only.
  answer(QStringLiteral("张三"), QStringLiteral("顾客姓名"), true);
  grid.setCurrentRow(1);
  pressKey(grid.view(), Qt::Key_F, Qt::ControlModifier);
  EXPECT_EQ(grid.currentRow(), 0);

  answer(QStringLiteral("染发"), QStringLiteral("全部列"), false);
  pressKey(grid.view(), Qt::Key_F, Qt::ControlModifier);
  EXPECT_EQ(grid.currentRow(), 0);
  ASSERT_EQ(shop.dialogs().messages().size(), 1u);
  EXPECT_EQ(shop.dialogs().messages()[0].text, QStringLiteral("没有找到“染发”！"));
}

TEST(DataGrid, RowSelectionHintKeysAndPopupMenu) {
  Shop shop;
  addLines(shop, {{QStringLiteral("1"), QStringLiteral("张三"), QStringLiteral("已付款"), 1, 10},
                  {QStringLiteral("2"), QStringLiteral("李四"), QStringLiteral("已付款"), 1, 10}});
  ShownGrid shown;
  DataGrid& grid = shown.grid;
  grid.setColumns(lineColumns());
  auto model = linesModel(shop);
  grid.setModel(model.get());
  grid.setRowSelect(true);
  grid.setHint(QStringLiteral("单击列头可实现排序"));
  EXPECT_EQ(grid.view()->viewport()->toolTip(), QStringLiteral("单击列头可实现排序"));

  QTableView* view = grid.view();
  const QPoint secondRow = cellCentre(grid, 1, QStringLiteral("备注"));
  QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, secondRow);
  EXPECT_EQ(grid.currentRow(), 1);
  EXPECT_EQ(view->selectionModel()->selectedRows().size(), 1);

  QSignalSpy enter(&grid, &DataGrid::enterPressed);
  QSignalSpy twice(&grid, &DataGrid::doubleClicked);
  pressEnter(view);
  QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, secondRow);
  EXPECT_EQ(enter.size(), 1);
  EXPECT_EQ(twice.size(), 1);

  // A right-click makes the row under the mouse current before its menu opens.
  QMenu menu;
  menu.addAction(QStringLiteral("删除记录"));
  grid.setPopupMenu(&menu);
  const QPoint firstRow = cellCentre(grid, 0, QStringLiteral("顾客姓名"));
  QContextMenuEvent rightClick(QContextMenuEvent::Mouse, firstRow, view->viewport()->mapToGlobal(firstRow));
  QApplication::sendEvent(view->viewport(), &rightClick);
  EXPECT_EQ(grid.currentRow(), 0);
  EXPECT_TRUE(menu.isVisible());
  menu.close();
}
