#include "platform/report.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QFile>
#include <QFontMetricsF>
#include <QPrinter>
#include <QPrinterInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "platform/qtprinter.h"
#include "support/recordingprinter.h"
#include "support/scripteddialogs.h"

using namespace yl;
using namespace yl::test;

namespace {

std::vector<QVariantMap> lines(int n) {
  std::vector<QVariantMap> rows;
  for (int i = 1; i <= n; ++i)
    rows.push_back(
        {{QStringLiteral("项目"), QStringLiteral("洗发%1").arg(i)}, {QStringLiteral("金额"), 2.5 * i}});
  return rows;
}

Report receipt(int rows) {
  Report r = Report::roll(58).setMargins(4, 2, 2, 3).setTitle(QStringLiteral("收件单"));
  r.band(BandKind::Title, 8).line(0, 8, QStringLiteral("欢迎光临[店铺]")).size(11).bold().center();
  r.band(BandKind::PageHeader, 5).text(0, 0, 30, 5, QStringLiteral("项目 [没有这个名字]"));
  Band& d = r.band(BandKind::Detail, 5);
  d.text(0, 0, 30, 5, QStringLiteral("[项目]"));
  d.text(30, 0, 22, 5, QStringLiteral("[金额]")).right();
  r.band(BandKind::Summary, 5).line(0, 5, QStringLiteral("[票尾]")).growing();
  r.band(BandKind::PageFooter, 5).line(0, 5, QStringLiteral("[店铺]")).asWritten();
  r.setRows(lines(rows)).setValue(QStringLiteral("店铺"), QStringLiteral("快乐美发店"));
  r.setValue(QStringLiteral("票尾"), QStringLiteral("谢谢惠顾！"));
  return r;
}

// Columns of ink on a white picture: the first and last that hold a dark pixel.
std::pair<int, int> inkColumns(const QImage& img) {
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
  EXPECT_EQ(r.texts(), (QStringList{"欢迎光临快乐美发店", "项目 [没有这个名字]", "洗发1", "2.5", "洗发2", "5",
                                    "洗发3", "7.5", "谢谢惠顾！", "[店铺]"}));
  const auto three = r.layout();
  const auto ten = receipt(10).layout();
  ASSERT_EQ(three.size(), 1u);
  ASSERT_EQ(ten.size(), 1u);  // roll paper never breaks into pages
  EXPECT_DOUBLE_EQ(three[0].mm.width(), 58);
  EXPECT_DOUBLE_EQ(three[0].mm.height(), 2 + 8 + 5 + 3 * 5 + 5 + 5 + 3);
  EXPECT_DOUBLE_EQ(ten[0].mm.height() - three[0].mm.height(), 7 * 5);
  EXPECT_DOUBLE_EQ(three[0].items[0].mm.x(), 4);  // left margin
  EXPECT_DOUBLE_EQ(three[0].items[0].mm.width(), 52);
}

TEST(Report, AGrowingBoxTakesEveryLineAndPushesTheNextBandDown) {
  Report r = receipt(1);
  const QString footer = QStringLiteral(
      "本店所有服务项目均明码标价，欢迎监督。凭此小票取件，请妥善保管，遗失不补。营业时间早九点至晚十点。");
  r.setValue(QStringLiteral("票尾"), footer);
  const ReportPage page = r.layout()[0];
  const PlacedText& tail = page.items[page.items.size() - 2];
  ASSERT_EQ(tail.text, footer);
  EXPECT_GT(tail.mm.height(), 10);  // several lines on 52 mm
  const QFontMetricsF fm(tail.font);
  EXPECT_GT(fm.horizontalAdvance(footer), fm.averageCharWidth() * 20);
  const PlacedText& last = page.items.back();
  EXPECT_GE(last.mm.top(), tail.mm.bottom() - 0.01);
  EXPECT_GE(page.mm.height(), last.mm.bottom() + 3 - 0.01);
}

TEST(Report, SheetsRepeatHeaderAndFooterOnEveryPageAndKeepEveryRowOnce) {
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
    EXPECT_EQ(texts.count(QStringLiteral("项目")), 1);
    EXPECT_EQ(texts.count(QStringLiteral("营业记录")), p == 0 ? 1 : 0);
    EXPECT_EQ(texts.last(), QStringLiteral("第%1页 共%2页").arg(p + 1).arg(pages.size()));
  }
  ASSERT_EQ(items.size(), 100);
  for (int i = 0; i < 100; ++i) EXPECT_EQ(items[i], QStringLiteral("洗发%1").arg(i + 1));
  EXPECT_TRUE(r.texts().contains(QStringLiteral("合计：12625")));
}

TEST(Report, ValuesPrintInTheirShortForm) {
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
  const QFont font = r.bands()[0].boxes()[0].font;
  const QFontMetricsF fm(font);
  for (const QChar c : text) EXPECT_TRUE(fm.inFont(c)) << QString(c).toStdString();

  const QImage img = renderImage(r, 0, 203);
  EXPECT_EQ(img.width(), int(std::ceil(58 * 203 / 25.4)));
  const auto [first, last] = inkColumns(img);
  const double pxPerMm = 203 / 25.4;
  ASSERT_GE(first, 0) << "nothing drawn";
  EXPECT_GE(first, int(4 * pxPerMm) - 1);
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
    ASSERT_TRUE(paintReport(r, printer));
  }
  const double heightMm = r.layout()[0].mm.height();
  for (const QString& file : {viaWriter, viaPrinter}) {
    SCOPED_TRACE(file.toStdString());
    const QString text = pdfText(file);
    for (const QString& t : r.texts()) EXPECT_TRUE(text.contains(t)) << t.toStdString();
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const auto m = QRegularExpression(QStringLiteral("/MediaBox \\[0 0 ([\\d.]+) ([\\d.]+)\\]"))
                       .match(QString::fromLatin1(f.readAll()));
    ASSERT_TRUE(m.hasMatch());
    EXPECT_NEAR(m.captured(1).toDouble(), 58 / 25.4 * 72, 1.5);
    EXPECT_NEAR(m.captured(2).toDouble(), heightMm / 25.4 * 72, 1.5);
  }
}

TEST(QtPrinter, PreviewGoesThroughTheDialogsAndPrintingNeedsADefaultPrinter) {
  ScriptedDialogs dialogs;
  QtPrinter printer(dialogs);
  const Report r = receipt(2);
  EXPECT_TRUE(printer.preview(r));
  ASSERT_EQ(dialogs.calls().size(), 1u);
  EXPECT_EQ(dialogs.calls()[0].kind, "exec");
  EXPECT_EQ(dialogs.calls()[0].text, "QPrintPreviewDialog");
  EXPECT_EQ(dialogs.calls()[0].title, "收件单");
  if (!QPrinterInfo::defaultPrinter().isNull()) GTEST_SKIP() << "this machine has a default printer";
  EXPECT_FALSE(printer.print(r, 1));
}
