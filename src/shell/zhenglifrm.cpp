/*
 * Deletes history dated before the picked day after an OK/Cancel question; the picker starts at
 * the app clock's today. A DbError is shown and keeps the window open. Success shows a notice that
 * closes by itself, then closes the window the same way 退出 does.
 */
#include "shell/zhenglifrm.h"

#include <QMdiSubWindow>

#include "core/sql.h"
#include "platform/app.h"
#include "platform/errors.h"
#include "shell/maintenance.h"
#include "shell/procedures.h"
#include "shell/startup.h"
#include "ui_zhenglifrm.h"

namespace yl {

Tzhengli::Tzhengli(App& app, QWidget* parent)
    : QWidget(parent), app_(app), ui(std::make_unique<Ui::Tzhengli>()) {
  ui->setupUi(this);
  ui->DateTimePicker1->setDate(app_.clock().today());
  connect(ui->BitBtn1, &QPushButton::clicked, this, &Tzhengli::BitBtn1Click);
  connect(ui->BitBtn2, &QPushButton::clicked, this, &Tzhengli::BitBtn2Click);
}

Tzhengli::~Tzhengli() = default;

void Tzhengli::BitBtn1Click() {
  if (!app_.dialogs().okCancel(this, QStringLiteral("确实删除历史记录？该操作不可恢复！"),
                               QStringLiteral("删除历史记录"), Icon::Question))
    return;
  try {
    // Answering Cancel returns before this call, so nothing is deleted.
    deleteHistoryBefore(app_, ui->DateTimePicker1->date());
  } catch (const DbError& e) {
    showError(app_.dialogs(), this, e.text());
    return;
  }
  ShowInfoAutoClose(app_, this, QStringLiteral("删除成功！"));
  // Reuses the exit handler, so a surrounding MDI frame closes as well.
  BitBtn2Click();
}

void Tzhengli::BitBtn2Click() {
  // Inside the main window the frame around the window closes with it.
  if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
    sub->close();
  else
    close();
}

}  // namespace yl
