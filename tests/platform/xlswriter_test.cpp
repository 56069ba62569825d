/*
 * Round-trip tests for the XLS writer: each test builds sheets of rows of QVariant cells, writes
 * them to a temporary file with writeXls and reads them back with readXlsBook. The reader's report
 * on the file is then checked: version, code page, size of the shared string table, sheet names,
 * dimensions and cell values. The tests cover Chinese text split across records, long texts cut at
 * the cell limit without breaking a surrogate pair, workbooks big enough to need extra allocation
 * sectors, input the format cannot hold, and an empty sheet.
 */
#include "platform/xlswriter.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "platform/xlsreader.h"

using namespace yl;

namespace {

// Writes the sheets and returns what the reader makes of the file. EXPECT_TRUE is used because
// gtest's ASSERT macros cannot return a value. On a failed write the read still runs and its error
// shows up in the caller's checks. The temporary directory is removed only on return, after the
// read.
XlsBook writeAndRead(const std::vector<XlsSheet>& sheets) {
  QTemporaryDir dir;
  const QString file = dir.filePath(QStringLiteral("book.xls"));
  QString error;
  EXPECT_TRUE(writeXls(file, sheets, &error)) << error.toStdString();
  return readXlsBook(file);
}

// Text of a varying length, so the shared string table splits strings at every kind of place.
QString chineseText(int i) {
  // The base text has 18 characters, so the loop below repeats it. For i = 40 it appends 40 % 37 =
  // 3 characters after the prefix.
  static const QString base = QStringLiteral("烫发护理洗剪吹染发头皮养护会员卡充值");
  QString s = QStringLiteral("顾客%1：").arg(i);
  for (int k = 0; k < i % 37; ++k) s += base[k % base.size()];
  return s;
}

}  // namespace

TEST(XlsWriter, SheetsTextAndNumbersReadBack) {
  XlsSheet members{QStringLiteral("会员档案"),
                   {{QStringLiteral("会员卡号"), QStringLiteral("会员姓名"), QStringLiteral("卡内金额")},
                    {QStringLiteral("0001"), QStringLiteral("张三"), 22.5},
                    {QStringLiteral("0002"), QVariant(), -3},
                    {QStringLiteral("0003"), QStringLiteral("李四"), 0.0},
                    {QStringLiteral("张三"), QString(), 1234567.89}},
                   {90, 80}};
  XlsSheet second{QStringLiteral("sheet1"), {{QStringLiteral("A,\"B\"\n第二行")}}, {}};
  const XlsBook book = writeAndRead({members, second});
  ASSERT_EQ(book.error, QString());
  // Both values are checked as the reader reports them from the file header.
  EXPECT_EQ(book.biffVersion, 0x0600u);
  EXPECT_EQ(book.codepage, 1200u);
  // The nine are the three headers, 0001, 张三, 0002, 0003, 李四 and the second sheet's text. Empty
  // cells add no string.
  EXPECT_EQ(book.strings, 9u);  // "张三" is stored once
  ASSERT_EQ(book.sheets.size(), 2u);

  const XlsBookSheet& s = book.sheets[0];
  EXPECT_EQ(s.name, QStringLiteral("会员档案"));
  ASSERT_EQ(s.rows, 5u);
  ASSERT_EQ(s.columns, 3u);
  EXPECT_EQ(s.value(0, 1), QVariant(QStringLiteral("会员姓名")));
  // The text "0001" must come back as text, not as the number 1.
  EXPECT_EQ(s.value(1, 0), QVariant(QStringLiteral("0001")));  // leading zeros stay text
  EXPECT_EQ(s.value(1, 2), QVariant(22.5));
  // A null QVariant is written as no cell, so it reads back invalid rather than as an empty
  // string.
  EXPECT_FALSE(s.value(2, 1).isValid());  // empty cells stay empty
  EXPECT_EQ(s.value(2, 2), QVariant(-3.0));
  EXPECT_EQ(s.value(3, 2), QVariant(0.0));
  EXPECT_FALSE(s.value(4, 1).isValid());
  EXPECT_EQ(s.value(4, 0), QVariant(QStringLiteral("张三")));
  // The value must come back exactly, with no rounding.
  EXPECT_EQ(s.value(4, 2), QVariant(1234567.89));

  EXPECT_EQ(book.sheets[1].name, QStringLiteral("sheet1"));
  // Commas, quotes and a newline pass through the shared string table unchanged.
  EXPECT_EQ(book.sheets[1].value(0, 0), QVariant(QStringLiteral("A,\"B\"\n第二行")));
}

TEST(XlsWriter, ThousandsOfChineseRowsSpanContinueRecords) {
  XlsSheet sheet{QStringLiteral("营业明细"), {}, {120, 60}};
  const int rows = 2000;
  // 2000 rows of texts of 0 to 36 extra characters make the shared string table span many
  // continuation records.
  for (int i = 0; i < rows; ++i) sheet.rows.push_back({chineseText(i), i * 1.5});
  // One text nearly as long as a whole record, so it is split over two.
  const QString longText = QString(4000, QChar(0x6D17));
  sheet.rows.push_back({longText, QVariant()});

  const XlsBook book = writeAndRead({sheet});
  ASSERT_EQ(book.error, QString());
  ASSERT_EQ(book.sheets.size(), 1u);
  const XlsBookSheet& s = book.sheets[0];
  ASSERT_EQ(s.rows, unsigned(rows + 1));
  for (int i = 0; i < rows; ++i) {
    ASSERT_EQ(s.value(i, 0), QVariant(chineseText(i))) << "row " << i;
    // Exact double comparison holds because multiples of 1.5 are exact in binary.
    ASSERT_EQ(s.value(i, 1).toDouble(), i * 1.5) << "row " << i;
  }
  EXPECT_EQ(s.value(rows, 0).toString(), longText);
}

// A cell holds 32,767 UTF-16 units: a longer text is cut there, never inside a character
// beyond U+FFFF; names with such characters are written whole.
TEST(XlsWriter, ALongTextIsCutAtTheCellLimitNeverInsideACharacter) {
  const QString a(kXlsMaxTextLength - 1, QLatin1Char('a'));
  const QString b(kXlsMaxTextLength - 2, QLatin1Char('b'));
  XlsSheet sheet{QStringLiteral("顾客"),
                 {{QStringLiteral("𠮷田䶮、𬌗㛃")},
                  {a + QStringLiteral("𠮷x")},
                  {b + QStringLiteral("𠮷xy")},
                  {QString(kXlsMaxTextLength + 5, QChar(0x6D17))}},
                 {}};
  const XlsBook book = writeAndRead({sheet});
  ASSERT_EQ(book.error, QString());
  const XlsBookSheet& s = book.sheets.at(0);
  EXPECT_EQ(s.value(0, 0).toString(), QStringLiteral("𠮷田䶮、𬌗㛃"));
  // a is one unit short of the limit, so the surrogate pair that follows would straddle the cut.
  // The whole pair is dropped, leaving a alone.
  EXPECT_EQ(s.value(1, 0).toString(), a);
  // b leaves exactly two units for the pair, so the pair fits and only "xy" is cut.
  EXPECT_EQ(s.value(2, 0).toString(), b + QStringLiteral("𠮷"));
  // Five BMP characters over the limit are cut, leaving exactly kXlsMaxTextLength.
  EXPECT_EQ(s.value(3, 0).toString(), QString(kXlsMaxTextLength, QChar(0x6D17)));
}

TEST(XlsWriter, BigWorkbookNeedsExtraAllocationSectors) {
  // Over 7 MB the compound file's allocation table no longer fits the header's list.
  XlsSheet sheet{QStringLiteral("Sheet1"), {}, {}};
  // The maximum row count with eight numbers per row pushes the file past the size checked below.
  const int rows = kXlsMaxRows;
  for (int r = 0; r < rows; ++r) {
    std::vector<QVariant> row;
    for (int c = 0; c < 8; ++c) row.emplace_back(r * 10.0 + c);
    sheet.rows.push_back(std::move(row));
  }
  const auto bytes = xlsWorkbook({sheet});
  ASSERT_TRUE(bytes);
  // 109 allocation sectors listed in the header, each naming 128 sectors of 512 bytes, cover
  // 7,143,424 bytes. A larger file needs further sectors to list the allocation table.
  ASSERT_GT(bytes->size(), 109 * 128 * 512);

  const XlsBook book = writeAndRead({sheet});
  ASSERT_EQ(book.error, QString());
  const XlsBookSheet& s = book.sheets[0];
  ASSERT_EQ(s.rows, unsigned(rows));
  // The sample rows include the first and the last.
  for (int r : {0, 1, 30000, rows - 1})
    for (int c = 0; c < 8; ++c) EXPECT_EQ(s.value(r, c).toDouble(), r * 10.0 + c);
}

TEST(XlsWriter, WhatTheFormatCannotHoldIsRefused) {
  const std::vector<QVariant> oneCell{1};
  struct Case {
    const char* what;
    std::vector<XlsSheet> sheets;
  };
  XlsSheet tooManyRows{
      QStringLiteral("Sheet1"), std::vector<std::vector<QVariant>>(kXlsMaxRows + 1, oneCell), {}};
  XlsSheet tooManyColumns{QStringLiteral("Sheet1"), {std::vector<QVariant>(kXlsMaxColumns + 1, 1)}, {}};
  // In each case writeXls must return false, set a non-empty error and create no file.
  const std::vector<Case> cases = {
      {"no sheet", {}},
      {"empty name", {{QString(), {oneCell}, {}}}},
      {"name over 31 characters", {{QString(32, QLatin1Char('a')), {oneCell}, {}}}},
      {"slash in name", {{QStringLiteral("1/2月"), {oneCell}, {}}}},
      {"same name twice", {{QStringLiteral("Sheet1"), {}, {}}, {QStringLiteral("SHEET1"), {}, {}}}},
      {"too many rows", {tooManyRows}},
      {"too many columns", {tooManyColumns}},
  };
  QTemporaryDir dir;
  for (const Case& c : cases) {
    const QString file = dir.filePath(QString::fromLatin1(c.what) + QStringLiteral(".xls"));
    QString error;
    EXPECT_FALSE(writeXls(file, c.sheets, &error)) << c.what;
    EXPECT_FALSE(error.isEmpty()) << c.what;
    EXPECT_FALSE(QFile::exists(file)) << c.what;
  }
}

TEST(XlsWriter, EmptySheetIsAValidWorkbook) {
  // A sheet with no rows still yields a workbook the reader accepts, with zero rows.
  const XlsBook book = writeAndRead({{QStringLiteral("Sheet1"), {}, {}}});
  ASSERT_EQ(book.error, QString());
  ASSERT_EQ(book.sheets.size(), 1u);
  EXPECT_EQ(book.sheets[0].rows, 0u);
}
