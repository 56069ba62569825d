#pragma once
// A combo box whose list is read afresh each time it drops down (addresses, member types,
// remarks typed in earlier entries), while the operator may type any text. In a window's .ui
// file: a QComboBox promoted to yl::RefillCombo (header "platform/refillcombo.h").
#include <QComboBox>
#include <functional>

namespace yl {

// What counts as chosen in a refilled list, under the text kept in the box: nothing, or the
// list's first entry (the list then opens on it, and Enter there takes it).
enum class RefillChoice { None, First };

// Puts `items` in the combo's list in place of what it held, keeping the text in its box;
// the combo tells no one of the change.
void refillKeepingText(QComboBox* combo, const QStringList& items, RefillChoice choice = RefillChoice::None);

class RefillCombo : public QComboBox {
  Q_OBJECT
 public:
  explicit RefillCombo(QWidget* parent = nullptr);
  // Where the list comes from; called on every drop-down.
  void setSource(std::function<QStringList()> source, RefillChoice choice = RefillChoice::None) {
    source_ = std::move(source);
    choice_ = choice;
  }
  // Reads the list now, keeping the typed text.
  void refill();
  void showPopup() override;

 private:
  std::function<QStringList()> source_;
  RefillChoice choice_ = RefillChoice::None;
};

}  // namespace yl
