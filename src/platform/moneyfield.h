#pragma once
// An amount of money in its box: read to the fen, and the box then shows the figure read, so
// what the operator sees is what is stored, printed and sent.
#include <optional>

class QLineEdit;

namespace yl {

// The box's amount rounded to the fen (parseMoney); when rounding changed the figure
// ("12.345"), the box is given the figure read ("12.35"). nullopt for text that is no amount
// or beyond the program's bound; the box keeps what was typed then.
std::optional<double> readMoney(QLineEdit* edit);

// Rounds the box's amount to the fen each time the operator leaves it, so a fraction of a fen
// is seen gone before anything is saved. Text that is no amount is left for the save to refuse.
void roundMoneyOnLeave(QLineEdit* edit);

}  // namespace yl
