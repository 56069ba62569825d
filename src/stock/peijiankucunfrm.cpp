/*
 * Builds the goods stock dialog: a navigation column with search, goods, stock and totals groups
 * beside a grid of goods. Every listing goes through Edit3Change. It gets the statement from
 * goodsListSql, keeps its condition and bound values in where_ and values_, loads the grid, then
 * fills the read-only 合计进价 and 合计售价 boxes from goodsTotals on the same conditions. refresh reruns
 * that search after 刷新 or a change announced under 商品管理, keeping the same rid or else a row near
 * the same position. The stock-in and edit windows are the app's shared instances, filled from the
 * current row before they run.
 */
#include "stock/peijiankucunfrm.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

#include "core/numbers.h"
#include "platform/app.h"
#include "platform/datagrid.h"
#include "platform/errors.h"
#include "platform/formparts.h"
#include "platform/gridexport.h"
#include "platform/showing.h"
#include "shell/procedures.h"
#include "shell/windows.h"
#include "stock/goods.h"
#include "stock/goodsui.h"
#include "stock/xinshangpinfrm.h"
#include "stock/xiugaikucunfrm.h"
#include "stock/zengjiashuliangfrm.h"

namespace yl {

namespace {

// The refusal shared by edit, delete and export; stock-in and new goods need no administrator.
const QString kAdminOnly = QStringLiteral("只有系统管理员有此权限！请用系统管理员身份登陆后进行操作！");

}  // namespace

Tpeijiankucun::Tpeijiankucun(App& app, QWidget* parent) : QDialog(parent), app_(app) {
  setObjectName(QStringLiteral("Tpeijiankucun"));
  setWindowTitle(caption());
  resize(900, 600);
  auto* layout = new QHBoxLayout(this);

  auto* nav = new QGroupBox(QStringLiteral("操作导航"), this);
  nav->setFixedWidth(190);
  auto* navLayout = new QVBoxLayout(nav);
  auto* search = new QGroupBox(QStringLiteral("快速检索"), nav);
  auto* searchLayout = new QVBoxLayout(search);
  searchLayout->addWidget(
      new QLabel(QStringLiteral("输入部分商品编号(条形码)\n或商品名称或单位检索"), search));
  Edit3 = namedEdit(search, "Edit3");
  searchLayout->addWidget(Edit3);
  BitBtn9 = goodsButton(search, "BitBtn9", QStringLiteral("显示全部商品"));
  searchLayout->addWidget(BitBtn9);
  navLayout->addWidget(search);

  auto* goodsOps = new QGroupBox(QStringLiteral("商品操作"), nav);
  auto* goodsLayout = new QVBoxLayout(goodsOps);
  BitBtn4 = goodsButton(goodsOps, "BitBtn4", QStringLiteral("增加新商品"));
  BitBtn5 = goodsButton(goodsOps, "BitBtn5", QStringLiteral("已有商品增加库存数量"));
  goodsLayout->addWidget(BitBtn4);
  goodsLayout->addWidget(BitBtn5);
  navLayout->addWidget(goodsOps);

  auto* stockOps = new QGroupBox(QStringLiteral("库存操作"), nav);
  auto* stockLayout = new QVBoxLayout(stockOps);
  BitBtn8 = goodsButton(stockOps, "BitBtn8", QStringLiteral("修改商品信息"));
  BitBtn1 = goodsButton(stockOps, "BitBtn1", QStringLiteral("删除库存商品"));
  BitBtn3 = goodsButton(stockOps, "BitBtn3", QStringLiteral("导出到EXCEL"));
  BitBtn6 = goodsButton(stockOps, "BitBtn6", QStringLiteral("进入商品销售"));
  for (QPushButton* b : {BitBtn8, BitBtn1, BitBtn3, BitBtn6}) stockLayout->addWidget(b);
  navLayout->addWidget(stockOps);

  auto* totals = new QGroupBox(QStringLiteral("合计进/售价"), nav);
  auto* totalsLayout = new QVBoxLayout(totals);
  totalsLayout->addWidget(new QLabel(QStringLiteral("合计进价(元)"), totals));
  Edit1 = namedEdit(totals, "Edit1");
  // The totals boxes are read-only because Edit3Change rewrites them after every listing.
  Edit1->setReadOnly(true);
  totalsLayout->addWidget(Edit1);
  totalsLayout->addWidget(new QLabel(QStringLiteral("合计售价(元)"), totals));
  Edit2 = namedEdit(totals, "Edit2");
  Edit2->setReadOnly(true);
  totalsLayout->addWidget(Edit2);
  navLayout->addWidget(totals);
  BitBtn7 = goodsButton(nav, "BitBtn7", QStringLiteral("刷新"));
  BitBtn2 = goodsButton(nav, "BitBtn2", QStringLiteral("退出"));
  navLayout->addWidget(BitBtn7);
  navLayout->addWidget(BitBtn2);
  navLayout->addStretch();
  layout->addWidget(nav);

  DBGridEh1 = new DataGrid(this);
  DBGridEh1->setObjectName(QStringLiteral("DBGridEh1"));
  // Only 数量 is summed in the grid footer; the price totals are shown in Edit1 and Edit2 instead.
  DBGridEh1->setColumns({
      GridColumn(QStringLiteral("商品编号"), QStringLiteral("商品编号(条形码)"), 120).centred(),
      GridColumn(QStringLiteral("商品名称"), QString(), 140).centred(),
      GridColumn(QStringLiteral("单位"), QString(), 40).centred().label(QStringLiteral("合计")),
      GridColumn(QStringLiteral("进价"), QString(), 70).centred(),
      GridColumn(QStringLiteral("售价"), QString(), 70).centred(),
      GridColumn(QStringLiteral("数量"), QString(), 80).centred().sum(),
      GridColumn(QStringLiteral("备注1"), QStringLiteral("备注"), 100).centred(),
  });
  DBGridEh1->setRowSelect(true);
  DBGridEh1->setHint(QStringLiteral("双击表格修改商品信息！"));
  DBGridEh1->setFooterColor(QColor(Qt::yellow));
  DBGridEh1->setDialogs(&app.dialogs());
  PopupMenu1 = new QMenu(this);
  PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
  QAction* stockIn = goodsMenuItem(PopupMenu1, "N1", QStringLiteral("已有商品增加库存数量"));
  QAction* edit = goodsMenuItem(PopupMenu1, "N2", QStringLiteral("修改商品信息"));
  QAction* del = goodsMenuItem(PopupMenu1, "N3", QStringLiteral("删除库存商品"));
  QAction* exp = goodsMenuItem(PopupMenu1, "N4", QStringLiteral("导出到EXCEL"));
  DBGridEh1->setPopupMenu(PopupMenu1);
  layout->addWidget(DBGridEh1, 1);

  connect(Edit3, &QLineEdit::textChanged, this, &Tpeijiankucun::Edit3Change);
  // 显示全部商品 only clears the search box. The textChanged that follows lists everything through
  // Edit3Change, but when the box is already empty no signal is emitted and nothing reloads.
  connect(BitBtn9, &QPushButton::clicked, Edit3, &QLineEdit::clear);
  connect(BitBtn4, &QPushButton::clicked, this, &Tpeijiankucun::BitBtn4Click);
  connect(BitBtn5, &QPushButton::clicked, this, &Tpeijiankucun::BitBtn5Click);
  connect(BitBtn8, &QPushButton::clicked, this, &Tpeijiankucun::BitBtn8Click);
  connect(BitBtn1, &QPushButton::clicked, this, &Tpeijiankucun::BitBtn1Click);
  connect(BitBtn3, &QPushButton::clicked, this, &Tpeijiankucun::BitBtn3Click);
  connect(BitBtn6, &QPushButton::clicked, this, &Tpeijiankucun::BitBtn6Click);
  connect(BitBtn7, &QPushButton::clicked, this, &Tpeijiankucun::BitBtn7Click);
  connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
  connect(stockIn, &QAction::triggered, this, &Tpeijiankucun::BitBtn5Click);
  connect(edit, &QAction::triggered, this, &Tpeijiankucun::BitBtn8Click);
  connect(del, &QAction::triggered, this, &Tpeijiankucun::BitBtn1Click);
  connect(exp, &QAction::triggered, this, &Tpeijiankucun::BitBtn3Click);
  // A double click books stock-in for that row, as the pop-up's first entry does.
  connect(DBGridEh1, &DataGrid::doubleClicked, this, &Tpeijiankucun::BitBtn5Click);
  // Saves of the three editors and of the sale reach the list through the notice.
  app_.onChanged(this, {QStringLiteral("商品管理")}, [this] { refresh(); });
}

void Tpeijiankucun::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  if (!shownByProgram(this, e)) return;
  // clear() emits textChanged only when the box held text, so the explicit call makes sure the
  // list loads even from an empty box; with text present the list loads twice.
  Edit3->clear();
  Edit3Change();
  Edit3->setFocus();
}

void Tpeijiankucun::Edit3Change() {
  Values values;
  // goodsListSql writes the condition part into where_ through the pointer; it is kept for the
  // totals query and later refreshes.
  const QString sql = goodsListSql(Edit3->text(), &values, &where_);
  values_ = values;
  DBGridEh1->load(app_.db(), sql, values);
  // The totals reuse the same where_ and values_, so they cover exactly the goods the grid lists.
  const GoodsTotals t = goodsTotals(app_.db(), where_, values_);
  Edit1->setText(numText(t.cost));
  Edit2->setText(numText(t.sale));
}

void Tpeijiankucun::refresh() {
  // Example: the current row is 5 with rid R. If R is still listed after the reload, locate
  // selects it. If it is gone and 3 rows remain, clamp(5, 0, 2) selects row 2. With no current row
  // the value -1 clamps to 0, and an empty grid gets no current row.
  const QVariant rid = DBGridEh1->value(QStringLiteral("rid"));
  const int row = DBGridEh1->currentRow();
  Edit3Change();
  if (DBGridEh1->locate(QStringLiteral("rid"), rid)) return;
  if (DBGridEh1->rowCount() > 0) DBGridEh1->setCurrentRow(std::clamp(row, 0, DBGridEh1->rowCount() - 1));
}

void Tpeijiankucun::BitBtn7Click() {
  refresh();
}

void Tpeijiankucun::BitBtn4Click() {
  // The app's shared new-goods window opens as it stands, with nothing filled in from the grid.
  app_.dialogs().exec(app_.form<Txinshangpin>());
}

// The double click and pop-up N1 also come here. Only the trimmed 商品编号 of the current row is
// passed, into the stock-in window's Edit6.
void Tpeijiankucun::BitBtn5Click() {
  auto& dlg = app_.form<Tzengjiashuliang>();
  dlg.Edit6->setText(DBGridEh1->value(QStringLiteral("商品编号")).toString().trimmed());
  app_.dialogs().exec(dlg);
}

void Tpeijiankucun::BitBtn8Click() {
  if (!RequireAdministrator(app_, this, kAdminOnly)) return;
  // The administrator check comes before the row check, so a refusal is shown even on an empty
  // grid.
  if (DBGridEh1->currentRow() < 0) return;
  auto& dlg = app_.form<Txiugaikucun>();
  auto text = [this](const char* f) { return DBGridEh1->value(QString::fromUtf8(f)).toString().trimmed(); };
  // Prices pass through numText, so the editor shows them in the same number form as the totals
  // boxes.
  auto number = [this](const char* f) { return numText(DBGridEh1->value(QString::fromUtf8(f)).toDouble()); };
  dlg.Edit1->setText(text("商品编号"));
  dlg.Edit2->setText(text("商品名称"));
  dlg.ComboBox1->setCurrentText(text("单位"));
  dlg.Edit3->setText(number("进价"));
  dlg.Edit4->setText(number("售价"));
  app_.dialogs().exec(dlg);
}

void Tpeijiankucun::BitBtn1Click() {
  if (!RequireAdministrator(app_, this, kAdminOnly)) return;
  // The row picked now is the one deleted, whatever becomes current while the questions show.
  const ShownRow shown = DBGridEh1->shownRow(QStringLiteral("rid"), goodsShownFields());
  // An invalid key means no current row; nothing is asked or deleted.
  if (!shown.key.isValid()) return;
  const QString question = QStringLiteral("确实要删除该商品的库存？该操作不可恢复！");
  // ConfirmGoodsDelete gets the same question for both of its prompts.
  if (!ConfirmGoodsDelete(app_, this, question, question)) return;
  try {
    deleteGoods(app_.db(), shown);
  } catch (const DbError& e) {
    showError(app_.dialogs(), this, e.text());
    return;
  }
  // Shown only when deleteGoods raised no DbError; the list itself is updated through the 商品管理
  // notice.
  ShowInfoAutoClose(app_, this, QStringLiteral("库存商品删除成功！"));
}

void Tpeijiankucun::BitBtn3Click() {
  if (!RequireAdministrator(app_, this, kAdminOnly)) return;
  ExportGrid(app_.dialogs(), this, *DBGridEh1, QStringLiteral("商品库存查询"));
}

void Tpeijiankucun::BitBtn6Click() {
  // Runs the main menu's N50 entry to reach the sale.
  clickItem(app_, QStringLiteral("N50"));
}

void openGoodsStock(App& app) {
  // Built without a parent, run modally and destroyed when exec returns.
  Tpeijiankucun dlg(app);
  app.dialogs().exec(dlg);
}

}  // namespace yl
