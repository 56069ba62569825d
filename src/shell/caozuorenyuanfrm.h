#pragma once
// The operator list: every operator but the administrator, with the flags of the chosen
// one; new, edit and delete. The list every other list window of the program follows: a
// DataGrid loaded by one bound select, reloaded when shown and after any commit that
// changed its table (App::onChanged).
#include <QCheckBox>
#include <QList>
#include <QWidget>
#include <memory>

#include "platform/app.h"

class QMenu;

namespace Ui {
class Tcaozuorenyuan;
}

namespace yl {

class Tcaozuorenyuan : public QWidget {
  Q_OBJECT
 public:
  explicit Tcaozuorenyuan(App& app, QWidget* parent = nullptr);
  ~Tcaozuorenyuan() override;
  static QString caption() { return QStringLiteral("操作人员及权限设置"); }
  static QPoint place() { return {300, 0}; }

  // Reloads the operators (never "0001"), moves to the first row and shows its flags.
  void RefreshList();
  // Ticks the boxes of the current row's operator.
  void ShowPermissions();
  // The trimmed code of the current row; empty when the list is empty.
  QString currentCode() const;

 protected:
  void showEvent(QShowEvent* e) override;

 private slots:
  void BitBtn1Click();  // 新增操作人员
  void BitBtn2Click();  // 修改操作人员
  void BitBtn3Click();  // 删除操作人员
  void BitBtn4Click();  // 退出
  void Label1Click();   // 操作人员密码忘记了怎么办？

 private:
  std::unique_ptr<Ui::Tcaozuorenyuan> ui;
  App& app_;
  QList<QCheckBox*> boxes;
  QMenu* PopupMenu1 = nullptr;
};

}  // namespace yl
