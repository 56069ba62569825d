#include "stock/zengjiashuliangfrm.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QSqlRecord>
#include <QVBoxLayout>

#include "core/numbers.h"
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

Tzengjiashuliang::Tzengjiashuliang(App& app, QWidget* parent) : QDialog(parent), app_(app) {
  setObjectName(QStringLiteral("Tzengjiashuliang"));
  setWindowTitle(caption());
  auto* outer = new QVBoxLayout(this);
  auto* top = new QGridLayout;
  Edit6 = namedEdit(this, "Edit6");
  addFieldRow(top, QStringLiteral("商品编号\n(条形码)"), Edit6);
  auto* hint = new QLabel(QStringLiteral("(继续增加其他商品数量请输\n入商品编号/条形码后回车)"), this);
  hint->setStyleSheet(QStringLiteral("color: red;"));
  top->addWidget(hint, top->rowCount(), 1);
  outer->addLayout(top);

  auto* info = new QGroupBox(QStringLiteral("商品信息"), this);
  auto* infoGrid = new QGridLayout(info);
  Edit1 = namedEdit(info, "Edit1");
  Edit1->setReadOnly(true);
  Edit2 = namedEdit(info, "Edit2");
  ComboBox1 = pickCombo(info, "ComboBox1");
  addFieldRow(infoGrid, QStringLiteral("商品编号\n(条形码)"), Edit1);
  addFieldRow(infoGrid, QStringLiteral("商品名称"), Edit2);
  addFieldRow(infoGrid, QStringLiteral("单位"), ComboBox1);
  outer->addWidget(info);

  auto* delivery = new QGroupBox(QStringLiteral("本次入库信息"), this);
  auto* dGrid = new QGridLayout(delivery);
  Edit3 = goodsNumberEdit(delivery, "Edit3");
  Edit4 = goodsNumberEdit(delivery, "Edit4");
  Edit5 = goodsNumberEdit(delivery, "Edit5");
  DateTimePicker1 = dateBox(delivery, "DateTimePicker1");
  ComboBox2 = pickCombo(delivery, "ComboBox2");
  addFieldRow(dGrid, QStringLiteral("进价"), Edit3, QStringLiteral("元"));
  addFieldRow(dGrid, QStringLiteral("售价"), Edit4, QStringLiteral("元"));
  addFieldRow(dGrid, QStringLiteral("入库数量"), Edit5);
  addFieldRow(dGrid, QStringLiteral("入库日期"), DateTimePicker1);
  addFieldRow(dGrid, QStringLiteral("备注"), ComboBox2);
  outer->addWidget(delivery);

  addSaveExitRow(outer, this, SpeedButton2, "SpeedButton2", SpeedButton1, "SpeedButton1");
  // 退出 takes no focus, so a click on it never leaves the code box: an empty or unknown code
  // does not hold the window open with its message.
  SpeedButton1->setFocusPolicy(Qt::NoFocus);
  setMinimumWidth(360);

  enterChain({Edit6, ComboBox1, Edit2, Edit3, Edit4, Edit5, DateTimePicker1, ComboBox2, SpeedButton2});
  onLeave(Edit6, [this] { Edit6Exit(); });
  connect(SpeedButton2, &QPushButton::clicked, this, &Tzengjiashuliang::SpeedButton2Click);
  connect(SpeedButton1, &QPushButton::clicked, this, &QDialog::reject);
}

void Tzengjiashuliang::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  if (!shownByProgram(this, e)) return;
  refillKeepingText(ComboBox1, goodsUnits(app_.db()), RefillChoice::First);
  refillKeepingText(ComboBox2, stockInRemarks(app_.db()), RefillChoice::First);
  clearFields();
  // The code the stock list put in is looked up at once; the focus rests on the unit.
  Edit6Exit();
  if (!Edit1->text().isEmpty()) ComboBox1->setFocus();
}

void Tzengjiashuliang::clearFields() {
  for (QLineEdit* e : {Edit1, Edit2, Edit3, Edit4, Edit5}) e->clear();
  ComboBox1->setCurrentText(QString());
  ComboBox2->setCurrentText(QString());
  DateTimePicker1->setDate(app_.clock().today());
}

void Tzengjiashuliang::Edit6Exit() {
  runShowingDbErrors(app_.dialogs(), this, [&] {
    // Every leaving reads the goods row afresh, the empty code included: opened on an empty
    // list, or left with the code emptied, the window says there are no such goods.
    const QString code = Edit6->text().trimmed();
    Edit6->setText(code);
    // The goods shown before go first, so a read that fails leaves nothing of them under the
    // new code (and 保存 looks the code up again).
    for (QLineEdit* e : {Edit1, Edit2, Edit3, Edit4}) e->clear();
    ComboBox1->setCurrentText(QString());
    const auto found = rows(app_.db(), goodsForStockIn(code));
    if (found.empty()) {
      app_.dialogs().message(
          this, QStringLiteral("库存中没有该商品编号(条形码)，如果您要增加新商品，请点“增加新商品”按钮！"),
          QStringLiteral("错误"), Icon::Error);
      clearFields();
      Edit6->clear();
      Edit6->setFocus();
      return;
    }
    const QSqlRecord& r = found.front();
    Edit1->setText(r.value(0).toString().trimmed());
    Edit2->setText(r.value(1).toString());
    ComboBox1->setCurrentText(r.value(2).toString());
    Edit3->setText(numText(r.value(3).toDouble()));
    Edit4->setText(numText(r.value(4).toDouble()));
  });
}

void Tzengjiashuliang::SpeedButton2Click() {
  // A code typed but not yet looked up (the click took no focus from its box) names other goods
  // than those shown: look it up first and let the operator see them before saving.
  const QString typed = Edit6->text().trimmed();
  if (!typed.isEmpty() && typed.compare(Edit1->text(), Qt::CaseInsensitive) != 0) {
    Edit6Exit();
    return;
  }
  for (QLineEdit* e : {Edit1, Edit2, Edit3, Edit4, Edit5}) e->setText(e->text().trimmed());
  for (QComboBox* c : {ComboBox1, ComboBox2}) c->setCurrentText(c->currentText().trimmed());
  if (Edit1->text().isEmpty()) {
    app_.dialogs().message(this, QStringLiteral("请填写商品编号(条形码)后回车！"), QStringLiteral("提示"),
                           Icon::Error);
    clearFields();
    Edit6->clear();
    Edit6->setFocus();
    return;
  }
  if (!saveStockEntry(app_, this, {Edit1, Edit2, ComboBox1, Edit3, Edit4, Edit5, ComboBox2, DateTimePicker1},
                      stockInGoods))
    return;
  clearFields();
  Edit6->clear();
  Edit6->setFocus();
}

}  // namespace yl
