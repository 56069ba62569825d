#include "platform/refillcombo.h"

#include <QSignalBlocker>

namespace yl {

void refillKeepingText(QComboBox* combo, const QStringList& items) {
  const QSignalBlocker block(combo);
  const QString typed = combo->currentText();
  combo->clear();
  combo->addItems(items);
  combo->setCurrentIndex(-1);
  combo->setEditText(typed);
}

RefillCombo::RefillCombo(QWidget* parent) : QComboBox(parent) {
  setEditable(true);
  setInsertPolicy(QComboBox::NoInsert);
}

void RefillCombo::refill() {
  if (source_) refillKeepingText(this, source_());
}

void RefillCombo::showPopup() {
  refill();
  QComboBox::showPopup();
}

}  // namespace yl
