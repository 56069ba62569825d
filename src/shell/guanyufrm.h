#pragma once
// The about box (menu 关于本系统): any click on it, its labels or its button closes it.
#include <QDialog>
#include <memory>

#include "platform/app.h"

namespace Ui {
class Tguanyu;
}

namespace yl {

class Tguanyu : public QDialog {
  Q_OBJECT
 public:
  explicit Tguanyu(App& app, QWidget* parent = nullptr);
  ~Tguanyu() override;

 protected:
  void mouseReleaseEvent(QMouseEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  std::unique_ptr<Ui::Tguanyu> ui;
};

}  // namespace yl
