#pragma once
// "业务员业绩汇总报表": what each salesperson brought in over a period — order lines, new-card
// charges, charges of existing cards and goods sales — in four summaries, and the rows behind
// each in a detail window of its own. Made per use and shown modally.
#include <QDialog>

#include "platform/filter.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QMenu;
class QPushButton;
class QToolButton;

namespace yl {

class App;
class DataGrid;

class Tyiji : public QDialog {
  Q_OBJECT
 public:
  explicit Tyiji(App& app, QWidget* parent = nullptr);
  static QString caption() { return QStringLiteral("业务员业绩汇总报表"); }

  // The conditions in force for a source whose date column is `dateColumn` (收衣日期 for order
  // lines, 日期 for the others): the period unless "查询全部日期", the salesperson unless
  // "查询全部业务员".
  QueryFilter conditions(const QString& dateColumn) const;

  QDateEdit* DateTimePicker1 = nullptr;  // 日期从
  QDateEdit* DateTimePicker2 = nullptr;  // 到
  QCheckBox* CheckBox1 = nullptr;        // 查询全部日期
  QComboBox* ComboBox1 = nullptr;        // salesperson
  QCheckBox* CheckBox2 = nullptr;        // 查询全部业务员
  QPushButton* BitBtn1 = nullptr;        // 汇总查询
  QToolButton* BitBtn3 = nullptr;        // 查询明细, with its drop-down
  QPushButton* BitBtn2 = nullptr;        // 退出
  QMenu* PopupMenu1 = nullptr;           // the four detail entries N1, N2, N4, N3
  DataGrid* DBGridEh1 = nullptr;         // 业务员营业汇总报表
  DataGrid* DBGridEh2 = nullptr;         // 业务员办理新卡汇总报表
  DataGrid* DBGridEh4 = nullptr;         // 业务员旧卡充值汇总报表
  DataGrid* DBGridEh3 = nullptr;         // 业务员商品销售汇总报表

 public slots:
  void BitBtn1Click();
  void N1Click();
  void N2Click();
  void N4Click();
  void N3Click();

 protected:
  void showEvent(QShowEvent* e) override;

 private:
  void exportSummary(DataGrid* grid, const QString& name);

  App& app_;
};

}  // namespace yl
