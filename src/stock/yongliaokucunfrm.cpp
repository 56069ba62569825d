/*
 * Material stock list with a navigation panel. The grid shows materials filtered by the search
 * text, and a read-only box shows their total cost. reload keeps the current material selected
 * across each query. The buttons and pop-up entries open the single stock-in, edit and
 * new-material dialogs, which are filled from the current row first. Delete, export and the issue
 * window are also reached here. Saves made elsewhere reach the list through app_.onChanged on
 * 用料管理, which calls reload.
 */
#include "stock/yongliaokucunfrm.h"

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
#include "core/sql.h"
#include "platform/app.h"
#include "platform/datagrid.h"
#include "platform/errors.h"
#include "platform/gridexport.h"
#include "platform/showing.h"
#include "shell/procedures.h"
#include "shell/windows.h"
#include "stock/goodsui.h"
#include "stock/materials.h"
#include "stock/xinyongliaofrm.h"
#include "stock/xiugaiyongliaofrm.h"
#include "stock/zengjiayongliaofrm.h"

namespace yl {

namespace {

// Each group gets a vertical layout at creation, so callers can add widgets through layout()
// without a cast.
QGroupBox* group(QWidget* parent, const char* name, const char* title) {
  auto* g = new QGroupBox(QString::fromUtf8(title), parent);
  g->setObjectName(QString::fromLatin1(name));
  new QVBoxLayout(g);
  return g;
}

}  // namespace

Tyongliaokucun::Tyongliaokucun(App& app, QWidget* parent) : QDialog(parent), app_(app) {
  setObjectName(QStringLiteral("Tyongliaokucun"));
  setWindowTitle(caption());
  resize(900, 560);
  auto* layout = new QHBoxLayout(this);

  DBGridEh1 = new DataGrid(this);
  DBGridEh1->setObjectName(QStringLiteral("DBGridEh1"));
  DBGridEh1->setColumns({
      GridColumn(QStringLiteral("用料名称"), QStringLiteral("用料名称"), 180).label(QStringLiteral("合计")),
      GridColumn(QStringLiteral("单位"), QStringLiteral("单位"), 70),
      GridColumn(QStringLiteral("进价"), QStringLiteral("进价"), 80),
      GridColumn(QStringLiteral("数量"), QStringLiteral("数量"), 80).sum(),
      GridColumn(QStringLiteral("备注1"), QStringLiteral("备注"), 200),
  });
  DBGridEh1->setRowSelect(true);
  DBGridEh1->setFooterColor(QColor(Qt::yellow));
  DBGridEh1->setHint(QStringLiteral("双击表格修改商品信息！"));
  DBGridEh1->setDialogs(&app.dialogs());
  layout->addWidget(DBGridEh1, 1);

  auto* nav = new QGroupBox(QStringLiteral("操作导航"), this);
  nav->setObjectName(QStringLiteral("GroupBox1"));
  auto* navLayout = new QVBoxLayout(nav);
  QGroupBox* search = group(nav, "GroupBox2", "快速检索");
  auto* searchLabel = new QLabel(QStringLiteral("输入部分用料名\n称或者单位检索"), search);
  searchLabel->setObjectName(QStringLiteral("Label1"));
  Edit1 = new QLineEdit(search);
  Edit1->setObjectName(QStringLiteral("Edit1"));
  BitBtn1 = goodsButton(search, "BitBtn1", QStringLiteral("显示全部用料"));
  search->layout()->addWidget(searchLabel);
  search->layout()->addWidget(Edit1);
  search->layout()->addWidget(BitBtn1);
  QGroupBox* materials = group(nav, "GroupBox3", "用料操作");
  BitBtn2 = goodsButton(materials, "BitBtn2", QStringLiteral("增加新用料"));
  BitBtn3 = goodsButton(materials, "BitBtn3", QStringLiteral("已有用料增加库存数量"));
  materials->layout()->addWidget(BitBtn2);
  materials->layout()->addWidget(BitBtn3);
  QGroupBox* stock = group(nav, "GroupBox4", "库存操作");
  BitBtn4 = goodsButton(stock, "BitBtn4", QStringLiteral("修改用料信息"));
  BitBtn5 = goodsButton(stock, "BitBtn5", QStringLiteral("删除库存用料"));
  BitBtn6 = goodsButton(stock, "BitBtn6", QStringLiteral("导出到EXCEL"));
  BitBtn7 = goodsButton(stock, "BitBtn7", QStringLiteral("进入用料支出"));
  for (QWidget* w : {BitBtn4, BitBtn5, BitBtn6, BitBtn7}) stock->layout()->addWidget(w);
  QGroupBox* total = group(nav, "GroupBox5", "合计进价(元)");
  Edit2 = new QLineEdit(total);
  Edit2->setObjectName(QStringLiteral("Edit2"));
  Edit2->setReadOnly(true);
  total->layout()->addWidget(Edit2);
  BitBtn8 = goodsButton(nav, "BitBtn8", QStringLiteral("刷新"));
  BitBtn9 = goodsButton(nav, "BitBtn9", QStringLiteral("退出"));
  for (QWidget* w : {static_cast<QWidget*>(search), static_cast<QWidget*>(materials),
                     static_cast<QWidget*>(stock), static_cast<QWidget*>(total)})
    navLayout->addWidget(w);
  navLayout->addStretch();
  navLayout->addWidget(BitBtn8);
  navLayout->addWidget(BitBtn9);
  nav->setFixedWidth(190);
  layout->addWidget(nav);

  PopupMenu1 = new QMenu(this);
  PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
  QAction* stockIn = PopupMenu1->addAction(QStringLiteral("已有用料增加库存数量"));
  stockIn->setObjectName(QStringLiteral("N1"));
  QAction* edit = PopupMenu1->addAction(QStringLiteral("修改用料信息"));
  edit->setObjectName(QStringLiteral("N2"));
  QAction* del = PopupMenu1->addAction(QStringLiteral("删除库存用料"));
  del->setObjectName(QStringLiteral("N3"));
  QAction* exportAll = PopupMenu1->addAction(QStringLiteral("导出到EXCEL"));
  exportAll->setObjectName(QStringLiteral("N4"));
  DBGridEh1->setPopupMenu(PopupMenu1);

  connect(Edit1, &QLineEdit::textChanged, this, &Tyongliaokucun::Edit1Change);
  connect(BitBtn1, &QPushButton::clicked, this, &Tyongliaokucun::BitBtn1Click);
  connect(BitBtn2, &QPushButton::clicked, this, &Tyongliaokucun::BitBtn2Click);
  connect(BitBtn3, &QPushButton::clicked, this, &Tyongliaokucun::BitBtn3Click);
  connect(BitBtn4, &QPushButton::clicked, this, &Tyongliaokucun::BitBtn4Click);
  connect(BitBtn5, &QPushButton::clicked, this, &Tyongliaokucun::BitBtn5Click);
  connect(BitBtn6, &QPushButton::clicked, this, &Tyongliaokucun::BitBtn6Click);
  connect(BitBtn7, &QPushButton::clicked, this, &Tyongliaokucun::BitBtn7Click);
  connect(BitBtn8, &QPushButton::clicked, this, &Tyongliaokucun::BitBtn8Click);
  connect(BitBtn9, &QPushButton::clicked, this, &QDialog::reject);
  connect(stockIn, &QAction::triggered, this, &Tyongliaokucun::BitBtn3Click);
  connect(edit, &QAction::triggered, this, &Tyongliaokucun::BitBtn4Click);
  connect(del, &QAction::triggered, this, &Tyongliaokucun::BitBtn5Click);
  connect(exportAll, &QAction::triggered, this, &Tyongliaokucun::BitBtn6Click);
  // A double-click opens the stock-in dialog, the same as BitBtn3 and the N1 pop-up entry.
  connect(DBGridEh1, &DataGrid::doubleClicked, this, &Tyongliaokucun::BitBtn3Click);
  // The editors' saves and the issue reach the list through the after-commit notice, so the
  // list and its total show each save when the editor closes, with the search still applied.
  app_.onChanged(this, {QStringLiteral("用料管理")}, [this] { reload(); });
}

void Tyongliaokucun::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  if (!shownByProgram(this, e)) return;
  // Clearing the search with signals blocked avoids a reload from Edit1Change; the one reload
  // follows explicitly.
  const QSignalBlocker block(Edit1);
  Edit1->clear();
  Edit1->setFocus();
  reload();
}

void Tyongliaokucun::reload() {
  // The current 编号 is read before the query and located after it, so the selection stays on the
  // same material when it is still listed.
  const QVariant key = DBGridEh1->value(QStringLiteral("编号"));
  Values values;
  // The trimmed search text decides the SQL, and its bound values are collected into values.
  const QString sql = materialListSql(Edit1->text().trimmed(), &values);
  DBGridEh1->load(app_.db(), sql, values);
  DBGridEh1->locate(QStringLiteral("编号"), key);
  showTotal();
}

void Tyongliaokucun::showTotal() {
  // The total is a separate database sum for the same trimmed search text, not a sum of the grid's
  // rows.
  Edit2->setText(numText(materialStockValue(app_.db(), Edit1->text().trimmed())));
}

void Tyongliaokucun::Edit1Change() {
  reload();
}

void Tyongliaokucun::BitBtn1Click() {
  Edit1->clear();  // the search then lists every material
}

void Tyongliaokucun::BitBtn8Click() {
  reload();
}

// app_.form returns the one kept instance; the new-material dialog resets itself when shown.
void Tyongliaokucun::BitBtn2Click() {
  app_.dialogs().exec(app_.form<Txinyongliao>());
}

void Tyongliaokucun::BitBtn3Click() {
  const QVariant key = DBGridEh1->value(QStringLiteral("编号"));
  // With no current row the key is invalid, and nothing opens.
  if (!key.isValid()) return;
  auto& dlg = app_.form<Tzengjiayongliao>();
  // The dialog's public fields are filled from the current row before exec. Quantity and cost pass
  // through numText as text.
  dlg.MaterialKey = key.toLongLong();
  dlg.MaterialName = DBGridEh1->value(QStringLiteral("用料名称")).toString().trimmed();
  dlg.MaterialUnit = DBGridEh1->value(QStringLiteral("单位")).toString().trimmed();
  dlg.MaterialStock = numText(DBGridEh1->value(QStringLiteral("数量")).toDouble());
  dlg.MaterialCost = numText(DBGridEh1->value(QStringLiteral("进价")).toDouble());
  app_.dialogs().exec(dlg);
}

void Tyongliaokucun::BitBtn4Click() {
  const QVariant key = DBGridEh1->value(QStringLiteral("编号"));
  if (!key.isValid()) return;
  auto& dlg = app_.form<Txiugaiyongliao>();
  dlg.MaterialKey = key.toLongLong();
  // The edit dialog takes name, unit and cost straight into its widgets. Its showEvent refills
  // only the unit list and keeps the unit set here.
  dlg.Edit1->setText(DBGridEh1->value(QStringLiteral("用料名称")).toString().trimmed());
  dlg.ComboBox1->setEditText(DBGridEh1->value(QStringLiteral("单位")).toString().trimmed());
  dlg.Edit2->setText(numText(DBGridEh1->value(QStringLiteral("进价")).toDouble()));
  app_.dialogs().exec(dlg);
}

void Tyongliaokucun::BitBtn5Click() {
  // The material the operator picked, taken before the questions.
  const QVariant key = DBGridEh1->value(QStringLiteral("编号"));
  // Without a current row nothing is asked.
  if (!key.isValid()) return;
  const QString question = QStringLiteral("确实要删除该用料的库存？该操作不可恢复！");
  // Three confirmations, each with its own title, all built from one question and
  // kPreventPrefixes. Any refusal stops the delete.
  if (!ConfirmThreeTimesTitled(
          app_, this, question,
          {QStringLiteral("提示"), QStringLiteral("再次核对"), QStringLiteral("第三次核对")},
          kPreventPrefixes))
    return;
  try {
    // The key taken before the questions is deleted. A DbError shows its text and skips the
    // success message.
    deleteMaterial(app_.db(), key.toLongLong());
  } catch (const DbError& e) {
    showError(app_.dialogs(), this, e.text());
    return;
  }
  ShowInfoAutoClose(app_, this, QStringLiteral("库存用料删除成功！"));
}

void Tyongliaokucun::BitBtn6Click() {
  // Exports what the grid currently shows under the name 用料库存查询.
  ExportGrid(app_.dialogs(), this, *DBGridEh1, QStringLiteral("用料库存查询"));
}

void Tyongliaokucun::BitBtn7Click() {
  clickItem(app_, QStringLiteral("N90"));  // nothing happens without the permission
}

}  // namespace yl
