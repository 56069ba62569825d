/*
 * Adds member types one after another in a dialog. Each show by the program refills both discount
 * boxes and clears the name; leaving the name refuses one already stored, and 保存 takes the input
 * through takeTypeInput, writes it in its own transaction, and resets the form for the next type.
 */
#include "members/xinleibiefrm.h"

#include <QComboBox>
#include <QShowEvent>

#include "core/numbers.h"
#include "core/sql.h"
#include "members/membertypes.h"
#include "members/typewindows.h"
#include "platform/app.h"
#include "platform/errors.h"
#include "platform/keys.h"
#include "platform/showing.h"
#include "shell/procedures.h"
#include "ui_xinleibiefrm.h"

namespace yl {

void fillDiscountChoices(QComboBox* box) {
  box->clear();
  // Counting in whole tenths from 100 down by 5 gives exactly 20 choices, 10 down to 0.5, with no
  // drift from a float step; index 0 is "10".
  for (int tenths = 100; tenths >= 5; tenths -= 5) box->addItem(numText(tenths / 10.0));
  box->setCurrentIndex(0);
}

Txinleibie::Txinleibie(App& app, QWidget* parent) : QDialog(parent), ui(new Ui::Txinleibie), app_(app) {
  ui->setupUi(this);
  enterChain({ui->Edit1, ui->ComboBox1, ui->ComboBox2, ui->BitBtn1});
  // Choosing a discount jumps to 保存.
  connect(ui->ComboBox1, &QComboBox::activated, this,
          [this] { ui->BitBtn1->setFocus(Qt::OtherFocusReason); });
  connect(ui->ComboBox2, &QComboBox::activated, this,
          [this] { ui->BitBtn1->setFocus(Qt::OtherFocusReason); });
  connect(ui->Edit1, &QLineEdit::editingFinished, this, &Txinleibie::Edit1Exit);
  connect(ui->BitBtn1, &QPushButton::clicked, this, &Txinleibie::BitBtn1Click);
  connect(ui->BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
}

Txinleibie::~Txinleibie() {
  delete ui;
}

void Txinleibie::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  if (!shownByProgram(this, e)) return;
  fillDiscountChoices(ui->ComboBox1);
  fillDiscountChoices(ui->ComboBox2);
  ui->Edit1->clear();
  ui->Edit1->setFocus(Qt::OtherFocusReason);
}

void Txinleibie::Edit1Exit() {
  // Esc or the close box also takes the focus from the name: the window is gone then.
  if (isHidden()) return;
  const QString name = ui->Edit1->text().trimmed();
  if (name.isEmpty()) return;
  try {
    // On a database error the box shows it and the name is kept; only a name already stored is
    // cleared.
    if (!memberTypeExists(app_, name)) return;
  } catch (const DbError& err) {
    showError(app_.dialogs(), this, err.text());
    return;
  }
  app_.dialogs().message(this, QStringLiteral("该会员类型名称已经存在！请重新设定一个新的会员类型名称！"),
                         QStringLiteral("提示"), Icon::Error);
  ui->Edit1->clear();
  ui->Edit1->setFocus(Qt::OtherFocusReason);
}

void Txinleibie::clearForNext() {
  ui->Edit1->clear();
  ui->ComboBox1->setCurrentIndex(0);
  // setEditText puts back "10" as the box's text, whatever discount was typed into it.
  ui->ComboBox1->setEditText(QStringLiteral("10"));
  ui->ComboBox2->setCurrentIndex(0);
  ui->ComboBox2->setEditText(QStringLiteral("10"));
  ui->Edit1->setFocus(Qt::OtherFocusReason);
}

void Txinleibie::BitBtn1Click() {
  TypeInput type;
  // takeTypeInput returns false on input it refuses, and nothing is written then.
  if (!takeTypeInput(app_, this, ui->Edit1, ui->ComboBox1, ui->ComboBox2, true, &type)) return;
  try {
    Transaction tx(app_.db());
    addMemberType(app_, tx, type);
    // The commit comes only after addMemberType returns; on a DbError the fields keep what was
    // typed for another try.
    tx.commit();
  } catch (const DbError& err) {
    showError(app_.dialogs(), this, err.text());
    return;
  }
  ShowInfoAutoClose(app_, this, QStringLiteral("新增会员类型成功！"));
  clearForNext();
}

}  // namespace yl
