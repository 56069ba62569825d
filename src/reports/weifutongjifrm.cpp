/*
 * Builds the unpaid-lines dialog around one grid of order lines. BitBtn2Click fills the grid from
 * unpaidLines, using both dates, the checkbox state and the radio choice. When the program shows
 * the dialog, the range is set to today alone, the checkbox is ticked, the first radio item is
 * chosen and the query runs at once. BitBtn4 exports the grid and BitBtn3 closes. grid() hands the
 * grid to callers.
 */
#include "reports/weifutongjifrm.h"

#include "platform/app.h"
#include "platform/datagrid.h"
#include "platform/gridexport.h"
#include "platform/showing.h"
#include "reports/historyqueries.h"
#include "reports/lineslist.h"
#include "ui_weifutongjifrm.h"

namespace yl {

Tweifutongji::Tweifutongji(App& app, QWidget* parent)
    : QDialog(parent), app_(app), ui(std::make_unique<Ui::Tweifutongji>()) {
  ui->setupUi(this);
  // The helper takes the field, an optional title (empty by default) and a width that defaults to
  // 80.
  const auto col = [](const char* field, const char* title = "", int width = 80) {
    return GridColumn(QString::fromUtf8(field), QString::fromUtf8(title), width);
  };
  ui->DBGridEh1->setColumns({
      col("取走", "", 40),
      col("收衣单号", "收件单号"),
      col("会员卡号"),
      col("顾客姓名"),
      col("联系电话", "", 95),
      col("服装类型", "物品名称"),
      col("服务项目", "", 90).label(QStringLiteral("合计数量/价格")),
      col("折前价格").right(),
      col("折扣", "", 50).right(),
      col("价格", "折后价格").right(),
      col("数量", "", 50).right().sum(),
      col("总价格").right().sum(),
      col("品牌"),
      col("服装颜色", "颜色"),
      col("附件"),
      col("备注", "备注(瑕疵)", 100),
      col("收衣日期", "收件日期", 85),
      col("收衣时间", "收件时间"),
      col("收衣经手人", "收件经手人"),
      col("衣架", "牌号", 60),
      col("业务员"),
      col("备注1", "录入时间", 130),
  });
  ui->DBGridEh1->setHint(QStringLiteral("单击列头可实现排序！"));
  ui->DBGridEh1->setDialogs(&app.dialogs());
  connect(ui->BitBtn2, &QPushButton::clicked, this, &Tweifutongji::BitBtn2Click);
  connect(ui->BitBtn4, &QPushButton::clicked, this, &Tweifutongji::BitBtn4Click);
  connect(ui->BitBtn3, &QPushButton::clicked, this, &QDialog::reject);
}

Tweifutongji::~Tweifutongji() = default;

DataGrid* Tweifutongji::grid() const {
  return ui->DBGridEh1;
}

void Tweifutongji::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  if (!shownByProgram(this, e)) return;
  ui->DateTimePicker1->setDate(app_.clock().today());
  ui->DateTimePicker2->setDate(app_.clock().today());
  ui->CheckBox1->setChecked(true);
  ui->RadioGroup1->setItemIndex(0);
  BitBtn2Click();
}

void Tweifutongji::BitBtn2Click() {
  // The four inputs are read at click time. The query text and its values come back separately and
  // are passed to load as they are.
  const BoundQuery q = unpaidLines(ui->DateTimePicker1->date(), ui->DateTimePicker2->date(),
                                   ui->CheckBox1->isChecked(), ui->RadioGroup1->itemIndex());
  ui->DBGridEh1->load(app_.db(), q.sql, q.values);
}

void Tweifutongji::BitBtn4Click() {
  ExportGrid(app_.dialogs(), this, *ui->DBGridEh1, QStringLiteral("未付款统计"));
}

}  // namespace yl
