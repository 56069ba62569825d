/*
 * Dialog that books one daily income or expense. The radio group picks the kind and relabels the
 * fields. BitBtn1Click trims the inputs and checks the amount and the person. It turns the amount
 * text into a signed figure with dailyAmount and hands it to bookDailyEntry with the clock's time
 * and the current operator. The three combo boxes suggest values already written in the journal,
 * which typedBefore reads through dailyColumnValues.
 */
#include "reports/chichufrm.h"

#include <QMainWindow>

#include "core/sql.h"
#include "platform/app.h"
#include "platform/errors.h"
#include "platform/keys.h"
#include "platform/moneyfield.h"
#include "platform/showing.h"
#include "reports/dailycash.h"
#include "shell/procedures.h"
#include "ui_chichufrm.h"

namespace yl {

namespace {

// The distinct values typed so far in one column of the daily journal, for a pick list.
QStringList typedBefore(App& app, const QString& column) {
  QStringList out;
  // Sorted values; empty ones are skipped, so a blank entry never appears in a pick list.
  for (const QSqlRecord& r : rows(app.db(), dailyColumnValues(column, true)))
    if (!r.value(0).toString().isEmpty()) out << r.value(0).toString();
  return out;
}

}  // namespace

Tchichu::Tchichu(App& app, QWidget* parent)
    : QDialog(parent), app_(app), ui(std::make_unique<Ui::Tchichu>()) {
  ui->setupUi(this);
  // Each box gets a function rather than a fixed list, so what it offers is read from the journal
  // and can include entries booked in this dialog.
  ui->ComboBox2->setSource([this] { return typedBefore(app_, QStringLiteral("提款人")); });
  ui->ComboBox3->setSource([this] { return typedBefore(app_, QStringLiteral("经手人")); });
  ui->ComboBox1->setSource([this] { return typedBefore(app_, QStringLiteral("支出说明")); });
  DecimalKeyFilter::install(ui->Edit1);
  roundMoneyOnLeave(ui->Edit1);
  // Enter moves from amount to person, handler and description; Enter on the description presses
  // save.
  enterChain({ui->Edit1, ui->ComboBox2, ui->ComboBox3, ui->ComboBox1});
  enterPresses(ui->ComboBox1, ui->BitBtn1);
  connect(ui->RadioGroup1, &RadioGroup::itemIndexChanged, this, &Tchichu::RadioGroup1Click);
  connect(ui->BitBtn1, &QPushButton::clicked, this, &Tchichu::BitBtn1Click);
  connect(ui->BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
}

Tchichu::~Tchichu() = default;

void Tchichu::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  if (!shownByProgram(this, e)) return;
  clearInputs();
  // Index 1 is expense and 0 is income, as RadioGroup1Click and the dailyAmount call read it.
  ui->RadioGroup1->setItemIndex(1);  // opens on expense
  RadioGroup1Click();
}

void Tchichu::clearInputs() {
  ui->Edit1->clear();
  ui->ComboBox2->setEditText(QString());
  ui->ComboBox3->setEditText(QString());
  ui->ComboBox1->setEditText(QString());
}

void Tchichu::RadioGroup1Click() {
  const bool income = ui->RadioGroup1->itemIndex() == 0;
  ui->Label1->setText(income ? QStringLiteral("收入金额") : QStringLiteral("支出金额"));
  ui->Label2->setText(income ? QStringLiteral("交款人") : QStringLiteral("提款人"));
  ui->Label4->setText(income ? QStringLiteral("收入说明") : QStringLiteral("支出说明"));
  // Switching the kind clears what was typed, so an amount typed as one kind is not saved as the
  // other.
  clearInputs();
  ui->Edit1->setFocus();
}

void Tchichu::BitBtn1Click() {
  // The trimmed texts are written back, so the checks and the booked values both see them trimmed.
  ui->Edit1->setText(ui->Edit1->text().trimmed());
  for (QComboBox* c : {ui->ComboBox1, ui->ComboBox2, ui->ComboBox3})
    c->setEditText(c->currentText().trimmed());
  // refuse returns void, so `return refuse(...)` shows the message, moves focus and leaves the
  // handler in one step.
  const auto refuse = [this](const QString& text, QWidget* field) {
    app_.dialogs().message(this, text, QStringLiteral("提示"), Icon::Error);
    field->setFocus();
  };
  if (ui->Edit1->text().isEmpty()) return refuse(QStringLiteral("请填写金额！"), ui->Edit1);
  // Only the amount and the person are required; the handler and description may stay empty.
  if (ui->ComboBox2->currentText().isEmpty())
    return refuse(QStringLiteral("请填写提款人/交款人！"), ui->ComboBox2);
  // The amount is parsed before anything is written: "." or "1.2.3" books nothing.
  const auto amount = dailyAmount(ui->Edit1->text(), ui->RadioGroup1->itemIndex() != 0);
  if (!amount) {
    showError(app_.dialogs(), this, QStringLiteral("“%1”不是有效的金额！").arg(ui->Edit1->text()));
    ui->Edit1->setFocus();
    return;
  }
  readMoney(ui->Edit1);  // the box shows the figure booked (12.345 is 12.35)
  try {
    bookDailyEntry(
        app_.db(),
        {*amount, ui->ComboBox2->currentText(), ui->ComboBox3->currentText(), ui->ComboBox1->currentText()},
        app_.clock().now(), app_.currentOperator());
  } catch (const DbError& e) {
    showError(app_.dialogs(), this, e.text());
    // On a failed booking the inputs stay as typed for another try.
    return;
  }
  ShowInfoAutoClose(app_, this, QStringLiteral("日常收入/支出保存成功！"));
  // After a save the kind is kept, so a run of entries of one kind needs no new choice.
  clearInputs();
  ui->Edit1->setFocus();
}

void openDailyEntry(App& app) {
  // The dialog lives on the stack and is destroyed when exec returns.
  Tchichu form(app, app.mainWindow());
  app.dialogs().exec(form);
}

}  // namespace yl
