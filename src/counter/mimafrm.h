#pragma once
// The card password asked before a card pays. Lives for the whole run; each showing starts
// with an empty entry and both answers cleared, so the caller reads only what was just done.
#include <QDialog>
#include <QString>
#include <memory>

class QLineEdit;

namespace Ui {
class Tmima;
}

namespace yl {

class App;

class Tmima : public QDialog {
  Q_OBJECT
 public:
  explicit Tmima(App& app, QWidget* parent = nullptr);
  ~Tmima() override;

  // False on show; true once "确定" is pressed.
  bool Confirmed = false;
  // False on show; true when the administrator asked to switch the password check off.
  bool CancelVerification = false;
  // The password typed, trimmed, as "确定" left it.
  QString EnteredPassword;

  QLineEdit* Edit1() const;

 protected:
  void showEvent(QShowEvent* e) override;

 private slots:
  void BitBtn1Click();       // 确定
  void BitBtn2Click();       // 退出
  void SpeedButton1Click();  // 取消密码验证

 private:
  App& app_;
  std::unique_ptr<Ui::Tmima> ui;
};

}  // namespace yl
