/*
 * Builds and runs the goods sales query window. The shared goods filters (date range, all-dates
 * box, goods) plus a customer pick list and a payment radio make up one QueryFilter. 查询 uses that
 * filter twice: once to load the journal lines into the grid and once to read the sums behind the
 * profit box. A show by program resets every control and runs the query once. A delete goes
 * through the shared journal delete and queries again only when it succeeds. Export is for the
 * administrator only, whether started from the button or from a double-click on the grid.
 */
#include "stock/peijianxiaoshouchaxunfrm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QShowEvent>
#include <QSqlRecord>
#include <QVBoxLayout>

#include "core/numbers.h"
#include "platform/app.h"
#include "platform/datagrid.h"
#include "platform/errors.h"
#include "platform/filter.h"
#include "platform/formparts.h"
#include "platform/gridexport.h"
#include "platform/radiogroup.h"
#include "platform/showing.h"
#include "shell/procedures.h"
#include "stock/goods.h"
#include "stock/goodsjournal.h"
#include "stock/goodsqueries.h"
#include "stock/goodsqueryfilters.h"
#include "stock/goodsui.h"

namespace yl {

// ---- sales ---------------------------------------------------------------------------------

Tpeijianxiaoshouchaxun::Tpeijianxiaoshouchaxun(App& app, QWidget* parent) : QDialog(parent), app_(app) {
  setObjectName(QStringLiteral("Tpeijianxiaoshouchaxun"));
  setWindowTitle(caption());
  resize(1240, 640);
  auto* outer = new QVBoxLayout(this);
  auto* row = new QHBoxLayout;
  // addGoodsQueryFilters places the shared date, all-dates and goods controls in the row; the
  // members keep pointers to them for filter() and showEvent.
  const GoodsQueryFilters f = addGoodsQueryFilters(this, row);
  DateTimePicker1 = f.from;
  DateTimePicker2 = f.to;
  CheckBox1 = f.allDates;
  ComboBox1 = f.goods;
  auto* customer = new QGroupBox(QStringLiteral("顾客姓名(会员卡号)条件"), this);
  auto* cl = new QHBoxLayout(customer);
  ComboBox2 = pickCombo(customer, "ComboBox2");
  ComboBox2->setMinimumWidth(120);
  cl->addWidget(ComboBox2);
  row->addWidget(customer);
  RadioGroup1 = new RadioGroup(this);
  RadioGroup1->setObjectName(QStringLiteral("RadioGroup1"));
  RadioGroup1->setTitle(QStringLiteral("付款方式"));
  RadioGroup1->setItems({QStringLiteral("全部"), QStringLiteral("现金"), QStringLiteral("会员卡")});
  RadioGroup1->setColumns(3);
  row->addWidget(RadioGroup1);
  auto* profit = new QGroupBox(QStringLiteral("利润(元)"), this);
  auto* pl = new QHBoxLayout(profit);
  Edit1 = namedEdit(profit, "Edit1");
  Edit1->setReadOnly(true);
  Edit1->setMaximumWidth(100);
  pl->addWidget(Edit1);
  row->addWidget(profit);
  BitBtn4 = goodsButton(this, "BitBtn4", QStringLiteral("查询"));
  BitBtn2 = goodsButton(this, "BitBtn2", QStringLiteral("删除商品销售记录"));
  BitBtn3 = goodsButton(this, "BitBtn3", QStringLiteral("导出到EXCEL"));
  BitBtn1 = goodsButton(this, "BitBtn1", QStringLiteral("退出"));
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(BitBtn4);
  buttons->addWidget(BitBtn2);
  buttons->addWidget(BitBtn3);
  buttons->addWidget(BitBtn1);
  buttons->addStretch();
  row->addStretch();
  outer->addLayout(row);
  outer->addLayout(buttons);

  DBGridEh1 = new DataGrid(this);
  DBGridEh1->setObjectName(QStringLiteral("DBGridEh1"));
  // Shorthand for a centred column whose field and title are given as UTF-8 literals.
  auto c = [](const char* field, const char* title, int width) {
    return GridColumn(QString::fromUtf8(field), QString::fromUtf8(title), width).centred();
  };
  DBGridEh1->setColumns({
      c("会员卡号", "", 70),
      c("会员姓名", "顾客姓名", 60),
      c("备注2", "联系电话", 70),
      c("商品编号", "商品编号(条形码)", 110),
      c("商品名称", "", 90).label(QStringLiteral("合计")),
      c("单位", "", 40),
      c("进价", "", 55),
      c("售价", "", 55),
      c("数量", "", 50).sum(),
      c("总进价", "", 60).sum(),
      c("总售价", "", 60).sum(),
      c("折扣", "", 40),
      c("折后金额", "", 65).sum(),
      c("业务员", "", 60),
      GridColumn(QStringLiteral("日期"), QString(), 80),
      c("时间", "", 70),
      c("经手人", "", 70),
      c("付款方式", "", 60).hidden(),
      c("备注1", "积分", 40),
      c("备注3", "录入时间", 60),
  });
  // setUpJournalGrid hands back the popup menu's delete action, which wireGoodsJournalButtons
  // receives next.
  QAction* del = setUpJournalGrid(app, this, *DBGridEh1, PopupMenu1, QStringLiteral("删除商品销售记录"));
  outer->addWidget(DBGridEh1, 1);

  wireGoodsJournalButtons(this, del);
  // A double-click on the grid takes the same path as 导出到EXCEL, including its administrator check.
  connect(DBGridEh1, &DataGrid::doubleClicked, this, &Tpeijianxiaoshouchaxun::BitBtn3Click);
}

void Tpeijianxiaoshouchaxun::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  // Shows that shownByProgram does not accept return here, so they keep the operator's conditions
  // and rows.
  if (!shownByProgram(this, e)) return;
  resetGoodsQueryFilters(app_, {DateTimePicker1, DateTimePicker2, CheckBox1, ComboBox1}, GoodsJournal::Sales);
  {
    // The blocker keeps the customer box from emitting change signals while it is refilled.
    const QSignalBlocker block(ComboBox2);
    fillPickList(ComboBox2, QStringLiteral("全部顾客姓名"), rows(app_.db(), goodsSalesCustomers()));
  }
  RadioGroup1->setItemIndex(0);
  Edit1->clear();
  // Runs the query once with the freshly reset conditions.
  BitBtn4Click();
}

QueryFilter Tpeijianxiaoshouchaxun::filter() const {
  QueryFilter f = goodsQueryFilter({DateTimePicker1, DateTimePicker2, CheckBox1, ComboBox1});
  // The customer box is matched against 会员卡号 or 会员姓名, depending on whether a list entry or typed
  // text is found.
  f.pickEntryOrText(QStringList{QStringLiteral("会员卡号"), QStringLiteral("会员姓名")}, ComboBox2);
  // Index 0 (全部) adds no payment condition. 现金 matches the stored value 散客 and 会员卡 matches 会员.
  if (RadioGroup1->itemIndex() == 1) f.equals(QStringLiteral("付款方式"), QStringLiteral("散客"));
  if (RadioGroup1->itemIndex() == 2) f.equals(QStringLiteral("付款方式"), QStringLiteral("会员"));
  return f;
}

void Tpeijianxiaoshouchaxun::BitBtn4Click() {
  const QueryFilter f = filter();
  const BoundQuery lines = goodsSalesLines(f);
  DBGridEh1->load(app_.db(), lines.sql, lines.values);
  // The profit is the undiscounted sale value less the purchase value of the rows shown.
  const auto sums = rows(app_.db(), goodsSalesSums(f));
  // Column 1 of the sums row is taken as the sale value and column 0 as the purchase value. For
  // example, 150 and 100.5 show 49.5. When no sums row comes back, the box is left empty.
  Edit1->setText(sums.empty() ? QString()
                              : numText(roundMoney(sums.front().value(1).toDouble() -
                                                   sums.front().value(0).toDouble())));
}

void Tpeijianxiaoshouchaxun::BitBtn2Click() {
  const bool deleted = deleteJournalRow(
      app_, this, *DBGridEh1,
      {QStringLiteral("确实删除该条商品销售历史记录？该操作不可恢复！"),
       QStringLiteral("确实要删除该条商品销售历史记录？该操作不可恢复！"), goodsSaleShownFields(),
       [this](const ShownRow& row) {
         deleteSaleLine(app_.db(), row, app_.clock().now(), app_.currentOperator());
       },
       QStringLiteral("商品销售记录删除成功！会员的钱已经回到会员卡里，散客的钱已经从收款记录里扣除！")});
  // Only a delete that went through refreshes the rows and the profit.
  if (deleted) BitBtn4Click();
}

void Tpeijianxiaoshouchaxun::BitBtn3Click() {
  // A non-administrator gets the message and nothing is exported.
  if (!RequireAdministrator(app_, this,
                            QStringLiteral("只有系统管理员有此权限！请用系统管理员身份登陆后进行操作！")))
    return;
  ExportGrid(app_.dialogs(), this, *DBGridEh1, QStringLiteral("商品销售历史记录"));
}

void openGoodsSalesQuery(App& app) {
  // The dialog lives on the stack for this one call, so each use starts with a new window and its
  // own rows.
  Tpeijianxiaoshouchaxun dlg(app);
  app.dialogs().exec(dlg);
}

}  // namespace yl
