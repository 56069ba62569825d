#pragma once
// The same number of points to every member at once (negative takes them off); no journal
// row. Made once, shown modally after the menu item's three questions.
#include <QDialog>

namespace Ui {
class Tsongjifen;
}

namespace yl {

class App;

class Tsongjifen : public QDialog {
  Q_OBJECT
 public:
  explicit Tsongjifen(App& app, QWidget* parent = nullptr);
  ~Tsongjifen() override;
  static QString caption() { return QStringLiteral("全部会员赠送积分"); }

  Ui::Tsongjifen* ui;

 public slots:
  void BitBtn1Click();  // 确定

 protected:
  void showEvent(QShowEvent* e) override;

 private:
  App& app_;
};

}  // namespace yl
