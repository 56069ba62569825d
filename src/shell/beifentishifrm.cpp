/*
 * The exit backup prompt's three buttons each store one of three texts in Choice and accept.
 * Showing the window presets Choice to not backing up, so a close that is not a button press
 * leaves that answer.
 */
#include "shell/beifentishifrm.h"

#include "platform/showing.h"
#include "ui_beifentishifrm.h"

namespace yl {

Tbeifentishi::Tbeifentishi(App&, QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::Tbeifentishi>()) {
  ui->setupUi(this);
  setObjectName(QStringLiteral("Tbeifentishi"));
  connect(ui->BitBtn1, &QPushButton::clicked, this, &Tbeifentishi::BitBtn1Click);
  connect(ui->BitBtn2, &QPushButton::clicked, this, &Tbeifentishi::BitBtn2Click);
  connect(ui->BitBtn3, &QPushButton::clicked, this, &Tbeifentishi::BitBtn3Click);
}

Tbeifentishi::~Tbeifentishi() = default;

void Tbeifentishi::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  // Choice is reset only when shownByProgram is true for this show, so any other show keeps the
  // answer already stored.
  if (!shownByProgram(this, e)) return;
  Choice = QStringLiteral("不备份");  // also what closing by the title bar leaves
}

void Tbeifentishi::BitBtn1Click() {
  Choice = QStringLiteral("备份");
  accept();
}

void Tbeifentishi::BitBtn2Click() {
  Choice = QStringLiteral("不备份");
  accept();
}

void Tbeifentishi::BitBtn3Click() {
  Choice = QStringLiteral("不提醒");
  accept();
}

}  // namespace yl
