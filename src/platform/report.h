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
// number and the page count, "[#row]" the number of the row in its list (1, 2, …) and
// "[#sum:name]" the sum of a field over the rows of the list the box closes (over every
// list outside one). Roll paper is one page as long as its content; a sheet (A4) is
// paginated with its page header and footer on every page.
//
// Nothing printed is cut or runs into its neighbour. Text keeps half a space off each side
// that another box stands against. A text too long for its box wraps and the box grows;
// the boxes below it in its band move down and the band grows with it (a text its template
// keeps on one line first steps its font down to three quarters). A figure (an amount, a
// count, a date) is never broken while it can be read: in a list whose rows grow, a column
// of figures too wide for its font first takes room from the text column to its left (its
// heading moving with it), then its font steps down, and only below a legible size does it
// wrap. Rows of a list on a sheet whose detail has no growing box keep one height, so that
// a long report is paginated without reading its rows: there a text that does not fit
// steps its font down instead of growing. Every line is drawn at the width it was measured.
//
// A report of several lists, each with its heading, rows and closing band, the pages
// running on from one list to the next:
//
//   ListSection sums = r.list();
//   sums.band(BandKind::ListHeader, 8).line(0, 8, "汇总报表");
//   sums.band(BandKind::ListHeader, 6).repeatOnEveryPage() …   // column heads
//   sums.band(BandKind::Detail, 6).text(0, 0, 12, 6, "[#row]");
//   sums.band(BandKind::ListFooter, 6).line(0, 6, "合计金额[#sum:总金额]");
//   sums.setRows(RowSource::of(records));
//   ListSection detail = r.list(); …
//
// Rows are read one at a time as pages are laid out (RowSource), and a ReportLayout lays
// out only the pages asked for: with rows of fixed height the page count comes from the
// row counts and band heights alone, so a report of thousands of pages previews at once.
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
#include <functional>
#include <memory>
#include <vector>

class QImage;
class QPagedPaintDevice;
class QPainter;

namespace yl {

enum class BandKind {
  Title,       // once, at the top of the first page
  PageHeader,  // at the top of every page, below the title on the first
  ListHeader,  // once before a list's rows (again on each page it runs on to when repeated)
  Detail,      // once per row of its list
  ListFooter,  // once after a list's last row: its closing band
  Summary,     // once, after the last list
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

  // A list heading printed again at the top of every page the list's rows run on to.
  Band& repeatOnEveryPage(bool on = true) {
    repeat_ = on;
    return *this;
  }

  BandKind kind() const { return kind_; }
  double height() const { return height_; }
  bool repeats() const { return repeat_; }
  int list() const { return list_; }  // -1 for the report's own bands
  const std::deque<TextBox>& boxes() const { return boxes_; }

 private:
  friend class Report;
  BandKind kind_;
  double height_;
  double width_;
  bool repeat_ = false;
  int list_ = -1;
  QFont font_;
  std::deque<TextBox> boxes_;
};

// One text as it lands on a page, in mm from the paper's top-left corner.
struct PlacedText {
  QRectF mm;
  QString text;
  QStringList lines;  // the text as broken into lines for its box
  double lineMm = 0;  // the height of one line
  QFont font;         // the box's font, or a smaller one that lets a figure stand whole
  Qt::Alignment align;
  unsigned frame = NoFrame;
  // The room kept between the box's sides and its text: off a frame's lines and off the
  // text of a box standing beside it.
  double padLeft = 0, padRight = 0;
};

struct ReportPage {
  QSizeF mm;
  std::vector<PlacedText> items;
};

// The rows of one list, read one at a time by number (0 … count − 1) as pages are laid out.
struct RowSource {
  qsizetype count = 0;
  std::function<QVariantMap(qsizetype)> row;

  static RowSource of(std::vector<QVariantMap> rows);
  static RowSource of(const std::vector<QSqlRecord>& records);
};

class Report;

// One list of a report: its bands and its rows.
class ListSection {
 public:
  // ListHeader, Detail or ListFooter.
  Band& band(BandKind kind, double heightMm);
  ListSection& setRows(RowSource rows);
  int index() const { return index_; }

 private:
  friend class Report;
  ListSection(Report* r, int index) : report_(r), index_(index) {}
  Report* report_;
  int index_;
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

  // A band of the report; ListHeader, Detail and ListFooter bands belong to its first list.
  Band& band(BandKind kind, double heightMm);
  // A further list, laid out after the lists before it.
  ListSection list();
  int listCount() const { return int(lists_.size()); }
  const RowSource& listRows(int list) const { return lists_.at(size_t(list)); }

  // The rows of the first list.
  Report& setRows(std::vector<QVariantMap> rows);
  Report& setRows(const std::vector<QSqlRecord>& records);
  Report& setRows(RowSource rows);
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
  const QVariantMap& values() const { return values_; }

  // Every page as it will be drawn (a long report: ReportLayout, page by page).
  std::vector<ReportPage> layout() const;
  // Every text drawn, page by page, top to bottom.
  QStringList texts() const;

 private:
  friend class ListSection;
  Report(QSizeF paperMm, bool roll);
  Band& addBand(BandKind kind, double heightMm, int list);

  QSizeF paper_;  // height unused on roll paper
  bool roll_;
  double left_ = 0, top_ = 0, right_ = 0, bottom_ = 0;
  QString title_;
  QFont font_;
  std::deque<Band> bands_;
  std::vector<RowSource> lists_;
  QVariantMap values_;
};

// The pages of a report, planned once and laid out one at a time when asked for. The report
// must outlive it and stay unchanged.
class ReportLayout {
 public:
  explicit ReportLayout(const Report& report);
  ~ReportLayout();
  ReportLayout(const ReportLayout&) = delete;
  ReportLayout& operator=(const ReportLayout&) = delete;

  int pageCount() const;
  ReportPage page(int index) const;
  const Report& report() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> d_;
};

// The text a value prints as: numbers in their shortest form, dates as yyyy-MM-dd.
QString reportText(const QVariant& value);

// Whether a printed text is a figure (an amount, a count, a date or a time): a figure is
// never broken over lines while a smaller font can hold it on one.
bool isFigure(const QString& text);
// The width of a text in `font`, in mm, as the layout measures it.
double textWidthMm(const QFont& font, const QString& text);
// Where line `line` of a placed text is drawn on its page, in mm, as the layout measured it.
QRectF lineRect(const PlacedText& text, qsizetype line);

// Draws one page; the painter's origin must be the paper's top-left corner.
void paintPage(QPainter& painter, const ReportPage& page);
// Sizes the device's pages to the report's and draws every page; false when the device
// could not be painted on. A QPrinter must be in full-page mode.
bool paintReport(const Report& report, QPagedPaintDevice& device);
// The same for pages `from` to `to` (0-based, both included) of a planned layout.
bool paintReport(const ReportLayout& layout, QPagedPaintDevice& device, int from = 0, int to = -1);
// One page as a picture at `dpi` dots per inch, white paper.
QImage renderImage(const Report& report, int page = 0, int dpi = 203);
bool renderPdf(const Report& report, const QString& file);

}  // namespace yl
