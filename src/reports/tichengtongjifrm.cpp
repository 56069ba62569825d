/*
 * Builds the commission statistics dialog: a date range, two totals grids (technicians,
 * assistants) and one detail grid, all filled from the same QueryFilter by BitBtn1Click. When the
 * program shows the dialog, the range is set to the current month and the statistics run at once.
 * From the detail grid's menu an administrator overwrites one line's technician or assistant
 * commission. overwrite writes through overwriteCommission and then reruns BitBtn1Click, so both
 * totals grids agree with the edited line and that line stays current. Each grid's own menu
 * exports that grid.
 */
#include "reports/tichengtongjifrm.h"

#include <QDateEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

#include "core/longwork.h"
#include "core/numbers.h"
#include "core/sql.h"
#include "platform/app.h"
#include "platform/datagrid.h"
#include "platform/daterangebox.h"
#include "platform/errors.h"
#include "platform/filter.h"
#include "platform/formparts.h"
#include "platform/gridexport.h"
#include "platform/showing.h"
#include "reports/lineslist.h"
#include "reports/results.h"
#include "reports/titledbox.h"
#include "shell/procedures.h"

namespace yl {

namespace {

// Shared set-up for the three grids: whole-row selection and a Latin-1 object name.
DataGrid* grid(QWidget* parent, const char* name) {
  auto* g = new DataGrid(parent);
  g->setObjectName(QString::fromLatin1(name));
  g->setRowSelect(true);
  return g;
}

}  // namespace

Ttichengtongji::Ttichengtongji(App& app, QWidget* parent) : QDialog(parent), app_(app) {
  setObjectName(QStringLiteral("Ttichengtongji"));
  setWindowTitle(caption());
  resize(1100, 640);
  auto* layout = new QVBoxLayout(this);

  auto* bar = new QHBoxLayout();
  // Only the two pickers are kept as members; BitBtn1Click reads them each time it runs.
  const DateRangeBox range = dateRangeBox(this, QStringLiteral("日期"), QStringLiteral("从"), false);
  DateTimePicker1 = range.from;
  DateTimePicker2 = range.to;
  bar->addWidget(range.box);
  BitBtn1 = new QPushButton(QStringLiteral("统计"), this);
  BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
  BitBtn2 = new QPushButton(QStringLiteral("退出"), this);
  BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
  for (QPushButton* b : {BitBtn1, BitBtn2}) {
    b->setMinimumHeight(30);
    bar->addWidget(b);
  }
  bar->addStretch();
  layout->addLayout(bar);

  DBGridEh1 = grid(this, "DBGridEh1");
  // Each totals grid puts the 合计 label in its name column and sums 总提成.
  DBGridEh1->setColumns({
      GridColumn(QStringLiteral("技师"), QStringLiteral("技师"), 70).label(QStringLiteral("合计")),
      GridColumn(QStringLiteral("总提成"), QStringLiteral("总提成"), 70).sum(),
  });
  DBGridEh2 = grid(this, "DBGridEh2");
  DBGridEh2->setColumns({
      GridColumn(QStringLiteral("助理"), QStringLiteral("助理"), 70).label(QStringLiteral("合计")),
      GridColumn(QStringLiteral("总提成"), QStringLiteral("总提成"), 70).sum(),
  });
  DBGridEh3 = grid(this, "DBGridEh3");
  // The first argument is the field and the second the shown title, so 收衣日期 appears as 日期. The
  // detail grid counts lines under 服务项目 and sums both commission columns.
  DBGridEh3->setColumns({
      GridColumn(QStringLiteral("收衣日期"), QStringLiteral("日期"), 80).label(QStringLiteral("合计条数")),
      GridColumn(QStringLiteral("服装类型"), QStringLiteral("服务项目"), 80).count(),
      GridColumn(QStringLiteral("技师"), QStringLiteral("技师"), 60).label(QStringLiteral("合计提成")),
      GridColumn(QStringLiteral("技师提成"), QStringLiteral("技师提成"), 60).sum(),
      GridColumn(QStringLiteral("助理"), QStringLiteral("助理"), 60),
      GridColumn(QStringLiteral("助理提成"), QStringLiteral("助理提成"), 60).sum(),
      GridColumn(QStringLiteral("会员卡号"), QStringLiteral("会员卡号"), 70),
      GridColumn(QStringLiteral("顾客姓名"), QStringLiteral("顾客姓名"), 60),
      GridColumn(QStringLiteral("联系电话"), QStringLiteral("联系电话"), 80),
      GridColumn(QStringLiteral("折前价格"), QStringLiteral("折前价格"), 60),
      GridColumn(QStringLiteral("折扣"), QStringLiteral("折扣"), 35),
      GridColumn(QStringLiteral("次数"), QStringLiteral("次数"), 35),
      GridColumn(QStringLiteral("数量"), QStringLiteral("数量"), 35),
      GridColumn(QStringLiteral("总价格"), QStringLiteral("总金额"), 60),
      GridColumn(QStringLiteral("总次数"), QStringLiteral("总次数"), 50),
      GridColumn(QStringLiteral("收衣时间"), QStringLiteral("时间"), 60),
  });
  DBGridEh3->setHint(QStringLiteral("双击表格可导出到EXCEL"));
  for (DataGrid* g : {DBGridEh1, DBGridEh2, DBGridEh3}) g->setDialogs(&app.dialogs());

  auto* totals = new QVBoxLayout();
  // Equal stretch factors split the left column's height evenly between the technician and
  // assistant grids.
  totals->addWidget(titledBox(this, "GroupBox2", "技师提成统计", DBGridEh1), 1);
  totals->addWidget(titledBox(this, "GroupBox3", "助理提成统计", DBGridEh2), 1);
  auto* grids = new QHBoxLayout();
  auto* totalsHolder = new QWidget(this);
  totalsHolder->setLayout(totals);
  // The totals column is fixed at 200 pixels; the detail box gets stretch 1 and takes all
  // remaining width.
  totalsHolder->setFixedWidth(200);
  totals->setContentsMargins(0, 0, 0, 0);
  grids->addWidget(totalsHolder);
  grids->addWidget(titledBox(this, "GroupBox4", "提成明细", DBGridEh3), 1);
  layout->addLayout(grids, 1);

  PopupMenu1 = new QMenu(this);
  PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
  QAction* export1 = namedAction(PopupMenu1, "N1", "导出到EXCEL表格");
  PopupMenu2 = new QMenu(this);
  PopupMenu2->setObjectName(QStringLiteral("PopupMenu2"));
  QAction* export2 = namedAction(PopupMenu2, "N2", "导出到EXCEL表格");
  PopupMenu3 = new QMenu(this);
  PopupMenu3->setObjectName(QStringLiteral("PopupMenu3"));
  QAction* export3 = namedAction(PopupMenu3, "N3", "导出到EXCEL表格");
  // Only the detail menu carries the two overwrite items, because a commission is stored per line
  // and not per person.
  QAction* editTech = namedAction(PopupMenu3, "N4", "修改技师提成");
  QAction* editAssist = namedAction(PopupMenu3, "N5", "修改助理提成");
  DBGridEh1->setPopupMenu(PopupMenu1);
  DBGridEh2->setPopupMenu(PopupMenu2);
  DBGridEh3->setPopupMenu(PopupMenu3);

  connect(BitBtn1, &QPushButton::clicked, this, &Ttichengtongji::BitBtn1Click);
  connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
  connect(export1, &QAction::triggered, this,
          [this] { ExportGrid(app_.dialogs(), this, *DBGridEh1, QStringLiteral("技师提成统计")); });
  connect(export2, &QAction::triggered, this,
          [this] { ExportGrid(app_.dialogs(), this, *DBGridEh2, QStringLiteral("助理提成统计")); });
  connect(export3, &QAction::triggered, this,
          [this] { ExportGrid(app_.dialogs(), this, *DBGridEh3, QStringLiteral("提成明细")); });
  connect(editTech, &QAction::triggered, this, &Ttichengtongji::EditTechnicianClick);
  connect(editAssist, &QAction::triggered, this, &Ttichengtongji::EditAssistantClick);
}

void Ttichengtongji::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  // The month reset and the reload run only when shownByProgram accepts this event; otherwise the
  // dates and rows already on screen are kept.
  if (!shownByProgram(this, e)) return;
  const QDate today = app_.clock().today();
  // In a 30-day month this gives day 1 to day 30. daysInMonth also covers 28, 29 and 31.
  DateTimePicker1->setDate(QDate(today.year(), today.month(), 1));
  DateTimePicker2->setDate(QDate(today.year(), today.month(), today.daysInMonth()));
  BitBtn1Click();
}

// The dates are read when the button is pressed. One filter supplies both the SQL and the bound
// values for all three grids, so the totals always cover the same lines as the detail.
void Ttichengtongji::BitBtn1Click() {
  const QueryFilter f = commissionLines(DateTimePicker1->date(), DateTimePicker2->date());
  // The id and row index are taken before the loads, because loading replaces the rows.
  const QVariant line = DBGridEh3->value(QStringLiteral("id"));
  const int row = DBGridEh3->currentRow();
  // The LongWork object lives until the method returns, so it spans all three loads.
  const LongWork work(LongWork::countingText(), app_.db(), LongWork::Show::WhenLong);
  // The second argument picks the person column: false for the technician totals, true for the
  // assistant totals.
  DBGridEh1->load(app_.db(), commissionTotalSql(f, false), f.values());
  DBGridEh2->load(app_.db(), commissionTotalSql(f, true), f.values());
  DBGridEh3->load(app_.db(), commissionDetailSql(f), f.values());
  // After an overwrite the same line stays current.
  if (!DBGridEh3->locate(QStringLiteral("id"), line)) DBGridEh3->setCurrentRow(row);
}

void Ttichengtongji::EditTechnicianClick() {
  overwrite(QStringLiteral("技师提成"), QStringLiteral("请输入新技师提成"));
}

void Ttichengtongji::EditAssistantClick() {
  overwrite(QStringLiteral("助理提成"), QStringLiteral("请输入新助理提成"));
}

// The administrator check comes first. Without a current detail line the method returns silently,
// and so it does on cancel or a blank answer.
void Ttichengtongji::overwrite(const QString& column, const QString& prompt) {
  if (!RequireAdministrator(
          app_, this,
          QStringLiteral("只有系统管理员有修改提成权限！请用系统管理员身份登陆后进行修改提成操作！")))
    return;
  // The line the operator picked, taken before the prompt.
  const QVariant line = DBGridEh3->value(QStringLiteral("id"));
  if (!line.isValid()) return;
  // The prompt starts from the stored figure, so pressing OK unchanged writes the same amount
  // back.
  const QString current = numText(DBGridEh3->value(column).toDouble());
  const auto answer =
      app_.dialogs().input(this, QStringLiteral("请输入"), prompt + QString(10, QLatin1Char(' ')), current);
  // A cancelled dialog yields no value. Both cases leave the database untouched.
  if (!answer || answer->trimmed().isEmpty()) return;
  const auto amount = parseMoney(*answer);  // money, to the fen
  // Text that parseMoney rejects is quoted back trimmed; nothing is written.
  if (!amount) {
    showError(app_.dialogs(), this,
              QStringLiteral("“") + answer->trimmed() + QStringLiteral("”不是有效的数字！"));
    return;
  }
  try {
    // Any column other than 助理提成 writes the technician commission.
    overwriteCommission(app_.db(), line, column == QStringLiteral("助理提成"), *amount);
  } catch (const DbError& e) {
    // On a database error the grids are not reloaded and no rounding notice is shown.
    showError(app_.dialogs(), this, e.text());
    return;
  }
  // The reload refreshes both totals and, through BitBtn1Click's locate, keeps the edited line
  // current. The notice after it appears only when parseMoney's stored amount differs from the
  // typed number.
  BitBtn1Click();
  // Money is kept to the fen: a figure typed finer than that is said as it was stored.
  if (*amount != *parseNumber(*answer))
    app_.dialogs().message(this, QStringLiteral("提成只能精确到分，已保存为：%1元！").arg(numText(*amount)),
                           QStringLiteral("提示"), Icon::Information);
}

}  // namespace yl
