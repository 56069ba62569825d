#pragma once
// The two payment rules of the settings file: whether a card payment asks the card password
// (需要密码) and whether a card balance may go below zero (透支). Made once, shown modally by
// the menu and by the card payment.
#include <QDialog>

namespace Ui {
class Thuiyuancanshu;
}

namespace yl {

class App;

class Thuiyuancanshu : public QDialog {
  Q_OBJECT
 public:
  explicit Thuiyuancanshu(App& app, QWidget* parent = nullptr);
  ~Thuiyuancanshu() override;
  static QString caption() { return QStringLiteral("会员密码验证、卡内金额透支设置"); }

  Ui::Thuiyuancanshu* ui;

 public slots:
  void BitBtn1Click();  // 保存

 protected:
  void showEvent(QShowEvent* e) override;

 private:
  App& app_;
};

// Shows the one payment-rules window modally (the menu item, and a card payment whose password
// check the administrator cancelled); the caller reads the settings again afterwards.
void openPaymentRules(App& app);

}  // namespace yl
