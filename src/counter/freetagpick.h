#pragma once
// The free-tag choice of the hand-out window's "选择或修改牌号": the free tags in list order,
// one chosen by a click; "" when the list is closed without a choice.
#include <QDialog>
#include <QString>

class QListWidget;

namespace yl {

class App;

class FreeTagPick : public QDialog {
  Q_OBJECT
 public:
  explicit FreeTagPick(App& app, QWidget* parent = nullptr);
  QString PickedValue;
  QListWidget* ListView1 = nullptr;
};

// Shows the free tags and returns the trimmed choice ("" without one).
QString PickFreeTag(App& app, QWidget* owner);

}  // namespace yl
