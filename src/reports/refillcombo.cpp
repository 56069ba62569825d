/*
 * An editable combo box that reloads its items from the source function before each drop-down and
 * keeps the typed text.
 */
#include "reports/refillcombo.h"

#include <QLineEdit>

namespace yl {

RefillCombo::RefillCombo(QWidget* parent) : QComboBox(parent) {
  setEditable(true);
  setInsertPolicy(QComboBox::NoInsert);
}

void RefillCombo::refill() {
  if (!source_) return;
  const QString typed = currentText();
  const QStringList items = source_();
  clear();
  addItems(items);
  // No item stays selected, and the typed text is put back over the new list.
  setCurrentIndex(-1);
  setEditText(typed);
}

void RefillCombo::showPopup() {
  refill();
  QComboBox::showPopup();
}

}  // namespace yl
