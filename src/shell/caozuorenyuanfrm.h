#pragma once
// The operator list: every operator but the administrator, with the flags of
// the chosen one; new, edit and delete.
#include <QCheckBox>
#include <QList>
#include <QWidget>

#include "platform/app.h"

class QMenu;
class QSqlQueryModel;

namespace Ui {
class Tcaozuorenyuan;
}

namespace yl {

class Tcaozuorenyuan : public QWidget {
  Q_OBJECT
 public:
  explicit Tcaozuorenyuan(App& app, QWidget* parent = nullptr);
  ~Tcaozuorenyuan() override;
  static QPoint place() { return {300, 0}; }

  // Reloads the operators (never "0001"), moves to the first row and shows its flags.
  void RefreshList();
  // Ticks the boxes of the current row's operator.
  void ShowPermissions();
  // The trimmed code of the current row; empty when the list is empty.
  QString currentCode() const;

  Ui::Tcaozuorenyuan* ui;
  QList<QCheckBox*> boxes;
  QMenu* PopupMenu1 = nullptr;

 public slots:
  void BitBtn1Click();  // 新增操作人员
  void BitBtn2Click();  // 修改操作人员
  void BitBtn3Click();  // 删除操作人员
  void BitBtn4Click();  // 退出
  void Label1Click();   // 操作人员密码忘记了怎么办？

 protected:
  void showEvent(QShowEvent* e) override;

 private:
  App& app_;
  QSqlQueryModel* ADO888;
};

}  // namespace yl
