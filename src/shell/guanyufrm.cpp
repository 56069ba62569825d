/*
 * Builds the about box. Label1 is enlarged to 22 bold pixels. A mouse release closes the dialog
 * with accept, whether it lands on the dialog itself, on BitBtn1, or on any label that exists
 * after setupUi.
 */
#include "shell/guanyufrm.h"

#include <QLabel>
#include <QMouseEvent>

#include "ui_guanyufrm.h"

namespace yl {

Tguanyu::Tguanyu(App&, QWidget* parent) : QDialog(parent), ui(std::make_unique<Ui::Tguanyu>()) {
  ui->setupUi(this);
  setObjectName(QStringLiteral("Tguanyu"));
  QFont f = ui->Label1->font();
  f.setPixelSize(22);
  f.setBold(true);
  ui->Label1->setFont(f);
  for (QLabel* l : findChildren<QLabel*>()) l->installEventFilter(this);
  connect(ui->BitBtn1, &QPushButton::clicked, this, &QDialog::accept);
}

Tguanyu::~Tguanyu() = default;

void Tguanyu::mouseReleaseEvent(QMouseEvent* e) {
  QDialog::mouseReleaseEvent(e);
  accept();
}

bool Tguanyu::eventFilter(QObject* watched, QEvent* e) {
  // A label would otherwise take the release without closing. Returning true ends the event here
  // once the dialog is accepted.
  if (e->type() == QEvent::MouseButtonRelease && qobject_cast<QLabel*>(watched)) {
    accept();
    return true;
  }
  return QDialog::eventFilter(watched, e);
}

}  // namespace yl
