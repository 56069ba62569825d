/*
 * Lists live order lines, with a combined search, two quick searches, a photo view, an export and
 * an administrator delete. Each search passes select_, taken from the grid's columns, to a
 * builder, and list() stores the result so reload() can rerun it. A 收衣明细 change and a failed
 * delete both call reload(). The context menu's 删除记录 and BitBtn4 both run BitBtn4Click, which
 * cancels the current line through CancelItem inside one transaction. Double-clicking a row shows
 * that line's photo.
 */
#include "reports/danlishifrm.h"

#include <QMenu>

#include "counter/cancelitem.h"
#include "counter/itemphoto.h"
#include "platform/app.h"
#include "platform/datagrid.h"
#include "platform/errors.h"
#include "platform/filter.h"
#include "platform/gridexport.h"
#include "platform/showing.h"
#include "reports/historyqueries.h"
#include "reports/lineslist.h"
#include "shell/mainfrm.h"
#include "shell/procedures.h"
#include "ui_danlishifrm.h"

namespace yl {

namespace {

// A pick list: its first entry, then the distinct values of a column of the lines.
void fill(QComboBox* combo, const QString& first, const QSqlDatabase& db, const QString& column) {
  // The given first entry stays on top, followed by the column's distinct values.
  fillPickList(combo, first, rows(db, lineValues(column)));
}

}  // namespace

Tdanlishi::Tdanlishi(App& app, QWidget* parent)
    : QWidget(parent), app_(app), ui(std::make_unique<Ui::Tdanlishi>()) {
  ui->setupUi(this);
  // N5Click reads the hidden 照片 column of the current row.
  ui->DBGridEh1->setColumns({
      lineColumn("收衣日期", "营业日期", 85),
      lineColumn("付款情况", "", 60),
      lineColumn("收衣单号", "营业单号", 70),
      lineColumn("流水号", "", 110),
      lineColumn("会员卡号", "", 80),
      lineColumn("顾客姓名", "", 70),
      lineColumn("联系电话", "", 95),
      lineColumn("会员类型", "", 70),
      lineColumn("服装类型", "服务项目", 80),
      lineColumn("备注", "", 110).label(QStringLiteral("合计数量/价格/次数")),
      lineColumn("折前价格", "", 60).right(),
      lineColumn("折扣", "", 40).right(),
      lineColumn("价格", "折后价格", 60).right(),
      lineColumn("次数", "", 40).right(),
      lineColumn("数量", "", 40).right().sum(),
      lineColumn("总价格", "", 60).right().sum(),
      lineColumn("总次数", "", 50).right().sum(),
      lineColumn("备注4", "本次消费", 60),
      lineColumn("备注5", "卡内余额", 60),
      lineColumn("收衣时间", "营业时间", 65),
      lineColumn("收衣经手人", "营业经手人", 70),
      lineColumn("付款卡号", "", 80),
      lineColumn("付款姓名", "", 70),
      lineColumn("业务员", "", 60),
      lineColumn("备注1", "录入时间", 130),
      lineColumn("取走").hidden(),
      lineColumn("衣架", "牌号").hidden(),
      lineColumn("存放位置").hidden(),
      lineColumn("服装颜色", "颜色").hidden(),
      lineColumn("服务项目").hidden(),
      lineColumn("附件").hidden(),
      lineColumn("预计取衣时间", "预计取件时间").hidden(),
      lineColumn("取衣日期", "付件日期").hidden(),
      lineColumn("取衣时间", "付件时间").hidden(),
      lineColumn("取衣经手人", "付件经手人").hidden(),
      lineColumn("照片").hidden(),
      lineColumn("备注2", "转出状态").hidden(),
  });
  ui->DBGridEh1->setDialogs(&app.dialogs());
  ui->DBGridEh1->setRowColour(unpaidLineColour);
  select_ = linesSelect(*ui->DBGridEh1);
  // The menu is parented to the window, which owns it; gridMenu hands it out.
  menu_ = new QMenu(this);
  QAction* remove = menu_->addAction(QStringLiteral("删除记录"));
  remove->setObjectName(QStringLiteral("N1"));
  connect(remove, &QAction::triggered, this, &Tdanlishi::BitBtn4Click);
  ui->DBGridEh1->setPopupMenu(menu_);
  connect(ui->DBGridEh1, &DataGrid::doubleClicked, this, &Tdanlishi::N5Click);
  connect(ui->Edit3, &QLineEdit::textChanged, this, &Tdanlishi::Edit3Change);
  connect(ui->Edit1, &QLineEdit::textChanged, this, &Tdanlishi::Edit1Change);
  connect(ui->BitBtn1, &QPushButton::clicked, this, &Tdanlishi::BitBtn1Click);
  connect(ui->BitBtn3, &QPushButton::clicked, this, &Tdanlishi::BitBtn3Click);
  connect(ui->BitBtn4, &QPushButton::clicked, this, &Tdanlishi::BitBtn4Click);
  connect(ui->BitBtn2, &QPushButton::clicked, this, [this] { closeWindow(this); });
  // reload() keeps the stored query, so a change elsewhere reruns the last search.
  app.onChanged(this, {QStringLiteral("收衣明细")}, [this] { reload(); });
}

Tdanlishi::~Tdanlishi() = default;

DataGrid* Tdanlishi::grid() const {
  return ui->DBGridEh1;
}

void Tdanlishi::showEvent(QShowEvent* e) {
  QWidget::showEvent(e);
  if (!shownByProgram(this, e)) return;
  // All three radio groups go back to their first option.
  for (RadioGroup* g : {ui->RadioGroup1, ui->RadioGroup2, ui->RadioGroup3}) g->setItemIndex(0);
  ui->DateTimePicker1->setDate(app_.clock().today());
  ui->DateTimePicker2->setDate(app_.clock().today());
  ui->CheckBox1->setChecked(true);
  // The pick lists are refilled on each program show, so values written since the last show
  // appear.
  fillPickLists();
  // Cleared boxes search with an empty text: every live line shows.
  const QSignalBlocker b1(ui->Edit1), b3(ui->Edit3);
  ui->Edit1->clear();
  ui->Edit3->clear();
  // The blockers last to the end of the function, so this direct call is the only load.
  Edit3Change();
}

void Tdanlishi::fillPickLists() {
  fill(ui->ComboBox2, kAllItemNames, app_.db(), QStringLiteral("服装类型"));
  fill(ui->ComboBox3, kAllCustomers, app_.db(), QStringLiteral("会员卡号"));
  fill(ui->ComboBox4, kAllMemberTypes, app_.db(), QStringLiteral("会员类型"));
}

void Tdanlishi::list(const BoundQuery& q) {
  sql_ = q.sql;
  values_ = q.values;
  reload();
}

void Tdanlishi::reload() {
  // Before any search nothing is loaded.
  if (sql_.isEmpty()) return;
  ui->DBGridEh1->load(app_.db(), sql_, values_);
}

void Tdanlishi::BitBtn1Click() {
  LineSearch s;
  s.customers = ui->RadioGroup1->itemIndex();
  // The member type means nothing for walk-ins.
  if (s.customers != 2) ui->ComboBox4->setCurrentIndex(0);
  s.paid = ui->RadioGroup2->itemIndex();
  s.payment = ui->RadioGroup3->itemIndex();
  s.item = ui->ComboBox2->currentText();
  s.customer = ui->ComboBox3->currentText();
  s.memberType = ui->ComboBox4->currentText();
  s.allDates = ui->CheckBox1->isChecked();
  s.from = ui->DateTimePicker1->date();
  s.to = ui->DateTimePicker2->date();
  list(liveLinesSearch(select_, s));
}

void Tdanlishi::Edit3Change() {
  list(liveLinesMatching(select_, ui->Edit3->text()));
}

void Tdanlishi::Edit1Change() {
  // A text that is no order number finds nothing.
  list(liveLinesOfOrder(select_, ui->Edit1->text()));
}

void Tdanlishi::N5Click() {
  // With no current row (-1) no photo is looked up.
  if (ui->DBGridEh1->currentRow() < 0) return;
  ShowItemPhoto(app_, ui->DBGridEh1->value(QStringLiteral("照片")).toString());
}

void Tdanlishi::BitBtn3Click() {
  ExportGrid(app_.dialogs(), this, *ui->DBGridEh1, QStringLiteral("顾客收(付)件历史记录查询"));
}

void Tdanlishi::BitBtn4Click() {
  // Rights, then the three confirmations, then a selected line are checked in turn; a refusal at
  // any step changes nothing.
  if (!RequireAdministrator(
          app_, this,
          QStringLiteral("只有系统管理员有删除营业记录权限！请用系统管理员身份登陆后进行删除操作！")))
    return;
  if (!ConfirmThreeTimesTitled(
          app_, this, QStringLiteral("确实要把选中的营业记录删除？该操作不可恢复！请谨慎操作！"),
          {QStringLiteral("提示"), QStringLiteral("再次提示"), QStringLiteral("第三次提示")}, kCheckPrefixes))
    return;
  // The id comes from the current row and is invalid when no row is selected.
  const QVariant lineId = ui->DBGridEh1->value(QStringLiteral("id"));
  if (!lineId.isValid()) {
    showError(app_.dialogs(), this, QStringLiteral("没有选中要删除的营业记录！"));
    return;
  }
  // One transaction: the points, the refund and the mark go together or not at all.
  try {
    Transaction tx(app_.db());
    CancelContext c;
    c.now = app_.clock().now();
    c.cashDate = ui->DateTimePicker1->date();  // a cash reversal books on the search's from-date
    c.op = app_.currentOperator();
    c.words = historyCancelWords();
    // False means the line was already cancelled; throwing it as DbError skips the commit and
    // reaches the same message and reload as any other failure.
    if (!CancelItem(tx, app_.db(), lineId.toInt(), c))
      throw DbError(QStringLiteral("该营业记录已经删除(撤单)！"));
    tx.commit();
  } catch (const DbError& e) {
    showError(app_.dialogs(), this, e.text());
    // The reload shows the lines as the database now holds them after the failed cancellation.
    reload();
    return;
  }
  ShowInfoAutoClose(
      app_, this,
      QStringLiteral("营业记录删除成功！以后想查询，请点“统计报表营业→已删除(撤单)营业记录查询”！"));
}

}  // namespace yl
