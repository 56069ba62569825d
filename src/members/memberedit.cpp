/*
 * Edits one member's details in a dialog kept between uses. In the stored-value form it has a type
 * choice and two discounts; in the count-card form the type is fixed and disabled. Card names the
 * member; showEvent clears the fields, then loadMember fills the address and type lists and the
 * member's row and sets loaded_. BitBtn1Click refuses to save unless loaded_ is set, checks the
 * discounts in the stored-value form, and writes through updateMember, setting Saved only on
 * success. ComboBox2Change copies a chosen type's discounts into the boxes, and 设置会员类型 opens the
 * type list and closes this window.
 */
#include "members/memberedit.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlRecord>
#include <QVBoxLayout>

#include "core/dates.h"
#include "core/numbers.h"
#include "core/sql.h"
#include "members/cardrules.h"
#include "members/cards.h"
#include "members/leibiefrm.h"
#include "members/memberfile.h"
#include "members/membertypes.h"
#include "platform/app.h"
#include "platform/errors.h"
#include "platform/formparts.h"
#include "platform/keys.h"
#include "platform/showing.h"
#include "shell/operators.h"
#include "shell/permissions.h"
#include "shell/procedures.h"
#include "shell/windows.h"

namespace yl {

namespace {

QLineEdit* lineEdit(QWidget* parent, const char* name) {
  auto* e = new QLineEdit(parent);
  e->setObjectName(QString::fromLatin1(name));
  e->setMinimumWidth(220);
  return e;
}

// The flag column `column` of the logged-in operator's row.
bool operatorMay(App& app, int column) {
  // No operator row gives false; otherwise the column's number is used as the field name, so
  // column 34 reads the field named "34".
  const auto r = rows(app.db(), operatorRow(app.currentOperator()));
  return !r.empty() && permissionFlagSet(r.front().value(QString::number(column)));
}

}  // namespace

MemberEditWindow::MemberEditWindow(App& app, bool storedValue, const QString& caption, QWidget* parent)
    : QDialog(parent), app_(app), storedValue_(storedValue) {
  setWindowTitle(caption);
  auto* outer = new QVBoxLayout(this);
  auto* form = new QFormLayout();
  Label1 = new QLabel(this);
  Label1->setObjectName(QStringLiteral("Label1"));
  Label1->setStyleSheet(QStringLiteral("color: blue; font-weight: bold;"));
  form->addRow(QStringLiteral("会员卡号"), Label1);
  Edit1 = lineEdit(this, "Edit1");
  form->addRow(QStringLiteral("会员姓名"), Edit1);
  Edit2 = lineEdit(this, "Edit2");
  form->addRow(QStringLiteral("身份证号"), Edit2);
  Edit3 = lineEdit(this, "Edit3");
  form->addRow(QStringLiteral("联系电话"), Edit3);
  ComboBox1 = new QComboBox(this);
  ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
  ComboBox1->setEditable(true);
  form->addRow(QStringLiteral("地址"), ComboBox1);
  ComboBox2 = new QComboBox(this);
  ComboBox2->setObjectName(QStringLiteral("ComboBox2"));
  // In the count-card form the type is shown but can be neither typed nor chosen.
  ComboBox2->setEditable(storedValue);
  ComboBox2->setEnabled(storedValue);
  form->addRow(QStringLiteral("会员类型"), ComboBox2);
  if (storedValue) {
    // Edit4, Edit5 and BitBtn3 are created only in the stored-value form and stay null otherwise;
    // the loops over the edits skip null ones.
    Edit4 = lineEdit(this, "Edit4");
    form->addRow(QStringLiteral("前台营业折扣"), Edit4);
    Edit5 = lineEdit(this, "Edit5");
    form->addRow(QStringLiteral("商品销售折扣"), Edit5);
    SignedDecimalKeyFilter::install(Edit4);
    SignedDecimalKeyFilter::install(Edit5);
  }
  DateTimePicker1 = new QDateEdit(this);
  DateTimePicker1->setObjectName(QStringLiteral("DateTimePicker1"));
  DateTimePicker1->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
  DateTimePicker1->setCalendarPopup(true);
  form->addRow(QStringLiteral("起用日期"), DateTimePicker1);
  outer->addLayout(form);

  auto* buttons = new QHBoxLayout();
  if (storedValue) {
    BitBtn3 = new QPushButton(QStringLiteral("设置会员类型"), this);
    BitBtn3->setObjectName(QStringLiteral("BitBtn3"));
    buttons->addWidget(BitBtn3);
    connect(BitBtn3, &QPushButton::clicked, this, &MemberEditWindow::BitBtn3Click);
  }
  fillButtonRow(buttons, this,
                {{BitBtn1, "BitBtn1", QStringLiteral("保存")}, {BitBtn2, "BitBtn2", QStringLiteral("退出")}});
  outer->addLayout(buttons);

  // Both edits walk through 会员类型; the count card's stays disabled, so Enter passes over it.
  if (storedValue)
    enterChain({Edit1, Edit2, Edit3, ComboBox1, ComboBox2, Edit4, Edit5, DateTimePicker1, BitBtn1});
  else
    enterChain({Edit1, Edit2, Edit3, ComboBox1, ComboBox2, DateTimePicker1, BitBtn1});
  connect(BitBtn1, &QPushButton::clicked, this, &MemberEditWindow::BitBtn1Click);
  connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
  connect(ComboBox2, &QComboBox::textActivated, this, &MemberEditWindow::ComboBox2Change);
}

void MemberEditWindow::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  if (!shownByProgram(this, e)) return;
  // Saved is reset for each showing, so it reports the outcome of this showing alone.
  Saved = false;
  // The window is kept between edits: nothing of the last member may stay on it, and a member
  // that could not be read is never saved from what the window happens to show.
  loaded_ = false;
  clearFields();
  // A read failure is shown and leaves loaded_ false, so the save refuses.
  runShowingDbErrors(app_.dialogs(), this, [this] { loadMember(); });
  Edit1->setFocus();
}

void MemberEditWindow::clearFields() {
  Label1->setText(Card);
  const QSignalBlocker b1(ComboBox1), b2(ComboBox2);
  for (QLineEdit* e : {Edit1, Edit2, Edit3, Edit4, Edit5})
    if (e) e->clear();
  ComboBox1->clear();
  ComboBox1->setCurrentText(QString());
  ComboBox2->clear();
  ComboBox2->setCurrentText(QString());
  // The date falls back to today; loadMember replaces it only with a valid stored date.
  DateTimePicker1->setDate(app_.clock().today());
  // BitBtn3 stays disabled until loadMember has checked the operator's permission.
  if (BitBtn3) BitBtn3->setEnabled(false);
}

void MemberEditWindow::loadMember() {
  const QSqlDatabase& db = app_.db();
  {
    const QSignalBlocker b1(ComboBox1), b2(ComboBox2);
    for (const QSqlRecord& r : rows(db, knownAddresses())) ComboBox1->addItem(r.value(0).toString());
    if (storedValue_) {
      // The list leaves out the count-card type, so it cannot be picked from the stored-value
      // form's list.
      for (const QSqlRecord& r : rows(db, otherMemberTypes(kCountCardType)))
        ComboBox2->addItem(r.value(0).toString());
    }
  }
  // Permission flag column 34 decides whether 设置会员类型 is enabled; a missing operator row disables
  // it.
  if (BitBtn3) BitBtn3->setEnabled(operatorMay(app_, 34));

  const auto found = rows(db, memberByCard(Card));
  // Read: a member deleted meanwhile shows empty fields, and its save says the card is gone.
  loaded_ = true;
  // An empty record gives empty strings for every field, so a member deleted meanwhile shows blank
  // boxes.
  const QSqlRecord m = found.empty() ? QSqlRecord() : found.front();
  auto text = [&](const char* field) { return m.value(QString::fromUtf8(field)).toString(); };
  Edit1->setText(text("会员姓名"));
  Edit2->setText(text("身份证号"));
  Edit3->setText(text("联系电话"));
  ComboBox1->setCurrentText(text("地址"));
  {
    const QSignalBlocker b(ComboBox2);
    // The count-card form has no type list: the member's own type is added as its one entry so
    // setCurrentText can show it.
    if (!storedValue_) ComboBox2->addItem(text("会员类型"));
    ComboBox2->setCurrentText(text("会员类型"));
  }
  if (storedValue_) {
    // A missing member leaves the discount boxes empty rather than showing the number form of 0.
    Edit4->setText(found.empty() ? QString() : numText(m.value(QStringLiteral("折扣")).toDouble()));
    Edit5->setText(found.empty() ? QString() : numText(m.value(QStringLiteral("商品折扣")).toDouble()));
  }
  const QDate since = parseIsoDate(text("起用日期"));
  if (since.isValid()) DateTimePicker1->setDate(since);
}

void MemberEditWindow::ComboBox2Change() {
  // A type with no row leaves the boxes as they were; only a read failure clears them below.
  const bool read = runShowingDbErrors(app_.dialogs(), this, [this] {
    const auto r = rows(app_.db(), typeDiscounts(ComboBox2->currentText().trimmed()));
    if (r.empty()) return;
    Edit4->setText(numText(r.front().value(0).toDouble()));
    Edit5->setText(numText(r.front().value(1).toDouble()));
  });
  // The discounts of the type before stay with no type: the save asks for them instead.
  if (!read) {
    Edit4->clear();
    Edit5->clear();
  }
}

void MemberEditWindow::BitBtn1Click() {
  Dialogs& d = app_.dialogs();
  // loaded_ is false when the read during this showing failed.
  if (!loaded_) {
    refuseInput(d, this, Edit1, QStringLiteral("该会员信息没有读出，不能保存！请关闭本窗口后重新打开。"));
    return;
  }
  for (QLineEdit* e : {Edit1, Edit2, Edit3, Edit4, Edit5})
    if (e) e->setText(e->text().trimmed());
  // The combos are trimmed in place as well, so what is checked and saved is what the window then
  // shows.
  ComboBox1->setCurrentText(ComboBox1->currentText().trimmed());
  ComboBox2->setCurrentText(ComboBox2->currentText().trimmed());

  MemberEdit edit;
  edit.card = Card;
  edit.name = Edit1->text();
  edit.idCard = Edit2->text();
  edit.phone = Edit3->text();
  edit.address = ComboBox1->currentText();
  edit.since = DateTimePicker1->date();
  edit.storedValue = storedValue_;
  if (storedValue_) {
    auto refuse = [&](const QString& text, QWidget* focus) { refuseInput(d, this, focus, text); };
    edit.type = ComboBox2->currentText();
    // The count-card type typed into the editable type box is refused and the box is focused.
    if (edit.type == kCountCardType) return refuse(countTypeForStoredValueText(), ComboBox2);
    // A discount that is no number is out of range as much as 0 or 10.5.
    if (Edit4->text().isEmpty()) return refuse("前台营业折扣不能为空！", Edit4);
    const auto discount = parseNumber(Edit4->text());
    // Accepts 0 < d ≤ 10, so 10 itself passes and 0.01 passes.
    if (!discount || *discount <= 0 || *discount > 10)
      return refuse("前台营业折扣必须大于0或者小于等于10！", Edit4);
    if (Edit5->text().isEmpty()) return refuse("商品折扣不能为空！", Edit5);
    const auto goods = parseNumber(Edit5->text());
    if (!goods || *goods <= 0 || *goods > 10) return refuse("商品销售折扣必须大于0或者小于等于10！", Edit5);
    edit.discount = *discount;
    edit.goodsDiscount = *goods;
  }
  try {
    // false means no row for the card; the window stays open and Saved stays false.
    if (!updateMember(app_.db(), edit)) {
      d.message(this, QStringLiteral("该卡号不存在！"), QStringLiteral("提示"), Icon::Error);
      return;
    }
  } catch (const DbError& e) {
    showError(d, this, e.text());
    return;
  }
  Saved = true;
  ShowInfoAutoClose(app_, this, QStringLiteral("修改会员信息成功！"));
  accept();
}

void MemberEditWindow::BitBtn3Click() {
  // The member-type list opens under this button's own permission, then the edit closes
  // without saving.
  openMemberTypes(app_, this);
  // reject leaves Saved false, so the caller sees this showing as unsaved.
  reject();
}

}  // namespace yl
