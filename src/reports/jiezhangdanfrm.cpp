/*
 * The settlement slip dialog. setPeriod lets the caller preset both dates, and the operator may
 * change them. 打印 (BitBtn1) reads the period, computes its figures with settlementFor and keeps
 * them for figures(). It then prints a slip built from those figures, the shop name and a header
 * holding the two dates and the current time.
 */
#include "reports/jiezhangdanfrm.h"

#include "core/dates.h"
#include "core/settingkeys.h"
#include "platform/app.h"
#include "platform/showing.h"
#include "shell/printslip.h"
#include "ui_jiezhangdanfrm.h"

namespace yl {

Tjiezhangdan::Tjiezhangdan(App& app, QWidget* parent)
    : QDialog(parent), app_(app), ui(std::make_unique<Ui::Tjiezhangdan>()) {
  ui->setupUi(this);
  connect(ui->BitBtn1, &QPushButton::clicked, this, &Tjiezhangdan::BitBtn1Click);
  connect(ui->BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
}

Tjiezhangdan::~Tjiezhangdan() = default;

void Tjiezhangdan::setPeriod(const QDate& from, const QDate& to) {
  ui->DateTimePicker1->setDate(from);
  ui->DateTimePicker2->setDate(to);
}

void Tjiezhangdan::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  if (!shownByProgram(this, e)) return;
  ui->DateTimePicker1->setFocus();
}

void Tjiezhangdan::BitBtn1Click() {
  const QDate from = ui->DateTimePicker1->date(), to = ui->DateTimePicker2->date();
  const QString shop = app_.settings().read(keys::ShopName);
  // The figures are stored before printing, so figures() holds them even if the print itself does
  // not complete.
  figures_ = settlementFor(app_.db(), from, to);
  const TakingsHeader h{dateText(from), dateText(to), app_.clock().now()};
  // The lambda captures copies, so the slip does not depend on figures_ or on locals that go away
  // when this function returns.
  const Settlement s = figures_;
  PrintSlip(app_, [s, shop, h](const SlipTemplate& t) { return settlementSlip(t, s, shop, h); });
}

}  // namespace yl
