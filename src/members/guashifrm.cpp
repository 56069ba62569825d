/*
 * Runs the card loss and replacement window in two stages and builds its layout in code.
 * BitBtn3Click trims the card and password and asks checkCardForLoss for the member row. Only on
 * CardCheck::Ok does it fill the read-only member boxes and enable 新卡号 and 保存. BitBtn1Click passes
 * card, password, new number, operator and current time to replaceLostCard, then turns each
 * ReplaceResult into a refusal or a success message. searching() is the shared reset that closes
 * the save stage again; it runs on a program showing, before each proof, after a result about the
 * old card, after success, and when the card or password is edited while 保存 is enabled.
 */
#include "members/guashifrm.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlRecord>
#include <QVBoxLayout>

#include "core/dates.h"
#include "core/numbers.h"
#include "members/memberfile.h"
#include "platform/app.h"
#include "platform/errors.h"
#include "platform/formparts.h"
#include "platform/keys.h"
#include "platform/showing.h"
#include "shell/mainfrm.h"
#include "shell/procedures.h"

namespace yl {

namespace {

// Makes one named line edit; the read-only ones only display what a proof read, and the others
// take input.
QLineEdit* field(QWidget* parent, const char* name, bool readOnly) {
  auto* e = new QLineEdit(parent);
  e->setObjectName(QString::fromLatin1(name));
  e->setReadOnly(readOnly);
  e->setMinimumWidth(180);
  return e;
}

}  // namespace

Tguashi::Tguashi(App& app, QWidget* parent) : QWidget(parent), app_(app) {
  setObjectName(QStringLiteral("Tguashi"));
  setWindowTitle(caption());
  auto* outer = new QVBoxLayout(this);
  auto* grid = new QGridLayout();
  Edit1 = field(this, "Edit1", false);
  Edit2 = field(this, "Edit2", false);
  Edit2->setEchoMode(QLineEdit::Password);
  Edit4 = field(this, "Edit4", true);
  Edit6 = field(this, "Edit6", true);
  Edit7 = field(this, "Edit7", true);
  Edit8 = field(this, "Edit8", true);
  Edit9 = field(this, "Edit9", true);
  Edit3 = field(this, "Edit3", false);
  // row is shared with the add lambda, which puts the label in column 0 and the widget in column
  // 1, then moves on to the next row.
  int row = 0;
  auto add = [&](const char* label, QWidget* w) {
    grid->addWidget(new QLabel(QString::fromUtf8(label), this), row, 0);
    grid->addWidget(w, row++, 1);
  };
  add("会员卡号", Edit1);
  add("会员密码", Edit2);
  auto* hint = new QLabel(QStringLiteral("输入卡号和会员密码后点“继续”"), this);
  hint->setObjectName(QStringLiteral("Label9"));
  hint->setStyleSheet(QStringLiteral("color: blue;"));
  BitBtn3 = new QPushButton(QStringLiteral("继续"), this);
  BitBtn3->setObjectName(QStringLiteral("BitBtn3"));
  // The hint spans columns 0 and 1 and 继续 sits in column 2 of the same row, so row advances only
  // once for both.
  grid->addWidget(hint, row, 0, 1, 2);
  grid->addWidget(BitBtn3, row++, 2);
  add("会员姓名", Edit4);
  add("身份证号", Edit6);
  add("金额/次数", Edit7);
  add("联系电话", Edit8);
  add("起用日期", Edit9);
  add("新卡号", Edit3);
  outer->addLayout(grid);
  auto* note = redNote(this, "Label10",
                       QStringLiteral("    请认真核对申请挂失的会员\n的信息，确认无误后才可进行挂\n"
                                      "失操作，最好留下有会员签字的\n书面记录！"));
  outer->addWidget(note);
  addButtonRow(outer, this,
               {{BitBtn1, "BitBtn1", QStringLiteral("保存")}, {BitBtn2, "BitBtn2", QStringLiteral("退出")}});
  outer->addStretch();

  // Enter walks card, then password, then presses 继续, and from 新卡号 goes to 保存; the read-only boxes
  // are outside this chain.
  enterMovesTo(Edit1, Edit2);
  enterPresses(Edit2, BitBtn3);
  enterMovesTo(Edit3, BitBtn1);
  connect(BitBtn3, &QPushButton::clicked, this, &Tguashi::BitBtn3Click);
  connect(BitBtn1, &QPushButton::clicked, this, &Tguashi::BitBtn1Click);
  connect(BitBtn2, &QPushButton::clicked, this, [this] { closeWindow(this); });
  // A card or password changed after "继续" is no longer proved: the save would otherwise
  // renumber a card whose password nobody typed.
  for (QLineEdit* e : {Edit1, Edit2})
    connect(e, &QLineEdit::textEdited, this, [this] {
      // Only while the save stage is open; card and password keep their text (clearAll false) so
      // the user can correct them and press 继续 again.
      if (BitBtn1->isEnabled()) searching(false);
    });
}

void Tguashi::showEvent(QShowEvent* e) {
  QWidget::showEvent(e);
  // Only a showing that shownByProgram accepts resets the window; otherwise the fields stay as
  // they were.
  if (!shownByProgram(this, e)) return;
  searching(true);
  Edit1->setFocus();
}

void Tguashi::searching(bool clearAll) {
  Edit3->setEnabled(false);
  BitBtn1->setEnabled(false);
  // Edit3 is both disabled and cleared, so a new number typed against an earlier card does not
  // survive into the next proof.
  for (QLineEdit* e : {Edit4, Edit6, Edit7, Edit8, Edit9, Edit3}) e->clear();
  if (clearAll) {
    Edit1->clear();
    Edit2->clear();
  }
}

void Tguashi::refuse(const QString& text, QWidget* focus) {
  // focus may be null, the default, in which case no box is named to refuseInput.
  refuseInput(app_.dialogs(), this, focus, text);
}

void Tguashi::BitBtn3Click() {
  // Trimmed into the boxes themselves, so the save later sends exactly the text that was proved.
  Edit1->setText(Edit1->text().trimmed());
  Edit2->setText(Edit2->text().trimmed());
  // Reset before the lookup, so every early return below leaves the save stage closed.
  searching(false);
  QSqlRecord m;
  // A card that cannot be read leaves the member's fields empty and the save disabled.
  CardCheck check = CardCheck::Missing;
  // A database error is shown by runShowingDbErrors and ends the click with 保存 still disabled.
  if (!runShowingDbErrors(app_.dialogs(), this,
                          [&] { check = checkCardForLoss(app_.db(), Edit1->text(), Edit2->text(), &m); }))
    return;
  switch (check) {
    case CardCheck::Lost:
      // Lost and WrongPassword give no focus widget; only a missing card sends the focus back to
      // the card box.
      return refuse(QStringLiteral("此卡号已经挂失完毕！"));
    case CardCheck::Missing:
      return refuse(QStringLiteral("该卡号不存在！"), Edit1);
    case CardCheck::WrongPassword:
      return refuse(QStringLiteral("密码不正确！"));
    case CardCheck::Ok:
      break;
  }
  auto text = [&](const char* f) { return m.value(QString::fromUtf8(f)).toString().trimmed(); };
  Edit4->setText(text("会员姓名"));
  Edit6->setText(text("身份证号"));
  Edit7->setText(numText(m.value(QStringLiteral("卡内金额")).toDouble()));
  Edit8->setText(text("联系电话"));
  // A date parseIsoDate accepts is shown through dateText; any other stored text is shown
  // unchanged rather than leaving the box empty.
  const QDate since = parseIsoDate(text("起用日期"));
  Edit9->setText(since.isValid() ? dateText(since) : text("起用日期"));
  Edit3->setEnabled(true);
  BitBtn1->setEnabled(true);
  Edit3->setFocus();
}

void Tguashi::BitBtn1Click() {
  // The slot is public; a call while the save stage is closed does nothing.
  if (!BitBtn1->isEnabled()) return;
  Edit1->setText(Edit1->text().trimmed());
  // The password is not trimmed here: 继续 already trimmed it, and editing it since then closes the
  // save stage.
  Edit3->setText(Edit3->text().trimmed());
  ReplaceResult result;
  try {
    // replaceLostCard checks the old card again at save time, so its results cover the old card's
    // state as well as the new number's.
    result = replaceLostCard(app_.db(), Edit1->text(), Edit2->text(), Edit3->text(), app_.currentOperator(),
                             app_.clock().now());
  } catch (const DbError& e) {
    // Only DbError is caught; every field stays as it is so the save can be tried again.
    showError(app_.dialogs(), this, e.text());
    return;
  }
  switch (result) {
    case ReplaceResult::NewEmpty:
      // Problems with the new number keep the proof open; only 新卡号 is focused, and it is cleared
      // when it holds a rejected number.
      return refuse(QStringLiteral("请输入新卡号！"), Edit3);
    case ReplaceResult::NewExists:
      Edit3->clear();
      return refuse(QStringLiteral("此卡号已经存在！"), Edit3);
    case ReplaceResult::NewLost:
      Edit3->clear();
      return refuse(QStringLiteral("您所输入的新卡号已经挂失完毕！"), Edit3);
    // The card changed hands or was deleted after "继续": prove it again.
    case ReplaceResult::OldLost:
      // These results close the save stage but keep card and password, so a fresh 继续 can prove the
      // card again.
      searching(false);
      return refuse(QStringLiteral("此卡号已经挂失完毕！"), Edit1);
    case ReplaceResult::OldMissing:
      searching(false);
      return refuse(QStringLiteral("该卡号不存在！"), Edit1);
    case ReplaceResult::WrongPassword:
      searching(false);
      return refuse(QStringLiteral("密码不正确！"), Edit2);
    case ReplaceResult::Replaced:
      break;
  }
  ShowInfoAutoClose(app_, this, QStringLiteral("会员卡挂失、补发新卡成功！"));
  // After a replacement, card and password are cleared too, so the next loss starts from a new
  // proof.
  searching(true);
  Edit1->setFocus();
}

}  // namespace yl
