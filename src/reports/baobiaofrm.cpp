/*
 * Runs the takings report window. Showing it resets both pickers to today, clears the totals and
 * queries at once; only the administrator may then change the period. BitBtn4Click builds one
 * filter, loads the per-operator sums and the takings rows into the two grids, fills the cash and
 * charge totals and keeps the filter in queriedFilter_. The slip, the A4 preview and report() all
 * reuse that stored filter, so they cover the period queried rather than what the pickers show
 * later. Edit1 also serves as the "queried yet" marker for the print buttons.
 */
#include "reports/baobiaofrm.h"

#include <QMenu>

#include "core/dates.h"
#include "core/numbers.h"
#include "core/sql.h"
#include "platform/app.h"
#include "platform/datagrid.h"
#include "platform/gridexport.h"
#include "platform/showing.h"
#include "reports/jiezhangdanfrm.h"
#include "reports/sqlrows.h"
#include "reports/takings.h"
#include "reports/weifutongjifrm.h"
#include "shell/mainfrm.h"
#include "shell/printslip.h"
#include "ui_baobiaofrm.h"

namespace yl {

namespace {

// queried() compares Edit1 with this text; every query writes either a date or "全部日期" there, so
// any other text means a query has run.
const QString kNotYet = QStringLiteral("Edit1");  // the period text before the first query

}  // namespace

Tbaobiao::Tbaobiao(App& app, QWidget* parent)
    : QWidget(parent), app_(app), ui(std::make_unique<Ui::Tbaobiao>()) {
  ui->setupUi(this);
  // Edit1 and Edit2 stay hidden; they only hold the queried period's texts for the printout
  // headers.
  ui->Edit1->hide();
  ui->Edit2->hide();
  DataGrid* sums = ui->DBGridEh1;
  sums->setColumns({
      GridColumn(QStringLiteral("经手人"), QStringLiteral("收款员"), 90).label(QStringLiteral("总金额")),
      GridColumn(QStringLiteral("总金额"), QStringLiteral("金额"), 100).right().sum(),
  });
  DataGrid* detail = ui->DBGridEh2;
  detail->setColumns({
      GridColumn(QStringLiteral("经手人"), QStringLiteral("收款员"), 70).label(QStringLiteral("合计笔数")),
      GridColumn(QStringLiteral("类别"), QString(), 120).count(),
      GridColumn(QStringLiteral("日期"), QString(), 85),
      GridColumn(QStringLiteral("时间"), QString(), 70),
      GridColumn(QStringLiteral("优惠"), QStringLiteral("收件单号"), 80),
      GridColumn(QStringLiteral("卡号"), QStringLiteral("会员卡号"), 90),
      GridColumn(QStringLiteral("姓名"), QStringLiteral("顾客姓名"), 80).label(QStringLiteral("总金额")),
      GridColumn(QStringLiteral("金额"), QStringLiteral("收款金额"), 90).right().sum(),
  });
  for (DataGrid* g : {sums, detail}) {
    g->setRowSelect(true);
    g->setDialogs(&app.dialogs());
  }
  auto* menu = new QMenu(this);
  QAction* excel = menu->addAction(QStringLiteral("导出到EXCEL"));
  excel->setObjectName(QStringLiteral("EXCEL1"));
  connect(excel, &QAction::triggered, this, &Tbaobiao::EXCEL1Click);
  detail->setPopupMenu(menu);
  connect(ui->BitBtn4, &QPushButton::clicked, this, &Tbaobiao::BitBtn4Click);
  connect(ui->BitBtn3, &QPushButton::clicked, this, &Tbaobiao::BitBtn3Click);
  connect(ui->BitBtn1, &QPushButton::clicked, this, &Tbaobiao::BitBtn1Click);
  connect(ui->BitBtn6, &QPushButton::clicked, this, &Tbaobiao::BitBtn6Click);
  connect(ui->BitBtn5, &QPushButton::clicked, this, &Tbaobiao::BitBtn5Click);
  connect(ui->BitBtn2, &QPushButton::clicked, this, [this] { closeWindow(this); });
}

Tbaobiao::~Tbaobiao() = default;

void Tbaobiao::showEvent(QShowEvent* e) {
  QWidget::showEvent(e);
  // The reset and automatic query happen only when shownByProgram() accepts this show event;
  // otherwise the window keeps its earlier pickers and results.
  if (!shownByProgram(this, e)) return;
  ui->DateTimePicker1->setDate(app_.clock().today());
  ui->DateTimePicker2->setDate(app_.clock().today());
  ui->CheckBox1->setChecked(false);
  ui->Edit3->clear();
  ui->Edit4->clear();
  // The query runs before the pickers and the check box are disabled, so a non-administrator still
  // gets today's takings.
  BitBtn4Click();
  // Only the administrator chooses the period; everyone else sees today's takings.
  const bool admin = app_.isAdministrator();
  for (QWidget* w : {static_cast<QWidget*>(ui->DateTimePicker1), static_cast<QWidget*>(ui->DateTimePicker2),
                     static_cast<QWidget*>(ui->CheckBox1)})
    w->setEnabled(admin);
}

bool Tbaobiao::queried() const {
  return ui->Edit1->text() != kNotYet;
}

void Tbaobiao::BitBtn4Click() {
  const bool all = ui->CheckBox1->isChecked();
  // This single filter feeds both grid loads and the totals, so the sums, the rows and the cash
  // and charge figures always describe the same period.
  const QueryFilter f = takingsFilter(ui->DateTimePicker1->date(), ui->DateTimePicker2->date(), all);
  ui->DBGridEh1->load(app_.db(), perOperatorSql(f), f.values());
  ui->DBGridEh2->load(app_.db(), takingsRowsSql(f), f.values());
  const TakingsTotals t = takingsTotals(app_.db(), f);
  ui->Edit3->setText(numText(t.cash));
  ui->Edit4->setText(numText(t.charges));
  ui->Edit1->setText(all ? QStringLiteral("全部日期") : dateText(ui->DateTimePicker1->date()));
  ui->Edit2->setText(all ? QStringLiteral("全部日期") : dateText(ui->DateTimePicker2->date()));
  // The period the printouts cover is the one queried, whatever the pickers show since.
  queriedFilter_ = f;
}

void Tbaobiao::BitBtn3Click() {
  // Printing does nothing until a query has run.
  if (!queried()) return;
  const QueryFilter f = queriedFilter_;
  const TakingsHeader h{ui->Edit1->text(), ui->Edit2->text(), app_.clock().now()};
  // f and h are captured by value, and the per-operator rows are read again from the database
  // inside the callback rather than taken from the grid.
  PrintSlip(app_, [this, f, h](const SlipTemplate& t) {
    std::vector<QVariantMap> perOperator;
    for (const QSqlRecord& r : rows(app_.db(), perOperatorSql(f), f.values()))
      perOperator.push_back({{QStringLiteral("经手人"), r.value(0)}, {QStringLiteral("总金额"), r.value(1)}});
    return takingsSlip(t, perOperator, h);
  });
}

Report Tbaobiao::report() const {
  // BitBtn1Click checks queried() before calling this; the period texts come from the hidden edits
  // written by the last query.
  const QueryFilter& f = queriedFilter_;
  const TakingsHeader h{ui->Edit1->text(), ui->Edit2->text(), app_.clock().now()};
  return takingsReport(sqlRows(app_.db(), perOperatorSql(f), f.values()),
                       sqlRows(app_.db(), takingsRowsSql(f), f.values()), takingsTotals(app_.db(), f).total,
                       h);
}

void Tbaobiao::BitBtn1Click() {
  if (!queried()) return;
  if (Printer* p = app_.printer()) p->preview(report());
}

void Tbaobiao::BitBtn6Click() {
  // The statement gets the dates the pickers show now, not the period last queried.
  auto& statement = app_.form<Tjiezhangdan>();
  statement.setPeriod(ui->DateTimePicker1->date(), ui->DateTimePicker2->date());
  app_.dialogs().exec(statement);
}

void Tbaobiao::BitBtn5Click() {
  app_.dialogs().exec(app_.form<Tweifutongji>());
}

void Tbaobiao::EXCEL1Click() {
  // Only the detail grid is exported, under the title 收款明细.
  ExportGrid(app_.dialogs(), this, *ui->DBGridEh2, QStringLiteral("收款明细"));
}

}  // namespace yl
