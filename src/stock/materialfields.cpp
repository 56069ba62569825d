/*
 * Helpers the material editors share: the name, unit and cost head, the text refusing a taken name
 * and unit, a field with its unit label, number reading with an error box, the bound check on a
 * stock-in's total, and pick lists filled from the first column of a select. Each check shows its
 * own box and moves the focus to the field at fault, so a caller only has to stop on nullopt or
 * false.
 */
#include "stock/materialfields.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

#include "core/numbers.h"
#include "core/sql.h"
#include "platform/app.h"
#include "platform/errors.h"
#include "platform/formparts.h"
#include "platform/refillcombo.h"
#include "stock/materials.h"

namespace yl {

void addMaterialHead(QWidget* parent, QFormLayout* form, QLineEdit*& name, QComboBox*& unit,
                     QLineEdit*& cost) {
  // The widgets come back through the reference parameters, so the caller keeps them in its own
  // members.
  name = namedEdit(parent, "Edit1");
  name->setMinimumWidth(200);
  unit = pickCombo(parent, "ComboBox1");
  cost = namedEdit(parent, "Edit2");
  form->addRow(QStringLiteral("用料名称"), name);
  form->addRow(QStringLiteral("单位"), unit);
  form->addRow(QStringLiteral("进价"), withUnit(parent, cost, QStringLiteral("元")));
}

QString materialTakenText() {
  return QStringLiteral(
      "该用料名称已经存在！如果要对已有用料增加库存数量，请选择用料后点“已有用料增加库存数量”"
      "按钮！或者直接在商品表格里用右键菜单点“已有用料增加库存数量”！");
}

QWidget* withUnit(QWidget* parent, QLineEdit* edit, const QString& unit) {
  auto* box = new QWidget(parent);
  auto* row = new QHBoxLayout(box);
  // Zero margins keep the field lined up with the form's other fields.
  row->setContentsMargins(0, 0, 0, 0);
  row->addWidget(edit);
  row->addWidget(new QLabel(unit, box));
  return box;
}

std::optional<double> typedAmount(App& app, QWidget* owner, QLineEdit* edit, const QString& field) {
  edit->setText(edit->text().trimmed());
  // The "0" is written into the box before parsing, so the operator sees the value that was used.
  if (edit->text().isEmpty()) edit->setText(QStringLiteral("0"));
  const auto n = parseNumber(edit->text());
  if (!n) {
    showError(app.dialogs(), owner,
              field + QStringLiteral("“") + edit->text() + QStringLiteral("”不是有效的数字！"));
    edit->setFocus();
  }
  return n;
}

std::optional<double> typedCost(App& app, QWidget* owner, QLineEdit* edit) {
  auto cost = typedAmount(app, owner, edit, QStringLiteral("进价"));
  if (!cost) return cost;
  *cost = roundMoney(*cost) + 0.0;  // + 0.0: no "-0"
  // The box is rewritten with the rounded figure, so it shows what will be stored.
  edit->setText(numText(*cost));
  return cost;
}

bool stockInTotalInRange(App& app, QWidget* owner, QLineEdit* quantityEdit, double cost, double quantity) {
  // Uses materialCostTotal(), the same rounded product the stock-in journal stores as 总进价.
  if (inNumberRange(materialCostTotal(cost, quantity))) return true;
  showError(app.dialogs(), owner, QStringLiteral("入库数量太大，总进价超出范围！"));
  quantityEdit->setFocus();
  return false;
}

void fillPickList(App& app, QComboBox* combo, const QString& sql) {
  QStringList items;
  // Only column 0 of each row becomes an item.
  for (const auto& r : rows(app.db(), sql)) items << r.value(0).toString();
  refillKeepingText(combo, items, RefillChoice::First);
}

void fillMaterialUnits(App& app, QComboBox* combo) {
  fillPickList(app, combo, materialUnits().sql);
}

void fillStockInRemarks(App& app, QComboBox* combo) {
  fillPickList(app, combo, materialStockInRemarks().sql);
}

}  // namespace yl
