/*
 * Runs the away lock as a two-step dialog. Each program-driven show offers only 离开 and 取消. 离开 sets
 * locked_ and swaps those buttons for the password row. 继续使用 compares the typed text with App's
 * current password and accepts when they match. While locked_ is set, reject and close requests
 * are dropped, so only the right password ends the dialog.
 */
#include "shell/guaqifrm.h"

#include <QCloseEvent>

#include "platform/keys.h"
#include "platform/showing.h"
#include "shell/procedures.h"
#include "ui_guaqifrm.h"

namespace yl {

// A title bar without buttons: the lock can be neither closed nor minimised from it.
Tguaqi::Tguaqi(App& app, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      ui(std::make_unique<Ui::Tguaqi>()),
      app_(app) {
  ui->setupUi(this);
  setObjectName(QStringLiteral("Tguaqi"));
  connect(ui->BitBtn1, &QPushButton::clicked, this, &Tguaqi::BitBtn1Click);
  connect(ui->BitBtn2, &QPushButton::clicked, this, &Tguaqi::BitBtn2Click);
  connect(ui->BitBtn3, &QPushButton::clicked, this, &Tguaqi::BitBtn3Click);
  // Enter in the password box presses 继续使用.
  enterPresses(ui->Edit1, ui->BitBtn3);
}

Tguaqi::~Tguaqi() = default;

void Tguaqi::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  if (!shownByProgram(this, e)) return;
  ui->Edit1->clear();
  ui->BitBtn3->hide();
  ui->Label1->hide();
  ui->Edit1->hide();
}

void Tguaqi::BitBtn2Click() {
  QDialog::reject();
}

// From here on, neither reject nor closeEvent lets the dialog go.
void Tguaqi::BitBtn1Click() {
  locked_ = true;
  ui->BitBtn3->show();
  ui->Label1->show();
  ui->Edit1->show();
  ui->GroupBox1->setTitle(QStringLiteral("继续使用系统"));
  setWindowTitle(QStringLiteral("继续使用系统"));
  ui->BitBtn2->hide();
  ui->BitBtn1->hide();
  ui->Edit1->clear();
  ui->Edit1->setFocus(Qt::OtherFocusReason);
}

void Tguaqi::BitBtn3Click() {
  // The password exactly as typed at this run's login: case and every character count.
  if (ui->Edit1->text() != app_.currentPassword()) {
    app_.dialogs().message(this, QStringLiteral("对不起，密码错误！注意：密码就是您的登陆本软件的密码！"),
                           QStringLiteral("提示"), Icon::Error);
    return;
  }
  ShowInfoAutoClose(app_, this, QStringLiteral("系统可以继续使用！"));
  // showEvent does not reset locked_. Clearing it here keeps the next opening from refusing Escape
  // and close before 离开 is pressed.
  locked_ = false;
  accept();
}

// Escape reaches reject. While locked, it is dropped without closing.
void Tguaqi::reject() {
  if (!locked_) QDialog::reject();
}

void Tguaqi::closeEvent(QCloseEvent* e) {
  if (locked_) {
    e->ignore();
    return;
  }
  QDialog::closeEvent(e);
}

}  // namespace yl
