#pragma once
// The member file: every member card with quick filter, totals, edit, delete (administrator,
// with the member's history and a refund of the balance), export, and the ways to card issue,
// recharge and the member messages. A child window of the main window.
#include <QPoint>
#include <QWidget>

#include "core/sql.h"

class QAction;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QToolButton;

namespace yl {

class App;
class DataGrid;

class Txinhuiyuan : public QWidget {
  Q_OBJECT
 public:
  explicit Txinhuiyuan(App& app, QWidget* parent = nullptr);
  static QString caption() { return QStringLiteral("会员卡档案管理"); }
  static QPoint place() { return {0, 0}; }

  // Wide enough for every column of the grid.
  QSize sizeHint() const override { return {1150, 560}; }

  // Runs the list's current statement again, keeping the current member where it still is.
  void reload();
  // Every member from the first, whatever the filter showed (a card issue reopens the list so).
  void showEveryMember();

  QGroupBox* GroupBox1 = nullptr;        // 操作导航
  QPushButton* BitBtn5 = nullptr;        // 新增会员
  QPushButton* BitBtn1 = nullptr;        // 修改会员
  QPushButton* BitBtn2 = nullptr;        // 删除会员
  QPushButton* BitBtn3 = nullptr;        // 导出到EXCEL
  QPushButton* BitBtn6 = nullptr;        // 会员充值/充次
  QToolButton* RzMenuButton1 = nullptr;  // 发送短信
  QPushButton* BitBtn4 = nullptr;        // 退出
  QGroupBox* GroupBox2 = nullptr;        // 快速筛选
  QComboBox* ComboBox1 = nullptr;        // the field
  QLabel* Label1 = nullptr;              // "=" or "包含"
  QLineEdit* Edit1 = nullptr;            // the text
  QPushButton* BitBtn7 = nullptr;        // 显示全部会员
  DataGrid* DBGridEh1 = nullptr;
  QMenu* PopupMenu1 = nullptr;  // the grid's pop-up
  QMenu* PopupMenu2 = nullptr;  // the drop-down of 发送短信
  QAction* singleSmsPopup = nullptr;
  QAction* singleSmsButton = nullptr;

 public slots:
  void BitBtn1Click();
  void BitBtn2Click();
  void BitBtn3Click();
  void BitBtn5Click();
  void BitBtn6Click();
  void BitBtn7Click();
  void ComboBox1Change();
  void Edit1Change();
  void SingleSmsClick();
  void MassSmsClick();
  void ReminderSmsClick();

 protected:
  void showEvent(QShowEvent* e) override;

 private:
  void load(const QString& sql, const Values& values);

  App& app_;
  QString sql_;
  Values values_;
};

}  // namespace yl
