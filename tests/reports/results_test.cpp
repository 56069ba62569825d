// Salesperson results: the four summaries per salesperson and the detail windows behind them.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>

#include "core/sql.h"
#include "platform/datagrid.h"
#include "reports/yijifrm.h"
#include "reports/yijimingxifrm.h"
#include "support/drivers.h"
#include "support/seed.h"
#include "support/shop.h"

using namespace yl;
using namespace yl::test;

namespace {

// Builds a Tyiji on the stack inside the show callback and runs it through the app's dialog exec;
// whileShown hands the open window to operate, so every check there sees the report as first shown
// or as the test has changed it.
void withResults(Shop& shop, std::function<void(Tyiji&)> operate) {
  shop.dialogs().whileShown<Tyiji>(
      [&] {
        Tyiji dlg(shop.app());
        shop.app().dialogs().exec(dlg);
      },
      operate);
}

// 小王: a new card of 200 (12-01), two pieces at 30 (12-10) and a cancelled line of 50.
// 小张: a recharge of 100 (12-10), one of 40 (11-20), a count-card line of 2 uses (12-12).
// 小李: goods only. One order line and one recharge without a salesperson.
void arrange(Shop& shop) {
  // The worked totals in the tests below follow from these rows; changing an amount, date or
  // salesperson here changes their expected numbers.
  seed::Seed seed{shop.db()};
  for (const char* name : {"小王", "小张", "小李"}) seed.salesperson(u8(name));
  seed.priceItem({.name = u8("剪发"), .price = 30});
  seed.priceItem({.name = u8("染发"), .price = 50});
  seed.member({.card = u8("V001"), .balance = 200, .salesperson = u8("小王"), .date = QDate(2026, 12, 1)});
  seed.countCard({.card = u8("C001"), .name = u8("王五"), .balance = 10, .date = QDate(2026, 11, 1)});
  seed.recharge({.card = u8("V001"), .amount = 100, .salesperson = u8("小张"), .date = QDate(2026, 12, 10)});
  seed.recharge({.card = u8("V001"), .amount = 40, .salesperson = u8("小张"), .date = QDate(2026, 11, 20)});
  seed.recharge({.card = u8("V001"), .amount = 5, .date = QDate(2026, 12, 11)});
  // Two pieces at 30 make 小王's 60; the cancelled 染发 line at 50 must count nowhere.
  seed.order({.lines = {{.item = u8("剪发"), .price = 30, .quantity = 2, .salesperson = u8("小王")},
                        {.item = u8("染发"), .price = 50, .salesperson = u8("小王"), .cancelled = true}},
              .date = QDate(2026, 12, 10)});
  // On the count card C001 the price 2 counts as uses, so it adds 2 to 小张's 总次数 and nothing to
  // 总金额.
  seed.order({.card = u8("C001"),
              .lines = {{.item = u8("剪发"), .price = 2, .salesperson = u8("小张")}},
              .date = QDate(2026, 12, 12)});
  seed.order({.lines = {{.item = u8("剪发"), .price = 30}}, .date = QDate(2026, 12, 12)});
  seed.goods({.code = u8("G001"), .price = 35, .quantity = 10});
  // No price is given for the sale line; the expected 70 is the goods price 35 times the quantity
  // 2.
  seed.goodsSale({.lines = {{.code = u8("G001"), .quantity = 2, .salesperson = u8("小李")}}});
}

// Wraps gridColumn so tests can pass field names as narrow literals converted through u8.
QStringList column(DataGrid* g, const char* field) {
  return gridColumn(g, u8(field));
}

}  // namespace

TEST(SalesResults, OpeningTotalsAllDatesAndSalespersonsWithoutCancelledLines) {
  Shop shop;
  arrange(shop);
  withResults(shop, [&](Tyiji& w) {
    EXPECT_EQ(w.windowTitle(), u8("业务员业绩汇总报表"));
    EXPECT_TRUE(w.CheckBox1->isChecked());
    EXPECT_TRUE(w.CheckBox2->isChecked());
    EXPECT_EQ(w.ComboBox1->currentText(), u8("小张"));  // the first by name
    // With no filter, the first grid holds the unassigned 剪发 line at 30, 小张's count-card line (0
    // money, 2 uses) and 小王's 60; the footer 90 is 30 + 0 + 60.
    EXPECT_EQ(column(w.DBGridEh1, "业务员"), QStringList({"", u8("小张"), u8("小王")}));
    EXPECT_EQ(column(w.DBGridEh1, "总金额"), QStringList({"30", "0", "60"}));
    EXPECT_EQ(column(w.DBGridEh1, "总次数"), QStringList({"0", "2", "0"}));
    EXPECT_EQ(w.DBGridEh1->footerText(u8("业务员")), u8("合计"));
    EXPECT_EQ(w.DBGridEh1->footerText(u8("总金额")), "90");
    EXPECT_EQ(w.DBGridEh1->title(u8("总金额")), u8("金额"));
    EXPECT_EQ(column(w.DBGridEh2, "业务员"), QStringList({"", u8("小王")}));  // the count card's issue
    // 10 is the count card C001 opened without a salesperson; 200 is V001 opened by 小王.
    EXPECT_EQ(column(w.DBGridEh2, "总金额"), QStringList({"10", "200"}));
    // Recharges: the unassigned 5, and 小张's 100 + 40 = 140 across both months.
    EXPECT_EQ(column(w.DBGridEh4, "业务员"), QStringList({"", u8("小张")}));
    EXPECT_EQ(column(w.DBGridEh4, "总金额"), QStringList({"5", "140"}));
    EXPECT_EQ(column(w.DBGridEh3, "业务员"), QStringList({u8("小李")}));
    EXPECT_EQ(column(w.DBGridEh3, "总金额"), QStringList({"70"}));
  });
}

TEST(SalesResults, FiltersNarrowEverySummaryAndTheDetailShowsTheRowsBehindIt) {
  Shop shop;
  arrange(shop);
  withResults(shop, [&](Tyiji& w) {
    // Unchecking CheckBox2 makes the combo's name the filter; the padded name must still match 小张
    // and be shown trimmed after the query.
    setChecked(w.CheckBox2, false);
    w.ComboBox1->setEditText(u8(" 小张 "));
    // Unchecking CheckBox1 limits every summary to 12-01 through 12-10, both ends included.
    setChecked(w.CheckBox1, false);
    setDate(w.DateTimePicker1, QDate(2026, 12, 1));
    setDate(w.DateTimePicker2, QDate(2026, 12, 10));
    click(w.BitBtn1);
    EXPECT_EQ(w.ComboBox1->currentText(), u8("小张"));
    EXPECT_EQ(w.DBGridEh1->rowCount(), 0);  // the count-card line is on the 12th
    // Only the 100 of 12-10 is in range; the 40 of 11-20 falls before it.
    EXPECT_EQ(column(w.DBGridEh4, "总金额"), QStringList({"100"}));
    // The goods grid is empty because the only goods sale belongs to 小李.
    EXPECT_EQ(w.DBGridEh3->rowCount(), 0);

    // Each detail handler is registered before its menu item is triggered, since the detail opens
    // through exec; shown proves the handler ran at all.
    bool shown = false;
    shop.dialogs().onExec<Tjiuchongzhimingxi>([&](Tjiuchongzhimingxi& d) {
      shown = true;
      EXPECT_EQ(d.windowTitle(), u8("旧卡充值情况明细（双击表格导出到EXCEL）"));
      EXPECT_EQ(column(d.DBGridEh1, "日期"), QStringList({"2026-12-10"}));
      EXPECT_EQ(d.DBGridEh1->footerText(u8("充值金额")), "100");
      EXPECT_EQ(d.DBGridEh1->footerText(u8("姓名")), "1");
      EXPECT_EQ(d.DBGridEh1->title(u8("充值金额")), u8("充值金额/次数"));
    });
    triggerMenuItem(w.PopupMenu1, u8("查询旧卡充值明细"));
    EXPECT_TRUE(shown);

    // Both filters are checked again, so the following details cover all dates and salespersons
    // while the combo and dates keep their earlier values.
    setChecked(w.CheckBox2, true);
    setChecked(w.CheckBox1, true);
    shown = false;
    shop.dialogs().onExec<Tshouhuomingxi>([&](Tshouhuomingxi& d) {
      shown = true;
      // Three rows: the cancelled 染发 line is absent, and the footers give 90 money and 2 uses, the
      // same figures as the summary's first grid.
      EXPECT_EQ(column(d.DBGridEh1, "业务员"), QStringList({u8("小王"), u8("小张"), ""}));
      EXPECT_EQ(d.DBGridEh1->footerText(u8("总价格")), "90");
      EXPECT_EQ(d.DBGridEh1->footerText(u8("总次数")), "2");
      EXPECT_EQ(d.DBGridEh1->footerText(u8("备注")), u8("合计数量/价格/次数"));
      EXPECT_FALSE(d.DBGridEh1->visibleFields().contains(u8("品牌")));
    });
    triggerMenuItem(w.PopupMenu1, u8("查询营业情况明细"));
    EXPECT_TRUE(shown);

    shown = false;
    shop.dialogs().onExec<Tshangpinmingxi>([&](Tshangpinmingxi& d) {
      shown = true;
      EXPECT_EQ(column(d.DBGridEh1, "业务员"), QStringList({u8("小李")}));
      EXPECT_EQ(d.DBGridEh1->footerText(u8("折后金额")), "70");
      EXPECT_FALSE(d.DBGridEh1->visibleFields().contains(u8("进价")));
    });
    triggerMenuItem(w.PopupMenu1, u8("查询商品销售明细"));
    EXPECT_TRUE(shown);

    shown = false;
    shop.dialogs().onExec<Tchongzhimingxi>([&](Tchongzhimingxi& d) {
      shown = true;
      // Both new cards appear: C001 with no salesperson and V001 issued by 小王.
      EXPECT_EQ(column(d.DBGridEh1, "会员卡号"), QStringList({u8("C001"), u8("V001")}));
    });
    triggerMenuItem(w.PopupMenu1, u8("查询新办理会员充值明细"));
    EXPECT_TRUE(shown);

    // A period picked the other way round covers the same days as picked forwards.
    setChecked(w.CheckBox1, false);
    // Sets the range, queries, and collects the 总金额 column of all four grids in a fixed order, so
    // two ranges can be compared whole.
    const auto totals = [&](const QDate& from, const QDate& to) {
      setDate(w.DateTimePicker1, from);
      setDate(w.DateTimePicker2, to);
      click(w.BitBtn1);
      QList<QStringList> out;
      for (DataGrid* g : {w.DBGridEh1, w.DBGridEh2, w.DBGridEh3, w.DBGridEh4}) out << column(g, "总金额");
      return out;
    };
    const auto forwards = totals(QDate(2026, 12, 1), QDate(2026, 12, 10));
    // From 12-01 to 12-10: 小王's 60 (the 12-12 lines fall outside), V001's 200 (C001 dates from
    // 11-01), no goods rows, and the 100 recharge.
    EXPECT_EQ(forwards, (QList<QStringList>{{"60"}, {"200"}, {}, {"100"}}));
    EXPECT_EQ(totals(QDate(2026, 12, 10), QDate(2026, 12, 1)), forwards);
  });
}

// Names compare without letter case, as the salesperson filter does: "Bob" and "bob" are one
// salesperson in every summary, and picking either shows both rows.
TEST(SalesResults, NamesThatDifferOnlyInLetterCaseAreOneSalesperson) {
  Shop shop;
  seed::Seed seed{shop.db()};
  seed.salesperson("Bob");
  seed.priceItem({.name = u8("剪发"), .price = 30});
  seed.member({.card = u8("V001"), .balance = 200, .salesperson = "Bob", .date = QDate(2026, 12, 1)});
  // The spellings Bob, bob and BOB must fold into one row per grid: recharges 100 + 40 = 140,
  // orders 30 + 30 = 60, goods sales 35 + 35 = 70.
  seed.recharge({.card = u8("V001"), .amount = 100, .salesperson = "bob", .date = QDate(2026, 12, 10)});
  seed.recharge({.card = u8("V001"), .amount = 40, .salesperson = "BOB", .date = QDate(2026, 12, 11)});
  seed.order({.lines = {{.item = u8("剪发"), .price = 30, .salesperson = "Bob"},
                        {.item = u8("剪发"), .price = 30, .salesperson = "bob"}},
              .date = QDate(2026, 12, 10)});
  seed.goods({.code = u8("G001"), .price = 35, .quantity = 10});
  seed.goodsSale(
      {.lines = {{.code = u8("G001"), .salesperson = "Bob"}, {.code = u8("G001"), .salesperson = "bob"}}});
  withResults(shop, [&](Tyiji& w) {
    // One row, not two, proves the grouping ignores letter case as well as summing the amounts.
    EXPECT_EQ(w.DBGridEh1->rowCount(), 1);
    EXPECT_EQ(column(w.DBGridEh1, "总金额"), QStringList({"60"}));
    EXPECT_EQ(column(w.DBGridEh2, "总金额"), QStringList({"200"}));
    EXPECT_EQ(w.DBGridEh4->rowCount(), 1);
    EXPECT_EQ(column(w.DBGridEh4, "总金额"), QStringList({"140"}));
    EXPECT_EQ(w.DBGridEh3->rowCount(), 1);
    EXPECT_EQ(column(w.DBGridEh3, "总金额"), QStringList({"70"}));
  });
}

TEST(SalesResults, ExportsAreTheAdministratorsAlone) {
  // Logged in as 0002, both export routes must show the administrator-only refusal.
  Shop shop(u8("0002"));
  shop.dialogs().setStrict(true);
  arrange(shop);
  const QString refusal = u8("只有系统管理员有此权限！请用系统管理员身份登陆后进行操作！");
  withResults(shop, [&](Tyiji& w) {
    // Two refusals are expected: one for MenuItem2 and one for double-clicking the goods grid.
    shop.dialogs().expectError(refusal).expectError(refusal);
    triggerMenuItem(&w, u8("MenuItem2"));
    w.DBGridEh3->setCurrentRow(0);
    emit w.DBGridEh3->doubleClicked();
    expectMessages(shop.dialogs(), {refusal, refusal});
  });
  Shop admin;
  arrange(admin);
  withResults(admin, [&](Tyiji& w) {
    // Cancelling the save dialog still records the file name it was offered, which is all that is
    // checked.
    admin.dialogs().answerFile(std::nullopt);  // the save dialog, cancelled
    triggerMenuItem(&w, u8("MenuItem1"));
    EXPECT_EQ(admin.dialogs().lastInitialName, u8("业务员收件业绩汇总"));
  });
}

// An emptied salesperson box stands for the one group without a salesperson, whether a row
// holds '' or NULL (as the intake stored it before): the summary and the detail agree.
TEST(SalesResults, AnEmptiedSalespersonBoxFindsTheRowsWithoutOneEmptyOrNull) {
  Shop shop;
  seed::Seed seed{shop.db()};
  seed.salesperson(u8("小王"));
  seed.priceItem({.name = u8("剪发"), .price = 30});
  seed.member({.card = u8("V001"), .balance = 200, .salesperson = u8("小王"), .date = QDate(2026, 12, 1)});
  // stored keeps the line ids so the first line can be set to NULL below; the second order keeps
  // an empty salesperson.
  const auto stored = seed.order({.lines = {{.item = u8("剪发"), .price = 30}}});
  seed.order({.lines = {{.item = u8("剪发"), .price = 30}}});
  seed.order({.lines = {{.item = u8("剪发"), .price = 30, .salesperson = u8("小王")}}});
  seed.recharge({.card = u8("V001"), .amount = 5});
  seed.recharge({.card = u8("V001"), .amount = 7});
  exec(shop.db(), QStringLiteral("update 收衣明细 set 业务员 = null where id = ?"), {stored.lineIds.at(0)});
  // Likewise the 7 recharge gets NULL while the 5 keeps an empty value.
  exec(shop.db(), QStringLiteral("update 充值记录 set 业务员 = null where 充值金额 = 7"));
  withResults(shop, [&](Tyiji& w) {
    setChecked(w.CheckBox2, false);
    // A box of only spaces counts as empty and selects the group without a salesperson.
    w.ComboBox1->setEditText(QStringLiteral("  "));
    click(w.BitBtn1);
    EXPECT_EQ(column(w.DBGridEh1, "业务员"), QStringList({""}));
    // 60 is the two unassigned 30 lines, one NULL and one empty, with 小王's 30 left out; 12 is 5 +
    // 7.
    EXPECT_EQ(column(w.DBGridEh1, "总金额"), QStringList({"60"}));
    EXPECT_EQ(column(w.DBGridEh4, "总金额"), QStringList({"12"}));
    EXPECT_EQ(w.DBGridEh2->rowCount(), 0);  // the card was issued by 小王
    bool shown = false;
    shop.dialogs().onExec<Tshouhuomingxi>([&](Tshouhuomingxi& d) {
      shown = true;
      // The detail finds the same two lines and the same 60, so summary and detail treat NULL and
      // empty alike.
      EXPECT_EQ(d.DBGridEh1->rowCount(), 2);
      EXPECT_EQ(d.DBGridEh1->footerText(u8("总价格")), "60");
    });
    triggerMenuItem(w.PopupMenu1, u8("查询营业情况明细"));
    EXPECT_TRUE(shown);
    shown = false;
    shop.dialogs().onExec<Tjiuchongzhimingxi>([&](Tjiuchongzhimingxi& d) {
      shown = true;
      EXPECT_EQ(d.DBGridEh1->footerText(u8("充值金额")), "12");
    });
    triggerMenuItem(w.PopupMenu1, u8("查询旧卡充值明细"));
    EXPECT_TRUE(shown);
  });
}
