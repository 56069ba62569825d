/*
 * Lets the logged-in operator change their own login password. Each show the program asks for puts
 * the current operator code in the label and empties the three password fields. Saving trims the
 * fields, checks the old password against the stored one, requires the two new entries to match,
 * and then writes through changeOperatorPassword. A DbError from the read or the write is shown
 * and leaves the window open. Success shows a notice that closes by itself, then closes the
 * window.
 */
#include "shell/xiugaimimafrm.h"

#include "core/sql.h"
#include "platform/errors.h"
#include "platform/keys.h"
#include "platform/showing.h"
#include "shell/mainfrm.h"
#include "shell/operators.h"
#include "shell/passwords.h"
#include "shell/procedures.h"
#include "ui_xiugaimimafrm.h"

namespace yl {

Txiugaimima::Txiugaimima(App& app, QWidget* parent)
    : QWidget(parent), ui(std::make_unique<Ui::Txiugaimima>()), app_(app) {
  ui->setupUi(this);
  setObjectName(QStringLiteral("Txiugaimima"));
  connect(ui->BitBtn1, &QPushButton::clicked, this, &Txiugaimima::BitBtn1Click);
  connect(ui->BitBtn2, &QPushButton::clicked, this, &Txiugaimima::BitBtn2Click);
  // Enter moves through the old, new and repeated password fields in that order, and on the repeat
  // it presses save.
  enterChain({ui->Edit2, ui->Edit3, ui->Edit4});
  enterPresses(ui->Edit4, ui->BitBtn1);
}

Txiugaimima::~Txiugaimima() = default;

void Txiugaimima::showEvent(QShowEvent* e) {
  QWidget::showEvent(e);
  // Other shows leave the typed text alone.
  if (!shownByProgram(this, e)) return;
  ui->Label1->setText(app_.currentOperator());
  ui->Edit2->clear();
  ui->Edit3->clear();
  ui->Edit4->clear();
  ui->Edit2->setFocus(Qt::OtherFocusReason);
}

void Txiugaimima::BitBtn1Click() {
  // The fields are trimmed in place before any check, so the checks and the write see the same
  // text the window now shows.
  for (QLineEdit* e : {ui->Edit2, ui->Edit3, ui->Edit4}) e->setText(e->text().trimmed());
  const QString code = ui->Label1->text().trimmed();
  try {
    const QString stored = storedPassword(app_.db(), code).toString();
    // The old password is checked before the two new entries, so a wrong old password is reported
    // even when the new ones differ.
    if (!verifyPassword(ui->Edit2->text(), stored)) {
      app_.dialogs().message(this, QStringLiteral("旧密码不正确！"), QStringLiteral("错误"), Icon::Error);
      ui->Edit2->setFocus(Qt::OtherFocusReason);
      return;
    }
    if (ui->Edit3->text() != ui->Edit4->text()) {
      app_.dialogs().message(this, QStringLiteral("两次新密码不一致！"), QStringLiteral("错误"), Icon::Error);
      ui->Edit4->setFocus(Qt::OtherFocusReason);
      return;
    }
    // The old password is checked again with the write: it may have been changed meanwhile.
    changeOperatorPassword(app_.db(), code, ui->Edit2->text(), ui->Edit4->text());
  } catch (const DbError& e) {
    showError(app_.dialogs(), this, e.text());
    return;
  }
  // The away lock keeps asking for the password typed at this run's login.
  ShowInfoAutoClose(app_, this, QStringLiteral("操作员密码修改成功！下次登陆请输入新密码！"));
  closeWindow(this);
}

void Txiugaimima::BitBtn2Click() {
  closeWindow(this);
}

}  // namespace yl
