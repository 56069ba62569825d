/*
 * Builds the salesperson results dialog: date and salesperson conditions on top, four summary
 * grids below. conditions() turns the controls into a QueryFilter for a given date column.
 * BitBtn1Click passes that filter through resultLines or resultCharges (new or existing cards) and
 * loads each grid. It also runs on every program show, after the controls are reset to today and
 * to all dates and all salespersons. Each detail entry first totals again and then opens its
 * detail window with a filter built the same way. Each summary grid exports to Excel from its menu
 * or by double-click, for an administrator only.
 */
#include "reports/yijifrm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QShowEvent>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/longwork.h"
#include "core/sql.h"
#include "counter/intakequeries.h"
#include "platform/app.h"
#include "platform/datagrid.h"
#include "platform/daterangebox.h"
#include "platform/gridexport.h"
#include "platform/showing.h"
#include "reports/results.h"
#include "reports/titledbox.h"
#include "reports/yijimingxifrm.h"
#include "shell/procedures.h"
#include "shell/shellqueries.h"

namespace yl {

namespace {

// The salesperson column carries the 合计 label in the totals row and 总金额 is summed; `uses` adds a
// summed 总次数 column, which only the order-lines summary DBGridEh1 asks for.
DataGrid* summaryGrid(QWidget* parent, const char* name, bool uses) {
  auto* g = new DataGrid(parent);
  g->setObjectName(QString::fromLatin1(name));
  std::vector<GridColumn> columns = {
      GridColumn(QStringLiteral("业务员"), QStringLiteral("业务员"), 100).label(QStringLiteral("合计")),
      GridColumn(QStringLiteral("总金额"), QStringLiteral("金额"), 100).sum(),
  };
  if (uses) columns.push_back(GridColumn(QStringLiteral("总次数"), QStringLiteral("总次数"), 80).sum());
  g->setColumns(columns);
  g->setRowSelect(true);
  g->setHint(QStringLiteral("双击表格即可把数据导出到EXCEL"));
  return g;
}

}  // namespace

Tyiji::Tyiji(App& app, QWidget* parent) : QDialog(parent), app_(app) {
  setObjectName(QStringLiteral("Tyiji"));
  setWindowTitle(caption());
  resize(1000, 640);
  auto* layout = new QVBoxLayout(this);

  auto* bar = new QHBoxLayout();
  const DateRangeBox range = dateRangeBox(this, QStringLiteral("日期条件"), QStringLiteral("日期从"), true);
  DateTimePicker1 = range.from;
  DateTimePicker2 = range.to;
  CheckBox1 = range.all;
  bar->addWidget(range.box);
  auto* people = new QGroupBox(QStringLiteral("业务员条件"), this);
  people->setObjectName(QStringLiteral("GroupBox2"));
  auto* peopleLayout = new QHBoxLayout(people);
  ComboBox1 = new QComboBox(people);
  ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
  ComboBox1->setEditable(true);
  ComboBox1->setInsertPolicy(QComboBox::NoInsert);
  ComboBox1->setMinimumWidth(110);
  CheckBox2 = new QCheckBox(QStringLiteral("查询全部业务员"), people);
  CheckBox2->setObjectName(QStringLiteral("CheckBox2"));
  peopleLayout->addWidget(ComboBox1);
  peopleLayout->addWidget(CheckBox2);
  bar->addWidget(people);
  BitBtn1 = new QPushButton(QStringLiteral("汇总查询"), this);
  BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
  BitBtn3 = new QToolButton(this);
  BitBtn3->setObjectName(QStringLiteral("BitBtn3"));
  BitBtn3->setText(QStringLiteral("查询明细"));
  BitBtn3->setPopupMode(QToolButton::InstantPopup);
  BitBtn3->setToolButtonStyle(Qt::ToolButtonTextOnly);
  PopupMenu1 = new QMenu(this);
  PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
  QAction* n1 = PopupMenu1->addAction(QStringLiteral("查询营业情况明细"));
  n1->setObjectName(QStringLiteral("N1"));
  QAction* n2 = PopupMenu1->addAction(QStringLiteral("查询新办理会员充值明细"));
  n2->setObjectName(QStringLiteral("N2"));
  QAction* n4 = PopupMenu1->addAction(QStringLiteral("查询旧卡充值明细"));
  n4->setObjectName(QStringLiteral("N4"));
  QAction* n3 = PopupMenu1->addAction(QStringLiteral("查询商品销售明细"));
  n3->setObjectName(QStringLiteral("N3"));
  BitBtn3->setMenu(PopupMenu1);
  BitBtn2 = new QPushButton(QStringLiteral("退出"), this);
  BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
  // The casts make the braced list one type, since BitBtn1 and BitBtn2 are QPushButton and BitBtn3
  // is a QToolButton.
  for (QWidget* b :
       {static_cast<QWidget*>(BitBtn1), static_cast<QWidget*>(BitBtn3), static_cast<QWidget*>(BitBtn2)}) {
    b->setMinimumHeight(30);
    bar->addWidget(b);
  }
  bar->addStretch();
  layout->addLayout(bar);

  DBGridEh1 = summaryGrid(this, "DBGridEh1", true);
  DBGridEh2 = summaryGrid(this, "DBGridEh2", false);
  DBGridEh4 = summaryGrid(this, "DBGridEh4", false);
  DBGridEh3 = summaryGrid(this, "DBGridEh3", false);
  auto* grids = new QGridLayout();
  grids->addWidget(titledBox(this, "GroupBox3", "业务员营业汇总报表", DBGridEh1), 0, 0);
  grids->addWidget(titledBox(this, "GroupBox4", "业务员办理新卡汇总报表", DBGridEh2), 0, 1);
  grids->addWidget(titledBox(this, "GroupBox6", "业务员旧卡充值汇总报表", DBGridEh4), 1, 0);
  grids->addWidget(titledBox(this, "GroupBox5", "业务员商品销售汇总报表", DBGridEh3), 1, 1);
  layout->addLayout(grids, 1);

  // One entry per summary grid: the object names of its menu and action and the file name its
  // export uses.
  const struct {
    DataGrid* grid;
    const char* menu;
    const char* item;
    const char* name;
  } exports[] = {
      {DBGridEh1, "PopupMenu2", "MenuItem1", "业务员收件业绩汇总"},
      {DBGridEh2, "PopupMenu3", "MenuItem2", "业务员办理新卡业绩汇总"},
      {DBGridEh4, "PopupMenu4", "MenuItem3", "业务员旧卡充值业绩汇总"},
      {DBGridEh3, "PopupMenu5", "MenuItem4", "业务员商品销售业绩汇总"},
  };
  for (const auto& x : exports) {
    auto* menu = new QMenu(this);
    menu->setObjectName(QString::fromLatin1(x.menu));
    QAction* a = menu->addAction(QStringLiteral("导出到EXCEL表格"));
    a->setObjectName(QString::fromLatin1(x.item));
    x.grid->setPopupMenu(menu);
    x.grid->setDialogs(&app.dialogs());
    DataGrid* g = x.grid;
    const QString name = QString::fromUtf8(x.name);
    // The menu action and a double-click both go to exportSummary with the same grid and name,
    // captured by value for the life of the connection.
    connect(a, &QAction::triggered, this, [this, g, name] { exportSummary(g, name); });
    connect(g, &DataGrid::doubleClicked, this, [this, g, name] { exportSummary(g, name); });
  }

  connect(BitBtn1, &QPushButton::clicked, this, &Tyiji::BitBtn1Click);
  connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
  connect(n1, &QAction::triggered, this, &Tyiji::N1Click);
  connect(n2, &QAction::triggered, this, &Tyiji::N2Click);
  connect(n4, &QAction::triggered, this, &Tyiji::N4Click);
  connect(n3, &QAction::triggered, this, &Tyiji::N3Click);
}

void Tyiji::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  if (!shownByProgram(this, e)) return;
  QStringList names;
  // The first column of each salesperson row becomes one combo entry.
  for (const auto& r : rows(app_.db(), salespeople())) names << r.value(0).toString();
  ComboBox1->clear();
  ComboBox1->addItems(names);
  // With no salespersons the combo stays empty; CheckBox2 is checked just below, so the
  // salesperson condition is not used.
  if (!names.isEmpty()) ComboBox1->setCurrentIndex(0);
  // The defaults are all dates and all salespersons with both pickers at today, and the totals run
  // at once, so the dialog opens on everything.
  CheckBox1->setChecked(true);
  CheckBox2->setChecked(true);
  const QDate today = app_.clock().today();
  DateTimePicker1->setDate(today);
  DateTimePicker2->setDate(today);
  BitBtn1Click();
}

QueryFilter Tyiji::conditions(const QString& dateColumn) const {
  QueryFilter f;
  // An emptied box stands for the group without a salesperson, as the summaries show it.
  if (!CheckBox2->isChecked()) f.textOrEmptyGroup(QStringLiteral("业务员"), ComboBox1->currentText());
  // The date condition is given the 查询全部日期 box with the pickers, so the period applies only when
  // that box is unchecked.
  f.dateRange(dateColumn, DateTimePicker1, DateTimePicker2, CheckBox1);
  return f;
}

void Tyiji::BitBtn1Click() {
  // The trimmed name is written back so the condition uses it: " 张三 " filters as 张三.
  ComboBox1->setEditText(ComboBox1->currentText().trimmed());
  // The LongWork object lives until the method returns and so covers all four loads; it shows its
  // counting text only when the work takes long.
  const LongWork work(LongWork::countingText(), app_.db(), LongWork::Show::WhenLong);
  // Order lines filter on 收衣日期; the other three grids share one filter on 日期.
  const QueryFilter lines = resultLines(conditions(QStringLiteral("收衣日期")));
  DBGridEh1->load(app_.db(), lineResultSql(lines), lines.values());
  const QueryFilter dated = conditions(QStringLiteral("日期"));
  // true picks the charges of new cards for DBGridEh2, false the charges of existing cards for
  // DBGridEh4; goods take the dated filter without a results wrapper.
  const QueryFilter fresh = resultCharges(dated, true);
  DBGridEh2->load(app_.db(), chargeResultSql(fresh), fresh.values());
  const QueryFilter existing = resultCharges(dated, false);
  DBGridEh4->load(app_.db(), chargeResultSql(existing), existing.values());
  DBGridEh3->load(app_.db(), goodsResultSql(dated), dated.values());
}

// Each detail entry totals again first, so the detail shows the rows behind the summaries on
// screen under the same conditions; the detail runs its own statement when it opens.
void Tyiji::N1Click() {
  BitBtn1Click();
  // The filter is rebuilt from the same controls rather than taken from BitBtn1Click, so it
  // matches what the summary just used.
  Tshouhuomingxi dlg(app_, resultLines(conditions(QStringLiteral("收衣日期"))), this);
  app_.dialogs().exec(dlg);
}

void Tyiji::N2Click() {
  BitBtn1Click();
  Tchongzhimingxi dlg(app_, resultCharges(conditions(QStringLiteral("日期")), true), this);
  app_.dialogs().exec(dlg);
}

void Tyiji::N4Click() {
  BitBtn1Click();
  Tjiuchongzhimingxi dlg(app_, resultCharges(conditions(QStringLiteral("日期")), false), this);
  app_.dialogs().exec(dlg);
}

void Tyiji::N3Click() {
  BitBtn1Click();
  Tshangpinmingxi dlg(app_, conditions(QStringLiteral("日期")), this);
  app_.dialogs().exec(dlg);
}

void Tyiji::exportSummary(DataGrid* grid, const QString& name) {
  // A user who is not an administrator gets this message and no export.
  if (!RequireAdministrator(app_, this,
                            QStringLiteral("只有系统管理员有此权限！请用系统管理员身份登陆后进行操作！")))
    return;
  ExportGrid(app_.dialogs(), this, *grid, name);
}

}  // namespace yl
