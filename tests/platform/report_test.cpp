/*
 * Tests for the banded report: reports are built from bands of text boxes whose bracketed names
 * are filled from row fields or report values, laid out into pages measured in millimetres, then
 * rendered to images and PDF, printed, or previewed through the dialogs interface. A roll receipt
 * and a two-list sheet are built by helpers below, and each test inspects the PlacedText items of
 * layout() pages, the filled texts(), or the rendered output. The checks cover page breaking,
 * repeated heads and footers, growing and wrapping boxes, lazily read row sources, and figure
 * columns that shrink their font or widen.
 */
#include "platform/report.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QElapsedTimer>
#include <QFile>
#include <QFontMetricsF>
#include <QLabel>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "platform/qtprinter.h"
#include "platform/reportpreview.h"
#include "support/drivers.h"
#include "support/recordingprinter.h"
#include "support/scripteddialogs.h"

using namespace yl;
using namespace yl::test;

namespace {

// Rows are numbered from 1, each with an item text and an amount of 2.5 × i, so three rows carry
// 2.5, 5 and 7.5, which print as "2.5", "5" and "7.5".
std::vector<QVariantMap> lines(int n) {
  std::vector<QVariantMap> rows;
  for (int i = 1; i <= n; ++i)
    rows.push_back(
        {{QStringLiteral("项目"), QStringLiteral("洗发%1").arg(i)}, {QStringLiteral("金额"), 2.5 * i}});
  return rows;
}

Report receipt(int rows) {
  // The margins are left, top, right and bottom, as the expected height sums below show: 4 and 2
  // take 6 mm off the 58 mm width, while 2 and 3 are added above and below the bands.
  Report r = Report::roll(58).setMargins(4, 2, 2, 3).setTitle(QStringLiteral("收件单"));
  r.band(BandKind::Title, 8).line(0, 8, QStringLiteral("欢迎光临[店铺]")).size(11).bold().center();
  // The bracketed name here is neither a field nor a value, so it stays in the text as written.
  r.band(BandKind::PageHeader, 5).text(0, 0, 30, 5, QStringLiteral("项目 [没有这个名字]"));
  Band& d = r.band(BandKind::Detail, 5);
  d.text(0, 0, 30, 5, QStringLiteral("[项目]"));
  d.text(30, 0, 22, 5, QStringLiteral("[金额]")).right();
  r.band(BandKind::Summary, 5).line(0, 5, QStringLiteral("[票尾]")).growing();
  // asWritten keeps "[店铺]" unfilled in the footer, while the title's "[店铺]" is filled from
  // setValue.
  r.band(BandKind::PageFooter, 5).line(0, 5, QStringLiteral("[店铺]")).asWritten();
  r.setRows(lines(rows)).setValue(QStringLiteral("店铺"), QStringLiteral("快乐美发店"));
  r.setValue(QStringLiteral("票尾"), QStringLiteral("谢谢惠顾！"));
  return r;
}

// Columns of ink on a white picture: the first and last that hold a dark pixel.
std::pair<int, int> inkColumns(const QImage& img) {
  // Both stay -1 when nothing is dark, which the caller treats as nothing drawn.
  int first = -1, last = -1;
  for (int x = 0; x < img.width(); ++x)
    for (int y = 0; y < img.height(); ++y)
      if (qGray(img.pixel(x, y)) < 128) {
        if (first < 0) first = x;
        last = x;
        break;
      }
  return {first, last};
}

}  // namespace

TEST(Report, ReceiptFillsFieldsAndValuesAndGrowsWithItsRows) {
  const Report r = receipt(3);
  // texts() lists the filled box texts in band order: title, page header, each detail row's two
  // boxes, summary, footer.
  EXPECT_EQ(r.texts(), (QStringList{"欢迎光临快乐美发店", "项目 [没有这个名字]", "洗发1", "2.5", "洗发2", "5",
                                    "洗发3", "7.5", "谢谢惠顾！", "[店铺]"}));
  const auto three = r.layout();
  const auto ten = receipt(10).layout();
  ASSERT_EQ(three.size(), 1u);
  ASSERT_EQ(ten.size(), 1u);  // roll paper never breaks into pages
  EXPECT_DOUBLE_EQ(three[0].mm.width(), 58);
  // Top margin 2, title 8, header 5, three detail rows of 5, summary 5, footer 5 and bottom margin
  // 3 give 43 mm.
  EXPECT_DOUBLE_EQ(three[0].mm.height(), 2 + 8 + 5 + 3 * 5 + 5 + 5 + 3);
  // Ten rows against three add seven detail rows of 5 mm, so the strip is 35 mm longer.
  EXPECT_DOUBLE_EQ(ten[0].mm.height() - three[0].mm.height(), 7 * 5);
  EXPECT_DOUBLE_EQ(three[0].items[0].mm.x(), 4);  // left margin
  // A line() box spans the inner width, 58 − 4 − 2 = 52 mm.
  EXPECT_DOUBLE_EQ(three[0].items[0].mm.width(), 52);
}

TEST(Report, AGrowingBoxTakesEveryLineAndPushesTheNextBandDown) {
  Report r = receipt(1);
  const QString footer = QStringLiteral(
      "本店所有服务项目均明码标价，欢迎监督。凭此小票取件，请妥善保管，遗失不补。营业时间早九点至晚十点。");
  r.setValue(QStringLiteral("票尾"), footer);
  const ReportPage page = r.layout()[0];
  // With one detail row, the second-to-last item is the growing summary box and the last is the
  // page footer.
  const PlacedText& tail = page.items[page.items.size() - 2];
  ASSERT_EQ(tail.text, footer);
  EXPECT_GT(tail.mm.height(), 10);  // several lines on 52 mm
  const QFontMetricsF fm(tail.font);
  // The footer text is wider than twenty average characters, so on 52 mm it has to wrap.
  EXPECT_GT(fm.horizontalAdvance(footer), fm.averageCharWidth() * 20);
  const PlacedText& last = page.items.back();
  // The 0.01 mm tolerances allow for floating-point rounding in the layout.
  EXPECT_GE(last.mm.top(), tail.mm.bottom() - 0.01);
  // The page reaches the footer's bottom plus the 3 mm bottom margin.
  EXPECT_GE(page.mm.height(), last.mm.bottom() + 3 - 0.01);
}

TEST(Report, SheetsRepeatHeaderAndFooterOnEveryPageAndKeepEveryRowOnce) {
  // The checks below imply A4 sheets of 210 × 297 mm with 15 mm left clear at top and bottom.
  Report r = Report::sheet();
  r.band(BandKind::Title, 12).line(0, 12, QStringLiteral("营业记录")).size(16).center();
  Band& head = r.band(BandKind::PageHeader, 8);
  head.text(0, 0, 90, 8, QStringLiteral("项目")).framed();
  head.text(90, 0, 90, 8, QStringLiteral("金额")).framed();
  Band& d = r.band(BandKind::Detail, 7);
  d.text(0, 0, 90, 7, QStringLiteral("[项目]")).framed();
  d.text(90, 0, 90, 7, QStringLiteral("[金额]")).framed().right();
  r.band(BandKind::Summary, 8).line(0, 8, QStringLiteral("合计：[合计]"));
  r.band(BandKind::PageFooter, 6).line(0, 6, QStringLiteral("第[#page]页 共[#pages]页")).center();
  // The total value is 2.5 × (1 + … + 100) = 2.5 × 5050 = 12625.
  r.setRows(lines(100)).setValue(QStringLiteral("合计"), 12625.0);

  const auto pages = r.layout();
  ASSERT_GE(pages.size(), 3u);
  QStringList items;
  for (size_t p = 0; p < pages.size(); ++p) {
    const ReportPage& page = pages[p];
    EXPECT_DOUBLE_EQ(page.mm.width(), 210);
    EXPECT_DOUBLE_EQ(page.mm.height(), 297);
    QStringList texts;
    for (const PlacedText& t : page.items) {
      texts << t.text;
      EXPECT_GE(t.mm.top(), 15 - 0.01);
      EXPECT_LE(t.mm.bottom(), 297 - 15 + 0.01) << t.text.toStdString();
      if (t.text.startsWith(QStringLiteral("洗发"))) items << t.text;
    }
    // The page header appears on every page, the title only on the first, and the numbered footer
    // is each page's last item.
    EXPECT_EQ(texts.count(QStringLiteral("项目")), 1);
    EXPECT_EQ(texts.count(QStringLiteral("营业记录")), p == 0 ? 1 : 0);
    EXPECT_EQ(texts.last(), QStringLiteral("第%1页 共%2页").arg(p + 1).arg(pages.size()));
  }
  // Across all pages every row appears exactly once and in order, so no row is dropped or repeated
  // at a page break.
  ASSERT_EQ(items.size(), 100);
  for (int i = 0; i < 100; ++i) EXPECT_EQ(items[i], QStringLiteral("洗发%1").arg(i + 1));
  // A whole double prints without decimals, so 12625.0 gives "12625".
  EXPECT_TRUE(r.texts().contains(QStringLiteral("合计：12625")));
}

TEST(Report, ValuesPrintInTheirShortForm) {
  // Whole doubles drop their decimals, dates print as year-month-day, and both an empty QVariant
  // and a null-valued string variant give an empty text.
  const std::vector<std::pair<QVariant, QString>> cases = {{22.5, "22.5"},
                                                           {20.0, "20"},
                                                           {0.35, "0.35"},
                                                           {7, "7"},
                                                           {QDate(2026, 12, 3), "2026-12-03"},
                                                           {QVariant(), ""},
                                                           {QVariant(QMetaType(QMetaType::QString)), ""},
                                                           {QStringLiteral("散客"), "散客"}};
  for (const auto& [v, text] : cases) EXPECT_EQ(reportText(v), text) << v.toString().toStdString();
}

TEST(Report, ChineseDrawsInsideThePaperWidthWithTheProgramFont) {
  const QString text = QStringLiteral("恭喜！58MM宽度打印机可以正常打印！");
  Report r = Report::roll(58).setMargins(4, 2, 2, 2);
  r.band(BandKind::Title, 8).line(0, 8, text).size(8);
  // The first box of the first band carries the report's default font, which must hold every glyph
  // of the text.
  const QFont font = r.bands()[0].boxes()[0].font;
  const QFontMetricsF fm(font);
  for (const QChar c : text) EXPECT_TRUE(fm.inFont(c)) << QString(c).toStdString();

  const QImage img = renderImage(r, 0, 203);
  // Page 0 at 203 dots per inch: 58 × 203 / 25.4 ≈ 463.5, rounded up to 464 pixels wide.
  EXPECT_EQ(img.width(), int(std::ceil(58 * 203 / 25.4)));
  const auto [first, last] = inkColumns(img);
  const double pxPerMm = 203 / 25.4;
  ASSERT_GE(first, 0) << "nothing drawn";
  // Ink starts no further left than the 4 mm margin (about 31 px), less one pixel for rounding.
  EXPECT_GE(first, int(4 * pxPerMm) - 1);
  // Ink ends by 56 mm, the paper width less the 2 mm right margin (about 447 px).
  EXPECT_LE(last, int(56 * pxPerMm) + 1);
  EXPECT_GT(last - first, int(30 * pxPerMm));  // one line of fourteen CJK glyphs and more
}

TEST(Report, PdfFromTheWriterAndFromAPrinterHoldsTheTextOnPaperOfTheReportsSize) {
  QTemporaryDir dir;
  const Report r = receipt(2);
  const QString viaWriter = dir.filePath(QStringLiteral("writer.pdf"));
  ASSERT_TRUE(renderPdf(r, viaWriter));

  const QString viaPrinter = dir.filePath(QStringLiteral("printer.pdf"));
  {
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(viaPrinter);
    printer.setFullPage(true);
    // setFullPage makes the printer draw from the paper's edge, so the margins are the report's
    // own; the printer lives only in this block, so it is gone before the file is read below.
    ASSERT_TRUE(paintReport(r, printer));
  }
  const double heightMm = r.layout()[0].mm.height();
  for (const QString& file : {viaWriter, viaPrinter}) {
    SCOPED_TRACE(file.toStdString());
    const QString text = pdfText(file);
    for (const QString& t : r.texts()) EXPECT_TRUE(text.contains(t)) << t.toStdString();
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The file's bytes are decoded as Latin-1 so binary content never fails to convert; the first
    // MediaBox gives the page size in points.
    const auto m = QRegularExpression(QStringLiteral("/MediaBox \\[0 0 ([\\d.]+) ([\\d.]+)\\]"))
                       .match(QString::fromLatin1(f.readAll()));
    ASSERT_TRUE(m.hasMatch());
    // 58 mm is 58 / 25.4 × 72 ≈ 164.4 points; 1.5 points of tolerance is allowed.
    EXPECT_NEAR(m.captured(1).toDouble(), 58 / 25.4 * 72, 1.5);
    EXPECT_NEAR(m.captured(2).toDouble(), heightMm / 25.4 * 72, 1.5);
  }
}

TEST(QtPrinter, PreviewGoesThroughTheDialogsAndPrintingNeedsADefaultPrinter) {
  ScriptedDialogs dialogs;
  QtPrinter printer(dialogs);
  const Report r = receipt(2);
  // A preview runs one exec call through the dialogs with a ReportPreview titled after the report.
  EXPECT_TRUE(printer.preview(r));
  ASSERT_EQ(dialogs.calls().size(), 1u);
  EXPECT_EQ(dialogs.calls()[0].kind, "exec");
  EXPECT_EQ(dialogs.calls()[0].text, "yl::ReportPreview");
  EXPECT_EQ(dialogs.calls()[0].title, "收件单");
  // Printing is only checked on a machine without a default printer, where print must return
  // false; elsewhere it would really print.
  if (!QPrinterInfo::defaultPrinter().isNull()) GTEST_SKIP() << "this machine has a default printer";
  EXPECT_FALSE(printer.print(r, 1));
}

namespace {

// A takings-style report: a title, then two lists each with a heading, column heads that
// repeat on every page the list runs on to, numbered rows and a closing band, and a footer.
Report twoLists(RowSource sums, RowSource detail) {
  Report r = Report::sheet().setTitle(QStringLiteral("操作人员收款报表"));
  r.band(BandKind::Title, 12).line(0, 12, QStringLiteral("操作人员收款报表")).size(16);
  // Each call appends one list section in order, holding a heading band, a column-heads band that
  // repeats on follow-on pages, a numbered detail band, and a closing band that sums the list's
  // field.
  const auto list = [&](const QString& heading, const QString& field, RowSource rows) {
    ListSection l = r.list();
    l.band(BandKind::ListHeader, 9).line(0, 9, heading).bold();
    Band& heads = l.band(BandKind::ListHeader, 7).repeatOnEveryPage();
    heads.text(0, 0, 20, 7, QStringLiteral("序号")).framed();
    heads.text(20, 0, 60, 7, QStringLiteral("金额")).framed();
    Band& d = l.band(BandKind::Detail, 6);
    d.text(0, 0, 20, 6, QStringLiteral("[#row]")).framed();
    d.text(20, 0, 60, 6, QStringLiteral("[%1]").arg(field)).framed();
    l.band(BandKind::ListFooter, 7).line(0, 7, QStringLiteral("合计金额[#sum:%1]").arg(field));
    l.setRows(std::move(rows));
  };
  list(QStringLiteral("汇总报表"), QStringLiteral("总金额"), std::move(sums));
  list(QStringLiteral("明细报表"), QStringLiteral("金额"), std::move(detail));
  r.band(BandKind::PageFooter, 6).line(0, 6, QStringLiteral("第[#page]页 共[#pages]页"));
  return r;
}

RowSource amounts(const QString& field, int n, double step) {
  std::vector<QVariantMap> rows;
  // Field values run step × i for i from 1, so three rows of step 100 give 100, 200 and 300,
  // summing to 600.
  for (int i = 1; i <= n; ++i) rows.push_back({{field, step * i}});
  return RowSource::of(std::move(rows));
}

}  // namespace

TEST(Report, ListsRunOnFromPageToPageWithTheirOwnNumbersHeadsAndSums) {
  const Report r =
      twoLists(amounts(QStringLiteral("总金额"), 3, 100), amounts(QStringLiteral("金额"), 90, 0.5));
  const auto pages = r.layout();
  // Three summary rows and ninety detail rows of 6 mm run onto three A4 pages.
  ASSERT_EQ(pages.size(), 3u);
  QStringList numbers;  // every row number in order, both lists
  int closings = 0;
  for (size_t p = 0; p < pages.size(); ++p) {
    QStringList texts;
    for (const PlacedText& t : pages[p].items) texts << t.text;
    EXPECT_EQ(texts.last(), QStringLiteral("第%1页 共3页").arg(p + 1));
    // The first page holds both lists' column heads; later pages hold only the detail list's
    // repeated heads.
    EXPECT_EQ(texts.count(QStringLiteral("序号")), p == 0 ? 2 : 1) << p;  // heads repeat, once per list
    EXPECT_EQ(texts.count(QStringLiteral("明细报表")), p == 0 ? 1 : 0);
    for (const PlacedText& t : pages[p].items) {
      EXPECT_LE(t.mm.bottom(), 297 - 15 + 0.01);
      // Row numbers are the boxes starting within 1 mm of the 15 mm left margin whose text reads
      // as a positive integer; the amount boxes start 20 mm further in.
      if (t.mm.x() < 15 + 1 && t.text.toInt() > 0) numbers << t.text;
      if (t.text.startsWith(QStringLiteral("合计金额"))) ++closings;
    }
  }
  // Each list numbers its rows from 1 again.
  QStringList expected{"1", "2", "3"};
  for (int i = 1; i <= 90; ++i) expected << QString::number(i);
  EXPECT_EQ(numbers, expected);
  EXPECT_EQ(closings, 2);
  const QStringList all = r.texts();
  EXPECT_TRUE(all.contains(QStringLiteral("合计金额600")));
  EXPECT_TRUE(all.contains(QStringLiteral("合计金额2047.5")));  // 0.5 × (1 + … + 90)

  QTemporaryDir dir;
  const QString file = dir.filePath(QStringLiteral("lists.pdf"));
  ASSERT_TRUE(renderPdf(r, file));
  // pdfText separates pages with form feeds, so splitting gives one string per page.
  const QStringList pdfPages = pdfText(file).split(QLatin1Char('\f'));
  ASSERT_EQ(pdfPages.size(), 3);
  EXPECT_TRUE(pdfPages[0].contains(QStringLiteral("汇总报表")));
  EXPECT_TRUE(pdfPages[2].contains(QStringLiteral("第3页 共3页")));
  EXPECT_TRUE(pdfPages[2].contains(QStringLiteral("合计金额2047.5")));
}

TEST(Report, AListHeadingNeverStandsAloneAtThePageFoot) {
  // Enough summary rows to leave room for the detail heading but not for its first row.
  for (int n = 30; n <= 40; ++n) {
    const Report r = twoLists(amounts(QStringLiteral("总金额"), n, 1), amounts(QStringLiteral("金额"), 5, 1));
    for (const ReportPage& page : r.layout()) {
      const auto& items = page.items;
      for (size_t i = 0; i < items.size(); ++i)
        if (items[i].text == QStringLiteral("明细报表")) {
          ASSERT_LT(i + 3, items.size()) << n;
          // The heading is followed on its own page by the two column-head boxes and then the
          // first row's number.
          EXPECT_EQ(items[i + 3].text, QStringLiteral("1")) << n;  // heading, two heads, first row
        }
    }
  }
}

TEST(Report, AThousandPageReportIsPlannedWithoutReadingItsRowsAndLaysOutOnlyThePageAsked) {
  auto reads = std::make_shared<qsizetype>(0);
  // A RowSource is a row count plus a function returning row i; both sources bump one shared
  // counter on every read.
  RowSource big{300000, [reads](qsizetype i) {
                  ++*reads;
                  return QVariantMap{{QStringLiteral("金额"), double(i + 1)}};
                }};
  RowSource sums{2, [reads](qsizetype i) {
                   ++*reads;
                   return QVariantMap{{QStringLiteral("总金额"), double(i)}};
                 }};
  Report r = twoLists(sums, big);
  QElapsedTimer clock;
  clock.start();
  const ReportLayout layout(r);
  // (297 − 15 − 15 − 6) / 6 = 43.5, truncated to 43, less one row's room for the repeated heads
  // gives 42.
  const int rowsPerPage = int((297 - 15 - 15 - 6) / 6) - 1;  // less the repeated heads
  // The page count must exceed 300000 / 43, about 6977 pages.
  EXPECT_GT(layout.pageCount(), 300000 / (rowsPerPage + 1));
  // Building the layout and counting pages has not read a single row.
  EXPECT_EQ(*reads, 0);
  const ReportPage page = layout.page(layout.pageCount() / 2);
  // Laying out one page reads at most about a page's worth of rows.
  EXPECT_LE(*reads, rowsPerPage + 1);
  EXPECT_LT(clock.elapsed(), 2000);
  bool numbered = false;
  for (const PlacedText& t : page.items) numbered = numbered || t.text.toInt() > 100000;
  EXPECT_TRUE(numbered);
  // Page indexes count from 0, so the page at pageCount / 2 is numbered pageCount / 2 + 1 in its
  // footer.
  EXPECT_EQ(page.items.back().text,
            QStringLiteral("第%1页 共%2页").arg(layout.pageCount() / 2 + 1).arg(layout.pageCount()));
}

TEST(ReportPreview, ShowsOnePageAtATimeWithThePageCount) {
  ScriptedDialogs dialogs;
  const Report r =
      twoLists(amounts(QStringLiteral("总金额"), 3, 100), amounts(QStringLiteral("金额"), 90, 0.5));
  ReportPreview preview(r, dialogs);
  auto* label = find<QLabel>(&preview, QStringLiteral("pageLabel"));
  ASSERT_TRUE(label);
  EXPECT_EQ(label->text(), QStringLiteral("第 1 页 / 共 3 页"));
  EXPECT_FALSE(find<QPushButton>(&preview, QStringLiteral("previousPage"))->isEnabled());
  find<QPushButton>(&preview, QStringLiteral("lastPage"))->click();
  // Page indexes count from 0, so the last of three pages is 2.
  EXPECT_EQ(preview.currentPage(), 2);
  EXPECT_EQ(label->text(), QStringLiteral("第 3 页 / 共 3 页"));
  EXPECT_FALSE(find<QPushButton>(&preview, QStringLiteral("nextPage"))->isEnabled());
  EXPECT_FALSE(preview.pageImage().isNull());
  EXPECT_GT(preview.pageImage().height(), preview.pageImage().width());  // A4 upright

  // Printing from the preview: the pages the operator chose in the print dialog.
  QTemporaryDir dir;
  const QString file = dir.filePath(QStringLiteral("chosen.pdf"));
  // The scripted print dialog sends the printer's output to a PDF file, picks pages 2 to 3
  // (counted from 1) and accepts.
  dialogs.onExecNamed(QStringLiteral("QPrintDialog"), [&](QDialog& d) {
    QPrinter* printer = static_cast<QPrintDialog&>(d).printer();
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setOutputFileName(file);
    printer->setPrintRange(QPrinter::PageRange);
    printer->setFromTo(2, 3);
    d.done(QDialog::Accepted);
  });
  find<QPushButton>(&preview, QStringLiteral("print"))->click();
  // The PDF then holds only the two chosen pages.
  const QStringList pages = pdfText(file).split(QLatin1Char('\f'));
  ASSERT_EQ(pages.size(), 2);
  EXPECT_TRUE(pages[0].contains(QStringLiteral("第2页 共3页")));
  EXPECT_TRUE(pages[1].contains(QStringLiteral("第3页 共3页")));
}

namespace {

// The texts of a page whose drawn lines come closer than `gap` mm side by side.
QStringList crowded(const ReportPage& page, double gap) {
  QStringList out;
  // Only lines of different items are compared; lines of the same item are never checked against
  // each other.
  for (size_t a = 0; a < page.items.size(); ++a)
    for (size_t b = a + 1; b < page.items.size(); ++b)
      for (qsizetype i = 0; i < page.items[a].lines.size(); ++i)
        for (qsizetype j = 0; j < page.items[b].lines.size(); ++j) {
          if (page.items[a].lines[i].isEmpty() || page.items[b].lines[j].isEmpty()) continue;
          const QRectF x = lineRect(page.items[a], i), y = lineRect(page.items[b], j);
          // Two lines count as level when their vertical extents overlap by more than 0.01 mm.
          const bool level = std::min(x.bottom(), y.bottom()) - std::max(x.top(), y.top()) > 0.01;
          // The horizontal gap is the larger of the two one-sided distances, which goes negative
          // when the lines overlap.
          if (level && std::max(y.left() - x.right(), x.left() - y.right()) < gap)
            out << page.items[a].lines[i] + "|" + page.items[b].lines[j];
        }
  return out;
}

}  // namespace

TEST(Report, AFigureTakesRoomFromTheTextColumnStepsDownAndKeepsASpaceFromItsNeighbour) {
  struct Case {
    const char* what;
    QString before, after;  // two amounts side by side, each in an 11 mm column
    bool widens;            // the figure columns take room from the item column
  };
  const std::vector<Case> cases = {
      {"everyday prices", "128", "112.64", false},
      {"four digits", "1280", "1126.4", false},
      {"seven digits", "1234567.8", "123456.78", true},
      {"edge amounts", "99999999.99", "0.01", true},
  };
  for (const Case& c : cases) {
    // The 52 mm inner width is exactly the 30 mm item column plus two 11 mm figure columns.
    Report r = Report::roll(58).setMargins(4, 2, 2, 4);
    Band& head = r.band(BandKind::PageHeader, 5);
    head.text(0, 0, 30, 5, QStringLiteral("服务项目"));
    head.text(30, 0, 11, 5, QStringLiteral("折前")).right();
    head.text(41, 0, 11, 5, QStringLiteral("折后")).right();
    Band& d = r.band(BandKind::Detail, 5);
    d.text(0, 0, 30, 5, QStringLiteral("[项目]")).growing();
    d.text(30, 0, 11, 5, QStringLiteral("[折前]")).right().singleLine();
    d.text(41, 0, 11, 5, QStringLiteral("[折后]")).right().singleLine();
    r.setRows({{{QStringLiteral("项目"), QStringLiteral("滋养修护洗发水（大瓶）")},
                {QStringLiteral("折前"), c.before},
                {QStringLiteral("折后"), c.after}}});
    const ReportPage page = r.layout()[0];
    // The three heading boxes come first, then the row's item box and its two figures.
    ASSERT_EQ(page.items.size(), 6u) << c.what;
    // Each figure stays on one line at no less than 5.5 points, with its ink inside its box.
    for (size_t i : {4u, 5u}) {
      const PlacedText& t = page.items[i];
      EXPECT_EQ(t.lines, QStringList{t.text}) << c.what;
      EXPECT_GE(t.font.pointSizeF(), 5.5) << c.what;
      const QRectF ink = lineRect(t, 0);
      EXPECT_GE(ink.left(), t.mm.left() - 0.01) << c.what << " " << t.text.toStdString();
      EXPECT_LE(ink.right(), t.mm.right() + 0.01) << c.what;
    }
    // The item column gets narrower only for the long amounts.
    EXPECT_EQ(page.items[3].mm.width() < 30 - 0.01, c.widens) << c.what;
    // The headings stand over their columns as the rows do.
    for (size_t i : {0u, 1u, 2u}) {
      EXPECT_DOUBLE_EQ(page.items[i].mm.left(), page.items[i + 3].mm.left()) << c.what;
      EXPECT_DOUBLE_EQ(page.items[i].mm.width(), page.items[i + 3].mm.width()) << c.what;
    }
    // The item column keeps at least 60% of its 30 mm, i.e. 18 mm.
    EXPECT_GE(page.items[3].mm.width(), 30 * 0.6 - 0.01) << c.what;  // the item keeps room, and wraps
    EXPECT_EQ(page.items[3].lines.join(QString()), QStringLiteral("滋养修护洗发水（大瓶）")) << c.what;
    // No two drawn lines may come closer than one space in the figure font.
    EXPECT_EQ(crowded(page, textWidthMm(page.items[5].font, " ") - 0.01), QStringList()) << c.what;
  }
}

TEST(Report, ALongTextWrapsAndItsBoxAndTheBoxesBelowItMoveTheBandDown) {
  const QString shop =
      QStringLiteral("快乐美发美容连锁有限公司人民路步行街旗舰店二楼贵宾厅（地铁二号线人民广场站三号出口）");
  Report r = Report::roll(58).setMargins(4, 2, 2, 4);
  Band& head = r.band(BandKind::Title, 13);
  // The 13 mm title band holds a 7 mm shop-name line and a 6 mm title line; the name is long
  // enough to wrap.
  head.line(0, 7, shop).size(11).bold().center().asWritten();
  head.line(7, 6, QStringLiteral("新增会员凭证")).size(10).bold().center().asWritten();
  Band& row = r.band(BandKind::Summary, 6);
  row.text(0, 0, 20, 6, QStringLiteral("购买洗发水、护发素等店内用品及清洁工具一批")).framed().singleLine();
  row.text(20, 0, 32, 6, QStringLiteral("1234567.8")).framed().right();
  const ReportPage page = r.layout()[0];
  ASSERT_EQ(page.items.size(), 4u);
  const PlacedText& name = page.items[0];
  const PlacedText& title = page.items[1];
  EXPECT_GT(name.lines.size(), 1);
  EXPECT_EQ(name.lines.join(QString()), shop);
  // The first wrapped line is not pushed above the 2 mm top margin.
  EXPECT_GE(lineRect(name, 0).top(), 2 - 0.01);  // not above the paper's top edge
  // The title moves down below the name's last line and keeps its own 6 mm.
  EXPECT_GE(title.mm.top(), lineRect(name, name.lines.size() - 1).bottom() - 0.01);
  EXPECT_DOUBLE_EQ(title.mm.height(), 6);
  // The long text of a ruled row wraps even where it asked for one line; its neighbour's rules
  // grow with the row.
  const PlacedText& text = page.items[2];
  const PlacedText& figure = page.items[3];
  EXPECT_GT(text.lines.size(), 1);
  EXPECT_GT(text.mm.height(), 6);
  EXPECT_DOUBLE_EQ(figure.mm.height(), text.mm.height());
  // The page ends 4 mm, the bottom margin, below the grown row.
  EXPECT_DOUBLE_EQ(page.mm.height(), figure.mm.bottom() + 4);
  EXPECT_EQ(crowded(page, 0.3), QStringList());
}

TEST(Report, RowsOfOneHeightOnASheetStepALongTextDownAndKeepTheirHeight) {
  Report r = Report::sheet();
  Band& d = r.band(BandKind::Detail, 6);
  d.text(0, 0, 20, 6, QStringLiteral("[类别]")).framed().singleLine();
  d.text(20, 0, 20, 6, QStringLiteral("[金额]")).framed().right().singleLine();
  const QString category = QStringLiteral("滋养修护洗发水（大瓶）加深层清洁");
  r.setRows({{{QStringLiteral("类别"), category}, {QStringLiteral("金额"), 99999999.99}}});
  const ReportPage page = r.layout()[0];
  ASSERT_EQ(page.items.size(), 2u);
  // On a sheet, a single-line text keeps to one line by drawing in a smaller font rather than
  // wrapping, so the row keeps its 6 mm.
  EXPECT_EQ(page.items[0].lines, QStringList{category});
  EXPECT_LT(page.items[0].font.pointSizeF(), 9);
  EXPECT_DOUBLE_EQ(page.items[0].mm.height(), 6);
  EXPECT_EQ(page.items[1].lines, QStringList{"99999999.99"});
  // The ink also stays clear of the box's right padding.
  EXPECT_LE(lineRect(page.items[0], 0).right(), page.items[0].mm.right() - page.items[0].padRight + 0.01);
}
