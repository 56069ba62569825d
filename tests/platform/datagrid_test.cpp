#include "platform/datagrid.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QBrush>
#include <QCheckBox>
#include <QCollator>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDate>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QProgressDialog>
#include <QPushButton>
#include <QSignalSpy>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTableView>
#include <QTest>
#include <functional>
#include <numeric>
#include <optional>
#include <random>

#include "core/longwork.h"
#include "core/numbers.h"
#include "core/values.h"
#include "gridfixture.h"
#include "platform/gridexport.h"
#include "platform/gridrows.h"
#include "reports/lineslist.h"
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

// A deleted record leaves the list without a new query: the row goes from the order shown,
// the footer counts and sums what is left, the row after it becomes current (the last one when
// the last went), and a row written since the load does not join the list.
TEST(DataGrid, RemovingARowTakesItOutOfTheListAndTheFooterWithoutReadingAgain) {
  Shop shop;
  addLines(shop, {
                     {QStringLiteral("1"), QStringLiteral("张三"), QStringLiteral("已付款"), 1, 100},
                     {QStringLiteral("2"), QStringLiteral("李四"), QStringLiteral("已付款"), 2, 9},
                     {QStringLiteral("3"), QStringLiteral("王五"), QStringLiteral("未付款"), 1, 25},
                     {QStringLiteral("4"), QStringLiteral("艾六"), QStringLiteral("已付款"), 2, 9.5},
                 });
  ShownGrid shown;
  DataGrid& grid = shown.grid;
  grid.setColumns(lineColumns());
  grid.load(shop.db(), QStringLiteral("select * from 收衣明细 order by rid"));
  addLines(shop, {{QStringLiteral("5"), QStringLiteral("钱七"), QStringLiteral("已付款"), 7, 70}});
  clickTitle(grid, QStringLiteral("总价格"));  // 9 李四, 9.5 艾六, 25 王五, 100 张三
  grid.setCurrentRow(1);
  QSignalSpy moved(&grid, &DataGrid::currentRowChanged);

  struct Case {
    const char* what;
    int row;
    QStringList names;
    QString count, quantity, total, current;
  };
  const Case cases[] = {
      {"a row in the middle: the next is current",
       1,
       {QStringLiteral("李四"), QStringLiteral("王五"), QStringLiteral("张三")},
       "3",
       "4",
       "134",
       QStringLiteral("王五")},
      {"the last row: the one before is current",
       2,
       {QStringLiteral("李四"), QStringLiteral("王五")},
       "2",
       "3",
       "34",
       QStringLiteral("王五")},
      {"the first row", 0, {QStringLiteral("王五")}, "1", "1", "25", QStringLiteral("王五")},
      {"the only row", 0, {}, "0", "0", "0", QString()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_TRUE(grid.removeRow(c.row));
    EXPECT_EQ(column(grid, QStringLiteral("顾客姓名")), c.names);
    EXPECT_EQ(grid.footerText(QStringLiteral("顾客姓名")), c.count);
    EXPECT_EQ(grid.footerText(QStringLiteral("数量")), c.quantity);
    EXPECT_EQ(grid.footerText(QStringLiteral("总价格")), c.total);
    EXPECT_EQ(grid.value(QStringLiteral("顾客姓名")).toString(), c.current);
    // The rows in the query's order, as code reading the grid's model sees them, follow too.
    EXPECT_EQ(grid.model()->rowCount(), c.names.size());
  }
  EXPECT_FALSE(grid.removeRow(0));
  EXPECT_FALSE(moved.isEmpty());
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
    grid.setRowColour(unpaidLineColour);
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

namespace {

// The grid's order as it was first written: a stable sort of the rows by a comparison of
// two cells at a time (blanks first; a column whose filled cells are all numbers by value;
// otherwise the Chinese collation of the shown text, letter case ignored).
std::optional<double> referenceNumber(const QVariant& v) {
  if (isBlankValue(v)) return std::nullopt;
  if (isNumericValue(v)) return v.toDouble();
  return parseNumber(v.toString());
}

QString referenceText(const QVariant& v) {
  if (!v.isValid() || v.isNull()) return QString();
  if (v.typeId() == QMetaType::Double) return numText(v.toDouble());
  return v.toString();
}

std::vector<int> referenceOrder(const std::vector<std::vector<QVariant>>& rows,
                                const std::vector<std::pair<int, Qt::SortOrder>>& keys) {
  QCollator collator{QLocale(QLocale::Chinese, QLocale::China)};
  collator.setCaseSensitivity(Qt::CaseInsensitive);
  std::vector<bool> numeric;
  for (const auto& [column, order] : keys) {
    bool any = false, all = true;
    for (const auto& row : rows) {
      if (isBlankValue(row[column])) continue;
      any = true;
      all = all && referenceNumber(row[column]).has_value();
    }
    numeric.push_back(any && all);
  }
  auto compare = [&](const QVariant& a, const QVariant& b, bool number) {
    const bool blankA = isBlankValue(a), blankB = isBlankValue(b);
    if (blankA || blankB) return blankA == blankB ? 0 : (blankA ? -1 : 1);
    if (number) {
      const double x = *referenceNumber(a), y = *referenceNumber(b);
      return x < y ? -1 : (x > y ? 1 : 0);
    }
    return collator.compare(referenceText(a), referenceText(b));
  };
  std::vector<int> order(rows.size());
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(), [&](int l, int r) {
    for (size_t k = 0; k < keys.size(); ++k) {
      const int c = compare(rows[l][keys[k].first], rows[r][keys[k].first], numeric[k]);
      if (c != 0) return keys[k].second == Qt::AscendingOrder ? c < 0 : c > 0;
    }
    return false;
  });
  return order;
}

}  // namespace

TEST(DataGrid, AHundredThousandRowsSortSumAndFindAsCellByCellComparisonDoes) {
  Shop shop;
  // Names of two and three characters, a few Latin ones in both cases, blanks and nulls;
  // serials that are numbers kept as text (leading zeros, spaces) and, in one column, words.
  QStringList names;
  const QString family = QStringLiteral("张王李赵刘陈杨黄周吴徐孙胡朱高林何郭马罗艾欧");
  const QString given = QStringLiteral("伟芳娜敏静丽强磊军洋勇艳杰涛明超兰霞平刚");
  for (const QChar f : family)
    for (const QChar g : given)
      names << QString(f) + g << QString(f) + g + given[(f.unicode() + g.unicode()) % 20];
  names << QStringLiteral("ab") << QStringLiteral("AB") << QStringLiteral("Ab张") << QStringLiteral("zz")
        << QStringLiteral("１２") << QStringLiteral(" ");
  std::mt19937 random(20261212);
  auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
  {
    Transaction tx(shop.db());
    QSqlQuery q(shop.db());
    q.prepare(
        QStringLiteral("insert into 收衣明细 (流水号, 顾客姓名, 付款情况, 数量, 总价格, 备注, 收衣日期) "
                       "values (?, ?, ?, ?, ?, ?, '2026-12-12')"));
    for (int i = 0; i < 100000; ++i) {
      const int kind = pick(20);
      q.addBindValue(kind == 0   ? QVariant()
                     : kind == 1 ? QVariant(QString(""))
                     : kind == 2 ? QVariant(QStringLiteral(" %1 ").arg(pick(1000)))
                                 : QVariant(QStringLiteral("%1").arg(pick(500000), 7, 10, QLatin1Char('0'))));
      q.addBindValue(kind == 3   ? QVariant()
                     : kind == 4 ? QVariant(QString(""))
                                 : QVariant(names[pick(names.size())]));
      q.addBindValue(pick(10) == 0 ? QStringLiteral("未付款") : QStringLiteral("已付款"));
      q.addBindValue(kind == 5 ? QVariant() : QVariant(pick(5)));
      q.addBindValue(pick(100000) / 100.0);
      q.addBindValue(kind < 10 ? QVariant(QStringLiteral("%1").arg(pick(300) / 4.0))
                               : QVariant(QStringLiteral("烫发%1").arg(pick(50))));
      ASSERT_TRUE(q.exec()) << q.lastError().text().toStdString();
    }
    tx.commit();
  }

  const QString sql = QStringLiteral("select * from 收衣明细 where 收衣日期 = ? order by rid");
  std::vector<std::vector<QVariant>> rows;
  QStringList fields;
  {
    QSqlQuery q(shop.db());
    q.setForwardOnly(true);
    q.prepare(sql);
    q.addBindValue(QStringLiteral("2026-12-12"));
    ASSERT_TRUE(q.exec());
    for (int i = 0; i < q.record().count(); ++i) fields << q.record().fieldName(i);
    while (q.next()) {
      std::vector<QVariant> row;
      for (int i = 0; i < fields.size(); ++i) row.push_back(q.value(i));
      rows.push_back(std::move(row));
    }
  }
  ASSERT_EQ(rows.size(), 100000u);
  const int serial = static_cast<int>(fields.indexOf(QStringLiteral("流水号")));
  const int name = static_cast<int>(fields.indexOf(QStringLiteral("顾客姓名")));
  const int quantity = static_cast<int>(fields.indexOf(QStringLiteral("数量")));
  const int total = static_cast<int>(fields.indexOf(QStringLiteral("总价格")));
  const int note = static_cast<int>(fields.indexOf(QStringLiteral("备注")));

  DataGrid grid;
  grid.setColumns(lineColumns());
  grid.resize(900, 400);
  grid.show();
  grid.load(shop.db(), sql, {QStringLiteral("2026-12-12")});
  // A result this large may show its first rows before the rest is read; the rest comes in
  // while the window goes on, and the table ends with every row.
  const int first = grid.view()->model()->rowCount();
  EXPECT_GT(first, 0);
  EXPECT_EQ(grid.currentRow(), 0);
  while (grid.isLoading() && grid.view()->model()->rowCount() == first) QCoreApplication::processEvents();
  // Code about to close the database has every grid read the rest at once.
  DataGrid::finishAllLoading();
  EXPECT_FALSE(grid.isLoading());
  EXPECT_EQ(grid.view()->model()->rowCount(), 100000);
  ASSERT_EQ(grid.rowCount(), 100000);
  // Every cell as the database driver hands it over.
  for (size_t r = 0; r < rows.size(); r += 997)
    for (int c : {serial, name, quantity, total, note}) {
      const QVariant v = grid.value(static_cast<int>(r), fields[c]);
      EXPECT_EQ(v, rows[r][static_cast<size_t>(c)]) << r << " " << fields[c].toStdString();
      EXPECT_EQ(v.typeId(), rows[r][static_cast<size_t>(c)].typeId()) << r << " " << fields[c].toStdString();
    }

  // Sums added in the order of the rows, as the footer always added them.
  for (int c : {quantity, total}) {
    double sum = 0;
    for (const auto& row : rows)
      if (const auto x = referenceNumber(row[static_cast<size_t>(c)])) sum += *x;
    EXPECT_EQ(grid.footerText(fields[c]), numText(sum)) << fields[c].toStdString();
  }
  EXPECT_EQ(grid.footerText(QStringLiteral("顾客姓名")), QStringLiteral("100000"));

  struct Case {
    const char* what;
    std::vector<std::pair<int, Qt::SortOrder>> keys;
  };
  const std::vector<Case> cases = {
      {"Chinese names", {{name, Qt::AscendingOrder}}},
      {"numbers kept as text, descending", {{serial, Qt::DescendingOrder}}},
      {"words and numbers as text", {{note, Qt::AscendingOrder}}},
      {"quantity, then money descending", {{quantity, Qt::AscendingOrder}, {total, Qt::DescendingOrder}}},
  };
  for (const Case& c : cases) {
    for (size_t k = 0; k < c.keys.size(); ++k) grid.sortBy(fields[c.keys[k].first], c.keys[k].second, k > 0);
    const std::vector<int> expected = referenceOrder(rows, c.keys);
    int wrong = 0;
    for (size_t r = 0; r < expected.size() && wrong < 5; ++r)
      if (grid.value(static_cast<int>(r), QStringLiteral("rid")) !=
          rows[static_cast<size_t>(expected[r])][0]) {
        ADD_FAILURE() << c.what << ": row " << r;
        ++wrong;
      }
  }

  // Finding walks the rows in the order shown from the row after the current one, as the
  // cells read on the screen, whole or in part, letter case ignored.
  grid.sortBy(QStringLiteral("顾客姓名"));
  const std::vector<int> shown = referenceOrder(rows, {{name, Qt::AscendingOrder}});
  const QStringList visible = grid.visibleFields();
  auto expectedFind = [&](int from, const QString& text, bool whole) {
    for (size_t i = 1; i <= shown.size(); ++i) {
      const size_t r = (static_cast<size_t>(from) + i) % shown.size();
      for (const QString& f : visible) {
        const QString cell =
            referenceText(rows[static_cast<size_t>(shown[r])][static_cast<size_t>(fields.indexOf(f))]);
        if (whole ? cell.compare(text, Qt::CaseInsensitive) == 0 : cell.contains(text, Qt::CaseInsensitive))
          return static_cast<int>(r);
      }
    }
    return -1;
  };
  struct Find {
    QString text;
    bool whole;
  };
  for (const Find& f : {Find{QStringLiteral("ab"), true}, Find{QStringLiteral("烫发4"), false},
                        Find{QStringLiteral("37.25"), true}, Find{QStringLiteral("00123"), false}}) {
    grid.setCurrentRow(50000);
    const int expected = expectedFind(50000, f.text, f.whole);
    ASSERT_GE(expected, 0) << f.text.toStdString();
    EXPECT_TRUE(grid.findNext(f.text, QString(), f.whole));
    EXPECT_EQ(grid.currentRow(), expected) << f.text.toStdString();
  }
  EXPECT_FALSE(grid.findNext(QStringLiteral("查无此项")));
}

// Texts are kept in pages of a megabyte: values that fill several pages, and one longer than
// a page, read back whole, each in its row.
TEST(DataGrid, TextsFillingSeveralPagesAndOneLongerThanAPageReadBackWhole) {
  Shop shop;
  const auto textOf = [](int i) {
    return i == 1234 ? QString(1 << 20, QLatin1Char('x')) + QStringLiteral("尾")
                     : QString(400, QChar(0x4e00 + i));
  };
  {
    Transaction tx(shop.db());
    for (int i = 0; i < 3000; ++i)
      exec(shop.db(), QStringLiteral("insert into 收衣明细 (备注, 数量) values (?, ?)"), {textOf(i), i});
    tx.commit();
  }
  DataGrid grid;
  grid.load(shop.db(), QStringLiteral("select 数量, 备注 from 收衣明细 order by rid"), {});
  DataGrid::finishAllLoading();
  ASSERT_EQ(grid.rowCount(), 3000);
  for (int r = 0; r < 3000; ++r) {
    ASSERT_EQ(grid.value(r, QStringLiteral("数量")).toInt(), r);
    ASSERT_EQ(grid.value(r, QStringLiteral("备注")).toString(), textOf(r)) << r;
  }
}

// A column's distinct values are found again while their table doubles many times over:
// every repeat gets the number its value got first, whatever kind the value is.
TEST(DataGrid, EveryRepeatOfAValueFindsItsNumberWhileTheTableGrows) {
  constexpr int kValues = 200000;
  struct Case {
    const char* what;
    std::function<std::uint32_t(ColumnValues&, int)> intern;
  };
  const std::vector<Case> cases = {
      {"whole numbers", [](ColumnValues& v, int i) { return v.intern(static_cast<long long>(i) * 7919); }},
      {"fractions", [](ColumnValues& v, int i) { return v.internReal(i + 0.25); }},
      {"texts sharing a long beginning",
       [](ColumnValues& v, int i) {
         const QByteArray t = QStringLiteral("顾客备注：同一段开头的很长的一句话%1").arg(i).toUtf8();
         return v.internBytes(ColumnValues::Text, t.constData(), static_cast<int>(t.size()));
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ColumnValues values;
    std::vector<std::uint32_t> first(kValues);
    // Each new value is followed by two older ones, as order lines repeat their customers:
    // the column stays one worth looking values up in.
    for (int i = 0; i < kValues; ++i) {
      first[static_cast<size_t>(i)] = c.intern(values, i);
      ASSERT_EQ(c.intern(values, i / 2), first[static_cast<size_t>(i / 2)]) << i;
      ASSERT_EQ(c.intern(values, i / 3), first[static_cast<size_t>(i / 3)]) << i;
    }
    EXPECT_EQ(values.size(), static_cast<std::uint32_t>(kValues) + 1);  // and the null value
    for (int i = kValues - 1; i >= 0; i -= 97)
      ASSERT_EQ(c.intern(values, i), first[static_cast<size_t>(i)]) << i;
    EXPECT_EQ(values.size(), static_cast<std::uint32_t>(kValues) + 1);
  }
}

TEST(DataGrid, LoadBindsValuesAsTheDriverDoesAndKeepsItsRowsWhenASelectFails) {
  Shop shop;
  addLines(shop, {{QStringLiteral("1"), QStringLiteral("张三"), QStringLiteral("已付款"), 2, 20.5},
                  {QStringLiteral("2"), QStringLiteral("李四"), QString(), 1, 10}});
  DataGrid grid;
  grid.setColumns(lineColumns());
  struct Case {
    const char* what;
    QString where;
    Values values;
    QStringList names;
  };
  const std::vector<Case> cases = {
      {"text", QStringLiteral("顾客姓名 = ?"), {QStringLiteral("李四")}, {QStringLiteral("李四")}},
      {"whole number against a real column", QStringLiteral("数量 = ?"), {2}, {QStringLiteral("张三")}},
      {"fraction", QStringLiteral("总价格 > ?"), {10.5}, {QStringLiteral("张三")}},
      {"null text is no value",
       QStringLiteral("付款情况 is ?"),
       {QVariant(QString())},
       {QStringLiteral("李四")}},
      {"date as its ISO text",
       QStringLiteral("收衣日期 = ?"),
       {QDate(2026, 12, 12)},
       {QStringLiteral("张三"), QStringLiteral("李四")}},
  };
  for (const Case& c : cases) {
    grid.load(shop.db(),
              QStringLiteral("select * from 收衣明细 where ") + c.where + QStringLiteral(" order by rid"),
              c.values);
    EXPECT_EQ(column(grid, QStringLiteral("顾客姓名")), c.names) << c.what;
    EXPECT_FALSE(grid.isLoading()) << c.what;
  }

  grid.load(shop.db(), QStringLiteral("select * from 收衣明细 order by rid"));
  grid.sortBy(QStringLiteral("顾客姓名"));
  for (const QString& bad :
       {QStringLiteral("select * from 没有这张表"), QStringLiteral("select ? from 收衣明细")}) {
    EXPECT_THROW(grid.load(shop.db(), bad), DbError) << bad.toStdString();
    EXPECT_EQ(column(grid, QStringLiteral("顾客姓名")),
              (QStringList{QStringLiteral("李四"), QStringLiteral("张三")}));
  }
  // A reload keeps the chosen order.
  addLines(shop, {{QStringLiteral("3"), QStringLiteral("艾五"), QString(), 1, 1}});
  grid.load(shop.db(), QStringLiteral("select * from 收衣明细 order by rid"));
  EXPECT_EQ(column(grid, QStringLiteral("顾客姓名")),
            (QStringList{QStringLiteral("艾五"), QStringLiteral("李四"), QStringLiteral("张三")}));
}

TEST(DataGrid, ContentReadRowByRowIsTheContentHeldWholeInEveryExportFormat) {
  Shop shop;
  addLines(shop,
           {{QStringLiteral("0010"), QStringLiteral("张三"), QStringLiteral("已付款"), 2, 22.5,
             QStringLiteral("烫发, \"加急\"")},
            {QString(), QStringLiteral("李四"), QStringLiteral("未付款"), 1, 0.1},
            {QStringLiteral("9"), QStringLiteral("艾五"), QString(), 0, 33.3, QStringLiteral("a\tb\nc")}});
  DataGrid grid;
  std::vector<GridColumn> columns = lineColumns();
  columns[2].hidden();
  grid.setColumns(columns);
  grid.load(shop.db(), QStringLiteral("select * from 收衣明细 order by rid"));
  grid.sortBy(QStringLiteral("总价格"), Qt::DescendingOrder);

  const GridContent whole = grid.content();
  const GridContent streamed = grid.content(true);
  EXPECT_EQ(streamed.fields, whole.fields);
  EXPECT_EQ(streamed.titles, whole.titles);
  ASSERT_EQ(streamed.rowCount(), 3u);
  std::vector<std::vector<QVariant>> read;
  streamed.forEachRow([&](const std::vector<QVariant>& row) { read.push_back(row); });
  EXPECT_EQ(read, whole.rows);
  EXPECT_EQ(whole.rows[0][whole.fields.indexOf(QStringLiteral("总价格"))], QVariant(33.3));
  for (ExportFormat f :
       {ExportFormat::Text, ExportFormat::Csv, ExportFormat::Html, ExportFormat::Rtf, ExportFormat::Excel})
    EXPECT_EQ(exportBytes(f, streamed), exportBytes(f, whole)) << extensionOf(f).toStdString();
}

namespace {

// Lines 000001 to 060000 of one day, to 张三 and 李四 in turn, priced 0 to 99 in turn.
void sixtyThousandLines(Shop& shop) {
  exec(shop.db(),
       QStringLiteral("with recursive n(i) as (select 1 union all select i + 1 from n where i < 60000) "
                      "insert into 收衣明细 (流水号, 顾客姓名, 付款情况, 数量, 总价格, 收衣日期) "
                      "select printf('%06d', i), case when i % 2 then '张三' else '李四' end, '已付款', 1, "
                      "i % 100, '2026-12-12' from n"));
}

// Those lines and a grid of the line columns, shown.
struct LargeResult {
  LargeResult() {
    sixtyThousandLines(shop);
    shown.grid.setColumns(lineColumns());
  }
  Shop shop;
  ShownGrid shown;
  DataGrid& grid = shown.grid;
};

}  // namespace

// A keystroke in a search loads a large result: the grid shows the rows that fill its screen
// and reads the rest while the window goes on, yet its footer, row count, sorting and finding
// cover the whole result; the next keystroke drops what the last one had not read yet.
TEST(DataGrid, ALargeResultShowsItsFirstScreenAndStillCountsSortsAndFindsEveryRow) {
  LargeResult large;
  Shop& shop = large.shop;
  DataGrid& grid = large.grid;
  const QString sql = QStringLiteral("select * from 收衣明细 where 顾客姓名 like ? order by rid");

  grid.load(shop.db(), sql, {QStringLiteral("%%")});
  const int screen = grid.view()->viewport()->height() / grid.view()->verticalHeader()->defaultSectionSize();
  ASSERT_TRUE(grid.isLoading());
  EXPECT_GE(grid.view()->model()->rowCount(), screen);
  EXPECT_LT(grid.view()->model()->rowCount(), 60000);
  EXPECT_EQ(grid.text(0, QStringLiteral("流水号")), QStringLiteral("000001"));
  // The next keystroke: the rows of the first search not read yet are never read.
  grid.load(shop.db(), sql, {QStringLiteral("%张%")});
  ASSERT_TRUE(grid.isLoading());
  EXPECT_EQ(grid.footerText(QStringLiteral("顾客姓名")), QStringLiteral("30000"));
  EXPECT_FALSE(grid.isLoading());
  EXPECT_EQ(grid.rowCount(), 30000);
  const double sum =
      value(shop.db(), QStringLiteral("select sum(总价格) from 收衣明细 where 顾客姓名 = '张三'")).toDouble();
  EXPECT_EQ(grid.footerText(QStringLiteral("总价格")), numText(sum));

  // Sorting a result still being read sorts all of it; so does finding.
  grid.load(shop.db(), sql, {QStringLiteral("%李%")});
  ASSERT_TRUE(grid.isLoading());
  clickTitle(grid, QStringLiteral("流水号"));
  clickTitle(grid, QStringLiteral("流水号"));
  EXPECT_EQ(grid.rowCount(), 30000);
  EXPECT_EQ(grid.text(0, QStringLiteral("流水号")), QStringLiteral("060000"));
  grid.load(shop.db(), sql, {QStringLiteral("%李%")});  // the chosen order is kept: read whole
  EXPECT_FALSE(grid.isLoading());
  EXPECT_EQ(grid.text(0, QStringLiteral("流水号")), QStringLiteral("060000"));
  grid.clearSort();
  grid.load(shop.db(), sql, {QStringLiteral("%李%")});
  ASSERT_TRUE(grid.isLoading());
  grid.setCurrentRow(0);
  EXPECT_TRUE(grid.findNext(QStringLiteral("059998"), QStringLiteral("流水号"), true));
  EXPECT_EQ(grid.currentRow(), 29998);
}

// While long work runs on the connection (a report over every date painting its progress
// window between SQLite's steps) a grid still reading its rows waits: reading on inside those
// steps would step into the work. Once the work is over the grid reads the rest.
TEST(DataGrid, AGridStillReadingWaitsWhileLongWorkRuns) {
  LargeResult large;
  DataGrid& grid = large.grid;
  grid.load(large.shop.db(), QStringLiteral("select * from 收衣明细 order by rid"));
  ASSERT_TRUE(grid.isLoading());
  const int shown = grid.view()->model()->rowCount();
  {
    const LongWork work(LongWork::countingText(), large.shop.db());
    for (int i = 0; i < 20; ++i) QTest::qWait(5);
    EXPECT_TRUE(grid.isLoading());
    EXPECT_EQ(grid.view()->model()->rowCount(), shown);
  }
  EXPECT_TRUE(QTest::qWaitFor([&] { return !grid.isLoading(); }, 10000));
  EXPECT_EQ(grid.view()->model()->rowCount(), 60000);
}

// Exporting sixty thousand lines shows the progress window with the export's text while the
// rows are gathered and written, and it is gone when the notice says the file is written.
TEST(DataGrid, ALongExportShowsTheProgressWindow) {
  LargeResult large;
  DataGrid& grid = large.grid;
  grid.load(large.shop.db(), QStringLiteral("select * from 收衣明细 order by rid"));
  ScriptedDialogs& dialogs = large.shop.dialogs();
  const QString file = large.shop.path(QStringLiteral("明细.csv"));
  dialogs.answerFile(FileChoice{file, 2});
  QStringList texts;
  QList<QPointer<QProgressDialog>> windows;
  const LongWork::Watcher shown = LongWork::watcher();
  LongWork::setWatcher([&](LongWork::Step step, const QString& text) {
    shown(step, text);
    if (step == LongWork::Step::Begin) {
      texts << text;
      for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* p = qobject_cast<QProgressDialog*>(w); p && p->isVisible()) windows << p;
    }
  });
  const bool written = ExportGrid(dialogs, &grid, grid, QString(), AfterExport::LeaveClosed);
  LongWork::setWatcher(shown);
  EXPECT_TRUE(written);
  EXPECT_EQ(texts, QStringList{QStringLiteral("正在导出数据，请稍候……")});
  ASSERT_FALSE(windows.isEmpty());
  for (const auto& w : windows) EXPECT_TRUE(!w || !w->isVisible());
  EXPECT_EQ(dialogs.calls().back().text, QStringLiteral("导出数据成功！"));
  QFile out(file);
  ASSERT_TRUE(out.open(QIODevice::ReadOnly));
  EXPECT_EQ(out.readAll().count('\n'), 60001);
}

// A row removed while the rest of a long result is still being read: the rest comes in after
// it all the same, and the footer counts every row but the one removed.
TEST(DataGrid, ARowRemovedWhileTheRestIsReadLeavesEveryOtherRow) {
  LargeResult large;
  DataGrid& grid = large.grid;
  grid.load(large.shop.db(), QStringLiteral("select * from 收衣明细 order by rid"));
  ASSERT_TRUE(grid.isLoading());
  EXPECT_TRUE(grid.removeRow(1));
  EXPECT_EQ(grid.value(QStringLiteral("流水号")), QVariant(QStringLiteral("000003")));
  EXPECT_EQ(grid.footerText(QStringLiteral("顾客姓名")), QStringLiteral("59999"));
  EXPECT_EQ(grid.view()->model()->rowCount(), 59999);
  EXPECT_EQ(grid.model()->rowCount(), 59999);
  EXPECT_EQ(grid.text(0, QStringLiteral("流水号")), QStringLiteral("000001"));
  EXPECT_EQ(grid.text(59998, QStringLiteral("流水号")), QStringLiteral("060000"));
}

// A window that reloads keeps its line current: a line near the top is found without reading
// the rest of a long result, one further down reads on only as far as it, and a line no
// longer there leaves the current row alone after every row was looked at.
TEST(DataGrid, LocateReadsOnOnlyAsFarAsTheLine) {
  LargeResult large;
  Shop& shop = large.shop;
  DataGrid& grid = large.grid;
  const QString sql = QStringLiteral("select * from 收衣明细 order by rid");
  const auto rid = [&](int line) {
    return value(shop.db(), QStringLiteral("select rid from 收衣明细 where 流水号 = printf('%06d', ?)"),
                 {line});
  };

  grid.load(shop.db(), sql);
  ASSERT_TRUE(grid.isLoading());
  EXPECT_TRUE(grid.locate(QStringLiteral("rid"), rid(3)));
  EXPECT_EQ(grid.currentRow(), 2);
  EXPECT_TRUE(grid.isLoading());
  EXPECT_TRUE(grid.locate(QStringLiteral("rid"), rid(5000)));
  EXPECT_EQ(grid.value(QStringLiteral("流水号")), QVariant(QStringLiteral("005000")));
  EXPECT_TRUE(grid.isLoading());
  EXPECT_LT(grid.view()->model()->rowCount(), 10000);

  EXPECT_FALSE(grid.locate(QStringLiteral("rid"), QVariant(qlonglong(999999))));
  EXPECT_FALSE(grid.isLoading());
  EXPECT_EQ(grid.currentRow(), 4999);
  EXPECT_FALSE(grid.locate(QStringLiteral("没有的列"), rid(1)));
  EXPECT_FALSE(grid.locate(QStringLiteral("rid"), QVariant()));
  EXPECT_EQ(grid.currentRow(), 4999);
}
