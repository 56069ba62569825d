// Every print the program makes, on every paper it has and with both margins, filled with a
// shop's everyday figures and with edge data: no placed text leaves its box or the paper or
// comes closer than a space to another, every figure prints whole on one line as the figure
// it is, and every text stays legible. Measured with the report engine's own font metrics.
#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QSqlField>
#include <QSqlRecord>

#include "core/sql.h"
#include "counter/arrearspanel.h"
#include "counter/factory.h"
#include "counter/intakereceipt.h"
#include "members/cards.h"
#include "platform/report.h"
#include "reports/dailycash.h"
#include "reports/takings.h"
#include "reports/zhichubaobiaofrm.h"
#include "shell/printslip.h"
#include "stock/goods.h"
#include "support/drivers.h"
#include "support/mainwindowfixture.h"
#include "support/onpaper.h"
#include "support/seed.h"
#include "support/shop.h"

using namespace yl;
using namespace yl::test;

namespace {

// Everyday shop name. The long branch name below is the edge case for the heading.
const QString kShop = QStringLiteral("快乐美发店");
// 50 characters: a branch with its full address.
const QString kLongShop = QStringLiteral(
    "快乐美发美容连锁有限公司人民路步行街旗舰店二楼贵宾厅（地铁二号线人民广场站三号出口向北约一百五十米）");
const QString kLongName = QStringLiteral("欧阳慕容司马诸葛东方上官皇甫尉迟公孙轩辕");  // 20
// A 30-character item name, used for every line of the edge data sets.
const QString kItem30 = QStringLiteral("滋养修护洗发水（大瓶）加深层清洁头皮护理套餐含精油按摩及吹干");

// Paper widths of 58, 76, 80 and 120 mm, each with both margin settings, wide one first. For
// example, papers(false) skips 80 mm and gives six templates: 58 wide, 58 narrow, 76 wide, 76
// narrow, 120 wide, 120 narrow.
std::vector<SlipTemplate> papers(bool has80mm) {
  std::vector<SlipTemplate> out;
  for (int mm : {58, 76, 80, 120}) {
    if (mm == 80 && !has80mm) continue;
    for (bool wide : {true, false}) out.push_back({mm, wide});
  }
  return out;
}

// Label for failure messages: the paper width, the left margin the template works out, and the
// data set's name.
QString paperName(const SlipTemplate& t, const QString& data) {
  return QStringLiteral("%1 mm, %2 mm margin, %3").arg(t.paperMm).arg(t.leftMarginMm()).arg(data);
}

}  // namespace

// Each slip is checked only against the figures it prints. The new-card slip prints charge and
// received (a, b), the arrears voucher prints a to c, and the recharge slip prints all four. The
// edge set mixes the largest amount, the smallest, a three-decimal figure and a long card number.
TEST(SlipPaper, CardIssueRechargeAndArrearsVouchersHoldEveryFigureAndName) {
  struct Data {
    QString label, shop, name, card;
    QString a, b, c, d;  // the slip's figures
  };
  const std::vector<Data> data = {
      {"everyday", kShop, "张三", "V001", "128", "112.64", "123456.78", "1234567.8"},
      {"edge", kLongShop, kLongName, "VIP20261212000000001", "99999999.99", "0.01", "0.125", "1234567.8"},
  };
  // These slips are checked on every paper except 80 mm.
  for (const SlipTemplate& t : papers(false))
    for (const Data& d : data) {
      const QStringList figures = {d.a, d.b, d.c, d.d};
      expectOnPaper(newCardSlip(t, {.shop = d.shop,
                                    .date = QDate(2026, 12, 12),
                                    .card = d.card,
                                    .name = d.name,
                                    .phone = "13800000001",
                                    .type = "金卡",
                                    .discount = "8",
                                    .goodsDiscount = "9.5",
                                    .charge = d.a,
                                    .received = d.b}),
                    {d.a, d.b}, "新增会员凭证, " + paperName(t, d.label));
      expectOnPaper(rechargeSlip(t, {.shop = d.shop,
                                     .date = QDate(2026, 12, 12),
                                     .card = d.card,
                                     .name = d.name,
                                     .type = "金卡",
                                     .before = d.a,
                                     .amount = d.b,
                                     .received = d.c,
                                     .after = d.d}),
                    figures, "充值凭证, " + paperName(t, d.label));
      expectOnPaper(arrearsVoucher(t, {.shop = d.shop,
                                       .date = QDate(2026, 12, 12),
                                       .card = d.card,
                                       .name = d.name,
                                       .phone = "13800000001",
                                       .type = "金卡",
                                       .balance = d.a,
                                       .amount = d.b,
                                       .balanceAfter = d.c}),
                    {d.a, d.b, d.c}, "补收款凭证, " + paperName(t, d.label));
    }
}

TEST(SlipPaper, GoodsSaleSlipHoldsLongNamesAndLargeAmounts) {
  struct Data {
    QString label, shop, name;
    std::vector<GoodsSaleSlip::Line> lines;
    QString total, discounted;
  };
  // Forty edge lines of the long item. The price alternates with i % 2 and the quantity is
  // 1234567.8 only when i is a multiple of 3. So i = 0 gives 0.01 × 1234567.8, and i = 1 gives
  // 99999999.99 × 0.125.
  std::vector<GoodsSaleSlip::Line> edge;
  for (int i = 0; i < 40; ++i)
    edge.push_back({kItem30, i % 2 ? "99999999.99" : "0.01", i % 3 ? "0.125" : "1234567.8", "99999999.99"});
  const std::vector<Data> data = {
      {"everyday",
       kShop,
       "张三",
       {{"滋养修护洗发水（大瓶）", "1012.8", "1", "1012.8"},
        {"护发素", "128", "1", "112.64"},
        {"发膜", "1280", "1", "1126.4"},
        {"染发膏", "123456.78", "10", "1234567.8"}},
       "1234567.8",
       "123456.78"},
      {"edge", kLongShop, kLongName, edge, "99999999.99", "0.01"},
  };
  for (const SlipTemplate& t : papers(false))
    for (const Data& d : data) {
      // The figures that must print whole are the two totals plus each line's price, quantity and
      // discounted amount.
      QStringList figures = {d.total, d.discounted};
      for (const auto& l : d.lines) figures << l.price << l.quantity << l.discounted;
      Report r = goodsSaleSlip(t, {.number = "XS20261212001",
                                   .card = "V001",
                                   .name = d.name,
                                   .phone = "13800000001",
                                   .total = d.total,
                                   .discount = "8.8",
                                   .discounted = d.discounted,
                                   .points = "0.125",
                                   .balance = "99999999.99",
                                   .cardPoints = "1234567.8",
                                   .operatorCode = "0001",
                                   .date = QDate(2026, 12, 12),
                                   .lines = d.lines});
      // The request has no shop field, so the shop name is put into the built report's 店铺 value
      // before measuring.
      r.setValue(QStringLiteral("店铺"), d.shop);
      expectOnPaper(r, figures, "商品销售单, " + paperName(t, d.label));
    }
}

namespace {

// Builds a record in the given field order, typing each field from its value's meta type, so
// doubles, integers and strings reach the receipt as such.
QSqlRecord record(const std::vector<std::pair<const char*, QVariant>>& fields) {
  QSqlRecord rec;
  for (const auto& [name, v] : fields) {
    QSqlField f(QString::fromUtf8(name), v.metaType());
    f.setValue(v);
    rec.append(f);
  }
  return rec;
}

// An order line as the receipt reads it.
QSqlRecord orderLine(const QString& item, double quantity, double before, double after, double uses,
                     const QString& name, const QString& type) {
  // Every line of one order shares the order number, dates, member card, phone, payment state and
  // handler. Only item, quantity, prices, uses, customer name and member type vary.
  return record({{"服装类型", item},
                 {"数量", quantity},
                 {"总折前价格", before},
                 {"总价格", after},
                 {"总次数", uses},
                 {"备注", item},
                 {"打印", item},
                 {"收衣单号", 20261212001LL},
                 {"流水号", "20261212001"},
                 {"收衣日期", "2026-12-12"},
                 {"会员卡号", "V001"},
                 {"顾客姓名", name},
                 {"联系电话", "13800000001"},
                 {"会员类型", type},
                 {"预计取衣时间", "2026-12-15"},
                 {"付款情况", "已付款"},
                 {"收衣经手人", "0001"}});
}

}  // namespace

TEST(SlipPaper, IntakeReceiptKeepsPricesApartAndWholeOnEveryPaper) {
  struct Data {
    QString label, shop, name;
    bool count;
    std::vector<QSqlRecord> lines;
    QStringList figures;
  };
  // Money lines: each triple is quantity, price before discount and price after, for a 洗剪吹 line
  // with no uses on a gold card.
  const auto money = [](const QString& name, const std::vector<std::array<double, 3>>& ls) {
    std::vector<QSqlRecord> out;
    for (const auto& [q, before, after] : ls)
      out.push_back(orderLine("洗剪吹", q, before, after, 0, name, "金卡"));
    return out;
  };
  std::vector<QSqlRecord> edgeMoney, edgeCount;
  for (int i = 0; i < 40; ++i) {
    edgeMoney.push_back(orderLine(kItem30, 1, 99999999.99, i % 2 ? 0.01 : 1234567.8, 0, kLongName, "金卡"));
    // Count-card edge lines have zero prices and 0.125 uses, so the fractional use count is the
    // figure to check.
    edgeCount.push_back(orderLine(kItem30, 3, 0, 0, 0.125, kLongName, "计次会员"));
  }
  const std::vector<Data> data = {
      {"everyday money",
       kShop,
       "张三",
       false,
       money("张三", {{1, 128, 112.64}, {1, 1280, 1126.4}, {10, 123456.78, 1234567.8}}),
       {"128", "112.64", "1280", "1126.4", "123456.78", "1234567.8"}},
      {"everyday count",
       kShop,
       "张三",
       true,
       {orderLine("剪发", 3, 0, 0, 0.375, "张三", "计次会员")},
       {"3", "0.375"}},
      {"edge money", kLongShop, kLongName, false, edgeMoney, {"99999999.99", "0.01", "1234567.8"}},
      {"edge count", kLongShop, kLongName, true, edgeCount, {"0.125"}},
  };
  // Intake receipts are checked on every paper, 80 mm included.
  for (const SlipTemplate& t : papers(true))
    for (const Data& d : data) {
      IntakeReceipt receipt;
      receipt.number = 20261212001;
      receipt.lines = d.lines;
      // The remark line is the first order line, so every data set needs at least one line.
      // front() on an empty vector is undefined.
      receipt.remarks = {d.lines.front()};
      receipt.member = record({{"卡内金额", 99999999.99}, {"积分", 1234567.8}});
      receipt.shop = d.shop;
      receipt.footer = QStringLiteral("谢谢惠顾！");
      receipt.totalBefore = QStringLiteral("99999999.99");
      receipt.totalAfter = QStringLiteral("123456.78");
      receipt.totalUses = QStringLiteral("0.125");
      receipt.points = QStringLiteral("0.01");
      receipt.countCard = d.count;
      expectOnPaper(intakeReceiptReport(t, receipt), d.figures + QStringList{"99999999.99", "1234567.8"},
                    "营业单, " + paperName(t, d.label));
    }
}

// In the everyday data the two operators' totals are 123456.78 + 1234567.8 = 1358024.58, and the
// slip must print this sum as well as each total.
TEST(SlipPaper, TakingsAndSettlementSlipsHoldSixAndSevenDigitTotals) {
  struct Data {
    QString label, shop;
    std::vector<QVariantMap> operators;
    QStringList figures;
  };
  // Forty operators alternate between code 0001 with 0.01 and the long name with 99999999.99.
  std::vector<QVariantMap> many;
  for (int i = 0; i < 40; ++i)
    many.push_back(
        {{"经手人", i % 2 ? kLongName : QStringLiteral("0001")}, {"总金额", i % 2 ? 99999999.99 : 0.01}});
  const std::vector<Data> data = {
      {"everyday",
       kShop,
       {{{"经手人", "0001"}, {"总金额", 123456.78}}, {{"经手人", "0002"}, {"总金额", 1234567.8}}},
       {"123456.78", "1234567.8", "1358024.58"}},
      {"edge", kLongShop, many, {"99999999.99", "0.01"}},
  };
  const TakingsHeader h{"2026-12-01", "2026-12-31", QDateTime(QDate(2026, 12, 12), QTime(10, 30))};
  Settlement s;
  // The settlement texts carry their units (元, 张, 元(次)), while the settled list below holds the
  // bare figures expected on the paper.
  s.total = QStringLiteral("1234567.8 元");
  s.cash = QStringLiteral("123456.78 元");
  s.charges = QStringLiteral("99999999.99 元");
  s.newCardCharges = QStringLiteral("0.01 元");
  s.renewals = QStringLiteral("99999999.98 元");
  s.newCards = QStringLiteral("1234567 张");
  s.unpaid = QStringLiteral("123456.78 元");
  s.cancelled = QStringLiteral("1234567.8 元(次)");
  s.cardsByType = {{{"数量", 1234567}, {"会员类型", kLongName}}, {{"数量", 3}, {"会员类型", "金卡"}}};
  const QStringList settled = {"1234567.8", "123456.78", "99999999.99", "0.01", "99999999.98", "1234567"};
  for (const SlipTemplate& t : papers(false))
    for (const Data& d : data) {
      // Like the goods slip, the takings slip gets its shop name set on the report afterwards.
      Report r = takingsSlip(t, d.operators, h);
      r.setValue(QStringLiteral("店铺"), d.shop);
      expectOnPaper(r, d.figures, "收款报表, " + paperName(t, d.label));
      // One settlement serves both data sets, and only the shop name changes, so the long heading
      // is tested against the same figures.
      expectOnPaper(settlementSlip(t, s, d.shop, h), settled, "结账单, " + paperName(t, d.label));
    }
}

TEST(SlipPaper, TakingsA4ReportKeepsItsRowHeightAndStepsLongTextsDown) {
  // The A4 takings report keeps one row height so that years of rows are paginated at once: a
  // long text steps its font down there, whole.
  std::vector<QVariantMap> detail;
  // Forty detail rows with the 30-character category and alternating smallest and largest amounts,
  // enough to run past one page.
  for (int i = 0; i < 40; ++i)
    detail.push_back({{"金额", i % 2 ? 99999999.99 : 0.01},
                      {"经手人", "0001"},
                      {"类别", kItem30},
                      {"日期", "2026-12-12"},
                      {"时间", "10:30:00"},
                      {"优惠", 1234567.8}});
  const TakingsHeader h{"2026-12-01", "2026-12-31", QDateTime(QDate(2026, 12, 12), QTime(10, 30))};
  // The single summary row's total matches the grand total passed in.
  expectOnPaper(takingsReport(RowSource::of({{{"经手人", "0001"}, {"总金额", 123456.78}}}),
                              RowSource::of(detail), 123456.78, h),
                {"123456.78", "99999999.99", "0.01", "1234567.8"}, "操作人员收款报表", false);
}

TEST(SlipPaper, TransferNoteWrapsItsLinesOnEveryPaper) {
  Shop shop;
  // Every 小票 row gets the long shop name before the order is seeded.
  exec(shop.db(), "update 小票 set 店铺 = ?", {kLongShop});
  seed::Seed seed(shop.db());
  const auto order = seed.order({.lines = {{}, {}, {}}});
  std::vector<TransferItem> items;
  // The first item carries 1234567.8 and the later ones 0.125 (i ? ...), so both figures appear in
  // the note.
  for (size_t i = 0; i < order.lineIds.size(); ++i)
    items.push_back({order.lineIds[i], kItem30, "精洗", "V001", kLongName, "深蓝", "某品牌", "袖口磨损",
                     "腰带", i ? "0.125" : "1234567.8"});
  QString batch;
  {
    // The batch is sent inside a transaction that is committed before any note is built from the
    // returned batch.
    Transaction tx(shop.db());
    batch = sendToFactory(shop.app(), tx, items, {});
    tx.commit();
  }
  for (const SlipTemplate& t : papers(true)) {
    Report r = transferNote(shop.app(), t, batch);
    r.setValue(QStringLiteral("店铺"), kLongShop);
    // The shop name is also set on each built note so that the long heading is measured on every
    // paper.
    expectOnPaper(r, {"1234567.8", "0.125"}, "物品转出单, " + paperName(t, "edge"));
  }
}

TEST(SlipPaper, DailyReportWrapsLongDescriptionsAndNames) {
  MainWindowFixture f;
  // The long shop name goes into the 店铺名称 setting, which the daily report is printed from here.
  f.shop.setting("店铺名称", kLongShop);
  const QString description = QStringLiteral("购买洗发水、护发素等店内用品及清洁工具一批");
  // A negative amount of seven digits and long names in both name fields test the minus sign and
  // wrapping together.
  bookDailyEntry(f.shop.db(), {-1234567.8, kLongName, kLongName, description},
                 QDateTime(QDate(2026, 12, 1), QTime(9, 0)), QStringLiteral("0001"));
  bookDailyEntry(f.shop.db(), {123456.78, "张三", "店长", "房租"}, QDateTime(QDate(2026, 12, 1), QTime(9, 0)),
                 QStringLiteral("0001"));
  // The description is kItem30 twice, 60 characters, the longest text on the report.
  bookDailyEntry(f.shop.db(), {0.01, "李四", "店长", kItem30 + kItem30},
                 QDateTime(QDate(2026, 12, 1), QTime(9, 0)), QStringLiteral("0001"));
  // When the report window is opened modally, its BitBtn5 is pressed. Menu item N53 must then lead
  // to exactly one preview, whose report is measured.
  f.dialogs().onExec<Tzhichubaobiao>([&](Tzhichubaobiao& w) { clickNamed(&w, "BitBtn5"); });
  ASSERT_TRUE(f.clickItem("N53"));
  ASSERT_EQ(f.shop.printer().previews(), 1);
  const Report& r = f.shop.printer().job(0).report;
  expectOnPaper(r, {"-1234567.8", "123456.78", "0.01"}, "日常收入/支出报表");
  // The long description and the long name must appear among the report's texts complete, not
  // shortened.
  const QStringList texts = r.texts();
  EXPECT_TRUE(texts.contains(description));
  EXPECT_TRUE(texts.contains(kLongName));
}
