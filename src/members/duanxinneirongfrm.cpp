/*
 * Asks for a message text through a caption, a plain-text box and a single "确定" button. Confirmed
 * is reset to false each time the program shows the window and set to true only by the button, so
 * a caller can tell a confirmed text from a window closed any other way.
 */
#include "members/duanxinneirongfrm.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/app.h"
#include "platform/formparts.h"
#include "platform/showing.h"

namespace yl {

// The App argument is unused; the dialog needs nothing from it.
Tduanxinneirong::Tduanxinneirong(App&, QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("Tduanxinneirong"));
  setWindowTitle(caption());
  resize(420, 260);
  auto* layout = new QVBoxLayout(this);
  auto* label = new QLabel(QStringLiteral("请输入短信内容："), this);
  label->setObjectName(QStringLiteral("Label1"));
  layout->addWidget(label);
  Memo1 = new QPlainTextEdit(this);
  Memo1->setObjectName(QStringLiteral("Memo1"));
  layout->addWidget(Memo1, 1);
  addButtonRow(layout, this, {{BitBtn1, "BitBtn1", QStringLiteral("确定")}});
  connect(BitBtn1, &QPushButton::clicked, this, &Tduanxinneirong::BitBtn1Click);
}

// Trimmed, so a text of only spaces or line breaks comes back empty.
QString Tduanxinneirong::text() const {
  return Memo1->toPlainText().trimmed();
}

void Tduanxinneirong::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  if (!shownByProgram(this, e)) return;
  Confirmed = false;
  Memo1->setFocus();
}

void Tduanxinneirong::BitBtn1Click() {
  Confirmed = true;
  accept();
}

}  // namespace yl
