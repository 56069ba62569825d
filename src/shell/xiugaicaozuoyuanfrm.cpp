/*
 * Runs the edit-operator dialog for EditedOperator. showEvent reads its row through operatorRow
 * into the name, password and flag fields, and BitBtn1Click writes them back through saveOperator.
 * The code edit is read-only. loaded_ and standIn_ carry what the last show learned over to the
 * save, and the save is refused unless that show read the row.
 */
#include "shell/xiugaicaozuoyuanfrm.h"

#include <QSqlRecord>

#include "core/sql.h"
#include "platform/errors.h"
#include "platform/showing.h"
#include "shell/operators.h"
#include "shell/passwords.h"
#include "shell/permissions.h"
#include "shell/procedures.h"
#include "ui_operatorform.h"

namespace yl {

namespace {

// Stands for a stored password in both fields: characters of the private-use area, which no
// keyboard types, so the stand-in is never taken for a password typed on purpose.
const QString kStandIn = QString(6, QChar(0xE000));

}  // namespace

Txiugaicaozuoyuan::Txiugaicaozuoyuan(App& app, QWidget* parent) : QDialog(parent), fields(this), app_(app) {
  setObjectName(QStringLiteral("Txiugaicaozuoyuan"));
  setWindowTitle(QStringLiteral("修改操作人员"));
  fields.ui->Edit1->setReadOnly(true);
  connect(fields.ui->BitBtn1, &QPushButton::clicked, this, &Txiugaicaozuoyuan::BitBtn1Click);
  connect(fields.ui->BitBtn2, &QPushButton::clicked, this, &Txiugaicaozuoyuan::BitBtn2Click);
  connect(fields.ui->BitBtn3, &QPushButton::clicked, this, &Txiugaicaozuoyuan::BitBtn3Click);
}

void Txiugaicaozuoyuan::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  if (!shownByProgram(this, e)) return;
  auto* ui = fields.ui.get();
  ui->Edit1->setFocus(Qt::OtherFocusReason);
  for (QLineEdit* ed : {ui->Edit2, ui->Edit3, ui->Edit4}) ed->clear();
  standIn_.clear();
  ui->Edit1->setText(EditedOperator);
  setAllChecked(fields.boxes, false);
  // loaded_ goes false first, so a failing query leaves the dialog refusing to save; it turns true
  // once the query returns, even when no row came back.
  loaded_ = false;
  try {
    const auto rs = rows(app_.db(), operatorRow(EditedOperator));
    loaded_ = true;
    if (!rs.empty()) {
      ui->Edit2->setText(rs.front().value(QStringLiteral("姓名")).toString());
      // A stored password that verifies against empty text leaves standIn_ empty, so both fields
      // show nothing; any other stored password fills both fields with kStandIn.
      if (!verifyPassword(QString(), rs.front().value(QStringLiteral("密码")).toString()))
        standIn_ = kStandIn;
      ui->Edit3->setText(standIn_);
      ui->Edit4->setText(standIn_);
      fields.showFlags(rs.front());
    }
  } catch (const DbError& err) {
    showError(app_.dialogs(), this, err.text());
  }
}

void Txiugaicaozuoyuan::BitBtn3Click() {
  fields.toggleAll();
}

void Txiugaicaozuoyuan::BitBtn2Click() {
  reject();
}

void Txiugaicaozuoyuan::BitBtn1Click() {
  auto* ui = fields.ui.get();
  const QString title = QStringLiteral("提示");
  // An operator that could not be read is never saved from empty fields (no name, no flags,
  // an empty password).
  if (!loaded_) {
    app_.dialogs().message(this, QStringLiteral("该操作人员没有读出，不能保存！请关闭本窗口后重新打开。"),
                           title, Icon::Error);
    return;
  }
  ui->Edit1->setText(ui->Edit1->text().trimmed());
  if (ui->Edit1->text().isEmpty()) {
    app_.dialogs().message(this, QStringLiteral("编号不能为空！"), title, Icon::Error);
    ui->Edit1->setFocus(Qt::OtherFocusReason);
    ui->Edit1->clear();
    return;
  }
  // The check also covers standIn_: editing only one of the two fields makes them differ, and both
  // are cleared.
  if (ui->Edit3->text() != ui->Edit4->text()) {
    app_.dialogs().message(this, QStringLiteral("两次密码不一致！"), title, Icon::Error);
    ui->Edit3->setFocus(Qt::OtherFocusReason);
    ui->Edit3->clear();
    ui->Edit4->clear();
    return;
  }
  // Both fields still holding the stand-in keep the stored password.
  const bool newPassword = standIn_.isEmpty() || ui->Edit3->text() != standIn_;
  // With no stored password standIn_ is empty, so the typed text, even an empty one, is always
  // passed as the new password.
  try {
    // The row is found by EditedOperator, while the code written comes from Edit1, which is
    // read-only and was filled from EditedOperator.
    saveOperator(app_.db(), EditedOperator, ui->Edit1->text(), ui->Edit2->text(),
                 newPassword ? std::optional<QString>(ui->Edit3->text()) : std::nullopt, fields.flags());
  } catch (const DbError& e) {
    showError(app_.dialogs(), this, e.text());
    return;
  }
  ShowInfoAutoClose(app_, this, QStringLiteral("修改操作人员成功！请操作人员牢记编号和密码！"));
  accept();
}

}  // namespace yl
