#pragma once
// The logged-in operator changes the own login password; an MDI child.
#include <QWidget>
#include <memory>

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
  static QString caption() { return QStringLiteral("操作人员登录密码修改"); }
  static QPoint place() { return {450, 0}; }

 protected:
  void showEvent(QShowEvent* e) override;

 private slots:
  void BitBtn1Click();  // 保存
  void BitBtn2Click();  // 退出

 private:
  std::unique_ptr<Ui::Txiugaimima> ui;
  App& app_;
};

}  // namespace yl
