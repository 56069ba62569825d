#include "counter/buxianjinfrm.h"

#include "core/numbers.h"
#include "platform/app.h"
#include "platform/errors.h"
#include "platform/keys.h"
#include "platform/moneyfield.h"
#include "platform/showing.h"
#include "ui_buxianjinfrm.h"

namespace yl {

std::optional<bool> coversShortfall(const QString& cash, const QString& shortfall) {
  // Both to the fen: "0.005" is the 0.01 the card will be credited.
  const auto taken = parseMoney(cash);
  if (!taken) return std::nullopt;
  // A shortfall that is no number asks for nothing more than zero.
  return *taken >= parseMoney(shortfall).value_or(0);
}

Tbuxianjin::Tbuxianjin(App& app, QWidget* parent)
    : QDialog(parent), app_(app), ui(std::make_unique<Ui::Tbuxianjin>()) {
  ui->setupUi(this);
  // The close box only: it leaves as "退出" does.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowCloseButtonHint);
  DecimalKeyFilter::install(ui->Edit1);
  enterPresses(ui->Edit1, ui->BitBtn1);
  connect(ui->Edit1, &QLineEdit::textChanged, this, &Tbuxianjin::Edit1Change);
  connect(ui->BitBtn1, &QPushButton::clicked, this, &Tbuxianjin::BitBtn1Click);
  connect(ui->BitBtn2, &QPushButton::clicked, this, &Tbuxianjin::BitBtn2Click);
}

Tbuxianjin::~Tbuxianjin() = default;

QLineEdit* Tbuxianjin::Edit1() const {
  return ui->Edit1;
}

void Tbuxianjin::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  if (!shownByProgram(this, e)) return;
  Confirmed = false;
  ui->Edit1->setText(Shortfall);
  ui->Edit1->setFocus();
  ui->Edit1->selectAll();
}

void Tbuxianjin::Edit1Change() {
  // An emptied entry reads 0, selected so that the next digit replaces it.
  if (!ui->Edit1->text().trimmed().isEmpty()) return;
  ui->Edit1->setText(QStringLiteral("0"));
  ui->Edit1->selectAll();
}

void Tbuxianjin::BitBtn1Click() {
  ui->Edit1->setText(ui->Edit1->text().trimmed());
  readMoney(ui->Edit1);  // the box shows the figure the card is credited
  const auto covers = coversShortfall(ui->Edit1->text(), Shortfall);
  if (!covers) {
    // Digits and points only reach the entry, but "1..2" or "." is still no amount.
    showError(app_.dialogs(), this, QStringLiteral("“%1”不是正确的金额！").arg(ui->Edit1->text()));
    ui->Edit1->setFocus();
    return;
  }
  if (!*covers) {
    Confirmed = false;
    app_.dialogs().message(this,
                           QStringLiteral("对不起，至少要补现金：") + Shortfall + QStringLiteral("元！"),
                           QStringLiteral("提示"), Icon::Error);
    ui->Edit1->setFocus();
    ui->Edit1->selectAll();
    return;
  }
  Confirmed = true;
  accept();
}

void Tbuxianjin::BitBtn2Click() {
  reject();
}

}  // namespace yl
