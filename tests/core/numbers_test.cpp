/*
 * Checks the number helpers by tables of inputs and expected results. numText writes a double with
 * no exponent and at most 15 significant digits. parseNumber, parseMoney and parseInteger take the
 * text typed into a number box, and they refuse anything that is not a plain ASCII decimal within
 * kNumberLimit. The last tests pin down roundHalfUp, truncate and roundMoney, including halves and
 * binary residue. Each case is checked on its own, so a failure names its input.
 */
#include "core/numbers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

using namespace yl;

// Only 15 significant digits are kept. For example, 0.1 + 0.2 is held as 0.30000000000000004 but
// prints "0.3", and 1/3 prints fifteen 3s. Negative zero prints as "0" with no sign.
TEST(NumText, ShortestDecimalText) {
  const struct {
    double v;
    std::string text;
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
      // Beyond 15 digits the figure is its 15 digits and zeros, never the binary value's
      // own digits (110101199001011234 is held as ...1008).
      {110101199001011234.0, "110101199001011000"},
      {-110101199001011234.0, "-110101199001011000"},
      {1234567890123456789.0, "1234567890123460000"},
      {1.2345678901234567e20, "123456789012346000000"},
      {9999999999999999.0, "10000000000000000"},
      {1e300, "1" + std::string(300, '0')},
      {1.5e-10, "0.00000000015"},
      {-1.23456789012345678e-7, "-0.000000123456789012346"},
      {5e-324, "0." + std::string(323, '0') + "494065645841247"},
  };
  // The streamed value names the failing case in the test output.
  for (const auto& c : cases) EXPECT_EQ(numText(c.v).toStdString(), c.text) << c.v;
}

// parseMoney is parseNumber rounded to the fen, so "0.005" gives 0.01 and "1.004" gives 1. The
// limit is inclusive: "9000000000000" is accepted and "9000000000000.01" is refused. Exponents are
// read ("1e3" gives 1000), but separators, full-width or Arabic-Indic digits, units, hex, inf and
// nan are all refused.
TEST(ParseNumber, AcceptsTypedDecimalsAndRefusesTheRest) {
  // What an operator may type or paste into any number box: the figure read as a number and
  // as money (rounded to the fen), or refused.
  const QString nines307(307, QLatin1Char('9'));
  const struct {
    QString text;
    std::optional<double> number, money;
  } cases[] = {
      {"22.5", 22.5, 22.5},
      {" 20 ", 20, 20},
      {"-3.5", -3.5, -3.5},
      {".5", 0.5, 0.5},
      {"5.", 5, 5},
      {"1e3", 1000, 1000},
      {"1e5", 100000, 100000},
      {"-0", 0, 0},
      {"0.005", 0.005, 0.01},
      {"10.005", 10.005, 10.01},
      {"1.004", 1.004, 1},
      {"33.33", 33.33, 33.33},
      {"9000000000000", 9000000000000.0, 9000000000000.0},
      {"-9e12", -9000000000000.0, -9000000000000.0},
      {"8999999999999.99", 8999999999999.99, 8999999999999.99},
      {"9000000000000.01", std::nullopt, std::nullopt},
      {"90000000000000", std::nullopt, std::nullopt},
      {"99999999999999999999", std::nullopt, std::nullopt},
      {"1e308", std::nullopt, std::nullopt},
      {"-1e308", std::nullopt, std::nullopt},
      {"1e99999", std::nullopt, std::nullopt},
      {nines307, std::nullopt, std::nullopt},
      {nines307 + ".5", std::nullopt, std::nullopt},
      {"1,5", std::nullopt, std::nullopt},
      {"1,000", std::nullopt, std::nullopt},
      {"", std::nullopt, std::nullopt},
      {" ", std::nullopt, std::nullopt},
      {QString::fromUtf8("٣"), std::nullopt, std::nullopt},
      {QString::fromUtf8("１２"), std::nullopt, std::nullopt},
      {QString::fromUtf8("12元"), std::nullopt, std::nullopt},
      {"abc", std::nullopt, std::nullopt},
      {"1.2.3", std::nullopt, std::nullopt},
      {"--1", std::nullopt, std::nullopt},
      {"1-", std::nullopt, std::nullopt},
      {"1e", std::nullopt, std::nullopt},
      {"0x10", std::nullopt, std::nullopt},
      {"inf", std::nullopt, std::nullopt},
      {"nan", std::nullopt, std::nullopt},
  };
  for (const auto& c : cases) {
    // Only the first 24 characters are streamed, so the 307-digit cases do not flood the failure
    // message.
    const QString shown = c.text.left(24);
    EXPECT_EQ(parseNumber(c.text), c.number) << shown.toStdString();
    EXPECT_EQ(parseMoney(c.text), c.money) << shown.toStdString();
  }
  // Both "-0" and a money amount that rounds to zero come back as positive zero, so neither would
  // print as "-0".
  EXPECT_FALSE(std::signbit(*parseNumber("-0")));
  EXPECT_FALSE(std::signbit(*parseMoney("-0.001")));
  // parseInteger trims spaces as the others do, but it refuses a fraction, empty text and
  // full-width digits.
  EXPECT_EQ(parseInteger(" 3 "), 3);
  EXPECT_FALSE(parseInteger("2.5").has_value());
  EXPECT_FALSE(parseInteger("").has_value());
  EXPECT_FALSE(parseInteger(QString::fromUtf8("１２")).has_value());
}

// Infinity and NaN have empty text and stay out of range even after roundMoney. The limit itself
// is in range, and 1e20 of either sign is not.
TEST(NumText, HasNoTextForWhatIsNotANumber) {
  for (const double v : {std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
                         std::numeric_limits<double>::quiet_NaN()}) {
    EXPECT_TRUE(numText(v).isEmpty()) << v;
    EXPECT_FALSE(inNumberRange(v)) << v;
    EXPECT_FALSE(inNumberRange(roundMoney(v))) << v;
  }
  EXPECT_TRUE(inNumberRange(kNumberLimit));
  EXPECT_FALSE(inNumberRange(1e20));
  EXPECT_FALSE(inNumberRange(-1e20));
}

// roundHalfUp moves halves toward positive infinity, so -2.5 gives -2 while -7.9 gives -8.
// truncate cuts toward zero, so -7.9 gives -7. The large halves check that the .5 is not lost at
// bigger magnitudes.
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

// roundMoney clears binary residue: 100 - 33.3 - 33.3 - 33.4 is a tiny non-zero double but comes
// back as exactly 0.0. 1.005 is held just below itself yet gives 1.01, and -1.005 gives -1.01.
TEST(Rounding, MoneyKeepsTwoDecimalsWithoutResidue) {
  EXPECT_EQ(roundMoney(100 - 33.3 - 33.3 - 33.4), 0.0);
  EXPECT_EQ(roundMoney(0.1 + 0.2), 0.3);
  EXPECT_EQ(roundMoney(1.005), 1.01);
  EXPECT_EQ(roundMoney(-1.005), -1.01);
  EXPECT_EQ(numText(roundMoney(22.5 * 0.8)), QStringLiteral("18"));
  EXPECT_EQ(roundMoney(33.33 * 3 * 8 / 10), 79.99);
  EXPECT_EQ(roundMoney(79.99 + 64), 143.99);
  // Up to the bound an amount keeps its fen, in sums and in its text.
  EXPECT_EQ(numText(roundMoney(8999999999999.99 - 0.01)), QStringLiteral("8999999999999.98"));
  // 4499999999999.99 doubled is 8999999999999.98, just under the bound, and its text still shows
  // the fen within 15 digits.
  EXPECT_EQ(numText(roundMoney(4499999999999.99 + 4499999999999.99)), QStringLiteral("8999999999999.98"));
}
