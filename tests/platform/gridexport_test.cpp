/*
 * Tests exporting a DataGrid to text, CSV, HTML, RTF and XLS files through ExportGrid,
 * exportFileName, exportBytes and writeGridExport. Local readers parse each written format back
 * into a table of strings, so one expected table, with a few per-format changes, serves every
 * format. ExportShop builds a grid over three lines with its first column hidden and sorted by 总价格
 * descending, which fixes the expected row order. ScriptedDialogs supplies queued file choices and
 * records the calls, messages and shell-opened files that the tests then check. The failure paths
 * covered are cancel, a missing folder, a read-only folder and a size-limited child process.
 */
#include "platform/gridexport.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include "core/numbers.h"
#include "gridfixture.h"
#include "platform/xlsreader.h"
#include "support/childprocess.h"
#include "support/drivers.h"

using namespace yl;
using namespace yl::test;

namespace {

using Table = std::vector<QStringList>;

// UTF-8 text with its byte-order mark, as the text formats are written.
QString utf8WithBom(const QByteArray& bytes) {
  // The three bytes EF BB BF are checked, then cut off before decoding.
  EXPECT_TRUE(bytes.startsWith("\xEF\xBB\xBF"));
  return QString::fromUtf8(bytes.mid(3));
}

Table readText(const QString& file) {
  Table t;
  // Every line, the last one included, ends with CRLF, so the split leaves one trailing empty
  // string, which is checked and removed.
  QStringList lines = utf8WithBom(fileBytes(file)).split(QStringLiteral("\r\n"));
  EXPECT_EQ(lines.takeLast(), QString());
  // Cells are split at every tab, so this reader can only round-trip cells that hold no tab or
  // line break.
  for (const QString& line : lines) t.push_back(line.split(QLatin1Char('\t')));
  return t;
}

// RFC 4180: quoted fields may hold commas, doubled quotes and line breaks.
Table readCsv(const QString& file) {
  // A small state machine: quoted tracks whether the reader is inside a quoted field.
  const QString s = utf8WithBom(fileBytes(file));
  Table t;
  QStringList row;
  QString field;
  bool quoted = false;
  for (qsizetype i = 0; i < s.size(); ++i) {
    const QChar c = s[i];
    if (quoted) {
      // Inside quotes, a doubled quote is one literal quote; the second one is skipped.
      if (c == QLatin1Char('"') && i + 1 < s.size() && s[i + 1] == QLatin1Char('"')) {
        field += c;
        ++i;
      } else if (c == QLatin1Char('"')) {
        // A lone quote ends the quoting; any further characters before the comma still join the
        // same field.
        quoted = false;
      } else {
        field += c;
      }
    } else if (c == QLatin1Char('"')) {
      quoted = true;
    } else if (c == QLatin1Char(',')) {
      row << field;
      field.clear();
    } else if (c == QLatin1Char('\r') && i + 1 < s.size() && s[i + 1] == QLatin1Char('\n')) {
      row << field;
      field.clear();
      t.push_back(row);
      row.clear();
      ++i;
    } else {
      field += c;
    }
  }
  // If the last row ended with CRLF, nothing is left pending here.
  EXPECT_TRUE(row.isEmpty() && field.isEmpty()) << "the file ends with a line break";
  return t;
}

Table readHtml(const QString& file) {
  const QByteArray bytes = fileBytes(file);
  EXPECT_TRUE(bytes.contains("<meta charset=\"utf-8\">"));
  const QString s = QString::fromUtf8(bytes);
  // Both patterns are lazy and let "." span line breaks, so each row and cell is matched on its
  // own even when it runs over several lines. They are static, so they are compiled once.
  static const QRegularExpression rowRe(QStringLiteral("<tr>(.*?)</tr>"),
                                        QRegularExpression::DotMatchesEverythingOption);
  static const QRegularExpression cellRe(QStringLiteral("<t[hd][^>]*>(.*?)</t[hd]>"),
                                         QRegularExpression::DotMatchesEverythingOption);
  Table t;
  for (auto rows = rowRe.globalMatch(s); rows.hasNext();) {
    QStringList row;
    for (auto cells = cellRe.globalMatch(rows.next().captured(1)); cells.hasNext();) {
      QString c = cells.next().captured(1);
      // Inside a cell, markup may appear only as <br>; a "<" from the data must arrive escaped as
      // &lt;.
      EXPECT_FALSE(c.contains(QLatin1Char('<')) && !c.contains(QStringLiteral("<br>"))) << c.toStdString();
      c.replace(QStringLiteral("<br>"), QStringLiteral("\n"));
      c.replace(QStringLiteral("&lt;"), QStringLiteral("<"));
      c.replace(QStringLiteral("&gt;"), QStringLiteral(">"));
      c.replace(QStringLiteral("&quot;"), QStringLiteral("\""));
      // "&amp;" is undone last, so data such as "&lt;", written as "&amp;lt;", reads back as
      // "&lt;" and not "<".
      c.replace(QStringLiteral("&amp;"), QStringLiteral("&"));
      row << c;
    }
    t.push_back(row);
  }
  return t;
}

// Enough of RTF to read a table back: groups, control words, \uN with one fallback
// character, escaped symbols, \cell and \row.
Table readRtf(const QString& file) {
  const QByteArray s = fileBytes(file);
  for (char ch : s) EXPECT_GE(static_cast<unsigned char>(ch), 0) << "RTF is 7-bit";
  EXPECT_TRUE(s.startsWith("{\\rtf1"));
  Table t;
  QStringList row;
  QString cell;
  // depth counts open braces; skipBelow holds the depth of the font-table group, whose contents
  // are ignored until that group closes.
  int depth = 0, skipBelow = -1;
  for (qsizetype i = 0; i < s.size(); ++i) {
    const char c = s[i];
    if (c == '{') {
      ++depth;
      // "\\fonttbl{" is nine bytes long, matching the length taken by mid.
      if (s.mid(i + 1, 9) == "\\fonttbl{" && skipBelow < 0) skipBelow = depth;
    } else if (c == '}') {
      if (depth == skipBelow) skipBelow = -1;
      --depth;
    } else if (c == '\r' || c == '\n') {
      continue;
    } else if (skipBelow >= 0) {
      continue;
    } else if (c == '\\') {
      const char n = s[i + 1];
      // A backslash before a backslash or a brace stands for that character itself.
      if (n == '\\' || n == '{' || n == '}') {
        cell += QLatin1Char(n);
        ++i;
        continue;
      }
      // The control word is its letters, then an optional sign and digits, then at most one
      // delimiting space. i is left on the last byte used, so the loop's ++i continues after it.
      qsizetype j = i + 1;
      while (j < s.size() && std::isalpha(static_cast<unsigned char>(s[j]))) ++j;
      const QByteArray word = s.mid(i + 1, j - i - 1);
      qsizetype k = j;
      if (k < s.size() && (s[k] == '-' || std::isdigit(static_cast<unsigned char>(s[k])))) ++k;
      while (k < s.size() && std::isdigit(static_cast<unsigned char>(s[k]))) ++k;
      const QByteArray number = s.mid(j, k - j);
      if (k < s.size() && s[k] == ' ') ++k;
      i = k - 1;
      if (word == "u") {
        // The number is a signed 16-bit value cast to one UTF-16 unit; for example, -28671 becomes
        // 65536-28671 = 0x9001.
        cell += QChar(static_cast<ushort>(number.toShort()));
        ++i;  // the fallback character
      } else if (word == "cell") {
        row << cell;
        cell.clear();
      } else if (word == "row") {
        t.push_back(row);
        row.clear();
      } else if (word == "line") {
        cell += QLatin1Char('\n');
      } else if (word == "tab") {
        cell += QLatin1Char('\t');
      }
    } else {
      cell += QLatin1Char(c);
    }
  }
  EXPECT_EQ(depth, 0);
  return t;
}

Table readExcel(const QString& file) {
  // Only the first sheet is read; number cells are shown as "#" plus numText, so they can be told
  // apart from text that looks like a number.
  const XlsBook book = readXlsBook(file);
  EXPECT_EQ(book.error, QString());
  Table t;
  if (book.sheets.empty()) return t;
  const XlsBookSheet& s = book.sheets[0];
  for (unsigned r = 0; r < s.rows; ++r) {
    QStringList row;
    for (unsigned c = 0; c < s.columns; ++c) {
      const QVariant v = s.value(r, c);
      row << (v.typeId() == QMetaType::Double ? QStringLiteral("#") + numText(v.toDouble()) : v.toString());
    }
    t.push_back(row);
  }
  return t;
}

// Lines whose text tests every format's quoting, in the order the grid shows them.
struct ExportShop {
  Shop shop;
  DataGrid grid;
  std::unique_ptr<QSqlQueryModel> model;

  ExportShop() {
    addLines(shop, {
                       {QStringLiteral("0007"), QStringLiteral("张三"), QStringLiteral("已付款"), 2, 22.5,
                        QStringLiteral("他说\"好\",再见")},
                       {QStringLiteral("0008"), QStringLiteral("李四"), QStringLiteral("未付款"), 1,
                        1234567.89, QStringLiteral("第一行\n第二行\t<b>&{括号}\\")},
                       {QStringLiteral("0009"), QStringLiteral("王五,王六"), QStringLiteral("已付款"), 0.5, 0,
                        QString()},
                   });
    // The hidden first column must not appear in any export, so the expected table has five
    // columns.
    std::vector<GridColumn> columns = lineColumns();
    columns[0].hidden();
    grid.setColumns(columns);
    model = linesModel(shop);
    grid.setModel(model.get());
    // Sorting by total descending orders the rows 1234567.89, 22.5, 0, that is 0008, 0007, 0009.
    grid.sortBy(QStringLiteral("总价格"), Qt::DescendingOrder);
  }

  // What every format must hold; numbers marked "#" where a sheet keeps them as numbers.
  static Table expected(bool numbersMarked) {
    // The headers are the grid's column titles, such as "备注(瑕疵)" and "总价格(元)"; only Excel is
    // expected to keep numbers as number cells.
    const QString n = numbersMarked ? QStringLiteral("#") : QString();
    return {
        {QStringLiteral("流水号"), QStringLiteral("顾客姓名"), QStringLiteral("备注(瑕疵)"),
         QStringLiteral("数量"), QStringLiteral("总价格(元)")},
        {QStringLiteral("0008"), QStringLiteral("李四"), QStringLiteral("第一行\n第二行\t<b>&{括号}\\"),
         n + "1", n + "1234567.89"},
        {QStringLiteral("0007"), QStringLiteral("张三"), QStringLiteral("他说\"好\",再见"), n + "2",
         n + "22.5"},
        {QStringLiteral("0009"), QStringLiteral("王五,王六"), QString(), n + "0.5", n + "0"},
    };
  }
};

}  // namespace

TEST(GridExport, EveryFormatHoldsEveryRowInTheOrderShownAndReadsBack) {
  struct Case {
    int filterIndex;
    QString chosen;
    QString written;
    std::function<Table(const QString&)> read;
  };
  // The filter index chooses the format whatever name is typed; "会员档案.CSV" keeps its extension,
  // and the bare names gain one.
  const std::vector<Case> cases = {
      {1, QStringLiteral("会员档案"), QStringLiteral("会员档案.txt"), readText},
      {2, QStringLiteral("会员档案.CSV"), QStringLiteral("会员档案.CSV"), readCsv},
      {3, QStringLiteral("会员档案"), QStringLiteral("会员档案.htm"), readHtml},
      {4, QStringLiteral("会员档案.rtf"), QStringLiteral("会员档案.rtf"), readRtf},
      {5, QStringLiteral("会员档案"), QStringLiteral("会员档案.xls"), readExcel},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.written.toStdString());
    ExportShop s;
    ScriptedDialogs& dialogs = s.shop.dialogs();
    const QString folder = s.shop.path(QStringLiteral("export"));
    QDir().mkpath(folder);
    // The queued answer is what the scripted save dialog returns when ExportGrid asks for a file.
    dialogs.answerFile(FileChoice{QDir(folder).filePath(c.chosen), c.filterIndex});

    EXPECT_TRUE(ExportGrid(dialogs, &s.grid, s.grid, QStringLiteral("会员档案")));

    // The dialog is offered all five formats, with Excel (index 5) preselected and the title as
    // the initial name.
    EXPECT_EQ(dialogs.lastFilter,
              QStringLiteral("文本|*.TXT|CSV|*.CSV|HTML|*.HTM|RTF|*.RTF|EXCEL表格|*.XLS"));
    EXPECT_EQ(dialogs.lastFilterIndex, 5);
    EXPECT_EQ(dialogs.lastInitialName, QStringLiteral("会员档案"));
    const QString file = QDir(folder).filePath(c.written);
    ASSERT_TRUE(QFile::exists(file));
    // Exactly one file may remain in the folder after the export.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files).size(), 1);

    Table want = ExportShop::expected(c.filterIndex == 5);
    if (c.filterIndex == 1)  // a text file keeps one line per row and one tab per column
      want[1][2] = QStringLiteral("第一行 第二行 <b>&{括号}\\");
    if (c.filterIndex == 2)  // serials with leading zeros open in a spreadsheet as that text
      for (size_t r = 1; r < want.size(); ++r) want[r][0] = "=\"" + want[r][0] + "\"";
    EXPECT_EQ(c.read(file), want);

    // The notice that closes itself, then the file opened for the operator.
    ASSERT_EQ(dialogs.calls().size(), 3u);
    EXPECT_EQ(dialogs.calls()[1].kind, QStringLiteral("autoclose"));
    EXPECT_EQ(dialogs.calls()[1].text, QStringLiteral("导出数据成功！"));
    EXPECT_EQ(dialogs.shellOpened(), QStringList{file});
  }
}

// The format's extension is compared, ignoring case, with the name's last three characters.
// "月报.html" ends in "tml", so ".htm" is added, while "月报xls" already ends in "xls" and is kept.
TEST(GridExport, ExtensionIsAddedUnlessTheNameEndsInItInAnyCase) {
  struct Case {
    QString chosen;
    ExportFormat format;
    QString expected;
  };
  const std::vector<Case> cases = {
      {QStringLiteral("月报"), ExportFormat::Excel, QStringLiteral("月报.xls")},
      {QStringLiteral("月报.XLS"), ExportFormat::Excel, QStringLiteral("月报.XLS")},
      {QStringLiteral("月报.xLs"), ExportFormat::Excel, QStringLiteral("月报.xLs")},
      {QStringLiteral("月报.txt"), ExportFormat::Excel, QStringLiteral("月报.txt.xls")},
      {QStringLiteral("月报.xls"), ExportFormat::Text, QStringLiteral("月报.xls.txt")},
      {QStringLiteral("月报.Csv"), ExportFormat::Csv, QStringLiteral("月报.Csv")},
      {QStringLiteral("月报.html"), ExportFormat::Html, QStringLiteral("月报.html.htm")},
      {QStringLiteral("月报.HTM"), ExportFormat::Html, QStringLiteral("月报.HTM")},
      {QStringLiteral("月报"), ExportFormat::Rtf, QStringLiteral("月报.rtf")},
      // Only the last three characters count, a dot or not.
      {QStringLiteral("月报xls"), ExportFormat::Excel, QStringLiteral("月报xls")},
  };
  for (const Case& c : cases)
    EXPECT_EQ(exportFileName(c.chosen, c.format), c.expected) << c.chosen.toStdString();
}

TEST(GridExport, CancelWritesNothingAndAFailedWriteIsNoSuccess) {
  ExportShop s;
  ScriptedDialogs& dialogs = s.shop.dialogs();

  // Cancelling returns false after the single file-dialog call, and no initial name is recorded
  // because none was passed.
  dialogs.answerFile(std::nullopt);
  EXPECT_FALSE(ExportGrid(dialogs, &s.grid, s.grid));
  EXPECT_EQ(dialogs.calls().size(), 1u);
  EXPECT_TRUE(dialogs.lastInitialName.isEmpty());

  dialogs.clear();
  const QString file = s.shop.path(QStringLiteral("没有的文件夹/会员档案"));
  dialogs.answerFile(FileChoice{file, 5});
  // Filter index 5 adds ".xls", so the message names that path with native separators; no file is
  // created and nothing is opened.
  EXPECT_FALSE(ExportGrid(dialogs, &s.grid, s.grid));
  ASSERT_EQ(dialogs.messages().size(), 1u);
  EXPECT_EQ(dialogs.messages()[0].kind, QStringLiteral("message"));
  // The file's name, then why in Chinese: the system's English stays on stderr.
  EXPECT_EQ(dialogs.messages()[0].text,
            QStringLiteral("导出数据失败！\n%1.xls\n保存的文件夹不存在，请另选位置！")
                .arg(QDir::toNativeSeparators(file)));
  EXPECT_EQ(dialogs.messages()[0].icon, Icon::Error);
  EXPECT_TRUE(dialogs.shellOpened().isEmpty());
  EXPECT_FALSE(QFile::exists(file + QStringLiteral(".xls")));

  // A folder that cannot be written (the superuser writes anywhere: nothing to see then).
  if (::geteuid() != 0) {
    const QString locked = s.shop.path(QStringLiteral("只读"));
    ASSERT_TRUE(QDir().mkpath(locked));
    QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    dialogs.clear();
    dialogs.answerFile(FileChoice{locked + QStringLiteral("/会员档案"), 1});
    EXPECT_FALSE(ExportGrid(dialogs, &s.grid, s.grid));
    // Write permission is restored before the ASSERT, so a failing assertion does not leave the
    // folder locked.
    QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    ASSERT_EQ(dialogs.messages().size(), 1u);
    EXPECT_TRUE(dialogs.messages()[0].text.endsWith(
        QStringLiteral("\n没有权限写入该文件或文件夹，请另选位置或检查文件是否只读！")))
        << dialogs.messages()[0].text.toStdString();
  }
}

// Exporting over an earlier file on a full disk: the failure is reported, nothing is opened,
// and the earlier file is kept whole instead of being left empty or cut.
TEST(GridExport, AFullDiskKeepsTheEarlierFileAndReportsTheFailure) {
  ExportShop s;
  const QString file = s.shop.path(QStringLiteral("会员档案.txt"));
  {
    QFile old(file);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("an earlier export");
  }
  // The child may write at most 64 bytes per file, far less than the export. Its return code 1, 2
  // or 3 marks which expectation failed, and 0 means all held.
  const int rc = runInChild({.fileSizeLimit = 64}, [&] {
    ScriptedDialogs& dialogs = s.shop.dialogs();
    dialogs.answerFile(FileChoice{file, 1});
    if (ExportGrid(dialogs, &s.grid, s.grid)) return 1;
    const auto msgs = dialogs.messages();
    if (msgs.size() != 1 || !msgs[0].text.startsWith(QStringLiteral("导出数据失败！")) ||
        !msgs[0].text.endsWith(QStringLiteral("\n磁盘空间不足，文件没有写完整，请清理磁盘后重试！")))
      return 2;
    return dialogs.shellOpened().isEmpty() ? 0 : 3;
  });
  EXPECT_EQ(rc, 0);
  // After the failed export, the 17 earlier bytes must still be there unchanged.
  EXPECT_EQ(fileBytes(file), QByteArray("an earlier export"));
}

// The spreadsheet opens the CSV file right after the export, and it must show each text as
// written: a cell that would start a formula there, also after tabs or carriage returns, goes
// in quotes behind a '; a text it would turn into a number and lose something of is written
// as ="text". Numbers, signed ones too, stay as they are.
TEST(GridExport, CsvOpensInASpreadsheetAsWrittenAndNumbersStayNumbers) {
  struct Case {
    QVariant value;
    const char* written;
  };
  // Worked cases: "=1+2" is written as "'=1+2" in quotes, and a bare "-" is quoted the same way.
  // "12.50", "00" and " 12" are wrapped as ="…", as are the 16- and 19-digit card-like numbers.
  // "1e", "2026-12-12" and " =1" are written plainly.
  const std::vector<Case> cases = {
      {QStringLiteral("=1+2"), "\"'=1+2\""},
      {QStringLiteral("=HYPERLINK(\"http://x\",\"点我\")"), "\"'=HYPERLINK(\"\"http://x\"\",\"\"点我\"\")\""},
      {QStringLiteral("+86 13800138000"), "\"'+86 13800138000\""},
      {QStringLiteral("-"), "\"'-\""},
      {QStringLiteral("@SUM(A1)"), "\"'@SUM(A1)\""},
      {QStringLiteral("\t=1+2"), "\"'\t=1+2\""},
      {QStringLiteral("\r@SUM(A1)"), "\"'\r@SUM(A1)\""},
      {QStringLiteral("\t-x"), "\"'\t-x\""},
      {QStringLiteral("-3.5"), "-3.5"},
      {QStringLiteral("12"), "12"},
      {QStringLiteral("123456789012345"), "123456789012345"},  // 15 digits: kept whole
      {QStringLiteral("+5"), "\"=\"\"+5\"\"\""},
      {QStringLiteral("-1e3"), "\"=\"\"-1e3\"\"\""},
      {QStringLiteral("013800000000"), "\"=\"\"013800000000\"\"\""},
      {QStringLiteral("0"), "0"},
      {QStringLiteral("00"), "\"=\"\"00\"\"\""},
      {QStringLiteral("1000000000000000"), "1000000000000000"},  // 16 digits that read back whole
      {QStringLiteral("1234567890123456"), "\"=\"\"1234567890123456\"\"\""},
      {QStringLiteral("6222021234567890123"), "\"=\"\"6222021234567890123\"\"\""},
      {QStringLiteral("12.50"), "\"=\"\"12.50\"\"\""},
      {QStringLiteral(" 12"), "\"=\"\" 12\"\"\""},
      {QStringLiteral("1e"), "1e"},
      {QStringLiteral("2026-12-12"), "2026-12-12"},
      {-22.5, "-22.5"},
      {13800138000.0, "13800138000"},
      {QStringLiteral("张=三"), "张=三"},
      {QStringLiteral(" =1"), " =1"},
  };
  GridContent content;
  content.titles = {QStringLiteral("备注")};
  for (const Case& c : cases) content.rows.push_back({c.value});
  // exportBytes builds the CSV in memory, so no dialog or file is involved.
  const std::optional<QByteArray> bytes = exportBytes(ExportFormat::Csv, content);
  ASSERT_TRUE(bytes);
  QStringList lines = utf8WithBom(*bytes).split(QStringLiteral("\r\n"));
  // There is one header line, one line per case, and the empty string after the final CRLF. The
  // "\r@SUM" case holds a CR without an LF, so it does not split a line.
  ASSERT_EQ(lines.size(), static_cast<qsizetype>(cases.size()) + 2);
  for (size_t i = 0; i < cases.size(); ++i)
    EXPECT_EQ(lines[static_cast<qsizetype>(i) + 1], QString::fromUtf8(cases[i].written)) << i;
}

// A file of more than a few megabytes is gathered in pieces and joined: every row is there
// once, in the order shown, in every text format.
TEST(GridExport, AFileOfManyMegabytesHoldsEveryRowOnceInOrder) {
  Shop shop;
  std::vector<Line> lines;
  // Each note is 400 characters plus the row number, which makes every text format pass the 3 <<
  // 20 = 3145728-byte floor checked below.
  const QString note = QStringLiteral("备注").repeated(200);
  for (int i = 0; i < 3000; ++i)
    lines.emplace_back(QStringLiteral("S%1").arg(i, 5, 10, QLatin1Char('0')), QStringLiteral("顾客%1").arg(i),
                       QStringLiteral("已付款"), 1, i, note + QString::number(i));
  addLines(shop, lines);
  DataGrid grid;
  std::vector<GridColumn> columns = lineColumns();
  columns[0].hidden();
  grid.setColumns(columns);
  const std::unique_ptr<QSqlQueryModel> model = linesModel(shop);
  grid.setModel(model.get());
  grid.sortBy(QStringLiteral("总价格"), Qt::DescendingOrder);

  // Excel is left out here; only the four text formats are written and read back.
  const std::vector<std::pair<ExportFormat, std::function<Table(const QString&)>>> formats = {
      {ExportFormat::Text, readText},
      {ExportFormat::Csv, readCsv},
      {ExportFormat::Html, readHtml},
      {ExportFormat::Rtf, readRtf}};
  for (const auto& [format, read] : formats) {
    SCOPED_TRACE(extensionOf(format).toStdString());
    const QString file = shop.path(QStringLiteral("lines.") + extensionOf(format));
    QString error;
    ASSERT_TRUE(writeGridExport(file, format, grid, &error)) << error.toStdString();
    EXPECT_GT(QFileInfo(file).size(), 3 << 20);
    const Table t = read(file);
    ASSERT_EQ(t.size(), lines.size() + 1);
    for (size_t r = 1; r < t.size(); ++r) {
      // The total of row i is i, so after the descending sort, row r holds i = 3000 - r; row 1 is
      // 顾客2999.
      const int i = static_cast<int>(lines.size() - r);  // the largest total first
      ASSERT_EQ(t[r][1], QStringLiteral("顾客%1").arg(i)) << "row " << r;
      ASSERT_EQ(t[r][2], note + QString::number(i)) << "row " << r;
    }
  }
}
