/*
 * Edits one price-list item chosen by ItemId. Each show clears the form, fills the name list, and
 * reads the item into ItemFields, remembering its old name and quick number. BitBtn1Click refuses
 * to save when that read failed. It checks the name, price and quick number, and tests uniqueness
 * only for a changed name or number, excluding ItemId. Then it updates the row, sets Saved and
 * accepts. Saved and loaded_ are reset on every show.
 */
#include "stock/xiugaileixingfrm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QSqlRecord>

#include "core/numbers.h"
#include "core/sql.h"
#include "platform/app.h"
#include "platform/errors.h"
#include "platform/radiogroup.h"
#include "platform/showing.h"
#include "shell/procedures.h"
#include "stock/pricelist.h"

namespace yl {

Txiugaileixing::Txiugaileixing(App& app, QWidget* parent) : QDialog(parent), app_(app) {
  setObjectName(QStringLiteral("Txiugaileixing"));
  setWindowTitle(caption());
  fields.build(this, QStringLiteral("物品名称"), true, QStringLiteral("保存修改"));
  connect(fields.BitBtn1, &QPushButton::clicked, this, &Txiugaileixing::BitBtn1Click);
}

void Txiugaileixing::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  if (!shownByProgram(this, e)) return;
  // Saved and loaded_ start false on each show, so a failed read leaves the save locked and
  // reports no change to the caller.
  Saved = false;
  loaded_ = false;
  // An item that could not be read is never shown from the last edit nor saved.
  runShowingDbErrors(app_.dialogs(), this, [this] { loadItem(); });
}

void Txiugaileixing::loadItem() {
  ItemFields& f = fields;
  // Signals from the combo are blocked while its items and text are rebuilt.
  const QSignalBlocker block(f.ComboBox1);
  f.ComboBox1->clear();
  // The combo's own line edit is skipped here, since its text is set separately just below.
  for (QLineEdit* e : findChildren<QLineEdit*>())
    if (e != f.ComboBox1->lineEdit()) e->clear();
  f.ComboBox1->setCurrentText(QString());
  oldName_.clear();
  oldNumber_.clear();
  // The combo lists every price-item name, then starts with empty text until the item's own name
  // is set.
  for (const QSqlRecord& r : rows(app_.db(), priceItemNames())) f.ComboBox1->addItem(r.value(0).toString());
  f.ComboBox1->setCurrentText(QString());
  const auto found = rows(app_.db(), priceItemById(ItemId));
  // loaded_ turns true only after both queries return without a DbError. An id with no row still
  // counts as loaded, and the form is then left empty.
  loaded_ = true;
  if (!found.empty()) {
    const QSqlRecord& r = found.front();
    auto text = [&](const char* field) { return r.value(QString::fromUtf8(field)).toString(); };
    // Numbers are shown through numText, so a stored double such as 35 is written as numText
    // formats it rather than in raw form.
    auto number = [&](const char* field) { return numText(r.value(QString::fromUtf8(field)).toDouble()); };
    oldName_ = text("服装类型");
    oldNumber_ = text("编号");
    f.ComboBox1->setCurrentText(oldName_);
    f.Edit10->setText(text("服务项目"));
    f.Edit4->setText(number("价格"));
    f.Edit3->setText(oldNumber_);
    f.Edit2->setText(text("类型拼音"));
    f.Edit11->setText(text("项目拼音"));
    f.Edit5->setText(number("折算次数"));
    f.Edit6->setText(number("储值消费技师提成"));
    f.Edit7->setText(number("储值消费助理提成"));
    f.Edit8->setText(number("计次消费技师提成"));
    f.Edit9->setText(number("计次消费助理提成"));
    // A true 享受折扣 selects the first choice and anything else the second. 支持计次 is on unless its
    // trimmed text equals 不支持, so an empty value also counts as on.
    f.RadioGroup1->setItemIndex(r.value(QStringLiteral("享受折扣")).toBool() ? 0 : 1);
    f.CheckBox1->setChecked(text("支持计次").trimmed() != QStringLiteral("不支持"));
  }
  f.ComboBox1->setFocus();
}

void Txiugaileixing::BitBtn1Click() {
  runShowingDbErrors(app_.dialogs(), this, [&] {
    ItemFields& f = fields;
    Dialogs& d = app_.dialogs();
    auto refuse = [&](const char* text, QWidget* focus) {
      d.message(this, QString::fromUtf8(text), QStringLiteral("提示"), Icon::Error);
      focus->setFocus();
    };
    // Saving over a row that was never read is refused until the window is opened again.
    if (!loaded_) return refuse("该服务项目没有读出，不能保存！请关闭本窗口后重新打开。", f.ComboBox1);
    if (f.RadioGroup1->itemIndex() < 0) f.RadioGroup1->setItemIndex(0);
    f.trimAll();
    const QString name = f.name();
    if (name.isEmpty()) return refuse("请填写一个服务项目！", f.ComboBox1);
    if (f.Edit4->text().isEmpty()) return refuse("请填写价格！", f.Edit4);
    // A quick number of 0 is treated like an empty one and cleared before the refusal.
    if (f.Edit3->text().isEmpty() || f.Edit3->text() == QStringLiteral("0")) {
      f.Edit3->clear();
      return refuse("请填写快捷编号！", f.Edit3);
    }
    // Keeping the own name or number passes; twins an import made are not this row's concern.
    if (name.compare(oldName_, Qt::CaseInsensitive) != 0 && priceNameTaken(app_.db(), name, ItemId)) {
      // A taken name clears both the name and Edit10 before the refusal.
      f.ComboBox1->setCurrentText(QString());
      f.Edit10->clear();
      return refuse("该服务项目名称已经存在！", f.ComboBox1);
    }
    // Like the name, the quick number is tested against other rows only when it differs from the
    // loaded one, ignoring case.
    if (f.Edit3->text().compare(oldNumber_, Qt::CaseInsensitive) != 0 &&
        quickNumberTaken(app_.db(), f.Edit3->text(), ItemId)) {
      f.Edit3->clear();
      return refuse("该快捷编号已经存在！", f.Edit3);
    }
    f.applyDefaults();
    const auto values = f.values(app_, this);
    if (!values) return;
    try {
      updatePriceItem(app_.db(), ItemId, *values);
    } catch (const DbError& e) {
      showError(d, this, e.text());
      return;
    }
    // Saved is set before accept, so the caller sees it once exec returns.
    Saved = true;
    ShowInfoAutoClose(app_, this, QStringLiteral("修改服务项目--价格成功！"));
    accept();
  });
}

}  // namespace yl
