#pragma once
// "欠款统一结账": every unpaid line, handed out or not, found by date range and one field, and
// collected in cash or from one member card through the arrears panel. Made per use and shown
// modally; it opens with every unpaid line listed.
#include <QDialog>
#include <QString>

#include "core/sql.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;

namespace yl {

class App;
class ArrearsPanel;
class CheckListView;

class Tqiankuanjiezhang : public QDialog {
  Q_OBJECT
 public:
  explicit Tqiankuanjiezhang(App& app, QWidget* parent = nullptr);
  static QString caption() { return QStringLiteral("欠款统一结账"); }

  QDateEdit* DateTimePicker1 = nullptr;  // 从
  QDateEdit* DateTimePicker2 = nullptr;  // 到
  QCheckBox* CheckBox2 = nullptr;        // 显示全部日期
  QComboBox* ComboBox1 = nullptr;        // the field
  QLineEdit* Edit1 = nullptr;            // the value
  QCheckBox* CheckBox3 = nullptr;        // 显示全部其他条件
  QPushButton* BitBtn1 = nullptr;        // 查询欠款信息
  QPushButton* BitBtn2 = nullptr;        // 补收欠款
  QPushButton* BitBtn3 = nullptr;        // 退出
  QDateEdit* DateTimePicker3 = nullptr;  // 结账日期
  QLabel* Label3 = nullptr;              // the amount owed by the ticked lines
  CheckListView* ListView1 = nullptr;
  ArrearsPanel* Panel = nullptr;

 public slots:
  void BitBtn1Click();  // 查询欠款信息
  void BitBtn2Click();  // 补收欠款
  void ListView1Click();

 protected:
  void showEvent(QShowEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  void done(int r) override;

 private:
  // The column the field combo names and the value it must equal, or none (after an error
  // box) for a field that is no column of the order lines or an order number that is no number.
  std::optional<std::pair<QString, QVariant>> fieldCondition();
  void placePanel();
  void readWidths();
  void writeWidths();

  App& app_;
};

}  // namespace yl
