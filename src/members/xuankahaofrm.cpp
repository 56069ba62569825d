/*
 * Lists the members sharing a phone so the card issue can pick a referrer: loadPhone fills the
 * grid and selects row 0, any click accepts the dialog, and chosenCard reads the card column of
 * the current row.
 */
#include "members/xuankahaofrm.h"

#include <QTableView>

#include "members/cards.h"
#include "platform/app.h"
#include "platform/datagrid.h"
#include "ui_xuankahaofrm.h"

namespace yl {

Txuankahao::Txuankahao(App& app, QWidget* parent)
    : QDialog(parent), app_(app), ui(std::make_unique<Ui::Txuankahao>()) {
  ui->setupUi(this);
  ui->DBGrid1->setColumns({
      GridColumn(QStringLiteral("会员卡号"), QStringLiteral("会员卡号"), 80).centred(),
      GridColumn(QStringLiteral("会员姓名"), QStringLiteral("会员姓名"), 65).centred(),
  });
  ui->DBGrid1->setRowSelect(true);
  // With sorting off, the rows keep the query's order.
  ui->DBGrid1->setSortable(false);
  connect(ui->DBGrid1->view(), &QTableView::clicked, this, &Txuankahao::DBGrid1CellClick);
}

Txuankahao::~Txuankahao() = default;

DataGrid* Txuankahao::DBGrid1() const {
  return ui->DBGrid1;
}

void Txuankahao::loadPhone(const QString& phone) {
  const BoundQuery q = membersByPhone(phone);
  ui->DBGrid1->load(app_.db(), q.sql, q.values);
  if (ui->DBGrid1->rowCount() > 0) ui->DBGrid1->setCurrentRow(0);
}

QString Txuankahao::chosenCard() const {
  const int row = ui->DBGrid1->currentRow();
  if (ui->DBGrid1->rowCount() == 0) return QString();
  // No current row (-1) falls back to row 0; an empty grid gives an empty card, which the issue
  // then writes into the referrer field.
  return ui->DBGrid1->value(row < 0 ? 0 : row, QStringLiteral("会员卡号")).toString().trimmed();
}

void Txuankahao::DBGrid1CellClick() {
  accept();
}

}  // namespace yl
