#pragma once
// "修改库存用料信息": name, unit and purchase price of the material picked in the list. One
// instance for the whole run, shown modally; it closes after its save.
#include <QDialog>

class QComboBox;
class QLineEdit;
class QPushButton;

namespace yl {

class App;

class Txiugaiyongliao : public QDialog {
  Q_OBJECT
 public:
  explicit Txiugaiyongliao(App& app, QWidget* parent = nullptr);
  static QString caption() { return QStringLiteral("修改库存用料信息"); }

  qint64 MaterialKey = 0;  // 编号 of the material picked, set by the list with the fields

  QLineEdit* Edit1 = nullptr;      // 用料名称
  QComboBox* ComboBox1 = nullptr;  // 单位
  QLineEdit* Edit2 = nullptr;      // 进价
  QPushButton* BitBtn1 = nullptr;  // 保存
  QPushButton* BitBtn2 = nullptr;  // 退出

 public slots:
  void BitBtn1Click();

 protected:
  void showEvent(QShowEvent* e) override;

 private:
  App& app_;
};

}  // namespace yl
