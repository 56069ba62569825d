#include "platform/xlsreader.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <functional>

#include "platform/xlswriter.h"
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
  EXPECT_EQ(sheet.rows[0], (QStringList{"0001", "张三", "12", "8.5", "老顾客"}));
  EXPECT_EQ(sheet.rows[1], (QStringList{" 0002 ", "", "0.35", "", ""}));  // text as written
  EXPECT_EQ(sheet.rows[2], (QStringList{"", "", "", "", ""}));
  EXPECT_EQ(sheet.rows[3], (QStringList{"0003", "李四", "-3", "13800138000", "  留空格  "}));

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
