#pragma once
// Points switched on or off, the two ratios, the referral reward and the rounding rule, kept
// in the one row of 会员参数. Made once, shown modally by the menu.
#include <QDialog>

namespace Ui {
class Tjifencanshu;
}

namespace yl {

class App;

class Tjifencanshu : public QDialog {
  Q_OBJECT
 public:
  explicit Tjifencanshu(App& app, QWidget* parent = nullptr);
  ~Tjifencanshu() override;
  static QString caption() { return QStringLiteral("会员积分比例设置"); }

  Ui::Tjifencanshu* ui;

 public slots:
  void BitBtn19Click();  // 保存

 protected:
  void showEvent(QShowEvent* e) override;

 private:
  App& app_;
};

}  // namespace yl
