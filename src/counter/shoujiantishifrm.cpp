#include "counter/shoujiantishifrm.h"

#include <QCloseEvent>
#include <QKeyEvent>

#include "platform/app.h"
#include "platform/showing.h"
#include "ui_shoujiantishifrm.h"

namespace yl {

Tshoujiantishi::Tshoujiantishi(App&, QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::Tshoujiantishi>()) {
  ui->setupUi(this);
  // No title-bar buttons: one of the two answers is the way out.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  connect(ui->BitBtn1, &QPushButton::clicked, this, &Tshoujiantishi::BitBtn1Click);
  connect(ui->BitBtn2, &QPushButton::clicked, this, &Tshoujiantishi::BitBtn2Click);
}

Tshoujiantishi::~Tshoujiantishi() = default;

QLabel* Tshoujiantishi::Label2() const {
  return ui->Label2;
}
QLabel* Tshoujiantishi::Label3() const {
  return ui->Label3;
}
QLabel* Tshoujiantishi::Label8() const {
  return ui->Label8;
}

void Tshoujiantishi::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  if (!shownByProgram(this, e)) return;
  ui->BitBtn1->setFocus();
}

void Tshoujiantishi::closeEvent(QCloseEvent* e) {
  // Alt+F4, the window system or a close from code: refused, the question stays until one of
  // the two buttons answers it (they close the dialog without a close event).
  e->ignore();
}

void Tshoujiantishi::BitBtn1Click() {
  Confirmed = true;
  accept();
}

void Tshoujiantishi::BitBtn2Click() {
  Confirmed = false;
  reject();
}

bool ConfirmOrder(App& app, const QString& total, bool member, bool paidNow) {
  auto& dlg = app.form<Tshoujiantishi>();
  dlg.Label2()->setText(total + QStringLiteral(" 元(或者次数)"));
  dlg.Label3()->setText(member ? QStringLiteral("会员(会员卡支付)") : QStringLiteral("散客(现金支付)"));
  dlg.Label8()->setText(paidNow ? QStringLiteral("已付款") : QStringLiteral("未付款"));
  app.dialogs().exec(dlg);
  return dlg.Confirmed;
}

}  // namespace yl
