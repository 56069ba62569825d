#pragma once
// Runs an action when the operator picks an entry from an editable combo's drop-down list.
// Such a combo also reports "activated" when the focus leaves it while its typed text
// matches an entry; that is no choice, and must neither move the focus nor run the action.
// The object is the combo's child: `new ListChoice(combo, action)` and it lives as long.
#include <QObject>
#include <functional>

class QComboBox;

namespace yl {

class ListChoice : public QObject {
 public:
  ListChoice(QComboBox* combo, std::function<void()> action);

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  std::function<void()> action_;
  bool armed_ = false;
};

}  // namespace yl
