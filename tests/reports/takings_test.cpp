/*
 * Drives the takings report window (Tbaobiao) through the main-window fixture. Rows go straight
 * into the 收款记录 journal through take(), or through the seed helpers. The window opens from menu
 * item N20, and the tests read back its per-operator sums grid, its detail grid, the cash (Edit3)
 * and charge (Edit4) edits, and the printed slips and A4 preview. The settlement statement and the
 * unpaid statistics are reached from the window's buttons, or through settlementFor and
 * settlementSlip directly. After any change the window needs BitBtn4 to requery, and each dialog
 * is scripted with onExec before the button that opens it.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QTemporaryDir>

#include "core/sql.h"
#include "platform/datagrid.h"
#include "platform/radiogroup.h"
#include "reports/baobiaofrm.h"
#include "reports/chichufrm.h"
#include "reports/jiezhangdanfrm.h"
#include "reports/weifutongjifrm.h"
#include "shell/printslip.h"
#include "support/drivers.h"
#include "support/mainwindowfixture.h"
#include "support/onpaper.h"
#include "support/seed.h"

using namespace yl;
using namespace yl::test;

namespace {

// The day the window's period opens on: the period pickers default to it and the slips print
// 2026-12-12, so rows booked on kYesterday fall outside the default period.
const QDate kToday(2026, 12, 12);
const QDate kYesterday(2026, 12, 11);

// One row of the takings journal as the counter windows book it.
void take(Shop& shop, double amount, const QVariant& kind, const QString& op, const QDate& day = kToday,
          const QVariant& order = QVariant()) {
  // Books one journal row dated day at 09:00:00 with empty card and name. The order number goes
  // into the 优惠 column, which the detail grid heads 收件单号, and a null kind gives a row with no 类别.
  exec(shop.db(),
       "insert into 收款记录 (优惠, 卡号, 姓名, 金额, 日期, 时间, 类别, 经手人) values (?, ?, ?, ?, ?, ?, ?, "
       "?)",
       {order, QString(), QString(), amount, day.toString("yyyy-MM-dd"), "09:00:00", kind, op});
}

// A day of the shop: cash orders, a recharge and a new card, a goods sale, a collection, a
// cancellation, a walk-in return, daily income and expense, and a row without a kind.
void busyDay(Shop& shop, const QDate& day = kToday) {
  // Per operator this day comes to 0001: 80 + 500 − 25 − 50 = 505 and 0002: 300 + 45 + 30 − 12 +
  // 20 + 7.5 = 390.5, so 895.5 in all. The two 充值 rows make 800 of that and the rest 95.5.
  take(shop, 80, "现金", "0001", day, 1001);
  take(shop, 500, "充值", "0001", day, 0);
  take(shop, 300, "充值", "0002", day, 0);
  take(shop, 45, "现金-商品销售", "0002", day);
  take(shop, 30, "现金-补收", "0002", day, 998);
  take(shop, -25, "现金-撤单", "0001", day, 1001);
  take(shop, -12, "散客退货", "0002", day);
  take(shop, -50, "日常收支-房租", "0001", day);
  take(shop, 20, "日常收支-押金", "0002", day);
  take(shop, 7.5, QVariant(), "0002", day);
}

// A failed click is only reported, and the lookup still runs, so callers that go on to use the
// window assert it first.
Tbaobiao* openTakings(MainWindowFixture& f) {
  EXPECT_TRUE(f.clickItem("N20"));
  return f.child<Tbaobiao>();
}

DataGrid* grid(Tbaobiao* w, const char* name) {
  return find<DataGrid>(w, name);
}

QString edit(QWidget* w, const char* name) {
  return find<QLineEdit>(w, name)->text();
}

}  // namespace

TEST(Takings, CardChargesAndCashTakingsSplitThePerOperatorTotal) {
  MainWindowFixture f;
  f.dialogs().setStrict(true);
  busyDay(f.shop);
  // Same operator, the day before: the default one-day period must leave these 999 out of every
  // figure.
  take(f.shop, 999, "现金", "0001", kYesterday);
  Tbaobiao* w = openTakings(f);
  ASSERT_TRUE(w);
  EXPECT_EQ(w->parentWidget()->windowTitle(), "操作人员收款报表/结账单");
  DataGrid* sums = grid(w, "DBGridEh1");
  EXPECT_EQ(gridColumn(sums, "经手人"), (QStringList{"0001", "0002"}));
  EXPECT_EQ(gridColumn(sums, "总金额"), (QStringList{"505", "390.5"}));
  EXPECT_EQ(sums->footerText("总金额"), "895.5");
  // The footer of the operator column carries the label for the sum shown beside it.
  EXPECT_EQ(sums->footerText("经手人"), "总金额");
  EXPECT_EQ(edit(w, "Edit3"), "95.5");  // everything but the charges, the row without a kind too
  EXPECT_EQ(edit(w, "Edit4"), "800");
  DataGrid* detail = grid(w, "DBGridEh2");
  // Ten rows: all of busyDay, the row with no kind included, and not yesterday's.
  EXPECT_EQ(detail->rowCount(), 10);
  EXPECT_EQ(detail->footerText("类别"), "10");
  EXPECT_EQ(detail->footerText("金额"), "895.5");
  EXPECT_EQ(detail->title("优惠"), "收件单号");
  EXPECT_EQ(gridText(detail, 0, "优惠"), "1001");
}

TEST(Takings, ADayAtTheCounterAddsUpPerOperatorAndSplitsIntoCashAndCharges) {
  MainWindowFixture f;
  f.dialogs().setStrict(true);
  seed::Seed s(f.shop.db());
  s.operatorRow({});
  s.member({.card = "V001", .balance = 500});                           // 充值 500 by 0001
  s.recharge({.card = "V001", .amount = 200, .op = "0002"});            // 充值 200 by 0002
  s.order({.card = "V001", .lines = {{.item = "剪发", .price = 30}}});  // card payment: no takings
  const auto cash =
      s.order({.lines = {{.item = "剪发", .price = 40}, {.item = "剪发", .price = 25}}, .op = "0002"});
  const auto owed = s.order({.paid = false, .lines = {{.item = "剪发", .price = 60}}});
  s.collectArrears({.lineIds = owed.lineIds, .op = "0002"});  // 现金-补收 60
  s.cancel({.lineIds = {cash.lineIds[1]}});                   // 现金-撤单 -25
  s.goods({});
  s.goodsSale({.lines = {{.quantity = 2}}, .op = "0002"});  // 现金-商品销售 70
  take(f.shop, 999, "现金", "0001", kYesterday);

  Tbaobiao* w = openTakings(f);
  DataGrid* sums = grid(w, "DBGridEh1");
  EXPECT_EQ(gridColumn(sums, "经手人"), (QStringList{"0001", "0002"}));
  // 0002 took 200 + 40 + 25 + 60 + 70 = 395. The 870 total less that leaves 0001 with its 500
  // charge less the 25 cancellation.
  EXPECT_EQ(gridColumn(sums, "总金额"), (QStringList{"475", "395"}));
  EXPECT_EQ(edit(w, "Edit4"), "700");
  EXPECT_EQ(edit(w, "Edit3"), "170");  // 40 + 25 + 60 − 25 + 70
  EXPECT_EQ(sums->footerText("总金额"), "870");
  // The detail grid lists every journal row of the day, however the seed helpers booked them.
  EXPECT_EQ(grid(w, "DBGridEh2")->rowCount(),
            value(f.shop.db(), "select count(*) from 收款记录 where 日期 = '2026-12-12'").toInt());

  // A daily expense booked at the counter lowers today's cash takings.
  f.dialogs().onExec<Tchichu>([&](Tchichu& d) {
    // Books a 50 expense to 房东 in the daily income-and-expense dialog that N45 opens.
    typeText(find<QLineEdit>(&d, "Edit1"), "50");
    setText(find<QComboBox>(&d, "ComboBox2"), "房东");
    clickNamed(&d, "BitBtn1");
  });
  ASSERT_TRUE(f.clickItem("N45"));
  // The window does not follow the journal by itself. BitBtn4 requeries, after which cash drops to
  // 170 − 50 = 120 and charges stay at 700.
  clickNamed(w, "BitBtn4");
  EXPECT_EQ(edit(w, "Edit3"), "120");
  EXPECT_EQ(edit(w, "Edit4"), "700");
}

TEST(Takings, ADayOfCardChargesOnlyShowsNoCashAndAnEmptyPeriodShowsNoughts) {
  MainWindowFixture f;
  // A 充值 row does not count as cash, so 200 of charges leaves Edit3 at 0.
  take(f.shop, 200, "充值", "0001");
  Tbaobiao* w = openTakings(f);
  EXPECT_EQ(edit(w, "Edit3"), "0");
  EXPECT_EQ(edit(w, "Edit4"), "200");
  // A period without takings.
  setDate(find<QDateEdit>(w, "DateTimePicker1"), kYesterday);
  setDate(find<QDateEdit>(w, "DateTimePicker2"), kYesterday);
  clickNamed(w, "BitBtn4");
  EXPECT_EQ(grid(w, "DBGridEh2")->rowCount(), 0);
  EXPECT_EQ(edit(w, "Edit3"), "0");
  EXPECT_EQ(edit(w, "Edit4"), "0");
  EXPECT_EQ(grid(w, "DBGridEh1")->footerText("总金额"), "0");
}

TEST(Takings, OnlyTheAdministratorChoosesThePeriod) {
  // 0001 is the administrator: only for that login are the period pickers and the all-dates box
  // enabled, and for 0002 the period stays on today.
  for (const char* op : {"0001", "0002"}) {
    SCOPED_TRACE(op);
    MainWindowFixture f{QString::fromLatin1(op)};
    busyDay(f.shop, kYesterday);
    // One row today beside ten yesterday, so the default period shows just the 66.
    take(f.shop, 66, "现金", "0002");
    Tbaobiao* w = openTakings(f);
    const bool admin = QString::fromLatin1(op) == "0001";
    EXPECT_EQ(find<QDateEdit>(w, "DateTimePicker1")->isEnabled(), admin);
    EXPECT_EQ(find<QDateEdit>(w, "DateTimePicker2")->isEnabled(), admin);
    EXPECT_EQ(find<QCheckBox>(w, "CheckBox1")->isEnabled(), admin);
    EXPECT_EQ(find<QDateEdit>(w, "DateTimePicker1")->date(), kToday);
    EXPECT_EQ(gridColumn(grid(w, "DBGridEh2"), "金额"), QStringList{"66"});  // today only
    if (!admin) continue;
    // With CheckBox1 ticked and a requery, the period is dropped: ten rows of yesterday plus
    // today's one, and both date edits read 全部日期.
    setChecked(find<QCheckBox>(w, "CheckBox1"), true);
    clickNamed(w, "BitBtn4");
    EXPECT_EQ(grid(w, "DBGridEh2")->rowCount(), 11);
    EXPECT_EQ(edit(w, "Edit1"), "全部日期");
    EXPECT_EQ(edit(w, "Edit2"), "全部日期");
  }
}

TEST(Takings, TheMenuItemAndTheToolButtonOpenOneWindow) {
  MainWindowFixture f;
  Tbaobiao* w = openTakings(f);
  // The tool button finds the window N20 opened instead of creating a second one.
  ASSERT_TRUE(f.clickItem("RzToolButton8"));
  EXPECT_EQ(f.main.findChildren<Tbaobiao*>().size(), 1);
  EXPECT_EQ(f.child<Tbaobiao>(), w);
}

TEST(Takings, SummarySlipOn58mmPrintsSixAndSevenDigitTotalsWhole) {
  for (const char* margin : {"4", "2"}) {
    SCOPED_TRACE(margin);
    MainWindowFixture f;
    // A long shop name on the narrow slip, printed with both margins, checks that the wide totals
    // are neither cut nor rounded.
    exec(f.shop.db(), "update 小票 set 店铺 = ?", {"快乐美发店人民路步行街分店"});
    f.shop.setting("宽度", "58");
    f.shop.setting("左边距", margin);
    take(f.shop, 123456.78, "现金", "0001");
    take(f.shop, 1234567.8, "现金", "0002");
    Tbaobiao* w = openTakings(f);
    clickNamed(w, "BitBtn3");
    ASSERT_EQ(f.shop.printer().printedCopies(), 1);
    // 123456.78 + 1234567.8 = 1358024.58, each printed with all its digits.
    expectOnPaper(f.shop.printer().job(0).report, {"123456.78", "1234567.8", "1358024.58"}, "收款报表");
    EXPECT_TRUE(f.shop.printer().texts(0).contains("合计：1358024.58"));
  }
}

TEST(Takings, SummarySlipFollowsThePaperWidth) {
  struct Case {
    const char* width;
    double paper;  // 0: nothing prints
    QStringList texts;
  };
  // Width setting against expected paper: 58 and 120 print their own layouts, 80 prints on 76 mm
  // paper with no text checked, and 100 prints nothing. The 58 mm slip uses full-width colons and
  // splits the print date from the time; the 120 mm slip adds a 序号 head and uses half-width
  // colons. The empty cell after each amount is the signature space.
  const std::vector<Case> cases = {
      {"58",
       58,
       {"收款报表", "快乐美发店", "开始日期：2026-12-12", "结束日期：2026-12-12", "收款员", "收款金额",
        "签字", "1", "0001", "505", "", "2", "0002", "390.5", "", "合计：895.5", "打印日期：2026-12-12",
        "打印时间：10:30:00"}},
      {"120",
       120,
       {"收款报表", "快乐美发店", "开始日期：2026-12-12", "结束日期：2026-12-12", "序号", "收款员",
        "收款金额", "签字", "1", "0001", "505", "", "2", "0002", "390.5", "", "合计:895.5",
        "打印时间:2026-12-12 10:30:00"}},
      {"80", 76, {}},
      {"100", 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.width);
    MainWindowFixture f;
    exec(f.shop.db(), "update 小票 set 店铺 = ?", {"快乐美发店"});
    f.shop.setting("宽度", c.width);
    busyDay(f.shop);
    Tbaobiao* w = openTakings(f);
    clickNamed(w, "BitBtn3");
    if (c.paper == 0) {
      EXPECT_TRUE(f.shop.printer().jobs().empty());
      continue;
    }
    ASSERT_EQ(f.shop.printer().printedCopies(), 1);
    EXPECT_DOUBLE_EQ(f.shop.printer().job(0).report.paperWidth(), c.paper);
    if (!c.texts.isEmpty()) {
      EXPECT_EQ(f.shop.printer().texts(0), c.texts);
    }
  }
}

TEST(Takings, A4ReportHasBothListsNumberedAndCountsItsPages) {
  MainWindowFixture f;
  // Sixty cash rows of 1 to 60, with every i divisible by 3 booked to 0001 and order numbers 2001
  // to 2060. They come to 1830 in all, enough detail to run onto a second page.
  for (int i = 1; i <= 60; ++i) take(f.shop, i, "现金", i % 3 ? "0002" : "0001", kToday, 2000 + i);
  Tbaobiao* w = openTakings(f);
  clickNamed(w, "BitBtn1");
  ASSERT_EQ(f.shop.printer().previews(), 1);
  QTemporaryDir dir;
  const QString file = dir.filePath("takings.pdf");
  ASSERT_TRUE(f.shop.printer().pdf(0, file));
  const QStringList pages = pdfText(file).split(QLatin1Char('\f'));
  // pdfText separates pages with form feeds, so two parts means two pages.
  ASSERT_EQ(pages.size(), 2);
  EXPECT_TRUE(pages[0].contains("操作人员收款报表"));
  EXPECT_TRUE(pages[0].contains("开始日期：2026-12-12"));
  EXPECT_TRUE(pages[0].contains("汇总报表"));
  EXPECT_TRUE(pages[0].contains("合计金额 1830"));
  EXPECT_TRUE(pages[0].contains("明细报表"));
  EXPECT_TRUE(pages[0].contains("优惠金额"));
  EXPECT_TRUE(pages[0].contains("第1页 共2页"));
  EXPECT_TRUE(pages[1].contains("收款金额"));  // the detail heads again on the next page
  EXPECT_TRUE(pages[1].contains("第2页 共2页"));
  EXPECT_TRUE(pages[1].contains("打印时间：2026-12-12 10:30:00"));
  // The detail lines are numbered 1 to 60 across the break, each with its row.
  const QStringList texts = f.shop.printer().texts(0);
  // Each detail row prints seven cells ending in its order number, so the six before 2060 are its
  // number, amount, operator, kind, date and time. Row 60 falls to 0001 since 60 is divisible by
  // 3.
  const qsizetype last = texts.indexOf("2060");  // the order number of the last row
  ASSERT_GE(last, 6);
  EXPECT_EQ(texts.mid(last - 6, 7),
            (QStringList{"60", "60", "0001", "现金", "2026-12-12", "09:00:00", "2060"}));
}

TEST(Settlement, AddsUpThePeriodForTheSlip) {
  MainWindowFixture f;
  f.shop.setting("店铺名称", "快乐美发店");
  busyDay(f.shop);
  take(f.shop, 1000, "充值", "0001", QDate(2026, 11, 30));  // outside the period
  // Four members by start date: two today and one yesterday fall in the yesterday-to-today period,
  // giving 3 new cards, 2 储值会员 and 1 计次会员. The one from November is left out.
  for (const auto& [type, day] : std::vector<std::pair<QString, QDate>>{{"储值会员", kToday},
                                                                        {"储值会员", kToday},
                                                                        {"计次会员", kYesterday},
                                                                        {"储值会员", QDate(2026, 11, 1)}})
    exec(f.shop.db(), "insert into 会员信息 (会员卡号, 会员类型, 起用日期) values (?, ?, ?)",
         {QString::number(day.day()) + type, type, day.toString("yyyy-MM-dd")});
  // One new-card charge of 300 and one renewal of 500, both today, make up the split of the 800
  // charges.
  exec(f.shop.db(), "insert into 充值记录 (新卡, 日期, 实收金额) values (?, ?, ?)",
       {true, "2026-12-12", 300});
  exec(f.shop.db(), "insert into 充值记录 (新卡, 日期, 实收金额) values (?, ?, ?)",
       {false, "2026-12-12", 500});
  const auto line = [&](double price, double uses, const char* paid, const char* cancelled) {
    exec(f.shop.db(),
         "insert into 收衣明细 (总价格, 总次数, 付款情况, 撤单标志, 收衣日期) values (?, ?, ?, ?, ?)",
         {price, uses, paid, cancelled, "2026-12-12"});
  };
  // Unpaid and not cancelled, 40 and 15 make the 55 open. The cancelled lines add money and uses
  // together: 30 + 2 + 99 = 131.
  line(40, 0, "未付款", "否");
  line(15, 0, "未付款", "否");
  line(30, 0, "已付款", "是");
  line(0, 2, "已付款", "是");
  line(99, 0, "未付款", "是");  // cancelled: not open, but counted among the cancelled

  Tbaobiao* w = openTakings(f);
  // The period widens to yesterday before the statement dialog opens, and the dialog takes both
  // dates from the window.
  setDate(find<QDateEdit>(w, "DateTimePicker1"), kYesterday);
  clickNamed(w, "BitBtn4");
  f.dialogs().onExec<Tjiezhangdan>([&](Tjiezhangdan& s) {
    EXPECT_EQ(s.windowTitle(), "打印结账单");
    EXPECT_EQ(find<QDateEdit>(&s, "DateTimePicker1")->date(), kYesterday);
    EXPECT_EQ(find<QDateEdit>(&s, "DateTimePicker2")->date(), kToday);
    clickNamed(&s, "BitBtn1");
    const Settlement& r = s.figures();
    EXPECT_EQ(r.total, "895.5 元");
    EXPECT_EQ(r.cash, "95.5 元");
    EXPECT_EQ(r.charges, "800 元");
    EXPECT_EQ(r.newCardCharges, "300 元");
    EXPECT_EQ(r.renewals, "500 元");
    EXPECT_EQ(r.newCards, "3 张");
    EXPECT_EQ(r.unpaid, "55 元");
    EXPECT_EQ(r.cancelled, "131 元(次)");  // 30 + 2 uses + 99
  });
  // BitBtn6 opens the statement dialog scripted above, and exactly one slip is printed from it.
  clickNamed(w, "BitBtn6");
  ASSERT_EQ(f.shop.printer().printedCopies(), 1);
  const QStringList texts = f.shop.printer().texts(0);
  EXPECT_EQ(texts.mid(0, 4),
            (QStringList{"结账单", "快乐美发店", "开始日期：2026-12-11", "结束日期：2026-12-12"}));
  EXPECT_TRUE(texts.contains("总充值收入：800 元"));  // 58 mm wording
  EXPECT_TRUE(texts.contains("撤单合计：131 元(次)"));
  const qsizetype types = texts.indexOf("会员类型");
  ASSERT_GE(types, 0);
  // The member-type table gives a count before each type name.
  EXPECT_EQ(texts.mid(types + 1, 4), (QStringList{"2", "储值会员", "1", "计次会员"}));
  // The default-width slip has a single signature line.
  EXPECT_EQ(texts.count("签字:"), 1);
}

// A period picked the other way round (from-date after to-date) covers the days between its
// dates, as the shop's lists always took it: the takings lists, their sums, the summary slip and
// the settlement statement add up the same days as the period picked forwards, and print the
// dates as picked.
TEST(Settlement, APeriodPickedTheOtherWayRoundCoversTheDaysBetweenItsDates) {
  MainWindowFixture f;
  busyDay(f.shop);
  // Yesterday's 999 lies inside the reversed period and the 12-10 row does not. That gives 10 + 1
  // = 11 rows, a total of 895.5 + 999 = 1894.5, 505 + 999 = 1504 for 0001 and 95.5 + 999 = 1094.5
  // cash, with charges unchanged at 800.
  take(f.shop, 999, "现金", "0001", kYesterday);
  take(f.shop, 1000, "现金", "0001", QDate(2026, 12, 10));  // outside the period
  exec(f.shop.db(), "insert into 会员信息 (会员卡号, 会员类型, 起用日期) values (?, ?, ?)",
       {"V1", "储值会员", "2026-12-11"});
  exec(f.shop.db(),
       "insert into 收衣明细 (总价格, 总次数, 付款情况, 撤单标志, 收衣日期) values (?, ?, ?, ?, ?)",
       {40, 0, "未付款", "否", "2026-12-11"});

  Tbaobiao* w = openTakings(f);
  // From-date today and to-date yesterday, picked backwards.
  setDate(find<QDateEdit>(w, "DateTimePicker1"), kToday);
  setDate(find<QDateEdit>(w, "DateTimePicker2"), kYesterday);
  clickNamed(w, "BitBtn4");
  EXPECT_EQ(grid(w, "DBGridEh2")->rowCount(), 11);
  EXPECT_EQ(grid(w, "DBGridEh2")->footerText("金额"), "1894.5");
  EXPECT_EQ(gridColumn(grid(w, "DBGridEh1"), "总金额"), (QStringList{"1504", "390.5"}));
  EXPECT_EQ(edit(w, "Edit3"), "1094.5");
  EXPECT_EQ(edit(w, "Edit4"), "800");

  clickNamed(w, "BitBtn3");  // the summary slip
  ASSERT_EQ(f.shop.printer().printedCopies(), 1);
  QStringList texts = f.shop.printer().texts(0);
  EXPECT_TRUE(texts.contains("开始日期：2026-12-12"));
  EXPECT_TRUE(texts.contains("结束日期：2026-12-11"));
  EXPECT_TRUE(texts.contains("合计：1894.5"));

  // The statement dialog keeps the dates in the order picked, yet counts the member V1 started
  // yesterday and the 40 unpaid line of that day.
  f.dialogs().onExec<Tjiezhangdan>([&](Tjiezhangdan& s) {
    EXPECT_EQ(find<QDateEdit>(&s, "DateTimePicker1")->date(), kToday);
    EXPECT_EQ(find<QDateEdit>(&s, "DateTimePicker2")->date(), kYesterday);
    clickNamed(&s, "BitBtn1");
    const Settlement& r = s.figures();
    EXPECT_EQ(r.total, "1894.5 元");
    EXPECT_EQ(r.cash, "1094.5 元");
    EXPECT_EQ(r.charges, "800 元");
    EXPECT_EQ(r.newCards, "1 张");
    EXPECT_EQ(r.unpaid, "40 元");
  });
  clickNamed(w, "BitBtn6");
  // The second printout is the statement, after the summary slip.
  ASSERT_EQ(f.shop.printer().printedCopies(), 2);
  texts = f.shop.printer().texts(1);
  EXPECT_TRUE(texts.contains("开始日期：2026-12-12"));
  EXPECT_TRUE(texts.contains("结束日期：2026-12-11"));
  EXPECT_TRUE(texts.contains("总收入：1894.5 元"));
}

TEST(Settlement, WithoutChargesEveryChargeFigureReadsNought) {
  Shop shop;
  take(shop, 80, "现金", "0001");
  // settlementFor computes the figures from the database without the window. With no charges and
  // no cancellations each figure reads 0 with its unit.
  const Settlement s = settlementFor(shop.db(), kToday, kToday);
  EXPECT_EQ(s.charges, "0 元");
  EXPECT_EQ(s.newCardCharges, "0 元");
  EXPECT_EQ(s.renewals, "0 元");
  EXPECT_EQ(s.cancelled, "0 元(次)");
  EXPECT_EQ(s.newCards, "0 张");
}

// The cancelled figure adds money in fen to uses with their decimals: 10 yuan and 0.125 uses
// read 10.125, not 10.13.
TEST(Settlement, CancelledUsesKeepTheirDecimals) {
  Shop shop;
  for (const auto& [price, uses] : {std::pair{10.0, 0.0}, std::pair{0.0, 0.125}})
    exec(shop.db(),
         "insert into 收衣明细 (总价格, 总次数, 付款情况, 撤单标志, 收衣日期) values (?, ?, ?, ?, ?)",
         {price, uses, "已付款", "是", "2026-12-12"});
  EXPECT_EQ(settlementFor(shop.db(), kToday, kToday).cancelled, "10.125 元(次)");
}

TEST(Unpaid, ListsOpenLinesOfTheChosenCustomersCancelledOnesIncluded) {
  MainWindowFixture f;
  const auto line = [&](const char* name, const char* type, const char* paid, const char* cancelled,
                        const QDate& d) {
    exec(f.shop.db(),
         "insert into 收衣明细 (顾客姓名, 顾客类型, 付款情况, 撤单标志, 收衣日期, 总价格, 数量) values (?, "
         "?, ?, ?, ?, ?, ?)",
         {name, type, paid, cancelled, d.toString("yyyy-MM-dd"), 10, 1});
  };
  // Four lines of 10: 乙 is yesterday's, 丙 is cancelled yet still unpaid, and 丁 is paid and so
  // never listed.
  line("甲", "会员", "未付款", "否", kToday);
  line("乙", "散客", "未付款", "否", kYesterday);
  line("丙", "散客", "未付款", "是", kToday);
  line("丁", "会员", "已付款", "否", kToday);
  Tbaobiao* w = openTakings(f);
  f.dialogs().onExec<Tweifutongji>([&](Tweifutongji& u) {
    EXPECT_EQ(u.windowTitle(), "未付款统计");
    EXPECT_EQ(gridColumn(u.grid(), "顾客姓名"), (QStringList{"乙", "甲", "丙"}));  // by date taken in
    // Three listed lines at 10 each.
    EXPECT_EQ(u.grid()->footerText("总价格"), "30");
    EXPECT_EQ(u.grid()->footerText("服务项目"), "合计数量/价格");
    chooseRadio(find<RadioGroup>(&u, "RadioGroup1"), "散客");
    clickNamed(&u, "BitBtn2");
    EXPECT_EQ(gridColumn(u.grid(), "顾客姓名"), (QStringList{"乙", "丙"}));
    // With CheckBox1 cleared and a requery, only 丙 of the walk-ins stays, and choosing 会员
    // afterwards leaves only 甲.
    setChecked(find<QCheckBox>(&u, "CheckBox1"), false);
    clickNamed(&u, "BitBtn2");
    EXPECT_EQ(gridColumn(u.grid(), "顾客姓名"), (QStringList{"丙"}));
    chooseRadio(find<RadioGroup>(&u, "RadioGroup1"), "会员");
    clickNamed(&u, "BitBtn2");
    EXPECT_EQ(gridColumn(u.grid(), "顾客姓名"), (QStringList{"甲"}));
  });
  // BitBtn5 on the takings window opens the unpaid statistics dialog scripted above.
  clickNamed(w, "BitBtn5");
}

TEST(Settlement, TheWideSlipWordsItsLinesAndSignsTwice) {
  Shop shop;
  take(shop, 300, "充值", "0001");
  const Settlement s = settlementFor(shop.db(), kToday, kToday);
  // The header carries the period as text and the print time.
  const TakingsHeader h{"2026-12-12", "2026-12-12", QDateTime(kToday, QTime(20, 0))};
  struct Case {
    int paper;
    const char *charges, *cancelled;
    int signatures;
    bool framedTitle;
  };
  // The 120 mm slip, with its own wording, two signature lines and no frame on the first item, is
  // set against the 76 mm slip, with one signature and a frame.
  for (const Case& c : {Case{120, "合计充值：300 元", "撤单：0 元(次)", 2, false},
                        Case{76, "总充值收入：300 元", "撤单合计：0 元(次)", 1, true}}) {
    SCOPED_TRACE(c.paper);
    const Report r = settlementSlip(SlipTemplate{c.paper, true}, s, "快乐美发店", h);
    const QStringList texts = r.texts();
    EXPECT_TRUE(texts.contains(c.charges));
    EXPECT_TRUE(texts.contains(c.cancelled));
    EXPECT_TRUE(texts.contains("续费充值：300 元"));
    EXPECT_EQ(texts.count("签字:"), c.signatures);
    EXPECT_EQ(r.layout()[0].items[0].frame != NoFrame, c.framedTitle);
    EXPECT_DOUBLE_EQ(r.paperWidth(), c.paper);
  }
}
