/*
 * Adds price-list items one after another. ItemFields builds the form and its save button.
 * showEvent resets every field when shownByProgram accepts the show. BitBtn1Click trims and checks
 * the entries, inserts the item, and then clears only the name, price, quick number and Edit2, so
 * the rest carry over to the next item.
 */
#include "stock/xinxiangmufrm.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>

#include "core/sql.h"
#include "platform/app.h"
#include "platform/errors.h"
#include "platform/radiogroup.h"
#include "platform/showing.h"
#include "shell/procedures.h"
#include "stock/pricelist.h"

namespace yl {

Txinxiangmu::Txinxiangmu(App& app, QWidget* parent) : QDialog(parent), app_(app) {
  setObjectName(QStringLiteral("Txinxiangmu"));
  setWindowTitle(caption());
  fields.build(this, QStringLiteral("服务项目"), false, QStringLiteral("保存"));
  connect(fields.BitBtn1, &QPushButton::clicked, this, &Txinxiangmu::BitBtn1Click);
}

void Txinxiangmu::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  if (!shownByProgram(this, e)) return;
  // Every line edit the dialog owns is cleared, including those inside ItemFields, so no text from
  // the previous session survives.
  for (QLineEdit* f : findChildren<QLineEdit*>()) f->clear();
  fields.CheckBox1->setChecked(false);
  fields.RadioGroup1->setItemIndex(0);
  fields.Edit1->setFocus();
}

void Txinxiangmu::BitBtn1Click() {
  runShowingDbErrors(app_.dialogs(), this, [&] {
    ItemFields& f = fields;
    Dialogs& d = app_.dialogs();
    auto refuse = [&](const char* text, QLineEdit* edit, bool clear) {
      d.message(this, QString::fromUtf8(text), QStringLiteral("提示"), Icon::Error);
      if (clear) edit->clear();
      edit->setFocus();
    };
    // When no choice is selected (index below zero), the first choice is taken.
    if (f.RadioGroup1->itemIndex() < 0) f.RadioGroup1->setItemIndex(0);
    // Trimming comes before the empty checks, so a field holding only spaces is refused as empty.
    f.trimAll();
    if (f.Edit1->text().isEmpty()) return refuse("请填写服务项目！", f.Edit1, false);
    // A taken name is cleared before the refusal, but an empty field only gets the focus; the
    // third argument of refuse picks between the two.
    if (priceNameTaken(app_.db(), f.Edit1->text())) return refuse("该服务项目名称已经存在！", f.Edit1, true);
    if (f.Edit3->text().isEmpty()) return refuse("必须输入一个快捷编号！", f.Edit3, false);
    if (quickNumberTaken(app_.db(), f.Edit3->text())) return refuse("该快捷编号已经存在！", f.Edit3, true);
    if (f.Edit4->text().isEmpty()) return refuse("必须输入一个价格！", f.Edit4, false);
    f.applyDefaults();
    const auto values = f.values(app_, this);
    // An empty result stops the save without any further message here.
    if (!values) return;
    try {
      insertPriceItem(app_.db(), *values);
    } catch (const DbError& e) {
      showError(d, this, e.text());
      return;
    }
    ShowInfoAutoClose(app_, this, QStringLiteral("增加服务项目-价格成功！"));
    // The other fields keep their values for the next item.
    for (QLineEdit* e : {f.Edit1, f.Edit4, f.Edit3, f.Edit2}) e->clear();
    f.Edit1->setFocus();
  });
}

}  // namespace yl
