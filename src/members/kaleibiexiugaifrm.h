#pragma once
// The two discounts of a member type, carried to every member of the type. Made once and
// reused; the list fills it before showing it.
#include <QDialog>

namespace Ui {
class Tkaleibiexiugai;
}

namespace yl {

class App;

class Tkaleibiexiugai : public QDialog {
  Q_OBJECT
 public:
  explicit Tkaleibiexiugai(App& app, QWidget* parent = nullptr);
  ~Tkaleibiexiugai() override;
  static QString caption() { return QStringLiteral("会员类型修改"); }

  Ui::Tkaleibiexiugai* ui;

  // Fills the window with a type's row before it is shown.
  void setType(const QString& name, const QString& discount, const QString& goodsDiscount);

 public slots:
  void BitBtn1Click();  // 保存

 protected:
  void showEvent(QShowEvent* e) override;

 private:
  App& app_;
};

}  // namespace yl
