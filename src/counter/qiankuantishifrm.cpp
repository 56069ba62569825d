/*
 * Asks whether the arrears of the items being handed out are collected now ("收") or left for later
 * ("不收"). Each program-driven show resets the results to "收", unconfirmed, first choice. "确定"
 * records the choice and accepts; "退出" rejects and leaves Confirmed false. The caller reads
 * Confirmed and ArrearsChoice after exec.
 */
#include "counter/qiankuantishifrm.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/radiogroup.h"
#include "platform/showing.h"

namespace yl {

Tqiankuantishi::Tqiankuantishi(App&, QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("Tqiankuantishi"));
  setWindowTitle(caption());
  // Only the close box: no help or minimise buttons.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  auto* layout = new QVBoxLayout(this);
  auto* text = new QLabel(QStringLiteral("    准备付件的物品有欠款，请您选择是直接在这里收取欠款，\n"
                                         "还是直接付件，以后在“欠款统一结帐”里统一补收？"),
                          this);
  text->setObjectName(QStringLiteral("Label1"));
  text->setStyleSheet(QStringLiteral("color: red; font-weight: bold;"));
  layout->addWidget(text);
  RadioGroup1 = new RadioGroup(this);
  RadioGroup1->setObjectName(QStringLiteral("RadioGroup1"));
  RadioGroup1->setTitle(QStringLiteral("请选择"));
  RadioGroup1->setItems(
      {QStringLiteral("收取欠款"), QStringLiteral("不收取欠款直接付件，以后在“欠款统一结账”里收取")});
  layout->addWidget(RadioGroup1);
  auto* buttons = new QHBoxLayout();
  buttons->addStretch();
  BitBtn1 = new QPushButton(QStringLiteral("确定"), this);
  BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
  BitBtn2 = new QPushButton(QStringLiteral("退出"), this);
  BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
  buttons->addWidget(BitBtn1);
  buttons->addWidget(BitBtn2);
  buttons->addStretch();
  layout->addLayout(buttons);

  connect(BitBtn1, &QPushButton::clicked, this, &Tqiankuantishi::BitBtn1Click);
  connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
  // A click on a choice moves on to "确定".
  connect(RadioGroup1, &RadioGroup::itemIndexChanged, this, [this] { BitBtn1->setFocus(); });
}

void Tqiankuantishi::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  if (!shownByProgram(this, e)) return;
  // The dialog is kept between uses, so the previous answer must not survive into the next one.
  ArrearsChoice = QStringLiteral("收");
  Confirmed = false;
  RadioGroup1->setItemIndex(0);
}

void Tqiankuantishi::BitBtn1Click() {
  Confirmed = true;
  // Only index 1 means "不收"; any other index, none included, counts as "收".
  ArrearsChoice = RadioGroup1->itemIndex() == 1 ? QStringLiteral("不收") : QStringLiteral("收");
  accept();
}

}  // namespace yl
