#include "shell/dayinfenshufrm.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QMouseEvent>

#include "core/numbers.h"
#include "core/settingkeys.h"
#include "platform/app.h"
#include "platform/showing.h"
#include "ui_dayinfenshufrm.h"

namespace yl {

Tdayinfenshu::Tdayinfenshu(App& app, QWidget* parent)
    : QDialog(parent), app_(app), ui(std::make_unique<Ui::Tdayinfenshu>()) {
  ui->setupUi(this);
  // "确定" is the only way out: no close box.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  ui->Label1->installEventFilter(this);
  ui->RzSpinner1->installEventFilter(this);
  connect(ui->BitBtn1, &QPushButton::clicked, this, &Tdayinfenshu::BitBtn1Click);
}

Tdayinfenshu::~Tdayinfenshu() = default;

QSpinBox* Tdayinfenshu::RzSpinner1() const {
  return ui->RzSpinner1;
}

void Tdayinfenshu::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  if (!shownByProgram(this, e)) return;
  CopiesResult = QStringLiteral("1");
  ui->RzSpinner1->setFocus();
  ui->RzSpinner1->selectAll();
}

void Tdayinfenshu::reject() {}

void Tdayinfenshu::closeEvent(QCloseEvent* e) {
  e->ignore();
}

bool Tdayinfenshu::eventFilter(QObject* watched, QEvent* e) {
  // An emptied field counts as no copies. The spinner would put its last value back when it is
  // left or Enter is pressed in it; it reads 0 first, so what it shows is what prints.
  if (watched == ui->RzSpinner1 && ui->RzSpinner1->cleanText().trimmed().isEmpty() &&
      (e->type() == QEvent::FocusOut ||
       (e->type() == QEvent::KeyPress && (static_cast<QKeyEvent*>(e)->key() == Qt::Key_Return ||
                                          static_cast<QKeyEvent*>(e)->key() == Qt::Key_Enter))))
    ui->RzSpinner1->setValue(0);
  if (watched == ui->Label1 && e->type() == QEvent::MouseButtonRelease &&
      static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton) {
    Label1Click();
    return true;
  }
  return QDialog::eventFilter(watched, e);
}

void Tdayinfenshu::BitBtn1Click() {
  // What the spinner shows, as typed: an emptied field is no copies; a text it cannot read
  // counts as one copy.
  const QString typed = ui->RzSpinner1->cleanText().trimmed();
  const auto n = parseInteger(typed);
  CopiesResult = typed.isEmpty() ? QStringLiteral("0")
                 : n && *n >= 0  ? QString::number(*n)
                                 : QStringLiteral("1");
  accept();
}

void Tdayinfenshu::Label1Click() {
  if (!app_.dialogs().okCancel(
          this,
          QStringLiteral("确实要取消本次打印份数的提示功能？取消本提示后就按默认设置的小票打印份数打印。"),
          QStringLiteral("询问"), Icon::Question))
    return;
  try {
    app_.settings().write(keys::AskCopies, QStringLiteral("否"));
  } catch (const std::exception&) {
    return;  // the question simply comes again next time
  }
  app_.dialogs().message(
      this,
      QStringLiteral("打印份数提示功能取消成功！下次打印之前不会出现打印份数提示，直接按默认份数打印。"),
      QStringLiteral("提示"), Icon::Information);
}

}  // namespace yl
