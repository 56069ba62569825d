/*
 * Lists the operators in a grid from one bound select and ticks a row of permission boxes from the
 * chosen operator's database row. The list reloads when shown and whenever App reports a commit to
 * the operator tables. New opens a child window. Edit hands the chosen code to a shared edit
 * dialog. Delete requires the administrator, refuses code 0001, asks three times and then deletes.
 * Clicking or double-clicking a row refreshes the boxes, and database errors go to an error box.
 */
#include "shell/caozuorenyuanfrm.h"

#include <QMenu>
#include <QSqlRecord>
#include <QTableView>

#include "core/sql.h"
#include "platform/datagrid.h"
#include "platform/errors.h"
#include "platform/showing.h"
#include "shell/mainfrm.h"
#include "shell/operatorform.h"
#include "shell/operators.h"
#include "shell/permissions.h"
#include "shell/procedures.h"
#include "shell/windows.h"
#include "shell/xinzengcaozuorenyuanfrm.h"
#include "shell/xiugaicaozuoyuanfrm.h"
#include "ui_caozuorenyuanfrm.h"

namespace yl {

Tcaozuorenyuan::Tcaozuorenyuan(App& app, QWidget* parent)
    : QWidget(parent), ui(std::make_unique<Ui::Tcaozuorenyuan>()), app_(app) {
  ui->setupUi(this);
  setObjectName(QStringLiteral("Tcaozuorenyuan"));
  // The boxes are in flag order: box n-1 shows the column named n of the operator's row.
  boxes = makePermissionBoxes(ui->GroupBox1, PermissionBoxes::List);

  DataGrid* grid = ui->DBGridEh1;
  grid->setColumns({
      GridColumn(QStringLiteral("操作员"), QStringLiteral("操作人员编号"), 110),
      GridColumn(QStringLiteral("姓名"), QStringLiteral("操作人员姓名"), 110),
  });
  grid->setRowSelect(true);
  grid->setHint(QStringLiteral("点击操作人员即可显示该操作人员的权限。"));
  grid->setDialogs(&app_.dialogs());

  // The popup's two actions call the same slots as the edit and delete buttons, so both paths run
  // the same checks.
  PopupMenu1 = new QMenu(this);
  PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
  QAction* edit = PopupMenu1->addAction(QStringLiteral("修改操作人员"));
  edit->setObjectName(QStringLiteral("N1"));
  QAction* del = PopupMenu1->addAction(QStringLiteral("删除操作人员"));
  del->setObjectName(QStringLiteral("N2"));
  connect(edit, &QAction::triggered, this, &Tcaozuorenyuan::BitBtn2Click);
  connect(del, &QAction::triggered, this, &Tcaozuorenyuan::BitBtn3Click);
  grid->setPopupMenu(PopupMenu1);

  // A row clicked while the database is held elsewhere says so in the error box.
  const auto showClicked = [this] {
    runShowingDbErrors(app_.dialogs(), this, [this] { ShowPermissions(); });
  };
  connect(grid->view(), &QAbstractItemView::clicked, this, showClicked);
  connect(grid, &DataGrid::doubleClicked, this, showClicked);
  connect(ui->BitBtn1, &QPushButton::clicked, this, &Tcaozuorenyuan::BitBtn1Click);
  connect(ui->BitBtn2, &QPushButton::clicked, this, &Tcaozuorenyuan::BitBtn2Click);
  connect(ui->BitBtn3, &QPushButton::clicked, this, &Tcaozuorenyuan::BitBtn3Click);
  connect(ui->BitBtn4, &QPushButton::clicked, this, &Tcaozuorenyuan::BitBtn4Click);
  connect(ui->Label1, &LinkLabel::clicked, this, &Tcaozuorenyuan::Label1Click);
  // A save in the new-operator or edit window shows here at once.
  app_.onChanged(this, operatorTables(), [this] { RefreshList(); });
  // Loaded once at construction as well, so the list is filled before the first show.
  RefreshList();
}

Tcaozuorenyuan::~Tcaozuorenyuan() = default;

void Tcaozuorenyuan::showEvent(QShowEvent* e) {
  QWidget::showEvent(e);
  if (!shownByProgram(this, e)) return;
  RefreshList();
}

void Tcaozuorenyuan::RefreshList() {
  // Reloaded when shown and after every commit to 操作员, never on a repaint: a reload under
  // an open question would move the chosen row.
  const BoundQuery list = operatorList();
  ui->DBGridEh1->load(app_.db(), list.sql, list.values);
  // The first row is made current so that ShowPermissions has an operator; on an empty list
  // currentCode is empty and every box is cleared.
  if (ui->DBGridEh1->rowCount() > 0) ui->DBGridEh1->setCurrentRow(0);
  ShowPermissions();
}

QString Tcaozuorenyuan::currentCode() const {
  const DataGrid* grid = ui->DBGridEh1;
  if (grid->rowCount() == 0) return {};
  // With no current row (-1), row 0 is read instead.
  const int row = grid->currentRow() >= 0 ? grid->currentRow() : 0;
  return grid->value(row, QStringLiteral("操作员")).toString().trimmed();
}

void Tcaozuorenyuan::ShowPermissions() {
  // The flags come from a fresh query of the operator's row, not from the grid; an empty or
  // unknown code gives no rows, so every box is unticked.
  const std::vector<QSqlRecord> rs = rows(app_.db(), operatorRow(currentCode()));
  // n starts at 1 because the flag columns are named "1", "2" and so on; with five boxes, columns
  // "1" to "5" are read into boxes 0 to 4.
  for (int n = 1; n <= boxes.size(); ++n)
    boxes[n - 1]->setChecked(!rs.empty() && permissionFlagSet(rs.front().value(QString::number(n))));
}

void Tcaozuorenyuan::BitBtn1Click() {
  openChild<Txinzengcaozuorenyuan>(app_);
}

void Tcaozuorenyuan::BitBtn2Click() {
  if (ui->DBGridEh1->rowCount() == 0) return;
  const QString code = currentCode();
  // The administrator's code is refused before the shared edit dialog is touched.
  if (code == QLatin1String("0001")) {
    app_.dialogs().message(
        this, QStringLiteral("对不起！系统管理员的信息不能修改！如要修改密码，请点击“密码修改”！"),
        QStringLiteral("提示"), Icon::Information);
    return;
  }
  // The edit dialog is one shared form from App; EditedOperator is the only input this method
  // gives it and is set before exec.
  Txiugaicaozuoyuan& edit = app_.form<Txiugaicaozuoyuan>();
  edit.EditedOperator = code;
  app_.dialogs().exec(edit);
}

void Tcaozuorenyuan::BitBtn3Click() {
  if (ui->DBGridEh1->rowCount() == 0) return;
  // The row chosen now is the one deleted, whatever the list shows after the questions.
  const QString code = currentCode();
  const DataGrid* grid = ui->DBGridEh1;
  // The shown name is read now as well, from the current row or row 0, and passed to
  // deleteOperator along with the code.
  const QVariant shownName = grid->value(std::max(grid->currentRow(), 0), QStringLiteral("姓名"));
  // The administrator check comes before the 0001 check, so anyone else gets only the permission
  // message.
  if (!RequireAdministrator(
          app_, this,
          QStringLiteral(
              "只有系统管理员有删除其他操作人员的权限！请用系统管理员重新登录进行删除其他操作人员！")))
    return;
  if (code == QLatin1String("0001")) {
    app_.dialogs().message(this, QStringLiteral("对不起！系统管理员不能删除！"), QStringLiteral("提示"),
                           Icon::Error);
    return;
  }
  if (!ConfirmThreeTimes(app_, this, QStringLiteral("确实删除该操作人员？该操作不可恢复！请谨慎删除！"),
                         QStringLiteral("删除操作人员"), kCheckShortPrefixes))
    return;
  try {
    // The list is not reloaded here; it reloads through the onChanged hook when the delete commits
    // to an operator table.
    deleteOperator(app_.db(), code, shownName);
  } catch (const DbError& e) {
    showError(app_.dialogs(), this, e.text());
    return;
  }
  app_.dialogs().message(this, QStringLiteral("删除操作人员成功！"), QStringLiteral("提示"),
                         Icon::Information);
}

void Tcaozuorenyuan::BitBtn4Click() {
  closeWindow(this);
}

void Tcaozuorenyuan::Label1Click() {
  app_.dialogs().message(
      this,
      QStringLiteral("如果系统管理员密码忘记，请联系软件开发公司找回密码。如果普通操作人员密码忘记，"
                     "请用系统管理员登录，修改忘记密码的操作人员，直接在修改的时候填写要修改的新密码保存"
                     "修改即可。"),
      QStringLiteral("提示"), Icon::Information);
}

}  // namespace yl
