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
#include <cmath>
#include <limits>
#include <map>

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

namespace {

constexpr double kMeasureDotsPerMm = 10;  // 254 dpi: measurements in tenths of a millimetre
constexpr double kFramePadMm = 0.8;       // text inside a frame keeps off its lines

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

struct ReportLayout::Impl {
  explicit Impl(const Report& r) : r(r), ref(1, 1, QImage::Format_RGB32) {
    const int dpm = int(std::lround(kMeasureDotsPerMm * 1000));
    ref.setDotsPerMeterX(dpm);
    ref.setDotsPerMeterY(dpm);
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
    for (List& l : lists) {
      l.fixed = true;
      l.rowHeight = 0;
      for (const Band* b : l.detail) {
        l.rowHeight += b->height();
        for (const TextBox& box : b->boxes()) l.fixed = l.fixed && !box.grow;
      }
    }
    plan();
  }

  struct List {
    std::vector<const Band*> heading, detail, closing;
    bool fixed = true;  // no growing box in a row: every row is rowHeight high
    double rowHeight = 0;
  };

  // ---- measuring ----

  double lineHeight(const QFont& font) const {
    return QFontMetricsF(font, &ref).lineSpacing() / kMeasureDotsPerMm;
  }

  QStringList lines(const TextBox& box, const QString& text) const {
    const double width = box.mm.width() - (box.frame != NoFrame ? 2 * kFramePadMm : 0);
    return breakLines(text, box.font, width, box.wrap, const_cast<QImage*>(&ref));
  }

  double boxHeight(const TextBox& box, const QStringList& ls) const {
    if (!box.grow) return box.mm.height();
    return std::max(box.mm.height(), ls.size() * lineHeight(box.font) + 0.5);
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

  double bandHeight(const Band& band, const FillContext& c) const {
    double h = band.height();
    for (const TextBox& box : band.boxes())
      if (box.grow) h = std::max(h, box.mm.y() + boxHeight(box, lines(box, fill(box, r.values(), c))));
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
    if (out) {
      for (const TextBox& box : band.boxes()) {
        PlacedText t;
        t.text = fill(box, r.values(), c);
        t.lines = lines(box, t.text);
        t.lineMm = lineHeight(box.font);
        t.mm = QRectF(r.leftMargin() + box.mm.x(), y + box.mm.y(), box.mm.width(), boxHeight(box, t.lines));
        t.font = box.font;
        t.align = box.align;
        t.frame = box.frame;
        out->items.push_back(std::move(t));
      }
    }
    y += bandHeight(band, c);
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
  QImage ref;
  std::vector<List> lists;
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
    const double block = t.lines.size() * t.lineMm;
    double top = t.mm.top();
    if (t.align & Qt::AlignBottom)
      top = t.mm.bottom() - block;
    else if (t.align & Qt::AlignVCenter)
      top = t.mm.top() + (t.mm.height() - block) / 2;
    const int flags = int(t.align & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter;
    const double pad = t.frame != NoFrame ? kFramePadMm * dx : 0;
    for (qsizetype i = 0; i < t.lines.size(); ++i)
      p.drawText(QRectF(r.x() + pad, (top + i * t.lineMm) * dy, r.width() - 2 * pad, t.lineMm * dy), flags,
                 t.lines[i]);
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
