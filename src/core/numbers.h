#pragma once
// Numbers as the counter shows them: typed as text, parsed when used, written back short.
#include <QString>
#include <optional>

namespace yl {

// Shortest decimal text with at most 15 significant digits; whole numbers carry no point
// (22.5, 20, 0.35). Never uses an exponent.
QString numText(double v);

// A typed decimal ("12", "-3.5", ".5", " 7 "); nullopt for empty or malformed text.
std::optional<double> parseNumber(const QString& text);

// Whole number from text ("3", " 12 "); nullopt for anything else, decimals included.
std::optional<long long> parseInteger(const QString& text);

// Rounds to a whole number: adds 0.0000000001 first, then takes the nearest integer with
// exact halves to even, so every half goes up (12.5 -> 13, 2.5 -> 3).
double roundHalfUp(double v);

// Cuts toward zero (-7.9 -> -7).
double truncate(double v);

// Money and balances written to the database: two decimals, binary residue removed.
double roundMoney(double v);

}  // namespace yl
