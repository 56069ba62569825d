#pragma once
// "技师、助理提成统计": the commissions stored on the order lines, totalled per technician and
// per assistant over a range of intake dates, with the lines behind them. The administrator
// may overwrite one line's commission. One instance for the whole run, shown modally; each
// showing starts on the current month.
#include <QDialog>

class QDateEdit;
class QGroupBox;
class QMenu;
class QPushButton;

namespace yl {

class App;
class DataGrid;

class Ttichengtongji : public QDialog {
  Q_OBJECT
 public:
  explicit Ttichengtongji(App& app, QWidget* parent = nullptr);
  static QString caption() { return QStringLiteral("技师、助理提成统计"); }

  QDateEdit* DateTimePicker1 = nullptr;  // 从
  QDateEdit* DateTimePicker2 = nullptr;  // 到
  QPushButton* BitBtn1 = nullptr;        // 统计
  QPushButton* BitBtn2 = nullptr;        // 退出
  DataGrid* DBGridEh1 = nullptr;         // 技师提成统计
  DataGrid* DBGridEh2 = nullptr;         // 助理提成统计
  DataGrid* DBGridEh3 = nullptr;         // 提成明细
  QMenu* PopupMenu1 = nullptr;           // technician grid: 导出到EXCEL表格
  QMenu* PopupMenu2 = nullptr;           // assistant grid: 导出到EXCEL表格
  QMenu* PopupMenu3 = nullptr;  // detail grid: 导出到EXCEL表格, 修改技师提成, 修改助理提成

 public slots:
  void BitBtn1Click();
  void EditTechnicianClick();
  void EditAssistantClick();

 protected:
  void showEvent(QShowEvent* e) override;

 private:
  void overwrite(const QString& column, const QString& prompt);

  App& app_;
};

}  // namespace yl
