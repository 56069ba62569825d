/*
 * Implements the detail windows as one SalesDetailWindow driven by a SalesDetail: a caption, a
 * function that builds the statement from the conditions, a hint, an export name and the columns.
 * The constructor lays out the grid and its export menu; the statement runs only when the program
 * shows the window, with the conditions' values bound. The four subclasses only supply their
 * SalesDetail. The new-card and existing-card windows share chargeDetailSql and the same columns,
 * so their rows differ only by the conditions handed in.
 */
#include "reports/yijimingxifrm.h"

#include <QGroupBox>
#include <QMenu>
#include <QShowEvent>
#include <QVBoxLayout>

#include "core/sql.h"
#include "platform/app.h"
#include "platform/gridexport.h"
#include "platform/showing.h"
#include "reports/results.h"
#include "shell/procedures.h"

namespace yl {

namespace {

// Field name first, column title second, both given as UTF-8 literals.
GridColumn col(const char* field, const char* title, int width) {
  return GridColumn(QString::fromUtf8(field), QString::fromUtf8(title), width);
}

// In the totals row 合计次数 sits beside the count of 姓名, and 合计金额/次数 beside the summed 充值金额 and 实收金额.
std::vector<GridColumn> chargeColumns() {
  return {
      col("业务员", "业务员", 70),
      col("会员卡号", "会员卡号", 90).label(QStringLiteral("合计次数")),
      col("姓名", "姓名", 70).count(),
      col("日期", "日期", 85),
      col("时间", "时间", 100).label(QStringLiteral("合计金额/次数")),
      col("充值金额", "充值金额/次数", 100).sum(),
      col("实收金额", "实收金额", 80).sum(),
      col("备注", "备注", 150),
      col("经手人", "经手人", 60),
  };
}

// Charge windows get no hint; the empty hint is skipped when the grid is built.
SalesDetail chargeDetail(const char* caption, const char* exportName) {
  return {QString::fromUtf8(caption), &chargeDetailSql, QString(), QString::fromUtf8(exportName),
          chargeColumns()};
}

}  // namespace

// The detail and the conditions are moved in and kept unchanged for the window's whole life.
SalesDetailWindow::SalesDetailWindow(App& app, SalesDetail detail, QueryFilter conditions, QWidget* parent)
    : QDialog(parent), app_(app), detail_(std::move(detail)), conditions_(std::move(conditions)) {
  setWindowTitle(detail_.caption);
  resize(1200, 560);
  auto* layout = new QVBoxLayout(this);
  GroupBox1 = new QGroupBox(detail_.caption, this);
  GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
  auto* inner = new QVBoxLayout(GroupBox1);
  DBGridEh1 = new DataGrid(GroupBox1);
  DBGridEh1->setObjectName(QStringLiteral("DBGridEh1"));
  DBGridEh1->setColumns(detail_.columns);
  DBGridEh1->setRowSelect(true);
  DBGridEh1->setDialogs(&app.dialogs());
  // An empty hint leaves the grid's hint as it is.
  if (!detail_.hint.isEmpty()) DBGridEh1->setHint(detail_.hint);
  inner->addWidget(DBGridEh1);
  layout->addWidget(GroupBox1);
  PopupMenu1 = new QMenu(this);
  PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
  QAction* exportAll = PopupMenu1->addAction(QStringLiteral("导出到EXCEL表格"));
  exportAll->setObjectName(QStringLiteral("MenuItem1"));
  DBGridEh1->setPopupMenu(PopupMenu1);
  connect(exportAll, &QAction::triggered, this, &SalesDetailWindow::MenuItem1Click);
  // The export runs from the menu action and from a double-click on the grid.
  connect(DBGridEh1, &DataGrid::doubleClicked, this, &SalesDetailWindow::MenuItem1Click);
}

void SalesDetailWindow::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  if (!shownByProgram(this, e)) return;
  // The statement is built each time the program shows the window, from the conditions taken at
  // construction and with their values bound.
  DBGridEh1->load(app_.db(), detail_.statement(conditions_), conditions_.values());
}

void SalesDetailWindow::MenuItem1Click() {
  // Export is for administrators only; anyone else gets this message and nothing is written.
  if (!RequireAdministrator(app_, this,
                            QStringLiteral("只有系统管理员有此权限！请用系统管理员身份登陆后进行操作！")))
    return;
  ExportGrid(app_.dialogs(), this, *DBGridEh1, detail_.exportName);
}

// In the totals row 数量, 总价格 and 总次数 are summed and the label sits on 备注; 价格 is titled 折后价格 and 备注1
// is titled 录入时间.
Tshouhuomingxi::Tshouhuomingxi(App& app, QueryFilter conditions, QWidget* parent)
    : SalesDetailWindow(app,
                        {QStringLiteral("营业业绩明细（双击表格导出到EXCEL）"),
                         &lineDetailSql,
                         QStringLiteral("单击列头可实现排序！"),
                         QStringLiteral("营业业绩明细"),
                         {
                             col("业务员", "业务员", 60),
                             col("收衣单号", "营业单号", 70),
                             col("会员卡号", "会员卡号", 80),
                             col("顾客姓名", "顾客姓名", 70),
                             col("联系电话", "联系电话", 90),
                             col("服装类型", "服务项目", 90),
                             col("服务项目", "服务项目", 60).hidden(),
                             col("品牌", "品牌", 60).hidden(),
                             col("服装颜色", "服装颜色", 60).hidden(),
                             col("附件", "附件", 60).hidden(),
                             col("备注", "备注", 120).label(QStringLiteral("合计数量/价格/次数")),
                             col("折前价格", "折前价格", 60),
                             col("折扣", "折扣", 40),
                             col("价格", "折后价格", 60),
                             col("次数", "次数", 40),
                             col("数量", "数量", 40).sum(),
                             col("总价格", "总价格", 60).sum(),
                             col("总次数", "总次数", 50).sum(),
                             col("收衣日期", "日期", 85),
                             col("收衣时间", "时间", 65),
                             col("收衣经手人", "经手人", 55),
                             col("衣架", "衣架", 60).hidden(),
                             col("预计取衣时间", "预计取衣时间", 60).hidden(),
                             col("备注1", "录入时间", 130),
                         }},
                        std::move(conditions), parent) {
  setObjectName(QStringLiteral("Tshouhuomingxi"));
}

// Only the caption and the export name set this window apart from Tjiuchongzhimingxi; which
// charges appear depends on the conditions passed in.
Tchongzhimingxi::Tchongzhimingxi(App& app, QueryFilter conditions, QWidget* parent)
    : SalesDetailWindow(
          app, chargeDetail("办理新卡充值情况明细（双击表格导出到EXCEL）", "办理新卡充值情况业绩明细"),
          std::move(conditions), parent) {
  setObjectName(QStringLiteral("Tchongzhimingxi"));
}

Tjiuchongzhimingxi::Tjiuchongzhimingxi(App& app, QueryFilter conditions, QWidget* parent)
    : SalesDetailWindow(app, chargeDetail("旧卡充值情况明细（双击表格导出到EXCEL）", "旧卡充值情况业绩明细"),
                        std::move(conditions), parent) {
  setObjectName(QStringLiteral("Tjiuchongzhimingxi"));
}

// 进价 and 总进价 are loaded but hidden; 数量, 总售价 and 折后金额 are summed, with the label on 商品名称.
Tshangpinmingxi::Tshangpinmingxi(App& app, QueryFilter conditions, QWidget* parent)
    : SalesDetailWindow(app,
                        {QStringLiteral("商品销售明细（双击表格导出到EXCEL）"),
                         &goodsDetailSql,
                         QStringLiteral("双击表格可导出到EXCEL"),
                         QStringLiteral("商品销售业绩明细"),
                         {
                             col("业务员", "业务员", 60),
                             col("会员卡号", "会员卡号", 80),
                             col("会员姓名", "顾客姓名", 70),
                             col("商品名称", "商品名称", 110).label(QStringLiteral("合计数量/金额")),
                             col("单位", "单位", 40),
                             col("进价", "进价", 50).hidden(),
                             col("售价", "售价", 55),
                             col("数量", "数量", 45).sum(),
                             col("总进价", "总进价", 60).hidden(),
                             col("总售价", "总售价", 65).sum(),
                             col("折扣", "折扣", 40),
                             col("折后金额", "折后金额", 70).sum(),
                             col("日期", "日期", 85),
                             col("经手人", "经手人", 55),
                             col("备注3", "录入时间", 130),
                         }},
                        std::move(conditions), parent) {
  setObjectName(QStringLiteral("Tshangpinmingxi"));
}

}  // namespace yl
