/*
 * Builds the salesperson list dialog and the add dialog. Tyewuyuan shows the salespersons from
 * salespersonList() in a one-column grid. It reloads that grid when the program shows it and
 * whenever the application announces a change under 业务员; its 删除 button and its grid's menu item
 * both run BitBtn2Click. Txinyewu takes one trimmed name, refuses an empty or taken one, inserts
 * it and stays open for the next name. Neither dialog's save or delete calls reload itself: the
 * 业务员 change subscription refreshes the list. openSalespersons makes the list for one modal use.
 */
#include "reports/yewuyuanfrm.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

#include "core/sql.h"
#include "platform/app.h"
#include "platform/datagrid.h"
#include "platform/errors.h"
#include "platform/formparts.h"
#include "platform/keys.h"
#include "platform/showing.h"
#include "reports/staff.h"
#include "shell/procedures.h"

namespace yl {

Tyewuyuan::Tyewuyuan(App& app, QWidget* parent) : QDialog(parent), app_(app) {
  setObjectName(QStringLiteral("Tyewuyuan"));
  setWindowTitle(caption());
  auto* layout = new QHBoxLayout(this);
  auto* left = new QVBoxLayout();
  left->addWidget(new QLabel(QStringLiteral("业务员列表"), this));
  DBGridEh1 = new DataGrid(this);
  DBGridEh1->setObjectName(QStringLiteral("DBGridEh1"));
  DBGridEh1->setColumns({GridColumn(QStringLiteral("业务员"), QStringLiteral("业务员"), 150)});
  DBGridEh1->setRowSelect(true);
  DBGridEh1->setHint(QStringLiteral("单击列头可实现排序"));
  DBGridEh1->setMinimumSize(200, 260);
  left->addWidget(DBGridEh1);
  layout->addLayout(left);
  auto* buttons = new QVBoxLayout();
  BitBtn1 = new QPushButton(QStringLiteral("新增"), this);
  BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
  BitBtn2 = new QPushButton(QStringLiteral("删除"), this);
  BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
  buttons->addStretch();
  buttons->addWidget(BitBtn1);
  buttons->addWidget(BitBtn2);
  buttons->addStretch();
  layout->addLayout(buttons);
  PopupMenu1 = namedMenu(this, "PopupMenu1");
  QAction* del = namedAction(PopupMenu1, "N1", "删除业务员");
  DBGridEh1->setPopupMenu(PopupMenu1);
  connect(BitBtn1, &QPushButton::clicked, this, &Tyewuyuan::BitBtn1Click);
  connect(BitBtn2, &QPushButton::clicked, this, &Tyewuyuan::BitBtn2Click);
  // The menu item and the button share one slot, so both check the row, ask and delete the same
  // way.
  connect(del, &QAction::triggered, this, &Tyewuyuan::BitBtn2Click);
  // Any announced change under 业务员 reloads the grid, including an insert from Txinyewu or the
  // delete below, so neither path reloads the grid directly.
  app_.onChanged(this, {QStringLiteral("业务员")}, [this] { reload(); });
}

void Tyewuyuan::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  // Only a show caused by the program refills the list; other show events leave the grid as it is.
  if (shownByProgram(this, e)) reload();
}

void Tyewuyuan::reload() {
  // The statement and its bound values arrive together and go to the grid as a pair.
  const BoundQuery q = salespersonList();
  DBGridEh1->load(app_.db(), q.sql, q.values);
}

void Tyewuyuan::BitBtn1Click() {
  Txinyewu dlg(app_, this);
  app_.dialogs().exec(dlg);
}

void Tyewuyuan::BitBtn2Click() {
  // The current row is read by its rid key together with salespersonShownFields; an invalid key
  // means there is no row, so nothing is asked or deleted.
  const ShownRow shown = DBGridEh1->shownRow(QStringLiteral("rid"), salespersonShownFields());
  if (!shown.key.isValid()) return;  // an empty list: no question
  if (!app_.dialogs().okCancel(this, QStringLiteral("确实删除该业务员？该操作不可恢复！"),
                               QStringLiteral("删除询问")))
    return;
  try {
    // The whole shown row is handed over, not just the key.
    deleteSalesperson(app_.db(), shown);
  } catch (const DbError& e) {
    showError(app_.dialogs(), this, e.text());
    // Nothing was written, so the connection announces nothing: the open lists are told here
    // to drop the row that is already gone.
    app_.notifyChanged({QStringLiteral("业务员")});
    return;
  }
  // No reload here: the change announcement refreshes the list.
  ShowInfoAutoClose(app_, this, QStringLiteral("删除成功！"));
}

Txinyewu::Txinyewu(App& app, QWidget* parent) : QDialog(parent), app_(app) {
  setObjectName(QStringLiteral("Txinyewu"));
  setWindowTitle(caption());
  auto* layout = new QVBoxLayout(this);
  auto* row = new QHBoxLayout();
  row->addWidget(new QLabel(QStringLiteral("业务员"), this));
  Edit1 = new QLineEdit(this);
  Edit1->setObjectName(QStringLiteral("Edit1"));
  Edit1->setMinimumWidth(180);
  row->addWidget(Edit1);
  layout->addLayout(row);
  addButtonRow(layout, this,
               {{BitBtn1, "BitBtn1", QStringLiteral("保存")}, {BitBtn2, "BitBtn2", QStringLiteral("退出")}});
  enterMovesTo(Edit1, BitBtn1);
  connect(BitBtn1, &QPushButton::clicked, this, &Txinyewu::BitBtn1Click);
  connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
}

void Txinyewu::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  if (!shownByProgram(this, e)) return;
  Edit1->clear();
  Edit1->setFocus();
}

void Txinyewu::BitBtn1Click() {
  // The whole save runs inside runShowingDbErrors, so a DbError from salespersonTaken is shown
  // too; the insert's own error is caught below and shown directly.
  runShowingDbErrors(app_.dialogs(), this, [&] {
    Dialogs& d = app_.dialogs();
    // Writing the trimmed text back makes the box show what will be saved, and a name of only
    // spaces counts as empty.
    Edit1->setText(Edit1->text().trimmed());
    const QString name = Edit1->text();
    if (name.isEmpty()) {
      d.message(this, QStringLiteral("业务员不能为空！"), QStringLiteral("提示"), Icon::Error);
      Edit1->setFocus();
      return;
    }
    // A taken name clears the box instead of leaving it for editing.
    if (salespersonTaken(app_.db(), name)) {
      d.message(this, QStringLiteral("此业务员已经存在！"), QStringLiteral("提示"), Icon::Error);
      Edit1->clear();
      Edit1->setFocus();
      return;
    }
    try {
      insertSalesperson(app_.db(), name);
    } catch (const DbError& e) {
      showError(d, this, e.text());
      return;
    }
    // After a save the dialog stays open with an empty box, ready for another name; only 退出 closes
    // it.
    ShowInfoAutoClose(app_, this, QStringLiteral("新增业务员成功！"));
    Edit1->clear();
    Edit1->setFocus();
  });
}

void openSalespersons(App& app) {
  // Made without a parent for this one call and destroyed when exec returns.
  Tyewuyuan dlg(app);
  app.dialogs().exec(dlg);
}

}  // namespace yl
