/*
 * Builds the daily income and expense report dialog from its form: a grid of daily entries,
 * filters by kind, dates, description and person, and delete, print preview and Excel export. Both
 * queries, BitBtn1Click filtered and BitBtn3Click for every entry, keep the statement and values
 * they loaded in listed_ and listedValues_ and set showingAll_. reload() therefore repeats
 * whichever ran last, and report() prints rows from that same statement. The hidden Edit9, Edit1
 * and Edit2 hold the title and the period text that the report fills in. On a program show the
 * filters reset and the full list loads.
 */
#include "reports/zhichubaobiaofrm.h"

#include <QMainWindow>
#include <QMenu>

#include "core/dates.h"
#include "core/settingkeys.h"
#include "core/sql.h"
#include "platform/app.h"
#include "platform/datagrid.h"
#include "platform/errors.h"
#include "platform/filter.h"
#include "platform/gridexport.h"
#include "platform/reportcolumns.h"
#include "platform/showing.h"
#include "reports/dailycash.h"
#include "reports/period.h"
#include "reports/sqlrows.h"
#include "shell/procedures.h"
#include "ui_zhichubaobiaofrm.h"

namespace yl {

namespace {

// 查询全部, then the values written so far, an empty one among them.
void fillFilterList(App& app, QComboBox* combo, const QString& column) {
  fillPickList(combo, kAllEntries, rows(app.db(), dailyColumnValues(column, false)));
}

}  // namespace

Tzhichubaobiao::Tzhichubaobiao(App& app, QWidget* parent)
    : QDialog(parent), app_(app), ui(std::make_unique<Ui::Tzhichubaobiao>()) {
  ui->setupUi(this);
  // These edits are never shown; report() reads the title and period text from them.
  for (QLineEdit* hidden : {ui->Edit9, ui->Edit1, ui->Edit2}) hidden->hide();
  DataGrid* g = ui->DBGridEh2;
  // 支出金额 is right-aligned and summed with the 总金额 label beside it; 支出说明 counts rows with the 合计笔数
  // label beside it.
  g->setColumns({
      GridColumn(QStringLiteral("日期"), QString(), 90),
      GridColumn(QStringLiteral("时间"), QString(), 80).label(QStringLiteral("总金额")),
      GridColumn(QStringLiteral("支出金额"), QStringLiteral("收入/支出金额"), 100).right().sum(),
      GridColumn(QStringLiteral("提款人"), QStringLiteral("提款人/交款人"), 100),
      GridColumn(QStringLiteral("经手人"), QString(), 80).label(QStringLiteral("合计笔数")),
      GridColumn(QStringLiteral("支出说明"), QStringLiteral("支出/收入说明"), 200).count(),
  });
  g->setRowSelect(true);
  g->setDialogs(&app.dialogs());
  g->setHint(QStringLiteral("单击列头可实现排序"));
  auto* menu = new QMenu(this);
  QAction* del = menu->addAction(QStringLiteral("删除记录"));
  del->setObjectName(QStringLiteral("N1"));
  // The menu item runs the same checked delete as the 删除 button.
  connect(del, &QAction::triggered, this, &Tzhichubaobiao::BitBtn6Click);
  g->setPopupMenu(menu);
  connect(ui->BitBtn1, &QPushButton::clicked, this, &Tzhichubaobiao::BitBtn1Click);
  connect(ui->BitBtn3, &QPushButton::clicked, this, &Tzhichubaobiao::BitBtn3Click);
  connect(ui->BitBtn6, &QPushButton::clicked, this, &Tzhichubaobiao::BitBtn6Click);
  connect(ui->BitBtn5, &QPushButton::clicked, this, &Tzhichubaobiao::BitBtn5Click);
  connect(ui->BitBtn4, &QPushButton::clicked, this, &Tzhichubaobiao::BitBtn4Click);
  connect(ui->BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
}

Tzhichubaobiao::~Tzhichubaobiao() = default;

DataGrid* Tzhichubaobiao::grid() const {
  return ui->DBGridEh2;
}

void Tzhichubaobiao::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  if (!shownByProgram(this, e)) return;
  // The report title is the shop name from the settings followed by 收入/支出报表.
  ui->Edit9->setText(app_.settings().read(keys::ShopName) + QStringLiteral("收入/支出报表"));
  fillFilterList(app_, ui->ComboBox1, QStringLiteral("支出说明"));
  fillFilterList(app_, ui->ComboBox2, QStringLiteral("提款人"));
  // The filter controls are reset for a later filtered query, but BitBtn3Click below lists every
  // entry without reading them.
  ui->RadioGroup1->setItemIndex(0);
  ui->CheckBox1->setChecked(true);
  ui->DateTimePicker1->setDate(app_.clock().today());
  ui->DateTimePicker2->setDate(app_.clock().today());
  BitBtn3Click();
}

void Tzhichubaobiao::BitBtn1Click() {
  // Trimmed text is written back so the query and the boxes agree.
  for (QComboBox* c : {ui->ComboBox1, ui->ComboBox2}) c->setEditText(c->currentText().trimmed());
  const BoundQuery q = dailyEntries({.kind = ui->RadioGroup1->itemIndex(),
                                     .from = ui->DateTimePicker1->date(),
                                     .to = ui->DateTimePicker2->date(),
                                     .allDates = ui->CheckBox1->isChecked(),
                                     .description = ui->ComboBox1->currentText(),
                                     .person = ui->ComboBox2->currentText()});
  // Kept so that reload() and report() use exactly this statement and these values.
  listed_ = q.sql;
  listedValues_ = q.values;
  ui->DBGridEh2->load(app_.db(), listed_, listedValues_);
  // The printed period is the two pickers', also when every date is listed.
  ui->Edit1->setText(dateText(ui->DateTimePicker1->date()));
  ui->Edit2->setText(dateText(ui->DateTimePicker2->date()));
  // From now on reload() repeats this filtered query.
  showingAll_ = false;
}

void Tzhichubaobiao::BitBtn3Click() {
  const BoundQuery q = allDailyEntries();
  listed_ = q.sql;
  listedValues_ = q.values;
  ui->DBGridEh2->load(app_.db(), listed_, listedValues_);
  // The printed period reads 全部日期 for both ends.
  ui->Edit1->setText(QStringLiteral("全部日期"));
  ui->Edit2->setText(QStringLiteral("全部日期"));
  showingAll_ = true;
}

void Tzhichubaobiao::reload() {
  if (showingAll_)
    BitBtn3Click();
  else
    BitBtn1Click();
}

void Tzhichubaobiao::BitBtn6Click() {
  // The administrator check comes first, before any row is looked at.
  if (!RequireAdministrator(app_, this, QStringLiteral("对不起，只有系统管理员有删除的权限！"))) return;
  const ShownRow shown = ui->DBGridEh2->shownRow(QStringLiteral("rid"), dailyShownFields());
  if (!shown.key.isValid()) {
    showError(app_.dialogs(), this, QStringLiteral("没有选中要删除的记录！"));
    return;
  }
  const QString q = QStringLiteral("确实删除日常收入支出历史记录？该操作不可恢复！");
  // Nothing is deleted unless ConfirmThreeTimes passes with this question.
  if (!ConfirmThreeTimes(app_, this, q, QStringLiteral("提示"), kCheckShortPrefixes)) return;
  try {
    // The delete is given the current time and operator together with the shown row.
    deleteDailyEntry(app_.db(), shown, app_.clock().now(), app_.currentOperator());
  } catch (const DbError& e) {
    showError(app_.dialogs(), this, e.text());
    return;
  }
  // The grid reloads before the message, so the row is already gone when the message appears.
  reload();
  ShowInfoAutoClose(app_, this, QStringLiteral("日常收入支出历史记录删除完毕！"));
}

Report Tzhichubaobiao::report() const {
  Report r = Report::sheet().setTitle(QStringLiteral("日常收入/支出报表"));
  const double w = r.contentWidth();  // 180 mm
  Band& title = r.band(BandKind::Title, 20);
  // Bracketed names are filled by the setValue calls below; the forms starting with # are left to
  // Report.
  title.line(0, 10, QStringLiteral("[报表标题]")).size(16).bold().center();
  title.text(0, 12, w / 2, 6, QStringLiteral("开始日期：[开始日期]"));
  title.text(w / 2, 12, w / 2, 6, QStringLiteral("结束日期：[结束日期]")).right();
  // The widths add up to the 180 mm content width: 14+24+20+28+30+22+42 = 180.
  const std::vector<ReportColumn> cols = {{"序号", "#row", 14, false},
                                          {"日期", "日期", 24, false},
                                          {"时间", "时间", 20, false},
                                          {"收入/支出金额", "支出金额", 28, true},
                                          {"提款人/交款人", "提款人", 30, false, true},
                                          {"经手人", "经手人", 22, false, true},
                                          {"支出/收入说明", "支出说明", 42, false, true}};
  Band& head = r.band(BandKind::PageHeader, 7);
  layColumns(head, r.band(BandKind::Detail, 6), cols);
  r.band(BandKind::Summary, 8).text(0, 1, w, 7, QStringLiteral("合计：[#sum:支出金额]")).right();
  Band& foot = r.band(BandKind::PageFooter, 6);
  foot.text(0, 0, w / 2, 6, QStringLiteral("打印日期：[打印日期]"));
  foot.text(w / 2, 0, w / 2, 6, QStringLiteral("第[#page]页 共[#pages]页")).right();
  r.setValue(QStringLiteral("报表标题"), ui->Edit9->text());
  r.setValue(QStringLiteral("开始日期"), ui->Edit1->text());
  r.setValue(QStringLiteral("结束日期"), ui->Edit2->text());
  r.setValue(QStringLiteral("打印日期"), app_.clock().now().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
  // The rows are read again with the stored statement, so the print shows the last query's rows as
  // they stand now.
  r.setRows(sqlRows(app_.db(), listed_, listedValues_));
  return r;
}

void Tzhichubaobiao::BitBtn5Click() {
  // Without a printer nothing happens.
  if (Printer* p = app_.printer()) p->preview(report());
}

void Tzhichubaobiao::BitBtn4Click() {
  // Exports what the grid shows under the name 日常收入支出报表.
  ExportGrid(app_.dialogs(), this, *ui->DBGridEh2, QStringLiteral("日常收入支出报表"));
}

void openDailyReport(App& app) {
  // The dialog is parented to the main window and lives for this one exec.
  Tzhichubaobiao form(app, app.mainWindow());
  app.dialogs().exec(form);
}

}  // namespace yl
