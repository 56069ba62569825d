/*
 * Runs the new-operator window. showEvent clears the form when the program shows it. BitBtn1Click
 * checks that the trimmed code is given and not yet used and that the two passwords match, then
 * addOperator stores code, name, password and the ticked flags of OperatorFields. After a save the
 * form clears for the next entry and a notice closes itself. Each failed check shows an error,
 * clears the field at fault and puts the focus there.
 */
#include "shell/xinzengcaozuorenyuanfrm.h"

#include "core/sql.h"
#include "platform/errors.h"
#include "platform/showing.h"
#include "shell/mainfrm.h"
#include "shell/operators.h"
#include "shell/permissions.h"
#include "shell/procedures.h"
#include "ui_operatorform.h"

namespace yl {

Txinzengcaozuorenyuan::Txinzengcaozuorenyuan(App& app, QWidget* parent)
    : QWidget(parent), fields(this), app_(app) {
  setObjectName(QStringLiteral("Txinzengcaozuorenyuan"));
  setWindowTitle(QStringLiteral("新增操作人员"));
  connect(fields.ui->BitBtn1, &QPushButton::clicked, this, &Txinzengcaozuorenyuan::BitBtn1Click);
  connect(fields.ui->BitBtn2, &QPushButton::clicked, this, &Txinzengcaozuorenyuan::BitBtn2Click);
  connect(fields.ui->BitBtn3, &QPushButton::clicked, this, &Txinzengcaozuorenyuan::BitBtn3Click);
}

void Txinzengcaozuorenyuan::showEvent(QShowEvent* e) {
  QWidget::showEvent(e);
  // When shownByProgram is false the form keeps what was typed; only a show by the program resets
  // it.
  if (!shownByProgram(this, e)) return;
  ResetForm();
  fields.ui->Edit1->setFocus(Qt::OtherFocusReason);
}

void Txinzengcaozuorenyuan::ResetForm() {
  for (QLineEdit* e : {fields.ui->Edit1, fields.ui->Edit2, fields.ui->Edit3, fields.ui->Edit4}) e->clear();
  fields.ui->Edit1->setFocus(Qt::OtherFocusReason);
  setAllChecked(fields.boxes, false);
}

void Txinzengcaozuorenyuan::BitBtn3Click() {
  fields.toggleAll();
}

void Txinzengcaozuorenyuan::BitBtn2Click() {
  closeWindow(this);
}

void Txinzengcaozuorenyuan::BitBtn1Click() {
  auto* ui = fields.ui.get();
  const QString title = QStringLiteral("提示");
  // The code is trimmed back into the edit, so the existence check and the save both use the same
  // trimmed text.
  ui->Edit1->setText(ui->Edit1->text().trimmed());
  if (ui->Edit1->text().isEmpty()) {
    app_.dialogs().message(this, QStringLiteral("编号不能为空！"), title, Icon::Error);
    ui->Edit1->clear();
    ui->Edit1->setFocus(Qt::OtherFocusReason);
    return;
  }
  try {
    // A database error in the lookup is shown and ends the save, so no operator is added after a
    // check that did not run.
    if (operatorExists(app_.db(), ui->Edit1->text())) {
      app_.dialogs().message(this, QStringLiteral("此编号已经存在！"), title, Icon::Error);
      ui->Edit1->setFocus(Qt::OtherFocusReason);
      ui->Edit1->clear();
      return;
    }
  } catch (const DbError& e) {
    showError(app_.dialogs(), this, e.text());
    return;
  }
  if (ui->Edit3->text() != ui->Edit4->text()) {
    app_.dialogs().message(this, QStringLiteral("两次密码不一致！"), title, Icon::Error);
    ui->Edit3->clear();
    ui->Edit4->clear();
    ui->Edit3->setFocus(Qt::OtherFocusReason);
    return;
  }
  try {
    addOperator(app_.db(), ui->Edit1->text(), ui->Edit2->text(), ui->Edit3->text(), fields.flags());
  } catch (const DbError& e) {
    showError(app_.dialogs(), this, e.text());
    return;
  }
  ResetForm();
  ui->Edit1->setFocus(Qt::OtherFocusReason);
  ShowInfoAutoClose(app_, this, QStringLiteral("新增操作人员成功！"));
}

}  // namespace yl
