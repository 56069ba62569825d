/*
 * Lays out twenty read-only line edits in two form columns captioned by labels(). edit() finds a
 * box by its caption and setValues() fills the boxes by position, so the labels() order, the edits
 * array and the caller's value list must stay in step. On each show that the program asked for,
 * the payment box is coloured and the tag box takes focus.
 */
#include "counter/fujianxinxifrm.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>

#include "platform/showing.h"

namespace yl {

QStringList Tfujianxinxi::labels() {
  return {QStringLiteral("存放位置："), QStringLiteral("付款情况："),  QStringLiteral("单号："),
          QStringLiteral("牌号："),     QStringLiteral("卡号："),      QStringLiteral("姓名："),
          QStringLiteral("电话："),     QStringLiteral("物品名称："),  QStringLiteral("颜色："),
          QStringLiteral("品牌："),     QStringLiteral("服务项目："),  QStringLiteral("附件："),
          QStringLiteral("折前价："),   QStringLiteral("折扣："),      QStringLiteral("折后价："),
          QStringLiteral("数量："),     QStringLiteral("总价格："),    QStringLiteral("收件日期："),
          QStringLiteral("收件时间："), QStringLiteral("备注(瑕疵)：")};
}

Tfujianxinxi::Tfujianxinxi(App&, QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("Tfujianxinxi"));
  setWindowTitle(caption());
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  auto* columns = new QHBoxLayout(this);
  QFormLayout* forms[2] = {new QFormLayout(), new QFormLayout()};
  const QStringList names = labels();
  // The count of 20 matches labels() and the edits array; rows 0–9 go to the left column and rows
  // 10–19 to the right.
  for (int i = 0; i < 20; ++i) {
    auto* e = new QLineEdit(this);
    e->setObjectName(QStringLiteral("Edit%1").arg(i + 1));
    e->setReadOnly(true);
    e->setMinimumWidth(170);
    edits[size_t(i)] = e;
    forms[i < 10 ? 0 : 1]->addRow(names[i], e);
  }
  columns->addLayout(forms[0]);
  columns->addSpacing(16);
  columns->addLayout(forms[1]);
}

QLineEdit* Tfujianxinxi::edit(const QString& label) const {
  const QStringList names = labels();
  // A caption matches with or without the full-width colon, e.g. "牌号" finds "牌号："; an unknown
  // caption gives nullptr.
  for (int i = 0; i < names.size(); ++i)
    if (names[i] == label || names[i] == label + QStringLiteral("：")) return edits[size_t(i)];
  return nullptr;
}

void Tfujianxinxi::setValues(const QStringList& values) {
  // Positions past the end of the list clear their box, so a short list never leaves text from the
  // previous item.
  for (int i = 0; i < 20; ++i) edits[size_t(i)]->setText(i < values.size() ? values[i] : QString());
}

void Tfujianxinxi::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  // Styling is applied only when shownByProgram accepts the show, and it reads whatever text
  // setValues put there before.
  if (!shownByProgram(this, e)) return;
  // Unpaid in red, paid in blue.
  QLineEdit* paid = edit(QStringLiteral("付款情况"));
  // Any text other than "已付款", empty included, is coloured as unpaid.
  paid->setStyleSheet(paid->text() == QStringLiteral("已付款") ? QStringLiteral("color: blue;")
                                                               : QStringLiteral("color: red;"));
  edit(QStringLiteral("牌号"))->setFocus();
}

}  // namespace yl
