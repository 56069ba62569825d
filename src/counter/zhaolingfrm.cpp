/*
 * Computes the change for a cash payment. ShowChange fills the dialog that app.form returns,
 * putting the total in both the total label and the tendered edit. Each edit of the tendered
 * amount then recomputes the change label through changeText. Nothing is stored or returned to the
 * caller.
 */
#include "counter/zhaolingfrm.h"

#include "core/numbers.h"
#include "platform/app.h"
#include "platform/keys.h"
#include "ui_zhaolingfrm.h"

namespace yl {

// Both texts go through parseNumber. For example, tendered "100" against total "87.5" gives
// numText(12.5); a tendered amount short of the total gives a negative change.
std::optional<QString> changeText(const QString& tendered, const QString& total) {
  const auto given = parseNumber(tendered);
  const auto due = parseNumber(total);
  // If either text is not a number, the result is nullopt and the caller leaves the last change
  // shown.
  if (!given || !due) return std::nullopt;
  return numText(*given - *due);
}

Tzhaoling::Tzhaoling(App&, QWidget* parent) : QDialog(parent), ui(std::make_unique<Ui::Tzhaoling>()) {
  ui->setupUi(this);
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowCloseButtonHint);
  SignedDecimalKeyFilter::install(ui->Edit1);
  enterPresses(ui->Edit1, ui->BitBtn1);
  connect(ui->Edit1, &QLineEdit::textChanged, this, &Tzhaoling::Edit1Change);
  connect(ui->BitBtn1, &QPushButton::clicked, this, &QDialog::accept);
}

Tzhaoling::~Tzhaoling() = default;

QLabel* Tzhaoling::Label4() const {
  return ui->Label4;
}
QLineEdit* Tzhaoling::Edit1() const {
  return ui->Edit1;
}
QLabel* Tzhaoling::Label5() const {
  return ui->Label5;
}

void Tzhaoling::Edit1Change() {
  // While the entry is no number (half typed, "-") the last change stays shown.
  if (const auto change = changeText(ui->Edit1->text().trimmed(), ui->Label4->text().trimmed()))
    ui->Label5->setText(*change);
}

void ShowChange(App& app, const QString& total) {
  auto& dlg = app.form<Tzhaoling>();
  dlg.Label4()->setText(total);
  // Because the tendered amount starts equal to the total, the change starts at 0. With the text
  // selected, the operator's first keystroke replaces it.
  dlg.Edit1()->setText(total);
  dlg.Label5()->setText(QStringLiteral("0"));
  dlg.Edit1()->setFocus();
  dlg.Edit1()->selectAll();
  app.dialogs().exec(dlg);
}

}  // namespace yl
