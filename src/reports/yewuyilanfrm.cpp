/*
 * Builds the business overview window: a lines grid plus three tabbed grids (new-card charges,
 * later charges, goods sales) over a date range. BitBtn1Click filters by dates, payment choice and
 * item; BitBtn2Click drops every condition. Lines load at once, and their query is kept in
 * linesSql_ and linesValues_ so edits can reload it. The three tab queries wait in unread_ and are
 * read lazily: when their tab comes forward, when they are exported or fetched, or else when the
 * single-shot timer fires. A line is edited through Twanshan and completeLine, always keyed by
 * rid.
 */
#include "reports/yewuyilanfrm.h"

#include <QMenu>
#include <QTabBar>
#include <QTimer>

#include "core/sql.h"
#include "counter/itemphoto.h"
#include "platform/app.h"
#include "platform/datagrid.h"
#include "platform/errors.h"
#include "platform/filter.h"
#include "platform/gridexport.h"
#include "platform/showing.h"
#include "reports/cardhistory.h"
#include "reports/historyqueries.h"
#include "reports/lineslist.h"
#include "reports/wanshanfrm.h"
#include "shell/mainfrm.h"
#include "shell/procedures.h"
#include "ui_yewuyilanfrm.h"

namespace yl {

namespace {
// The tabs behind the lines are read this long after the lines, so the window paints them
// first (a window asks for its paint a few milliseconds after a change).
constexpr int kReadTabsDelayMs = 16;
}  // namespace

Tyewuyilan::Tyewuyilan(App& app, QWidget* parent)
    : QWidget(parent), app_(app), ui(std::make_unique<Ui::Tyewuyilan>()) {
  ui->setupUi(this);
  ui->DBGridEh1->setColumns({
      lineColumn("付款情况", "", 60),
      lineColumn("收衣单号", "营业单号", 70),
      lineColumn("流水号", "", 110),
      lineColumn("会员卡号", "", 80),
      lineColumn("顾客姓名", "", 70),
      lineColumn("联系电话", "", 95),
      lineColumn("服装类型", "服务项目", 80),
      lineColumn("品牌").hidden(),
      lineColumn("服装颜色", "颜色").hidden(),
      lineColumn("服务项目").hidden(),
      lineColumn("附件").hidden(),
      lineColumn("备注", "", 110).label(QStringLiteral("合计数量/价格/次数")),
      lineColumn("折前价格", "", 60).right(),
      lineColumn("折扣", "", 40).right(),
      lineColumn("价格", "折后价格", 60).right(),
      lineColumn("次数", "", 40).right(),
      lineColumn("数量", "", 40).right().sum(),
      lineColumn("总价格", "", 60).right().sum(),
      lineColumn("总次数", "", 50).right().sum(),
      lineColumn("付款卡号", "", 80),
      lineColumn("付款姓名", "", 70),
      lineColumn("收衣日期", "收件日期", 85),
      lineColumn("备注4", "本次消费", 60),
      lineColumn("备注5", "卡内余额", 60),
      lineColumn("收衣时间", "收件时间", 65),
      lineColumn("收衣经手人", "收件经手人", 70),
      lineColumn("业务员", "", 60),
      lineColumn("备注1", "录入时间", 130),
  });
  ui->DBGridEh1->setHint(QStringLiteral("鼠标双击查看照片！字体为红色表明是未付款！"));
  // unpaidLineColour picks each row's colour; the hint tells the operator that red means unpaid.
  ui->DBGridEh1->setRowColour(unpaidLineColour);
  // The new-card and later-charge grids share one column layout.
  ui->DBGridEh3->setColumns(chargeColumns(false, QStringLiteral("合计金额")));
  ui->DBGridEh5->setColumns(chargeColumns(false, QStringLiteral("合计金额")));
  ui->DBGridEh4->setColumns({
      lineColumn("会员卡号", "", 80),
      lineColumn("会员姓名", "顾客姓名", 70),
      lineColumn("商品编号", "商品编号(条形码)", 110),
      lineColumn("商品名称", "", 100).label(QStringLiteral("合计")),
      lineColumn("单位", "", 40),
      lineColumn("进价", "", 50).right(),
      lineColumn("售价", "", 50).right(),
      lineColumn("数量", "", 40).right().sum(),
      lineColumn("总进价", "", 60).right().sum(),
      lineColumn("总售价", "", 60).right().sum(),
      lineColumn("折扣", "", 40).right(),
      lineColumn("折后金额", "", 60).right().sum(),
      lineColumn("业务员", "", 60),
      lineColumn("日期", "", 85),
      lineColumn("时间", "", 65),
      lineColumn("经手人", "", 60),
      lineColumn("付款方式").hidden(),
      lineColumn("备注3", "录入时间", 130),
  });
  ui->DBGridEh4->setHint(QStringLiteral("双击表格可导出到EXCEL"));
  for (DataGrid* g : {ui->DBGridEh1, ui->DBGridEh3, ui->DBGridEh5, ui->DBGridEh4})
    g->setDialogs(&app.dialogs());

  // The pop-up menus of the four tabs.
  const auto item = [this](QMenu* m, const char* name, const char* text, void (Tyewuyilan::*slot)()) {
    QAction* a = m->addAction(QString::fromUtf8(text));
    a->setObjectName(QString::fromUtf8(name));
    connect(a, &QAction::triggered, this, slot);
  };
  // menus_ index 0 serves the lines grid, 1 new cards, 2 later charges and 3 goods.
  for (QMenu*& m : menus_) m = new QMenu(this);
  item(menus_[0], "N1", "完善/修改收件物品(顾客)信息", &Tyewuyilan::BitBtn4Click);
  item(menus_[0], "N8", "查看照片", &Tyewuyilan::N8Click);
  item(menus_[0], "EXCEL1", "导出到EXCEL", &Tyewuyilan::EXCEL1Click);
  item(menus_[1], "EXCEL2", "导出到EXCEL", &Tyewuyilan::EXCEL2Click);
  item(menus_[2], "MenuItem2", "导出到EXCEL", &Tyewuyilan::MenuItem2Click);
  item(menus_[3], "EXCEL3", "导出到EXCEL", &Tyewuyilan::EXCEL3Click);
  ui->DBGridEh1->setPopupMenu(menus_[0]);
  ui->DBGridEh3->setPopupMenu(menus_[1]);
  ui->DBGridEh5->setPopupMenu(menus_[2]);
  ui->DBGridEh4->setPopupMenu(menus_[3]);
  // The later-charges menu opens on the tab strip too.
  QTabBar* tabs = ui->PageControl1->tabBar();
  // A right-click anywhere on the tab strip opens the later-charges menu, whichever tab is under
  // the cursor.
  tabs->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(tabs, &QWidget::customContextMenuRequested, this,
          [this, tabs](const QPoint& pos) { menus_[2]->popup(tabs->mapToGlobal(pos)); });

  // Double-clicking the lines grid shows the photo. On the other grids it exports, which requires
  // an administrator.
  connect(ui->DBGridEh1, &DataGrid::doubleClicked, this, &Tyewuyilan::N8Click);
  connect(ui->DBGridEh3, &DataGrid::doubleClicked, this, &Tyewuyilan::EXCEL2Click);
  connect(ui->DBGridEh5, &DataGrid::doubleClicked, this, &Tyewuyilan::MenuItem2Click);
  connect(ui->DBGridEh4, &DataGrid::doubleClicked, this, &Tyewuyilan::EXCEL3Click);
  connect(ui->BitBtn1, &QPushButton::clicked, this, &Tyewuyilan::BitBtn1Click);
  connect(ui->BitBtn2, &QPushButton::clicked, this, &Tyewuyilan::BitBtn2Click);
  connect(ui->BitBtn4, &QPushButton::clicked, this, &Tyewuyilan::BitBtn4Click);
  connect(ui->BitBtn3, &QPushButton::clicked, this, [this] { closeWindow(this); });
  // A single pending read exists at a time; start in loadOthers restarts it rather than queueing
  // another.
  readLater_ = new QTimer(this);
  readLater_->setSingleShot(true);
  connect(readLater_, &QTimer::timeout, this, [this] { readTabs(); });
  connect(ui->PageControl1, &QTabWidget::currentChanged, this, [this](int tab) {
    // The null check matters: passing null to readTabs would read every unread tab rather than
    // none.
    if (auto* grid = ui->PageControl1->widget(tab)->findChild<DataGrid*>()) readTabs(grid);
  });
}

Tyewuyilan::~Tyewuyilan() = default;

DataGrid* Tyewuyilan::lines() const {
  return ui->DBGridEh1;
}
// The grid is read before it is returned, so callers always get loaded rows.
DataGrid* Tyewuyilan::newCards() {
  readTabs(ui->DBGridEh3);
  return ui->DBGridEh3;
}
DataGrid* Tyewuyilan::laterCharges() {
  readTabs(ui->DBGridEh5);
  return ui->DBGridEh5;
}
DataGrid* Tyewuyilan::goods() {
  readTabs(ui->DBGridEh4);
  return ui->DBGridEh4;
}

void Tyewuyilan::showEvent(QShowEvent* e) {
  QWidget::showEvent(e);
  if (!shownByProgram(this, e)) return;
  // The item list is rebuilt from the stored 服装类型 values on each showing, with kAllServiceItems
  // added.
  fillPickList(ui->ComboBox1, kAllServiceItems, rows(app_.db(), lineValues(QStringLiteral("服装类型"))));
  ui->DateTimePicker1->setDate(app_.clock().today());
  ui->DateTimePicker2->setDate(app_.clock().today());
  // Tab 0 holds the lines grid. With it in front, loadOthers reads no tab at once and all three
  // wait for the timer.
  ui->PageControl1->setCurrentIndex(0);
  ui->RadioGroup1->setItemIndex(0);
  BitBtn1Click();
}

// Only the lines query takes the payment choice and the item. The tabs get the date period alone.
void Tyewuyilan::BitBtn1Click() {
  const QDate from = ui->DateTimePicker1->date();
  const QDate to = ui->DateTimePicker2->date();
  // The payment and item choices act on the lines tab only; cancelled lines stay listed.
  loadLines(overviewLineConditions(from, to, ui->RadioGroup1->itemIndex(), ui->ComboBox1->currentText()));
  loadOthers(overviewPeriod(from, to));
}

// An empty filter lists every line and every charge or sale, with no date limit.
void Tyewuyilan::BitBtn2Click() {
  loadLines(QueryFilter());
  loadOthers(QueryFilter());
}

// The bound query is kept so reloadLines can repeat it after an edit without reading the date
// pickers again.
void Tyewuyilan::loadLines(const QueryFilter& lines) {
  const BoundQuery q = overviewLines(lines);
  linesSql_ = q.sql;
  linesValues_ = q.values;
  reloadLines();
}

void Tyewuyilan::reloadLines() {
  ui->DBGridEh1->load(app_.db(), linesSql_, linesValues_);
}

void Tyewuyilan::loadOthers(const QueryFilter& period) {
  // unread_ is replaced as a whole, so queries left over from an earlier search are never loaded.
  unread_ = {{ui->DBGridEh3, overviewCharges(period, true)},
             {ui->DBGridEh5, overviewCharges(period, false)},
             {ui->DBGridEh4, overviewGoods(period)}};
  // The tab in front is read at once, the others once the window has painted.
  readTabs(ui->PageControl1->currentWidget()->findChild<DataGrid*>());
  // With a hidden window the timer fires on the next event loop pass, with no delay.
  readLater_->start(isVisible() ? kReadTabsDelayMs : 0);
}

// Reads the tabs still unread, or only `only` among them.
void Tyewuyilan::readTabs(DataGrid* only) {
  for (auto it = unread_.begin(); it != unread_.end();) {
    if (only && it->grid != only) {
      ++it;
      continue;
    }
    // The entry is copied and erased before loading, so each tab is read at most once per search.
    const Unread tab = *it;
    it = unread_.erase(it);
    tab.grid->load(app_.db(), tab.query.sql, tab.query.values);
  }
  // The timer stops once every tab is read, so a late timeout finds nothing to do.
  if (unread_.empty()) readLater_->stop();
}

void Tyewuyilan::BitBtn4Click() {
  // The lines tab is brought forward so the operator sees the line being edited.
  ui->PageControl1->setCurrentIndex(0);
  // The line is fixed by its key before the dialog opens.
  const QVariant rid = ui->DBGridEh1->value(QStringLiteral("rid"));
  if (ui->DBGridEh1->rowCount() == 0 || !rid.isValid()) return;
  const QString gone = QStringLiteral("该营业记录已经不存在！");
  Twanshan& edit = app_.form<Twanshan>();
  // A line that cannot be read is never shown for editing, so never saved over.
  try {
    // When the line has vanished, the message is shown and the lines are reloaded so it drops out
    // of the grid.
    if (!edit.load(rid.toLongLong())) {
      showError(app_.dialogs(), this, gone);
      reloadLines();
      return;
    }
  } catch (const DbError& e) {
    showError(app_.dialogs(), this, e.text());
    return;
  }
  // The dialog runs modally; Confirmed is read only after it closes.
  app_.dialogs().exec(edit);
  if (!edit.Confirmed) return;
  try {
    // The six values go in the order colour, brand, accessory, remark, customer, phone. gone is
    // the text used if the line disappears before the write.
    completeLine(
        app_.db(), rid,
        {edit.colour(), edit.brand(), edit.accessory(), edit.remark(), edit.customer(), edit.phone()}, gone);
  } catch (const DbError& e) {
    showError(app_.dialogs(), this, e.text());
    return;
  }
  // After the write, the stored lines query runs again and the edited line is located by rid, even
  // if it moved in the sort.
  reloadLines();
  ui->DBGridEh1->locate(QStringLiteral("rid"), rid.toLongLong());
}

void Tyewuyilan::N8Click() {
  // Without a current row no photo path is read.
  if (ui->DBGridEh1->currentRow() < 0) return;
  ShowItemPhoto(app_, ui->DBGridEh1->value(QStringLiteral("照片")).toString());
}

void Tyewuyilan::exportGrid(DataGrid* grid, const QString& name) {
  if (!RequireAdministrator(app_, this, kHistoryAdminText)) return;
  // Only the exported tab is read, so the export never sees an unread, empty grid. Other tabs stay
  // pending.
  readTabs(grid);
  ExportGrid(app_.dialogs(), this, *grid, name);
}

void Tyewuyilan::EXCEL1Click() {
  exportGrid(ui->DBGridEh1, QStringLiteral("收件业务一览"));
}
void Tyewuyilan::EXCEL2Click() {
  exportGrid(ui->DBGridEh3, QStringLiteral("新卡充值业务一览"));
}
void Tyewuyilan::MenuItem2Click() {
  exportGrid(ui->DBGridEh5, QStringLiteral("旧卡充值业务一览"));
}
void Tyewuyilan::EXCEL3Click() {
  exportGrid(ui->DBGridEh4, QStringLiteral("商品销售业务一览"));
}

}  // namespace yl
