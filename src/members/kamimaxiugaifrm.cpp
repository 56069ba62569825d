/*
 * Changes a member card's password in a child window, in two steps. Leaving the card box runs
 * Edit1Exit, which reads the member with lookUpCard, shows name, phone, type and address in four
 * labels, and only then enables 确定. BitBtn1Click proves the old password with checkCardPassword
 * and compares the two new entries. It then repeats the check inside a transaction through
 * changeCardPassword, committing only when that returns Changed. clearAll resets the window after
 * success, after an unusable card, and on each program showing.
 */
#include "members/kamimaxiugaifrm.h"

#include <QShowEvent>

#include "core/sql.h"
#include "members/cardrules.h"
#include "platform/app.h"
#include "platform/errors.h"
#include "platform/keys.h"
#include "platform/showing.h"
#include "shell/mainfrm.h"
#include "shell/procedures.h"
#include "ui_kamimaxiugaifrm.h"

namespace yl {

Tkamimaxiugai::Tkamimaxiugai(App& app, QWidget* parent)
    : QWidget(parent), ui(new Ui::Tkamimaxiugai), app_(app) {
  ui->setupUi(this);
  // Enter runs card, old password, both new entries, then 确定; leaving the card box fires Edit1Exit
  // through editingFinished.
  enterChain({ui->Edit1, ui->Edit2, ui->Edit3, ui->Edit4, ui->BitBtn1});
  connect(ui->Edit1, &QLineEdit::editingFinished, this, &Tkamimaxiugai::Edit1Exit);
  connect(ui->BitBtn1, &QPushButton::clicked, this, &Tkamimaxiugai::BitBtn1Click);
  connect(ui->BitBtn2, &QPushButton::clicked, this, [this] { closeWindow(this); });
}

Tkamimaxiugai::~Tkamimaxiugai() {
  delete ui;
}

void Tkamimaxiugai::showEvent(QShowEvent* e) {
  QWidget::showEvent(e);
  if (!shownByProgram(this, e)) return;
  clearAll();
}

void Tkamimaxiugai::clearAll() {
  for (QLineEdit* edit : {ui->Edit1, ui->Edit2, ui->Edit3, ui->Edit4}) edit->clear();
  for (QLabel* label : {ui->Label7, ui->Label8, ui->Label9, ui->Label10}) label->clear();
  ui->BitBtn1->setEnabled(false);
  ui->Edit1->setFocus(Qt::OtherFocusReason);
}

void Tkamimaxiugai::Edit1Exit() {
  // Closing the window takes the focus from the card too: nothing is looked up or said then.
  if (isHidden() || !isVisible()) return;
  ui->Edit1->setText(ui->Edit1->text().trimmed());
  const QString card = ui->Edit1->text();
  // Nothing of the card before stays, nor may its password be changed from this card's box
  // until this card is read.
  for (QLabel* label : {ui->Label7, ui->Label8, ui->Label9, ui->Label10}) label->clear();
  ui->BitBtn1->setEnabled(false);
  // An empty card only clears the labels and disables 确定; the other boxes keep what was typed.
  if (card.isEmpty()) return;
  QSqlRecord member;
  const auto state = lookUpCard(app_, this, card, &member);
  // With no state returned, the window stays with labels cleared and 确定 disabled.
  if (!state) return;
  if (*state != CardState::Found) {
    // Any state other than Found wipes the whole window, including the card typed.
    clearAll();
    return;
  }
  ui->Label7->setText(member.value(QStringLiteral("会员姓名")).toString());
  ui->Label8->setText(member.value(QStringLiteral("联系电话")).toString());
  ui->Label9->setText(member.value(QStringLiteral("会员类型")).toString());
  ui->Label10->setText(member.value(QStringLiteral("地址")).toString());
  ui->BitBtn1->setEnabled(true);
  ui->Edit2->setFocus(Qt::OtherFocusReason);
}

void Tkamimaxiugai::BitBtn1Click() {
  // Edit2, the old password, is not trimmed, while both new entries are trimmed before they are
  // compared.
  for (QLineEdit* edit : {ui->Edit1, ui->Edit3, ui->Edit4}) edit->setText(edit->text().trimmed());
  const QString card = ui->Edit1->text();
  // Only the card is required; empty old or new passwords go to the checks below as they are.
  if (card.isEmpty()) {
    app_.dialogs().message(this, QStringLiteral("请将信息填写完整！"), QStringLiteral("错误"), Icon::Error);
    return;
  }
  PasswordChange result;
  try {
    result = checkCardPassword(app_, card, ui->Edit2->text());
    // The new entries are compared only after the old password is proved, so a wrong old password
    // is reported first.
    if (result == PasswordChange::Changed) {
      if (ui->Edit3->text() != ui->Edit4->text()) {
        app_.dialogs().message(this, QStringLiteral("两次密码不一致！"), QStringLiteral("错误"), Icon::Error);
        ui->Edit3->setFocus(Qt::OtherFocusReason);
        return;
      }
      // Read again inside the transaction: the card may have been blocked or changed meanwhile.
      Transaction tx(app_.db());
      result = changeCardPassword(app_, tx, card, ui->Edit2->text(), ui->Edit3->text());
      // Any other result leaves tx uncommitted, and the switch below reports it in the same way as
      // the first check's result.
      if (result == PasswordChange::Changed) {
        tx.commit();
      }
    }
  } catch (const DbError& e) {
    showError(app_.dialogs(), this, e.text());
    return;
  }
  switch (result) {
    case PasswordChange::WrongOld:
      app_.dialogs().message(this, QStringLiteral("旧密码不正确！"), QStringLiteral("错误"), Icon::Error);
      ui->Edit2->setFocus(Qt::OtherFocusReason);
      return;
    case PasswordChange::Lost:
    case PasswordChange::Unknown:
      // A card typed but never loaded, or blocked or removed since it was loaded.
      sayCardUnusable(app_, this, result == PasswordChange::Lost);
      clearAll();
      return;
    case PasswordChange::Changed:
      break;
  }
  ShowInfoAutoClose(app_, this, QStringLiteral("会员卡密码修改成功！请操作人员提醒会员朋友牢记密码！"));
  // After success the window empties and the focus returns to the card box for the next member.
  clearAll();
}

}  // namespace yl
