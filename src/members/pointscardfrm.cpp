#include "members/pointscardfrm.h"

#include <QShowEvent>

#include "core/numbers.h"
#include "core/sql.h"
#include "members/cardrules.h"
#include "members/points.h"
#include "platform/app.h"
#include "platform/datagrid.h"
#include "platform/errors.h"
#include "platform/filter.h"
#include "platform/keys.h"
#include "platform/showing.h"
#include "shell/procedures.h"
#include "ui_dangejifenfrm.h"

namespace yl {

PointsCardWindow::PointsCardWindow(App& app, QWidget* parent, bool redeem)
    : QDialog(parent), ui(new Ui::Tdangejifen), app_(app), redeem_(redeem) {
  ui->setupUi(this);
  DecimalKeyFilter::install(ui->Edit5);
  enterMovesTo(ui->Edit1, ui->Edit5);
  enterMovesTo(ui->Edit5, ui->Memo1);
  enterMovesTo(ui->Memo1, ui->BitBtn1);
  // The finder lists no password: only the three columns it shows are read.
  ui->DBGrid1->setColumns({
      GridColumn("会员卡号", "会员卡号", 70),
      GridColumn("会员姓名", "会员姓名", 55),
      GridColumn("联系电话", "联系电话", 90),
  });
  ui->DBGrid1->setRowSelect(true);
  // Leaving the card checks it once: leaving again without a change asks nothing twice.
  connect(ui->Edit1, &QLineEdit::editingFinished, this, [this] {
    // Esc or the close box takes the focus from the card too: the window is gone, nothing is said.
    if (isHidden()) return;
    if (ui->Edit1->text().trimmed() != checkedCard_) LoadPointsCard();
  });
  connect(ui->SpeedButton1, &QToolButton::clicked, this, &PointsCardWindow::SpeedButton1Click);
  connect(ui->Edit6, &QLineEdit::textChanged, this, &PointsCardWindow::finderChanged);
  connect(ui->DBGrid1, &DataGrid::doubleClicked, this, &PointsCardWindow::finderPicked);
  connect(ui->BitBtn2, &QPushButton::clicked, this, [this] {
    ui->GroupBox2->hide();
    adjustSize();
  });
  connect(ui->BitBtn1, &QPushButton::clicked, this, &PointsCardWindow::BitBtn1Click);
  connect(ui->SpeedButton2, &QToolButton::clicked, this, &QDialog::reject);
}

PointsCardWindow::~PointsCardWindow() {
  delete ui;
}

void PointsCardWindow::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  if (!shownByProgram(this, e)) return;
  ui->GroupBox2->hide();
  adjustSize();
  clearAll();
}

void PointsCardWindow::clearAll() {
  for (QLineEdit* edit : {ui->Edit1, ui->Edit2, ui->Edit3, ui->Edit4, ui->Edit5}) edit->clear();
  ui->Memo1->clear();
  checkedCard_.clear();
  loadedCard_.clear();
  focusCard();
}

void PointsCardWindow::focusCard() {
  ui->Edit1->setFocus(Qt::OtherFocusReason);
}

void PointsCardWindow::LoadPointsCard() {
  ui->Edit1->setText(ui->Edit1->text().trimmed());
  const QString card = ui->Edit1->text();
  checkedCard_ = card;
  // Nothing of the card before stays: its name and points would stand beside this card.
  loadedCard_.clear();
  for (QLineEdit* edit : {ui->Edit2, ui->Edit3, ui->Edit4}) edit->clear();
  if (card.isEmpty()) return;
  QSqlRecord member;
  const auto state = lookUpCard(app_, this, card, &member, QStringLiteral("卡号不正确！"));
  if (!state) {
    checkedCard_.clear();  // not read: leaving the card again tries again
    return;
  }
  if (*state == CardState::Lost) {
    ui->Edit1->clear();
    checkedCard_.clear();
    focusCard();
    return;
  }
  if (*state == CardState::Unknown) {
    for (QLineEdit* edit : {ui->Edit2, ui->Edit3, ui->Edit4, ui->Edit5}) edit->clear();
    ui->Memo1->clear();
    focusCard();
    return;
  }
  ui->Edit2->setText(member.value(QStringLiteral("会员姓名")).toString());
  ui->Edit3->setText(member.value(QStringLiteral("联系电话")).toString());
  ui->Edit4->setText(numText(member.value(QStringLiteral("积分")).toDouble()));
  loadedCard_ = card;
  ui->Edit5->setFocus(Qt::OtherFocusReason);
}

void PointsCardWindow::SpeedButton1Click() {
  ui->Edit1->clear();
  ui->GroupBox2->show();
  adjustSize();
  ui->Edit6->clear();
  finderChanged();
  if (redeem_) ui->Edit6->setFocus(Qt::OtherFocusReason);
}

void PointsCardWindow::finderChanged() {
  if (!ui->GroupBox2->isVisible()) return;
  // The trimmed text is looked for as it stands: % and _ are no wildcards here.
  const BoundQuery q = pointsCardFinder(ui->Edit6->text());
  try {
    ui->DBGrid1->load(app_.db(), q.sql, q.values);
  } catch (const DbError& e) {
    showError(app_.dialogs(), this, e.text());
  }
}

void PointsCardWindow::finderPicked() {
  if (ui->DBGrid1->currentRow() < 0) return;
  ui->Edit1->setText(ui->DBGrid1->value(QStringLiteral("会员卡号")).toString().trimmed());
  ui->GroupBox2->hide();
  adjustSize();
  LoadPointsCard();
}

bool PointsCardWindow::checkFields(const QString& emptyPointsText, double* points) {
  for (QLineEdit* edit : {ui->Edit1, ui->Edit2, ui->Edit5}) edit->setText(edit->text().trimmed());
  ui->Memo1->setPlainText(ui->Memo1->toPlainText().trimmed());
  if (ui->Edit1->text().isEmpty()) {
    app_.dialogs().message(this, QStringLiteral("会员卡号不能为空！"), QStringLiteral("提示"), Icon::Error);
    focusCard();
    return false;
  }
  // Points go only to the member the window shows: a card not read (its read failed, or it was
  // typed without leaving the box) is read now, and given nothing until the operator saves again.
  if (ui->Edit1->text() != loadedCard_) {
    LoadPointsCard();
    return false;
  }
  // Text that is no number is refused like an empty box: nothing is written for it.
  const auto p = parseNumber(ui->Edit5->text());
  if (!p) {
    app_.dialogs().message(this, emptyPointsText, QStringLiteral("提示"), Icon::Error);
    ui->Edit5->setFocus(Qt::OtherFocusReason);
    return false;
  }
  // The box takes no minus sign, but a pasted "-50" would give where it says redeem (and take
  // where it says give): refused, nothing written.
  if (*p < 0) {
    app_.dialogs().message(this, QStringLiteral("本次") + ui->Label6->text() + QStringLiteral("不能是负数！"),
                           QStringLiteral("提示"), Icon::Error);
    ui->Edit5->setFocus(Qt::OtherFocusReason);
    return false;
  }
  *points = *p;
  return true;
}

std::optional<PointsOutcome> PointsCardWindow::savePoints(double points) {
  PointsOutcome result;
  try {
    Transaction tx(app_.db());
    const QString card = ui->Edit1->text();
    const QString remark = ui->Memo1->toPlainText();
    result =
        redeem_ ? redeemPoints(app_, tx, card, points, remark) : givePoints(app_, tx, card, points, remark);
    if (result == PointsOutcome::Done) {
      tx.commit();
    }
  } catch (const DbError& e) {
    showError(app_.dialogs(), this, e.text());
    return std::nullopt;
  }
  return result;
}

// ---- Tdangejifen --------------------------------------------------------------------------

Tdangejifen::Tdangejifen(App& app, QWidget* parent) : PointsCardWindow(app, parent, false) {
  setObjectName(QStringLiteral("Tdangejifen"));
  setWindowTitle(caption());
}

void Tdangejifen::BitBtn1Click() {
  double points = 0;
  if (!checkFields(QStringLiteral("本次赠送积分不能为空！"), &points)) return;
  const auto saved = savePoints(points);
  if (!saved) return;
  const PointsOutcome result = *saved;
  if (result != PointsOutcome::Done) {
    // A card typed but not loaded, or blocked or removed meanwhile: no gift to no one.
    LoadPointsCard();
    return;
  }
  ShowInfoAutoClose(app_, this, QStringLiteral("赠送积分成功！"));
  clearAll();
}

// ---- Tduihuan -----------------------------------------------------------------------------

Tduihuan::Tduihuan(App& app, QWidget* parent) : PointsCardWindow(app, parent, true) {
  setObjectName(QStringLiteral("Tduihuan"));
  setWindowTitle(caption());
  ui->Label6->setText(QStringLiteral("兑换积分"));
  ui->Label8->setText(QStringLiteral("兑换说明"));
}

void Tduihuan::BitBtn1Click() {
  double points = 0;
  if (!checkFields(QStringLiteral("本次兑换积分不能为空！"), &points)) return;
  const QString tooMany = QStringLiteral("本次兑换积分大于现有积分，不能保存！");
  const auto shown = parseNumber(ui->Edit4->text());
  if (shown && points > *shown + 1e-9) {
    app_.dialogs().message(this, tooMany, QStringLiteral("提示"), Icon::Error);
    ui->Edit5->setFocus(Qt::OtherFocusReason);
    return;
  }
  const auto saved = savePoints(points);
  if (!saved) return;
  const PointsOutcome result = *saved;
  if (result == PointsOutcome::TooMany) {
    // Points spent elsewhere since the card was loaded: show what it holds now.
    app_.dialogs().message(this, tooMany, QStringLiteral("提示"), Icon::Error);
    LoadPointsCard();
    ui->Edit5->setFocus(Qt::OtherFocusReason);
    return;
  }
  if (result != PointsOutcome::Done) {
    LoadPointsCard();
    return;
  }
  ShowInfoAutoClose(app_, this, QStringLiteral("积分兑换成功！"));
  clearAll();
}

}  // namespace yl
