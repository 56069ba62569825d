#pragma once
// A combo box that tells its window just before its list drops down, so the window can
// refill the list with what the database holds at that moment (addresses, member types).
// In a window's .ui file: a QComboBox promoted to yl::DropDownCombo.
#include <QComboBox>

namespace yl {

class DropDownCombo : public QComboBox {
  Q_OBJECT
 public:
  using QComboBox::QComboBox;
  void showPopup() override {
    emit aboutToDropDown();
    QComboBox::showPopup();
  }

 signals:
  void aboutToDropDown();
};

}  // namespace yl
