/*
 * Builds the price-list dialog: a fixed-width panel of buttons, a search box and a note on the
 * left, and a grid of price items on the right. The grid's pop-up and the 删除 drop-down send their
 * delete entries to the same two slots. Every listing goes through load, which keeps the statement
 * and bound values from priceListSql in sql_ and values_, so reload can run that search again and
 * keep the row with the same id. Showing the window clears the search and lists everything, and
 * typing in the box narrows the list. The delete, discount, new-item, edit and import handlers
 * never reload the grid themselves; it is refreshed by the change notice on 服装类型 registered at the
 * end of the constructor.
 */
#include "stock/meixieleixingfrm.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QShowEvent>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/sql.h"
#include "platform/app.h"
#include "platform/datagrid.h"
#include "platform/errors.h"
#include "platform/formparts.h"
#include "platform/gridexport.h"
#include "platform/showing.h"
#include "shell/procedures.h"
#include "stock/daoru1frm.h"
#include "stock/pricelist.h"
#include "stock/xinxiangmufrm.h"
#include "stock/xiugaileixingfrm.h"

namespace yl {

namespace {

// The refusal shown by both delete handlers when the user is not an administrator.
const char* const kDeleteRefusal = "只有系统管理员有删除权限！请用系统管理员身份登陆后进行删除操作！";

}  // namespace

Tmeixieleixing::Tmeixieleixing(App& app, QWidget* parent) : QDialog(parent), app_(app) {
  setObjectName(QStringLiteral("Tmeixieleixing"));
  setWindowTitle(caption());
  resize(1000, 600);

  auto* layout = new QHBoxLayout(this);
  GroupBox1 = navPanel(this);
  auto* nav = new QVBoxLayout(GroupBox1);
  BitBtn1 = navButton(GroupBox1, "BitBtn1", "新增");
  BitBtn2 = navButton(GroupBox1, "BitBtn2", "修改");
  PopupMenu2 = namedMenu(this, "PopupMenu2");
  RzMenuButton1 = menuButton(GroupBox1, "RzMenuButton1", "删除", PopupMenu2);
  RzMenuButton1->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  RzMenuButton1->setMinimumHeight(30);
  // These two drop-down entries go to the same slots as the grid pop-up's N2 and N3, so both menus
  // delete in the same way.
  QAction* delOne2 = namedAction(PopupMenu2, "N6", "删除当前选中的服务项目--价格");
  QAction* delAll2 = namedAction(PopupMenu2, "N7", "删除全部服务项目--价格");
  BitBtn3 = navButton(GroupBox1, "BitBtn3", "从EXCEL批量导入");
  BitBtn4 = navButton(GroupBox1, "BitBtn4", "导出到EXCEL");
  BitBtn5 = navButton(GroupBox1, "BitBtn5", "显示全部");
  BitBtn6 = navButton(GroupBox1, "BitBtn6", "退出");
  // The casts give the braced list one element type, because it mixes QPushButton and QToolButton
  // pointers; the buttons are stacked in this order.
  for (QWidget* w :
       {static_cast<QWidget*>(BitBtn1), static_cast<QWidget*>(BitBtn2), static_cast<QWidget*>(RzMenuButton1),
        static_cast<QWidget*>(BitBtn3), static_cast<QWidget*>(BitBtn4), static_cast<QWidget*>(BitBtn5),
        static_cast<QWidget*>(BitBtn6)})
    nav->addWidget(w);
  nav->addSpacing(12);
  auto* searchLabel = new QLabel(QStringLiteral("输入快捷编号、服务\n项目、拼音快速检索"), GroupBox1);
  searchLabel->setObjectName(QStringLiteral("Label1"));
  nav->addWidget(searchLabel);
  Edit1 = new QLineEdit(GroupBox1);
  Edit1->setObjectName(QStringLiteral("Edit1"));
  nav->addWidget(Edit1);
  nav->addSpacing(12);
  auto* note = redNote(
      GroupBox1, "Label2",
      QStringLiteral("注意：价格、折算次数和提成只能填写数字，比如1、23、34.8，不能带单位或其他文字。"));
  nav->addWidget(note);
  nav->addStretch();
  GroupBox1->setFixedWidth(180);
  layout->addWidget(GroupBox1);

  DBGridEh1 = new DataGrid(this);
  DBGridEh1->setObjectName(QStringLiteral("DBGridEh1"));
  // Going by the titles, the visible item name is read from the 服装类型 field under the heading 服务项目,
  // while the 服务项目 field itself is a hidden column.
  DBGridEh1->setColumns({
      GridColumn(QStringLiteral("服务项目"), QStringLiteral("服务项目")).hidden(),
      GridColumn(QStringLiteral("服装类型"), QStringLiteral("服务项目"), 120)
          .label(QStringLiteral("合计数量")),
      GridColumn(QStringLiteral("价格"), QStringLiteral("价格（元）"), 80).count(),
      GridColumn(QStringLiteral("支持计次"), QStringLiteral("支持计次消费"), 90),
      GridColumn(QStringLiteral("折算次数"), QStringLiteral("折算次数"), 70),
      GridColumn(QStringLiteral("编号"), QStringLiteral("快捷编号"), 70),
      GridColumn(QStringLiteral("是否享受折扣"), QStringLiteral("是否享受折扣"), 90).centred(),
      GridColumn(QStringLiteral("储值消费技师提成"), QStringLiteral("储值消费技师提成(元)"), 130),
      GridColumn(QStringLiteral("储值消费助理提成"), QStringLiteral("储值消费助理提成(元)"), 130),
      GridColumn(QStringLiteral("计次消费技师提成"), QStringLiteral("计次消费技师提成(元)"), 130),
      GridColumn(QStringLiteral("计次消费助理提成"), QStringLiteral("计次消费助理提成(元)"), 130),
  });
  DBGridEh1->setRowSelect(true);
  DBGridEh1->setHint(QStringLiteral("单击列头可排序！"));
  DBGridEh1->setFooterColor(QColor(Qt::yellow));
  DBGridEh1->setDialogs(&app.dialogs());
  PopupMenu1 = namedMenu(this, "PopupMenu1");
  QAction* edit = namedAction(PopupMenu1, "N1", "修改");
  QAction* delOne1 = namedAction(PopupMenu1, "N2", "删除当前选中的服务项目--价格");
  QAction* delAll1 = namedAction(PopupMenu1, "N3", "删除全部服务项目--价格");
  QAction* discount = namedAction(PopupMenu1, "N4", "享受折扣");
  QAction* noDiscount = namedAction(PopupMenu1, "N5", "不享受折扣");
  DBGridEh1->setPopupMenu(PopupMenu1);
  // The stretch factor 1 gives the grid all the width the 180-pixel panel leaves.
  layout->addWidget(DBGridEh1, 1);

  connect(BitBtn1, &QPushButton::clicked, this, &Tmeixieleixing::BitBtn1Click);
  connect(BitBtn2, &QPushButton::clicked, this, &Tmeixieleixing::BitBtn2Click);
  connect(BitBtn3, &QPushButton::clicked, this, &Tmeixieleixing::BitBtn3Click);
  connect(BitBtn4, &QPushButton::clicked, this, &Tmeixieleixing::BitBtn4Click);
  connect(BitBtn5, &QPushButton::clicked, this, &Tmeixieleixing::BitBtn5Click);
  // 退出 rejects the dialog, which ends the modal exec in openPriceList.
  connect(BitBtn6, &QPushButton::clicked, this, &QDialog::reject);
  // Every edit of the search text runs a new query through Edit1Change.
  connect(Edit1, &QLineEdit::textChanged, this, &Tmeixieleixing::Edit1Change);
  // A double click, the pop-up's 修改 and the 修改 button all open the same editor on the current row.
  connect(DBGridEh1, &DataGrid::doubleClicked, this, &Tmeixieleixing::BitBtn2Click);
  connect(edit, &QAction::triggered, this, &Tmeixieleixing::BitBtn2Click);
  for (QAction* a : {delOne1, delOne2})
    connect(a, &QAction::triggered, this, &Tmeixieleixing::DeleteCurrentClick);
  for (QAction* a : {delAll1, delAll2})
    connect(a, &QAction::triggered, this, &Tmeixieleixing::DeleteAllClick);
  // The two discount entries share one slot and differ only in the flag they pass.
  connect(discount, &QAction::triggered, this, [this] { DiscountClick(true); });
  connect(noDiscount, &QAction::triggered, this, [this] { DiscountClick(false); });
  // Saves here, in the new-item, edit and import windows reach the list through the notice.
  app_.onChanged(this, {QStringLiteral("服装类型")}, [this] { reload(); });
}

void Tmeixieleixing::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  // The search is reset and the list loaded only when shownByProgram accepts this show event.
  if (!shownByProgram(this, e)) return;
  // The blocker stops clear() from emitting textChanged, so Edit1Change does not run a query
  // before the explicit full load below.
  const QSignalBlocker block(Edit1);
  Edit1->clear();
  Values values;
  const QString sql = priceListSql(QString(), &values);
  load(sql, values);
}

// The statement and values are stored before loading, so reload reruns the search that is
// currently shown.
void Tmeixieleixing::load(const QString& sql, const QVariantList& values) {
  sql_ = sql;
  values_ = values;
  DBGridEh1->load(app_.db(), sql, values);
}

void Tmeixieleixing::reload() {
  // The grid is reloaded with the stored search and the row whose id matches the current one is
  // kept selected.
  reloadKeepingRow(*DBGridEh1, app_.db(), sql_, values_, QStringLiteral("id"));
}

void Tmeixieleixing::Edit1Change() {
  Values values;
  const QString sql = priceListSql(Edit1->text(), &values);
  load(sql, values);
}

// Loads the same full list as on show, but the search box keeps whatever text it holds.
void Tmeixieleixing::BitBtn5Click() {
  Values values;
  const QString sql = priceListSql(QString(), &values);
  load(sql, values);
}

void Tmeixieleixing::BitBtn1Click() {
  // The new-item window is built for each click as a child of this dialog and is destroyed when
  // exec returns.
  Txinxiangmu dlg(app_, this);
  app_.dialogs().exec(dlg);
}

void Tmeixieleixing::BitBtn2Click() {
  const QVariant id = DBGridEh1->value(QStringLiteral("id"));
  // With no current row the id is invalid and nothing opens.
  if (!id.isValid()) return;
  // The editor is the app's shared instance rather than a new one, so ItemId is overwritten before
  // each run.
  auto& dlg = app_.form<Txiugaileixing>();
  dlg.ItemId = id.toLongLong();
  app_.dialogs().exec(dlg);
}

void Tmeixieleixing::BitBtn3Click() {
  Tdaoru1 dlg(app_, this);
  app_.dialogs().exec(dlg);
}

void Tmeixieleixing::BitBtn4Click() {
  // When RequireAdministrator refuses, nothing is exported.
  if (!RequireAdministrator(
          app_, this, QStringLiteral("只有系统管理员有导出数据的权限！请用系统管理员身份登陆后进行操作！")))
    return;
  ExportGrid(app_.dialogs(), this, *DBGridEh1, QStringLiteral("服务项目-价格列表"));
}

void Tmeixieleixing::DeleteCurrentClick() {
  // The administrator check comes first, so a non-administrator is refused even when no row is
  // selected.
  if (!RequireAdministrator(app_, this, QString::fromUtf8(kDeleteRefusal))) return;
  const QVariant id = DBGridEh1->value(QStringLiteral("id"));
  if (!id.isValid()) return;
  if (!app_.dialogs().okCancel(
          this, QStringLiteral("确实删除该服务项目-物品名称-价格？该操作不可恢复！请谨慎操作！"),
          QStringLiteral("提示")))
    return;
  try {
    // On success nothing is shown and nothing is reloaded here; a DbError shows its text instead.
    deletePriceItem(app_.db(), id.toLongLong());
  } catch (const DbError& e) {
    showError(app_.dialogs(), this, e.text());
    return;
  }
}

void Tmeixieleixing::DeleteAllClick() {
  if (!RequireAdministrator(app_, this, QString::fromUtf8(kDeleteRefusal))) return;
  // Unlike the single delete, this needs no current row and asks through ConfirmThreeTimes with
  // kAskPrefixes.
  if (!ConfirmThreeTimes(app_, this,
                         QStringLiteral("确实删除全部服务项目-物品名称-价格？该操作不可恢复！请谨慎操作！"),
                         QStringLiteral("提示"), kAskPrefixes))
    return;
  try {
    deleteAllPriceItems(app_.db());
  } catch (const DbError& e) {
    showError(app_.dialogs(), this, e.text());
    return;
  }
  // Reached only when the delete raised no DbError.
  ShowInfoAutoClose(app_, this, QStringLiteral("删除全部服务项目-物品名称-价格成功！"));
}

// Has no administrator check, unlike the deletes and the export, and it is silent on success.
void Tmeixieleixing::DiscountClick(bool discount) {
  const QVariant id = DBGridEh1->value(QStringLiteral("id"));
  if (!id.isValid()) return;
  try {
    setPriceItemDiscount(app_.db(), id.toLongLong(), discount);
  } catch (const DbError& e) {
    showError(app_.dialogs(), this, e.text());
    return;
  }
}

void openPriceList(App& app) {
  // Built without a parent, run modally and destroyed when exec returns.
  Tmeixieleixing dlg(app);
  app.dialogs().exec(dlg);
}

}  // namespace yl
