// The goods journal queries: filters, sums, exports and the deletes that reverse a row.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlRecord>

#include "platform/radiogroup.h"
#include "stock/goods.h"
#include "stock/peijianrukuchaxunfrm.h"
#include "stock/peijianxiaoshouchaxunfrm.h"
#include "stock/stockhelpers.h"
#include "support/seed.h"

using namespace yl;
using namespace yl::test;

namespace {

// The refusal a non-administrator gets on delete, in both query windows.
const QString kDeleteRefusal =
    QStringLiteral("只有系统管理员有删除权限！请用系统管理员身份登陆后进行删除操作！");
const QString kSaleDeleted =
    QStringLiteral("商品销售记录删除成功！会员的钱已经回到会员卡里，散客的钱已经从收款记录里扣除！");

// Opens a query window through open and runs operate on it while it is shown; withSales and
// withStockIns fix the window type and the opener.
template <class W>
void withQuery(Shop& shop, void (*open)(App&), std::function<void(W&)> operate) {
  shop.dialogs().whileShown<W>([&] { open(shop.app()); }, operate, true);
}

void withSales(Shop& shop, std::function<void(Tpeijianxiaoshouchaxun&)> operate) {
  withQuery<Tpeijianxiaoshouchaxun>(shop, openGoodsSalesQuery, std::move(operate));
}

void withStockIns(Shop& shop, std::function<void(Tpeijianrukuchaxun&)> operate) {
  withQuery<Tpeijianrukuchaxun>(shop, openGoodsStockInQuery, std::move(operate));
}

// The first value of sql as a double, for checks on a single figure.
double number(Shop& shop, const QString& sql, const Values& values = {}) {
  return value(shop.db(), sql, values).toDouble();
}

// Queues times yes answers; a delete asks three questions, as the stock-in test records, so every
// delete here is preceded by answerOk(shop, 3).
void answerOk(Shop& shop, int times) {
  for (int i = 0; i < times; ++i) shop.dialogs().answer(true);
}

// Two items, a member 张三 (V001) and three sales on three days.
struct Sales {
  Shop shop;
  // Figures for the tests below: G001 costs 20 and sells at 35, G002 costs 10 and sells at 30.
  // V001 buys 2 G001 on the 1st (70 sold, 40 cost), the walk-in 李四 buys 1 G002 on the 10th (30,
  // 10), and V001 buys 3 G002 on the 12th (90, 30).
  Sales() {
    seed::Seed s(shop.db());
    s.goods({.code = "G001", .name = u8("洗发水"), .cost = 20, .price = 35, .quantity = 10});
    s.goods({.code = "G002", .name = u8("发蜡"), .cost = 10, .price = 30, .quantity = 10});
    s.member({.card = "V001", .name = u8("张三"), .balance = 500});
    s.goodsSale({.card = "V001", .lines = {{.code = "G001", .quantity = 2}}, .date = QDate(2026, 12, 1)});
    s.goodsSale({.name = u8("李四"), .lines = {{.code = "G002"}}, .date = QDate(2026, 12, 10)});
    s.goodsSale({.card = "V001", .lines = {{.code = "G002", .quantity = 3}}, .date = QDate(2026, 12, 12)});
  }
};

}  // namespace

// The whole journal is listed by date, with footers of 6 pieces, 190 sold and 80 cost, and Edit1
// shows the profit 190 − 80 = 110. 会员姓名 and 备注1 are titled 顾客姓名 and 积分, and 付款方式 is hidden.
TEST(GoodsSalesQuery, OpensOnTheWholeJournalWithSumsAndProfit) {
  Sales f;
  withSales(f.shop, [&](Tpeijianxiaoshouchaxun& w) {
    EXPECT_EQ(w.windowTitle(), "商品销售记录查询");
    EXPECT_TRUE(w.CheckBox1->isChecked());
    EXPECT_EQ(w.ComboBox1->currentText(), "全部商品名称");
    EXPECT_EQ(w.ComboBox2->currentText(), "全部顾客姓名");
    EXPECT_EQ(w.RadioGroup1->itemIndex(), 0);
    DataGrid* g = w.DBGridEh1;
    EXPECT_EQ(gridColumn(g, u8("日期")), QStringList({"2026-12-01", "2026-12-10", "2026-12-12"}));
    EXPECT_EQ(g->title(u8("会员姓名")), "顾客姓名");
    EXPECT_EQ(g->title(u8("备注1")), "积分");
    EXPECT_FALSE(g->visibleFields().contains(u8("付款方式")));
    EXPECT_EQ(g->footerText(u8("商品名称")), "合计");
    EXPECT_EQ(g->footerText(u8("数量")), "6");
    EXPECT_EQ(g->footerText(u8("总售价")), "190");  // 70 + 30 + 90
    EXPECT_EQ(g->footerText(u8("总进价")), "80");   // 40 + 10 + 30
    EXPECT_EQ(w.Edit1->text(), "110");
  });
}

TEST(GoodsSalesQuery, FiltersNarrowListAndProfitTogether) {
  struct Case {
    const char* what;
    bool allDates;
    QDate from, to;
    const char* goods;     // null keeps 全部商品名称; any other text is typed
    const char* customer;  // null keeps 全部顾客姓名
    // payment is the RadioGroup1 index: 1 keeps only the walk-in sale and 2 only the card sales.
    int payment;
    QStringList dates;
    // profit is Edit1's text, sold minus cost over the rows left; the 1st and the 10th give (70 −
    // 40) + (30 − 10) = 50.
    const char* profit;
  };
  const QDate d1(2026, 12, 1), d10(2026, 12, 10), d12(2026, 12, 12);
  const Case cases[] = {
      {"date range, both days included",
       false,
       d1,
       d10,
       nullptr,
       nullptr,
       0,
       {"2026-12-01", "2026-12-10"},
       "50"},
      {"range picked the other way round covers the same days",
       false,
       d10,
       d1,
       nullptr,
       nullptr,
       0,
       {"2026-12-01", "2026-12-10"},
       "50"},
      {"goods by name", true, {}, {}, "发蜡", nullptr, 0, {"2026-12-10", "2026-12-12"}, "80"},
      {"goods by name, blanks around it",
       true,
       {},
       {},
       " 发蜡 ",
       nullptr,
       0,
       {"2026-12-10", "2026-12-12"},
       "80"},
      {"goods by code, letter case ignored", true, {}, {}, "g001", nullptr, 0, {"2026-12-01"}, "30"},
      {"goods box emptied: no goods without a code or name", true, {}, {}, "", nullptr, 0, {}, "0"},
      {"customer by card", true, {}, {}, nullptr, "v001", 0, {"2026-12-01", "2026-12-12"}, "90"},
      {"customer by name", true, {}, {}, nullptr, "李四", 0, {"2026-12-10"}, "20"},
      {"customer box emptied: the walk-in without a card",
       true,
       {},
       {},
       nullptr,
       "",
       0,
       {"2026-12-10"},
       "20"},
      {"cash", true, {}, {}, nullptr, nullptr, 1, {"2026-12-10"}, "20"},
      {"member card", true, {}, {}, nullptr, nullptr, 2, {"2026-12-01", "2026-12-12"}, "90"},
      {"goods and date", false, d10, d12, "发蜡", nullptr, 2, {"2026-12-12"}, "60"},
      {"nothing matches", false, d12, d12, "洗发水", nullptr, 0, {}, "0"},
  };
  Sales f;
  withSales(f.shop, [&](Tpeijianxiaoshouchaxun& w) {
    // All cases run one after another in one window, so each case sets every filter itself.
    for (const Case& c : cases) {
      SCOPED_TRACE(c.what);
      setChecked(w.CheckBox1, c.allDates);
      if (!c.allDates) {
        setDate(w.DateTimePicker1, c.from);
        setDate(w.DateTimePicker2, c.to);
      }
      // Index 0 first, so a case that types nothing is back on the all entry rather than on the
      // last case's text.
      w.ComboBox1->setCurrentIndex(0);
      if (c.goods) setText(w.ComboBox1, u8(c.goods));
      w.ComboBox2->setCurrentIndex(0);
      if (c.customer) setText(w.ComboBox2, u8(c.customer));
      chooseRadio(w.RadioGroup1, c.payment);
      // BitBtn4 runs the query with the filters as set.
      click(w.BitBtn4);
      EXPECT_EQ(gridColumn(w.DBGridEh1, u8("日期")), c.dates);
      EXPECT_EQ(w.Edit1->text(), c.profit);
    }
  });
}

// Three goods at 45, 10 and 5, sold in one member sale, take the card from 200 to 140. Deleting
// the 45 line returns 45 to the card (185), takes its 4 points back and returns the G001 to stock,
// while the other two lines and G002's stock of 9 stay.
TEST(GoodsSalesQuery, DeletingMemberLineGivesMoneyPointsAndStockBack) {
  Shop shop;
  seed::Seed s(shop.db());
  s.pointsRatio(11, 1);  // 45 yuan give 4 points
  s.goods({.code = "G001", .price = 45, .quantity = 10});
  s.goods({.code = "G002", .name = u8("发蜡"), .price = 10, .quantity = 10});
  s.goods({.code = "G003", .name = u8("梳子"), .price = 5, .quantity = 10});
  s.member({.card = "V001", .balance = 200});
  s.goodsSale({.card = "V001",
               .lines = {{.code = "G001"}, {.code = "G002"}, {.code = "G003"}},
               .date = QDate(2026, 12, 5),
               .time = QTime(9, 15, 0)});
  // Read after the sale, so only the deleted line's 4 points enter the comparison.
  const double pointsBefore = number(shop, "select 积分 from 会员信息");
  const double balanceBefore = number(shop, "select 卡内金额 from 会员信息");
  EXPECT_DOUBLE_EQ(balanceBefore, 140);
  withSales(shop, [&](Tpeijianxiaoshouchaxun& w) {
    w.DBGridEh1->setCurrentRow(findRow(w.DBGridEh1, u8("商品编号"), "G001"));
    EXPECT_EQ(w.DBGridEh1->text(w.DBGridEh1->currentRow(), u8("备注1")), "4");
    answerOk(shop, 3);
    // BitBtn2 deletes the current row once the three questions are answered yes.
    click(w.BitBtn2);
    EXPECT_EQ(w.DBGridEh1->rowCount(), 2);  // queried again: the other two lines stay
  });
  expectMessages(shop.dialogs(), {kSaleDeleted});
  EXPECT_EQ(shop.dialogs().messages().back().icon, Icon::Information);
  EXPECT_DOUBLE_EQ(number(shop, "select 卡内金额 from 会员信息"), 185);
  EXPECT_DOUBLE_EQ(number(shop, "select 积分 from 会员信息"), pointsBefore - 4);
  EXPECT_DOUBLE_EQ(number(shop, "select 数量 from 商品管理 where 商品编号 = 'G001'"), 10);
  EXPECT_DOUBLE_EQ(number(shop, "select 数量 from 商品管理 where 商品编号 = 'G002'"), 9);
  // Swipe rows in insertion order: the sale's row first, then the delete's.
  const auto swipes =
      rows(shop.db(), "select 说明, 总金额, 收衣日期, 收衣时间, 收衣经手人 from 会员刷卡记录 order by rid");
  ASSERT_EQ(swipes.size(), 2u);
  EXPECT_EQ(swipes[0].value(0).toString(), u8("刷卡销售商品:3种。"));  // the sale's row stays
  EXPECT_EQ(swipes[1].value(0).toString(), u8("商品销售删除操作"));
  EXPECT_DOUBLE_EQ(swipes[1].value(1).toDouble(), -45);
  EXPECT_EQ(swipes[1].value(2).toString(), "2026-12-05");  // dated with the sale
  EXPECT_EQ(swipes[1].value(3).toString(), "09:15:00");
  const auto points = rows(
      shop.db(), "select 增减积分, 增减原因, 备注, 日期, 经手人 from 流水记录 where 增减原因 = '商品退货'");
  ASSERT_EQ(points.size(), 1u);
  EXPECT_DOUBLE_EQ(points[0].value(0).toDouble(), -4);
  EXPECT_EQ(points[0].value(2).toString(), u8("商品退货"));
  EXPECT_EQ(points[0].value(3).toString(), "2026-12-12");  // today
  EXPECT_EQ(count(shop, "收款记录"), 1);                   // the card issue's only
}

// For a walk-in line the money comes out of the takings as a second row of −30 dated today under
// 散客退货; the stock returns to 5 and no points row is written. Here the delete starts from the
// grid's popup menu instead of BitBtn2.
TEST(GoodsSalesQuery, DeletingWalkInLineTakesTheMoneyOutOfTheTakings) {
  Shop shop;
  seed::Seed s(shop.db());
  s.goods({.code = "G001", .price = 30, .quantity = 5});
  s.goodsSale({.name = u8("李四"), .lines = {{.code = "G001"}}, .date = QDate(2026, 12, 1)});
  withSales(shop, [&](Tpeijianxiaoshouchaxun& w) {
    w.DBGridEh1->setCurrentRow(0);
    answerOk(shop, 3);
    triggerMenuItem(w.PopupMenu1, u8("删除商品销售记录"));
    EXPECT_EQ(w.DBGridEh1->rowCount(), 0);
  });
  const auto takings = rows(shop.db(), "select 金额, 日期, 类别, 经手人 from 收款记录 order by rid");
  // Row 0 is the sale's own takings row.
  ASSERT_EQ(takings.size(), 2u);
  EXPECT_DOUBLE_EQ(takings[1].value(0).toDouble(), -30);
  EXPECT_EQ(takings[1].value(1).toString(), "2026-12-12");
  EXPECT_EQ(takings[1].value(2).toString(), u8("散客退货"));
  EXPECT_DOUBLE_EQ(number(shop, "select 数量 from 商品管理"), 5);
  EXPECT_EQ(count(shop, "流水记录"), 0);
}

// Each case makes the delete fail part way. After the error titled 错误, the line, the stock of 9
// (10 less the 1 sold), the card balance and the one swipe row are all as before, and the grid
// still shows the line.
TEST(GoodsSalesQuery, FailedDeleteChangesNothing) {
  struct Case {
    const char* what;
    const char* arrange;  // a statement that makes the delete fail half way
    QString error;
  };
  const Case cases[] = {
      {"card no longer exists", "delete from 会员信息", refundCardGoneText()},
      {"points journal refuses",
       "create trigger stop before insert on 流水记录 begin select raise(abort, '磁盘已满'); end",
       "磁盘已满"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Shop shop;
    seed::Seed s(shop.db());
    s.goods({.code = "G001", .price = 45, .quantity = 10});
    s.member({.card = "V001", .balance = 100});
    s.goodsSale({.card = "V001", .lines = {{.code = "G001"}}});
    exec(shop.db(), QString::fromUtf8(c.arrange));
    // coalesce gives 0 once the member row is deleted, so the same check holds in both cases.
    const double balance = number(shop, "select coalesce(sum(卡内金额), 0) from 会员信息");
    shop.dialogs().setStrict(true);
    // The error text each case must produce is declared before the window opens.
    shop.dialogs().expectError(c.error);
    withSales(shop, [&](Tpeijianxiaoshouchaxun& w) {
      w.DBGridEh1->setCurrentRow(0);
      answerOk(shop, 3);
      click(w.BitBtn2);
      EXPECT_EQ(w.DBGridEh1->rowCount(), 1);
    });
    EXPECT_EQ(shop.dialogs().messages().back().title, "错误");
    EXPECT_EQ(count(shop, "商品销售记录"), 1);
    EXPECT_DOUBLE_EQ(number(shop, "select 数量 from 商品管理"), 9);
    EXPECT_DOUBLE_EQ(number(shop, "select coalesce(sum(卡内金额), 0) from 会员信息"), balance);
    EXPECT_EQ(count(shop, "会员刷卡记录"), 1);
  }
}

// Three stock-in rows: two come with the seeded goods and one is G001's later stock-in. The
// footers are 10 + 5 + 4 = 19 pieces and 10 × 20 + 5 × 22 + 4 × 10 = 350 cost. Only the stock-in
// of the 8th is both 洗发水 and between the 2nd and the 12th, selling 5 × 36 = 180.
TEST(GoodsStockInQuery, FiltersByDateAndGoodsAndSumsTheRows) {
  Shop shop;
  seed::Seed s(shop.db());
  s.goods({.code = "G001",
           .name = u8("洗发水"),
           .cost = 20,
           .price = 35,
           .quantity = 10,
           .date = QDate(2026, 12, 1)});
  s.goodsStockIn({.code = "G001",
                  .name = u8("洗发水"),
                  .cost = 22,
                  .price = 36,
                  .quantity = 5,
                  .date = QDate(2026, 12, 8)});
  s.goods({.code = "G002",
           .name = u8("发蜡"),
           .cost = 10,
           .price = 30,
           .quantity = 4,
           .date = QDate(2026, 12, 12)});
  withStockIns(shop, [&](Tpeijianrukuchaxun& w) {
    EXPECT_EQ(w.windowTitle(), "商品入库记录查询");
    DataGrid* g = w.DBGridEh1;
    EXPECT_EQ(g->rowCount(), 3);
    EXPECT_EQ(g->footerText(u8("数量")), "19");
    EXPECT_EQ(g->footerText(u8("总进价")), "350");  // 200 + 110 + 40
    EXPECT_EQ(w.ComboBox1->itemText(0), "全部商品名称");
    chooseItem(w.ComboBox1, u8("洗发水"));
    // With the check box off, the two date pickers apply.
    setChecked(w.CheckBox1, false);
    setDate(w.DateTimePicker1, QDate(2026, 12, 2));
    setDate(w.DateTimePicker2, QDate(2026, 12, 12));
    click(w.BitBtn4);
    EXPECT_EQ(gridColumn(g, u8("日期")), QStringList({"2026-12-08"}));
    EXPECT_EQ(g->footerText(u8("总售价")), "180");
    // An emptied goods box is a text like any other: no goods has an empty code or name.
    setChecked(w.CheckBox1, true);
    setText(w.ComboBox1, QString());
    click(w.BitBtn4);
    EXPECT_EQ(g->rowCount(), 0);
    chooseItem(w.ComboBox1, u8("全部商品名称"));
    click(w.BitBtn4);
    EXPECT_EQ(g->rowCount(), 3);
  });
}

// The one stock-in of G001 brought in 10, and 7 have sold since; deleting it takes the 10 off and
// leaves −7.
TEST(GoodsStockInQuery, DeletingStockInLowersStockBelowZeroIfNeedBe) {
  Shop shop;
  seed::Seed s(shop.db());
  s.goods({.code = "G001", .price = 10, .quantity = 10});
  s.goodsSale({.lines = {{.code = "G001", .quantity = 7}}});
  withStockIns(shop, [&](Tpeijianrukuchaxun& w) {
    w.DBGridEh1->setCurrentRow(0);
    // No at the third question cancels the delete, and the row stays.
    shop.dialogs().answer(true).answer(true).answer(false);  // cancelled at the third question
    click(w.BitBtn2);
    EXPECT_EQ(w.DBGridEh1->rowCount(), 1);
    // Three yes answers this time, and the row goes.
    answerOk(shop, 3);
    click(w.BitBtn2);
    EXPECT_EQ(w.DBGridEh1->rowCount(), 0);
  });
  QStringList asked;
  // Only the okCancel questions, as title|text; the first three belong to the cancelled attempt.
  for (const DialogCall& c : shop.dialogs().calls())
    if (c.kind == "okCancel") asked << c.title + "|" + c.text;
  EXPECT_EQ(
      asked.mid(0, 3),
      QStringList(
          {u8("提示|确实删除该条商品入库历史记录？该操作不可恢复！"),
           u8("再次核对|为了防止错误操作，第二次进行核对：确实要删除该条商品入库历史记录？该操作不可恢复！"),
           u8("第三次核对|"
              "为了防止错误操作，第三次进行核对：确实要删除该条商品入库历史记录？该操作不可恢复！")}));
  expectMessages(shop.dialogs(), {u8("商品入库记录删除成功！该商品库存相应改动成功！")});
  EXPECT_DOUBLE_EQ(number(shop, "select 数量 from 商品管理"), -7);
}

// The deleted stock-in leaves the list without a new query: a stock-in another copy of the
// program booked meanwhile, and a date range chosen but not queried, change nothing listed;
// the footer sums what is left.
TEST(GoodsStockInQuery, ADeletedStockInLeavesTheListWithoutANewQuery) {
  Shop shop;
  shop.dialogs().setStrict(true);
  seed::Seed s(shop.db());
  s.goods({.code = "G001", .name = u8("洗发水"), .cost = 20, .price = 35, .quantity = 10});
  s.goodsStockIn({.code = "G001", .name = u8("洗发水"), .cost = 20, .price = 35, .quantity = 5});
  s.goods({.code = "G002", .name = u8("发蜡"), .cost = 10, .price = 30, .quantity = 4});
  withStockIns(shop, [&](Tpeijianrukuchaxun& w) {
    DataGrid* g = w.DBGridEh1;
    ASSERT_EQ(g->rowCount(), 3);
    // A stock-in of 6 G002, booked through another connection after the list loaded, must not
    // appear.
    seed::Seed(shop.otherCopy()).goodsStockIn({.code = "G002", .name = u8("发蜡"), .quantity = 6});
    setChecked(w.CheckBox1, false);
    // A 2020 range is chosen but not queried, so the list keeps what it loaded.
    setDate(w.DateTimePicker1, QDate(2020, 1, 1));
    setDate(w.DateTimePicker2, QDate(2020, 1, 1));
    // The row of 5 is G001's stock-in.
    g->setCurrentRow(findRow(g, u8("数量"), "5"));
    answerOk(shop, 3);
    click(w.BitBtn2);
    expectMessages(shop.dialogs(), {u8("商品入库记录删除成功！该商品库存相应改动成功！")});
    // What is left is the stock of 10 and the stock of 4: cost 10 × 20 + 4 × 10 = 240, sold 10 ×
    // 35 + 4 × 30 = 470.
    EXPECT_EQ(gridColumn(g, u8("数量")), QStringList({"10", "4"}));
    EXPECT_EQ(g->footerText(u8("数量")), "14");
    EXPECT_EQ(g->footerText(u8("总进价")), "240");
    EXPECT_EQ(g->footerText(u8("总售价")), "470");
    EXPECT_EQ(g->value(u8("商品名称")).toString(), u8("发蜡"));  // the row after it
  });
  // G001's stock goes from 15 back to 10.
  EXPECT_DOUBLE_EQ(number(shop, "select 数量 from 商品管理 where 商品编号 = 'G001'"), 10);
}

// Clerk 0002 is refused delete and export in both windows, the export refusal being worded
// differently in each, and nothing is deleted. The administrator's exports propose 商品销售历史记录 and
// 商品入库历史记录 as file names, and each file question is answered with no file.
TEST(GoodsQueries, DeleteAndExportAreTheAdministratorsOnlyAndExportsProposeTheirNames) {
  Shop clerk(QStringLiteral("0002"));
  seed::Seed s(clerk.db());
  s.goods({});
  s.goodsSale({});
  withSales(clerk, [&](Tpeijianxiaoshouchaxun& w) {
    w.DBGridEh1->setCurrentRow(0);
    click(w.BitBtn2);
    click(w.BitBtn3);
  });
  withStockIns(clerk, [&](Tpeijianrukuchaxun& w) {
    w.DBGridEh1->setCurrentRow(0);
    click(w.BitBtn2);
    click(w.BitBtn3);
  });
  expectMessages(clerk.dialogs(),
                 {kDeleteRefusal, u8("只有系统管理员有此权限！请用系统管理员身份登陆后进行操作！"),
                  kDeleteRefusal, u8("只有系统管理员有导出数据的权限！请用系统管理员身份登陆后进行操作！")});
  EXPECT_EQ(count(clerk, "商品销售记录"), 1);
  EXPECT_EQ(count(clerk, "商品入库记录"), 1);

  Shop admin;
  seed::Seed a(admin.db());
  a.goods({});
  a.goodsSale({});
  admin.dialogs().answerFile(std::nullopt).answerFile(std::nullopt);
  // In the sales window a double click on the grid starts the export; in the stock-in window
  // BitBtn3 does.
  withSales(admin, [&](Tpeijianxiaoshouchaxun& w) { emit w.DBGridEh1->doubleClicked(); });
  EXPECT_EQ(admin.dialogs().lastInitialName, u8("商品销售历史记录"));
  withStockIns(admin, [&](Tpeijianrukuchaxun& w) { click(w.BitBtn3); });
  EXPECT_EQ(admin.dialogs().lastInitialName, u8("商品入库历史记录"));
}

// 商品顾客索引 keeps one row per walk-in name, with the phone in 备注2 and the number of sale lines in 行数,
// so 李四's two lines count 2. Deleting one of 李四's lines and 王五's only line leaves 李四 at 1 and
// removes 王五.
TEST(GoodsWalkInIndex, FollowsEverySaleLineAndItsDeletion) {
  Shop shop;
  seed::Seed s(shop.db());
  s.goods({.code = "G001", .price = 10, .quantity = 10});
  s.goodsSale({.name = u8("李四"), .phone = "139", .lines = {{.code = "G001"}, {.code = "G001"}}});
  s.goodsSale({.name = u8("王五"), .phone = "", .lines = {{.code = "G001"}}});
  auto customers = [&] {
    QStringList out;
    for (const QSqlRecord& r :
         rows(shop.db(), "select 会员姓名, 备注2, 行数 from 商品顾客索引 order by 会员姓名"))
      out << r.value(0).toString() + "|" + r.value(1).toString() + "|" + r.value(2).toString();
    return out;
  };
  EXPECT_EQ(customers(), QStringList({u8("李四|139|2"), u8("王五||1")}));
  const auto lines = rows(shop.db(), "select rid from 商品销售记录 order by rid");
  // In rid order, lines[0] and lines[1] are 李四's and lines[2] is 王五's.
  deleteSaleLine(shop.db(), {"rid", lines[0].value(0), {}}, QDateTime(QDate(2026, 12, 12), QTime(11, 0)),
                 "0001");
  deleteSaleLine(shop.db(), {"rid", lines[2].value(0), {}}, QDateTime(QDate(2026, 12, 12), QTime(11, 0)),
                 "0001");
  EXPECT_EQ(customers(), QStringList({u8("李四|139|1")}));
}
