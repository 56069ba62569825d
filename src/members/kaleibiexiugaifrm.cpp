/*
 * Edits the two discounts of an existing member type. The list calls setType to fill the read-only
 * name and both discount combos, then shows the dialog. 保存 checks the input through takeTypeInput
 * and writes changeMemberType inside one transaction.
 */
#include "members/kaleibiexiugaifrm.h"

#include <QComboBox>
#include <QShowEvent>

#include "core/sql.h"
#include "members/membertypes.h"
#include "members/typewindows.h"
#include "members/xinleibiefrm.h"
#include "platform/app.h"
#include "platform/errors.h"
#include "platform/keys.h"
#include "platform/showing.h"
#include "ui_kaleibiexiugaifrm.h"

namespace yl {

Tkaleibiexiugai::Tkaleibiexiugai(App& app, QWidget* parent)
    : QDialog(parent), ui(new Ui::Tkaleibiexiugai), app_(app) {
  ui->setupUi(this);
  ui->Edit1->setReadOnly(true);
  // Enter moves from the name through both discounts to 保存; showing starts at the first discount
  // because the name cannot change.
  enterChain({ui->Edit1, ui->ComboBox1, ui->ComboBox2, ui->BitBtn1});
  connect(ui->BitBtn1, &QPushButton::clicked, this, &Tkaleibiexiugai::BitBtn1Click);
  connect(ui->BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
}

Tkaleibiexiugai::~Tkaleibiexiugai() {
  delete ui;
}

void Tkaleibiexiugai::setType(const QString& name, const QString& discount, const QString& goodsDiscount) {
  ui->Edit1->setText(name);
  // Choices are refilled on every setType, then the row's own values are put in as edit text.
  fillDiscountChoices(ui->ComboBox1);
  fillDiscountChoices(ui->ComboBox2);
  ui->ComboBox1->setEditText(discount);
  ui->ComboBox2->setEditText(goodsDiscount);
}

void Tkaleibiexiugai::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  if (!shownByProgram(this, e)) return;
  ui->ComboBox1->setFocus(Qt::OtherFocusReason);
}

void Tkaleibiexiugai::BitBtn1Click() {
  TypeInput type;
  // takeTypeInput fills type or refuses; on refusal the dialog stays open with the input as typed.
  if (!takeTypeInput(app_, this, ui->Edit1, ui->ComboBox1, ui->ComboBox2, false, &type)) return;
  try {
    Transaction tx(app_.db());
    changeMemberType(app_, tx, type);
    tx.commit();
  } catch (const DbError& err) {
    showError(app_.dialogs(), this, err.text());
    return;
  }
  app_.dialogs().message(
      this,
      QStringLiteral("修改会员类型成功！该类型的会员折扣全部修改完毕，如果有特殊会员折扣，请"
                     "打开会员档案管理找到会员后进行单独修改！"),
      QStringLiteral("提示"), Icon::Information);
  accept();
}

}  // namespace yl
