#include "shell/xiugaicaozuoyuanfrm.h"

#include <QSqlRecord>

#include "core/sql.h"
#include "shell/passwords.h"
#include "shell/permissions.h"
#include "shell/procedures.h"
#include "ui_operatorform.h"

namespace yl {

namespace {

QString updateSql(bool withPassword) {
  QString sets = QStringLiteral("\"操作员\" = ?, \"姓名\" = ?");
  if (withPassword) sets += QStringLiteral(", \"密码\" = ?");
  for (int n = 1; n <= kPermissionCount; ++n) sets += QStringLiteral(", \"%1\" = ?").arg(n);
  return QStringLiteral("update \"操作员\" set %1 where \"操作员\" = ?").arg(sets);
}

}  // namespace

Txiugaicaozuoyuan::Txiugaicaozuoyuan(App& app, QWidget* parent) : QDialog(parent), fields(this), app_(app) {
  setObjectName(QStringLiteral("Txiugaicaozuoyuan"));
  setWindowTitle(QStringLiteral("修改操作人员"));
  fields.ui->Edit1->setReadOnly(true);
  connect(fields.ui->BitBtn1, &QPushButton::clicked, this, &Txiugaicaozuoyuan::BitBtn1Click);
  connect(fields.ui->BitBtn2, &QPushButton::clicked, this, &Txiugaicaozuoyuan::BitBtn2Click);
  connect(fields.ui->BitBtn3, &QPushButton::clicked, this, &Txiugaicaozuoyuan::BitBtn3Click);
  for (QLineEdit* e : {fields.ui->Edit3, fields.ui->Edit4})
    connect(e, &QLineEdit::textEdited, this, [this] { passwordTouched_ = true; });
}

void Txiugaicaozuoyuan::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  auto* ui = fields.ui;
  ui->Edit1->setFocus(Qt::OtherFocusReason);
  for (QLineEdit* ed : {ui->Edit2, ui->Edit3, ui->Edit4}) ed->clear();
  passwordTouched_ = false;
  ui->Edit1->setText(EditedOperator);
  setAllChecked(fields.boxes, false);
  try {
    const auto rs =
        rows(app_.db(), QStringLiteral("select * from \"操作员\" where \"操作员\" = ?"), {EditedOperator});
    if (!rs.empty()) {
      ui->Edit2->setText(rs.front().value(QStringLiteral("姓名")).toString());
      fields.showFlags(rs.front());
    }
  } catch (const DbError& err) {
    app_.dialogs().message(this, err.text(), QStringLiteral("错误"), Icon::Error);
  }
}

void Txiugaicaozuoyuan::BitBtn3Click() {
  fields.toggleAll();
}

void Txiugaicaozuoyuan::BitBtn2Click() {
  reject();
}

void Txiugaicaozuoyuan::BitBtn1Click() {
  auto* ui = fields.ui;
  const QString title = QStringLiteral("提示");
  ui->Edit1->setText(ui->Edit1->text().trimmed());
  if (ui->Edit1->text().isEmpty()) {
    app_.dialogs().message(this, QStringLiteral("编号不能为空！"), title, Icon::Error);
    ui->Edit1->setFocus(Qt::OtherFocusReason);
    ui->Edit1->clear();
    return;
  }
  if (ui->Edit3->text() != ui->Edit4->text()) {
    app_.dialogs().message(this, QStringLiteral("两次密码不一致！"), title, Icon::Error);
    ui->Edit3->setFocus(Qt::OtherFocusReason);
    ui->Edit3->clear();
    ui->Edit4->clear();
    return;
  }
  try {
    Transaction tx(app_.db());
    Values v{ui->Edit1->text(), ui->Edit2->text()};
    if (passwordTouched_) v << hashPassword(ui->Edit3->text());
    v << fields.flags();
    v << EditedOperator;
    yl::exec(app_.db(), updateSql(passwordTouched_), v);
    tx.commit();
  } catch (const DbError& e) {
    app_.dialogs().message(this, e.text(), QStringLiteral("错误"), Icon::Error);
    return;
  }
  refreshOperatorLists(app_);
  ShowInfoAutoClose(app_, this, QStringLiteral("修改操作人员成功！请操作人员牢记编号和密码！"));
  accept();
}

}  // namespace yl
