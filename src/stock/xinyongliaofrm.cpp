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
  Edit1 = new QLineEdit(this);
  Edit1->setObjectName(QStringLiteral("Edit1"));
  Edit1->setMinimumWidth(200);
  ComboBox1 = pickCombo(this, "ComboBox1");
  Edit2 = new QLineEdit(this);
  Edit2->setObjectName(QStringLiteral("Edit2"));
  Edit3 = new QLineEdit(this);
  Edit3->setObjectName(QStringLiteral("Edit3"));
  ComboBox2 = pickCombo(this, "ComboBox2");
  DateTimePicker1 = dateBox(this, "DateTimePicker1");
  form->addRow(QStringLiteral("用料名称"), Edit1);
  form->addRow(QStringLiteral("单位"), ComboBox1);
  form->addRow(QStringLiteral("进价"), withUnit(this, Edit2, QStringLiteral("元")));
  form->addRow(QStringLiteral("入库数量"), Edit3);
  form->addRow(QStringLiteral("备注"), ComboBox2);
  form->addRow(QStringLiteral("入库日期"), DateTimePicker1);
  layout->addLayout(form);
  addButtonRow(layout, this,
               {{BitBtn1, "BitBtn1", QStringLiteral("保存")}, {BitBtn2, "BitBtn2", QStringLiteral("退出")}});

  SignedDecimalKeyFilter::install(Edit2);
  SignedDecimalKeyFilter::install(Edit3);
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
  fillPickList(app_, ComboBox1, QStringLiteral("select distinct 单位 from 用料管理 order by 单位"));
  fillPickList(app_, ComboBox2, QStringLiteral("select distinct 备注 from 用料入库记录 order by 备注"));
  Edit1->clear();
  ComboBox1->setEditText(QString());
  Edit2->clear();
  Edit3->clear();
  ComboBox2->setEditText(QString());
  Edit1->setFocus();
}

void Txinyongliao::refuse(const QString& text, QWidget* focus) {
  app_.dialogs().message(this, text, QStringLiteral("提示"), Icon::Error);
  focus->setFocus();
}

void Txinyongliao::BitBtn1Click() {
  runShowingDbErrors(app_.dialogs(), this, [&] {
    Edit1->setText(Edit1->text().trimmed());
    ComboBox1->setEditText(ComboBox1->currentText().trimmed());
    ComboBox2->setEditText(ComboBox2->currentText().trimmed());
    const QString name = Edit1->text();
    const QString unit = ComboBox1->currentText();
    if (name.isEmpty()) return refuse(QStringLiteral("请填写用料名称！"), Edit1);
    if (unit.isEmpty()) return refuse(QStringLiteral("请填写用料单位！"), ComboBox1);
    if (materialPairTaken(app_.db(), name, unit)) {
      Edit1->clear();
      return refuse(
          QStringLiteral(
              "该用料名称已经存在！如果要对已有用料增加库存数量，请选择用料后点“已有用料增加库存数量”"
              "按钮！或者直接在商品表格里用右键菜单点“已有用料增加库存数量”！"),
          Edit1);
    }
    const auto cost = typedAmount(app_, this, Edit2, QStringLiteral("进价"));
    if (!cost) return;
    const auto quantity = typedAmount(app_, this, Edit3, QStringLiteral("入库数量"));
    if (!quantity || !stockInTotalInRange(app_, this, Edit3, *cost, *quantity)) return;
    try {
      addMaterial(app_.db(), {name, unit, *cost, *quantity, ComboBox2->currentText(), DateTimePicker1->date(),
                              app_.currentOperator()});
    } catch (const DbError& e) {
      showError(app_.dialogs(), this, e.text());
      return;
    }
    Edit1->clear();
    Edit2->clear();
    Edit3->clear();
    ComboBox1->setEditText(QString());
    ComboBox2->setEditText(QString());
    fillPickList(app_, ComboBox1, QStringLiteral("select distinct 单位 from 用料管理 order by 单位"));
    fillPickList(app_, ComboBox2, QStringLiteral("select distinct 备注 from 用料入库记录 order by 备注"));
    Edit1->setFocus();
  });
}

}  // namespace yl
