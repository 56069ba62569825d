#pragma once
// Numbers as the counter shows them: typed as text, parsed when used, written back short.
//
// Money rule: every amount is a whole number of fen. A typed amount is rounded to the fen
// when it is read (and the box then shows that figure); a computed line total is rounded to
// the fen when it is computed (a unit price after discount may keep its decimals); an order
// total is the sum of the stored line totals, whatever the price mode. So the figure debited,
// stored, printed and sent is one and the same. Points and uses are not money: they keep
// their shortest text (asShown). Every figure is checked with inNumberRange() before it is
// written, and the database layer refuses one that is not.
#include <QString>
#include <optional>

namespace yl {

// The largest magnitude the program takes or stores. Below it a double holds every whole
// number of fen exactly (that ends at 2^53 fen, about 9e13 yuan), and an amount with its fen
// still fits the 15 significant digits numText() shows, so the figure stored is the figure
// shown and printed.
inline constexpr double kNumberLimit = 9000000000000.0;

// Finite and no larger in magnitude than kNumberLimit: the only figures that may be written
// to a column, printed or shown.
bool inNumberRange(double v);

// Shortest decimal text with at most 15 significant digits; whole numbers carry no point
// (22.5, 20, 0.35). Never uses an exponent: a larger figure is written out with zeros after
// its 15th digit (1.23456789012345678e20 -> 123456789012346000000), never with the digits of
// its binary value. A value that is not finite has no text: the result is empty, never a
// figure that was not computed.
QString numText(double v);

// A typed decimal ("12", "-3.5", ".5", " 7 ", "1e5") in ASCII digits; nullopt for empty or
// malformed text and for a value beyond kNumberLimit. "-0" reads as 0.
std::optional<double> parseNumber(const QString& text);

// A typed amount of money: parseNumber() rounded to the fen ("0.005" -> 0.01).
std::optional<double> parseMoney(const QString& text);

// A discount in tenths as typed ("8" is 80 %): a number with 0 < d <= 10; nullopt otherwise.
std::optional<double> parseDiscount(const QString& text);

// Whole number from text ("3", " 12 "); nullopt for anything else, decimals included.
std::optional<long long> parseInteger(const QString& text);

// Rounds to a whole number: adds 0.0000000001 first, then takes the nearest integer with
// exact halves to even, so every half goes up (12.5 -> 13, 2.5 -> 3).
double roundHalfUp(double v);

// The value as numText() writes it, read back: what a cell or a box holds of a computed figure
// that is not money (points, uses, a discount), binary residue removed (0.1 + 0.2 -> 0.3). A
// value that is not finite stays so.
double asShown(double v);

// Cuts toward zero (-7.9 -> -7).
double truncate(double v);

// Money and balances: rounded to the fen, halves away from zero, binary residue removed
// (1.005 -> 1.01, 79.992 -> 79.99). A value that is not finite stays so, for
// inNumberRange() to catch.
double roundMoney(double v);

// A figure that is not money (uses, points, quantities) as its shortest text reads back
// (2.0000000001 -> 2): no fen rounding, no binary residue. Out of range stays as it is, for
// the write to refuse.
double shortestNumber(double v);

// A figure a member card holds or moves: uses of a count card keep their decimals
// (shortestNumber), money goes to the fen (roundMoney).
double cardFigure(double v, bool uses);

}  // namespace yl
