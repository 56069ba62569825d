#include "platform/xlsreader.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>
#include <functional>

#include "core/filewrite.h"
#include "platform/xlswriter.h"
#include "support/handmadexls.h"
#include "support/printers.h"

using namespace yl;

namespace {

// A member workbook as a shop fills in the template: Chinese headings with stray blanks,
// numbers, empty cells and an empty line, and a second sheet.
struct MemberBook {
  QTemporaryDir dir;
  QString file = dir.filePath("储值会员档案.xls");

  MemberBook() {
    XlsSheet other{"Sheet1", {{"服务项目", "价格"}, {"洗剪吹", 30}}, {}};
    XlsSheet members{"会员档案",
                     {
                         {" 会员卡号 ", "会员姓名", "卡内金额", "前台营业折扣", "备注"},
                         {"0001", "张三", 12.0, 8.5, "老顾客"},
                         {" 0002 ", QVariant(), 0.35, QVariant(), QString()},
                         {},
                         {"0003", "李四", -3, 13800138000.0, "  留空格  "},
                     },
                     {}};
    QString error;
    EXPECT_TRUE(writeXls(file, {other, members}, &error)) << error.toStdString();
  }
};

// A row's cells as text under every heading.
QStringList rowTexts(const XlsTable& sheet, int row) {
  QStringList out;
  for (int c = 0; c < sheet.headings.size(); ++c) out << sheet.cell(row, c);
  return out;
}

QString errorOf(const std::function<void()>& f) {
  try {
    f();
  } catch (const XlsError& e) {
    return e.text();
  }
  return "no error";
}

}  // namespace

TEST(XlsReader, ReadsASheetByNameWithItsHeadings) {
  MemberBook book;
  const XlsTable sheet = readXlsSheet(book.file, "会员档案");
  EXPECT_EQ(sheet.name, "会员档案");
  EXPECT_EQ(sheet.headings, (QStringList{"会员卡号", "会员姓名", "卡内金额", "前台营业折扣", "备注"}));
  ASSERT_EQ(sheet.rowCount(), 4);
  EXPECT_EQ(rowTexts(sheet, 0), (QStringList{"0001", "张三", "12", "8.5", "老顾客"}));
  EXPECT_EQ(rowTexts(sheet, 1), (QStringList{" 0002 ", "", "0.35", "", ""}));  // text as written
  EXPECT_EQ(rowTexts(sheet, 2), (QStringList{"", "", "", "", ""}));
  EXPECT_EQ(rowTexts(sheet, 3), (QStringList{"0003", "李四", "-3", "13800138000", "  留空格  "}));

  EXPECT_EQ(sheet.column("会员卡号"), 0);  // the heading was " 会员卡号 "
  EXPECT_EQ(sheet.column(" 备注"), 4);
  EXPECT_EQ(sheet.find("密码"), -1);
  EXPECT_EQ(sheet.cell(3, "卡内金额"), "-3");
  EXPECT_EQ(sheet.cell(1, "前台营业折扣"), "");
  EXPECT_EQ(sheet.cell(9, "会员卡号"), "");  // beyond the last line

  // The sheet name as the operator types it: any letter case, blanks around it.
  const XlsTable items = readXlsSheet(book.file, " sheet1 ");
  EXPECT_EQ(items.name, "Sheet1");
  EXPECT_EQ(items.headings, (QStringList{"服务项目", "价格"}));
  ASSERT_EQ(items.rowCount(), 1);
  EXPECT_EQ(items.cell(0, "服务项目"), "洗剪吹");
  EXPECT_EQ(items.cell(0, "价格"), "30");
}

TEST(XlsReader, SaysWhatIsWrongWithTheWorkbook) {
  MemberBook book;
  QDir dir(book.dir.path());
  auto writeFile = [&](const QString& name, const QByteArray& bytes) {
    QFile f(dir.filePath(name));
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    return f.fileName();
  };
  const QString text = writeFile("会员.xls", "会员卡号,会员姓名\r\n0001,张三\r\n");
  // What a workbook saved by a newer Excel starts with: a zip archive.
  const QString xlsx =
      writeFile("会员.xlsx", QByteArray("PK\x03\x04\x14\x00\x06\x00", 8) + QByteArray(600, '\0'));
  const QString empty = writeFile("空.xls", QByteArray());

  const QString notExcel =
      "“%1”不是EXCEL 97-2003格式的表格文件(.xls)，无法导入！请用EXCEL打开该文件，另存为“Excel 97-2003 "
      "工作簿(*.xls)”后重新导入。";
  struct Case {
    const char* name;
    std::function<void()> read;
    QString text;
  };
  const std::vector<Case> cases = {
      {"a text file named .xls", [&] { readXlsSheet(text, "sheet1"); }, notExcel.arg("会员.xls")},
      {"an .xlsx workbook", [&] { readXlsSheet(xlsx, "sheet1"); }, notExcel.arg("会员.xlsx")},
      {"an empty file", [&] { readXlsSheet(empty, "sheet1"); }, notExcel.arg("空.xls")},
      {"no such file", [&] { readXlsSheet(dir.filePath("无.xls"), "sheet1"); },
       "找不到EXCEL文件“" + dir.filePath("无.xls") + "”！请正确选择相关EXCEL文件的路径。"},
      {"no such sheet", [&] { readXlsSheet(book.file, "sheet2"); },
       "EXCEL文件“储值会员档案.xls”中没有名为“sheet2”的工作表！表格里的工作表有：Sheet1、会员档案。"},
      {"no such heading", [&] { readXlsSheet(book.file, "会员档案").column("密码"); },
       "工作表“会员档案”中没有“密码”这一列！请按照表格格式文件填写第一行的列标题后重新导入。"},
      {"no such heading for a cell", [&] { readXlsSheet(book.file, "sheet1").cell(0, " 快捷编号 "); },
       "工作表“Sheet1”中没有“快捷编号”这一列！请按照表格格式文件填写第一行的列标题后重新导入。"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(errorOf(c.read), c.text);
  }
}

TEST(XlsReader, AnEmptySheetHasNoHeadings) {
  QTemporaryDir dir;
  const QString file = dir.filePath("空表.xls");
  ASSERT_TRUE(writeXls(file, {{"sheet1", {}, {}}}));
  const XlsTable sheet = readXlsSheet(file, "SHEET1");
  EXPECT_TRUE(sheet.headings.isEmpty());
  EXPECT_EQ(sheet.rowCount(), 0);
  EXPECT_EQ(errorOf([&] { sheet.column("会员卡号"); }),
            "工作表“sheet1”中没有“会员卡号”这一列！请按照表格格式文件填写第一行的列标题后重新导入。");
}

namespace {

// Workbooks saved by spreadsheet programs (made once and kept beside the tests):
//  libreoffice_cells.xls: its structure and first sheet protected, so it is stored encrypted
//    with the built-in password; sheet1 holds formulas of every result kind, an empty-text
//    cell, a mixed-format (rich) text and a text too long for one record; NA余额, 逻辑折扣,
//    除零, 卡号错误 hold error values and booleans; 远处 has one cell at IV65536.
//  libreoffice_password.xls: saved with the password 1234.
//  gnumeric_cells.xls: the same kinds as gnumeric writes them (a rich text as RSTRING,
//    boolean and error constants as BOOLERR).
//  gnumeric_3000.xls: 3,000 member rows.
QString fixture(const char* name) {
  return QStringLiteral(YL_SOURCE_DIR "/tests/data/") + QString::fromUtf8(name);
}

struct Expected {
  int row, column;
  XlsKind kind;
  QString text;
};

}  // namespace

TEST(XlsReader, ReadsEveryKindOfCellAsSpreadsheetProgramsSaveThem) {
  const QString longAddress = QString("长街").repeated(2600) + "尾";
  struct Case {
    const char* file;
    const char* sheet;
    std::vector<Expected> cells;  // every cell under the headings
  };
  const std::vector<Expected> members = {
      {0, 0, XlsKind::Number, "1001"},
      {0, 1, XlsKind::Text, "张一"},  // ="张"&"一"
      {0, 2, XlsKind::Text, ""},
      {0, 3, XlsKind::Number, "13800138000"},
      {0, 4, XlsKind::Text, "某某市北城区795号"},  // part of it in bold
      {0, 5, XlsKind::Text, "金卡"},
      {0, 6, XlsKind::Number, "8.5"},  // =17/2
      {0, 8, XlsKind::Number, "200"},
      {0, 9, XlsKind::Text, "Pw1"},
      {1, 0, XlsKind::Number, "1002"},
      {1, 1, XlsKind::Text, "李四"},  // =A2+1
      {1, 2, XlsKind::Text, ""},
      {1, 5, XlsKind::Text, "银卡"},
      {1, 6, XlsKind::Number, "9"},
      {1, 7, XlsKind::Number, "9.5"},
      {1, 8, XlsKind::Number, "240"},  // =300*0.8
      {2, 0, XlsKind::Text, "A0009"},
      {2, 1, XlsKind::Text, "王五"},
      {2, 8, XlsKind::Number, "-3.25"},
  };
  std::vector<Expected> libreoffice = members;
  libreoffice.push_back({1, 4, XlsKind::Text, longAddress});
  libreoffice.push_back({2, 4, XlsKind::Text, "Abc北城区"});
  std::vector<Expected> gnumeric = members;
  gnumeric.push_back({1, 4, XlsKind::Text, "Abc北城区"});
  const std::vector<Case> cases = {
      {"libreoffice_cells.xls", "sheet1", libreoffice},
      {"libreoffice_cells.xls",
       "NA余额",
       {{0, 0, XlsKind::Number, "2001"}, {0, 1, XlsKind::Text, "甲"}, {0, 8, XlsKind::Error, "#N/A"}}},
      {"libreoffice_cells.xls",
       "逻辑折扣",
       {{0, 0, XlsKind::Number, "2002"},
        {0, 1, XlsKind::Text, "乙"},
        {0, 6, XlsKind::Boolean, "TRUE"},
        {0, 8, XlsKind::Number, "5"}}},
      {"libreoffice_cells.xls",
       "除零",
       {{0, 0, XlsKind::Number, "2003"}, {0, 1, XlsKind::Text, "丙"}, {0, 8, XlsKind::Error, "#DIV/0!"}}},
      {"libreoffice_cells.xls",
       "卡号错误",
       {{0, 0, XlsKind::Number, "3001"},
        {0, 1, XlsKind::Text, "丁"},
        {1, 0, XlsKind::Error, "#VALUE!"},
        {1, 1, XlsKind::Text, "戊"}}},
      {"gnumeric_cells.xls", "sheet1", gnumeric},
      {"gnumeric_cells.xls",
       "逻辑余额",
       {{0, 0, XlsKind::Number, "2001"}, {0, 1, XlsKind::Text, "甲"}, {0, 8, XlsKind::Boolean, "TRUE"}}},
      {"gnumeric_cells.xls",
       "NA折扣",
       {{0, 0, XlsKind::Number, "2002"}, {0, 1, XlsKind::Text, "乙"}, {0, 6, XlsKind::Error, "#N/A"}}},
      {"gnumeric_cells.xls", "姓名错误", {{0, 0, XlsKind::Number, "2003"}, {0, 1, XlsKind::Error, "#N/A"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.file) + " " + c.sheet);
    const XlsTable t = readXlsSheet(fixture(c.file), QString::fromUtf8(c.sheet));
    EXPECT_EQ(t.headings.size(), 10);
    size_t present = 0;
    for (const XlsLine& line : t.rows) present += line.size();
    EXPECT_EQ(present, c.cells.size()) << "no cell more than expected";
    for (const Expected& e : c.cells) {
      const XlsCell* cell = t.at(e.row, e.column);
      ASSERT_NE(cell, nullptr) << e.row << "," << e.column;
      EXPECT_EQ(cell->kind, e.kind) << e.row << "," << e.column;
      EXPECT_EQ(cell->text, e.text) << e.row << "," << e.column;
    }
  }
}

// Shared texts carrying formatting runs and phonetic (furigana) text after their characters,
// as Excel writes them for Japanese text: the runs and the phonetic text are passed over and
// the texts after them still line up.
TEST(XlsReader, PhoneticAndRichRunsArePassedOver) {
  struct Case {
    const char* what;
    QByteArray patched;  // 23 bytes in place of "abcdefghij" (10 UTF-16 characters)
  };
  auto utf16 = [](const char* s) {
    QByteArray out;
    for (const char* p = s; *p; ++p) out.append(*p).append('\0');
    return out;
  };
  // Length 2, option byte, [run count], [phonetic size], "ab", [runs], [phonetic bytes].
  const std::vector<Case> cases = {
      {"phonetic only",
       QByteArray("\x02\x00\x05", 3) + QByteArray("\x0C\x00\x00\x00", 4) + utf16("ab") + QByteArray(12, 'Z')},
      {"rich and phonetic", QByteArray("\x02\x00\x0D", 3) + QByteArray("\x01\x00", 2) +
                                QByteArray("\x06\x00\x00\x00", 4) + utf16("ab") + QByteArray(4, '\0') +
                                QByteArray(6, 'Z')},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_EQ(c.patched.size(), 23);
    QByteArray bytes =
        *xlsWorkbook({{"sheet1", {{"会员卡号", "地址"}, {"X1", "abcdefghij"}, {"X2", "北城区"}}, {}}});
    const QByteArray plain = QByteArray("\x0A\x00\x01", 3) + utf16("abcdefghij");
    const qsizetype at = bytes.indexOf(plain);
    ASSERT_GE(at, 0);
    bytes.replace(at, plain.size(), c.patched);
    QTemporaryDir dir;
    const QString file = dir.filePath("注音.xls");
    {
      QFile f(file);
      ASSERT_TRUE(f.open(QIODevice::WriteOnly));
      f.write(bytes);
    }
    const XlsTable t = readXlsSheet(file, "sheet1");
    EXPECT_EQ(t.headings, (QStringList{"会员卡号", "地址"}));
    ASSERT_EQ(t.rowCount(), 2);
    EXPECT_EQ(rowTexts(t, 0), (QStringList{"X1", "ab"}));
    EXPECT_EQ(rowTexts(t, 1), (QStringList{"X2", "北城区"}));
  }
}

namespace {

// The texts of a hand-made workbook's only sheet, one a line from the first, read through the
// import's reader; the error text when it refuses the workbook.
struct ReadBack {
  QStringList texts;
  QString error;
};

ReadBack readHandMade(const std::vector<QByteArray>& sstRecords, int strings) {
  std::vector<std::vector<int>> cells;
  for (int i = 0; i < strings; ++i) cells.push_back({i});
  QTemporaryDir dir;
  const QString file = dir.filePath("损坏.xls");
  EXPECT_TRUE(writeFileWhole(file, test::handMadeWorkbook("sheet1", sstRecords, cells)));
  ReadBack out;
  try {
    const XlsTable t = readXlsSheet(file, "sheet1");
    out.texts << t.headings;  // the first line, trimmed: the cases keep blanks off it
    for (int r = 0; r < t.rowCount(); ++r) out.texts << t.cell(r, 0);
  } catch (const XlsError& e) {
    out.error = e.text();
  }
  const XlsBook book = readXlsBook(file);  // the same bytes read whole: the same verdict
  EXPECT_EQ(book.error, out.error);
  return out;
}

QByteArray counts(quint32 references, quint32 strings) {
  return test::le32(references) + test::le32(strings);
}

// A string's length and option byte; its characters follow.
QByteArray head(quint16 length, char flags) {
  return test::le16(length) + QByteArray(1, flags);
}

const QByteArray kNarrow(1, '\0'), kWide(1, '\1');

}  // namespace

// A text longer than its record goes on in CONTINUE records as the bytes say: each one that
// carries on the characters starts with its own option byte, which may switch between one and
// two bytes a character; an empty one carries none; rich-text runs and phonetic text go on
// without one. Every text arrives whole, its last character too, and the texts after it line
// up.
TEST(XlsReader, TextsRunningOverIntoContinueRecordsReadAsTheBytesSay) {
  using test::narrowChars, test::wideChars, test::sstString, test::le16, test::le32;
  struct Case {
    const char* what;
    std::vector<QByteArray> records;  // the SST body, then each CONTINUE body
    QStringList texts;
  };
  const QByteArray run = le16(1) + le16(5);  // from the second character on, font 5
  const std::vector<Case> cases = {
      {"one byte a character, going on in two",
       {counts(2, 2) + head(23, 0) + narrowChars("however the "),
        kWide + wideChars("新版本 accepts") + sstString("尾")},
       {"however the 新版本 accepts", "尾"}},
      {"two bytes a character, going on in one",
       {counts(2, 2) + head(6, 1) + wideChars("张三丰"), kNarrow + narrowChars("abc") + sstString("end")},
       {"张三丰abc", "end"}},
      {"an empty CONTINUE between, the next one wide",
       {counts(2, 2) + head(27, 0) + narrowChars("however the "), QByteArray(),
        kWide + wideChars("version accepts") + sstString("end")},
       {"however the version accepts", "end"}},
      {"an empty CONTINUE between, the next one narrow",
       {counts(2, 2) + head(27, 1) + wideChars("however the "), QByteArray(), QByteArray(),
        kNarrow + narrowChars("version accepts") + sstString("end")},
       {"however the version accepts", "end"}},
      {"a CONTINUE holding only its option byte",
       {counts(1, 1) + head(6, 0) + narrowChars("abc"), kWide, kNarrow + narrowChars("def")},
       {"abcdef"}},
      {"a character of two halves split by the record's end",
       {counts(2, 2) + head(4, 1) + wideChars(QString::fromUtf8("王𠮷").left(2)),
        kWide + wideChars(QString::fromUtf8("𠮷祥").mid(1)) + sstString("end")},
       {QString::fromUtf8("王𠮷祥"), "end"}},
      {"the characters end with the record, the next text starts the CONTINUE",
       {counts(2, 2) + head(3, 0) + narrowChars("abc"), sstString("张三")},
       {"abc", "张三"}},
      {"rich-text runs split by the record's end",
       {counts(2, 2) + head(5, 0x08) + le16(2) + narrowChars("abcde") + run + run.left(1),
        run.mid(1) + sstString("next")},
       {"abcde", "next"}},
      {"the characters going on, the runs after them",
       {counts(2, 2) + head(6, 0x08) + le16(1) + narrowChars("abc"), kWide + wideChars("张三丰") + run,
        sstString("next")},
       {"abc张三丰", "next"}},
      {"the runs starting a CONTINUE",
       {counts(2, 2) + head(3, 0x08) + le16(1) + narrowChars("abc"), run + sstString("next")},
       {"abc", "next"}},
      {"phonetic text split by the record's end",
       {counts(2, 2) + head(2, 0x05) + le32(12) + wideChars("东京") + QByteArray(5, 'Z'),
        QByteArray(7, 'Z') + sstString("北城区")},
       {"东京", "北城区"}},
      {"characters, runs and phonetic text each going on",
       {counts(2, 2) + head(4, 0x0C) + le16(1) + le32(6) + narrowChars("ab"), QByteArray(),
        kWide + wideChars("东京") + run.left(2), run.mid(2) + QByteArray(6, 'Z') + sstString("next")},
       {"ab东京", "next"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const ReadBack read = readHandMade(c.records, static_cast<int>(c.texts.size()));
    EXPECT_EQ(read.error, "");
    EXPECT_EQ(read.texts, c.texts);
  }
}

// The counts at the head of the shared-string table are what its writer meant, not what it
// wrote: a table whose counts say 0 or too few is read as its strings are; bytes after the
// counted strings that make no whole string are passed over.
TEST(XlsReader, TheStringTablesCountsDoNotLimitItsStrings) {
  using test::sstString;
  const QByteArray three = sstString("会员卡号") + sstString("张三") + sstString("Abc北城区");
  const QStringList texts = {"会员卡号", "张三", "Abc北城区"};
  struct Case {
    const char* what;
    std::vector<QByteArray> records;
  };
  const std::vector<Case> cases = {
      {"counts of 0", {counts(0, 0) + three}},
      {"counts of 0, the strings going on in a CONTINUE", {counts(0, 0) + three.left(18), three.mid(18)}},
      {"fewer strings counted than there are", {counts(3, 1) + three}},
      {"a stray byte after the counted strings", {counts(3, 3) + three + QByteArray(1, '\5')}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const ReadBack read = readHandMade(c.records, 3);
    EXPECT_EQ(read.error, "");
    EXPECT_EQ(read.texts, texts);
  }
}

// A shared-string table whose bytes end before its texts do is refused as damaged, never read
// past its records or read with a text cut or changed.
TEST(XlsReader, AStringTableCutShortIsRefusedAsDamaged) {
  using test::narrowChars, test::wideChars, test::sstString, test::le16;
  struct Case {
    const char* what;
    std::vector<QByteArray> records;
    int strings;  // cells, each showing one string
  };
  const std::vector<Case> cases = {
      {"a CONTINUE cut short",
       {counts(1, 1) + head(10, 0) + narrowChars("abc"), kNarrow + narrowChars("de")},
       1},
      {"a length past the table's end", {counts(1, 1) + head(60000, 1) + wideChars("张三")}, 1},
      {"the characters going on into no record", {counts(1, 1) + head(5, 0) + narrowChars("abc")}, 1},
      {"only empty records after",
       {counts(1, 1) + head(5, 0) + narrowChars("abc"), QByteArray(), QByteArray()},
       1},
      {"half a character at a record's end",
       {counts(1, 1) + head(2, 1) + wideChars("a") + QByteArray(1, 'b'), QByteArray(1, '\0') + "bc"},
       1},
      {"rich-text runs past the table's end",
       {counts(1, 1) + head(1, 0x08) + le16(100) + narrowChars("a")},
       1},
      {"an uncounted string cut short, shown in a cell",
       {counts(0, 0) + sstString("a") + head(9, 0) + narrowChars("bc")},
       2},
      {"a cell showing a string the table lacks", {counts(5, 5) + sstString("a")}, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const ReadBack read = readHandMade(c.records, c.strings);
    EXPECT_EQ(read.error,
              "EXCEL文件“损坏.xls”已经损坏，无法读取！请用EXCEL打开该文件检查，另存为“Excel 97-2003 "
              "工作簿(*.xls)”后重新导入。");
    EXPECT_TRUE(read.texts.isEmpty());
  }
}

// Workbooks written by tests/data/make_date_workbooks.py: one line per case, a label and a
// number under a built-in or a custom number format. A cell formatted as a date or time reads
// as the spreadsheet shows it, whatever its value; other formats keep the number.
TEST(XlsReader, CellsFormattedAsDatesAndTimesReadAsTheSpreadsheetShowsThem) {
  struct Case {
    const char* file;
    std::vector<std::pair<const char*, const char*>> shown;  // label, text read
  };
  const std::vector<Case> cases = {
      {"excel_dates.xls",
       {
           {"时刻", "07:12:00"},              // h:mm:ss, 0.3
           {"带日期的时刻", "07:12:00"},      // h:mm of a value with a day
           {"上午下午", "18:00:00"},          // h:mm AM/PM
           {"中文时刻", "07:12:00"},          // h"时"mm"分", built into a Chinese Excel
           {"分秒", "07:12:00"},              // mm:ss: the m before s is minutes
           {"时长", "36:00:00"},              // [h]:mm:ss, 1.5 days
           {"时长小时", "54:00:00"},          // [h]:mm
           {"时长分钟", "720:00"},            // [mm]:ss, half a day
           {"日期", "2025-12-13"},            // yyyy/m/d
           {"日期不显示时刻", "2025-12-13"},  // the same format over 18:00 of that day
           {"中文日期", "2025-12-13"},        // yyyy"年"m"月"d"日"
           {"月份", "2025-12-13"},            // m"月": a month
           {"日期时间", "2025-12-13 18:00:00"},
           {"自定日期时间", "2025-12-13 12:00:00"},
           {"最早日期", "1900-01-01"},  // serial 1
           {"二月末", "1900-02-28"},    // 59
           {"闰日", "1900-02-29"},      // 60: the day Excel counts in 1900
           {"三月一日", "1900-03-01"},  // 61
           {"零日期", "1900-01-00"},
           {"零时刻", "00:00:00"},
           {"负日期", "-1"},     // no date shows it
           {"小数", "1.5"},      // 0.00
           {"颜色小数", "2.5"},  // [Red]0.00;[Blue]"-"0.00
           {"常规", "46004"},
       }},
      {"excel_dates_1904.xls",
       {
           {"零日期", "1904-01-01"},
           {"零时刻", "00:00:00"},
           {"时刻", "07:12:00"},
           {"日期时间", "1904-01-01 12:00:00"},
           {"日期", "2025-12-13"},
           {"时长", "36:00:00"},
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const XlsTable t = readXlsSheet(fixture(c.file), "sheet1");
    ASSERT_EQ(t.rowCount(), static_cast<int>(c.shown.size()));
    for (int r = 0; r < t.rowCount(); ++r) {
      SCOPED_TRACE(c.shown[static_cast<size_t>(r)].first);
      EXPECT_EQ(t.cell(r, "说明"), QString::fromUtf8(c.shown[static_cast<size_t>(r)].first));
      EXPECT_EQ(t.cell(r, "值"), QString::fromUtf8(c.shown[static_cast<size_t>(r)].second));
      EXPECT_EQ(t.at(r, 1)->kind, XlsKind::Number);
    }
  }
}

// A number cell in General format reads as the spreadsheet shows the figure it holds: at most
// 15 significant digits, written out without an exponent, zeros past the 15th digit, never a
// digit of the binary value that the sheet never held. Each way Excel stores a number is read
// so: NUMBER, RK (whole or hundredths; an integer or a double's top bits), a MULRK run and a
// formula's result (excel_numbers.xls, written by tests/data/make_date_workbooks.py).
TEST(XlsReader, NumberCellsReadAsTheSheetShowsThemWithNoInventedDigits) {
  const std::vector<std::pair<const char*, const char*>> shown = {
      {"身份证号", "110101199001011000"},  // typed 110101199001011234; held as ...1008
      {"手机号", "13800138000"},
      {"十五位", "123456789012345"},
      {"十六位", "1234567890123460"},
      {"小数之和", "0.3"},  // 0.1 + 0.2 is 0.30000000000000004
      {"负数", "-1234.5"},
      {"三分之一", "0.333333333333333"},
      {"极大", "123456789012346000000"},
      {"极小", "0.00000000015"},
      {"RK整数", "1234"},
      {"RK负整数", "-5"},
      {"RK百分之", "12.34"},
      {"RK小数", "0.5"},
      {"RK小数百分之", "1.005"},
      {"RK大数", "1152921504606850000"},  // 2^60
      {"MULRK", "110"},
      {"公式之和", "0.3"},
      {"公式身份证号", "110101199001011000"},
      {"公式负大数", "-250000000000000000000"},
      {"公式整数", "6"},
  };
  const XlsTable t = readXlsSheet(fixture("excel_numbers.xls"), "sheet1");
  ASSERT_EQ(t.rowCount(), static_cast<int>(shown.size()));
  for (int r = 0; r < t.rowCount(); ++r) {
    const auto& [label, text] = shown[static_cast<size_t>(r)];
    SCOPED_TRACE(label);
    EXPECT_EQ(t.cell(r, "说明"), QString::fromUtf8(label));
    EXPECT_EQ(t.cell(r, "值"), QString::fromUtf8(text));
    ASSERT_NE(t.at(r, 1), nullptr);
    EXPECT_EQ(t.at(r, 1)->kind, XlsKind::Number);
  }
  EXPECT_EQ(t.cell(15, "又一值"), "0.25");  // the MULRK run's second cell
}

// A workbook whose main stream carries the older name "Book" opens when it holds Excel
// 97-2003 records; one holding an Excel 95 workbook is refused as not Excel 97-2003.
TEST(XlsReader, AWorkbookInAStreamNamedBookOpensLikeAnyOther) {
  const XlsTable t = readXlsSheet(fixture("excel_book_stream.xls"), "sheet1");
  EXPECT_EQ(t.headings, (QStringList{"会员卡号", "会员姓名", "卡内金额"}));
  ASSERT_EQ(t.rowCount(), 1);
  EXPECT_EQ(rowTexts(t, 0), (QStringList{"0001", "张三", "200"}));
  EXPECT_EQ(readXlsBook(fixture("excel_book_stream.xls")).sheets.size(), 1u);

  QFile f(fixture("excel_book_stream.xls"));
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  QByteArray bytes = f.readAll();
  const QByteArray biff8("\x09\x08\x10\x00\x00\x06\x05\x00", 8);  // BOF, BIFF8, globals
  const qsizetype at = bytes.indexOf(biff8);
  ASSERT_GE(at, 0);
  bytes[at + 5] = 0x05;  // BIFF5: an Excel 95 workbook
  QTemporaryDir dir;
  const QString excel95 = dir.filePath("旧版.xls");
  {
    QFile out(excel95);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(bytes);
  }
  EXPECT_EQ(errorOf([&] { readXlsSheet(excel95, "sheet1"); }),
            "“旧版.xls”不是EXCEL 97-2003格式的表格文件(.xls)，无法导入！请用EXCEL打开该文件，另存为“Excel "
            "97-2003 工作簿(*.xls)”后重新导入。");
}

TEST(XlsReader, AStrayFarCellCostsOneCell) {
  const XlsTable t = readXlsSheet(fixture("libreoffice_cells.xls"), "远处");
  ASSERT_EQ(t.rowCount(), 65535);  // up to line 65536
  EXPECT_EQ(t.cell(0, 0), "F1");
  EXPECT_EQ(t.cell(65534, 255), "x");
  size_t present = 0, capacity = 0;
  for (const XlsLine& line : t.rows) {
    present += line.size();
    capacity += line.capacity();
  }
  EXPECT_EQ(present, 3u);
  EXPECT_LE(capacity, 3u);  // the empty lines between hold nothing
}

TEST(XlsReader, RefusesWhatItCannotReadWithTheCause) {
  // A workbook whose only sheet record is made unknown: it has no sheets at all.
  QTemporaryDir dir;
  const QString noSheets = dir.filePath("无表.xls");
  {
    QByteArray bytes = *xlsWorkbook({{"sheet1", {{"会员卡号"}}, {}}});
    for (qsizetype p = 512; p + 4 <= bytes.size();) {
      const auto type = qFromLittleEndian<quint16>(bytes.constData() + p);
      if (type == 0x0085) bytes[p] = 0x7F;
      if (type == 0x000A) break;
      p += 4 + qFromLittleEndian<quint16>(bytes.constData() + p + 2);
    }
    QFile f(noSheets);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
  }
  struct Case {
    QString file;
    QString text;
  };
  const std::vector<Case> cases = {
      {fixture("libreoffice_password.xls"),
       "EXCEL文件“libreoffice_password.xls”设置了密码保护，无法读取！请取消密码后重新导入。"},
      {noSheets, "EXCEL文件“无表.xls”中一个工作表也没有，无法导入！请检查选择的文件是否正确。"},
  };
  for (const Case& c : cases) EXPECT_EQ(errorOf([&] { readXlsSheet(c.file, "sheet1"); }), c.text);
  EXPECT_EQ(readXlsBook(cases[0].file).error, cases[0].text);
  EXPECT_TRUE(readXlsBook(noSheets).sheets.empty());
}

// Damaged copies of real workbooks: cut short at many places and with bytes flipped all over.
// Each is read or refused with a message; none may crash, hang or read outside the file.
TEST(XlsReader, DamagedCopiesAreRefusedNeverCrash) {
  QTemporaryDir dir;
  const QString copy = dir.filePath("损坏.xls");
  int refused = 0, tried = 0;
  auto attempt = [&](const QByteArray& bytes) {
    {
      QFile f(copy);
      ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
      f.write(bytes);
    }
    ++tried;
    try {
      for (const char* sheet : {"sheet1", "卡号错误", "NA折扣"}) readXlsSheet(copy, sheet);
    } catch (const XlsError& e) {
      ++refused;
      EXPECT_FALSE(e.text().isEmpty());
    }
  };
  const std::vector<std::pair<const char*, std::vector<QByteArray>>> books = {
      {"libreoffice_cells.xls", {}},
      {"gnumeric_cells.xls", {}},
      {"libreoffice_password.xls", {}},
  };
  quint32 seed = 20261213;
  auto random = [&seed] {
    seed = seed * 1664525u + 1013904223u;
    return seed >> 8;
  };
  for (const auto& book : books) {
    QFile f(fixture(book.first));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray whole = f.readAll();
    SCOPED_TRACE(book.first);
    for (qsizetype cut = 0; cut < whole.size(); cut += 97) attempt(whole.left(cut));
    for (int i = 0; i < 400; ++i) {
      QByteArray bytes = whole;
      const int flips = 1 + static_cast<int>(random() % 8);
      for (int k = 0; k < flips; ++k) {
        // Most flips land in the header, directory and early records, where lengths and
        // positions live.
        const qsizetype at = static_cast<qsizetype>(
            random() % (k % 2 ? bytes.size() : std::min<qsizetype>(bytes.size(), 4096)));
        bytes[at] = static_cast<char>(bytes[at] ^ static_cast<char>(1u << (random() % 8)));
      }
      attempt(bytes);
    }
  }
  RecordProperty("copies", tried);
  RecordProperty("refused", refused);
  EXPECT_GT(refused, tried / 4);  // cut copies are refused; many flipped ones too
}
