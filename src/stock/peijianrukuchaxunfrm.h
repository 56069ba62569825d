#pragma once
// The goods stock-in query (menu item N21): the journal 商品入库记录 filtered by date and goods,
// with sums, the export, and the administrator's delete of one stock-in, which lowers the
// stock again. Made per use and shown modally; the window holds its own rows.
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

void openGoodsStockInQuery(App& app);

}  // namespace yl
