#pragma once
// The member changes the card password, proving the old one; a child of the main window.
#include <QPoint>
#include <QWidget>

namespace Ui {
class Tkamimaxiugai;
}

namespace yl {

class App;

class Tkamimaxiugai : public QWidget {
  Q_OBJECT
 public:
  explicit Tkamimaxiugai(App& app, QWidget* parent = nullptr);
  ~Tkamimaxiugai() override;
  static QString caption() { return QStringLiteral("会员卡密码修改"); }
  static QPoint place() { return {450, 0}; }

  Ui::Tkamimaxiugai* ui;

 public slots:
  void Edit1Exit();     // leaving the card: loads the member or refuses the card
  void BitBtn1Click();  // 确定

 protected:
  void showEvent(QShowEvent* e) override;

 private:
  void clearAll();
  App& app_;
};

}  // namespace yl
