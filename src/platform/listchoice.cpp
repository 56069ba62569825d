#include "platform/listchoice.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QEvent>
#include <QTimer>

namespace yl {

ListChoice::ListChoice(QComboBox* combo, std::function<void()> action)
    : QObject(combo), action_(std::move(action)) {
  combo->view()->installEventFilter(this);
  connect(combo, &QComboBox::activated, this, [this] {
    if (!armed_) return;
    armed_ = false;
    action_();
  });
}

bool ListChoice::eventFilter(QObject*, QEvent* e) {
  if (e->type() == QEvent::Show) armed_ = true;
  // The choice is reported right after the list closes, in the same call.
  if (e->type() == QEvent::Hide) QTimer::singleShot(0, this, [this] { armed_ = false; });
  return false;
}

}  // namespace yl
