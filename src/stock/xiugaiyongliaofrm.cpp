#include "stock/xiugaiyongliaofrm.h"

#include <QComboBox>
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

Txiugaiyongliao::Txiugaiyongliao(App& app, QWidget* parent) : QDialog(parent), app_(app) {
  setObjectName(QStringLiteral("Txiugaiyongliao"));
  setWindowTitle(caption());
  auto* layout = new QVBoxLayout(this);
  auto* form = new QFormLayout();
  addMaterialHead(this, form, Edit1, ComboBox1, Edit2);
  layout->addLayout(form);
  addButtonRow(layout, this,
               {{BitBtn1, "BitBtn1", QStringLiteral("保存")}, {BitBtn2, "BitBtn2", QStringLiteral("退出")}});

  SignedDecimalKeyFilter::install(Edit2);
  enterChain({Edit1, ComboBox1, Edit2});
  enterPresses(Edit2, BitBtn1);
  connect(BitBtn1, &QPushButton::clicked, this, &Txiugaiyongliao::BitBtn1Click);
  connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
}

void Txiugaiyongliao::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  if (!shownByProgram(this, e)) return;
  // The list set name, unit and 进价 just before; the unit's pick list keeps the unit shown.
  fillMaterialUnits(app_, ComboBox1);
  Edit1->setFocus();
}

void Txiugaiyongliao::BitBtn1Click() {
  runShowingDbErrors(app_.dialogs(), this, [&] {
    Dialogs& d = app_.dialogs();
    Edit1->setText(Edit1->text().trimmed());
    ComboBox1->setEditText(ComboBox1->currentText().trimmed());
    const QString name = Edit1->text();
    const QString unit = ComboBox1->currentText();
    // Issues and journal deletes find a material by name and unit: a second row with the pair
    // of another material would make them move two stocks at once. An emptied name is saved.
    if (materialPairTaken(app_.db(), name, unit, MaterialKey)) {
      d.message(this, materialTakenText(), QStringLiteral("提示"), Icon::Error);
      Edit1->setFocus();
      return;
    }
    const auto cost = typedCost(app_, this, Edit2);
    if (!cost) return;
    try {
      editMaterial(app_.db(), MaterialKey, name, unit, *cost);
    } catch (const DbError& e) {
      showError(d, this, e.text());
      return;
    }
    accept();
  });
}

}  // namespace yl
