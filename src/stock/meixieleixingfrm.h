#pragma once
// The price list: every item the counter can take in, with search, new, edit, deletes, the
// discount switch, the Excel import and the export. Made per use and shown modally.
#include <QDialog>

class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QToolButton;
class QGroupBox;
class QAction;

namespace yl {

class App;
class DataGrid;

class Tmeixieleixing : public QDialog {
  Q_OBJECT
 public:
  explicit Tmeixieleixing(App& app, QWidget* parent = nullptr);
  static QString caption() { return QStringLiteral("设置服务项目-价格"); }

  // Runs the current search again (after a change made elsewhere), keeping the current item.
  void reload();

  QGroupBox* GroupBox1 = nullptr;        // 操作导航
  QPushButton* BitBtn1 = nullptr;        // 新增
  QPushButton* BitBtn2 = nullptr;        // 修改
  QToolButton* RzMenuButton1 = nullptr;  // 删除, with its drop-down
  QPushButton* BitBtn3 = nullptr;        // 从EXCEL批量导入
  QPushButton* BitBtn4 = nullptr;        // 导出到EXCEL
  QPushButton* BitBtn5 = nullptr;        // 显示全部
  QPushButton* BitBtn6 = nullptr;        // 退出
  QLineEdit* Edit1 = nullptr;            // search
  DataGrid* DBGridEh1 = nullptr;
  QMenu* PopupMenu1 = nullptr;  // the grid's pop-up
  QMenu* PopupMenu2 = nullptr;  // the drop-down of 删除

 public slots:
  void BitBtn1Click();
  void BitBtn2Click();
  void BitBtn3Click();
  void BitBtn4Click();
  void BitBtn5Click();
  void Edit1Change();
  void DeleteCurrentClick();
  void DeleteAllClick();
  void DiscountClick(bool discount);

 protected:
  void showEvent(QShowEvent* e) override;

 private:
  void load(const QString& sql, const QVariantList& values);

  App& app_;
  QString sql_;
  QVariantList values_;
};

// Opens the price list for one use (menu item N13).
void openPriceList(App& app);

}  // namespace yl
