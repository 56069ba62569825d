#pragma once
// A combo box whose list is read afresh each time it drops down (addresses, member types,
// remarks typed in earlier entries), while the operator may type any text. In a window's .ui
// file: a QComboBox promoted to yl::RefillCombo (header "platform/refillcombo.h").
#include <QComboBox>
#include <functional>

namespace yl {

// Puts `items` in the combo's list in place of what it held, keeping the text in its box;
// nothing in the new list counts as chosen, and the combo tells no one of the change.
void refillKeepingText(QComboBox* combo, const QStringList& items);

class RefillCombo : public QComboBox {
  Q_OBJECT
 public:
  explicit RefillCombo(QWidget* parent = nullptr);
  // Where the list comes from; called on every drop-down.
  void setSource(std::function<QStringList()> source) { source_ = std::move(source); }
  // Reads the list now, keeping the typed text.
  void refill();
  void showPopup() override;

 private:
  std::function<QStringList()> source_;
};

}  // namespace yl
