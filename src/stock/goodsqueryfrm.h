#pragma once
// The two goods journal queries: sales (商品销售记录, menu item N52) and stock-ins
// (商品入库记录, menu item N21). Both filter by date and goods, show sums in the footer,
// export the grid and let the administrator delete one row, reversing what it did. Made per
// use and shown modally; each window holds its own rows.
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

 public slots:
  void BitBtn4Click();
  void BitBtn2Click();
  void BitBtn3Click();

 protected:
  void showEvent(QShowEvent* e) override;

 private:
  QueryFilter filter() const;
  App& app_;
};

class Tpeijianrukuchaxun : public QDialog {
  Q_OBJECT
 public:
  explicit Tpeijianrukuchaxun(App& app, QWidget* parent = nullptr);
  static QString caption() { return QStringLiteral("商品入库记录查询"); }

  QDateEdit* DateTimePicker1 = nullptr;
  QDateEdit* DateTimePicker2 = nullptr;
  QCheckBox* CheckBox1 = nullptr;
  QComboBox* ComboBox1 = nullptr;
  QPushButton* BitBtn4 = nullptr;  // 查询
  QPushButton* BitBtn2 = nullptr;  // 删除入库记录
  QPushButton* BitBtn3 = nullptr;  // 导出到EXCEL
  QPushButton* BitBtn1 = nullptr;  // 退出
  DataGrid* DBGridEh1 = nullptr;
  QMenu* PopupMenu1 = nullptr;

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
void openGoodsStockInQuery(App& app);

}  // namespace yl
