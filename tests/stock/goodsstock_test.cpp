// The goods stock list and its three editors: new goods, stock-in, edit, delete, export.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSqlRecord>
#include <QTest>

#include "stock/goods.h"
#include "stock/peijiankucunfrm.h"
#include "stock/stockhelpers.h"
#include "stock/xinshangpinfrm.h"
#include "stock/xiugaikucunfrm.h"
#include "stock/zengjiashuliangfrm.h"
#include "support/hostilenumbers.h"
#include "support/seed.h"

using namespace yl;
using namespace yl::test;

namespace {

const QString kAdminOnly = QStringLiteral("只有系统管理员有此权限！请用系统管理员身份登陆后进行操作！");

// Opens the goods stock window through openGoodsStock, as the operator would, and runs `operate`
// on it while it is shown. Each test that needs the list comes through here.
void withStock(Shop& shop, std::function<void(Tpeijiankucun&)> operate) {
  shop.dialogs().whileShown<Tpeijiankucun>([&] { openGoodsStock(shop.app()); }, operate, true);
}

// Returns the goods row with exactly this code, or an empty record when none matches. Callers can
// then read values as 0 or empty, or test contains(), without first checking for a row.
QSqlRecord item(Shop& shop, const QString& code) {
  const auto r = rows(shop.db(), QStringLiteral("select * from 商品管理 where 商品编号 = ?"), {code});
  return r.empty() ? QSqlRecord() : r.front();
}

// Returns every stock-in journal row ordered by rid, so front() is the oldest booking and back()
// the newest.
std::vector<QSqlRecord> stockIns(Shop& shop) {
  return rows(shop.db(), QStringLiteral("select * from 商品入库记录 order by rid"));
}

// Ten items G01..G10 named so that the list (ordered by name) shows them in code order.
void tenItems(Shop& shop) {
  seed::Seed s(shop.db());
  // Item i gets a code zero-padded to two digits, a name lettered from A, cost i, price 2i and
  // quantity 1. For example, i = 3 gives G03, 商品C, cost 3 and price 6, which the stock-in test
  // reads back.
  for (int i = 1; i <= 10; ++i)
    s.goods({.code = QStringLiteral("G%1").arg(i, 2, 10, QLatin1Char('0')),
             .name = QStringLiteral("商品%1").arg(QChar('A' + i - 1)),
             .cost = double(i),
             .price = 2.0 * i,
             .quantity = 1});
}

}  // namespace

// Three items are seeded in neither name nor code order, so the grid's order, footer and totals
// are checked together.
TEST(GoodsStock, ListShowsItemsByNameWithFooterTotalsAndSearch) {
  Shop shop;
  seed::Seed s(shop.db());
  s.goods({.code = "B01", .name = u8("洗发水"), .unit = u8("瓶"), .cost = 20, .price = 35, .quantity = 10});
  s.goods({.code = "A02", .name = u8("发蜡"), .unit = u8("盒"), .cost = 12.5, .price = 30, .quantity = 4});
  s.goods({.code = "C03", .name = u8("护发素"), .unit = u8("瓶"), .cost = 8, .price = 18, .quantity = 2});
  withStock(shop, [&](Tpeijiankucun& w) {
    EXPECT_EQ(w.windowTitle(), "商品库存管理");
    DataGrid* g = w.DBGridEh1;
    EXPECT_EQ(g->visibleFields(), QStringList({u8("商品编号"), u8("商品名称"), u8("单位"), u8("进价"),
                                               u8("售价"), u8("数量"), u8("备注1")}));
    EXPECT_EQ(g->title(u8("商品编号")), "商品编号(条形码)");
    EXPECT_EQ(g->title(u8("备注1")), "备注");
    EXPECT_EQ(g->hint(), "双击表格修改商品信息！");
    // Shown by name: insertion order would begin 洗发水, and code order (A02, B01, C03) would put 洗发水
    // second.
    EXPECT_EQ(gridColumn(g, u8("商品名称")), QStringList({u8("发蜡"), u8("护发素"), u8("洗发水")}));
    EXPECT_EQ(g->footerText(u8("单位")), "合计");
    // The quantity footer sums every row shown: 10 + 4 + 2.
    EXPECT_EQ(g->footerText(u8("数量")), "16");
    EXPECT_EQ(w.Edit1->text(), "266");  // 20x10 + 12.5x4 + 8x2
    EXPECT_EQ(w.Edit2->text(), "506");  // 35x10 + 30x4 + 18x2
    QStringList popup;
    for (QAction* a : w.PopupMenu1->actions()) popup << a->text();
    EXPECT_EQ(popup, QStringList({u8("已有商品增加库存数量"), u8("修改商品信息"), u8("删除库存商品"),
                                  u8("导出到EXCEL")}));

    struct Case {
      const char* typed;
      QStringList names;
      const char* cost;
    };
    // Each case types a search text, then checks the names left and the recomputed cost total. For
    // example, "瓶" matches the unit of two items, giving 20x10 + 8x2 = 216. "a0" matches only A02,
    // giving 12.5x4 = 50.
    const Case cases[] = {
        {"瓶", {u8("护发素"), u8("洗发水")}, "216"},  // unit
        {"a0", {u8("发蜡")}, "50"},                   // code, letter case ignored
        {"发蜡", {u8("发蜡")}, "50"},                 // name
        {"%", {}, "0"},                               // a wildcard is a plain character
    };
    for (const Case& c : cases) {
      // Labels any failure in the loop with the text that was typed.
      SCOPED_TRACE(c.typed);
      setText(w.Edit3, u8(c.typed));
      EXPECT_EQ(gridColumn(g, u8("商品名称")), c.names);
      EXPECT_EQ(w.Edit1->text(), c.cost);
    }
    // Showing all items must also clear the search box, or the next search would start from stale
    // text.
    click(w.BitBtn9);  // 显示全部商品
    EXPECT_EQ(w.Edit3->text(), "");
    EXPECT_EQ(g->rowCount(), 3);
  });
}

TEST(GoodsStock, NewGoodsWritesItemAndFirstStockInAndStaysOpen) {
  Shop shop;
  withStock(shop, [&](Tpeijiankucun& w) {
    shop.dialogs().onExec<Txinshangpin>([&](Txinshangpin& n) {
      EXPECT_EQ(n.windowTitle(), "增加新商品");
      // The dialog opens on a default date. A different date is picked so the journal check shows
      // the chosen date is stored, not the default.
      EXPECT_EQ(n.DateTimePicker1->date(), QDate(2026, 12, 12));
      setDate(n.DateTimePicker1, QDate(2026, 12, 1));
      // The spaces around the code are trimmed before saving, so the item is stored and looked up
      // as X100.
      setText(n.Edit1, " X100 ");
      setText(n.Edit2, u8("定型喷雾"));
      n.ComboBox1->setCurrentText(u8("瓶"));
      setText(n.Edit3, "12.5");
      setText(n.Edit4, "28");
      setText(n.Edit5, "6");
      n.ComboBox2->setCurrentText(u8("首批"));
      // A save keeps the dialog open and resets code, name and date, ready for the next item.
      click(n.BitBtn1);
      EXPECT_TRUE(n.isVisible());
      EXPECT_EQ(n.Edit1->text(), "");
      EXPECT_EQ(n.Edit2->text(), "");
      EXPECT_EQ(n.DateTimePicker1->date(), QDate(2026, 12, 12));
      // Index 0 means the saved unit and remark are put first in their combo lists.
      EXPECT_EQ(n.ComboBox1->findText(u8("瓶")), 0);  // the unit list follows the save
      EXPECT_EQ(n.ComboBox2->findText(u8("首批")), 0);
      EXPECT_EQ(w.DBGridEh1->rowCount(), 1);  // the list followed
      // The stock window's cost total updates while the dialog is still open: 12.5 x 6 = 75.
      EXPECT_EQ(w.Edit1->text(), "75");
      // Without prices and quantity the item is stocked at 0.
      setText(n.Edit1, "X200");
      setText(n.Edit2, u8("梳子"));
      click(n.BitBtn1);
    });
    // BitBtn4 opens the new-goods dialog; the onExec handler above runs inside its exec.
    click(w.BitBtn4);
  });
  const QSqlRecord x = item(shop, "X100");
  EXPECT_EQ(x.value("商品名称").toString(), u8("定型喷雾"));
  EXPECT_EQ(x.value("单位").toString(), u8("瓶"));
  EXPECT_DOUBLE_EQ(x.value("进价").toDouble(), 12.5);
  EXPECT_DOUBLE_EQ(x.value("售价").toDouble(), 28);
  EXPECT_DOUBLE_EQ(x.value("数量").toDouble(), 6);
  EXPECT_EQ(x.value("备注1").toString(), u8("首批"));
  // One journal row per saved item, including the second item, which was saved with no quantity.
  const auto in = stockIns(shop);
  ASSERT_EQ(in.size(), 2u);
  EXPECT_EQ(in[0].value("商品编号").toString(), "X100");
  // The totals are price times quantity: cost 12.5 x 6 = 75 and sale 28 x 6 = 168.
  EXPECT_DOUBLE_EQ(in[0].value("总进价").toDouble(), 75);
  EXPECT_DOUBLE_EQ(in[0].value("总售价").toDouble(), 168);
  EXPECT_EQ(in[0].value("日期").toString(), "2026-12-01");
  EXPECT_EQ(in[0].value("经手人").toString(), "0001");
  EXPECT_EQ(in[0].value("备注").toString(), u8("首批"));
  EXPECT_DOUBLE_EQ(in[1].value("数量").toDouble(), 0);
  EXPECT_DOUBLE_EQ(item(shop, "X200").value("售价").toDouble(), 0);
  EXPECT_TRUE(shop.dialogs().messages().empty());  // no message confirms a save
}

TEST(GoodsStock, NewGoodsRefusalsWriteNothing) {
  struct Case {
    const char* what;
    const char* code;
    const char* name;
    const char* cost;
    const char* message;
  };
  // This is the taken-code text raised on saving. Its last phrase differs from the text raised on
  // leaving the code box, which the next test checks.
  const char* taken =
      "该商品编号(条形码)"
      "已经存在！如果要对已有商品增加库存数量，请选择商品后点“已有商品增加库存数量”按钮！或者直接"
      "在商品表格里用右键菜单点“增加库存数量”！";
  // Blank code and blank name count as empty once trimmed. "g001" matches the seeded G001
  // regardless of letter case. "1.2.3" and a lone "-" are not numbers.
  const Case cases[] = {
      {"no code", "  ", "x", "1", "请填写商品编号(条形码)！"},
      {"no name", "N1", " ", "1", "请填写商品名称！"},
      {"code taken in other letter case", "g001", "x", "1", taken},
      {"price not a number", "N1", "x", "1.2.3", "进价只能填写数字！"},
      {"lone minus", "N1", "x", "-", "进价只能填写数字！"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Shop shop;
    // One seeded item and its journal row, so counts of 1 afterwards show that the refusal wrote
    // nothing.
    seed::Seed(shop.db()).goods({});
    shop.app().form<Txinshangpin>();
    shop.dialogs().onExec<Txinshangpin>([&](Txinshangpin& n) {
      // The text is set directly on the boxes, bypassing the key filter as a paste would.
      n.Edit1->setText(u8(c.code));
      n.Edit2->setText(u8(c.name));
      n.Edit3->setText(u8(c.cost));
      click(n.BitBtn1);
    });
    shop.dialogs().exec(shop.app().form<Txinshangpin>());
    // Exactly one message, the refusal for this case.
    expectMessages(shop.dialogs(), {u8(c.message)});
    EXPECT_EQ(count(shop, "商品管理"), 1);
    EXPECT_EQ(count(shop, "商品入库记录"), 1);
  }
}

TEST(GoodsStock, LeavingATakenCodeSaysSoAndClearsIt) {
  Shop shop;
  seed::Seed(shop.db()).goods({});
  shop.dialogs().onExec<Txinshangpin>([&](Txinshangpin& n) {
    // The dialog is made active so that pressing Enter really moves focus and fires the code box's
    // leave check.
    QApplication::setActiveWindow(&n);
    typeText(n.Edit1, "G001");
    pressEnter(n.Edit1);  // on to the date: the code is left
    EXPECT_EQ(n.Edit1->text(), "");
  });
  shop.dialogs().exec(shop.app().form<Txinshangpin>());
  expectMessages(
      shop.dialogs(),
      {u8("该商品编号(条形码)已经存在！如果要对已有商品增加库存数量，请选择商品后点“已有商品增加库存数量”"
          "按钮！或者直接在商品表格里用右键菜单点“已有商品增加库存数量”！")});
}

TEST(GoodsStock, StockInOfPickedRowWithoutQuantityStillOverwritesTheItem) {
  Shop shop;
  tenItems(shop);
  withStock(shop, [&](Tpeijiankucun& w) {
    // Row 2 is G03, because tenItems names sort in code order.
    w.DBGridEh1->setCurrentRow(2);  // G03
    shop.dialogs().onExec<Tzengjiashuliang>([&](Tzengjiashuliang& z) {
      // Edit6 is the code box, prefilled from the picked row. Edit1 shows the code actually looked
      // up.
      EXPECT_EQ(z.Edit6->text(), "G03");
      EXPECT_EQ(z.Edit1->text(), "G03");  // looked up as the window opened
      EXPECT_EQ(z.Edit2->text(), u8("商品C"));
      EXPECT_EQ(z.Edit3->text(), "3");
      EXPECT_EQ(z.Edit4->text(), "6");
      setText(z.Edit2, u8("商品C新装"));
      z.ComboBox1->setCurrentText(u8("盒"));
      setText(z.Edit3, "4");
      setText(z.Edit4, "7.5");
      z.ComboBox2->setCurrentText(u8("换包装"));
      // SpeedButton2 saves. The window stays open and empties both code boxes, ready for the next
      // code.
      click(z.SpeedButton2);
      EXPECT_TRUE(z.isVisible());
      EXPECT_EQ(z.Edit6->text(), "");
      EXPECT_EQ(z.Edit1->text(), "");
    });
    // BitBtn5 opens the stock-in window for the current row. Afterwards the grid cursor is still
    // on G03.
    click(w.BitBtn5);
    EXPECT_EQ(w.DBGridEh1->text(w.DBGridEh1->currentRow(), u8("商品编号")), "G03");
  });
  const QSqlRecord g = item(shop, "G03");
  EXPECT_EQ(g.value("商品名称").toString(), u8("商品C新装"));
  EXPECT_EQ(g.value("单位").toString(), u8("盒"));
  EXPECT_DOUBLE_EQ(g.value("进价").toDouble(), 4);
  EXPECT_DOUBLE_EQ(g.value("售价").toDouble(), 7.5);
  // The quantity stays at the seeded 1 because none was added. Name, unit, prices and remark are
  // still overwritten with what was typed.
  EXPECT_DOUBLE_EQ(g.value("数量").toDouble(), 1);
  EXPECT_EQ(g.value("备注1").toString(), u8("换包装"));
  const QSqlRecord last = stockIns(shop).back();
  EXPECT_EQ(last.value("商品编号").toString(), "G03");
  // A journal row is written even for a zero quantity, with zero totals.
  EXPECT_DOUBLE_EQ(last.value("数量").toDouble(), 0);
  EXPECT_DOUBLE_EQ(last.value("总进价").toDouble(), 0);
}

// A quantity of 1e+20 took the stock to -1e+20: a figure out of range is refused whether typed,
// computed as the journal's totals or as the stock it leaves; prices are taken to the fen.
TEST(GoodsStock, StockInRefusesAFigureBeyondTheBoundAndTakesPricesToTheFen) {
  // Each case names one field under test, the texts typed into cost, price and quantity, and the
  // one message expected.
  struct Case {
    std::string what;
    QString cost, price, quantity, message;
  };
  std::vector<Case> cases;
  std::vector<HostileNumber> hostile = hostileNumbers();
  // 1e+20 parses as a number, so it tests the range bound rather than the number check.
  hostile.push_back({"1e+20", u8("1e+20")});
  for (const HostileNumber& n : hostile) {
    cases.push_back({std::string("cost ") + n.what, n.text, "1", "1", u8("进价只能填写数字！")});
    cases.push_back({std::string("price ") + n.what, "1", n.text, "1", u8("售价只能填写数字！")});
    cases.push_back({std::string("quantity ") + n.what, "1", "1", n.text, u8("入库数量只能填写数字！")});
  }
  // Both figures pass alone, but the sale total is 9,000,000 x 9,000,000 = 8.1e13. Cost is 0, so
  // only the sale total is out of range.
  cases.push_back(
      {"totals beyond the bound", "0", "9000000", "9000000", u8("入库数量太大，总进价或总售价超出范围！")});
  // Both totals are 0 because both prices are 0. Only the resulting stock, 10 + 8,999,999,999,999,
  // is refused.
  cases.push_back({"stock beyond the bound", "0", "0", "8999999999999", u8("数值超出范围，没有保存！")});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Shop shop;
    shop.dialogs().setStrict(true);
    seed::Seed(shop.db()).goods({.code = "G01", .name = u8("洗发水"), .cost = 3, .price = 6, .quantity = 10});
    shop.dialogs().onExec<Tzengjiashuliang>([&](Tzengjiashuliang& z) {
      EXPECT_EQ(z.Edit1->text(), "G01");
      z.Edit3->setText(c.cost);  // pasted: the key filter lets digits through
      z.Edit4->setText(c.price);
      z.Edit5->setText(c.quantity);
      shop.dialogs().expectError(c.message);
      click(z.SpeedButton2);
      expectMessages(shop.dialogs(), {c.message});
      // After a refusal the typed quantity is left in the box for correction.
      EXPECT_EQ(z.Edit5->text(), c.quantity);
    });
    withStock(shop, [&](Tpeijiankucun& w) {
      w.DBGridEh1->setCurrentRow(0);
      click(w.BitBtn5);
    });
    // After every refusal the item and its single journal row are unchanged.
    const QSqlRecord g = item(shop, "G01");
    EXPECT_DOUBLE_EQ(g.value("数量").toDouble(), 10);
    EXPECT_DOUBLE_EQ(g.value("售价").toDouble(), 6);
    EXPECT_EQ(stockIns(shop).size(), 1u);
  }

  // Second part: prices are rounded to two decimals on save.
  Shop shop;
  seed::Seed(shop.db()).goods({.code = "G01", .name = u8("洗发水"), .cost = 3, .price = 6, .quantity = 10});
  QStringList shown;
  shop.dialogs().onExec<Tzengjiashuliang>([&](Tzengjiashuliang& z) {
    z.Edit3->setText(u8("2.005"));
    z.Edit4->setText(u8("3.334"));
    z.Edit5->setText(u8("3"));
    click(z.SpeedButton2);
    // Re-entering the code and calling the leave handler re-reads the stored row into the boxes.
    z.Edit6->setText(u8("G01"));
    z.Edit6Exit();
    shown << z.Edit3->text() << z.Edit4->text();
  });
  withStock(shop, [&](Tpeijiankucun& w) {
    w.DBGridEh1->setCurrentRow(0);
    click(w.BitBtn5);
  });
  EXPECT_EQ(shown, (QStringList{"2.01", "3.33"}));  // read back as stored
  const QSqlRecord last = stockIns(shop).back();
  EXPECT_DOUBLE_EQ(last.value("进价").toDouble(), 2.01);
  EXPECT_DOUBLE_EQ(last.value("售价").toDouble(), 3.33);
  // The totals come from the rounded prices: 2.01 x 3 = 6.03, not 2.005 x 3 = 6.015, and 3.33 x 3
  // = 9.99.
  EXPECT_DOUBLE_EQ(last.value("总进价").toDouble(), 6.03);
  EXPECT_DOUBLE_EQ(last.value("总售价").toDouble(), 9.99);
}

// Each leaving of the code box reads the goods row afresh and says when there is none: the
// window opened with no code, an unknown code, the emptied box. Nothing is saved without a
// code looked up, and 退出 leaves without a word.
TEST(GoodsStock, StockInLooksUpEveryCodeLeftAndSavesOnlyALookedUpOne) {
  Shop shop;
  seed::Seed(shop.db()).goods({.quantity = 5});
  const QString none = u8("库存中没有该商品编号(条形码)，如果您要增加新商品，请点“增加新商品”按钮！");
  // The form is taken directly rather than from a grid row, so it opens with no code.
  auto& z = shop.app().form<Tzengjiashuliang>();
  shop.dialogs().onExec<Tzengjiashuliang>([&](Tzengjiashuliang& d) {
    QApplication::setActiveWindow(&d);
    // The lookup run at opening has already raised its error, titled 错误.
    ASSERT_FALSE(shop.dialogs().messages().empty());
    EXPECT_EQ(shop.dialogs().messages().front().title, u8("错误"));
    expectMessages(shop.dialogs(), {none});  // opened without a code
    // An unknown code empties the box and keeps focus there.
    setText(d.Edit6, "NOPE");
    pressEnter(d.Edit6);
    EXPECT_EQ(d.Edit6->text(), "");
    EXPECT_EQ(QApplication::focusWidget(), d.Edit6);
    // Trying to leave the emptied box raises the same message again and pulls focus back.
    d.Edit5->setFocus(Qt::MouseFocusReason);  // leaves the emptied code box
    EXPECT_EQ(QApplication::focusWidget(), d.Edit6);
    d.Edit5->setText("3");
    // A save with no looked-up code is refused with the third message.
    click(d.SpeedButton2);
    expectMessages(shop.dialogs(), {none, none, u8("请填写商品编号(条形码)后回车！")});
    // A code typed in another letter case is the same item.
    setText(d.Edit6, "g001");
    pressEnter(d.Edit6);
    EXPECT_EQ(d.Edit1->text(), "G001");
    // Left again, the code is read again: the name typed gives way to the stored one.
    setText(d.Edit2, u8("改名"));
    d.Edit6->setFocus(Qt::MouseFocusReason);
    d.Edit2->setFocus(Qt::MouseFocusReason);
    EXPECT_EQ(d.Edit2->text(), u8("洗发水"));
    setText(d.Edit5, "2");
    // Saved: 5 + 2 = 7. Focus returns to the code box for the next item.
    click(d.SpeedButton2);
    EXPECT_EQ(QApplication::focusWidget(), d.Edit6);
    // SpeedButton1 is 退出 and closes the window.
    QTest::mouseClick(d.SpeedButton1, Qt::LeftButton);
    EXPECT_FALSE(d.isVisible());
  });
  shop.dialogs().exec(z);
  expectMessages(shop.dialogs(), {});
  EXPECT_DOUBLE_EQ(item(shop, "G001").value("数量").toDouble(), 7);
  EXPECT_EQ(item(shop, "G001").value("商品名称").toString(), u8("洗发水"));
  // Two journal rows: the seed's and one booking.
  EXPECT_EQ(count(shop, "商品入库记录"), 2);
}

TEST(GoodsStock, SaveWithAChangedCodeNotYetLookedUpBooksNothingOnTheGoodsShown) {
  Shop shop;
  seed::Seed s(shop.db());
  s.goods({.code = "G001", .name = u8("洗发水"), .quantity = 5});
  s.goods({.code = "G002", .name = u8("护发素"), .quantity = 5});
  auto& z = shop.app().form<Tzengjiashuliang>();
  shop.dialogs().onExec<Tzengjiashuliang>([&](Tzengjiashuliang& d) {
    QApplication::setActiveWindow(&d);
    setText(d.Edit6, "G001");
    pressEnter(d.Edit6);
    ASSERT_EQ(d.Edit1->text(), "G001");
    // The operator types another code and clicks 保存 without leaving the box.
    d.Edit6->setText("G002");
    setText(d.Edit5, "3");
    // The first save only looks up G002 and shows it; it books nothing.
    d.SpeedButton2->click();
    EXPECT_EQ(d.Edit1->text(), "G002");  // now shown, nothing booked yet
    EXPECT_EQ(count(shop, "商品入库记录"), 2);
    // The second save books on G002: 5 + 3 = 8. G001 keeps its 5.
    setText(d.Edit5, "3");
    click(d.SpeedButton2);
  });
  z.Edit6->clear();
  shop.dialogs().exec(z);
  EXPECT_DOUBLE_EQ(item(shop, "G001").value("数量").toDouble(), 5);
  EXPECT_DOUBLE_EQ(item(shop, "G002").value("数量").toDouble(), 8);
}

TEST(GoodsStock, EditDeleteAndExportAreTheAdministratorsOnly) {
  // The shop is signed in as operator 0002, which is refused as not the administrator.
  Shop shop(QStringLiteral("0002"));
  tenItems(shop);
  withStock(shop, [&](Tpeijiankucun& w) {
    w.DBGridEh1->setCurrentRow(0);
    // Edit (BitBtn8), delete (BitBtn1) and export (BitBtn3) are each refused with the admin-only
    // text.
    for (QPushButton* b : {w.BitBtn8, w.BitBtn1, w.BitBtn3}) click(b);
  });
  expectMessages(shop.dialogs(), {kAdminOnly, kAdminOnly, kAdminOnly});
  // All ten items remain after the refused delete.
  EXPECT_EQ(count(shop, "商品管理"), 10);
}

TEST(GoodsStock, EditSavesNameUnitAndPricesAndEmptyCostIsZero) {
  Shop shop;
  tenItems(shop);
  withStock(shop, [&](Tpeijiankucun& w) {
    w.DBGridEh1->setCurrentRow(1);  // G02
    shop.dialogs().onExec<Txiugaikucun>([&](Txiugaikucun& e) {
      EXPECT_EQ(e.Edit1->text(), "G02");
      // The code is shown read-only, so the edit cannot change which row it writes.
      EXPECT_TRUE(e.Edit1->isReadOnly());
      EXPECT_EQ(e.Edit2->text(), u8("商品B"));
      EXPECT_EQ(e.Edit3->text(), "2");
      EXPECT_EQ(e.Edit4->text(), "4");
      setText(e.Edit2, u8("商品B二代"));
      // An empty cost is saved as 0 rather than refused.
      setText(e.Edit3, "");
      setText(e.Edit4, "9.9");
      click(e.BitBtn1);
      // Unlike the new-goods and stock-in windows, this dialog closes on save.
      EXPECT_FALSE(e.isVisible());
    });
    click(w.BitBtn8);
    // The grid row under the cursor shows the new name as soon as the dialog closes.
    EXPECT_EQ(w.DBGridEh1->text(w.DBGridEh1->currentRow(), u8("商品名称")), u8("商品B二代"));
  });
  const QSqlRecord g = item(shop, "G02");
  EXPECT_EQ(g.value("商品名称").toString(), u8("商品B二代"));
  EXPECT_DOUBLE_EQ(g.value("进价").toDouble(), 0);
  EXPECT_DOUBLE_EQ(g.value("售价").toDouble(), 9.9);
  // The quantity is not touched by the edit.
  EXPECT_DOUBLE_EQ(g.value("数量").toDouble(), 1);
}

TEST(GoodsStock, DeletePickedRowAfterThreeQuestionsLeavesItsJournal) {
  Shop shop;
  tenItems(shop);
  withStock(shop, [&](Tpeijiankucun& w) {
    // Cancel at the second question changes nothing.
    w.DBGridEh1->setCurrentRow(2);
    // Answers are queued in order: yes to the first question, no to the second, which stops the
    // delete.
    shop.dialogs().answer(true).answer(false);
    click(w.BitBtn1);
    EXPECT_EQ(w.DBGridEh1->rowCount(), 10);
    // Three yeses, with the delete started this time from the popup menu.
    shop.dialogs().answer(true).answer(true).answer(true);
    triggerMenuItem(w.PopupMenu1, u8("删除库存商品"));
    EXPECT_EQ(w.DBGridEh1->rowCount(), 9);
    EXPECT_EQ(findRow(w.DBGridEh1, u8("商品编号"), "G03"), -1);
  });
  const auto calls = shop.dialogs().calls();
  QStringList asked;
  for (const DialogCall& c : calls)
    if (c.kind == "okCancel") asked << c.title + "|" + c.text;
  EXPECT_EQ(
      asked.mid(2),
      QStringList(
          {u8("提示|确实要删除该商品的库存？该操作不可恢复！"),
           u8("再次核对|为了防止错误操作，第二次进行核对：确实要删除该商品的库存？该操作不可恢复！"),
           u8("第三次核对|为了防止错误操作，第三次进行核对：确实要删除该商品的库存？该操作不可恢复！")}));
  // An empty record from item() has no rid field, so this shows the row is gone.
  EXPECT_FALSE(item(shop, "G03").contains("rid"));
  // The ten seeded journal rows survive the delete.
  EXPECT_EQ(count(shop, "商品入库记录"), 10);
  const auto m = shop.dialogs().messages();
  ASSERT_FALSE(m.empty());
  EXPECT_EQ(m.back().kind, "autoclose");
  EXPECT_EQ(m.back().text, u8("库存商品删除成功！"));
}

TEST(GoodsStock, ExportProposesItsName) {
  Shop shop;
  tenItems(shop);
  // Cancels the save-file dialog. Only the proposed file name is checked.
  shop.dialogs().answerFile(std::nullopt);
  withStock(shop, [&](Tpeijiankucun& w) { click(w.BitBtn3); });
  EXPECT_EQ(shop.dialogs().lastInitialName, u8("商品库存查询"));
}
