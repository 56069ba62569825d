/*
 * Lists one material journal, either stock-ins or issues, chosen by the MaterialJournal values
 * passed in. The constructor builds the date-range box, the name pick list, the buttons and the
 * grid; its columns and texts come from that struct. Each show resets the filters to today with
 * all dates checked, fills the names, and runs 查询. Deleting a row needs an administrator and three
 * confirmations. Afterwards the issue journal runs the query again, and the stock-in journal drops
 * just that row. The two subclasses only supply their texts and flags.
 */
#include "stock/yongliaochaxunfrm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

#include "core/sql.h"
#include "platform/app.h"
#include "platform/datagrid.h"
#include "platform/daterangebox.h"
#include "platform/errors.h"
#include "platform/filter.h"
#include "platform/gridexport.h"
#include "platform/showing.h"
#include "shell/procedures.h"
#include "stock/materials.h"

namespace yl {

namespace {

// The pick list's first entry; choosing it applies no name condition.
const char* const kAllMaterials = "全部用料名称";

// Three OK/Cancel questions, each with its own text and title; any Cancel stops.
bool askThreeTimes(App& app, QWidget* owner, const QStringList& texts, const QStringList& titles) {
  // Each question uses the title at the same index; a missing title gives an empty one through
  // QStringList::value.
  for (int i = 0; i < texts.size(); ++i)
    if (!app.dialogs().okCancel(owner, texts[i], titles.value(i), Icon::Question)) return false;
  return true;
}

// Stock-in grid: quantity and total cost are summed in the footer, and the name column's footer
// shows 合计.
std::vector<GridColumn> stockInColumns() {
  return {
      GridColumn(QStringLiteral("用料名称"), QStringLiteral("用料名称"), 150).label(QStringLiteral("合计")),
      GridColumn(QStringLiteral("单位"), QStringLiteral("单位"), 60),
      GridColumn(QStringLiteral("数量"), QStringLiteral("数量"), 70).sum(),
      GridColumn(QStringLiteral("进价"), QStringLiteral("进价"), 70),
      GridColumn(QStringLiteral("总进价"), QStringLiteral("总进价"), 80).sum(),
      GridColumn(QStringLiteral("日期"), QStringLiteral("日期"), 90),
      GridColumn(QStringLiteral("经手人"), QStringLiteral("经手人"), 70),
      GridColumn(QStringLiteral("备注"), QStringLiteral("备注"), 150),
  };
}

// Issue grid: like the stock-in grid but with a time column and the entry time, and with cost
// shown before quantity.
std::vector<GridColumn> issueColumns() {
  return {
      GridColumn(QStringLiteral("用料名称"), QStringLiteral("用料名称"), 150).label(QStringLiteral("合计")),
      GridColumn(QStringLiteral("单位"), QStringLiteral("单位"), 60),
      GridColumn(QStringLiteral("进价"), QStringLiteral("进价"), 70),
      GridColumn(QStringLiteral("数量"), QStringLiteral("数量"), 70).sum(),
      GridColumn(QStringLiteral("总进价"), QStringLiteral("总进价"), 80).sum(),
      GridColumn(QStringLiteral("备注"), QStringLiteral("备注"), 120),
      GridColumn(QStringLiteral("日期"), QStringLiteral("日期"), 90),
      GridColumn(QStringLiteral("时间"), QStringLiteral("时间"), 70),
      GridColumn(QStringLiteral("经手人"), QStringLiteral("经手人"), 70),
      GridColumn(QStringLiteral("备注3"), QStringLiteral("录入时间"), 140),
  };
}

}  // namespace

MaterialJournalQuery::MaterialJournalQuery(App& app, MaterialJournal journal, const QString& caption,
                                           QWidget* parent)
    : QDialog(parent), app_(app), journal_(std::move(journal)) {
  setWindowTitle(caption);
  resize(1000, 600);
  auto* layout = new QVBoxLayout(this);

  auto* bar = new QHBoxLayout();
  // The box supplies the from and to dates and the all-dates check box, which are kept as the
  // three filter widgets.
  const DateRangeBox range = dateRangeBox(this, QStringLiteral("日期条件"), QStringLiteral("从"), true);
  DateTimePicker1 = range.from;
  DateTimePicker2 = range.to;
  CheckBox1 = range.all;
  bar->addWidget(range.box);
  auto* names = new QGroupBox(QStringLiteral("用料名称"), this);
  names->setObjectName(QStringLiteral("GroupBox3"));
  auto* namesLayout = new QHBoxLayout(names);
  ComboBox1 = new QComboBox(names);
  ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
  ComboBox1->setMinimumWidth(150);
  namesLayout->addWidget(ComboBox1);
  bar->addWidget(names);
  BitBtn1 = new QPushButton(QStringLiteral("查询"), this);
  BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
  BitBtn2 = new QPushButton(journal_.deleteText, this);
  BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
  BitBtn3 = new QPushButton(QStringLiteral("导出到EXCEL"), this);
  BitBtn3->setObjectName(QStringLiteral("BitBtn3"));
  BitBtn4 = new QPushButton(QStringLiteral("退出"), this);
  BitBtn4->setObjectName(QStringLiteral("BitBtn4"));
  for (QPushButton* b : {BitBtn1, BitBtn2, BitBtn3, BitBtn4}) {
    b->setMinimumHeight(30);
    bar->addWidget(b);
  }
  bar->addStretch();
  layout->addLayout(bar);

  GroupBox2 = new QGroupBox(journal_.gridTitle, this);
  GroupBox2->setObjectName(QStringLiteral("GroupBox2"));
  auto* gridLayout = new QVBoxLayout(GroupBox2);
  DBGridEh1 = new DataGrid(GroupBox2);
  DBGridEh1->setObjectName(QStringLiteral("DBGridEh1"));
  // journal_.issue alone chooses between the two column sets; kind() uses the same flag to choose
  // the query.
  DBGridEh1->setColumns(journal_.issue ? issueColumns() : stockInColumns());
  DBGridEh1->setRowSelect(true);
  DBGridEh1->setDialogs(&app.dialogs());
  // The hint appears only when a double-click exports, so the stock-in grid shows none.
  if (journal_.exportOnDoubleClick) DBGridEh1->setHint(QStringLiteral("双击表格可导出到EXCEL"));
  gridLayout->addWidget(DBGridEh1);
  layout->addWidget(GroupBox2, 1);

  PopupMenu1 = new QMenu(this);
  PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
  QAction* del = PopupMenu1->addAction(journal_.popupText);
  del->setObjectName(QStringLiteral("N1"));
  DBGridEh1->setPopupMenu(PopupMenu1);

  connect(BitBtn1, &QPushButton::clicked, this, &MaterialJournalQuery::BitBtn1Click);
  connect(BitBtn2, &QPushButton::clicked, this, &MaterialJournalQuery::BitBtn2Click);
  connect(BitBtn3, &QPushButton::clicked, this, &MaterialJournalQuery::BitBtn3Click);
  connect(BitBtn4, &QPushButton::clicked, this, &QDialog::reject);
  // The pop-up entry runs the same delete as the button, including its administrator check.
  connect(del, &QAction::triggered, this, &MaterialJournalQuery::BitBtn2Click);
  if (journal_.exportOnDoubleClick)
    connect(DBGridEh1, &DataGrid::doubleClicked, this, &MaterialJournalQuery::BitBtn3Click);
}

void MaterialJournalQuery::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  if (!shownByProgram(this, e)) return;
  const QDate today = app_.clock().today();
  DateTimePicker1->setDate(today);
  DateTimePicker2->setDate(today);
  // All dates are checked on show, so the first query lists the whole journal whatever the two
  // pickers hold.
  CheckBox1->setChecked(true);
  // Names come from this journal's own kind, after the 全部用料名称 entry.
  fillPickList(ComboBox1, QString::fromUtf8(kAllMaterials), rows(app_.db(), materialNamesIn(kind())));
  BitBtn1Click();
}

void MaterialJournalQuery::BitBtn1Click() {
  QueryFilter f;
  f.dateRange(QStringLiteral("日期"), DateTimePicker1, DateTimePicker2, CheckBox1);
  // Any name but the first entry is compared, an empty one too (an edit may empty a name).
  f.pickEntryOrText(QStringList{QStringLiteral("用料名称")}, ComboBox1);
  // The query is built for this journal's kind and carries its bound values; load runs it against
  // the database.
  const BoundQuery q = materialJournalRows(kind(), f);
  DBGridEh1->load(app_.db(), q.sql, q.values);
}

void MaterialJournalQuery::BitBtn2Click() {
  if (!RequireAdministrator(
          app_, this, QStringLiteral("只有系统管理员有删除权限！请用系统管理员身份登陆后进行删除操作！")))
    return;
  // The row the operator picked, taken before the questions.
  const int row = DBGridEh1->currentRow();
  // The row is identified by its rid, together with the shown fields the delete functions take.
  const ShownRow shown = DBGridEh1->shownRow(QStringLiteral("rid"), materialJournalShownFields());
  // With no current row the key is invalid, and the delete ends without a message.
  if (!shown.key.isValid()) return;
  // The first question is asked as is; the second and third put kPreventPrefixes' two prefixes in
  // front of the repeated text.
  const QStringList texts = {journal_.question, kPreventPrefixes.second + journal_.repeated,
                             kPreventPrefixes.third + journal_.repeated};
  if (!askThreeTimes(app_, this, texts,
                     {QStringLiteral("提示"), QStringLiteral("再次核对"), QStringLiteral("第三次核对")}))
    return;
  bool moved = false;
  try {
    // moved reports whether a stock row was changed. When false, the material no longer exists and
    // the no-stock message is shown.
    moved = journal_.issue ? deleteMaterialIssueRecord(app_.db(), shown)
                           : deleteMaterialStockInRecord(app_.db(), shown);
  } catch (const DbError& e) {
    showError(app_.dialogs(), this, e.text());
    return;
  }
  app_.dialogs().message(this, moved ? journal_.deletedText : journal_.deletedNoStockText,
                         QStringLiteral("提示"), Icon::Information);
  if (journal_.queryAfterDelete) {
    BitBtn1Click();
  } else {
    // The deleted row leaves the list without a new query: rows another copy of the program
    // added since, or filter boxes changed since 查询, do not change what is listed.
    DBGridEh1->removeRow(row);
  }
}

void MaterialJournalQuery::BitBtn3Click() {
  // Export is for administrators only, in both journals.
  if (!RequireAdministrator(app_, this, journal_.exportRefusal)) return;
  ExportGrid(app_.dialogs(), this, *DBGridEh1, journal_.exportName);
}

// Stock-in journal: no export on double-click, the stock-in kind, and the deleted row is removed
// from the grid without a new query.
Tyongliaorukuchaxun::Tyongliaorukuchaxun(App& app, QWidget* parent)
    : MaterialJournalQuery(
          app,
          {QStringLiteral("用料入库明细"), QStringLiteral("删除入库记录"), QStringLiteral("删除商品入库记录"),
           QStringLiteral("确实删除该条用料入库历史记录？该操作不可恢复！"),
           QStringLiteral("确实要删除该条用料入库历史记录？该操作不可恢复！"),
           QStringLiteral("用料入库记录删除成功！该用料库存相应改动成功！"),
           QStringLiteral("用料入库记录删除成功！该用料已经不存在，库存没有改动！"),
           QStringLiteral("只有系统管理员有导出数据的权限！请用系统管理员身份登陆后进行操作！"),
           QStringLiteral("用料入库历史记录"), false, false, false},
          caption(), parent) {
  setObjectName(QStringLiteral("Tyongliaorukuchaxun"));
}

// Issue journal: export on double-click, the issue kind, and a new query after each delete. Both
// delete messages are the same text.
Tyongliaozhichuchaxun::Tyongliaozhichuchaxun(App& app, QWidget* parent)
    : MaterialJournalQuery(
          app,
          {QStringLiteral("用料支出明细"), QStringLiteral("删除用料支出记录"),
           QStringLiteral("删除用料支出记录"),
           QStringLiteral("确实删除该条用料支出历史记录？该操作不可恢复！"),
           QStringLiteral("确实要删除该条用料支出历史记录？该操作不可恢复！"),
           QStringLiteral("用料支出记录删除成功！"), QStringLiteral("用料支出记录删除成功！"),
           QStringLiteral("只有系统管理员有此权限！请用系统管理员身份登陆后进行操作！"),
           QStringLiteral("用料支出历史记录"), true, true, true},
          caption(), parent) {
  setObjectName(QStringLiteral("Tyongliaozhichuchaxun"));
}

}  // namespace yl
