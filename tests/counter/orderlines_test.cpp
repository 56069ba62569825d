// Pricing of the intake lines as plain tables: price modes, discounts, count-card uses,
// commissions, in-grid edits, deletion and the points of an amount.
#include "counter/orderlines.h"

#include <gtest/gtest.h>

#include "core/sql.h"
#include "counter/orderids.h"
#include "shell/pointsforamount.h"
#include "support/shop.h"

using namespace yl;
using namespace yl::test;

namespace {

// Points as the default shop gives them: one point per yuan, rounded.
QString onePerYuan(const QString& amount) {
  // Way 1 rounds, and both ratios are 1, so 79.99 gives 80 and 24.9 gives 25; free-text amounts
  // like "" or "." follow pointsFromRule's handling as tested further down.
  return pointsFromRule(amount, QString(), PointsRule{1, 1, 1});
}

// Builds a line for one fixed item; the default discount "10" is full price, since the discount is
// in tenths (discount 8 on 25 gives 20).
LineInput input(const char* price, const char* discount = "10", int quantity = 1) {
  LineInput in;
  in.item = QStringLiteral("洗发");
  in.price = QString::fromUtf8(price);
  in.discount = QString::fromUtf8(discount);
  in.quantity = quantity;
  return in;
}

}  // namespace

TEST(OrderLines, PriceModeRoundsOnlyTheLineTotal) {
  struct Case {
    const char* price;
    int quantity;
    const char* mode;
    const char* unit;
    const char* total;
  };
  const Case cases[] = {
      {"12.5", 1, "四舍五入", "12.5", "13"}, {"12.5", 1, "削去", "12.5", "12"},
      {"12.5", 1, "正常", "12.5", "12.5"},   {"2.5", 3, "四舍五入", "2.5", "8"},
      {"2.5", 3, "削去", "2.5", "7"},        {"2.5", 3, "正常", "2.5", "7.5"},
      {"2.5", 3, "别的", "2.5", "7.5"},      {"-12.5", 1, "削去", "-12.5", "-12"},
  };
  for (const auto& c : cases) {
    OrderLines lines;
    const auto out = addLine(lines, input(c.price, "10", c.quantity), nullptr,
                             priceModeFrom(QString::fromUtf8(c.mode)), false, onePerYuan);
    // ASSERT stops this case here, so the cell checks below never index a line that was refused.
    ASSERT_EQ(out.kind, AddOutcome::Added) << c.price << c.mode;
    EXPECT_EQ(lines[0][LineCol::UnitPrice], QString::fromUtf8(c.unit)) << c.price << " " << c.mode;
    EXPECT_EQ(lines[0][LineCol::Total], QString::fromUtf8(c.total)) << c.price << " " << c.mode;
  }
}

// The typed discount applies unless the item's rates say it takes none; a null rates pointer
// (free-text item) takes the typed discount, and an empty box falls back to 10.
TEST(OrderLines, DiscountFollowsTheItemsDiscountRule) {
  ItemRates noDiscount;
  noDiscount.takesDiscount = false;
  ItemRates discounted;
  struct Case {
    const char* what;
    const ItemRates* rates;
    const char* typed;  // the discount box
    const char* discount;
    const char* unit;
    const char* total;
  };
  const Case cases[] = {
      {"discount 8 on 25", &discounted, "8", "8", "20", "20"},
      {"item without 享受折扣 keeps its price", &noDiscount, "8", "10", "25", "25"},
      {"free text item takes the member's discount", nullptr, "8", "8", "20", "20"},
      {"empty discount box means none", nullptr, "", "10", "25", "25"},
  };
  for (const auto& c : cases) {
    OrderLines lines;
    ASSERT_EQ(addLine(lines, input("25", c.typed), c.rates, PriceMode::Normal, false, onePerYuan).kind,
              AddOutcome::Added);
    EXPECT_EQ(lines[0][LineCol::Discount], QString::fromUtf8(c.discount)) << c.what;
    EXPECT_EQ(lines[0][LineCol::UnitPrice], QString::fromUtf8(c.unit)) << c.what;
    EXPECT_EQ(lines[0][LineCol::Total], QString::fromUtf8(c.total)) << c.what;
    // With onePerYuan and whole totals, points equal the total, so the same expected text serves
    // both columns.
    EXPECT_EQ(lines[0][LineCol::Points], QString::fromUtf8(c.total)) << c.what;
  }
}

// A count-card line takes the count standards, and a money line takes the stored-value ones, each
// multiplied by the quantity: 2 x 3 = 6 for the technician, and an empty assistant standard gives
// 0. Paid in money, 3 x 3 = 9 and 1.5 x 3 = 4.5.
TEST(OrderLines, CountCardUsesAndCommissionsByKindOfPayment) {
  ItemRates rates;
  rates.techStored = QStringLiteral("3");
  rates.assistStored = QStringLiteral("1.5");
  rates.techCount = QStringLiteral("2");
  rates.assistCount = QString();  // empty standard counts as 0
  OrderLines lines;
  // A count card: 2 uses per piece, discount 10, 3 pieces.
  addLine(lines, input("2", "10", 3), &rates, PriceMode::Normal, true, onePerYuan);
  const OrderLine& l = lines[0];
  EXPECT_EQ(l[LineCol::Total], "6");
  EXPECT_EQ(l[LineCol::TechRate], "2");
  EXPECT_EQ(l[LineCol::TechCommission], "6");
  EXPECT_EQ(l[LineCol::AssistantRate], "0");
  EXPECT_EQ(l[LineCol::AssistantCommission], "0");
  // The same item paid in money uses the stored-value standards.
  addLine(lines, input("25", "10", 3), &rates, PriceMode::Normal, false, onePerYuan);
  EXPECT_EQ(lines[1][LineCol::TechCommission], "9");
  EXPECT_EQ(lines[1][LineCol::AssistantCommission], "4.5");
  // An item not in the price list earns no commission.
  addLine(lines, input("25"), nullptr, PriceMode::Normal, false, onePerYuan);
  EXPECT_EQ(lines[2][LineCol::TechCommission], "0");
  // The order sums 6 + 75 + 25 = 106, and its points add up the same way.
  EXPECT_EQ(orderTotalText(lines), "106");
  EXPECT_EQ(orderPointsText(lines), QString("106"));
}

// Each refusal must leave row 0 free, so no partial line is ever written. The field names the
// column label shown to the user, and is empty for a missing price.
TEST(OrderLines, RefusesBeforeWritingAnyCell) {
  struct Case {
    const char* price;
    const char* discount;
    AddOutcome::Kind kind;
    const char* field;
  };
  const Case cases[] = {
      {"", "10", AddOutcome::NoPrice, ""},
      {"  ", "10", AddOutcome::NoPrice, ""},
      {".", "10", AddOutcome::BadNumber, "折前价格/次数"},
      {"-", "10", AddOutcome::BadNumber, "折前价格/次数"},
      {"1.2.3", "10", AddOutcome::BadNumber, "折前价格/次数"},
      {"25", "八", AddOutcome::BadNumber, "折扣"},
  };
  for (const auto& c : cases) {
    OrderLines lines;
    const auto out =
        addLine(lines, input(c.price, c.discount), nullptr, PriceMode::Normal, false, onePerYuan);
    EXPECT_EQ(out.kind, c.kind) << c.price;
    EXPECT_EQ(out.field, QString::fromUtf8(c.field)) << c.price;
    // lines[0] is read even after a refusal, so OrderLines must already hold its rows before any
    // addLine.
    EXPECT_TRUE(lines[0].isFree()) << c.price;
  }
}

// Money cells are rounded half away from zero to the fen, but the discounted unit price is not:
// 33.33 x 0.8 = 26.664 per piece, 79.992 in all, kept as 79.99 and worth 80 points. Count-card
// lines are uses, not money, so 0.333 x 3 stays 0.999.
TEST(OrderLines, MoneyIsKeptInWholeFen) {
  struct Case {
    const char* what;
    const char* price;
    const char* discount;
    int quantity;
    PriceMode mode;
    bool countCard;
    const char* priceCell;
    const char* unit;  // the unit price after discount keeps its decimals
    const char* total;
    const char* points;
  };
  const Case cases[] = {
      {"gold card 33.33 x 3", "33.33", "8", 3, PriceMode::Normal, false, "33.33", "26.664", "79.99", "80"},
      {"a price below the fen", "0.005", "10", 1, PriceMode::Normal, false, "0.01", "0.01", "0.01", "0"},
      {"a price half a fen up", "2.555", "10", 2, PriceMode::Normal, false, "2.56", "2.56", "5.12", "5"},
      {"a negative total rounds away from zero", "-0.125", "10", 1, PriceMode::Normal, false, "-0.13",
       "-0.13", "-0.13", "0"},
      {"discount 9.5 on 9.99", "9.99", "9.5", 1, PriceMode::Normal, false, "9.99", "9.4905", "9.49", "9"},
      {"discount 3.3 on 10", "10", "3.3", 3, PriceMode::Normal, false, "10", "3.3", "9.9", "10"},
      {"四舍五入 takes the whole yuan", "33.33", "8", 3, PriceMode::Round, false, "33.33", "26.664", "80",
       "80"},
      {"削去 cuts it", "33.33", "8", 3, PriceMode::Truncate, false, "33.33", "26.664", "79", "79"},
      {"uses are no money", "0.333", "10", 3, PriceMode::Normal, true, "0.333", "0.333", "0.999", "1"},
  };
  for (const auto& c : cases) {
    OrderLines lines;
    ASSERT_EQ(
        addLine(lines, input(c.price, c.discount, c.quantity), nullptr, c.mode, c.countCard, onePerYuan).kind,
        AddOutcome::Added)
        << c.what;
    const OrderLine& l = lines[0];
    EXPECT_EQ(l[LineCol::Price], QString::fromUtf8(c.priceCell)) << c.what;
    EXPECT_EQ(l[LineCol::UnitPrice], QString::fromUtf8(c.unit)) << c.what;
    EXPECT_EQ(l[LineCol::Total], QString::fromUtf8(c.total)) << c.what;
    EXPECT_EQ(l[LineCol::Points], QString::fromUtf8(c.points)) << c.what;
  }

  // The order of the counter: 79.99 and 64 make 143.99, not 143.992.
  OrderLines order;
  // Each line total is rounded before summing: 79.99 + 64 = 143.99, where summing the unrounded
  // 79.992 would not give a whole fen.
  addLine(order, input("33.33", "8", 3), nullptr, PriceMode::Normal, false, onePerYuan);
  addLine(order, input("80", "8", 1), nullptr, PriceMode::Normal, false, onePerYuan);
  EXPECT_EQ(order[1][LineCol::Total], "64");
  EXPECT_EQ(orderTotalText(order), "143.99");

  // An edit in the grid follows the same rule, and so do the commissions per piece.
  ItemRates rates;
  rates.techStored = QStringLiteral("1.555");
  OrderLines edited;
  addLine(edited, input("25", "10", 1), &rates, PriceMode::Normal, false, onePerYuan);
  // A commission standard of 1.555 for one piece is stored as 1.56.
  EXPECT_EQ(edited[0][LineCol::TechCommission], "1.56");
  OrderLine& l = edited[0];
  l[LineCol::Price] = QStringLiteral("33.33");
  l[LineCol::Discount] = QStringLiteral("8");
  l[LineCol::Quantity] = QStringLiteral("3");
  // A quantity edit recomputes the commissions from the standard, not from the rounded cell: 1.555
  // x 3 = 4.665, which gives 4.67, whereas 1.56 x 3 would be 4.68.
  ASSERT_TRUE(recalcAfterEdit(l, LineCol::Quantity, PriceMode::Normal, false, onePerYuan));
  EXPECT_EQ(l[LineCol::TechCommission], "4.67");
  // The discount edit takes the new price 33.33 and discount 8 into the unit price 26.664 and the
  // rounded total 79.99.
  ASSERT_TRUE(recalcAfterEdit(l, LineCol::Discount, PriceMode::Normal, false, onePerYuan));
  EXPECT_EQ(l[LineCol::UnitPrice], "26.664");
  EXPECT_EQ(l[LineCol::Total], "79.99");
  l[LineCol::UnitPrice] = QStringLiteral("11.111");
  // Typing a unit price directly: 11.111 x 3 = 33.333 rounds to 33.33 for money.
  ASSERT_TRUE(recalcAfterEdit(l, LineCol::UnitPrice, PriceMode::Normal, false, onePerYuan));
  EXPECT_EQ(l[LineCol::Total], "33.33");
  // On a count card the same edit keeps the uses as they are.
  ASSERT_TRUE(recalcAfterEdit(l, LineCol::UnitPrice, PriceMode::Normal, true, onePerYuan));
  EXPECT_EQ(l[LineCol::Total], "33.333");
}

// A discount must be above 0 and at most 10, so 0.1 and 10 pass while 0 and 10.01 do not. A value
// like 1e308 fails as a number, not as a range, while a price that fits but doubles past the limit
// is TooLarge.
TEST(OrderLines, DiscountOutsideZeroToTenOrTotalsBeyondRangeAreRefused) {
  struct Case {
    const char* price;
    const char* discount;
    int quantity;
    AddOutcome::Kind kind;
  };
  const Case cases[] = {
      {"25", "100", 1, AddOutcome::BadDiscount}, {"25", "-5", 1, AddOutcome::BadDiscount},
      {"25", "0", 1, AddOutcome::BadDiscount},   {"25", "10.01", 1, AddOutcome::BadDiscount},
      {"25", "1e308", 1, AddOutcome::BadNumber}, {"9000000000000", "10", 2, AddOutcome::TooLarge},
      {"1e308", "10", 1, AddOutcome::BadNumber}, {"25", "0.1", 1, AddOutcome::Added},
      {"25", "10", 1, AddOutcome::Added},        {"9000000000000", "10", 1, AddOutcome::Added},
  };
  for (const auto& c : cases) {
    OrderLines lines;
    const auto out =
        addLine(lines, input(c.price, c.discount, c.quantity), nullptr, PriceMode::Normal, false, onePerYuan);
    EXPECT_EQ(out.kind, c.kind) << c.price << " " << c.discount;
    // Only an accepted line occupies row 0.
    EXPECT_EQ(lines[0].isFree(), c.kind != AddOutcome::Added) << c.price << " " << c.discount;
  }

  // In the grid a discount out of range prices nothing; a quantity that takes the total beyond
  // range leaves no figure of the earlier state.
  for (const char* d : {"100", "-5", "0"}) {
    OrderLines lines;
    addLine(lines, input("25", "8", 2), nullptr, PriceMode::Normal, false, onePerYuan);
    OrderLine& l = lines[0];
    l[LineCol::Discount] = QString::fromUtf8(d);
    const OrderLine before = l;
    // An out-of-range discount in the grid returns false and changes no cell, the discount cell
    // included.
    EXPECT_FALSE(recalcAfterEdit(l, LineCol::Discount, PriceMode::Normal, false, onePerYuan)) << d;
    EXPECT_EQ(l.cells, before.cells) << d;
  }
  OrderLines lines;
  addLine(lines, input("25", "10", 1), nullptr, PriceMode::Normal, false, onePerYuan);
  OrderLine& l = lines[0];
  l[LineCol::Quantity] = QStringLiteral("9000000000000");
  // Unlike the discount case, a quantity that overflows the total clears the total and points
  // cells, so no stale figure from quantity 1 remains.
  EXPECT_FALSE(recalcAfterEdit(l, LineCol::Quantity, PriceMode::Normal, false, onePerYuan));
  EXPECT_EQ(l[LineCol::Total], "");
  EXPECT_EQ(l[LineCol::Points], "");
}

// The rows are fixed at kLineRows; once all are taken, addLine answers Full. With price 1 on each
// line, the total 1000 shows that every row was priced.
TEST(OrderLines, TheThousandAndFirstLineIsNotAdded) {
  OrderLines lines;
  for (int i = 0; i < kLineRows; ++i)
    ASSERT_EQ(addLine(lines, input("1"), nullptr, PriceMode::Normal, false, onePerYuan).kind,
              AddOutcome::Added);
  EXPECT_EQ(addLine(lines, input("1"), nullptr, PriceMode::Normal, false, onePerYuan).kind, AddOutcome::Full);
  EXPECT_EQ(orderTotalText(lines), "1000");
}

TEST(OrderLines, EditsInTheGridRecalculateTheLine) {
  ItemRates rates;
  rates.techStored = QStringLiteral("4");
  rates.assistStored = QStringLiteral("2");
  OrderLines lines;
  addLine(lines, input("25", "10", 1), &rates, PriceMode::Normal, false, onePerYuan);
  OrderLine& l = lines[0];

  // Column 7 from 25 to 18: the discount becomes 7.2.
  l[LineCol::UnitPrice] = QStringLiteral("18");
  ASSERT_TRUE(recalcAfterEdit(l, LineCol::UnitPrice, PriceMode::Normal, false, onePerYuan));
  EXPECT_EQ(l[LineCol::Discount], "7.2");
  EXPECT_EQ(l[LineCol::Total], "18");

  // Quantity 3: both commissions and the total follow.
  l[LineCol::Quantity] = QStringLiteral("3");
  ASSERT_TRUE(recalcAfterEdit(l, LineCol::Quantity, PriceMode::Normal, false, onePerYuan));
  EXPECT_EQ(l[LineCol::TechCommission], "12");
  EXPECT_EQ(l[LineCol::AssistantCommission], "6");
  EXPECT_EQ(l[LineCol::Total], "54");
  EXPECT_EQ(l[LineCol::Points], "54");

  // Price and discount give column 7, then the total under the price mode.
  l[LineCol::Price] = QStringLiteral("12.5");
  l[LineCol::Discount] = QStringLiteral("10");
  ASSERT_TRUE(recalcAfterEdit(l, LineCol::Discount, PriceMode::Round, false, onePerYuan));
  EXPECT_EQ(l[LineCol::UnitPrice], "12.5");
  EXPECT_EQ(l[LineCol::Total], "38");  // 37.5 rounds up
}

// Text caught mid-typing ("." or "-" or empty) returns false without touching any cell. A
// unit-price edit against a price of 0 or "." also returns false, so no discount is derived by
// dividing by zero.
TEST(OrderLines, HalfTypedNumbersStopTheRecalculationSilently) {
  struct Case {
    LineCol col;
    const char* text;
    const char* price;
  };
  const Case cases[] = {
      {LineCol::Price, ".", "25"},     {LineCol::Discount, "-", "25"},  {LineCol::UnitPrice, "", "25"},
      {LineCol::UnitPrice, "18", "0"}, {LineCol::UnitPrice, "18", "."}, {LineCol::Quantity, "", "25"},
  };
  for (const auto& c : cases) {
    OrderLines lines;
    addLine(lines, input("25", "10", 2), nullptr, PriceMode::Normal, false, onePerYuan);
    OrderLine& l = lines[0];
    l[LineCol::Price] = QString::fromUtf8(c.price);
    l[c.col] = QString::fromUtf8(c.text);
    const OrderLine before = l;
    EXPECT_FALSE(recalcAfterEdit(l, c.col, PriceMode::Normal, false, onePerYuan)) << c.text;
    EXPECT_EQ(l.cells, before.cells) << "no cell changes, no inf: " << c.text;
  }
}

// Removing a row shifts the later rows up and adds a free row at the end, so the size stays
// kLineRows and firstFree points just past the last used row.
TEST(OrderLines, RemovingALineKeepsAThousandLines) {
  OrderLines lines;
  for (const char* p : {"1", "2", "3"})
    addLine(lines, input(p), nullptr, PriceMode::Normal, false, onePerYuan);
  lines.remove(0);
  EXPECT_EQ(lines.size(), kLineRows);
  EXPECT_EQ(lines[0][LineCol::Price], "2");
  EXPECT_EQ(lines[1][LineCol::Price], "3");
  EXPECT_TRUE(lines[kLineRows - 1].isFree());
  EXPECT_EQ(lines.firstFree(), 2);
}

// Points are the amount divided by the ratio. Way 1 rounds (25 / 10 = 2.5 gives 3) and way 2 cuts
// (29.9 / 10 = 2.99 gives 2). The member type 计次会员 divides by the count ratio instead: 3 / 0.5 =
// 6. A ratio of 0 or below gives 0, an empty amount gives empty, and "." gives 0.
TEST(PointsForAmount, RoundsOrCutsByTheWay) {
  struct Case {
    int way;
    double ratio, countRatio;
    const char* amount;
    const char* type;
    const char* points;
  };
  const Case cases[] = {
      {1, 10, 1, "25", "", "3"},         {1, 10, 1, "24.9", "", "2"},
      {2, 10, 1, "29.9", "", "2"},       {1, 10, 0.5, "3", "计次会员", "6"},
      {1, 999999999, 1, "500", "", "0"}, {1, 0, 1, "25", "", "0"},
      {1, -5, 1, "25", "", "0"},         {1, 10, 1, "", "", ""},
      {1, 10, 1, ".", "", "0"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(pointsFromRule(QString::fromUtf8(c.amount), QString::fromUtf8(c.type),
                             PointsRule{c.way, c.ratio, c.countRatio}),
              QString::fromUtf8(c.points))
        << c.amount << " way " << c.way << " ratio " << c.ratio;
}

TEST(PointsForAmount, ReadsTheParametersRow) {
  Shop shop;
  // The rule is read from the single 会员参数 row.
  exec(shop.db(), QStringLiteral("update 会员参数 set 方式 = 2, 积分比例 = 10, 计次积分比例 = 2"));
  EXPECT_EQ(PointsForAmount(shop.db(), QStringLiteral("29.9"), QString()), "2");
  // 5 / 2 = 2.5, cut by way 2, gives 2.
  EXPECT_EQ(PointsForAmount(shop.db(), QStringLiteral("5"), QStringLiteral("计次会员")), "2");
  exec(shop.db(), QStringLiteral("delete from 会员参数"));
  // With no parameters row, every amount earns 0 points.
  EXPECT_EQ(PointsForAmount(shop.db(), QStringLiteral("29.9"), QString()), "0");
}

// The next serial takes the highest serial of the given day as a number and adds one. Other days'
// serials are ignored, and after 999 comes 1000, one digit longer. Because the comparison is
// numeric, a stored 1000 outranks 999, which it would not as text.
TEST(OrderIds, SerialsCountTheDayNumerically) {
  struct Case {
    std::vector<const char*> stored;
    const char* next;
  };
  const Case cases[] = {
      {{}, "261212001"},
      {{"261211555"}, "261212001"},  // another day's serials do not count
      {{"261212009"}, "261212010"},
      {{"261212099", "261212098"}, "261212100"},
      {{"261212999"}, "2612121000"},
      {{"2612121000", "261212999"}, "2612121001"},  // 1000 is above 999, not below it
  };
  for (const Case& c : cases) {
    Shop shop;
    for (const char* s : c.stored)
      exec(shop.db(), QStringLiteral("insert into 收衣明细 (流水号) values (?)"), {QString::fromLatin1(s)});
    EXPECT_EQ(nextLineSerial(shop.db(), QDate(2026, 12, 12)), QString::fromLatin1(c.next)) << c.next;
  }
  Shop shop;
  // With no orders the number starts at 1; otherwise it is the numeric maximum plus one, so 9 and
  // 10 give 11 even though "9" sorts after "10" as text.
  EXPECT_EQ(nextOrderNumber(shop.db()), 1);
  exec(shop.db(), QStringLiteral("insert into 收衣单 (收衣单号) values (9), (10)"));
  EXPECT_EQ(nextOrderNumber(shop.db()), 11);
}
