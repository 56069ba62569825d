/*
 * Refills a combo's list from its source on each drop-down, with the combo's signals blocked
 * during the refill and the typed text put back afterwards.
 */
#include "platform/refillcombo.h"

#include <QSignalBlocker>

namespace yl {

void refillKeepingText(QComboBox* combo, const QStringList& items, RefillChoice choice) {
  const QSignalBlocker block(combo);
  const QString typed = combo->currentText();
  combo->clear();
  combo->addItems(items);
  combo->setCurrentIndex(choice == RefillChoice::First && !items.isEmpty() ? 0 : -1);
  combo->setEditText(typed);
}

RefillCombo::RefillCombo(QWidget* parent) : QComboBox(parent) {
  setEditable(true);
  // NoInsert keeps typed text out of the list, which only the source fills.
  setInsertPolicy(QComboBox::NoInsert);
}

void RefillCombo::refill() {
  if (source_) refillKeepingText(this, source_(), choice_);
}

void RefillCombo::showPopup() {
  refill();
  QComboBox::showPopup();
}

}  // namespace yl
