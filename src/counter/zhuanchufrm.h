#pragma once
// "物品送工厂处理/返回": the items still in the shop (send mode) or at the workshop (return
// mode), ticked and marked sent or back in one transaction. Made once and kept; shown modally
// by its menu item and tool button. A sent batch prints its transfer note when asked.
#include <QDialog>
#include <QString>

#include "core/sql.h"

class QDateEdit;
class QPushButton;
class QGroupBox;

namespace yl {

class App;
class CheckListView;
class RadioGroup;

class Tzhuanchu : public QDialog {
  Q_OBJECT
 public:
  explicit Tzhuanchu(App& app, QWidget* parent = nullptr);
  static QString caption() { return QStringLiteral("物品送工厂处理/返回"); }

  RadioGroup* RadioGroup1 = nullptr;  // 请选择: 0 send, 1 return
  QDateEdit* DateTimePicker1 = nullptr;
  QDateEdit* DateTimePicker2 = nullptr;
  QPushButton* BitBtn4 = nullptr;       // 查找
  QPushButton* BitBtn3 = nullptr;       // 显示全部
  QPushButton* BitBtn1 = nullptr;       // 确定送工厂 / 确定返回
  QPushButton* BitBtn2 = nullptr;       // 退出
  QPushButton* SpeedButton1 = nullptr;  // 送工厂处理功能说明
  QGroupBox* GroupBox2 = nullptr;
  CheckListView* DBAdvListView1 = nullptr;

  bool returnMode() const;

 public slots:
  void BitBtn4Click();  // 查找
  void BitBtn3Click();  // 显示全部
  void BitBtn1Click();  // 确定转出/转回
  void SpeedButton1Click();
  void RadioGroup1Click();

 protected:
  void showEvent(QShowEvent* e) override;
  void done(int r) override;

 private:
  void runQuery(bool byDate);
  void readWidths();
  void writeWidths();

  App& app_;
  bool lastByDate_ = true;
  bool showing_ = false;
};

}  // namespace yl
