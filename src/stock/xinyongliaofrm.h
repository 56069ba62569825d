#pragma once
// "增加新用料": a new material with its first stock-in. One instance for the whole run, shown
// modally; it stays open after a save for the next material.
#include <QDialog>

class QComboBox;
class QDateEdit;
class QLineEdit;
class QPushButton;

namespace yl {

class App;

class Txinyongliao : public QDialog {
  Q_OBJECT
 public:
  explicit Txinyongliao(App& app, QWidget* parent = nullptr);
  static QString caption() { return QStringLiteral("增加新用料"); }

  QLineEdit* Edit1 = nullptr;            // 用料名称
  QComboBox* ComboBox1 = nullptr;        // 单位
  QLineEdit* Edit2 = nullptr;            // 进价
  QLineEdit* Edit3 = nullptr;            // 入库数量
  QComboBox* ComboBox2 = nullptr;        // 备注
  QDateEdit* DateTimePicker1 = nullptr;  // 入库日期
  QPushButton* BitBtn1 = nullptr;        // 保存
  QPushButton* BitBtn2 = nullptr;        // 退出

 public slots:
  void BitBtn1Click();

 protected:
  void showEvent(QShowEvent* e) override;

 private:
  void refuse(const QString& text, QWidget* focus);

  App& app_;
};

}  // namespace yl
