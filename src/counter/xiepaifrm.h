#pragma once
// "牌号管理": the list of tag numbers with batch creation, rename, manual reset and deletion.
// Shown modally by the main-menu item N5 (kept hidden in the menu); made per use.
#include <QDialog>
#include <QString>

class QLineEdit;
class QMenu;
class QPushButton;
class QToolButton;

namespace yl {

class App;
class DataGrid;

class Txiepai : public QDialog {
  Q_OBJECT
 public:
  explicit Txiepai(App& app, QWidget* parent = nullptr);
  static QString caption() { return QStringLiteral("牌号管理"); }

  QPushButton* BitBtn1 = nullptr;  // 新增牌号
  QToolButton* BitBtn2 = nullptr;  // 删除牌号, with its menu
  QPushButton* BitBtn3 = nullptr;  // 手动复位牌号
  QPushButton* BitBtn4 = nullptr;  // 退出
  DataGrid* DBGridEh1 = nullptr;
  QMenu* PopupMenu1 = nullptr;  // 删除选中牌号, 删除全部牌号
  QMenu* PopupMenu2 = nullptr;  // the grid's 修改牌号, 删除牌号

  void reload();

 public slots:
  void BitBtn1Click();  // 新增牌号
  void ResetTag();      // 手动复位牌号
  void DeleteSelected();
  void DeleteAll();
  void RenameTag();

 protected:
  void showEvent(QShowEvent* e) override;

 private:
  QString selectedTag() const;
  App& app_;
};

// "新增牌号": a batch of tag numbers, prefix + zero-filled number + suffix. Made per use.
class Tpiliangfaka : public QDialog {
  Q_OBJECT
 public:
  explicit Tpiliangfaka(App& app, QWidget* parent = nullptr);
  static QString caption() { return QStringLiteral("新增牌号"); }

  QLineEdit* Edit1 = nullptr;      // 前缀
  QLineEdit* Edit2 = nullptr;      // 后缀
  QLineEdit* Edit4 = nullptr;      // 起始牌号
  QLineEdit* Edit5 = nullptr;      // 牌号数量
  QPushButton* BitBtn1 = nullptr;  // 保存
  QPushButton* BitBtn2 = nullptr;  // 退出

 public slots:
  void BitBtn1Click();

 protected:
  void showEvent(QShowEvent* e) override;

 private:
  void clearFields();
  App& app_;
};

}  // namespace yl
