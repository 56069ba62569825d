/*
 * Shows a member's stored card password. Leaving the card field looks the card up through
 * lookUpCard and fills Edit2 with the 密码 column; a card not found as a member is cleared and asked
 * for again.
 */
#include "members/zhaohuimimafrm.h"

#include <QShowEvent>

#include "core/sql.h"
#include "members/cardrules.h"
#include "platform/app.h"
#include "platform/errors.h"
#include "platform/keys.h"
#include "shell/mainfrm.h"
#include "ui_zhaohuimimafrm.h"

namespace yl {

Tzhaohuimima::Tzhaohuimima(App& app, QWidget* parent) : QWidget(parent), ui(new Ui::Tzhaohuimima), app_(app) {
  ui->setupUi(this);
  ui->Label3->setText(
      QStringLiteral("  "
                     "说明：本功能是为了会员忘记密码后如何找回\n密码，该功能涉及会员的秘密，应该由专人负责\n"
                     "，只有系统管理员有此"
                     "权限！为会员找回密码的\n时候请认真核对会员的身份，以免产生不必要的\n麻烦！"));
  QPalette pal = ui->Label3->palette();
  pal.setColor(QPalette::WindowText, Qt::red);
  ui->Label3->setPalette(pal);
  enterMovesTo(ui->Edit1, ui->Edit2);
  connect(ui->Edit1, &QLineEdit::editingFinished, this, &Tzhaohuimima::Edit1Exit);
  connect(ui->BitBtn1, &QPushButton::clicked, this, [this] { closeWindow(this); });
}

Tzhaohuimima::~Tzhaohuimima() {
  delete ui;
}

void Tzhaohuimima::showEvent(QShowEvent* e) {
  QWidget::showEvent(e);
  // A spontaneous show, such as a restore by the window system, keeps what is on screen; only the
  // program's own show clears both fields.
  if (e->spontaneous()) return;
  ui->Edit1->clear();
  ui->Edit2->clear();
  ui->Edit1->setFocus(Qt::OtherFocusReason);
}

void Tzhaohuimima::Edit1Exit() {
  const QString card = ui->Edit1->text().trimmed();
  // Edit2 is cleared first so that an earlier card's password never stays beside a new number.
  ui->Edit2->clear();
  if (card.isEmpty()) return;
  QSqlRecord member;
  const auto state = lookUpCard(app_, this, card, &member);
  // Without a state the card text stays as typed; any state other than Found clears it for another
  // try.
  if (!state) return;
  if (*state != CardState::Found) {
    ui->Edit1->clear();
    ui->Edit1->setFocus(Qt::OtherFocusReason);
    return;
  }
  ui->Edit2->setText(member.value(QStringLiteral("密码")).toString());
  ui->Edit2->setFocus(Qt::OtherFocusReason);
}

}  // namespace yl
