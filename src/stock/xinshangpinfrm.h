#pragma once
// New goods: an item with its first stock-in. Made once and kept; the stock list shows it.
// It stays open after each save for the next item.
#include <QDialog>

class QComboBox;
class QDateEdit;
class QLineEdit;
class QPushButton;

namespace yl {

class App;

class Txinshangpin : public QDialog {
  Q_OBJECT
 public:
  explicit Txinshangpin(App& app, QWidget* parent = nullptr);
  static QString caption() { return QStringLiteral("增加新商品"); }

  QLineEdit* Edit1 = nullptr;  // 商品编号(条形码)
  QDateEdit* DateTimePicker1 = nullptr;
  QLineEdit* Edit2 = nullptr;      // 商品名称
  QComboBox* ComboBox1 = nullptr;  // 单位
  QLineEdit* Edit3 = nullptr;      // 进价
  QLineEdit* Edit4 = nullptr;      // 售价
  QLineEdit* Edit5 = nullptr;      // 入库数量
  QComboBox* ComboBox2 = nullptr;  // 备注
  QPushButton* BitBtn1 = nullptr;  // 保存
  QPushButton* BitBtn2 = nullptr;  // 退出

 public slots:
  void BitBtn1Click();
  void Edit1Exit();  // the duplicate check when the code is left

 protected:
  void showEvent(QShowEvent* e) override;

 private:
  void clearFields();
  App& app_;
};

}  // namespace yl
