#pragma once
// The logged-in operator changes the own login password; an MDI child.
#include <QWidget>

#include "platform/app.h"

namespace Ui {
class Txiugaimima;
}

namespace yl {

class Txiugaimima : public QWidget {
  Q_OBJECT
 public:
  explicit Txiugaimima(App& app, QWidget* parent = nullptr);
  ~Txiugaimima() override;
  static QPoint place() { return {450, 0}; }

  Ui::Txiugaimima* ui;

 public slots:
  void BitBtn1Click();  // 保存
  void BitBtn2Click();  // 退出

 protected:
  void showEvent(QShowEvent* e) override;

 private:
  App& app_;
};

}  // namespace yl
