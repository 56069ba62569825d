#pragma once
// What makes the program's tables (data grids, check lists) quick to show.
//
// CellDelegate paints the cells. A cell of one line of text (after its tick box, if it has
// one) is drawn from a text laid out once and kept per distinct text, so painting a screen of
// a wide grid does not shape every cell's Chinese text again; anything else (an icon, several
// lines, a text too wide that would be cut short with "…" or wrapped, the focused cell) is
// painted as Qt paints it. Backgrounds, selection, colours, tick boxes and alignment are the
// style's own, placed where the style places them. The laid-out texts are shared by every
// table: a window opened again finds its dates, names and prices ready.
//
// LinedTable fills its grid lines as strips one pixel wide where the table would draw them:
// the painter sets a line pixel by pixel, which costs a full screen of a wide grid about a
// millisecond on every paint.
#include <QHeaderView>
#include <QStyledItemDelegate>
#include <QTableView>

namespace yl {

class CellDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

  // Cells painted the short way since the delegate was made (for tests).
  long long fastCells() const { return fast_; }

 private:
  mutable long long fast_ = 0;
};

class LinedTable : public QTableView {
 public:
  explicit LinedTable(QWidget* parent = nullptr);

 protected:
  void paintEvent(QPaintEvent* event) override;
};

// Column titles measured once: the size of a title depends only on its text, the font, the
// style and whether a sort arrow may show, and is kept for every table, so a window with a
// wide grid does not measure its twenty-odd titles again on every load and every opening.
class TitleHeader : public QHeaderView {
 public:
  using QHeaderView::QHeaderView;

 protected:
  QSize sectionSizeFromContents(int logicalIndex) const override;
};

}  // namespace yl
