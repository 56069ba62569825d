#pragma once
// The goods sales query (menu item N52): the journal 商品销售记录 filtered by date, goods,
// customer and payment, with sums and the profit of the rows shown, the export, and the
// administrator's delete of one sale line, which gives the goods, the money and the points
// back. Made per use and shown modally; the window holds its own rows.
#include <QDialog>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QMenu;
class QPushButton;

namespace yl {

class App;
class DataGrid;
class QueryFilter;
class RadioGroup;

class Tpeijianxiaoshouchaxun : public QDialog {
  Q_OBJECT
 public:
  explicit Tpeijianxiaoshouchaxun(App& app, QWidget* parent = nullptr);
  static QString caption() { return QStringLiteral("商品销售记录查询"); }

  QDateEdit* DateTimePicker1 = nullptr;
  QDateEdit* DateTimePicker2 = nullptr;
  QCheckBox* CheckBox1 = nullptr;     // 查询全部日期
  QComboBox* ComboBox1 = nullptr;     // goods
  QComboBox* ComboBox2 = nullptr;     // customer
  RadioGroup* RadioGroup1 = nullptr;  // 付款方式
  QLineEdit* Edit1 = nullptr;         // 利润(元)
  QPushButton* BitBtn4 = nullptr;     // 查询
  QPushButton* BitBtn2 = nullptr;     // 删除商品销售记录
  QPushButton* BitBtn3 = nullptr;     // 导出到EXCEL
  QPushButton* BitBtn1 = nullptr;     // 退出
  DataGrid* DBGridEh1 = nullptr;
  QMenu* PopupMenu1 = nullptr;

  // The conditions the controls stand for now; 查询 lists goodsSalesLines of it with its sums.
  QueryFilter filter() const;

 public slots:
  void BitBtn4Click();
  void BitBtn2Click();
  void BitBtn3Click();

 protected:
  void showEvent(QShowEvent* e) override;

 private:
  App& app_;
};

void openGoodsSalesQuery(App& app);

}  // namespace yl
