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
  QFont f(QGuiApplication::font().family());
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

Band& Report::band(BandKind kind, double heightMm) {
  bands_.emplace_back(kind, heightMm, contentWidth(), font_);
  return bands_.back();
}

Report& Report::setRows(std::vector<QVariantMap> rows) {
  rows_ = std::move(rows);
  return *this;
}

Report& Report::setRows(const std::vector<QSqlRecord>& records) {
  rows_.clear();
  rows_.reserve(records.size());
  for (const QSqlRecord& rec : records) {
    QVariantMap m;
    for (int i = 0; i < rec.count(); ++i) m.insert(rec.fieldName(i), rec.value(i));
    rows_.push_back(std::move(m));
  }
  return *this;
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

const QRegularExpression& nameRef() {
  static const QRegularExpression re(QStringLiteral("\\[([^\\[\\]]+)\\]"));
  return re;
}

QString fill(const TextBox& box, const QVariantMap* row, const QVariantMap& values) {
  if (box.literal) return box.text;
  QString out;
  qsizetype last = 0;
  auto it = nameRef().globalMatch(box.text);
  while (it.hasNext()) {
    const auto m = it.next();
    out += QStringView(box.text).mid(last, m.capturedStart() - last);
    const QString name = m.captured(1);
    if (row && row->contains(name))
      out += reportText(row->value(name));
    else if (values.contains(name))
      out += reportText(values.value(name));
    else
      out += m.captured(0);  // page tokens and unknown names stay for later or as written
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

class Layouter {
 public:
  explicit Layouter(const Report& r) : r_(r), ref_(1, 1, QImage::Format_RGB32) {
    const int dpm = int(std::lround(kMeasureDotsPerMm * 1000));
    ref_.setDotsPerMeterX(dpm);
    ref_.setDotsPerMeterY(dpm);
  }

  std::vector<ReportPage> run() {
    if (r_.isRoll()) {
      newPage();
      placeAll(BandKind::Title, nullptr);
      placeAll(BandKind::PageHeader, nullptr);
      for (const QVariantMap& row : r_.rows()) placeAll(BandKind::Detail, &row);
      placeAll(BandKind::Summary, nullptr);
      placeAll(BandKind::PageFooter, nullptr);
      pages_.back().mm = QSizeF(r_.paperWidth(), y_ + r_.bottomMargin());
    } else {
      runSheet();
    }
    numberPages();
    return std::move(pages_);
  }

 private:
  void runSheet() {
    const double footer = heightOf(BandKind::PageFooter, nullptr);
    const double limit = r_.paperHeight() - r_.bottomMargin() - footer;
    newPage();
    placeAll(BandKind::Title, nullptr);
    placeAll(BandKind::PageHeader, nullptr);
    bool rowsOnPage = false;
    for (const QVariantMap& row : r_.rows()) {
      const double h = heightOf(BandKind::Detail, &row);
      if (rowsOnPage && y_ + h > limit) {
        finishSheetPage(limit);
        newPage();
        placeAll(BandKind::PageHeader, nullptr);
      }
      placeAll(BandKind::Detail, &row);
      rowsOnPage = true;
    }
    const double summary = heightOf(BandKind::Summary, nullptr);
    if (summary > 0 && y_ + summary > limit && rowsOnPage) {
      finishSheetPage(limit);
      newPage();
      placeAll(BandKind::PageHeader, nullptr);
    }
    placeAll(BandKind::Summary, nullptr);
    finishSheetPage(limit);
  }

  void finishSheetPage(double limit) {
    y_ = limit;
    placeAll(BandKind::PageFooter, nullptr);
    pages_.back().mm = QSizeF(r_.paperWidth(), r_.paperHeight());
  }

  void newPage() {
    pages_.emplace_back();
    y_ = r_.topMargin();
  }

  double lineHeight(const QFont& font) {
    return QFontMetricsF(font, &ref_).lineSpacing() / kMeasureDotsPerMm;
  }

  QStringList lines(const TextBox& box, const QString& text) {
    return breakLines(text, box.font, box.mm.width(), box.wrap, &ref_);
  }

  // The height a box needs for its lines.
  double boxHeight(const TextBox& box, const QStringList& lines) {
    if (!box.grow) return box.mm.height();
    return std::max(box.mm.height(), lines.size() * lineHeight(box.font) + 0.5);
  }

  double bandHeight(const Band& band, const QVariantMap* row) {
    double h = band.height();
    for (const TextBox& box : band.boxes())
      if (box.grow) h = std::max(h, box.mm.y() + boxHeight(box, lines(box, fill(box, row, r_.values()))));
    return h;
  }

  double heightOf(BandKind kind, const QVariantMap* row) {
    double h = 0;
    for (const Band& b : r_.bands())
      if (b.kind() == kind) h += bandHeight(b, row);
    return h;
  }

  void placeAll(BandKind kind, const QVariantMap* row) {
    for (const Band& b : r_.bands())
      if (b.kind() == kind) place(b, row);
  }

  void place(const Band& band, const QVariantMap* row) {
    ReportPage& page = pages_.back();
    for (const TextBox& box : band.boxes()) {
      PlacedText t;
      t.text = fill(box, row, r_.values());
      t.lines = lines(box, t.text);
      t.lineMm = lineHeight(box.font);
      t.mm = QRectF(r_.leftMargin() + box.mm.x(), y_ + box.mm.y(), box.mm.width(), boxHeight(box, t.lines));
      t.font = box.font;
      t.align = box.align;
      t.frame = box.frame;
      page.items.push_back(std::move(t));
    }
    y_ += bandHeight(band, row);
  }

  void numberPages() {
    const QString count = QString::number(pages_.size());
    for (size_t i = 0; i < pages_.size(); ++i) {
      const auto number = [&](QString& text) {
        text.replace(QLatin1String("[#page]"), QString::number(i + 1))
            .replace(QLatin1String("[#pages]"), count);
      };
      for (PlacedText& t : pages_[i].items) {
        number(t.text);
        for (QString& line : t.lines) number(line);
      }
    }
  }

  const Report& r_;
  QImage ref_;
  std::vector<ReportPage> pages_;
  double y_ = 0;
};

}  // namespace

std::vector<ReportPage> Report::layout() const {
  return Layouter(*this).run();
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
    for (qsizetype i = 0; i < t.lines.size(); ++i)
      p.drawText(QRectF(r.x(), (top + i * t.lineMm) * dy, r.width(), t.lineMm * dy), flags, t.lines[i]);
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

bool paintReport(const Report& report, QPagedPaintDevice& device) {
  const std::vector<ReportPage> pages = report.layout();
  if (pages.empty()) return false;
  device.setPageLayout(pageLayoutFor(pages.front()));
  QPainter p;
  if (!p.begin(&device)) return false;
  for (size_t i = 0; i < pages.size(); ++i) {
    if (i > 0) {
      device.setPageLayout(pageLayoutFor(pages[i]));
      if (!device.newPage()) return false;
    }
    paintPage(p, pages[i]);
  }
  return p.end();
}

QImage renderImage(const Report& report, int page, int dpi) {
  const std::vector<ReportPage> pages = report.layout();
  if (page < 0 || size_t(page) >= pages.size()) return {};
  const ReportPage& pg = pages[size_t(page)];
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
