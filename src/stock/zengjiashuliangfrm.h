#pragma once
// Stock-in of an existing item: the stock list puts the code into Edit6 and shows it; the
// code is looked up as the window opens and whenever the code box is left. Made once and
// kept; it stays open after each save for the next code.
#include <QDialog>

class QComboBox;
class QDateEdit;
class QLineEdit;
class QPushButton;

namespace yl {

class App;

class Tzengjiashuliang : public QDialog {
  Q_OBJECT
 public:
  explicit Tzengjiashuliang(App& app, QWidget* parent = nullptr);
  static QString caption() { return QStringLiteral("增加商品库存数量"); }

  QLineEdit* Edit6 = nullptr;      // the code to look up
  QLineEdit* Edit1 = nullptr;      // the code found (read-only)
  QLineEdit* Edit2 = nullptr;      // 商品名称
  QComboBox* ComboBox1 = nullptr;  // 单位
  QLineEdit* Edit3 = nullptr;      // 进价 of this delivery
  QLineEdit* Edit4 = nullptr;      // 售价 from now on
  QLineEdit* Edit5 = nullptr;      // 入库数量
  QDateEdit* DateTimePicker1 = nullptr;
  QComboBox* ComboBox2 = nullptr;       // 备注
  QPushButton* SpeedButton2 = nullptr;  // 保存
  QPushButton* SpeedButton1 = nullptr;  // 退出

 public slots:
  void SpeedButton2Click();
  void Edit6Exit();  // the lookup

 protected:
  void showEvent(QShowEvent* e) override;

 private:
  void clearFields();  // every field but the code box
  App& app_;
};

}  // namespace yl
