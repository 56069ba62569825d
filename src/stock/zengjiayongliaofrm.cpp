/*
 * Books a delivery of a material that is already stocked. The caller sets the Material* values,
 * and showEvent copies them into the disabled info box, also prefilling the cost. 保存 validates the
 * cost and the quantity, checks that their total is in range, writes the stock-in under
 * MaterialKey with stockInMaterial, and closes with accept only if that write succeeds.
 */
#include "stock/zengjiayongliaofrm.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

#include "core/sql.h"
#include "platform/app.h"
#include "platform/errors.h"
#include "platform/formparts.h"
#include "platform/keys.h"
#include "platform/showing.h"
#include "stock/materialfields.h"
#include "stock/materials.h"

namespace yl {

Tzengjiayongliao::Tzengjiayongliao(App& app, QWidget* parent) : QDialog(parent), app_(app) {
  setObjectName(QStringLiteral("Tzengjiayongliao"));
  setWindowTitle(caption());
  auto* layout = new QVBoxLayout(this);
  GroupBox1 = new QGroupBox(QStringLiteral("商品信息"), this);
  GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
  auto* info = new QFormLayout(GroupBox1);
  Edit1 = namedEdit(GroupBox1, "Edit1");
  Edit1->setMinimumWidth(200);
  Edit2 = namedEdit(GroupBox1, "Edit2");
  Edit3 = namedEdit(GroupBox1, "Edit3");
  info->addRow(QStringLiteral("用料名称"), Edit1);
  info->addRow(QStringLiteral("单位"), Edit2);
  info->addRow(QStringLiteral("库存数量"), Edit3);
  // The material's own data is shown but cannot be edited here; only this delivery's cost,
  // quantity, date and remark are typed.
  GroupBox1->setEnabled(false);
  layout->addWidget(GroupBox1);

  GroupBox2 = new QGroupBox(QStringLiteral("本次入库信息"), this);
  GroupBox2->setObjectName(QStringLiteral("GroupBox2"));
  auto* entry = new QFormLayout(GroupBox2);
  Edit4 = namedEdit(GroupBox2, "Edit4");
  QWidget* costRow = withUnit(GroupBox2, Edit4, QStringLiteral("元"));
  Edit5 = namedEdit(GroupBox2, "Edit5");
  DateTimePicker1 = dateBox(GroupBox2, "DateTimePicker1");
  ComboBox1 = pickCombo(GroupBox2, "ComboBox1");
  entry->addRow(QStringLiteral("进价"), costRow);
  entry->addRow(QStringLiteral("入库数量"), Edit5);
  entry->addRow(QStringLiteral("入库日期"), DateTimePicker1);
  entry->addRow(QStringLiteral("备注"), ComboBox1);
  layout->addWidget(GroupBox2);

  addButtonRow(layout, this,
               {{BitBtn1, "BitBtn1", QStringLiteral("保存")}, {BitBtn2, "BitBtn2", QStringLiteral("退出")}});

  SignedDecimalKeyFilter::install(Edit4);
  SignedDecimalKeyFilter::install(Edit5);
  // Enter walks through cost, quantity and remark, and Enter on the remark presses 保存. The date is
  // outside the chain and sends Enter on to the remark.
  enterChain({Edit4, Edit5, ComboBox1});
  enterPresses(ComboBox1, BitBtn1);
  enterMovesTo(DateTimePicker1, ComboBox1);
  connect(BitBtn1, &QPushButton::clicked, this, &Tzengjiayongliao::BitBtn1Click);
  connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
}

void Tzengjiayongliao::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  if (!shownByProgram(this, e)) return;
  // The Material* values must be set before the window is shown. The cost field starts at
  // MaterialCost, so an unchanged price needs only the quantity to be typed.
  Edit1->setText(MaterialName.trimmed());
  Edit2->setText(MaterialUnit.trimmed());
  Edit3->setText(MaterialStock.trimmed());
  Edit4->setText(MaterialCost.trimmed());
  Edit5->clear();
  fillStockInRemarks(app_, ComboBox1);
  // After its list is refilled, the remark starts empty; the date starts at today.
  ComboBox1->setEditText(QString());
  DateTimePicker1->setDate(app_.clock().today());
  Edit4->setFocus();
}

void Tzengjiayongliao::BitBtn1Click() {
  ComboBox1->setEditText(ComboBox1->currentText().trimmed());
  // Each check returns early when it gives no value, leaving the window open with what was typed.
  // stockInTotalInRange gets both parsed numbers, so their combination is checked before any
  // write.
  const auto cost = typedCost(app_, this, Edit4);
  if (!cost) return;
  const auto quantity = typedAmount(app_, this, Edit5, QStringLiteral("入库数量"));
  if (!quantity || !stockInTotalInRange(app_, this, Edit5, *cost, *quantity)) return;
  try {
    // MaterialKey selects the material to update; the name and unit are taken as shown in the
    // disabled fields.
    stockInMaterial(app_.db(), MaterialKey,
                    {Edit1->text().trimmed(), Edit2->text().trimmed(), *cost, *quantity,
                     ComboBox1->currentText(), DateTimePicker1->date(), app_.currentOperator()});
  } catch (const DbError& e) {
    // On a database error the window stays open for another try.
    showError(app_.dialogs(), this, e.text());
    return;
  }
  // The window is accepted only after a successful write, so the caller's modal result tells
  // whether stock was added.
  accept();
}

}  // namespace yl
