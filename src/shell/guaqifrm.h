#pragma once
// The away lock: blocks the program until the login password is typed again.
#include <QDialog>
#include <memory>

#include "platform/app.h"

namespace Ui {
class Tguaqi;
}

namespace yl {

class Tguaqi : public QDialog {
  Q_OBJECT
 public:
  explicit Tguaqi(App& app, QWidget* parent = nullptr);
  ~Tguaqi() override;
  bool locked() const { return locked_; }

 protected:
  void showEvent(QShowEvent* e) override;
  void closeEvent(QCloseEvent* e) override;
  void reject() override;

 private slots:
  void BitBtn1Click();  // 离开
  void BitBtn2Click();  // 取消
  void BitBtn3Click();  // 继续使用

 private:
  std::unique_ptr<Ui::Tguaqi> ui;
  App& app_;
  bool locked_ = false;
};

}  // namespace yl
