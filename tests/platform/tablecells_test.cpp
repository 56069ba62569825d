#include "platform/tablecells.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QTableView>
#include <functional>
#include <map>
#include <vector>

using namespace yl;

namespace {

// Cells of every kind a grid shows: left and right aligned, Chinese, coloured text and
// background, empty, too wide for the column (cut short with "…"), two lines, tick boxes.
std::unique_ptr<QStandardItemModel> cells() {
  auto m = std::make_unique<QStandardItemModel>(5, 4);
  m->setHorizontalHeaderLabels({"卡号", "顾客姓名", "金额", "备注"});
  const char* texts[5][4] = {
      {"000123", "张三", "12.5", "干洗 加急"},
      {"000124", "李四四", "1000", "这一条备注很长很长，长得一列放不下，要用省略号"},
      {"", "王五", "-3", "两行\n备注"},
      {"A-9", "Ab 赵六", "0", ""},
      {"000127", "孙七", "88.88", "普通"},
  };
  for (int r = 0; r < 5; ++r)
    for (int c = 0; c < 4; ++c) {
      auto* item = new QStandardItem(QString::fromUtf8(texts[r][c]));
      if (c == 2) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
      m->setItem(r, c, item);
    }
  m->item(1, 1)->setForeground(Qt::red);
  m->item(3, 0)->setBackground(QColor(215, 240, 224));
  // tick boxes in each state, one on a coloured cell, one in a selected row's cell
  for (const auto& [row, state] : {std::pair{1, Qt::Unchecked}, std::pair{3, Qt::PartiallyChecked},
                                   std::pair{4, Qt::Checked}, std::pair{0, Qt::Checked}}) {
    QStandardItem* item = m->item(row, row == 0 ? 1 : 0);
    item->setCheckable(true);
    item->setCheckState(state);
  }
  return m;
}

// The table painted as the active window, its first cell the current one, one cell selected.
QImage paint(QTableView& view) {
  view.resize(420, 160);
  // numbers too wide for their column beside a tick box, as the hand-out list's first column
  view.setColumnWidth(0, 40);
  view.setColumnWidth(3, 90);
  view.selectionModel()->select(view.model()->index(0, 1), QItemSelectionModel::Select);
  view.show();
  view.activateWindow();
  view.setFocus();
  QApplication::processEvents();
  return view.grab().toImage();
}

// Cells painted by the table, with or without the delegate.
QImage painted(QAbstractItemModel& model, Qt::TextElideMode elide, bool wrap, CellDelegate* delegate) {
  QTableView view;
  view.setModel(&model);
  view.setTextElideMode(elide);
  view.setWordWrap(wrap);
  view.setCurrentIndex(model.index(0, 0));
  if (delegate) view.setItemDelegate(delegate);
  QImage first = paint(view);
  // and again, from the texts laid out the first time
  EXPECT_EQ(paint(view), first);
  return first;
}

}  // namespace

TEST(TableCells, CellsPaintAsQtPaintsThem) {
  auto model = cells();
  std::map<std::pair<Qt::TextElideMode, bool>, long long> fast;
  // as the data grid shows them (one line, "…") and as the check lists do (wrapped, clipped)
  for (const auto& [elide, wrap] : {std::pair{Qt::ElideRight, false}, std::pair{Qt::ElideNone, true},
                                    std::pair{Qt::ElideNone, false}, std::pair{Qt::ElideRight, true}}) {
    SCOPED_TRACE(testing::Message() << elide << wrap);
    const QImage want = painted(*model, elide, wrap, nullptr);
    CellDelegate delegate;
    const QImage got = painted(*model, elide, wrap, &delegate);
    EXPECT_GT(delegate.fastCells(), 20);  // the plain cells took the short way
    EXPECT_EQ(got, want);
    fast[{elide, wrap}] = delegate.fastCells();
  }
  // A number too wide beside its tick box cannot wrap: the check lists cut it off the short
  // way, where the grid leaves its "…" to the style.
  const auto checkList = std::pair{Qt::ElideNone, true}, grid = std::pair{Qt::ElideRight, false};
  EXPECT_GT(fast[checkList], fast[grid]);
}

TEST(TableCells, TitlesMeasureAsQtMeasuresThem) {
  auto model = cells();
  for (const bool arrow : {false, true}) {
    SCOPED_TRACE(arrow);
    QTableView qt;
    qt.setModel(model.get());
    qt.horizontalHeader()->setSortIndicatorShown(arrow);
    QTableView ours;
    auto* titles = new TitleHeader(Qt::Horizontal, &ours);
    ours.setHorizontalHeader(titles);
    ours.setModel(model.get());
    titles->setSortIndicatorShown(arrow);
    EXPECT_EQ(titles->sizeHint(), qt.horizontalHeader()->sizeHint());
    for (int c = 0; c < model->columnCount(); ++c)
      EXPECT_EQ(titles->sectionSizeHint(c), qt.horizontalHeader()->sectionSizeHint(c)) << c;
    // a title changed is measured afresh
    model->setHeaderData(1, Qt::Horizontal, QStringLiteral("顾客姓名与联系电话"));
    EXPECT_EQ(titles->sizeHint(), qt.horizontalHeader()->sizeHint());
    model->setHeaderData(1, Qt::Horizontal, QStringLiteral("顾客姓名"));
  }
}

// The lines a lined table fills lie where Qt's table draws its own, in every state a grid
// takes: lines stopping at the last column and row, hidden columns and rows, scrolled both
// ways, right to left, with row numbers, with no rows, and when only part is painted again.
TEST(TableCells, GridLinesLieWhereQtDrawsThem) {
  QStandardItemModel numbers(40, 9);
  for (int r = 0; r < 40; ++r)
    for (int c = 0; c < 9; ++c) numbers.setItem(r, c, new QStandardItem(QString::number(r * 10 + c)));
  QStandardItemModel none(0, 3);
  struct Case {
    const char* what;
    QAbstractItemModel* model;
    QSize size;
    std::function<void(QTableView&)> setUp;
    QRect part;  // painted again alone; the whole table when empty
  };
  const std::vector<Case> cases{
      {"short of the edges", &numbers, {900, 1000}, [](QTableView&) {}, {}},
      {"hidden column and row",
       &numbers,
       {700, 300},
       [](QTableView& v) {
         v.setColumnHidden(2, true);
         v.setRowHidden(1, true);
       },
       {}},
      {"scrolled",
       &numbers,
       {300, 200},
       [](QTableView& v) {
         v.verticalScrollBar()->setValue(7);
         v.horizontalScrollBar()->setValue(90);
       },
       {}},
      {"right to left",
       &numbers,
       {300, 200},
       [](QTableView& v) { v.setLayoutDirection(Qt::RightToLeft); },
       {}},
      {"row numbers hidden", &numbers, {500, 250}, [](QTableView& v) { v.verticalHeader()->hide(); }, {}},
      {"no rows", &none, {300, 200}, [](QTableView&) {}, {}},
      {"part painted again", &numbers, {500, 250}, [](QTableView&) {}, {37, 41, 120, 70}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto paint = [&](QTableView& view) {
      view.setModel(c.model);
      view.setFocusPolicy(Qt::NoFocus);  // no current cell shown
      view.resize(c.size);
      view.setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
      c.setUp(view);
      view.show();
      QApplication::processEvents();
      QWidget* port = view.viewport();
      QImage image(port->size(), QImage::Format_ARGB32_Premultiplied);
      image.fill(Qt::magenta);
      port->render(&image, QPoint(), c.part.isEmpty() ? QRegion(port->rect()) : QRegion(c.part),
                   QWidget::DrawChildren);
      return image;
    };
    QTableView qt;
    LinedTable ours;
    EXPECT_EQ(paint(ours), paint(qt));
  }
}
