#pragma once
// Salespersons: the list with its add and delete, and the add dialog. Both made per use.
#include <QDialog>

class QLineEdit;
class QMenu;
class QPushButton;

namespace yl {

class App;
class DataGrid;

class Tyewuyuan : public QDialog {
  Q_OBJECT
 public:
  explicit Tyewuyuan(App& app, QWidget* parent = nullptr);
  static QString caption() { return QStringLiteral("业务员档案管理"); }

  void reload();

  DataGrid* DBGridEh1 = nullptr;   // 业务员列表
  QPushButton* BitBtn1 = nullptr;  // 新增
  QPushButton* BitBtn2 = nullptr;  // 删除
  QMenu* PopupMenu1 = nullptr;     // 删除业务员

 public slots:
  void BitBtn1Click();
  void BitBtn2Click();

 protected:
  void showEvent(QShowEvent* e) override;

 private:
  App& app_;
};

class Txinyewu : public QDialog {
  Q_OBJECT
 public:
  explicit Txinyewu(App& app, QWidget* parent = nullptr);
  static QString caption() { return QStringLiteral("新增业务员"); }

  QLineEdit* Edit1 = nullptr;
  QPushButton* BitBtn1 = nullptr;  // 保存
  QPushButton* BitBtn2 = nullptr;  // 退出

 public slots:
  void BitBtn1Click();

 protected:
  void showEvent(QShowEvent* e) override;

 private:
  App& app_;
};

// Opens the salesperson list for one use (menu item N34).
void openSalespersons(App& app);

}  // namespace yl
