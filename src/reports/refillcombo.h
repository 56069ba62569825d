#pragma once
// A combo box whose list is read afresh each time it drops down (the names typed in earlier
// entries), while the operator may type any text. In a window's .ui file: a QComboBox
// promoted to yl::RefillCombo (header "reports/refillcombo.h").
#include <QComboBox>
#include <functional>

namespace yl {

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
