/*
 * Lists the lost-card and card-replacement records in a grid and lets the administrator delete one
 * so its old card number can be used again. The rows come from the statement that
 * lostCardHistory() returns. The list is read again when the program shows the window and whenever
 * the app announces a change to 挂失记录. Deleting and exporting both check for the administrator
 * first. A delete takes the selected row before asking anything, then asks three times, then hands
 * that row to deleteLostCardRecord.
 */
#include "reports/guashilishifrm.h"

#include <QMenu>

#include "core/sql.h"
#include "platform/app.h"
#include "platform/datagrid.h"
#include "platform/errors.h"
#include "platform/gridexport.h"
#include "platform/showing.h"
#include "reports/cardhistory.h"
#include "shell/mainfrm.h"
#include "shell/procedures.h"
#include "ui_guashilishifrm.h"

namespace yl {

Tguashilishi::Tguashilishi(App& app, QWidget* parent)
    : QWidget(parent), app_(app), ui(std::make_unique<Ui::Tguashilishi>()) {
  ui->setupUi(this);
  const auto col = [](const char* field, const char* title, int width) {
    return GridColumn(QString::fromUtf8(field), QString::fromUtf8(title), width);
  };
  ui->DBGridEh1->setColumns({
      col("旧卡号", "", 90),
      col("新卡号", "", 90),
      col("会员姓名", "", 80),
      col("原有金额", "原有金额/次数", 95).right(),
      col("日期", "", 85),
      col("时间", "", 70),
      col("经手人", "", 60),
  });
  ui->DBGridEh1->setRowSelect(true);
  ui->DBGridEh1->setDialogs(&app.dialogs());
  // The menu is parented to the window, so it lives as long as the window does.
  menu_ = new QMenu(this);
  QAction* remove = menu_->addAction(QStringLiteral("删除记录、旧卡号重新启用"));
  remove->setObjectName(QStringLiteral("N1"));
  // The pop-up item and BitBtn3 reach the same slot, so both paths go through the administrator
  // check and the three questions.
  connect(remove, &QAction::triggered, this, &Tguashilishi::BitBtn3Click);
  ui->DBGridEh1->setPopupMenu(menu_);
  connect(ui->BitBtn3, &QPushButton::clicked, this, &Tguashilishi::BitBtn3Click);
  connect(ui->BitBtn1, &QPushButton::clicked, this, &Tguashilishi::BitBtn1Click);
  connect(ui->BitBtn2, &QPushButton::clicked, this, [this] { closeWindow(this); });
  // The delete handler never reloads the grid itself; the list follows a delete only through this
  // registration for 挂失记录.
  app.onChanged(this, {QStringLiteral("挂失记录")}, [this] { reload(); });
}

Tguashilishi::~Tguashilishi() = default;

DataGrid* Tguashilishi::grid() const {
  return ui->DBGridEh1;
}

void Tguashilishi::showEvent(QShowEvent* e) {
  QWidget::showEvent(e);
  // A showing that the program did not cause returns here and keeps the rows already loaded.
  if (!shownByProgram(this, e)) return;
  reload();
}

void Tguashilishi::reload() {
  const BoundQuery q = lostCardHistory();
  ui->DBGridEh1->load(app_.db(), q.sql, q.values);
}

void Tguashilishi::BitBtn3Click() {
  if (!RequireAdministrator(app_, this,
                            QStringLiteral("只有系统管理员有删除挂失记录，重新启用旧卡号权限！请用系统管理员"
                                           "身份登陆后进行删除挂失记录操作！")))
    return;
  // The record picked now is the one deleted, whatever the list shows after the questions.
  const ShownRow shown = ui->DBGridEh1->shownRow(QStringLiteral("rid"), lostCardShownFields());
  if (!ConfirmThreeTimes(
          app_, this,
          QStringLiteral("确实要把选中的挂失/换卡记录删除以及重新启用旧卡号？该操作不可恢复！请谨慎操作！"),
          QStringLiteral("提示"), kCheckShortPrefixes))
    return;
  // This check comes after the questions, so with no row chosen the three questions are still
  // asked and then nothing is deleted.
  if (!shown.key.isValid()) return;  // no record chosen: nothing to delete
  // A failed delete is reported: the operator must not believe the old number is free.
  try {
    deleteLostCardRecord(app_.db(), shown);
  } catch (const DbError& e) {
    showError(app_.dialogs(), this, e.text());
    return;
  }
  // Success is reported only when deleteLostCardRecord returned without throwing a DbError.
  ShowInfoAutoClose(app_, this, QStringLiteral("删除成功！旧卡号可以重新启用！"));
}

void Tguashilishi::BitBtn1Click() {
  if (!RequireAdministrator(app_, this, kHistoryAdminText)) return;
  ExportGrid(app_.dialogs(), this, *ui->DBGridEh1, QStringLiteral("会员卡挂失(换卡)历史记录"));
}

}  // namespace yl
