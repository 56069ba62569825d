/*
 * Edits a goods item's name, unit, cost and selling price, keyed by the barcode in the read-only
 * Edit1. Each show refills the unit list and puts the focus on the name. BitBtn1Click trims the
 * inputs and reads both prices. It writes the change inside a transaction and closes the dialog
 * only after the commit.
 */
#include "stock/xiugaikucunfrm.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

#include "platform/app.h"
#include "platform/errors.h"
#include "platform/formparts.h"
#include "platform/keys.h"
#include "platform/refillcombo.h"
#include "platform/showing.h"
#include "stock/goods.h"
#include "stock/goodsentry.h"
#include "stock/goodsui.h"

namespace yl {

Txiugaikucun::Txiugaikucun(App& app, QWidget* parent) : QDialog(parent), app_(app) {
  setObjectName(QStringLiteral("Txiugaikucun"));
  setWindowTitle(caption());
  auto* outer = new QVBoxLayout(this);
  auto* grid = new QGridLayout;
  outer->addLayout(grid);
  Edit1 = namedEdit(this, "Edit1");
  Edit1->setReadOnly(true);
  Edit2 = namedEdit(this, "Edit2");
  ComboBox1 = pickCombo(this, "ComboBox1");
  Edit3 = goodsNumberEdit(this, "Edit3");
  Edit4 = goodsNumberEdit(this, "Edit4");
  addFieldRow(grid, QStringLiteral("商品编号\n(条形码)"), Edit1);
  addFieldRow(grid, QStringLiteral("商品名称"), Edit2);
  addFieldRow(grid, QStringLiteral("单位"), ComboBox1);
  addFieldRow(grid, QStringLiteral("进价"), Edit3, QStringLiteral("元"));
  addFieldRow(grid, QStringLiteral("售价"), Edit4, QStringLiteral("元"));
  addSaveExitRow(outer, this, BitBtn1, "BitBtn1", BitBtn2, "BitBtn2");
  setMinimumWidth(320);

  // Edit1 is read-only but stays in the Enter chain, so Enter from it moves on to the name.
  enterChain({Edit1, Edit2, ComboBox1, Edit3, Edit4});
  enterPresses(Edit4, BitBtn1);
  connect(BitBtn1, &QPushButton::clicked, this, &Txiugaikucun::BitBtn1Click);
  connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
}

void Txiugaikucun::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  if (!shownByProgram(this, e)) return;
  // The unit list is rebuilt from the goods units, and refillKeepingText keeps the unit the list
  // already set.
  refillKeepingText(ComboBox1, goodsUnits(app_.db()), RefillChoice::First);
  Edit2->setFocus();
}

void Txiugaikucun::BitBtn1Click() {
  for (QLineEdit* e : {Edit1, Edit2, Edit3, Edit4}) e->setText(e->text().trimmed());
  ComboBox1->setCurrentText(ComboBox1->currentText().trimmed());
  StockEntry entry;
  // Cost and selling price are read into entry; nullptr skips the third value. On a false result
  // nothing is written.
  if (!readStockNumbers(app_, this, Edit3, Edit4, nullptr, &entry)) return;
  try {
    // The commit runs only when editGoods returned. A DbError skips it, shows its text, and leaves
    // the dialog open with the typed values.
    Transaction tx(app_.db());
    editGoods(app_.db(), tx, Edit1->text(), Edit2->text(), ComboBox1->currentText(), entry.cost, entry.price);
    tx.commit();
  } catch (const DbError& e) {
    showError(app_.dialogs(), this, e.text());
    return;
  }
  // Accepting the dialog only after a successful commit lets the caller tell a save from 退出, which
  // rejects.
  accept();
}

}  // namespace yl
