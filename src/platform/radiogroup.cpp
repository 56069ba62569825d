/*
 * Builds one radio button per item into a grid and keeps them in an exclusive button group whose
 * ids are the item indices. Every setItems or setColumns rebuilds all buttons, carrying the
 * checked index over while it still exists. Checking a button emits itemIndexChanged and points
 * the group's focus proxy at it.
 */
#include "platform/radiogroup.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QRadioButton>

namespace yl {

RadioGroup::RadioGroup(QWidget* parent)
    : QGroupBox(parent), group_(new QButtonGroup(this)), grid_(new QGridLayout(this)) {
  group_->setExclusive(true);
  connect(group_, &QButtonGroup::idToggled, this, [this](int id, bool on) {
    if (!on) return;
    followFocus();
    emit itemIndexChanged(id);
  });
}

void RadioGroup::setItems(const QStringList& items) {
  items_ = items;
  rebuild();
}

void RadioGroup::setColumns(int columns) {
  columns_ = std::max(1, columns);
  rebuild();
}

void RadioGroup::rebuild() {
  const int keep = itemIndex();
  for (QAbstractButton* b : group_->buttons()) {
    group_->removeButton(b);
    delete b;
  }
  // Rows are the items divided by the columns, rounded up: 5 items in 2 columns give 3 rows, items
  // 0 to 2 filling column 0 and items 3 and 4 column 1.
  const int rows = (int(items_.size()) + columns_ - 1) / columns_;
  for (int i = 0; i < items_.size(); ++i) {
    auto* b = new QRadioButton(items_[i], this);
    b->setObjectName(objectName() + QStringLiteral("_%1").arg(i));
    group_->addButton(b, i);
    grid_->addWidget(b, i % std::max(1, rows), i / std::max(1, rows));  // filled column by column
  }
  // The old index is checked again when it still names a button, which emits itemIndexChanged;
  // otherwise no button is checked.
  setItemIndex(keep);
  followFocus();
}

int RadioGroup::itemIndex() const {
  return group_->checkedId();
}

void RadioGroup::setItemIndex(int index) {
  if (QAbstractButton* b = group_->button(index)) {
    b->setChecked(true);
    return;
  }
  // No choice at all: an exclusive group has to let go for a moment.
  if (QAbstractButton* checked = group_->checkedButton()) {
    group_->setExclusive(false);
    checked->setChecked(false);
    group_->setExclusive(true);
  }
}

QRadioButton* RadioGroup::button(int index) const {
  return qobject_cast<QRadioButton*>(group_->button(index));
}

void RadioGroup::followFocus() {
  // Focusing the group focuses its chosen item, as the keyboard expects.
  QAbstractButton* target = group_->checkedButton();
  if (!target && !group_->buttons().isEmpty()) target = group_->buttons().first();
  setFocusProxy(target);
}

}  // namespace yl
