#pragma once
// The goods stock list: every item with its prices and quantity, the stock totals, search,
// new goods, stock-in, edit, delete, export and the way to the sale. Made per use and shown
// modally (menu item N51).
#include <QDialog>

class QLineEdit;
class QMenu;
class QPushButton;

namespace yl {

class App;
class DataGrid;

class Tpeijiankucun : public QDialog {
  Q_OBJECT
 public:
  explicit Tpeijiankucun(App& app, QWidget* parent = nullptr);
  static QString caption() { return QStringLiteral("商品库存管理"); }

  QLineEdit* Edit3 = nullptr;      // search
  QPushButton* BitBtn9 = nullptr;  // 显示全部商品
  QPushButton* BitBtn4 = nullptr;  // 增加新商品
  QPushButton* BitBtn5 = nullptr;  // 已有商品增加库存数量
  QPushButton* BitBtn8 = nullptr;  // 修改商品信息
  QPushButton* BitBtn1 = nullptr;  // 删除库存商品
  QPushButton* BitBtn3 = nullptr;  // 导出到EXCEL
  QPushButton* BitBtn6 = nullptr;  // 进入商品销售
  QLineEdit* Edit1 = nullptr;      // 合计进价(元)
  QLineEdit* Edit2 = nullptr;      // 合计售价(元)
  QPushButton* BitBtn7 = nullptr;  // 刷新
  QPushButton* BitBtn2 = nullptr;  // 退出
  DataGrid* DBGridEh1 = nullptr;
  QMenu* PopupMenu1 = nullptr;

 public slots:
  void Edit3Change();
  void BitBtn4Click();
  void BitBtn5Click();
  void BitBtn8Click();
  void BitBtn1Click();
  void BitBtn3Click();
  void BitBtn6Click();
  void BitBtn7Click();

 protected:
  void showEvent(QShowEvent* e) override;

 private:
  // Runs the search in force again, keeping the picked item current, and the totals.
  void refresh();
  App& app_;
  QString where_;
  QVariantList values_;
};

// Opens the stock list for one use (menu item N51).
void openGoodsStock(App& app);

}  // namespace yl
