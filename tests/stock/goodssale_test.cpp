// The goods sale: the rows a sale writes, the SMS texts, the receipt "商品销售单" and the
// sale window as the operator drives it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlRecord>
#include <QTableWidget>
#include <QTest>

#include "core/numbers.h"
#include "counter/buxianjinfrm.h"
#include "counter/mimafrm.h"
#include "platform/datagrid.h"
#include "platform/radiogroup.h"
#include "platform/report.h"
#include "platform/stringgrid.h"
#include "shell/fakegateway.h"
#include "shell/printslip.h"
#include "stock/goods.h"
#include "stock/peijiankucunfrm.h"
#include "stock/peijianrukuchaxunfrm.h"
#include "stock/peijianxiaoshouchaxunfrm.h"
#include "stock/peijianxiaoshoufrm.h"
#include "stock/stockhelpers.h"
#include "support/mainwindowfixture.h"
#include "support/otherprogramlock.h"
#include "support/seed.h"

using namespace yl;
using namespace yl::test;

namespace {

double number(Shop& shop, const QString& sql, const Values& values = {}) {
  return value(shop.db(), sql, values).toDouble();
}

// A sale line with the unit 瓶, the salesperson staff (empty by default), a unit price and a
// quantity.
GoodsSaleLine line(const char* code, const char* name, double price, double quantity,
                   const char* staff = "") {
  return {QString::fromUtf8(code),
          QString::fromUtf8(name),
          QStringLiteral("瓶"),
          QString::fromUtf8(staff),
          price,
          quantity};
}

// A member sale by V001 张三, with the phone padded by blanks, dated the 11th while now is the 12th
// at 10:30:05, by operator 0002. discount is in tenths: 10 takes nothing off and 9 leaves 90
// percent.
GoodsSaleInput memberSale(std::vector<GoodsSaleLine> lines, double discount = 10) {
  GoodsSaleInput in;
  in.member = true;
  in.card = QStringLiteral("V001");
  in.name = QStringLiteral("张三");
  in.phone = QStringLiteral(" 13800000000 ");
  in.discount = discount;
  in.date = QDate(2026, 12, 11);
  in.now = QDateTime(QDate(2026, 12, 12), QTime(10, 30, 5));
  in.operatorCode = QStringLiteral("0002");
  in.lines = std::move(lines);
  return in;
}

// saveGoodsSale writes within the caller's transaction, which this helper commits; the sale number
// is returned.
QString save(Shop& shop, const GoodsSaleInput& in) {
  Transaction tx(shop.db());
  const QString number = saveGoodsSale(shop.db(), tx, in);
  tx.commit();
  return number;
}

}  // namespace

// The totals are computed before the save: total, discounted total and points. The save then
// credits the 50 points and lowers both stocks, 10 → 8 and 1 → 0, while the balance stays at 20.
TEST(GoodsSaleRules, MemberSaleWritesPointsOfTheTotalAndEveryLine) {
  Shop shop;
  seed::Seed s(shop.db());
  s.goods({.code = "G001", .name = u8("洗发水"), .cost = 15, .price = 25, .quantity = 10});
  s.goods({.code = "G002", .name = u8("梳子"), .cost = 2, .price = 5, .quantity = 1});
  s.member({.card = "V001", .name = u8("张三"), .balance = 20});
  // 2 x 25 + 1 x 5 = 55, at 9 tenths 49.5; the card's side is the card payment's.
  const GoodsSaleInput in =
      memberSale({line("G001", "洗发水", 25, 2, "小王"), line("G002", "梳子", 5, 1)}, 9);
  const GoodsSaleTotals t = goodsSaleTotals(shop.db(), in);
  EXPECT_DOUBLE_EQ(t.total, 55);
  EXPECT_DOUBLE_EQ(t.discounted, 49.5);
  EXPECT_DOUBLE_EQ(t.points, 50);  // one yuan a point, rounded half up
  const QString saleNumber = save(shop, in);
  // Sale numbers are ten digits, and the first is 0000000001.
  EXPECT_EQ(saleNumber, "0000000001");

  EXPECT_DOUBLE_EQ(number(shop, "select 积分 from 会员信息"), 50);
  EXPECT_DOUBLE_EQ(number(shop, "select 数量 from 商品管理 where 商品编号 = 'G001'"), 8);
  EXPECT_DOUBLE_EQ(number(shop, "select 数量 from 商品管理 where 商品编号 = 'G002'"), 0);

  const auto lines = rows(shop.db(), "select * from 商品销售记录 order by rid");
  ASSERT_EQ(lines.size(), 2u);
  const QSqlRecord& a = lines[0];
  EXPECT_EQ(a.value("编号").toString(), saleNumber);
  EXPECT_EQ(lines[1].value("编号").toString(), saleNumber);
  // 备注3 holds now with its seconds unpadded; 时间 below is zero-padded, and 日期 is the sale's date,
  // the 11th, not now's.
  EXPECT_EQ(a.value("备注3").toString(), "2026-12-12 10:30:5");
  // The phone is stored trimmed.
  EXPECT_EQ(a.value("备注2").toString(), "13800000000");
  EXPECT_DOUBLE_EQ(a.value("备注1").toDouble(), 45);  // points of this line's 45
  EXPECT_EQ(a.value("时间").toString(), "10:30:05");
  EXPECT_EQ(a.value("付款方式").toString(), u8("会员"));
  EXPECT_DOUBLE_EQ(a.value("折扣").toDouble(), 9);
  // This line's 2 × 25 = 50 at discount 9.
  EXPECT_DOUBLE_EQ(a.value("折后金额").toDouble(), 45);
  EXPECT_EQ(a.value("业务员").toString(), u8("小王"));
  EXPECT_EQ(a.value("会员卡号").toString(), "V001");
  EXPECT_EQ(a.value("会员姓名").toString(), u8("张三"));
  EXPECT_DOUBLE_EQ(a.value("进价").toDouble(), 15);
  EXPECT_DOUBLE_EQ(a.value("总进价").toDouble(), 30);
  EXPECT_DOUBLE_EQ(a.value("总售价").toDouble(), 50);
  EXPECT_DOUBLE_EQ(a.value("售价").toDouble(), 25);
  EXPECT_DOUBLE_EQ(a.value("数量").toDouble(), 2);
  EXPECT_EQ(a.value("日期").toString(), "2026-12-11");
  EXPECT_EQ(a.value("经手人").toString(), "0002");
  EXPECT_DOUBLE_EQ(lines[1].value("备注1").toDouble(), 5);  // 4.5 rounds to 5

  const auto points =
      rows(shop.db(), "select 增减积分, 增减原因, 备注, 日期 from 流水记录 where 增减原因 = '商品销售积分'");
  ASSERT_EQ(points.size(), 1u);
  EXPECT_DOUBLE_EQ(points[0].value(0).toDouble(), 50);  // of the total, not the sum of the lines
  EXPECT_EQ(points[0].value(2).toString(), u8("商品销售积分"));
  EXPECT_EQ(points[0].value(3).toString(), "2026-12-11");
  EXPECT_DOUBLE_EQ(number(shop, "select 卡内金额 from 会员信息"), 20);  // debited by the card payment
  EXPECT_EQ(count(shop, "收款记录"), 1);                                // the card issue's only
}

// A walk-in sale at discount 8: the card text is ignored, the name is trimmed, and the takings get
// (70 + 12) × 0.8 = 65.6 under 现金-商品销售 with no card and no 优惠. No points are credited and no swipe
// is written, yet each line keeps its points in 备注1. Saving the same input twice numbers the sales
// 1 and 2.
TEST(GoodsSaleRules, WalkInSaleBooksTheTakingsAndCarriesLinePoints) {
  Shop shop;
  seed::Seed s(shop.db());
  s.goods({.code = "G001", .cost = 20, .price = 35, .quantity = 10});
  GoodsSaleInput in = memberSale({line("G001", "洗发水", 35, 2), line("X9", "自带", 12, 1)}, 8);
  in.member = false;
  in.card = QStringLiteral("ignored");
  in.name = QStringLiteral(" 李四 ");
  const QString first = save(shop, in);
  const QString second = save(shop, in);
  EXPECT_EQ(first, "0000000001");
  EXPECT_EQ(second, "0000000002");
  const auto takings =
      rows(shop.db(), "select 姓名, 金额, 类别, 卡号, 优惠, 日期 from 收款记录 order by rid");
  ASSERT_EQ(takings.size(), 2u);
  EXPECT_EQ(takings[0].value(0).toString(), u8("李四"));
  EXPECT_DOUBLE_EQ(takings[0].value(1).toDouble(), 65.6);  // (70 + 12) x 8 / 10
  EXPECT_EQ(takings[0].value(2).toString(), u8("现金-商品销售"));
  EXPECT_TRUE(takings[0].value(3).isNull());
  EXPECT_TRUE(takings[0].value(4).isNull());
  EXPECT_EQ(count(shop, "流水记录"), 0);
  EXPECT_EQ(count(shop, "会员刷卡记录"), 0);
  const auto lines =
      rows(shop.db(), "select 会员卡号, 付款方式, 备注1, 进价, 总进价 from 商品销售记录 order by rid");
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0].value(0).toString(), "");
  EXPECT_EQ(lines[0].value(1).toString(), u8("散客"));
  EXPECT_DOUBLE_EQ(lines[0].value(2).toDouble(), 56);  // 56 yuan of this line
  // A code not in stock saves with 进价 0 and changes no stock.
  EXPECT_DOUBLE_EQ(lines[1].value(3).toDouble(), 0);
  EXPECT_DOUBLE_EQ(lines[1].value(4).toDouble(), 0);
  // 10 − 2 − 2 = 6 after the two saves.
  EXPECT_DOUBLE_EQ(number(shop, "select 数量 from 商品管理"), 6);
  EXPECT_EQ(count(shop, "商品管理"), 1);
}

// With the ratio at 999999999 or at 0 the sale credits nothing: no points row, 0 in the line's 备注1
// and 0 on the member.
TEST(GoodsSaleRules, PointsSwitchedOffOrZeroRatioCreditNothing) {
  for (double ratio : {999999999.0, 0.0}) {
    SCOPED_TRACE(ratio);
    Shop shop;
    seed::Seed s(shop.db());
    s.goods({.code = "G001", .price = 50, .quantity = 5});
    s.member({.card = "V001", .balance = 100});
    exec(shop.db(), "update 会员参数 set 积分比例 = ?", {ratio});
    save(shop, memberSale({line("G001", "洗发水", 50, 1)}));
    EXPECT_EQ(count(shop, "流水记录"), 0);
    EXPECT_DOUBLE_EQ(number(shop, "select 备注1 from 商品销售记录"), 0);
    EXPECT_DOUBLE_EQ(number(shop, "select 积分 from 会员信息"), 0);
  }
}

// Dates are written without zero padding (2026-12-2) and amounts in their shortest form, 49.5 and
// 0.5.
TEST(GoodsSaleRules, SmsTexts) {
  EXPECT_EQ(memberSaleSms(u8("张三"), "V001", QDate(2026, 12, 2), 49.5, 0.5, 50),
            u8("尊敬的张三卡号V001于2026-12-2消费49.5元。余额0.5元。卡内积分：50分。"));
  EXPECT_EQ(walkInSaleSms(u8("李四"), QDate(2026, 12, 2), 65.6),
            u8("尊敬的李四！您于2026-12-2在本店消费65.6元。"));
}

// On 58 mm paper the slip lists the lines in the order entered, 梳子 before 洗发水, each with its row
// number, unit price, quantity and discounted amount: 5 × 0.9 = 4.5 and 2 × 25 × 0.9 = 45. Empty
// texts are dropped before comparing.
TEST(GoodsSaleSlip, ReceiptAt58mmListsLinesInOrderEnteredWithTotalsAndMember) {
  Shop shop;
  seed::Seed s(shop.db());
  s.goods({.code = "G001", .name = u8("洗发水"), .price = 25, .quantity = 10});
  s.goods({.code = "G002", .name = u8("梳子"), .price = 5, .quantity = 10});
  s.member({.card = "V001", .name = u8("张三"), .balance = 100});
  const QString saleNumber =
      save(shop, memberSale({line("G002", "梳子", 5, 1), line("G001", "洗发水", 25, 2)}, 9));
  // The last four strings are 合计, 折扣, 实收 and the points as the window shows them, and the slip
  // prints them as given.
  const GoodsSaleSlip slip = readGoodsSaleSlip(shop.db(), saleNumber, "V001", "55", "9", "49.5", "50");
  // {58, true} is the paper width and the wide-margin flag; here the left margin is 4.
  Report r = goodsSaleSlip({58, true}, slip);
  r.setValue("店铺", u8("美容美发店")).setValue("票尾", u8("谢谢惠顾！"));
  QStringList shown;
  for (const QString& t : r.texts())
    if (!t.isEmpty()) shown << t;
  EXPECT_EQ(shown, QStringList({u8("美容美发店"),
                                u8("商品销售单"),
                                u8("单号：0000000001"),
                                u8("卡号：V001"),
                                u8("姓名：张三"),
                                u8("电话：13800000000"),
                                u8("商品名称"),
                                u8("单价"),
                                u8("数量"),
                                u8("折后"),
                                "1",
                                u8("梳子"),
                                "5",
                                "1",
                                "4.5",
                                "2",
                                u8("洗发水"),
                                "25",
                                "2",
                                "45",
                                u8("合计：55"),
                                u8("折扣：9"),
                                u8("实收：49.5"),
                                u8("余额：100"),
                                u8("卡内积分：50"),
                                u8("本单增加积分：50"),
                                u8("经手人：0002"),
                                u8("日期：2026-12-11"),
                                u8("谢谢惠顾！")}));
  EXPECT_DOUBLE_EQ(r.paperWidth(), 58);
  EXPECT_DOUBLE_EQ(r.leftMargin(), 4);
}

TEST(GoodsSaleSlip, WideReceiptTitlesWithTheShopAndUsesItsOwnLabels) {
  Shop shop;
  seed::Seed s(shop.db());
  s.goods({.code = "G001", .name = u8("洗发水"), .price = 25, .quantity = 10});
  GoodsSaleInput in = memberSale({line("G001", "洗发水", 25, 1)});
  in.member = false;
  in.name = u8("李四");
  const QString saleNumber = save(shop, in);
  // A walk-in slip: no card, and a total of 25 at discount 10.
  const GoodsSaleSlip slip = readGoodsSaleSlip(shop.db(), saleNumber, "", "25", "10", "25", "25");
  for (bool wideMargin : {true, false}) {
    // At 120 mm the title joins the shop name to 商品销售单, most labels take ":", and the left margin
    // is 4 with the wide-margin flag and 2 without it.
    Report r = goodsSaleSlip({120, wideMargin}, slip);
    r.setValue("店铺", u8("美容美发店")).setValue("票尾", "");
    const QStringList t = r.texts();
    EXPECT_TRUE(t.contains(u8("美容美发店商品销售单")));
    for (const char* label : {"单号:0000000001", "姓名:李四", "卡号：", "序号", "折后金额", "合计:25",
                              "折扣:10", "实收:25", "余额:", "经手人:0002", "本单增加积分：25"})
      EXPECT_TRUE(t.contains(u8(label))) << label;
    EXPECT_DOUBLE_EQ(r.leftMargin(), wideMargin ? 4 : 2);
  }
}

// ---- the sale window -----------------------------------------------------------------------

namespace {

// Each window test starts with a shop logged in as op and two goods with 10 in stock: G001 at 25
// (cost 15) and G002 at 5 (cost 2).
struct SaleWindow {
  Shop shop;
  seed::Seed seed{shop.db()};
  explicit SaleWindow(const QString& op = QStringLiteral("0001")) : shop(op) {
    seed.goods({.code = "G001", .name = u8("洗发水"), .cost = 15, .price = 25, .quantity = 10});
    seed.goods({.code = "G002", .name = u8("梳子"), .cost = 2, .price = 5, .quantity = 10});
  }
  // Opens the sale, runs `operate` in it and closes it.
  void run(std::function<void(Tpeijianxiaoshou&)> operate) {
    shop.dialogs().whileShown<Tpeijianxiaoshou>([&] { openGoodsSale(shop.app()); }, operate, true);
  }
  // Set by the handlers below, so a test can tell that the password and top-up dialogs were shown.
  bool asked = false, toppedUp = false;
  // When a Tmima dialog is exec'd, types typed into it and presses Enter.
  void password(const QString& typed) {
    shop.dialogs().onExec<Tmima>([this, typed](Tmima& d) {
      asked = true;
      typeText(d.Edit1(), typed);
      pressEnter(d.Edit1());
    });
  }
  // When a Tbuxianjin dialog is exec'd, checks that it shows a shortfall, enters cash and clicks
  // its BitBtn1.
  void topUp(const QString& cash) {
    shop.dialogs().onExec<Tbuxianjin>([this, cash](Tbuxianjin& d) {
      toppedUp = true;
      EXPECT_FALSE(d.Shortfall.isEmpty());
      setText(d.Edit1(), cash);
      clickNamed(&d, "BitBtn1");
    });
  }
  double db(const QString& sql) { return value(shop.db(), sql).toDouble(); }
};

// The first line row, below the grid's fixed rows.
const int kRow1 = StringGrid::kFixedRows;

// Types into a grid cell as the operator does: the cell's editor opens and takes the keys.
void typeCell(Tpeijianxiaoshou& w, int col, int row, const QString& text) {
  QWidget* editor = w.AdvStringGrid1->openEditor(col, row);
  ASSERT_NE(editor, nullptr);
  setText(editor, text);
}

// A line by its code: Enter in column 1 looks it up and moves on to the quantity.
void addLine(Tpeijianxiaoshou& w, int row, const QString& code, const QString& quantity) {
  typeCell(w, Tpeijianxiaoshou::Code, row, code);
  // Enter on a known code fills the line and moves to the quantity column; the ASSERT stops the
  // helper there if it did not.
  pressEnter(QApplication::focusWidget());
  ASSERT_EQ(w.AdvStringGrid1->col(), Tpeijianxiaoshou::Quantity);
  typeCell(w, Tpeijianxiaoshou::Quantity, row, quantity);
  pressEnter(QApplication::focusWidget());
}

// As a card reader does it: the number, then Enter.
void swipe(Tpeijianxiaoshou& w, const QString& card) {
  setText(w.Edit3, card);
  pressEnter(w.Edit3);
}

}  // namespace

// The 金卡 type's goods discount puts 9 in ComboBox2 on the swipe; one line of 2 × 25 = 50 becomes
// 45 and earns 45 points. The password and top-up handlers answer the dialogs the save opens.
TEST(GoodsSaleWindow, MemberSaleWithDiscountPasswordTopUpAndPoints) {
  SaleWindow f;
  f.seed.memberType({.name = u8("金卡"), .goodsDiscount = 9});
  f.seed.member({.card = "V001", .name = u8("张三"), .balance = 20, .type = u8("金卡"), .password = "Ab1"});
  f.password("Ab1");
  f.topUp("30");
  f.shop.dialogs().answer(false);  // no receipt
  // 合计金额 empty, 折后金额 and 积分 "0": at the opening and again after the sale.
  const auto totals = [](Tpeijianxiaoshou& w) {
    return QStringList{w.Edit1->text(), w.Edit8->text(), w.Edit14->text()};
  };
  const QStringList cleared{"", "0", "0"};
  f.run([&](Tpeijianxiaoshou& w) {
    EXPECT_EQ(w.windowTitle(), "商品销售");
    EXPECT_EQ(w.RzRadioGroup1->itemIndex(), 0);
    EXPECT_EQ(totals(w), cleared);
    // Typed in lower case, the card loads as V001.
    swipe(w, "v001");
    EXPECT_EQ(w.Edit3->text(), "V001");
    EXPECT_EQ(w.Edit4->text(), u8("张三"));
    EXPECT_EQ(w.Edit5->text(), "20");
    EXPECT_EQ(w.ComboBox2->currentText(), "9");
    EXPECT_EQ(totals(w), cleared) << "nothing to discount yet";
    addLine(w, kRow1, "G001", "2");
    EXPECT_EQ(w.AdvStringGrid1->cells(Tpeijianxiaoshou::Name, kRow1), u8("洗发水"));
    EXPECT_EQ(w.AdvStringGrid1->cells(Tpeijianxiaoshou::Stock, kRow1), "10");
    EXPECT_EQ(w.AdvStringGrid1->cells(Tpeijianxiaoshou::Amount, kRow1), "50");
    EXPECT_EQ(w.Edit1->text(), "50");
    EXPECT_EQ(w.Edit8->text(), "45");
    EXPECT_EQ(w.Edit14->text(), "45");
    click(w.BitBtn1);
    // Cleared for the next sale; the customer type stays.
    EXPECT_EQ(w.AdvStringGrid1->cells(Tpeijianxiaoshou::Code, kRow1), "");
    EXPECT_EQ(w.Edit3->text(), "");
    EXPECT_EQ(w.ComboBox2->currentText(), "10");
    EXPECT_EQ(totals(w), cleared);
    EXPECT_EQ(w.RzRadioGroup1->itemIndex(), 0);
  });
  EXPECT_TRUE(f.asked);
  EXPECT_TRUE(f.toppedUp);                                     // asked for the 25 the card lacked
  EXPECT_DOUBLE_EQ(f.db("select 卡内金额 from 会员信息"), 5);  // 20 + 30 - 45
  EXPECT_DOUBLE_EQ(f.db("select 积分 from 会员信息"), 45);
  EXPECT_DOUBLE_EQ(f.db("select 数量 from 商品管理 where 商品编号 = 'G001'"), 8);
  EXPECT_DOUBLE_EQ(f.db("select 充值金额 from 充值记录 order by rid desc limit 1"), 30);
  EXPECT_EQ(value(f.shop.db(), "select 类别 from 收款记录 order by rid desc limit 1").toString(), u8("充值"));
  EXPECT_EQ(value(f.shop.db(), "select 说明 from 会员刷卡记录").toString(), u8("刷卡销售商品:1种。"));
  EXPECT_DOUBLE_EQ(f.db("select 总金额 from 会员刷卡记录"), 45);
  EXPECT_EQ(value(f.shop.db(), "select 编号 from 商品销售记录").toString(), "0000000001");
  EXPECT_DOUBLE_EQ(f.db("select 增减积分 from 流水记录 where 增减原因 = '商品销售积分'"), 45);
  expectMessages(f.shop.dialogs(), {});
}

// Three lines of 0.33 at discount 9.5 are 0.31 each after it: the sale is their sum, 0.93 (not
// 0.99 x 0.95 = 0.94), so the lines booked add up to what the card pays and the slip says.
TEST(GoodsSaleWindow, TheSaleIsTheSumOfItsLinesInWholeFen) {
  SaleWindow f;
  f.seed.goods({.code = "G003", .name = u8("发夹"), .cost = 0.1, .price = 0.33, .quantity = 10});
  f.seed.memberType({.name = u8("银卡"), .goodsDiscount = 9.5});
  f.seed.member({.card = "V001", .name = u8("张三"), .balance = 100, .type = u8("银卡")});
  // With 需要密码 set to 否, the save asks for no password.
  f.shop.setting("需要密码", "否");
  f.shop.setting("宽度", "58");
  // Yes to the receipt question, so exactly one print job is made.
  f.shop.dialogs().answer(true);  // print
  f.run([&](Tpeijianxiaoshou& w) {
    swipe(w, "V001");
    for (int i = 0; i < 3; ++i) addLine(w, kRow1 + i, "G003", "1");
    EXPECT_EQ(w.Edit1->text(), "0.99");
    EXPECT_EQ(w.Edit8->text(), "0.93");
    click(w.BitBtn1);
  });
  // All three figures agree at 0.93: the sum of the lines, the swipe, and the 100 − 0.93 = 99.07
  // left on the card.
  EXPECT_EQ(numText(f.db("select sum(折后金额) from 商品销售记录")), "0.93");
  EXPECT_EQ(numText(f.db("select 总金额 from 会员刷卡记录")), "0.93");
  EXPECT_EQ(numText(f.db("select 卡内金额 from 会员信息")), "99.07");
  ASSERT_EQ(f.shop.printer().jobs().size(), 1u);
  const QStringList printed = f.shop.printer().texts(0);
  EXPECT_TRUE(printed.contains(u8("实收：0.93"))) << printed.join('|').toStdString();
  EXPECT_EQ(printed.count(u8("0.31")), 3) << printed.join('|').toStdString();
}

TEST(GoodsSaleWindow, OverdraftTakesTheCardBelowZeroWithoutTopUp) {
  SaleWindow f;
  f.shop.setting("透支", "是");
  f.shop.setting("需要密码", "否");
  f.seed.member({.card = "V001", .balance = 10});
  f.shop.dialogs().answer(false);
  f.run([&](Tpeijianxiaoshou& w) {
    swipe(w, "V001");
    addLine(w, kRow1, "G001", "2");
    click(w.BitBtn1);
  });
  // 10 − 50 = −40: the overdraft lets the card pay without a top-up dialog.
  EXPECT_DOUBLE_EQ(f.db("select 卡内金额 from 会员信息"), -40);
  EXPECT_EQ(count(f.shop, "充值记录"), 1);  // the only
}

// A line changed and "保存" pressed while its cell is still being edited: the totals on screen
// followed each keystroke, so the sale books, stocks, credits and prints the figure shown.
TEST(GoodsSaleWindow, ALineChangedThenSavedAtOnceBooksTheFigureOnScreen) {
  // Both cases start from one G002 line at 5 and change it in the open editor: the walk-in's
  // quantity of 3 gives 3 × 5 = 15, and the member's price of 50 gives 50 × 1 = 50. At discount 10
  // and one point per yuan, the three figures are equal.
  const struct {
    const char* what;
    bool member;
    int col;
    const char* typed;
    QStringList shown;  // 合计金额, 折后金额, 积分 at the click
    double quantity;
  } cases[] = {
      {"walk-in, quantity typed 3", false, Tpeijianxiaoshou::Quantity, "3", {"15", "15", "15"}, 3},
      {"member, price typed 50", true, Tpeijianxiaoshou::Price, "50", {"50", "50", "50"}, 1},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.what);
    SaleWindow f;
    f.shop.setting("需要密码", "否");
    f.seed.member({.card = "V001", .name = u8("张三"), .balance = 100});
    f.shop.dialogs().answer(true);  // print
    QStringList atClick;
    f.run([&](Tpeijianxiaoshou& w) {
      if (k.member) {
        swipe(w, "V001");
      } else {
        chooseRadio(w.RzRadioGroup1, 1);
        setText(w.Edit4, u8("李四"));
      }
      addLine(w, kRow1, "G002", "1");
      EXPECT_EQ((QStringList{w.Edit1->text(), w.Edit8->text(), w.Edit14->text()}),
                (QStringList{"5", "5", "5"}));
      // typeCell leaves the editor open, so the save below meets the cell still being edited.
      typeCell(w, k.col, kRow1, QString::fromLatin1(k.typed));
      // Read before the click, which clears them on a successful save.
      atClick = {w.Edit1->text(), w.Edit8->text(), w.Edit14->text()};
      click(w.BitBtn1);
    });
    expectMessages(f.shop.dialogs(), {});
    EXPECT_EQ(atClick, k.shown);
    const double booked = k.shown[1].toDouble();
    EXPECT_DOUBLE_EQ(f.db("select 折后金额 from 商品销售记录"), booked);
    EXPECT_DOUBLE_EQ(f.db("select 数量 from 商品销售记录"), k.quantity);
    EXPECT_DOUBLE_EQ(f.db("select 数量 from 商品管理 where 商品编号 = 'G002'"), 10 - k.quantity);
    if (k.member) {
      EXPECT_DOUBLE_EQ(f.db("select 卡内金额 from 会员信息"), 100 - booked);
      EXPECT_DOUBLE_EQ(f.db("select 积分 from 会员信息"), booked);
    } else {
      const auto takings = rows(f.shop.db(), "select 姓名, 金额 from 收款记录 where 类别 = '现金-商品销售'");
      ASSERT_EQ(takings.size(), 1u);
      EXPECT_EQ(takings[0].value(0).toString(), u8("李四"));
      EXPECT_DOUBLE_EQ(takings[0].value(1).toDouble(), booked);
    }
    ASSERT_EQ(f.shop.printer().jobs().size(), 1u);
    const QStringList printed = f.shop.printer().texts(0);
    EXPECT_TRUE(printed.contains(u8("实收：") + k.shown[1])) << printed.join('|').toStdString();
  }
}

// A figure that changed after the screen showed it (the points ratio set in another window) is
// shown before anything is booked; the next "保存" books what is then on screen.
TEST(GoodsSaleWindow, ASaveThatWouldBookAnotherFigureShowsItFirst) {
  // The line first shows 25 points; after the ratio and 方式 are changed in the database, the same
  // line is worth 2. The first 保存 shows the recomputed figures and books nothing; the second books
  // 25 from the card (100 → 75) and 2 points.
  SaleWindow f;
  f.shop.setting("需要密码", "否");
  f.seed.member({.card = "V001", .name = u8("张三"), .balance = 100});
  const QString shownFirst =
      u8("合计金额、折后金额和积分已经按表格重新计算：合计金额25元，折后金额25元，积分2分。请核对后再点“保存”"
         "！");
  f.shop.dialogs().answer(false);  // no receipt
  f.run([&](Tpeijianxiaoshou& w) {
    swipe(w, "V001");
    addLine(w, kRow1, "G001", "1");
    EXPECT_EQ(w.Edit14->text(), "25");
    exec(f.shop.db(), "update 会员参数 set 积分比例 = 10, 方式 = 2");
    click(w.BitBtn1);
    expectMessages(f.shop.dialogs(), {shownFirst});
    EXPECT_EQ(w.Edit14->text(), "2");
    EXPECT_EQ(count(f.shop, "商品销售记录"), 0);
    click(w.BitBtn1);
  });
  EXPECT_DOUBLE_EQ(f.db("select 积分 from 会员信息"), 2);
  EXPECT_DOUBLE_EQ(f.db("select 卡内金额 from 会员信息"), 75);
}

// Each case is a walk-in sale by 李四 that the save refuses with one message, writing no sale line
// and no takings.
TEST(GoodsSaleWindow, RefusalsWriteNothing) {
  struct Case {
    const char* what;
    std::function<void(Tpeijianxiaoshou&)> arrange;
    const char* message;
  };
  // Only the first 12 line rows count, so a line in the 13th leaves the sale empty; a quantity of
  // 9000000000000 at 25 gives an amount beyond the allowed range.
  const Case cases[] = {
      {"discount above ten",
       [](Tpeijianxiaoshou& w) {
         addLine(w, kRow1, "G001", "1");
         w.ComboBox2->setCurrentText("11");
       },
       "折扣只能是大于0并且不大于10的数字！"},
      {"negative discount",
       [](Tpeijianxiaoshou& w) {
         addLine(w, kRow1, "G001", "1");
         w.ComboBox2->setCurrentText("-5");
       },
       "折扣只能是大于0并且不大于10的数字！"},
      {"quantity only", [](Tpeijianxiaoshou& w) { typeCell(w, Tpeijianxiaoshou::Quantity, kRow1, "2"); },
       "请将表格填写完整！"},
      {"line below row 12 only", [](Tpeijianxiaoshou& w) { addLine(w, kRow1 + 12, "G001", "1"); },
       "对不起！空表不能保存！"},
      {"price not a number",
       [](Tpeijianxiaoshou& w) {
         addLine(w, kRow1, "G001", "1");
         typeCell(w, Tpeijianxiaoshou::Price, kRow1, "2.5.1");
         w.AdvStringGrid1->setCurrent(Tpeijianxiaoshou::Code, kRow1 + 1);
       },
       "第1行的售价不是正确的数字，请改正后再保存！"},
      {"amount beyond range", [](Tpeijianxiaoshou& w) { addLine(w, kRow1, "G001", "9000000000000"); },
       "第1行的金额超出范围，请检查售价和销售数量！"},
      // A quantity beyond what is stored leaves the line's amount empty: the line is out of
      // range, not unfilled.
      {"quantity beyond range", [](Tpeijianxiaoshou& w) { addLine(w, kRow1, "G001", "90000000000000"); },
       "第1行的金额超出范围，请检查售价和销售数量！"},
      {"quantity beyond range on the second line",
       [](Tpeijianxiaoshou& w) {
         addLine(w, kRow1, "G001", "1");
         addLine(w, kRow1 + 1, "G002", "90000000000000");
       },
       "第2行的金额超出范围，请检查售价和销售数量！"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SaleWindow f;
    f.run([&](Tpeijianxiaoshou& w) {
      chooseRadio(w.RzRadioGroup1, 1);
      setText(w.Edit4, u8("李四"));
      c.arrange(w);
      click(w.BitBtn1);
    });
    expectMessages(f.shop.dialogs(), {u8(c.message)});
    EXPECT_EQ(count(f.shop, "商品销售记录"), 0);
    EXPECT_EQ(count(f.shop, "收款记录"), 0);
  }
}

// A count card is refused at the swipe and leaves the card and name boxes empty; an unknown code
// is cleared from its cell and the cursor stays in the code column. The two messages come in that
// order.
TEST(GoodsSaleWindow, CountCardAndUnknownCodeAreRefusedAtEntry) {
  SaleWindow f;
  f.seed.countCard({.card = "C001", .balance = 10});
  f.run([&](Tpeijianxiaoshou& w) {
    swipe(w, "C001");
    EXPECT_EQ(w.Edit3->text(), "");
    EXPECT_EQ(w.Edit4->text(), "");
    chooseRadio(w.RzRadioGroup1, 1);
    typeCell(w, Tpeijianxiaoshou::Code, kRow1, "NOPE");
    pressEnter(QApplication::focusWidget());
    EXPECT_EQ(w.AdvStringGrid1->cells(Tpeijianxiaoshou::Code, kRow1), "");
    EXPECT_EQ(w.AdvStringGrid1->col(), Tpeijianxiaoshou::Code);
  });
  expectMessages(f.shop.dialogs(),
                 {u8("对不起！计次会员不可以用会员卡购买商品！"), u8("库存中无此商品编号(条形码)！")});
}

// Leaving the card box with the number of no member, the emptied box included, takes the
// member who was loaded off the sale: nothing of theirs stays on the screen.
TEST(GoodsSaleWindow, LeavingTheCardBoxWithNoMembersNumberEmptiesTheMemberFields) {
  // One shop serves all three texts, each in a newly opened window. Edit3 keeps the trimmed text,
  // and the name, balance and other member boxes are emptied with no message.
  SaleWindow f;
  f.seed.member({.card = "V001", .name = u8("张三"), .balance = 20, .address = u8("一号街")});
  for (const char* typed : {"X999", "", " "}) {
    SCOPED_TRACE(typed);
    f.run([&](Tpeijianxiaoshou& w) {
      swipe(w, "V001");
      ASSERT_EQ(w.Edit5->text(), "20");
      w.Edit3->setFocus(Qt::MouseFocusReason);
      setText(w.Edit3, u8(typed));
      // Moving the focus away is what leaves the card box.
      w.Edit4->setFocus(Qt::MouseFocusReason);
      EXPECT_EQ(w.Edit3->text(), QString::fromUtf8(typed).trimmed());
      for (QLineEdit* e : {w.Edit4, w.Edit5, w.Edit6, w.Edit9, w.Edit10})
        EXPECT_EQ(e->text(), "") << e->objectName().toStdString();
    });
  }
  expectMessages(f.shop.dialogs(), {});
}

// The line's 业务员 is picked from every salesperson, with no blank entry among them.
TEST(GoodsSaleWindow, TheSalespersonListHoldsTheSalespeopleOnly) {
  // A line's 业务员 editor is a combo box holding the two salespeople in the order they were seeded.
  SaleWindow f;
  f.seed.salesperson(u8("小王"));
  f.seed.salesperson(u8("小李"));
  f.run([&](Tpeijianxiaoshou& w) {
    chooseRadio(w.RzRadioGroup1, 1);
    addLine(w, kRow1, "G001", "1");
    auto* combo =
        qobject_cast<QComboBox*>(w.AdvStringGrid1->openEditor(Tpeijianxiaoshou::Salesperson, kRow1));
    ASSERT_NE(combo, nullptr);
    QStringList entries;
    for (int i = 0; i < combo->count(); ++i) entries << combo->itemText(i);
    EXPECT_EQ(entries, QStringList({u8("小王"), u8("小李")}));
    EXPECT_EQ(w.AdvStringGrid1->cells(Tpeijianxiaoshou::Salesperson, kRow1), "");  // nothing picked yet
    chooseItem(combo, u8("小李"));
    EXPECT_EQ(w.AdvStringGrid1->cells(Tpeijianxiaoshou::Salesperson, kRow1), u8("小李"));
  });
}

// In member mode with no card loaded, every way into the lines sends the focus back to the card
// box, empties it, keeps the goods picker hidden and leaves the line empty, with one refusal each
// time. Afterwards a loaded member and a walk-in reach the grid by swipe, click and Tab.
TEST(GoodsSaleWindow, AMemberWithoutACardIsKeptOutOfTheLinesHoweverTheyAreEntered) {
  const QString refusal =
      u8("卡号不正确！会员卡消费请用刷卡机直接刷卡或者用键盘输入正确的卡号后敲一下回车键！");
  // Clicks the centre of row 0 of column col in the grid's table.
  auto clickCell = [](Tpeijianxiaoshou& w, int col) {
    QTableWidget* t = w.AdvStringGrid1->table();
    QTest::mouseClick(t->viewport(), Qt::LeftButton, {}, t->visualRect(t->model()->index(0, col)).center());
  };
  // The field before the lines in the Tab order, whichever it is.
  auto tabIn = [](Tpeijianxiaoshou& w) {
    QWidget* before = w.AdvStringGrid1->table();
    do before = before->previousInFocusChain();
    while (!(before->focusPolicy() & Qt::TabFocus) || !before->isVisible() || !before->isEnabled());
    before->setFocus(Qt::TabFocusReason);
    QTest::keyClick(before, Qt::Key_Tab);
  };
  struct Case {
    const char* what;
    std::function<void(Tpeijianxiaoshou&)> enter;
  };
  const std::vector<Case> cases = {
      {"a click on a code cell", [&](Tpeijianxiaoshou& w) { clickCell(w, Tpeijianxiaoshou::Code); }},
      {"a click on a name cell, which would open the goods picker",
       [&](Tpeijianxiaoshou& w) { clickCell(w, Tpeijianxiaoshou::Name); }},
      {"Tab", tabIn},
      {"an unknown card typed, then Tab",
       [&](Tpeijianxiaoshou& w) {
         // Set without Enter, so the card is never looked up.
         w.Edit3->setText("X999");
         tabIn(w);
       }},
      {"a count card refused, then Tab",
       [&](Tpeijianxiaoshou& w) {
         swipe(w, "C001");
         tabIn(w);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SaleWindow f;
    f.seed.countCard({.card = "C001", .balance = 10});
    f.run([&](Tpeijianxiaoshou& w) {
      c.enter(w);
      EXPECT_EQ(QApplication::focusWidget(), w.Edit3);
      EXPECT_EQ(w.Edit3->text(), "");
      EXPECT_FALSE(w.GroupBox3->isVisible());
      EXPECT_EQ(w.AdvStringGrid1->cells(Tpeijianxiaoshou::Code, kRow1), "");
    });
    QStringList shown;
    // Only the count-card case shows the count-card message; apart from it, each case must show
    // the refusal exactly once.
    for (const DialogCall& m : f.shop.dialogs().messages())
      if (m.text != u8("对不起！计次会员不可以用会员卡购买商品！")) shown << m.text;
    EXPECT_EQ(shown, QStringList{refusal});
  }
  // A loaded member and a walk-in go in freely.
  SaleWindow f;
  f.seed.member({.card = "V001", .balance = 100});
  f.run([&](Tpeijianxiaoshou& w) {
    // The swipe moves the focus into the grid.
    swipe(w, "V001");
    EXPECT_TRUE(w.AdvStringGrid1->isAncestorOf(QApplication::focusWidget()));
    w.Edit4->setFocus(Qt::MouseFocusReason);
    clickCell(w, Tpeijianxiaoshou::Code);
    EXPECT_TRUE(w.AdvStringGrid1->isAncestorOf(QApplication::focusWidget()));
    chooseRadio(w.RzRadioGroup1, 1);
    tabIn(w);
    EXPECT_TRUE(w.AdvStringGrid1->isAncestorOf(QApplication::focusWidget()));
  });
  expectMessages(f.shop.dialogs(), {});
}

// Search texts narrow both finders; emptied, each lists everyone of its kind. The member finder
// shows both members but not the count card C001, and the walk-in finder shows both walk-ins,
// including 赵六 with no phone. The lists are sorted because their order is not checked.
TEST(GoodsSaleWindow, BothFindersListEveryoneWhileTheSearchIsEmpty) {
  SaleWindow f;
  f.seed.member({.card = "V001", .name = u8("张三")});
  f.seed.member({.card = "V002", .name = u8("李四"), .phone = "13900000002"});
  f.seed.countCard({.card = "C001", .name = u8("计次")});
  f.seed.goodsSale({.name = u8("王五"), .phone = "13911112222", .lines = {{.code = "G002"}}});
  f.seed.goodsSale({.name = u8("赵六"), .phone = QString(), .lines = {{.code = "G002"}}});
  f.run([&](Tpeijianxiaoshou& w) {
    setText(w.Edit7, u8("张"));
    EXPECT_EQ(gridColumn(w.DBGridEh2, u8("会员卡号")), QStringList{"V001"});
    setText(w.Edit7, QString());
    EXPECT_TRUE(w.DBGridEh2->isVisible());
    QStringList members = gridColumn(w.DBGridEh2, u8("会员卡号"));
    members.sort();
    EXPECT_EQ(members, QStringList({"V001", "V002"}));  // no count card

    chooseRadio(w.RzRadioGroup1, 1);
    setText(w.Edit11, u8("王"));
    EXPECT_EQ(gridColumn(w.DBGridEh3, u8("会员姓名")), QStringList{u8("王五")});
    // Entering the search again clears it: everyone is listed.
    w.Edit4->setFocus(Qt::MouseFocusReason);
    w.Edit11->setFocus(Qt::MouseFocusReason);
    EXPECT_EQ(w.Edit11->text(), "");
    EXPECT_TRUE(w.DBGridEh3->isVisible());
    QStringList customers = gridColumn(w.DBGridEh3, u8("会员姓名"));
    customers.sort();
    EXPECT_EQ(customers, QStringList({u8("王五"), u8("赵六")}));
  });
}

// The walk-in finder matches 1391 against the phone, and a double click fills the name and phone.
// The seeded sale took number 1, so this sale is 0000000002, totalling 1 × 5 + 2 × 25 = 55, and
// the slip lists 梳子 before 洗发水 as entered.
TEST(GoodsSaleWindow, WalkInFinderAndPrintedReceiptInTheOrderEntered) {
  SaleWindow f;
  f.seed.goodsSale({.name = u8("王五"), .phone = "13911112222", .lines = {{.code = "G002"}}});
  f.shop.setting("宽度", "58");
  f.shop.dialogs().answer(true);  // print
  f.run([&](Tpeijianxiaoshou& w) {
    chooseRadio(w.RzRadioGroup1, u8("散客"));
    EXPECT_FALSE(w.GroupBox1->isEnabled());
    setText(w.Edit11, "1391");
    ASSERT_EQ(w.DBGridEh3->rowCount(), 1);
    w.DBGridEh3->setCurrentRow(0);
    emit w.DBGridEh3->doubleClicked();
    EXPECT_EQ(w.Edit4->text(), u8("王五"));
    EXPECT_EQ(w.Edit6->text(), "13911112222");
    addLine(w, kRow1, "G002", "1");
    addLine(w, kRow1 + 1, "G001", "2");
    click(w.BitBtn1);
  });
  ASSERT_EQ(f.shop.printer().jobs().size(), 1u);
  QStringList shown;
  for (const QString& t : f.shop.printer().texts(0))
    if (!t.isEmpty()) shown << t;
  const int first = shown.indexOf(u8("梳子"));
  ASSERT_GE(first, 0);
  EXPECT_LT(first, shown.indexOf(u8("洗发水")));
  EXPECT_TRUE(shown.contains(u8("单号：0000000002")));
  EXPECT_TRUE(shown.contains(u8("合计：55")));
  EXPECT_TRUE(shown.contains(u8("电话：13911112222")));
}

// Operator 0002 with the goods permissions opens the stock list (N51), the sale from its BitBtn6,
// the sales query (N52) and the stock-in query (N21). Edit and delete in the stock list and the
// sale's date are the administrator's, so two refusals are shown and the goods row stays.
TEST(GoodsMenus, AnOperatorWithTheGoodsPermissionsSellsButCannotEditOrDelete) {
  MainWindowFixture f;
  seed::Seed s(f.shop.db());
  s.operatorRow({.code = "0002"});
  s.goods({.code = "G001", .price = 30, .quantity = 5});
  f.login("0002");
  bool stock = false, sale = false, salesQuery = false, stockQuery = false;
  f.dialogs().onExec<Tpeijiankucun>([&](Tpeijiankucun& w) {
    stock = true;
    w.DBGridEh1->setCurrentRow(0);
    click(w.BitBtn8);  // edit: the administrator's
    click(w.BitBtn1);  // delete: the administrator's
    // Set inside the stock list's handler, before BitBtn6 opens the sale.
    f.dialogs().onExec<Tpeijianxiaoshou>([&](Tpeijianxiaoshou& sw) {
      sale = true;
      EXPECT_FALSE(sw.DateTimePicker1->isEnabled());  // the date is the administrator's
    });
    click(w.BitBtn6);  // 进入商品销售
  });
  EXPECT_TRUE(f.clickItem("N51"));
  f.dialogs().onExec<Tpeijianxiaoshouchaxun>([&](Tpeijianxiaoshouchaxun&) { salesQuery = true; });
  EXPECT_TRUE(f.clickItem("N52"));
  f.dialogs().onExec<Tpeijianrukuchaxun>([&](Tpeijianrukuchaxun&) { stockQuery = true; });
  EXPECT_TRUE(f.clickItem("N21"));
  EXPECT_TRUE(stock && sale && salesQuery && stockQuery);
  const QString refusal = QStringLiteral("只有系统管理员有此权限！请用系统管理员身份登陆后进行操作！");
  expectMessages(f.dialogs(), {refusal, refusal});
  EXPECT_EQ(count(f.shop, "商品管理"), 1);

  // Without the sale's permission neither the menu item nor the stock list's button opens it.
  exec(f.shop.db(), "update 操作员 set \"19\" = 0 where 操作员 = '0002'");
  f.login("0002");
  sale = false;
  // clickItem returns false for N50 and RzToolButton10, and the stock list's BitBtn6 leaves sale
  // false.
  EXPECT_FALSE(f.clickItem("N50"));
  EXPECT_FALSE(f.clickItem("RzToolButton10"));
  f.dialogs().onExec<Tpeijiankucun>([&](Tpeijiankucun& w) { click(w.BitBtn6); });
  EXPECT_TRUE(f.clickItem("N51"));
  EXPECT_FALSE(sale);
}

// Both sales, made in one window, send one text each through the gateway at gateway.address(). The
// member's 25 leaves a balance of 75 and 25 points, and the walk-in's sale is 2 × 5 = 10. Each
// text gains the service phone and the signature in 【】.
TEST(GoodsSaleWindow, TextsTheMemberAndTheWalkInAfterTheSale) {
  SaleWindow f;
  FakeGateway gateway;
  gateway.answerOut(QStringLiteral("0"));
  f.shop.setting(QStringLiteral("短信网关地址"), gateway.address());
  f.shop.setting(QStringLiteral("短信网关命名空间"), FakeGateway::kNamespace);
  f.shop.setting(QStringLiteral("短信网关超时"), QStringLiteral("2"));
  f.shop.setting(QStringLiteral("需要密码"), QStringLiteral("否"));
  exec(f.shop.db(),
       "update 短信设置 set 用户帐户 = 'shop', 用户密码 = 'pw', 签名 = '快乐美发店', 服务电话 = '8888', "
       "消费发 = 1, 散客消费发 = 1");
  f.seed.member({.card = "V001", .name = u8("张三"), .phone = "13800000000", .balance = 100});
  // No receipt after either sale.
  f.shop.dialogs().answer(false).answer(false);
  f.run([&](Tpeijianxiaoshou& w) {
    swipe(w, "V001");
    addLine(w, kRow1, "G001", "1");
    click(w.BitBtn1);
    chooseRadio(w.RzRadioGroup1, 1);
    setText(w.Edit4, u8("李四"));
    setText(w.Edit6, "13900000000");
    addLine(w, kRow1, "G002", "2");
    click(w.BitBtn1);
  });
  ASSERT_EQ(gateway.requests.size(), 2u);
  // In each request, part 2 is the phone and part 3 the text.
  EXPECT_EQ(gateway.requests[0].parts.value(2), "13800000000");
  EXPECT_EQ(
      gateway.requests[0].parts.value(3),
      u8("尊敬的张三卡号V001于2026-12-12消费25元。余额75元。卡内积分：25分。服务电话8888。【快乐美发店】"));
  EXPECT_EQ(gateway.requests[1].parts.value(2), "13900000000");
  EXPECT_EQ(gateway.requests[1].parts.value(3),
            u8("尊敬的李四！您于2026-12-12在本店消费10元。服务电话：8888。【快乐美发店】"));
}

// Text typed into a name cell, followed by a click on that cell, opens the goods picker filtered
// by the text. Edit2 refilters it, and a double click fills the line's code and price, hides the
// picker and moves to the quantity column.
TEST(GoodsSaleWindow, GoodsPickerFillsTheLineFromTheChosenItem) {
  SaleWindow f;
  f.run([&](Tpeijianxiaoshou& w) {
    EXPECT_FALSE(w.GroupBox3->isVisible());
    chooseRadio(w.RzRadioGroup1, 1);
    typeCell(w, Tpeijianxiaoshou::Name, kRow1, u8("梳"));
    QTableWidget* t = w.AdvStringGrid1->table();
    const QRect cellRect = t->visualRect(t->model()->index(0, Tpeijianxiaoshou::Name));
    QTest::mouseClick(t->viewport(), Qt::LeftButton, {}, cellRect.center());
    EXPECT_TRUE(w.GroupBox3->isVisible());
    EXPECT_EQ(gridColumn(w.DBGridEh1, u8("商品名称")), QStringList({u8("梳子")}));
    setText(w.Edit2, u8("洗"));
    ASSERT_EQ(gridColumn(w.DBGridEh1, u8("商品名称")), QStringList({u8("洗发水")}));
    w.DBGridEh1->setCurrentRow(0);
    emit w.DBGridEh1->doubleClicked();
    EXPECT_FALSE(w.GroupBox3->isVisible());
    EXPECT_EQ(w.AdvStringGrid1->cells(Tpeijianxiaoshou::Code, kRow1), "G001");
    EXPECT_EQ(w.AdvStringGrid1->cells(Tpeijianxiaoshou::Price, kRow1), "25");
    EXPECT_EQ(w.AdvStringGrid1->col(), Tpeijianxiaoshou::Quantity);
  });
  expectMessages(f.shop.dialogs(), {});
}

// The picker's filter and the clicked name cell are searched as typed: a blank typed before or
// after the text is part of what the name must contain.
TEST(GoodsSaleWindow, GoodsPickerSearchesTheTextAsTyped) {
  // Two goods differ by one blank in the name. "梳 " finds nothing because 梳子 has no blank after 梳,
  // and a lone blank finds only 精油 套装.
  SaleWindow f;
  f.seed.goods({.code = "G003", .name = u8("精油 套装")});
  f.seed.goods({.code = "G004", .name = u8("精油套装")});
  f.run([&](Tpeijianxiaoshou& w) {
    chooseRadio(w.RzRadioGroup1, 1);
    typeCell(w, Tpeijianxiaoshou::Name, kRow1, u8("梳 "));
    QTableWidget* t = w.AdvStringGrid1->table();
    QTest::mouseClick(t->viewport(), Qt::LeftButton, {},
                      t->visualRect(t->model()->index(0, Tpeijianxiaoshou::Name)).center());
    ASSERT_TRUE(w.GroupBox3->isVisible());
    EXPECT_EQ(gridColumn(w.DBGridEh1, u8("商品名称")), QStringList());
    const struct {
      const char* typed;
      QStringList names;
    } cases[] = {
        {"梳 ", {}},
        {"梳", {u8("梳子")}},
        {"油 ", {u8("精油 套装")}},
        {"油", {u8("精油 套装"), u8("精油套装")}},
        {" ", {u8("精油 套装")}},
    };
    for (const auto& c : cases) {
      SCOPED_TRACE(c.typed);
      setText(w.Edit2, u8(c.typed));
      EXPECT_EQ(gridColumn(w.DBGridEh1, u8("商品名称")), c.names);
    }
  });
  expectMessages(f.shop.dialogs(), {});
}

// The trigger makes the sale's insert fail. The card's 10 is 20 short of the 25 + 5 = 30 sale, so
// a top-up of 40 is taken first. Yet the balance ends at 10 and no top-up row stays, so the top-up
// goes with the failed save. Stock stays at 20, and no points or swipe rows are written.
TEST(GoodsSaleWindow, FailedSaveWritesNothingAndKeepsTheSaleOnScreen) {
  SaleWindow f;
  f.shop.setting(QStringLiteral("需要密码"), QStringLiteral("否"));
  f.seed.member({.card = "V001", .balance = 10});
  exec(f.shop.db(),
       "create trigger stop before insert on 商品销售记录 begin select raise(abort, '磁盘已满'); end");
  f.topUp("40");
  f.shop.dialogs().setStrict(true);
  f.shop.dialogs().expectError(QStringLiteral("商品销售没有保存，销售单仍在窗口中！\n磁盘已满"));
  f.run([&](Tpeijianxiaoshou& w) {
    swipe(w, "V001");
    addLine(w, kRow1, "G001", "1");
    addLine(w, kRow1 + 1, "G002", "1");
    click(w.BitBtn1);
    EXPECT_EQ(w.AdvStringGrid1->cells(Tpeijianxiaoshou::Code, kRow1), "G001");
    EXPECT_EQ(w.Edit3->text(), "V001");
  });
  EXPECT_TRUE(f.toppedUp);
  EXPECT_DOUBLE_EQ(f.db("select 卡内金额 from 会员信息"), 10);
  EXPECT_DOUBLE_EQ(f.db("select 积分 from 会员信息"), 0);
  EXPECT_EQ(count(f.shop, "充值记录"), 1);  // the only
  EXPECT_EQ(count(f.shop, "流水记录"), 0);
  EXPECT_EQ(count(f.shop, "会员刷卡记录"), 0);
  EXPECT_DOUBLE_EQ(f.db("select sum(数量) from 商品管理"), 20);
}

// Another program holds the shop database when 保存 is pressed: the card and the SMS account
// cannot be read before the transaction. The window says so itself, nothing is written, the
// sale stays on the screen, and 保存 once the database is free books it once.
TEST(GoodsSaleWindow, ASaveWhileTheDatabaseIsHeldKeepsTheSaleForTheNextSave) {
  SaleWindow f;
  f.shop.setting(QStringLiteral("需要密码"), QStringLiteral("否"));
  f.seed.member({.card = "V001", .balance = 100});
  f.run([&](Tpeijianxiaoshou& w) {
    swipe(w, "V001");
    addLine(w, kRow1, "G001", "2");
    {
      // While lock is held, the save shows one error titled 错误 and writes nothing; lock.release()
      // frees the database before the next save.
      OtherProgramLock lock(f.shop);
      // Cleared so that only this save's messages are counted.
      f.shop.dialogs().clear();
      QTest::mouseClick(w.BitBtn1, Qt::LeftButton);
      const auto m = f.shop.dialogs().messages();
      ASSERT_EQ(m.size(), 1u);
      EXPECT_EQ(m[0].title, QStringLiteral("错误"));
      EXPECT_TRUE(m[0].text.startsWith(QStringLiteral("商品销售没有保存，销售单仍在窗口中！")))
          << m[0].text.toStdString();
      lock.release();
    }
    EXPECT_EQ(w.AdvStringGrid1->cells(Tpeijianxiaoshou::Code, kRow1), "G001");
    EXPECT_EQ(w.AdvStringGrid1->cells(Tpeijianxiaoshou::Quantity, kRow1), "2");
    EXPECT_EQ(w.Edit3->text(), "V001");
    EXPECT_EQ(count(f.shop, "商品销售记录"), 0);
    EXPECT_DOUBLE_EQ(f.db("select 卡内金额 from 会员信息"), 100);

    // With the database free, the save books the sale: 100 − 2 × 25 = 50 on the card and 20 − 2 =
    // 18 in stock; answer(false) declines the receipt.
    f.shop.dialogs().clear();
    f.shop.dialogs().answer(false);  // no receipt
    click(w.BitBtn1);
    EXPECT_EQ(w.AdvStringGrid1->cells(Tpeijianxiaoshou::Code, kRow1), "");
  });
  EXPECT_EQ(count(f.shop, "商品销售记录"), 1);
  EXPECT_DOUBLE_EQ(f.db("select 卡内金额 from 会员信息"), 50);
  EXPECT_DOUBLE_EQ(f.db("select sum(数量) from 商品管理"), 18);
}

// The member's card changes while the operator waits for its password (another window lost
// it, moved it to the count kind or deleted the member): the save, which reads the card again
// inside its transaction, refuses, writes nothing and keeps the sale.
TEST(GoodsSaleWindow, ACardChangedWhileItsPasswordIsAskedRefusesTheSale) {
  // Each change runs inside the password handler, after the card has loaded and before the save's
  // transaction reads it again. The refusal names the cause and never a wrong password; no sale,
  // swipe or points row is written, and G001 keeps its 10.
  struct Case {
    const char* what;
    const char* change;
    const char* says;
  };
  const Case cases[] = {
      {"card lost", "insert into 挂失记录 (旧卡号, 新卡号) values ('V001', 'V009')", "挂失"},
      {"kind changed", "update 会员信息 set 会员类型 = '计次会员'", "计次会员"},
      {"member deleted", "delete from 会员信息", "卡号不正确！"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SaleWindow f;
    f.seed.member({.card = "V001", .name = u8("张三"), .balance = 100, .password = "Ab1"});
    f.shop.dialogs().onExec<Tmima>([&](Tmima& d) {
      exec(f.shop.db(), QString::fromUtf8(c.change));
      typeText(d.Edit1(), "Ab1");
      pressEnter(d.Edit1());
    });
    QStringList before;
    f.run([&](Tpeijianxiaoshou& w) {
      swipe(w, "V001");
      addLine(w, kRow1, "G001", "2");
      f.shop.dialogs().clear();
      // A refused card must not come out of the click as an exception.
      EXPECT_NO_THROW(click(w.BitBtn1));
      EXPECT_EQ(w.AdvStringGrid1->cells(Tpeijianxiaoshou::Code, kRow1), "G001") << "the sale stays";
      EXPECT_EQ(w.AdvStringGrid1->cells(Tpeijianxiaoshou::Quantity, kRow1), "2");
    });
    const auto m = f.shop.dialogs().messages();
    ASSERT_EQ(m.size(), 1u);
    EXPECT_EQ(m[0].icon, Icon::Error);
    EXPECT_TRUE(m[0].text.contains(QString::fromUtf8(c.says))) << m[0].text.toStdString();
    EXPECT_FALSE(m[0].text.contains(u8("密码不正确"))) << "never a wrong password";
    EXPECT_EQ(count(f.shop, "商品销售记录"), 0);
    EXPECT_EQ(count(f.shop, "会员刷卡记录"), 0);
    EXPECT_EQ(count(f.shop, "流水记录"), 0);
    EXPECT_DOUBLE_EQ(f.db("select 数量 from 商品管理 where 商品编号 = 'G001'"), 10);
    // With the member deleted, there is no balance left to compare.
    if (std::string(c.what) != "member deleted") {
      EXPECT_DOUBLE_EQ(f.db("select 卡内金额 from 会员信息"), 100);
    }
  }
}
