#pragma once
// Report templates: a paper, bands and text boxes measured in millimetres, filled from the
// rows of one data set and from values the window supplies, and drawn by one routine on any
// paint device (the printer, the preview, a PDF file or an image).
//
// A receipt in a few lines:
//
//   Report r = Report::roll(58).setMargins(4, 2, 2, 4).setTitle("收件单");
//   r.band(BandKind::Title, 8).line(0, 8, "欢迎光临[店铺]").size(11).bold().center();
//   Band& line = r.band(BandKind::Detail, 5);
//   line.text(0, 0, 30, 5, "[项目]");
//   line.text(30, 0, 22, 5, "[金额]").right();
//   r.band(BandKind::Summary, 6).line(0, 6, "[票尾]").growing();
//   r.setRows(rows(db, "select ...", {...})).setValue("店铺", shop);
//
// "[name]" in a box stands for the current row's field of that name, else for the value of
// that name; a name that is neither stays as written. "[#page]" and "[#pages]" are the page
// number and the page count. Roll paper is one page as long as its content; a sheet (A4)
// is paginated with its page header and footer on every page.
#include <QFont>
#include <QPageLayout>
#include <QPageSize>
#include <QRectF>
#include <QSizeF>
#include <QSqlRecord>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>
#include <deque>
#include <vector>

class QImage;
class QPagedPaintDevice;
class QPainter;

namespace yl {

enum class BandKind {
  Title,       // once, at the top of the first page
  PageHeader,  // at the top of every page, below the title on the first
  Detail,      // once per row
  Summary,     // once, after the last row
  PageFooter,  // at the foot of every page; on roll paper once, at the end
};

// Sides of a text box's frame.
enum Frame : unsigned {
  NoFrame = 0,
  FrameLeft = 1,
  FrameTop = 2,
  FrameRight = 4,
  FrameBottom = 8,
  FrameAll = 15,
};

struct TextBox {
  QRectF mm;  // inside its band: x from the left margin, y from the band's top
  QString text;
  QFont font;
  Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter;
  unsigned frame = NoFrame;
  bool wrap = true;      // long text breaks into lines inside the box
  bool grow = false;     // the box, and its band, grow downwards to hold every line
  bool literal = false;  // printed as written: no "[name]" replacement

  TextBox& size(double points);
  TextBox& bold(bool on = true);
  TextBox& left();
  TextBox& center();
  TextBox& right();
  TextBox& framed(unsigned sides = FrameAll);
  TextBox& growing(bool on = true);
  TextBox& singleLine();
  TextBox& asWritten();
};

class Band {
 public:
  Band(BandKind kind, double heightMm, double contentWidthMm, QFont font);

  // A box at x, y (mm) of w × h mm.
  TextBox& text(double x, double y, double w, double h, const QString& text);
  // A box across the whole width between the margins.
  TextBox& line(double y, double h, const QString& text);

  BandKind kind() const { return kind_; }
  double height() const { return height_; }
  const std::deque<TextBox>& boxes() const { return boxes_; }

 private:
  BandKind kind_;
  double height_;
  double width_;
  QFont font_;
  std::deque<TextBox> boxes_;
};

// One text as it lands on a page, in mm from the paper's top-left corner.
struct PlacedText {
  QRectF mm;
  QString text;
  QStringList lines;  // the text as broken into lines for its box
  double lineMm = 0;  // the height of one line
  QFont font;
  Qt::Alignment align;
  unsigned frame = NoFrame;
};

struct ReportPage {
  QSizeF mm;
  std::vector<PlacedText> items;
};

class Report {
 public:
  // Receipt paper `widthMm` wide; its one page is as long as its content.
  static Report roll(double widthMm);
  // A cut sheet, paginated.
  static Report sheet(QPageSize::PageSizeId size = QPageSize::A4,
                      QPageLayout::Orientation orientation = QPageLayout::Portrait);

  // Set paper and margins before adding bands: a band takes the width between the margins.
  Report& setMargins(double left, double top, double right, double bottom);
  Report& setTitle(const QString& title);
  // The font of boxes made from now on (the program's CJK font, 9 pt, unless told).
  Report& setFont(const QFont& font);

  Band& band(BandKind kind, double heightMm);

  Report& setRows(std::vector<QVariantMap> rows);
  Report& setRows(const std::vector<QSqlRecord>& records);
  Report& setValue(const QString& name, const QVariant& value);
  bool hasValue(const QString& name) const { return values_.contains(name); }

  const QString& title() const { return title_; }
  bool isRoll() const { return roll_; }
  double paperWidth() const { return paper_.width(); }
  double paperHeight() const { return paper_.height(); }  // 0 on roll paper
  double leftMargin() const { return left_; }
  double topMargin() const { return top_; }
  double bottomMargin() const { return bottom_; }
  double contentWidth() const { return paper_.width() - left_ - right_; }
  const std::deque<Band>& bands() const { return bands_; }
  const std::vector<QVariantMap>& rows() const { return rows_; }
  const QVariantMap& values() const { return values_; }

  // The pages as they will be drawn.
  std::vector<ReportPage> layout() const;
  // Every text drawn, page by page, top to bottom.
  QStringList texts() const;

 private:
  Report(QSizeF paperMm, bool roll);

  QSizeF paper_;  // height unused on roll paper
  bool roll_;
  double left_ = 0, top_ = 0, right_ = 0, bottom_ = 0;
  QString title_;
  QFont font_;
  std::deque<Band> bands_;
  std::vector<QVariantMap> rows_;
  QVariantMap values_;
};

// The text a value prints as: numbers in their shortest form, dates as yyyy-MM-dd.
QString reportText(const QVariant& value);

// Draws one page; the painter's origin must be the paper's top-left corner.
void paintPage(QPainter& painter, const ReportPage& page);
// Sizes the device's pages to the report's and draws every page; false when the device
// could not be painted on. A QPrinter must be in full-page mode.
bool paintReport(const Report& report, QPagedPaintDevice& device);
// One page as a picture at `dpi` dots per inch, white paper.
QImage renderImage(const Report& report, int page = 0, int dpi = 203);
bool renderPdf(const Report& report, const QString& file);

}  // namespace yl
