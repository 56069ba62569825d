/*
 * Lists card charges from 充值记录. BitBtn1Click builds one QueryFilter from the card box, the period
 * and the charge kind. It uses that filter for the grid through chargeHistory and for the
 * distinct-card count written to Edit2, so the two always describe the same rows. Export needs an
 * administrator.
 */
#include "reports/chongzhijilufrm.h"

#include "core/sql.h"
#include "platform/app.h"
#include "platform/datagrid.h"
#include "platform/filter.h"
#include "platform/gridexport.h"
#include "platform/showing.h"
#include "reports/cardhistory.h"
#include "reports/period.h"
#include "shell/mainfrm.h"
#include "shell/procedures.h"
#include "ui_chongzhijilufrm.h"

namespace yl {

Tchongzhijilu::Tchongzhijilu(App& app, QWidget* parent)
    : QWidget(parent), app_(app), ui(std::make_unique<Ui::Tchongzhijilu>()) {
  ui->setupUi(this);
  ui->DBGridEh1->setColumns(chargeColumns());
  ui->DBGridEh1->setDialogs(&app.dialogs());
  // Typing a card number means that card, not every member.
  connect(ui->Edit1, &QLineEdit::textChanged, this, [this](const QString& text) {
    // Only typing turns the all-cards box off; emptying the box leaves the checkbox as it is.
    if (!text.isEmpty()) ui->CheckBox1->setChecked(false);
  });
  connect(ui->BitBtn1, &QPushButton::clicked, this, &Tchongzhijilu::BitBtn1Click);
  connect(ui->BitBtn2, &QPushButton::clicked, this, &Tchongzhijilu::BitBtn2Click);
  connect(ui->BitBtn3, &QPushButton::clicked, this, [this] { closeWindow(this); });
}

Tchongzhijilu::~Tchongzhijilu() = default;

DataGrid* Tchongzhijilu::grid() const {
  return ui->DBGridEh1;
}

void Tchongzhijilu::showEvent(QShowEvent* e) {
  QWidget::showEvent(e);
  if (!shownByProgram(this, e)) return;
  ui->Edit1->clear();
  ui->DateTimePicker1->setDate(app_.clock().today());
  ui->DateTimePicker2->setDate(app_.clock().today());
  ui->CheckBox1->setChecked(true);
  ui->CheckBox2->setChecked(true);
  // Kind index 0 adds no 新卡 condition.
  ui->RadioGroup1->setItemIndex(0);
  BitBtn1Click();
}

void Tchongzhijilu::BitBtn1Click() {
  QueryFilter f;
  // The card number as typed: a trailing blank is part of what was asked for.
  if (!ui->CheckBox1->isChecked()) f.equals(QStringLiteral("会员卡号"), ui->Edit1->text());
  periodAsPicked(f, QStringLiteral("日期"), ui->DateTimePicker1->date(), ui->DateTimePicker2->date(),
                 ui->CheckBox2->isChecked());
  // Index 1 keeps new-card charges (新卡 = 1), index 2 later charges (新卡 = 0).
  if (ui->RadioGroup1->itemIndex() == 1) f.equals(QStringLiteral("新卡"), 1);
  if (ui->RadioGroup1->itemIndex() == 2) f.equals(QStringLiteral("新卡"), 0);
  const BoundQuery q = chargeHistory(f);
  ui->DBGridEh1->load(app_.db(), q.sql, q.values);
  // The same filter goes to the count, so Edit2 counts the cards of the rows just listed.
  ui->Edit2->setText(distinctCards(app_.db(), CardJournal::Charges, f));
}

void Tchongzhijilu::BitBtn2Click() {
  // On refusal the admin text is shown and nothing is exported.
  if (!RequireAdministrator(app_, this, kHistoryAdminText)) return;
  ExportGrid(app_.dialogs(), this, *ui->DBGridEh1, QStringLiteral("会员充值历史记录"));
}

}  // namespace yl
