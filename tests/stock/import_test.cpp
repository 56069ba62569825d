// The price-list import from Excel workbooks, and the template workbooks beside the program.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

#include "app/importtemplates.h"
#include "members/memberimports.h"
#include "platform/gongzuobiaofrm.h"
#include "platform/linklabel.h"
#include "platform/xlsreader.h"
#include "platform/xlswriter.h"
#include "stock/daoru1frm.h"
#include "stock/meixieleixingfrm.h"
#include "stock/pricelistimport.h"
#include "stock/stockhelpers.h"

using namespace yl;
using namespace yl::test;

namespace {

// Workbook saved by a spreadsheet program: sheets Sheet1 (a clean import), dup, exists,
// badprice, empty (headings only) and missing (no 折算次数 column).
const QString kFixture = QStringLiteral(YL_SOURCE_DIR "/tests/data/price_import.xls");

// Runs the import window on `file` and `sheet` and presses 开始导入.
bool importFrom(Shop& shop, const QString& file, const QString& sheet, bool* stayed = nullptr) {
  bool imported = false;
  shop.dialogs().onExec<Tdaoru1>([&](Tdaoru1& w) {
    // The path goes through the typing helper. The sheet box is set directly, so an empty QString
    // leaves it empty.
    setText(w.Edit1, file);
    w.Edit2->setText(sheet);
    // BitBtn3 is 开始导入.
    clickNamed(&w, QStringLiteral("BitBtn3"));
    // Read while the window is still alive: a refusal keeps it open, a success closes it.
    if (stayed) *stayed = w.isVisible();
    imported = w.Imported;
  });
  // A fresh window is built for each call, so no state carries over between imports.
  Tdaoru1 w(shop.app());
  shop.app().dialogs().exec(w);
  return imported;
}

}  // namespace

TEST(PriceImport, ACleanSheetImportsEveryNamedRowWithDiscount) {
  Shop shop;
  bool stayed = true;
  // An empty sheet-name box reads "sheet1"; the workbook spells it Sheet1.
  EXPECT_TRUE(importFrom(shop, QStringLiteral("  ") + kFixture + QStringLiteral(" "), QString(), &stayed));
  EXPECT_FALSE(stayed);
  // Ids 1 to 5 are the price list's existing items, which every import leaves in place.
  const auto rs = items(shop, QStringLiteral("where \"id\" > 5"));
  ASSERT_EQ(rs.size(), 3u);  // the row without a name is skipped
  struct Expect {
    const char* name;
    const char* initials;
    const char* number;
    double price, count, c1, c2, c3, c4;
    const char* countCard;
  };
  // The expected values for each imported row, in sheet order. Rows not marked for counted use get
  // 不支持. A quote and a percent sign in a name are stored as typed.
  const Expect expected[] = {
      {"离子烫", "LZT", "21", 180, 2, 10, 5, 8, 4, "是"},
      {"头皮护理", "TPHL", "A23", 88.5, 0, 0, 0, 0, 0, "不支持"},
      {"O'Neil%造型", "ONZX", "24", 0, 0, 0, 0, 0, 0, "不支持"},
  };
  for (size_t i = 0; i < rs.size(); ++i) {
    const Expect& e = expected[i];
    SCOPED_TRACE(e.name);
    const QSqlRecord& r = rs[i];
    EXPECT_EQ(r.value("服装类型").toString(), u8(e.name));
    EXPECT_EQ(r.value("类型拼音").toString(), u8(e.initials));
    EXPECT_EQ(r.value("编号").toString(), u8(e.number));
    EXPECT_DOUBLE_EQ(r.value("价格").toDouble(), e.price);
    EXPECT_DOUBLE_EQ(r.value("折算次数").toDouble(), e.count);
    EXPECT_DOUBLE_EQ(r.value("储值消费技师提成").toDouble(), e.c1);
    EXPECT_DOUBLE_EQ(r.value("储值消费助理提成").toDouble(), e.c2);
    EXPECT_DOUBLE_EQ(r.value("计次消费技师提成").toDouble(), e.c3);
    EXPECT_DOUBLE_EQ(r.value("计次消费助理提成").toDouble(), e.c4);
    EXPECT_EQ(r.value("支持计次").toString(), u8(e.countCard));
    // Every imported item gets the discount, and the two service columns are left null.
    EXPECT_TRUE(r.value("享受折扣").toBool());
    EXPECT_TRUE(r.value("服务项目").isNull());
    EXPECT_TRUE(r.value("项目拼音").isNull());
  }
  const auto m = shop.dialogs().messages();
  ASSERT_EQ(m.size(), 1u);
  EXPECT_EQ(m[0].kind, "autoclose");
  EXPECT_EQ(m[0].text, "从EXCEL批量导入服务项目-价格成功!");
}

TEST(PriceImport, FormulaCellsImportTheirResults) {
  // Saved by gnumeric: 快捷编号 ="0"&"12", 价格 =300*0.8, 折算次数 =1+1, a commission =10/4.
  Shop shop;
  EXPECT_TRUE(importFrom(shop, QStringLiteral(YL_SOURCE_DIR "/tests/data/gnumeric_cells.xls"), u8("价格")));
  const auto rs = items(shop, QStringLiteral("where \"id\" > 5"));
  ASSERT_EQ(rs.size(), 1u);
  const QSqlRecord& r = rs[0];
  EXPECT_EQ(r.value("服装类型").toString(), u8("洗剪吹"));
  EXPECT_EQ(r.value("类型拼音").toString(), "xjc");
  // A formula giving text keeps its leading zero.
  EXPECT_EQ(r.value("编号").toString(), "012");
  EXPECT_DOUBLE_EQ(r.value("价格").toDouble(), 240);
  EXPECT_EQ(r.value("支持计次").toString(), u8("是"));
  EXPECT_DOUBLE_EQ(r.value("折算次数").toDouble(), 2);
  EXPECT_DOUBLE_EQ(r.value("储值消费技师提成").toDouble(), 5);
  EXPECT_DOUBLE_EQ(r.value("储值消费助理提成").toDouble(), 2.5);
  EXPECT_DOUBLE_EQ(r.value("计次消费技师提成").toDouble(), 2.5);
  EXPECT_DOUBLE_EQ(r.value("计次消费助理提成").toDouble(), 0);
}

TEST(PriceImport, EveryRefusalListsWhatIsWrongAndInsertsNothing) {
  struct Case {
    const char* what;
    QString file;
    const char* sheet;
    const char* message;  // exact, or the start of a reader's message when `prefix`
    bool prefix;
    const char* title;
  };
  // A plain text file given an .xls name, so the workbook reader itself must refuse it.
  const QString text = QDir::temp().filePath(QStringLiteral("yl-not-a-workbook.xls"));
  {
    QFile f(text);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("服务项目,快捷编号\n甲,1\n");
  }
  // In dup, 31 and 32 each appear twice, and a repeat on a nameless row still counts. In exists, 5
  // is already a price-list number. Prefix cases only require the reader's message to be
  // non-empty.
  const Case cases[] = {
      {"a number twice in the sheet, once on a row without a name", kFixture, "dup",
       "请您认真核对，表格中快捷编号重复的是：31。32。请把重复的删除，只保留一个，保证快捷编号没有重复，然后"
       "重新导入。",
       false, "提示"},
      {"a number the price list has; the nameless row is not looked up", kFixture, "exists",
       "请您认真核对，表格中快捷编号在软件中已经存在的是：5。请把重复的删除，保证表格里的快捷编号跟软件原有的"
       "快捷编号没有重复，"
       "然后重新导入。",
       false, "提示"},
      {"text in a price cell", kFixture, "badprice", "第3行“价格”应当是数字，表格中却是：十元", false,
       "提示"},
      {"a missing heading", kFixture, "missing", "", true, "错误"},
      {"a missing sheet", kFixture, "nosuch", "", true, "错误"},
      {"a workbook of a later Excel", QStringLiteral(YL_SOURCE_DIR "/tests/data/price_import.xlsx"), "sheet1",
       "", true, "错误"},
      {"a text file", text, "sheet1", "", true, "错误"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Shop shop;
    bool stayed = false;
    // Every refusal returns false, keeps the window open, adds no items and raises exactly one
    // message.
    EXPECT_FALSE(importFrom(shop, c.file, u8(c.sheet), &stayed));
    EXPECT_TRUE(stayed);
    EXPECT_EQ(count(shop, "服装类型"), 5);
    const auto m = shop.dialogs().messages();
    ASSERT_EQ(m.size(), 1u);
    if (!c.prefix) {
      EXPECT_EQ(m[0].text, u8(c.message));
    } else {
      EXPECT_FALSE(m[0].text.isEmpty());
    }
    EXPECT_EQ(m[0].title, u8(c.title));
  }
  QFile::remove(text);
}

TEST(PriceImport, AMissingHeadingIsNamed) {
  Shop shop;
  importFrom(shop, kFixture, QStringLiteral("missing"));
  ASSERT_EQ(shop.dialogs().messages().size(), 1u);
  EXPECT_TRUE(shop.dialogs().messages()[0].text.contains(u8("折算次数")));
}

TEST(PriceImport, HeadingsOnlyImportNothingAndReportSuccess) {
  Shop shop;
  // The fixture's sheet is named "empty"; the name matches regardless of letter case.
  EXPECT_TRUE(importFrom(shop, kFixture, QStringLiteral("EMPTY")));
  EXPECT_EQ(count(shop, "服装类型"), 5);
  ASSERT_EQ(shop.dialogs().messages().size(), 1u);
  EXPECT_EQ(shop.dialogs().messages()[0].text, "从EXCEL批量导入服务项目-价格成功!");
}

TEST(PriceImport, TheWindowStartsEmptyAndItsButtonsAndLinksWork) {
  Shop shop;
  // Queues the path that the file picker will return.
  shop.dialogs().answerOpen(QStringLiteral("/srv/表格/服务项目.xls"));
  shop.dialogs().onExec<Tdaoru1>([&](Tdaoru1& w) {
    EXPECT_EQ(w.windowTitle(), "批量导入服务项目/价格");
    EXPECT_EQ(w.Edit1->text(), "");
    EXPECT_EQ(w.Edit2->text(), "sheet1");
    EXPECT_EQ(QApplication::focusWidget(), w.Edit1);
    EXPECT_TRUE(w.Label1->text().contains(u8("服务项目.xls")));
    // BitBtn1 browses for the workbook, limited to .xls files.
    clickNamed(&w, QStringLiteral("BitBtn1"));
    EXPECT_EQ(shop.dialogs().lastFilter, "Excel(*.xls)|*.xls");
    EXPECT_EQ(w.Edit1->text(), "/srv/表格/服务项目.xls");
    // BitBtn2 shows the picture window explaining sheet names. The two links then open the
    // conversion page and the program folder.
    clickNamed(&w, QStringLiteral("BitBtn2"));
    emit w.RzURLLabel1->clicked();
    emit w.RzURLLabel2->clicked();
    QApplication::setActiveWindow(&w);  // back from the picture window
    // A blank path is refused with a warning; the window stays and focus returns to the path box.
    setText(w.Edit1, QStringLiteral("   "));
    clickNamed(&w, QStringLiteral("BitBtn3"));
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(QApplication::focusWidget(), w.Edit1);
  });
  Tdaoru1 w(shop.app());
  shop.app().dialogs().exec(w);
  bool picture = false;
  for (const auto& c : shop.dialogs().calls()) {
    if (c.kind == "openFile") {
      EXPECT_EQ(c.title, "请选择相应的Excel文件");
    }
    if (c.kind == "exec" && c.text == "yl::Tgongzuobiao") {
      picture = true;
      EXPECT_EQ(c.title, "什么是工作表名？");
    }
  }
  EXPECT_TRUE(picture);
  // Both links are opened, in link order.
  EXPECT_EQ(shop.dialogs().shellOpened(),
            QStringList({shop.path(QStringLiteral("转换表格为2003格式.html")), shop.app().folder()}));
  const auto m = shop.dialogs().messages();
  ASSERT_EQ(m.size(), 1u);
  EXPECT_EQ(m[0].text, "请正确选择相关EXCEL文件的路径！");
  EXPECT_EQ(m[0].title, "警告");
  EXPECT_EQ(m[0].icon, Icon::Warning);
  EXPECT_FALSE(shop.app().form<Tgongzuobiao>().Image1->pixmap().isNull());
}

TEST(PriceImport, TemplatesCarryExactlyTheHeadingsTheImportsRequire) {
  QTemporaryDir dir;
  ASSERT_TRUE(writeImportTemplates(dir.path()));
  const std::pair<const char*, QStringList> templates[] = {
      {"服务项目.xls", priceListImportHeadings()},
      {"储值会员档案.xls", storedValueMemberImportHeadings()},
      {"计次会员档案.xls", countCardMemberImportHeadings()},
  };
  for (const auto& [file, headings] : templates) {
    SCOPED_TRACE(file);
    // Both the freshly written templates and the copies beside the program must match.
    for (const QString& folder : {dir.path(), QStringLiteral(YL_PROGRAM_DIR)}) {
      const XlsTable t = readXlsSheet(QDir(folder).filePath(u8(file)), QStringLiteral("sheet1"));
      EXPECT_EQ(t.headings, headings);
      EXPECT_EQ(t.rowCount(), 0);
    }
  }
  EXPECT_EQ(priceListImportHeadings().size(), 10);
}

TEST(PriceImport, TheFilledInTemplateImportsFromThePriceList) {
  Shop shop;
  QTemporaryDir dir;
  ASSERT_TRUE(writeImportTemplates(dir.path()));
  // The operator fills in the template: the headings it came with, two items below.
  XlsSheet sheet;
  sheet.name = QStringLiteral("sheet1");
  std::vector<QVariant> headings;
  for (const QString& h :
       readXlsSheet(dir.filePath(QStringLiteral("服务项目.xls")), QStringLiteral("sheet1")).headings)
    headings.emplace_back(h);
  // The second row gives number and price as text, with spaces around the price. 否 is stored as
  // 不支持.
  sheet.rows = {headings,
                {u8("修眉"), u8("XM"), 71, 15, u8("是"), 1, 1, 0.5, 1, 0.5},
                {u8("接睫毛"), u8("JJM"), u8("72"), u8(" 99.9 "), u8("否"), QVariant(), QVariant(),
                 QVariant(), QVariant(), QVariant()}};
  const QString file = dir.filePath(QStringLiteral("填好的服务项目.xls"));
  ASSERT_TRUE(writeXls(file, {sheet}));
  // The price list's BitBtn3 opens the import window. Its nested handler runs inside that exec.
  shop.dialogs().onExec<Tmeixieleixing>([&](Tmeixieleixing& w) {
    shop.dialogs().onExec<Tdaoru1>([&](Tdaoru1& d) {
      setText(d.Edit1, file);
      clickNamed(&d, QStringLiteral("BitBtn3"));
    });
    click(w.BitBtn3);
    // 5 existing items plus 2 imported; the last imported item is at row index 6.
    EXPECT_EQ(w.DBGridEh1->rowCount(), 7);  // the list shows the imported items
    EXPECT_EQ(w.DBGridEh1->text(6, u8("服装类型")), "接睫毛");
  });
  // Opening the price list runs the outer handler above.
  openPriceList(shop.app());
  const auto rs = items(shop, QStringLiteral("where \"编号\" = '72'"));
  ASSERT_EQ(rs.size(), 1u);
  EXPECT_DOUBLE_EQ(rs[0].value("价格").toDouble(), 99.9);
  EXPECT_EQ(rs[0].value("支持计次").toString(), "不支持");
}

// Prices and commissions are kept to the fen, as the new-item window keeps them; 折算次数
// counts uses and keeps its decimals. An empty text cell is stored as an empty text.
TEST(PriceImport, MoneyIsKeptToTheFenAndEmptyTextsAreEmpty) {
  Shop shop;
  QTemporaryDir dir;
  XlsSheet sheet;
  sheet.name = QStringLiteral("sheet1");
  std::vector<QVariant> headings;
  for (const QString& h : priceListImportHeadings()) headings.emplace_back(h);
  // 服务项目, 服务项目拼音, 快捷编号, 价格, 支持计次消费, 折算次数, and the four commissions
  sheet.rows = {headings,
                {u8("烫发"), QVariant(), 81, 99.995, u8("是"), 1.125, 12.345, 0.125, 3.004, -2.505},
                {u8("染发"), QVariant(), QVariant(), u8("0.005"), QVariant(), QVariant(), QVariant(),
                 QVariant(), QVariant(), QVariant()}};
  const QString file = dir.filePath(QStringLiteral("价格.xls"));
  ASSERT_TRUE(writeXls(file, {sheet}));
  EXPECT_TRUE(importFrom(shop, file, QString()));
  const auto rs = items(shop, QStringLiteral("where \"id\" > 5"));
  ASSERT_EQ(rs.size(), 2u);
  struct Expect {
    const char* number;
    double price, count, c1, c2, c3, c4;
  };
  // Money is rounded half away from zero: 99.995 to 100, 12.345 to 12.35, 0.125 to 0.13, -2.505 to
  // -2.51, 0.005 to 0.01. The use count 1.125 keeps its decimals. A missing number is stored as
  // empty text.
  const Expect expected[] = {{"81", 100, 1.125, 12.35, 0.13, 3, -2.51}, {"", 0.01, 0, 0, 0, 0, 0}};
  for (size_t i = 0; i < rs.size(); ++i) {
    const Expect& e = expected[i];
    const QSqlRecord& r = rs[i];
    SCOPED_TRACE(r.value("服装类型").toString().toStdString());
    // An empty pinyin cell is stored as empty text, not null.
    EXPECT_EQ(r.value("类型拼音"), QVariant(QStringLiteral("")));
    EXPECT_EQ(r.value("编号"), QVariant(QString::fromUtf8(e.number)));
    // Compared exactly, so rounding must give the stored double itself.
    EXPECT_EQ(r.value("价格").toDouble(), e.price);
    EXPECT_EQ(r.value("折算次数").toDouble(), e.count);
    EXPECT_EQ(r.value("储值消费技师提成").toDouble(), e.c1);
    EXPECT_EQ(r.value("储值消费助理提成").toDouble(), e.c2);
    EXPECT_EQ(r.value("计次消费技师提成").toDouble(), e.c3);
    EXPECT_EQ(r.value("计次消费助理提成").toDouble(), e.c4);
  }
}
