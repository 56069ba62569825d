/*
 * Lists cancelled order lines in a grid. The constructor sets the columns and takes select_ from
 * them once. Each button or search box passes select_ to one of the cancelledLines* builders, and
 * list() stores the result in sql_ and values_ before loading it. A 收衣明细 change therefore reloads
 * whatever was last searched. A show the program asks for resets the boxes, dates and checkbox,
 * then shows the full list.
 */
#include "reports/chedanlishifrm.h"

#include "platform/app.h"
#include "platform/datagrid.h"
#include "platform/gridexport.h"
#include "platform/showing.h"
#include "reports/historyqueries.h"
#include "reports/lineslist.h"
#include "shell/mainfrm.h"
#include "ui_chedanlishifrm.h"

namespace yl {

Tchedanlishi::Tchedanlishi(App& app, QWidget* parent)
    : QWidget(parent), app_(app), ui(std::make_unique<Ui::Tchedanlishi>()) {
  ui->setupUi(this);
  ui->DBGridEh1->setColumns({
      lineColumn("撤单说明", "删除记录(撤单)说明", 200),
      lineColumn("付款情况", "", 60),
      lineColumn("收衣单号", "营业单号", 70),
      lineColumn("流水号", "", 110),
      lineColumn("会员卡号", "", 80),
      lineColumn("顾客姓名", "", 70),
      lineColumn("联系电话", "", 95),
      lineColumn("服装类型", "服务项目", 80),
      lineColumn("服装颜色").hidden(),
      lineColumn("服务项目").hidden(),
      lineColumn("附件").hidden(),
      lineColumn("备注", "", 110).label(QStringLiteral("合计数量/价格")),
      lineColumn("折前价格", "", 60).right(),
      lineColumn("折扣", "", 40).right(),
      lineColumn("价格", "折后价格", 60).right(),
      lineColumn("次数", "", 40).right(),
      lineColumn("数量", "", 40).right().sum(),
      lineColumn("总价格", "", 60).right().sum(),
      lineColumn("总次数", "", 50).right().sum(),
      lineColumn("付款卡号", "", 80),
      lineColumn("付款姓名", "", 70),
      lineColumn("收衣日期", "营业日期", 85),
      lineColumn("收衣时间", "营业时间", 65),
      lineColumn("收衣经手人", "营业经手人", 70),
      lineColumn("业务员", "", 60),
      lineColumn("备注1", "录入时间", 130),
  });
  ui->DBGridEh1->setDialogs(&app.dialogs());
  ui->DBGridEh1->setRowColour(unpaidLineColour);
  // Taken after setColumns, so the statement's columns match the grid just set.
  select_ = linesSelect(*ui->DBGridEh1);
  connect(ui->Edit3, &QLineEdit::textChanged, this, &Tchedanlishi::Edit3Change);
  connect(ui->Edit1, &QLineEdit::textChanged, this, &Tchedanlishi::Edit1Change);
  connect(ui->Edit2, &QLineEdit::textChanged, this, &Tchedanlishi::Edit2Change);
  connect(ui->BitBtn1, &QPushButton::clicked, this, &Tchedanlishi::BitBtn1Click);
  connect(ui->BitBtn3, &QPushButton::clicked, this, &Tchedanlishi::BitBtn3Click);
  connect(ui->BitBtn4, &QPushButton::clicked, this, &Tchedanlishi::BitBtn4Click);
  connect(ui->BitBtn2, &QPushButton::clicked, this, [this] { closeWindow(this); });
  // Reruns the stored query. Before any search sql_ is empty, and list() returns without loading.
  app.onChanged(this, {QStringLiteral("收衣明细")}, [this] { list({sql_, values_}); });
}

Tchedanlishi::~Tchedanlishi() = default;

DataGrid* Tchedanlishi::grid() const {
  return ui->DBGridEh1;
}

void Tchedanlishi::showEvent(QShowEvent* e) {
  QWidget::showEvent(e);
  // Only a show the program asked for resets the conditions; any other show keeps the current list
  // and boxes.
  if (!shownByProgram(this, e)) return;
  {
    // Clearing the boxes would run their searches; "显示全部" below replaces them anyway.
    const QSignalBlocker b1(ui->Edit1), b2(ui->Edit2), b3(ui->Edit3);
    ui->Edit3->clear();
    ui->Edit1->clear();
    ui->Edit2->clear();
  }
  ui->DateTimePicker1->setDate(app_.clock().today());
  ui->DateTimePicker2->setDate(app_.clock().today());
  ui->CheckBox2->setChecked(false);
  // Runs after the resets, so sql_ ends up holding the full list.
  BitBtn3Click();
}

void Tchedanlishi::list(const BoundQuery& q) {
  // An empty statement from a builder leaves both the grid and the stored query as they were.
  if (q.sql.isEmpty()) return;
  sql_ = q.sql;
  values_ = q.values;
  ui->DBGridEh1->load(app_.db(), sql_, values_);
}

void Tchedanlishi::BitBtn1Click() {
  list(cancelledLinesTakenIn(select_, ui->DateTimePicker1->date(), ui->DateTimePicker2->date(),
                             ui->CheckBox2->isChecked()));
}

void Tchedanlishi::BitBtn3Click() {
  list(cancelledLines(select_));
}

void Tchedanlishi::Edit3Change() {
  list(cancelledLinesMatching(select_, ui->Edit3->text()));
}

void Tchedanlishi::Edit1Change() {
  list(cancelledLinesOfOrder(select_, ui->Edit1->text()));
}

void Tchedanlishi::Edit2Change() {
  // Only the card number is trimmed; the order number and the search text go as typed.
  list(cancelledLinesOfCard(select_, ui->Edit2->text().trimmed()));
}

void Tchedanlishi::BitBtn4Click() {
  ExportGrid(app_.dialogs(), this, *ui->DBGridEh1, QStringLiteral("撤单历史记录"));
}

}  // namespace yl
