#include "platform/moneyfield.h"

#include <QLineEdit>

#include "core/numbers.h"

namespace yl {

std::optional<double> readMoney(QLineEdit* edit) {
  const auto typed = parseNumber(edit->text());
  if (!typed) return std::nullopt;
  const double money = roundMoney(*typed);
  // Only a changed figure is rewritten: "12.50" stays as the operator typed it.
  if (money != *typed) edit->setText(numText(money));
  return money;
}

void roundMoneyOnLeave(QLineEdit* edit) {
  QObject::connect(edit, &QLineEdit::editingFinished, edit, [edit] { readMoney(edit); });
}

}  // namespace yl
