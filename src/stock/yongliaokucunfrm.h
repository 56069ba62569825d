#pragma once
// The material list "用料库存管理": every material with its stock, the stock's purchase value,
// the search, and the way into the new-material, stock-in and edit windows, the delete, the
// export and the material issue. One instance for the whole run, shown modally.
#include <QDialog>
#include <QVariant>

class QGroupBox;
class QLineEdit;
class QMenu;
class QPushButton;

namespace yl {

class App;
class DataGrid;

class Tyongliaokucun : public QDialog {
  Q_OBJECT
 public:
  explicit Tyongliaokucun(App& app, QWidget* parent = nullptr);
  static QString caption() { return QStringLiteral("用料库存管理"); }

  // Runs the search in force again and recomputes the total, keeping the current material.
  void reload();

  DataGrid* DBGridEh1 = nullptr;
  QLineEdit* Edit1 = nullptr;      // search: part of a name or a unit
  QLineEdit* Edit2 = nullptr;      // 合计进价(元), read-only
  QPushButton* BitBtn1 = nullptr;  // 显示全部用料
  QPushButton* BitBtn2 = nullptr;  // 增加新用料
  QPushButton* BitBtn3 = nullptr;  // 已有用料增加库存数量
  QPushButton* BitBtn4 = nullptr;  // 修改用料信息
  QPushButton* BitBtn5 = nullptr;  // 删除库存用料
  QPushButton* BitBtn6 = nullptr;  // 导出到EXCEL
  QPushButton* BitBtn7 = nullptr;  // 进入用料支出
  QPushButton* BitBtn8 = nullptr;  // 刷新
  QPushButton* BitBtn9 = nullptr;  // 退出
  QMenu* PopupMenu1 = nullptr;

 public slots:
  void Edit1Change();
  void BitBtn1Click();
  void BitBtn2Click();
  void BitBtn3Click();
  void BitBtn4Click();
  void BitBtn5Click();
  void BitBtn6Click();
  void BitBtn7Click();
  void BitBtn8Click();

 protected:
  void showEvent(QShowEvent* e) override;

 private:
  void showTotal();

  App& app_;
};

}  // namespace yl
