/*
 * Adds a new material together with its first stock-in. The constructor lays out name, unit and
 * cost through addMaterialHead, then quantity, remark and date, and wires the Enter keys. Each
 * show resets the date to today, fills the unit and remark pick lists again, and clears the
 * inputs. BitBtn1Click checks the name and unit and refuses a name-and-unit pair that already
 * exists. It then reads cost and quantity and checks the total, writes the row with the current
 * operator, and clears the form for the next material.
 */
#include "stock/xinyongliaofrm.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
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

Txinyongliao::Txinyongliao(App& app, QWidget* parent) : QDialog(parent), app_(app) {
  setObjectName(QStringLiteral("Txinyongliao"));
  setWindowTitle(caption());
  auto* layout = new QVBoxLayout(this);
  auto* form = new QFormLayout();
  addMaterialHead(this, form, Edit1, ComboBox1, Edit2);
  Edit3 = namedEdit(this, "Edit3");
  ComboBox2 = pickCombo(this, "ComboBox2");
  DateTimePicker1 = dateBox(this, "DateTimePicker1");
  form->addRow(QStringLiteral("入库数量"), Edit3);
  form->addRow(QStringLiteral("备注"), ComboBox2);
  form->addRow(QStringLiteral("入库日期"), DateTimePicker1);
  layout->addLayout(form);
  addButtonRow(layout, this,
               {{BitBtn1, "BitBtn1", QStringLiteral("保存")}, {BitBtn2, "BitBtn2", QStringLiteral("退出")}});

  // Cost and quantity accept only signed decimal keystrokes; the key filter does not check the
  // range, which is left to the save.
  SignedDecimalKeyFilter::install(Edit2);
  SignedDecimalKeyFilter::install(Edit3);
  // Enter walks name, unit, cost, quantity and remark in that order. On the remark it presses
  // save. The date picker is not in the chain, and its Enter goes back to the unit.
  enterChain({Edit1, ComboBox1, Edit2, Edit3, ComboBox2});
  enterPresses(ComboBox2, BitBtn1);
  enterMovesTo(DateTimePicker1, ComboBox1);
  connect(BitBtn1, &QPushButton::clicked, this, &Txinyongliao::BitBtn1Click);
  connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
}

void Txinyongliao::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  if (!shownByProgram(this, e)) return;
  DateTimePicker1->setDate(app_.clock().today());
  fillMaterialUnits(app_, ComboBox1);
  fillStockInRemarks(app_, ComboBox2);
  Edit1->clear();
  ComboBox1->setEditText(QString());
  Edit2->clear();
  Edit3->clear();
  ComboBox2->setEditText(QString());
  Edit1->setFocus();
}

void Txinyongliao::refuse(const QString& text, QWidget* focus) {
  refuseInput(app_.dialogs(), this, focus, text);
}

void Txinyongliao::BitBtn1Click() {
  runShowingDbErrors(app_.dialogs(), this, [&] {
    // Name, unit and remark are trimmed in the widgets themselves, so the checks and the saved row
    // see the same text.
    Edit1->setText(Edit1->text().trimmed());
    ComboBox1->setEditText(ComboBox1->currentText().trimmed());
    ComboBox2->setEditText(ComboBox2->currentText().trimmed());
    const QString name = Edit1->text();
    const QString unit = ComboBox1->currentText();
    if (name.isEmpty()) return refuse(QStringLiteral("请填写用料名称！"), Edit1);
    if (unit.isEmpty()) return refuse(QStringLiteral("请填写用料单位！"), ComboBox1);
    // The name and unit are checked as a pair. An existing pair clears the name, so the operator
    // types a different one.
    if (materialPairTaken(app_.db(), name, unit)) {
      Edit1->clear();
      return refuse(materialTakenText(), Edit1);
    }
    const auto cost = typedCost(app_, this, Edit2);
    if (!cost) return;
    const auto quantity = typedAmount(app_, this, Edit3, QStringLiteral("入库数量"));
    // A missing quantity, or a cost-times-quantity total that fails stockInTotalInRange, stops the
    // save before anything is written.
    if (!quantity || !stockInTotalInRange(app_, this, Edit3, *cost, *quantity)) return;
    try {
      addMaterial(app_.db(), {name, unit, *cost, *quantity, ComboBox2->currentText(), DateTimePicker1->date(),
                              app_.currentOperator()});
    } catch (const DbError& e) {
      showError(app_.dialogs(), this, e.text());
      return;
    }
    // After a successful save every input is emptied. The pick lists are filled again, as on show,
    // ready for the next material.
    Edit1->clear();
    Edit2->clear();
    Edit3->clear();
    ComboBox1->setEditText(QString());
    ComboBox2->setEditText(QString());
    fillMaterialUnits(app_, ComboBox1);
    fillStockInRemarks(app_, ComboBox2);
    Edit1->setFocus();
  });
}

}  // namespace yl
