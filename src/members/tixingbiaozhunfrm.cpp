/*
 * Asks for the balance at or below which members get the low-balance reminder. The layout is built
 * in code: a label, a signed-decimal box, a label and one centred confirm button. Each showing by
 * the program clears both the box and Threshold. The confirm button only refuses text that is no
 * number. The result is fixed in done, which every way of closing passes through, so callers read
 * Threshold after exec whatever the outcome.
 */
#include "members/tixingbiaozhunfrm.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "members/memberfile.h"
#include "platform/app.h"
#include "platform/keys.h"
#include "platform/showing.h"

namespace yl {

Ttixingbiaozhun::Ttixingbiaozhun(App& app, QWidget* parent) : QDialog(parent), app_(app) {
  setObjectName(QStringLiteral("Ttixingbiaozhun"));
  setWindowTitle(caption());
  auto* layout = new QVBoxLayout(this);
  auto* row = new QHBoxLayout();
  auto* before = new QLabel(QStringLiteral("卡内金额小于（等于）"), this);
  before->setObjectName(QStringLiteral("Label1"));
  Edit1 = new QLineEdit(this);
  Edit1->setObjectName(QStringLiteral("Edit1"));
  Edit1->setFixedWidth(80);
  // Only signed-decimal keys get in, but sequences like "-" or "1.2.3" can still be typed.
  SignedDecimalKeyFilter::install(Edit1);
  auto* after = new QLabel(QStringLiteral("元  进行短信提醒"), this);
  after->setObjectName(QStringLiteral("Label2"));
  row->addWidget(before);
  row->addWidget(Edit1);
  row->addWidget(after);
  layout->addLayout(row);
  auto* buttons = new QHBoxLayout();
  buttons->addStretch();
  BitBtn1 = new QPushButton(QStringLiteral("确定"), this);
  BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
  buttons->addWidget(BitBtn1);
  buttons->addStretch();
  layout->addLayout(buttons);
  connect(BitBtn1, &QPushButton::clicked, this, &Ttixingbiaozhun::BitBtn1Click);
}

void Ttixingbiaozhun::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  if (!shownByProgram(this, e)) return;
  // Clearing the result here stops the figure from the last use leaking into this one if the
  // dialog is closed oddly.
  Threshold.reset();
  Edit1->clear();
  Edit1->setFocus();
}

void Ttixingbiaozhun::BitBtn1Click() {
  // The figure is compared as a number: "-", "1.2.3" and the like are refused here.
  if (!parseThreshold(Edit1->text())) {
    app_.dialogs().message(this, QStringLiteral("请输入正确的金额！"), QStringLiteral("提示"), Icon::Error);
    Edit1->setFocus();
    return;
  }
  accept();
}

void Ttixingbiaozhun::done(int r) {
  // However the dialog closes, the figure is trimmed and an empty one becomes "0".
  Edit1->setText(Edit1->text().trimmed());
  if (Edit1->text().isEmpty()) Edit1->setText(QStringLiteral("0"));
  // This runs on reject and Esc too, so a closed dialog still leaves its figure; for example, an
  // empty box gives "0" and so 0.0. It is recomputed from the trimmed text, so it may differ from
  // the check in BitBtn1Click.
  Threshold = parseThreshold(Edit1->text());
  QDialog::done(r);
}

}  // namespace yl
