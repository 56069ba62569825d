#include "platform/tablecells.h"

#include <QApplication>
#include <QFont>
#include <QHash>
#include <QPaintEvent>
#include <QPainter>
#include <QStaticText>
#include <QStyle>
#include <QTextBoundaryFinder>
#include <QTextLayout>
#include <QtMath>
#include <limits>

namespace yl {

namespace {
// Laid-out texts kept at most; a grid scrolled through a million distinct serials starts
// afresh now and then.
constexpr qsizetype kKeptTexts = 8192;

bool oneLine(const QString& text) {
  for (const QChar c : text)
    if (c == QLatin1Char('\n') || c == QLatin1Char('\r') || c == QChar::LineSeparator ||
        c == QChar::ParagraphSeparator || c == QLatin1Char('\t'))
      return false;
  return true;
}
// A text laid out in one line, and the width its letters take (as a table lays it out: spaces
// at its end do not count).
struct LaidOut {
  QStaticText text;
  qreal width = 0;
  // The text may break onto another line (a space, between Chinese characters ...); a number
  // may not, so a wrapping table shows it on one line, cut off at the cell's edge.
  bool breaks = false;
};

bool canBreak(const QString& text) {
  QTextBoundaryFinder lines(QTextBoundaryFinder::Line, text);
  for (qsizetype at = lines.toNextBoundary(); at > 0 && at < text.size(); at = lines.toNextBoundary())
    if (lines.boundaryReasons() & QTextBoundaryFinder::BreakOpportunity) return true;
  return false;
}

// A text laid out in a font, from the texts kept for that font.
const LaidOut& laidOut(const QString& text, const QFont& font) {
  // Kept for the program's life and never destroyed: no font is let go after the
  // application object has gone.
  static auto* texts = new QHash<QString, LaidOut>;
  static auto* kept = new QFont;
  if (font != *kept || texts->size() >= kKeptTexts) {
    texts->clear();
    *kept = font;
  }
  auto it = texts->find(text);
  if (it == texts->end()) {
    LaidOut out;
    out.text.setText(text);
    out.text.setTextFormat(Qt::PlainText);
    out.text.prepare(QTransform(), font);
    QTextLayout layout(text, font);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    line.setLineWidth(std::numeric_limits<int>::max() / 256);
    out.width = line.naturalTextWidth();
    layout.endLayout();
    out.breaks = canBreak(text);
    it = texts->insert(text, out);
  }
  return *it;
}

}  // namespace

void CellDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                         const QModelIndex& index) const {
  QStyleOptionViewItem opt = option;
  initStyleOption(&opt, index);
  const QWidget* widget = opt.widget;
  QStyle* style = widget ? widget->style() : QApplication::style();
  const bool plain = !(opt.features & QStyleOptionViewItem::HasDecoration) &&
                     !(opt.state & (QStyle::State_HasFocus | QStyle::State_Editing)) &&
                     opt.direction == Qt::LeftToRight && oneLine(opt.text) &&
                     painter->transform().type() <= QTransform::TxTranslate;
  // As the style places the text: inside the focus frame's margin, aligned as the cell says.
  const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
  // A tick box comes first, centred in its own width and the box's margins.
  QRect box;
  QRect cell = opt.rect;
  if (opt.features & QStyleOptionViewItem::HasCheckIndicator) {
    const QSize size(style->pixelMetric(QStyle::PM_IndicatorWidth, &opt, widget),
                     style->pixelMetric(QStyle::PM_IndicatorHeight, &opt, widget));
    const QRect room(cell.x(), cell.y(), size.width() + 2 * margin, cell.height());
    box = QStyle::alignedRect(opt.direction, Qt::AlignCenter, size, room);
    cell.setLeft(room.right() + 1);
  }
  const QRect textRect = cell.adjusted(margin, 0, -margin, 0);
  const LaidOut* text = nullptr;
  if (plain && !opt.text.isEmpty()) {
    text = &laidOut(opt.text, opt.font);
    // A text cut short with "…", or wrapped onto more lines, is left to the style (the
    // check lists' numbers beside a tick box are cut off, on one line, as every other text).
    if (text->width > textRect.width() && (opt.textElideMode != Qt::ElideNone ||
                                           ((opt.features & QStyleOptionViewItem::WrapText) && text->breaks)))
      text = nullptr;
  }
  if (!plain || (!opt.text.isEmpty() && !text)) {
    QStyledItemDelegate::paint(painter, option, index);
    return;
  }
  ++fast_;
  painter->save();
  painter->setClipRect(opt.rect);
  // The style paints a cell's panel only when it is selected or has a colour of its own.
  if ((opt.state & (QStyle::State_Selected | QStyle::State_MouseOver)) ||
      opt.backgroundBrush.style() != Qt::NoBrush)
    style->drawPrimitive(QStyle::PE_PanelItemViewItem, &opt, painter, widget);
  if (box.isValid()) {
    QStyleOptionViewItem tick(opt);
    tick.rect = box;
    tick.state = tick.state & ~QStyle::State_HasFocus;
    tick.state |= opt.checkState == Qt::Checked            ? QStyle::State_On
                  : opt.checkState == Qt::PartiallyChecked ? QStyle::State_NoChange
                                                           : QStyle::State_Off;
    style->drawPrimitive(QStyle::PE_IndicatorItemViewItemCheck, &tick, painter, widget);
  }
  if (text) {
    QPalette::ColorGroup group = (opt.state & QStyle::State_Enabled) ? QPalette::Normal : QPalette::Disabled;
    if (group == QPalette::Normal && !(opt.state & QStyle::State_Active)) group = QPalette::Inactive;
    painter->setPen(opt.palette.color(
        group, (opt.state & QStyle::State_Selected) ? QPalette::HighlightedText : QPalette::Text));
    painter->setFont(opt.font);
    // Up and down the line is placed whole; along it the letters start where the line's own
    // alignment puts them, to the fraction of a pixel.
    const QSizeF size = text->text.size();
    const int top = QStyle::alignedRect(opt.direction, opt.displayAlignment & Qt::AlignVertical_Mask,
                                        QSize(textRect.width(), qCeil(size.height())), textRect)
                        .top();
    const Qt::Alignment along = QStyle::visualAlignment(opt.direction, opt.displayAlignment);
    qreal x = textRect.left();
    if (along & Qt::AlignRight)
      x += textRect.width() - text->width;
    else if (along & Qt::AlignHCenter)
      x += (textRect.width() - text->width) / 2;
    painter->drawStaticText(QPointF(x, top), text->text);
  }
  painter->restore();
}

LinedTable::LinedTable(QWidget* parent) : QTableView(parent) {
  // The table keeps its one-pixel gaps between the cells but draws nothing in them.
  setGridStyle(Qt::NoPen);
}

void LinedTable::paintEvent(QPaintEvent* event) {
  QTableView::paintEvent(event);
  const QHeaderView* across = horizontalHeader();
  const QHeaderView* down = verticalHeader();
  if (!showGrid() || across->count() == 0 || down->count() == 0) return;
  QStyleOptionViewItem option;
  initViewItemOption(&option);
  const QColor colour =
      QColor::fromRgba(static_cast<QRgb>(style()->styleHint(QStyle::SH_Table_GridLineColor, &option, this)));
  const bool ltr = isLeftToRight();
  // Lines run to the last column's and the last row's edge, as the table's do.
  const int width = across->length() - across->offset();
  const int bottom = down->length() - down->offset() - 1;
  QPainter painter(viewport());
  for (QRect area : event->region()) {
    if (ltr)
      area.setRight(std::min(area.right(), width - 1));
    else
      area.setLeft(std::max(area.left(), viewport()->width() - width));
    area.setBottom(std::min(area.bottom(), bottom));
    if (!area.isValid()) continue;
    int first = down->visualIndexAt(area.top());
    int last = down->visualIndexAt(area.bottom());
    if (last < 0) last = down->count() - 1;
    if (first < 0 || first > last) continue;
    for (int v = first; v <= last; ++v) {
      const int row = down->logicalIndex(v);
      if (down->isSectionHidden(row)) continue;
      const int y = rowViewportPosition(row) + rowHeight(row) - 1;
      painter.fillRect(QRect(area.left(), y, area.width(), 1), colour);
    }
    int from = across->visualIndexAt(ltr ? area.left() : area.right());
    int to = across->visualIndexAt(ltr ? area.right() : area.left());
    if (from < 0) from = 0;
    if (to < 0) to = across->count() - 1;
    for (int v = from; v <= to; ++v) {
      const int column = across->logicalIndex(v);
      if (across->isSectionHidden(column)) continue;
      const int x = columnViewportPosition(column) + (ltr ? columnWidth(column) - 1 : 0);
      painter.fillRect(QRect(x, area.top(), 1, area.height()), colour);
    }
  }
}

QSize TitleHeader::sectionSizeFromContents(int logicalIndex) const {
  const QAbstractItemModel* m = model();
  // A title with a size, a font or an icon of its own is measured as Qt measures it.
  if (!m || m->headerData(logicalIndex, orientation(), Qt::SizeHintRole).isValid() ||
      m->headerData(logicalIndex, orientation(), Qt::FontRole).isValid() ||
      m->headerData(logicalIndex, orientation(), Qt::DecorationRole).isValid())
    return QHeaderView::sectionSizeFromContents(logicalIndex);
  // By the font, style and arrow it is measured with, and the title.
  static QHash<QString, QSize> sizes;
  if (sizes.size() >= kKeptTexts) sizes.clear();
  const QString key = font().key() + QLatin1Char('|') + QString::number(reinterpret_cast<quintptr>(style())) +
                      QLatin1Char('|') + QString::number(orientation()) +
                      QString::number(isSortIndicatorShown()) + QLatin1Char('|') +
                      m->headerData(logicalIndex, orientation(), Qt::DisplayRole).toString();
  auto it = sizes.constFind(key);
  if (it == sizes.cend()) it = sizes.insert(key, QHeaderView::sectionSizeFromContents(logicalIndex));
  return *it;
}

}  // namespace yl
