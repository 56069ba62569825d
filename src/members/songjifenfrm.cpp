/*
 * Gives every member the same number of points at once; a negative figure takes points off. The
 * constructor shows the warning in red, lets the box take only a signed decimal and sends Enter on
 * to the confirm button. Each showing by the program clears the box. On confirm, the trimmed text
 * is parsed and then written in one transaction through giveAllPoints. A database error keeps the
 * dialog open with the box as typed, while success shows an auto-closing notice and accepts.
 */
#include "members/songjifenfrm.h"

#include <QShowEvent>

#include "core/numbers.h"
#include "core/sql.h"
#include "members/points.h"
#include "platform/app.h"
#include "platform/errors.h"
#include "platform/keys.h"
#include "platform/showing.h"
#include "shell/procedures.h"
#include "ui_songjifenfrm.h"

namespace yl {

Tsongjifen::Tsongjifen(App& app, QWidget* parent) : QDialog(parent), ui(new Ui::Tsongjifen), app_(app) {
  ui->setupUi(this);
  ui->Label3->setText(QStringLiteral(
      "   本操作对全部的会员赠送积分，\n赠送的积分没有历史记录，无法删\n除，请确定后再进行赠送积分操作！"));
  QPalette pal = ui->Label3->palette();
  pal.setColor(QPalette::WindowText, Qt::red);
  ui->Label3->setPalette(pal);
  // Keys are filtered to digits, the point and a minus, yet strings such as "1-" can still be
  // typed, which is why the click handler parses again.
  DecimalKeyFilter::install(ui->Edit1, DecimalKeyFilter::DecimalWithMinus);
  enterMovesTo(ui->Edit1, ui->BitBtn1);
  connect(ui->BitBtn1, &QPushButton::clicked, this, &Tsongjifen::BitBtn1Click);
  connect(ui->BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
}

Tsongjifen::~Tsongjifen() {
  delete ui;
}

void Tsongjifen::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  // A showing the program did not cause, such as a restore from minimised, keeps whatever figure
  // was typed.
  if (!shownByProgram(this, e)) return;
  ui->Edit1->clear();
  ui->Edit1->setFocus(Qt::OtherFocusReason);
}

void Tsongjifen::BitBtn1Click() {
  ui->Edit1->setText(ui->Edit1->text().trimmed());
  // Text that is no number ("1-", "..") is refused like an empty box.
  const auto points = parseNumber(ui->Edit1->text());
  if (!points) {
    app_.dialogs().message(this, QStringLiteral("请输入赠送积分数量！"), QStringLiteral("提示"), Icon::Error);
    ui->Edit1->setFocus(Qt::OtherFocusReason);
    return;
  }
  try {
    Transaction tx(app_.db());
    // The points are given inside the transaction, so a throw here skips the commit below.
    giveAllPoints(app_, tx, *points);
    tx.commit();
  } catch (const DbError& err) {
    showError(app_.dialogs(), this, err.text());
    // Returning without accept keeps the figure in the box, so the user can retry or cancel.
    return;
  }
  ShowInfoAutoClose(app_, this, QStringLiteral("全部会员赠送积分成功！"));
  accept();
}

}  // namespace yl
