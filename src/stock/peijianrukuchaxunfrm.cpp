/*
 * Builds the goods stock-in journal query: the shared goods filters (date range, all-dates switch,
 * goods pick) and four buttons above a grid of journal lines. When the window is shown, the
 * filters are reset for the stock-in journal and the query runs at once. 查询 reads the four filter
 * widgets into a QueryFilter and loads goodsStockInLines. Deleting goes through deleteJournalRow
 * with the stock-in questions, fields and deleteStockInRecord. After a delete the grid drops just
 * that row instead of querying again.
 */
#include "stock/peijianrukuchaxunfrm.h"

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

namespace {

// Stacks the buttons top-aligned with a stretch below, as one more column of the filter row.
QVBoxLayout* buttonColumn(QHBoxLayout* row, const std::vector<QPushButton*>& buttons) {
  auto* col = new QVBoxLayout;
  for (QPushButton* b : buttons) col->addWidget(b);
  col->addStretch();
  row->addLayout(col);
  return col;
}

}  // namespace

// ---- stock-ins -----------------------------------------------------------------------------

Tpeijianrukuchaxun::Tpeijianrukuchaxun(App& app, QWidget* parent) : QDialog(parent), app_(app) {
  setObjectName(QStringLiteral("Tpeijianrukuchaxun"));
  setWindowTitle(caption());
  resize(1000, 600);
  auto* outer = new QVBoxLayout(this);
  auto* row = new QHBoxLayout;
  // The filter widgets are made by addGoodsQueryFilters; the members only point at them, and the
  // same four are passed as one group to reset and to read.
  const GoodsQueryFilters f = addGoodsQueryFilters(this, row);
  DateTimePicker1 = f.from;
  DateTimePicker2 = f.to;
  CheckBox1 = f.allDates;
  ComboBox1 = f.goods;
  BitBtn4 = goodsButton(this, "BitBtn4", QStringLiteral("查询"));
  BitBtn2 = goodsButton(this, "BitBtn2", QStringLiteral("删除入库记录"));
  BitBtn3 = goodsButton(this, "BitBtn3", QStringLiteral("导出到EXCEL"));
  BitBtn1 = goodsButton(this, "BitBtn1", QStringLiteral("退出"));
  buttonColumn(row, {BitBtn4, BitBtn2});
  buttonColumn(row, {BitBtn3, BitBtn1});
  row->addStretch();
  outer->addLayout(row);

  DBGridEh1 = new DataGrid(this);
  DBGridEh1->setObjectName(QStringLiteral("DBGridEh1"));
  DBGridEh1->setColumns({
      GridColumn(QStringLiteral("商品编号"), QStringLiteral("商品编号(条形码)"), 120),
      GridColumn(QStringLiteral("商品名称"), QString(), 100).label(QStringLiteral("合计")),
      GridColumn(QStringLiteral("单位"), QString(), 40),
      GridColumn(QStringLiteral("数量"), QString(), 70).sum(),
      GridColumn(QStringLiteral("进价"), QString(), 70),
      GridColumn(QStringLiteral("总进价"), QString(), 65).sum(),
      GridColumn(QStringLiteral("售价"), QString(), 70),
      GridColumn(QStringLiteral("总售价"), QString(), 65).sum(),
      GridColumn(QStringLiteral("日期"), QString(), 90),
      GridColumn(QStringLiteral("经手人"), QString(), 80),
      GridColumn(QStringLiteral("备注"), QString(), 100),
  });
  DBGridEh1->setRowSelect(true);
  // setUpJournalGrid gives the grid its pop-up and returns the delete entry, which is handed on
  // for wiring.
  QAction* del = setUpJournalGrid(app, this, *DBGridEh1, PopupMenu1, QStringLiteral("删除商品入库记录"));
  outer->addWidget(DBGridEh1, 1);

  // No connect calls are made here; the buttons and the pop-up delete entry are wired by
  // wireGoodsJournalButtons.
  wireGoodsJournalButtons(this, del);
}

void Tpeijianrukuchaxun::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  if (!shownByProgram(this, e)) return;
  resetGoodsQueryFilters(app_, {DateTimePicker1, DateTimePicker2, CheckBox1, ComboBox1},
                         GoodsJournal::StockIns);
  // The query runs right after the reset, so the first listing matches the reset filters.
  BitBtn4Click();
}

void Tpeijianrukuchaxun::BitBtn4Click() {
  const QueryFilter f = goodsQueryFilter({DateTimePicker1, DateTimePicker2, CheckBox1, ComboBox1});
  const BoundQuery q = goodsStockInLines(f);
  DBGridEh1->load(app_.db(), q.sql, q.values);
}

void Tpeijianrukuchaxun::BitBtn2Click() {
  // The position is taken before the questions show, so the row removed below is the one that was
  // current at the click.
  const int row = DBGridEh1->currentRow();
  const bool deleted = deleteJournalRow(
      app_, this, *DBGridEh1,
      {QStringLiteral("确实删除该条商品入库历史记录？该操作不可恢复！"),
       QStringLiteral("确实要删除该条商品入库历史记录？该操作不可恢复！"), goodsStockInShownFields(),
       [this](const ShownRow& row) { deleteStockInRecord(app_.db(), row); },
       QStringLiteral("商品入库记录删除成功！该商品库存相应改动成功！")});
  // The deleted row leaves the list without a new query: rows another copy of the program
  // added since, or filter boxes changed since 查询, do not change what is listed.
  if (deleted) DBGridEh1->removeRow(row);
}

void Tpeijianrukuchaxun::BitBtn3Click() {
  // When RequireAdministrator refuses, nothing is exported.
  if (!RequireAdministrator(
          app_, this, QStringLiteral("只有系统管理员有导出数据的权限！请用系统管理员身份登陆后进行操作！")))
    return;
  ExportGrid(app_.dialogs(), this, *DBGridEh1, QStringLiteral("商品入库历史记录"));
}

void openGoodsStockInQuery(App& app) {
  // Built without a parent, run modally and destroyed when exec returns.
  Tpeijianrukuchaxun dlg(app);
  app.dialogs().exec(dlg);
}

}  // namespace yl
