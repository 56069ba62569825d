#include "platform/report.h"

#include <QDate>
#include <QDateTime>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImage>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QSqlField>
#include <QTextLayout>
#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <tuple>

#include "core/numbers.h"

namespace yl {

// ---- text boxes and bands ----

TextBox& TextBox::size(double points) {
  font.setPointSizeF(points);
  return *this;
}
TextBox& TextBox::bold(bool on) {
  font.setBold(on);
  return *this;
}
TextBox& TextBox::left() {
  align = (align & ~Qt::AlignHorizontal_Mask) | Qt::AlignLeft;
  return *this;
}
TextBox& TextBox::center() {
  align = (align & ~Qt::AlignHorizontal_Mask) | Qt::AlignHCenter;
  return *this;
}
TextBox& TextBox::right() {
  align = (align & ~Qt::AlignHorizontal_Mask) | Qt::AlignRight;
  return *this;
}
TextBox& TextBox::framed(unsigned sides) {
  frame = sides;
  return *this;
}
TextBox& TextBox::growing(bool on) {
  grow = on;
  if (on) align = (align & ~Qt::AlignVertical_Mask) | Qt::AlignTop;
  return *this;
}
TextBox& TextBox::singleLine() {
  wrap = false;
  return *this;
}
TextBox& TextBox::asWritten() {
  literal = true;
  return *this;
}

Band::Band(BandKind kind, double heightMm, double contentWidthMm, QFont font)
    : kind_(kind), height_(heightMm), width_(contentWidthMm), font_(std::move(font)) {}

TextBox& Band::text(double x, double y, double w, double h, const QString& text) {
  TextBox b;
  b.mm = QRectF(x, y, w, h);
  b.text = text;
  b.font = font_;
  boxes_.push_back(std::move(b));
  return boxes_.back();
}

TextBox& Band::line(double y, double h, const QString& text) {
  return this->text(0, y, width_, h, text);
}

// ---- the report ----

namespace {

QFont defaultFont() {
  QFont f;
  f.setFamilies(QGuiApplication::font().families());  // the rare characters' font after the first
  f.setPointSizeF(9);
  // Unhinted glyphs scale exactly with the device, so what was measured is what prints.
  f.setHintingPreference(QFont::PreferNoHinting);
  return f;
}

}  // namespace

Report::Report(QSizeF paperMm, bool roll) : paper_(paperMm), roll_(roll), font_(defaultFont()) {}

Report Report::roll(double widthMm) {
  return Report(QSizeF(widthMm, 0), true);
}

Report Report::sheet(QPageSize::PageSizeId size, QPageLayout::Orientation orientation) {
  QSizeF mm = QPageSize(size).size(QPageSize::Millimeter);
  if (orientation == QPageLayout::Landscape) mm.transpose();
  Report r(mm, false);
  r.setMargins(15, 15, 15, 15);
  return r;
}

Report& Report::setMargins(double left, double top, double right, double bottom) {
  left_ = left;
  top_ = top;
  right_ = right;
  bottom_ = bottom;
  return *this;
}

Report& Report::setTitle(const QString& title) {
  title_ = title;
  return *this;
}

Report& Report::setFont(const QFont& font) {
  font_ = font;
  font_.setHintingPreference(QFont::PreferNoHinting);
  return *this;
}

Band& Report::addBand(BandKind kind, double heightMm, int list) {
  bands_.emplace_back(kind, heightMm, contentWidth(), font_);
  bands_.back().list_ = list;
  return bands_.back();
}

Band& Report::band(BandKind kind, double heightMm) {
  const bool ofList =
      kind == BandKind::ListHeader || kind == BandKind::Detail || kind == BandKind::ListFooter;
  if (!ofList) return addBand(kind, heightMm, -1);
  if (lists_.empty()) lists_.emplace_back();
  return addBand(kind, heightMm, 0);
}

ListSection Report::list() {
  lists_.emplace_back();
  return ListSection(this, int(lists_.size()) - 1);
}

Band& ListSection::band(BandKind kind, double heightMm) {
  return report_->addBand(kind, heightMm, index_);
}

ListSection& ListSection::setRows(RowSource rows) {
  report_->lists_[size_t(index_)] = std::move(rows);
  return *this;
}

RowSource RowSource::of(std::vector<QVariantMap> rows) {
  auto shared = std::make_shared<const std::vector<QVariantMap>>(std::move(rows));
  return {qsizetype(shared->size()), [shared](qsizetype i) { return (*shared)[size_t(i)]; }};
}

RowSource RowSource::of(const std::vector<QSqlRecord>& records) {
  std::vector<QVariantMap> rows;
  rows.reserve(records.size());
  for (const QSqlRecord& rec : records) {
    QVariantMap m;
    for (int i = 0; i < rec.count(); ++i) m.insert(rec.fieldName(i), rec.value(i));
    rows.push_back(std::move(m));
  }
  return of(std::move(rows));
}

Report& Report::setRows(RowSource rows) {
  if (lists_.empty()) lists_.emplace_back();
  lists_.front() = std::move(rows);
  return *this;
}

Report& Report::setRows(std::vector<QVariantMap> rows) {
  return setRows(RowSource::of(std::move(rows)));
}

Report& Report::setRows(const std::vector<QSqlRecord>& records) {
  return setRows(RowSource::of(records));
}

Report& Report::setValue(const QString& name, const QVariant& value) {
  values_.insert(name, value);
  return *this;
}

QString reportText(const QVariant& v) {
  if (!v.isValid() || v.isNull()) return {};
  switch (v.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
      return numText(v.toDouble());
    case QMetaType::QDate:
      return v.toDate().toString(QStringLiteral("yyyy-MM-dd"));
    case QMetaType::QDateTime:
      return v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    default:
      return v.toString();
  }
}

bool isFigure(const QString& text) {
  static const QRegularExpression re(QStringLiteral("^[-+]?\\d[\\d.,:/-]*%?$"));
  return re.match(text.trimmed()).hasMatch();
}

namespace {

constexpr double kMeasureDotsPerMm = 10;  // 254 dpi: measurements in tenths of a millimetre
constexpr double kFramePadMm = 0.8;       // text inside a frame keeps off its lines
constexpr double kLegiblePt = 5.5;        // a figure that may wrap steps down no further
constexpr double kSmallestPt = 2;         // nor any text in a row of fixed height
constexpr double kTouchMm = 0.05;         // boxes this close stand against each other

// The device every text is measured on, at kMeasureDotsPerMm.
QPaintDevice* measureDevice() {
  static QImage ref = [] {
    QImage img(1, 1, QImage::Format_RGB32);
    const int dpm = int(std::lround(kMeasureDotsPerMm * 1000));
    img.setDotsPerMeterX(dpm);
    img.setDotsPerMeterY(dpm);
    return img;
  }();
  return &ref;
}

double lineHeightMm(const QFont& font) {
  return QFontMetricsF(font, measureDevice()).lineSpacing() / kMeasureDotsPerMm;
}

const QRegularExpression& nameRef() {
  static const QRegularExpression re(QStringLiteral("\\[([^\\[\\]]+)\\]"));
  return re;
}

// Where a box is filled: its row and that row's number in its list, the list, the page.
struct FillContext {
  const QVariantMap* row = nullptr;
  qsizetype rowNo = 0;  // 1-based; 0 outside a list's rows
  int list = -1;
  int page = 0;   // 1-based; 0 while only measuring
  int pages = 0;  // 0 while not yet known
  std::function<double(int list, const QString& field)> sum;
};

QString fill(const TextBox& box, const QVariantMap& values, const FillContext& c) {
  if (box.literal) return box.text;
  QString out;
  qsizetype last = 0;
  auto it = nameRef().globalMatch(box.text);
  while (it.hasNext()) {
    const auto m = it.next();
    out += QStringView(box.text).mid(last, m.capturedStart() - last);
    const QString name = m.captured(1);
    if (c.row && c.row->contains(name))
      out += reportText(c.row->value(name));
    else if (values.contains(name))
      out += reportText(values.value(name));
    else if (name == QLatin1String("#row") && c.rowNo > 0)
      out += QString::number(c.rowNo);
    else if (name == QLatin1String("#page") && c.page > 0)
      out += QString::number(c.page);
    else if (name == QLatin1String("#pages") && c.pages > 0)
      out += QString::number(c.pages);
    else if (name.startsWith(QLatin1String("#sum:")) && c.sum)
      out += numText(c.sum(c.list, name.mid(5)));
    else
      out += m.captured(0);  // unknown names stay as written
    last = m.capturedEnd();
  }
  out += QStringView(box.text).mid(last);
  return out;
}

// The lines a text prints as in a box `widthMm` wide, broken once here so that every device
// draws the same lines whatever its resolution does to the glyph widths.
QStringList breakLines(const QString& text, const QFont& font, double widthMm, bool wrap, QPaintDevice* ref) {
  QString plain = text;
  plain.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
  QStringList out;
  for (const QString& para : plain.split(QLatin1Char('\n'))) {
    if (!wrap || para.isEmpty()) {
      out << para;
      continue;
    }
    QTextLayout tl(para, font, ref);
    QTextOption opt;
    opt.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    tl.setTextOption(opt);
    tl.beginLayout();
    for (QTextLine line = tl.createLine(); line.isValid(); line = tl.createLine()) {
      line.setLineWidth(widthMm * kMeasureDotsPerMm);
      QString piece = para.mid(line.textStart(), line.textLength());
      while (line.textStart() + line.textLength() < para.size() && !piece.isEmpty() && piece.back().isSpace())
        piece.chop(1);  // the space a line broke at
      out << piece;
    }
    tl.endLayout();
  }
  return out;
}

// Where the layout stands: in list `list` (lists().size() = after the last list) at `row`,
// before its heading, in its rows, or before its closing band.
struct Cursor {
  enum Phase { Heading, Rows, Closing };
  int list = 0;
  qsizetype row = 0;
  Phase phase = Heading;
};

}  // namespace

double textWidthMm(const QFont& font, const QString& text) {
  return QFontMetricsF(font, measureDevice()).horizontalAdvance(text) / kMeasureDotsPerMm;
}

QRectF lineRect(const PlacedText& t, qsizetype line) {
  const double block = double(t.lines.size()) * t.lineMm;
  double top = t.mm.top();
  if (t.align & Qt::AlignBottom)
    top = t.mm.bottom() - block;
  else if (t.align & Qt::AlignVCenter)
    top = t.mm.top() + (t.mm.height() - block) / 2;
  const QString& text = t.lines.at(line);
  const double width = textWidthMm(t.font, text);
  const double left = t.mm.left() + t.padLeft, room = t.mm.width() - t.padLeft - t.padRight;
  double x = left;
  if (t.align & Qt::AlignRight)
    x = left + room - width;
  else if (t.align & Qt::AlignHCenter)
    x = left + (room - width) / 2;
  return QRectF(x, top + double(line) * t.lineMm, width, t.lineMm);
}

struct ReportLayout::Impl {
  explicit Impl(const Report& r) : r(r) {
    lists.resize(size_t(r.listCount()));
    for (const Band& b : r.bands()) {
      if (b.list() < 0) {
        own[b.kind()].push_back(&b);
        continue;
      }
      List& l = lists[size_t(b.list())];
      if (b.kind() == BandKind::ListHeader) l.heading.push_back(&b);
      if (b.kind() == BandKind::Detail) l.detail.push_back(&b);
      if (b.kind() == BandKind::ListFooter) l.closing.push_back(&b);
    }
    // On roll paper every row is as tall as its content: a slip is never paginated.
    for (List& l : lists) {
      l.fixed = !r.isRoll();
      l.rowHeight = 0;
      for (const Band* b : l.detail) {
        l.rowHeight += b->height();
        for (const TextBox& box : b->boxes()) l.fixed = l.fixed && !box.grow;
      }
    }
    widenFigureColumns();
    plan();
  }

  struct List {
    std::vector<const Band*> heading, detail, closing;
    bool fixed = true;  // no growing box in a row: every row is rowHeight high
    double rowHeight = 0;
  };

  // ---- measuring ----

  // A box as it is filled and fitted: its text, lines and font, where it stands in its band
  // once the boxes above it grew, and how tall it is.
  struct BoxFit {
    QString text;
    QStringList lines;
    QFont font;
    double lineMm = 0;
    double y = 0, height = 0;
    double padLeft = 0, padRight = 0;
  };
  struct BandFit {
    double height = 0;
    std::vector<BoxFit> boxes;
  };

  // The lines of `text` in a box `room` mm wide, and the font that lets them fit. A text
  // wraps; one its template keeps on a line, and a figure, first step down (a text to three
  // quarters of its size, a figure to the smallest legible size) and wrap only when that is
  // not enough. Where the box cannot grow, any text steps down until its lines fit its height.
  void fitText(const TextBox& box, BoxFit& f, double room, double height, bool mayGrow) const {
    const bool empty = f.text.trimmed().isEmpty();
    const bool figure = isFigure(f.text);
    const double start = f.font.pointSizeF();
    const bool wrap = !figure && box.wrap;
    double floorPt = kSmallestPt;
    if (mayGrow) floorPt = figure ? kLegiblePt : box.wrap ? start : std::max(kLegiblePt, start * 0.75);
    double size = start;
    while (true) {
      f.lines = breakLines(f.text, f.font, room, wrap, measureDevice());
      f.lineMm = lineHeightMm(f.font);
      if (empty) break;
      double widest = 0;
      for (const QString& l : f.lines) widest = std::max(widest, textWidthMm(f.font, l));
      const bool wide = widest > room + 1e-6;
      const bool tall = !mayGrow && double(f.lines.size()) * f.lineMm > height + 1e-6;
      if (!wide && !tall) break;
      if (size <= floorPt + 1e-9) {
        if (mayGrow && !wrap) {
          // No size that stays legible holds it on one line: a text wraps at its own size,
          // a figure at the smallest.
          if (!figure) f.font.setPointSizeF(start);
          f.lines = breakLines(f.text, f.font, room, true, measureDevice());
          f.lineMm = lineHeightMm(f.font);
        }
        break;
      }
      double next = size - 0.25;
      if (wide && widest > 0) next = std::min(next, std::floor(size * room / widest * 20) / 20);
      size = std::max(next, floorPt);
      f.font.setPointSizeF(size);
    }
    double h = height;
    if (!empty) {
      const double need = double(f.lines.size()) * f.lineMm;
      if (box.grow)
        h = std::max(h, need + 0.5);
      else if (mayGrow)
        h = std::max(h, need);
    }
    f.height = h;
  }

  // Where a box stands in its band: as its template placed it, or where a list's figures
  // moved it (widenFigureColumns).
  const QRectF& rectOf(const TextBox& box) const {
    auto it = moved.find(&box);
    return it == moved.end() ? box.mm : it->second;
  }

  static bool overlaps(double a0, double a1, double b0, double b1) {
    return a0 < b1 - kTouchMm && b0 < a1 - kTouchMm;
  }

  // The room box `i` keeps off its sides: off a frame's lines, and half a space off a box
  // standing against either side.
  std::pair<double, double> padsOf(const Band& band, size_t i) const {
    const auto& boxes = band.boxes();
    const TextBox& box = boxes[i];
    const QRectF& a = rectOf(box);
    const double frame = box.frame != NoFrame ? kFramePadMm : 0;
    const double half = textWidthMm(box.font, QStringLiteral(" ")) / 2;
    bool leftTouch = false, rightTouch = false;
    for (size_t j = 0; j < boxes.size(); ++j) {
      if (j == i) continue;
      const QRectF& b = rectOf(boxes[j]);
      if (!overlaps(a.top(), a.bottom(), b.top(), b.bottom())) continue;
      if (b.left() < a.left() && b.right() > a.left() - kTouchMm) leftTouch = true;
      if (b.right() > a.right() && b.left() < a.right() + kTouchMm) rightTouch = true;
    }
    return {std::max(frame, leftTouch ? half : 0.0), std::max(frame, rightTouch ? half : 0.0)};
  }

  // Every box of a band filled, fitted and moved down below the boxes above it that grew.
  BandFit fitBand(const Band& band, const FillContext& c) const {
    const auto& boxes = band.boxes();
    const bool mayGrow =
        !(band.kind() == BandKind::Detail && band.list() >= 0 && lists[size_t(band.list())].fixed);
    BandFit out;
    out.boxes.resize(boxes.size());
    for (size_t i = 0; i < boxes.size(); ++i) {
      const TextBox& box = boxes[i];
      const QRectF& at = rectOf(box);
      BoxFit& f = out.boxes[i];
      f.text = fill(box, r.values(), c);
      f.font = box.font;
      std::tie(f.padLeft, f.padRight) = padsOf(band, i);
      fitText(box, f, at.width() - f.padLeft - f.padRight, at.height(), mayGrow);
    }
    // A box moves down by as much as the boxes above it (and over its width) grew.
    std::vector<double> shift(boxes.size(), 0);
    double bottom = band.height();
    for (size_t i = 0; i < boxes.size(); ++i) {
      const QRectF& a = rectOf(boxes[i]);
      for (size_t j = 0; j < boxes.size(); ++j) {
        const QRectF& b = rectOf(boxes[j]);
        if (j == i || b.bottom() > a.top() + 1e-6 || !overlaps(a.left(), a.right(), b.left(), b.right()))
          continue;
        shift[i] = std::max(shift[i], shift[j] + out.boxes[j].height - b.height());
      }
    }
    for (size_t i = 0; i < boxes.size(); ++i) {
      out.boxes[i].y = rectOf(boxes[i]).y() + shift[i];
      bottom = std::max(bottom, out.boxes[i].y + out.boxes[i].height);
    }
    // A ruled cell that reaches the band's foot grows with its row, so the row's rules meet.
    for (size_t i = 0; i < boxes.size(); ++i)
      if (boxes[i].frame != NoFrame && rectOf(boxes[i]).bottom() >= band.height() - 1e-6)
        out.boxes[i].height = std::max(out.boxes[i].height, bottom - out.boxes[i].y);
    out.height = bottom;
    return out;
  }

  // A column of figures too wide for its font on some row widens at the expense of the
  // nearest column of text to its left (which keeps at least 60 % of its width and wraps), the
  // columns between moving left with it; the headings over those columns move alike. Rows
  // whose height grows with their content are read here once; rows of one height are not.
  void widenFigureColumns() {
    for (size_t li = 0; li < lists.size(); ++li) {
      const List& l = lists[li];
      if (l.fixed) continue;
      const RowSource& src = r.listRows(int(li));
      std::vector<const Band*> heads = l.heading;
      auto ph = own.find(BandKind::PageHeader);
      if (ph != own.end()) heads.insert(heads.end(), ph->second.begin(), ph->second.end());
      for (const Band* band : l.detail) {
        const auto& boxes = band->boxes();
        std::vector<double> need(boxes.size(), 0);
        std::vector<bool> text(boxes.size(), false);
        for (qsizetype row = 0; row < src.count; ++row) {
          const QVariantMap values = src.row(row);
          const FillContext c = context(&values, row + 1, int(li));
          for (size_t k = 0; k < boxes.size(); ++k) {
            const QString t = fill(boxes[k], r.values(), c);
            if (t.trimmed().isEmpty()) continue;
            if (isFigure(t))
              need[k] = std::max(need[k], textWidthMm(boxes[k].font, t));
            else
              text[k] = true;
          }
        }
        std::vector<size_t> order(boxes.size());
        for (size_t k = 0; k < order.size(); ++k) order[k] = k;
        std::sort(order.begin(), order.end(),
                  [&](size_t a, size_t b) { return boxes[a].mm.x() < boxes[b].mm.x(); });
        // What each figure column lacks (room for it at four fifths of its size: its font steps
        // down the rest), and the text column it takes it from: the nearest to its left, across
        // columns of figures.
        std::vector<double> lack(boxes.size(), 0);
        std::vector<const TextBox*> donor(boxes.size(), nullptr);
        std::map<const TextBox*, double> asked;
        for (size_t k : order) {
          const auto [padLeft, padRight] = padsOf(*band, k);
          const QRectF& at = boxes[k].mm;
          lack[k] = need[k] > 0 ? need[k] * 0.8 + padLeft + padRight - at.width() : 0;
          if (lack[k] <= 1e-6) continue;
          for (size_t j : order) {
            const QRectF& d = boxes[j].mm;
            if (j == k || !text[j] || d.right() > at.left() + kTouchMm ||
                !overlaps(d.top(), d.bottom(), at.top(), at.bottom()))
              continue;
            if (!donor[k] || d.right() > donor[k]->mm.right()) donor[k] = &boxes[j];
          }
          if (donor[k]) asked[donor[k]] += lack[k];
        }
        // A text column keeps 60 % of its width; what it gives is shared in proportion.
        for (size_t k : order) {
          if (!donor[k]) continue;
          const double spare = donor[k]->mm.width() * 0.4;
          const double give = lack[k] * std::min(1.0, spare / asked[donor[k]]);
          // Every edge from the text column's right to the figure column's left moves left.
          const double from = rectOf(*donor[k]).right() - kTouchMm, to = rectOf(boxes[k]).left() + kTouchMm;
          const auto shiftEdges = [&](const Band& b) {
            for (const TextBox& box : b.boxes()) {
              QRectF e = rectOf(box);
              double left = e.left(), right = e.right();
              if (left >= from && left <= to) left -= give;
              if (right >= from && right <= to) right -= give;
              if (left == e.left() && right == e.right()) continue;
              e.setLeft(left);
              e.setRight(right);
              moved[&box] = e;
            }
          };
          shiftEdges(*band);
          for (const Band* h : heads) shiftEdges(*h);
        }
      }
    }
  }

  FillContext context(const QVariantMap* row, qsizetype rowNo, int list) const {
    FillContext c;
    c.row = row;
    c.rowNo = rowNo;
    c.list = list;
    c.page = page_ + 1;
    c.pages = int(starts.size());
    c.sum = [this](int l, const QString& field) { return sumOf(l, field); };
    return c;
  }

  // A band's height as filled here; a band whose texts are those it was last measured with
  // keeps that height, so that headings and footers are fitted once, not once a page. On a
  // sheet a sum is measured as the widest sum there could be: pages are planned without
  // reading the rows, and a band is placed as tall as it was planned.
  double bandHeight(const Band& band, FillContext c) const {
    if (!r.isRoll()) c.sum = [](int, const QString&) { return -99999999999.99; };
    QStringList texts;
    texts.reserve(qsizetype(band.boxes().size()));
    for (const TextBox& box : band.boxes()) texts << fill(box, r.values(), c);
    auto it = measured.find(&band);
    if (it != measured.end() && it->second.first == texts) return it->second.second;
    const double h = fitBand(band, c).height;
    measured[&band] = {texts, h};
    return h;
  }

  double heightOf(const std::vector<const Band*>& bands, const FillContext& c,
                  bool repeatedOnly = false) const {
    double h = 0;
    for (const Band* b : bands)
      if (!repeatedOnly || b->repeats()) h += bandHeight(*b, c);
    return h;
  }

  double ownHeight(BandKind kind) const {
    auto it = own.find(kind);
    return it == own.end() ? 0 : heightOf(it->second, context(nullptr, 0, -1));
  }

  // The sum of a field over one list's rows, or over every list's (list -1); read once.
  double sumOf(int list, const QString& field) const {
    const auto key = std::make_pair(list, field);
    auto it = sums.find(key);
    if (it != sums.end()) return it->second;
    double total = 0;
    for (int l = 0; l < int(lists.size()); ++l) {
      if (list >= 0 && l != list) continue;
      const RowSource& src = r.listRows(l);
      for (qsizetype i = 0; i < src.count; ++i) total += src.row(i).value(field).toDouble();
    }
    total = roundMoney(total);
    sums.emplace(key, total);
    return total;
  }

  // ---- placing ----

  void place(const Band& band, const FillContext& c) {
    if (!out) {
      y += bandHeight(band, c);
      return;
    }
    BandFit fit = fitBand(band, c);
    if (!r.isRoll()) fit.height = std::max(fit.height, bandHeight(band, c));
    for (size_t i = 0; i < band.boxes().size(); ++i) {
      const TextBox& box = band.boxes()[i];
      BoxFit& f = fit.boxes[i];
      PlacedText t;
      t.text = std::move(f.text);
      t.lines = std::move(f.lines);
      t.lineMm = f.lineMm;
      const QRectF& at = rectOf(box);
      t.mm = QRectF(r.leftMargin() + at.x(), y + f.y, at.width(), f.height);
      t.font = f.font;
      t.align = box.align;
      t.frame = box.frame;
      t.padLeft = f.padLeft;
      t.padRight = f.padRight;
      out->items.push_back(std::move(t));
    }
    y += fit.height;
  }

  void placeAll(const std::vector<const Band*>& bands, const FillContext& c, bool repeatedOnly = false) {
    for (const Band* b : bands)
      if (!repeatedOnly || b->repeats()) place(*b, c);
  }

  void placeOwn(BandKind kind) {
    auto it = own.find(kind);
    if (it != own.end()) placeAll(it->second, context(nullptr, 0, -1));
  }

  // Lays out (into `out`, or only measures when it is null) the page that starts at `c`;
  // returns where the next page starts, and whether everything has been placed.
  Cursor fillPage(int index, Cursor c, bool& done) {
    page_ = index;
    done = false;
    y = r.topMargin();
    const bool roll = r.isRoll();
    const double limit = roll ? std::numeric_limits<double>::infinity()
                              : r.paperHeight() - r.bottomMargin() - ownHeight(BandKind::PageFooter);
    if (index == 0) placeOwn(BandKind::Title);
    placeOwn(BandKind::PageHeader);
    bool placed = false;  // anything below the page header: a full page always takes one band
    bool firstOnPage = true;
    const auto fits = [&](double h) { return !placed || y + h <= limit + 1e-9; };
    while (true) {
      if (c.list >= int(lists.size())) {
        if (ownHeight(BandKind::Summary) > 0 && !fits(ownHeight(BandKind::Summary))) break;
        placeOwn(BandKind::Summary);
        done = true;
        break;
      }
      const List& l = lists[size_t(c.list)];
      const RowSource& src = r.listRows(c.list);
      if (c.phase == Cursor::Heading) {
        const double h = heightOf(l.heading, context(nullptr, 0, c.list));
        // A heading stays with the list's first row.
        double first = 0;
        if (src.count > 0 && !l.detail.empty()) {
          const QVariantMap row0 = l.fixed ? QVariantMap() : src.row(0);
          first = l.fixed ? l.rowHeight : heightOf(l.detail, context(&row0, 1, c.list));
        }
        if (!fits(h + first)) break;
        placeAll(l.heading, context(nullptr, 0, c.list));
        placed = placed || h > 0;
        c.phase = Cursor::Rows;
        firstOnPage = false;
        continue;
      }
      if (c.phase == Cursor::Rows) {
        if (c.row >= src.count || l.detail.empty()) {
          c.row = src.count;
          c.phase = Cursor::Closing;
          continue;
        }
        if (firstOnPage) {  // the list runs on from the page before: its repeated heading first
          placeAll(l.heading, context(nullptr, 0, c.list), true);
          firstOnPage = false;
        }
        if (l.fixed && !out) {
          // Measuring rows of one height needs no row: count how many fit.
          qsizetype n = l.rowHeight > 0 ? qsizetype(std::floor((limit - y + 1e-9) / l.rowHeight)) : src.count;
          if (n <= 0 && !placed) n = 1;
          n = std::min(n, src.count - c.row);
          if (n <= 0) break;
          y += double(n) * l.rowHeight;
          c.row += n;
          placed = true;
          if (c.row < src.count) break;
          continue;
        }
        const QVariantMap row = src.row(c.row);
        const FillContext fc = context(&row, c.row + 1, c.list);
        const double h = l.fixed ? l.rowHeight : heightOf(l.detail, fc);
        if (!fits(h)) break;
        placeAll(l.detail, fc);
        placed = true;
        ++c.row;
        continue;
      }
      const double h = heightOf(l.closing, context(nullptr, 0, c.list));
      if (h > 0 && !fits(h)) break;
      placeAll(l.closing, context(nullptr, 0, c.list));
      placed = placed || h > 0;
      ++c.list;
      c.row = 0;
      c.phase = Cursor::Heading;
    }
    if (!roll) y = limit;
    placeOwn(BandKind::PageFooter);
    if (out) out->mm = QSizeF(r.paperWidth(), roll ? y + r.bottomMargin() : r.paperHeight());
    return c;
  }

  void plan() {
    Cursor c;
    bool done = false;
    out = nullptr;
    for (int i = 0; !done; ++i) {
      starts.push_back(c);
      const Cursor next = fillPage(i, c, done);
      if (!done && next.list == c.list && next.row == c.row && next.phase == c.phase) break;  // no progress
      c = next;
      if (r.isRoll()) break;
    }
  }

  ReportPage page(int index) {
    ReportPage pg;
    out = &pg;
    bool done = false;
    fillPage(index, starts[size_t(index)], done);
    out = nullptr;
    return pg;
  }

  const Report& r;
  std::vector<List> lists;
  std::map<const TextBox*, QRectF> moved;  // boxes whose column a list's figures widened
  mutable std::map<const Band*, std::pair<QStringList, double>> measured;
  std::map<BandKind, std::vector<const Band*>> own;
  std::vector<Cursor> starts;  // where each page starts
  mutable std::map<std::pair<int, QString>, double> sums;
  ReportPage* out = nullptr;
  double y = 0;
  int page_ = 0;
};

ReportLayout::ReportLayout(const Report& report) : d_(std::make_unique<Impl>(report)) {}
ReportLayout::~ReportLayout() = default;

int ReportLayout::pageCount() const {
  return int(d_->starts.size());
}

ReportPage ReportLayout::page(int index) const {
  if (index < 0 || index >= pageCount()) return {};
  return d_->page(index);
}

const Report& ReportLayout::report() const {
  return d_->r;
}

std::vector<ReportPage> Report::layout() const {
  const ReportLayout l(*this);
  std::vector<ReportPage> pages;
  for (int i = 0; i < l.pageCount(); ++i) pages.push_back(l.page(i));
  return pages;
}

QStringList Report::texts() const {
  QStringList out;
  for (const ReportPage& page : layout())
    for (const PlacedText& t : page.items) out << t.text;
  return out;
}

// ---- drawing ----

void paintPage(QPainter& p, const ReportPage& page) {
  const double dx = p.device()->logicalDpiX() / 25.4;
  const double dy = p.device()->logicalDpiY() / 25.4;
  p.save();
  p.setRenderHint(QPainter::Antialiasing);
  p.setRenderHint(QPainter::TextAntialiasing);
  QPen pen(Qt::black);
  pen.setWidthF(0.2 * dx);
  for (const PlacedText& t : page.items) {
    const QRectF r(t.mm.x() * dx, t.mm.y() * dy, t.mm.width() * dx, t.mm.height() * dy);
    p.setPen(pen);
    p.setFont(t.font);
    // A device rounds a font to its own pixel sizes, so a line can come out a few per cent
    // wider or narrower than measured: each line is drawn stretched to the width the layout
    // measured, where the layout placed it, and never clipped.
    const QFontMetricsF fm(t.font, p.device());
    for (qsizetype i = 0; i < t.lines.size(); ++i) {
      if (t.lines[i].isEmpty()) continue;
      const QRectF at = lineRect(t, i);
      const double drawn = fm.horizontalAdvance(t.lines[i]);
      p.save();
      p.translate(at.left() * dx, at.top() * dy);
      if (drawn > 0) p.scale(at.width() * dx / drawn, 1);
      p.drawText(QRectF(0, 0, drawn, at.height() * dy), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextDontClip,
                 t.lines[i]);
      p.restore();
    }
    if (t.frame & FrameLeft) p.drawLine(r.topLeft(), r.bottomLeft());
    if (t.frame & FrameTop) p.drawLine(r.topLeft(), r.topRight());
    if (t.frame & FrameRight) p.drawLine(r.topRight(), r.bottomRight());
    if (t.frame & FrameBottom) p.drawLine(r.bottomLeft(), r.bottomRight());
  }
  p.restore();
}

namespace {

QPageLayout pageLayoutFor(const ReportPage& page) {
  // Exact size, kept as given: a short slip is wider than long but still fed top first.
  const QPageSize size(page.mm, QPageSize::Millimeter, QString(), QPageSize::ExactMatch);
  return QPageLayout(size, QPageLayout::Portrait, QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}

}  // namespace

bool paintReport(const ReportLayout& layout, QPagedPaintDevice& device, int from, int to) {
  const int last = to < 0 ? layout.pageCount() - 1 : std::min(to, layout.pageCount() - 1);
  from = std::max(from, 0);
  if (from > last) return false;
  ReportPage page = layout.page(from);
  device.setPageLayout(pageLayoutFor(page));
  QPainter p;
  if (!p.begin(&device)) return false;
  for (int i = from; i <= last; ++i) {
    if (i > from) {
      page = layout.page(i);  // one page in memory at a time
      device.setPageLayout(pageLayoutFor(page));
      if (!device.newPage()) return false;
    }
    paintPage(p, page);
  }
  return p.end();
}

bool paintReport(const Report& report, QPagedPaintDevice& device) {
  return paintReport(ReportLayout(report), device);
}

QImage renderImage(const Report& report, int page, int dpi) {
  const ReportLayout layout(report);
  if (page < 0 || page >= layout.pageCount()) return {};
  const ReportPage pg = layout.page(page);
  const double dpmm = dpi / 25.4;
  QImage img(int(std::ceil(pg.mm.width() * dpmm)), int(std::ceil(pg.mm.height() * dpmm)),
             QImage::Format_RGB32);
  const int dpm = int(std::lround(dpmm * 1000));
  img.setDotsPerMeterX(dpm);
  img.setDotsPerMeterY(dpm);
  img.fill(Qt::white);
  QPainter p(&img);
  paintPage(p, pg);
  p.end();
  return img;
}

bool renderPdf(const Report& report, const QString& file) {
  QPdfWriter w(file);
  w.setTitle(report.title());
  w.setCreator(QGuiApplication::applicationName());
  w.setResolution(600);
  return paintReport(report, w);
}

}  // namespace yl
