#pragma once
// Edit of a goods item's name, unit and prices (administrator). Made once and kept; the stock
// list fills the fields and shows it; it closes after its save.
#include <QDialog>

class QComboBox;
class QLineEdit;
class QPushButton;

namespace yl {

class App;

class Txiugaikucun : public QDialog {
  Q_OBJECT
 public:
  explicit Txiugaikucun(App& app, QWidget* parent = nullptr);
  static QString caption() { return QStringLiteral("修改库存商品信息"); }

  QLineEdit* Edit1 = nullptr;  // 商品编号(条形码), read-only
  QLineEdit* Edit2 = nullptr;  // 商品名称
  QComboBox* ComboBox1 = nullptr;
  QLineEdit* Edit3 = nullptr;  // 进价
  QLineEdit* Edit4 = nullptr;  // 售价
  QPushButton* BitBtn1 = nullptr;
  QPushButton* BitBtn2 = nullptr;

 public slots:
  void BitBtn1Click();

 protected:
  void showEvent(QShowEvent* e) override;

 private:
  App& app_;
};

}  // namespace yl
