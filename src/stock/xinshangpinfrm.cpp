/*
 * A dialog that records a new goods item together with its first stock-in. The constructor lays
 * out the eight fields, chains Enter from box to box and makes Enter on the remark press save.
 * Each show the program makes refills the unit and remark lists and clears the fields. Leaving the
 * code box warns about a code already in stock. Saving trims the fields, checks them and the code
 * again, then passes them to saveStockEntry with addGoods and clears them for the next item.
 */
#include "stock/xinshangpinfrm.h"

#include <QComboBox>
#include <QDateEdit>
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

Txinshangpin::Txinshangpin(App& app, QWidget* parent) : QDialog(parent), app_(app) {
  setObjectName(QStringLiteral("Txinshangpin"));
  setWindowTitle(caption());
  auto* outer = new QVBoxLayout(this);
  auto* grid = new QGridLayout;
  outer->addLayout(grid);
  Edit1 = namedEdit(this, "Edit1");
  DateTimePicker1 = dateBox(this, "DateTimePicker1");
  Edit2 = namedEdit(this, "Edit2");
  ComboBox1 = pickCombo(this, "ComboBox1");
  Edit3 = goodsNumberEdit(this, "Edit3");
  Edit4 = goodsNumberEdit(this, "Edit4");
  Edit5 = goodsNumberEdit(this, "Edit5");
  ComboBox2 = pickCombo(this, "ComboBox2");
  addFieldRow(grid, QStringLiteral("商品编号\n(条形码)"), Edit1);
  addFieldRow(grid, QStringLiteral("入库日期"), DateTimePicker1);
  addFieldRow(grid, QStringLiteral("商品名称"), Edit2);
  addFieldRow(grid, QStringLiteral("单位"), ComboBox1);
  addFieldRow(grid, QStringLiteral("进价"), Edit3, QStringLiteral("元"));
  addFieldRow(grid, QStringLiteral("售价"), Edit4, QStringLiteral("元"));
  addFieldRow(grid, QStringLiteral("入库数量"), Edit5);
  addFieldRow(grid, QStringLiteral("备注"), ComboBox2);
  addSaveExitRow(outer, this, BitBtn1, "BitBtn1", BitBtn2, "BitBtn2");
  setMinimumWidth(340);

  // Enter walks the boxes in their layout order. On the last box, ComboBox2, Enter presses save
  // instead.
  enterChain({Edit1, DateTimePicker1, Edit2, ComboBox1, Edit3, Edit4, Edit5, ComboBox2});
  enterPresses(ComboBox2, BitBtn1);
  onLeave(Edit1, [this] { Edit1Exit(); });
  connect(BitBtn1, &QPushButton::clicked, this, &Txinshangpin::BitBtn1Click);
  connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
}

void Txinshangpin::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  // Shows that shownByProgram rejects return here and keep the boxes as they are.
  if (!shownByProgram(this, e)) return;
  refillKeepingText(ComboBox1, goodsUnits(app_.db()), RefillChoice::First);
  refillKeepingText(ComboBox2, stockInRemarks(app_.db()), RefillChoice::First);
  clearFields();
}

void Txinshangpin::clearFields() {
  DateTimePicker1->setDate(app_.clock().today());
  for (QLineEdit* e : {Edit1, Edit2, Edit3, Edit4, Edit5}) e->clear();
  ComboBox1->setCurrentText(QString());
  ComboBox2->setCurrentText(QString());
  Edit1->setFocus();
}

void Txinshangpin::Edit1Exit() {
  runShowingDbErrors(app_.dialogs(), this, [&] {
    // The trimmed code is written back, so this check and the later save use the same text. An
    // empty or unused code returns quietly.
    Edit1->setText(Edit1->text().trimmed());
    if (Edit1->text().isEmpty() || !goodsCodeTaken(app_.db(), Edit1->text())) return;
    app_.dialogs().message(
        this,
        QStringLiteral("该商品编号(条形码)已经存在！如果要对已有商品增加库存数量，请选择商品后点"
                       "“已有商品增加库存数量”按钮！或者直接在商品表格里用右键菜单点“已有商品增加库存"
                       "数量”！"),
        QStringLiteral("提示"), Icon::Error);
    // Clearing the box and refocusing it make the user type a different code before moving on.
    Edit1->clear();
    Edit1->setFocus();
  });
}

void Txinshangpin::BitBtn1Click() {
  runShowingDbErrors(app_.dialogs(), this, [&] {
    // Every box is trimmed in place first, so a code or name made only of spaces counts as empty.
    for (QLineEdit* e : {Edit1, Edit2, Edit3, Edit4, Edit5}) e->setText(e->text().trimmed());
    for (QComboBox* c : {ComboBox1, ComboBox2}) c->setCurrentText(c->currentText().trimmed());
    auto refuse = [this](const QString& text, QWidget* focus) {
      app_.dialogs().message(this, text, QStringLiteral("提示"), Icon::Error);
      focus->setFocus();
    };
    if (Edit1->text().isEmpty()) return refuse(QStringLiteral("请填写商品编号(条形码)！"), Edit1);
    if (Edit2->text().isEmpty()) return refuse(QStringLiteral("请填写商品名称！"), Edit2);
    // Checked again at save because the code may have been taken since Edit1 was left. The box is
    // cleared before the message is shown.
    if (goodsCodeTaken(app_.db(), Edit1->text())) {
      Edit1->clear();
      return refuse(
          QStringLiteral("该商品编号(条形码)已经存在！如果要对已有商品增加库存数量，请选择商品后点“已有"
                         "商品增加库存数量”按钮！或者直接在商品表格里用右键菜单点“增加库存数量”！"),
          Edit1);
    }
    // On a false return the fields stay as typed. Only a successful save clears them for the next
    // item.
    if (!saveStockEntry(app_, this,
                        {Edit1, Edit2, ComboBox1, Edit3, Edit4, Edit5, ComboBox2, DateTimePicker1}, addGoods))
      return;
    clearFields();
  });
}

}  // namespace yl
