#include "core/numbers.h"

#include <gtest/gtest.h>

using namespace yl;

TEST(NumText, ShortestDecimalText) {
  const struct {
    double v;
    const char* text;
  } cases[] = {
      {22.5, "22.5"},
      {20, "20"},
      {0.35, "0.35"},
      {0.1 + 0.2, "0.3"},
      {-7.25, "-7.25"},
      {123456789012.5, "123456789012.5"},
      {1e15, "1000000000000000"},
      {-0.0, "0"},
      {0.00001, "0.00001"},
      {1.0 / 3.0, "0.333333333333333"},
      {999999999, "999999999"},
  };
  for (const auto& c : cases) EXPECT_EQ(numText(c.v).toStdString(), c.text) << c.v;
}

TEST(ParseNumber, AcceptsTypedDecimalsAndRefusesTheRest) {
  EXPECT_EQ(parseNumber("22.5"), 22.5);
  EXPECT_EQ(parseNumber(" 20 "), 20);
  EXPECT_EQ(parseNumber("-3.5"), -3.5);
  EXPECT_EQ(parseNumber(".5"), 0.5);
  EXPECT_EQ(parseNumber("5."), 5);
  EXPECT_EQ(parseNumber("1e3"), 1000);
  for (const char* bad : {"", " ", "abc", "1.2.3", "1,000", "--1", "1-", "12元", "0x10", "inf", "nan"})
    EXPECT_FALSE(parseNumber(QString::fromUtf8(bad)).has_value()) << bad;
  EXPECT_EQ(parseInteger(" 3 "), 3);
  EXPECT_FALSE(parseInteger("2.5").has_value());
  EXPECT_FALSE(parseInteger("").has_value());
}

TEST(Rounding, HalvesGoUpAndTruncationCutsTowardZero) {
  const struct {
    double v, rounded, cut;
  } cases[] = {
      {12.5, 13, 12},
      {7.5, 8, 7},
      {2.5, 3, 2},
      {0.5, 1, 0},
      {2.4999, 2, 2},
      {3.6, 4, 3},
      {-7.9, -8, -7},
      {-2.5, -2, -2},
      {1234567.5, 1234568, 1234567},
      {1048576.5, 1048577, 1048576},
      {20000000.5, 20000001, 20000000},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(roundHalfUp(c.v), c.rounded) << c.v;
    EXPECT_EQ(truncate(c.v), c.cut) << c.v;
  }
}

TEST(Rounding, MoneyKeepsTwoDecimalsWithoutResidue) {
  EXPECT_EQ(roundMoney(100 - 33.3 - 33.3 - 33.4), 0.0);
  EXPECT_EQ(roundMoney(0.1 + 0.2), 0.3);
  EXPECT_EQ(roundMoney(1.005), 1.01);
  EXPECT_EQ(roundMoney(-1.005), -1.01);
  EXPECT_EQ(numText(roundMoney(22.5 * 0.8)), QStringLiteral("18"));
}
