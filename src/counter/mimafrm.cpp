/*
 * Runs the card password dialog. 确定 stores the trimmed entry, sets Confirmed and accepts. 退出 and
 * the close box reject with both flags false. The switch-off button first checks for an
 * administrator, then sets CancelVerification and rejects. showEvent clears the entry and both
 * flags, so the caller reads only this showing's answer.
 */
#include "counter/mimafrm.h"

#include "platform/app.h"
#include "platform/keys.h"
#include "platform/showing.h"
#include "shell/procedures.h"
#include "ui_mimafrm.h"

namespace yl {

Tmima::Tmima(App& app, QWidget* parent) : QDialog(parent), app_(app), ui(std::make_unique<Ui::Tmima>()) {
  ui->setupUi(this);
  // The close box only: it leaves as "退出" does.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowCloseButtonHint);
  enterPresses(ui->Edit1, ui->BitBtn1);
  connect(ui->BitBtn1, &QPushButton::clicked, this, &Tmima::BitBtn1Click);
  connect(ui->BitBtn2, &QPushButton::clicked, this, &Tmima::BitBtn2Click);
  connect(ui->SpeedButton1, &QToolButton::clicked, this, &Tmima::SpeedButton1Click);
}

Tmima::~Tmima() = default;

QLineEdit* Tmima::Edit1() const {
  return ui->Edit1;
}

void Tmima::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  // Showings the program did not make leave the entry and both answers as they were.
  if (!shownByProgram(this, e)) return;
  Confirmed = false;
  CancelVerification = false;
  ui->Edit1->clear();
  ui->Edit1->setFocus();
}

void Tmima::BitBtn1Click() {
  EnteredPassword = ui->Edit1->text().trimmed();
  Confirmed = true;
  accept();
}

void Tmima::BitBtn2Click() {
  reject();
}

void Tmima::SpeedButton1Click() {
  // Only the administrator may switch the check off; the caller then opens the payment rules.
  if (!RequireAdministrator(app_, this,
                            QStringLiteral("只有系统管理员有此权限！请用系统管理员身份登陆后进行操作！")))
    return;
  CancelVerification = true;
  reject();
}

}  // namespace yl
