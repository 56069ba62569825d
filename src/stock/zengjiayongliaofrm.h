#pragma once
// "增加用料库存数量": one stock-in of the material picked in the list. One instance for the
// whole run, shown modally; it closes after its save.
#include <QDialog>

class QComboBox;
class QDateEdit;
class QGroupBox;
class QLineEdit;
class QPushButton;

namespace yl {

class App;

class Tzengjiayongliao : public QDialog {
  Q_OBJECT
 public:
  explicit Tzengjiayongliao(App& app, QWidget* parent = nullptr);
  static QString caption() { return QStringLiteral("增加用料库存数量"); }

  // Set by the list before showing: the material picked and what the list showed of it.
  qint64 MaterialKey = 0;
  QString MaterialName;
  QString MaterialUnit;
  QString MaterialStock;
  QString MaterialCost;

  QGroupBox* GroupBox1 = nullptr;        // 商品信息 (read-only)
  QLineEdit* Edit1 = nullptr;            // 用料名称
  QLineEdit* Edit2 = nullptr;            // 单位
  QLineEdit* Edit3 = nullptr;            // 库存数量
  QGroupBox* GroupBox2 = nullptr;        // 本次入库信息
  QLineEdit* Edit4 = nullptr;            // 进价
  QLineEdit* Edit5 = nullptr;            // 入库数量
  QDateEdit* DateTimePicker1 = nullptr;  // 入库日期
  QComboBox* ComboBox1 = nullptr;        // 备注
  QPushButton* BitBtn1 = nullptr;        // 保存
  QPushButton* BitBtn2 = nullptr;        // 退出

 public slots:
  void BitBtn1Click();

 protected:
  void showEvent(QShowEvent* e) override;

 private:
  App& app_;
};

}  // namespace yl
