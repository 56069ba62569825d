/*
 * The member list window, built in code, with a button bar, a quick filter and the member grid.
 * Each load remembers its SQL and bound values in sql_ and values_, so that reload, which runs on
 * every change announced for 会员信息, repeats the query on screen and keeps the current row by rid.
 * Typing in the filter box requeries on each change, while changing the field only swaps the "="
 * or "包含" label. Editing picks the count-card or ordinary member window by type. Deleting needs an
 * administrator and three confirmations. Add and recharge are handed to named items, and the
 * message actions go to the membersms helpers. Single-member messages depend on permission 10,
 * which is read at each showing.
 */
#include "members/xinhuiyuanfrm.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSqlRecord>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

#include "members/memberfile.h"
#include "members/membersms.h"
#include "members/xiugaihuiyuanfrm.h"
#include "members/xiugaijicihuiyuanfrm.h"
#include "platform/app.h"
#include "platform/datagrid.h"
#include "platform/errors.h"
#include "platform/formparts.h"
#include "platform/gridexport.h"
#include "platform/showing.h"
#include "shell/mainfrm.h"
#include "shell/operators.h"
#include "shell/permissions.h"
#include "shell/procedures.h"
#include "shell/windows.h"

namespace yl {

Txinhuiyuan::Txinhuiyuan(App& app, QWidget* parent) : QWidget(parent), app_(app) {
  setObjectName(QStringLiteral("Txinhuiyuan"));
  setWindowTitle(caption());
  auto* outer = new QVBoxLayout(this);
  auto* top = new QHBoxLayout();

  // The buttons sit in a panel at the top left, and the quick filter follows to its right.
  GroupBox1 = navPanel(this);
  auto* nav = new QHBoxLayout(GroupBox1);
  BitBtn5 = navButton(GroupBox1, "BitBtn5", "新增会员");
  BitBtn1 = navButton(GroupBox1, "BitBtn1", "修改会员");
  BitBtn2 = navButton(GroupBox1, "BitBtn2", "删除会员");
  BitBtn3 = navButton(GroupBox1, "BitBtn3", "导出到EXCEL");
  BitBtn6 = navButton(GroupBox1, "BitBtn6", "会员充值/充次");
  PopupMenu2 = namedMenu(this, "PopupMenu2");
  RzMenuButton1 = menuButton(GroupBox1, "RzMenuButton1", "发送短信", PopupMenu2);
  RzMenuButton1->setMinimumSize(100, 30);
  // The single-message entries are kept as members so that showEvent can enable or disable both of
  // them.
  singleSmsButton = namedAction(PopupMenu2, "N6", "单个会员发送短信");
  QAction* mass2 = namedAction(PopupMenu2, "N7", "多个会员群发短信");
  PopupMenu2->addSeparator();
  QAction* remind2 = namedAction(PopupMenu2, "N8", "发送提醒充值短信");
  BitBtn4 = navButton(GroupBox1, "BitBtn4", "退出");
  for (QWidget* w :
       std::initializer_list<QWidget*>{BitBtn5, BitBtn1, BitBtn2, BitBtn3, BitBtn6, RzMenuButton1, BitBtn4})
    nav->addWidget(w);
  top->addWidget(GroupBox1);

  GroupBox2 = new QGroupBox(QStringLiteral("快速筛选"), this);
  GroupBox2->setObjectName(QStringLiteral("GroupBox2"));
  auto* filter = new QHBoxLayout(GroupBox2);
  ComboBox1 = new QComboBox(GroupBox2);
  ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
  ComboBox1->setSizeAdjustPolicy(QComboBox::AdjustToContents);
  ComboBox1->setMinimumWidth(100);
  // The label reads "=" for the first field and "包含" for the others; see ComboBox1Change.
  Label1 = new QLabel(QStringLiteral("="), GroupBox2);
  Label1->setObjectName(QStringLiteral("Label1"));
  Label1->setMinimumWidth(30);
  Label1->setAlignment(Qt::AlignCenter);
  Edit1 = new QLineEdit(GroupBox2);
  Edit1->setObjectName(QStringLiteral("Edit1"));
  Edit1->setMinimumWidth(140);
  // This button clears nothing in the filter boxes; it only loads every member.
  BitBtn7 = navButton(GroupBox2, "BitBtn7", "显示全部会员");
  filter->addWidget(ComboBox1);
  filter->addWidget(Label1);
  filter->addWidget(Edit1);
  filter->addWidget(BitBtn7);
  top->addWidget(GroupBox2);
  top->addStretch();
  outer->addLayout(top);

  DBGridEh1 = new DataGrid(this);
  DBGridEh1->setObjectName(QStringLiteral("DBGridEh1"));
  // Footers: a label under the card number, the member count under the name, and the sums of
  // balance or uses and of points under their columns.
  DBGridEh1->setColumns({
      GridColumn(QStringLiteral("会员卡号"), QStringLiteral("会员卡号"), 90)
          .label(QStringLiteral("合计会员人数")),
      GridColumn(QStringLiteral("会员姓名"), QStringLiteral("会员姓名"), 80).count(),
      GridColumn(QStringLiteral("身份证号"), QStringLiteral("身份证号"), 100),
      GridColumn(QStringLiteral("联系电话"), QStringLiteral("联系电话"), 100),
      GridColumn(QStringLiteral("地址"), QStringLiteral("地址"), 140),
      GridColumn(QStringLiteral("会员类型"), QStringLiteral("会员类型"), 65),
      GridColumn(QStringLiteral("折扣"), QStringLiteral("前台营业折扣"), 90),
      GridColumn(QStringLiteral("商品折扣"), QStringLiteral("商品销售折扣"), 90),
      GridColumn(QStringLiteral("起用日期"), QStringLiteral("起用日期"), 100)
          .label(QStringLiteral("总金额/次数/积分")),
      GridColumn(QStringLiteral("卡内金额"), QStringLiteral("卡内金额/次数"), 100).sum(),
      GridColumn(QStringLiteral("积分"), QStringLiteral("积分"), 70).sum(),
      GridColumn(QStringLiteral("介绍人"), QStringLiteral("介绍人"), 70),
  });
  DBGridEh1->setRowSelect(true);
  DBGridEh1->setHint(QStringLiteral("单击列头可实现排序"));
  DBGridEh1->setFooterColor(QColor(Qt::yellow));
  DBGridEh1->setDialogs(&app.dialogs());
  PopupMenu1 = namedMenu(this, "PopupMenu1");
  QAction* edit = namedAction(PopupMenu1, "N1", "修改会员");
  QAction* del = namedAction(PopupMenu1, "N2", "删除会员");
  PopupMenu1->addSeparator();
  singleSmsPopup = namedAction(PopupMenu1, "N3", "单个会员发送短信");
  QAction* mass1 = namedAction(PopupMenu1, "N4", "多个会员群发短信");
  PopupMenu1->addSeparator();
  QAction* remind1 = namedAction(PopupMenu1, "N5", "发送提醒充值短信");
  DBGridEh1->setPopupMenu(PopupMenu1);
  outer->addWidget(DBGridEh1, 1);

  connect(BitBtn1, &QPushButton::clicked, this, &Txinhuiyuan::BitBtn1Click);
  connect(BitBtn2, &QPushButton::clicked, this, &Txinhuiyuan::BitBtn2Click);
  connect(BitBtn3, &QPushButton::clicked, this, &Txinhuiyuan::BitBtn3Click);
  connect(BitBtn4, &QPushButton::clicked, this, [this] { closeWindow(this); });
  connect(BitBtn5, &QPushButton::clicked, this, &Txinhuiyuan::BitBtn5Click);
  connect(BitBtn6, &QPushButton::clicked, this, &Txinhuiyuan::BitBtn6Click);
  connect(BitBtn7, &QPushButton::clicked, this, &Txinhuiyuan::BitBtn7Click);
  // A new field only changes the label; the list is requeried on the next edit of the text.
  connect(ComboBox1, &QComboBox::currentTextChanged, this, &Txinhuiyuan::ComboBox1Change);
  // Every keystroke runs a new query with the current field and text.
  connect(Edit1, &QLineEdit::textChanged, this, &Txinhuiyuan::Edit1Change);
  // A double-click on a row edits it just as the button does.
  connect(DBGridEh1, &DataGrid::doubleClicked, this, &Txinhuiyuan::BitBtn1Click);
  connect(edit, &QAction::triggered, this, &Txinhuiyuan::BitBtn1Click);
  connect(del, &QAction::triggered, this, &Txinhuiyuan::BitBtn2Click);
  // Both single-message actions share one slot, which checks the permission again.
  for (QAction* a : {singleSmsPopup, singleSmsButton})
    connect(a, &QAction::triggered, this, &Txinhuiyuan::SingleSmsClick);
  for (QAction* a : {mass1, mass2}) connect(a, &QAction::triggered, this, &Txinhuiyuan::MassSmsClick);
  for (QAction* a : {remind1, remind2}) connect(a, &QAction::triggered, this, &Txinhuiyuan::ReminderSmsClick);
  // Card issue, recharge, the edits, imports, loss and every other change of a member show
  // here at once, under the filter the list shows.
  app_.onChanged(this, {QStringLiteral("会员信息")}, [this] { reload(); });
}

void Txinhuiyuan::showEvent(QShowEvent* e) {
  QWidget::showEvent(e);
  if (!shownByProgram(this, e)) return;
  {
    // Without the blockers, clear, addItems and the text reset would fire ComboBox1Change and
    // Edit1Change and run a query for each step; BitBtn7Click then loads once.
    const QSignalBlocker b1(ComboBox1), b2(Edit1);
    ComboBox1->clear();
    ComboBox1->addItems(memberFilterFields());
    ComboBox1->setCurrentIndex(0);
    // The label is reset by hand because ComboBox1Change was blocked.
    Label1->setText(QStringLiteral("="));
    Edit1->clear();
  }
  BitBtn7Click();
  // Permission 10 (single-member messages), read afresh at each showing.
  const auto op = rows(app_.db(), operatorRow(app_.currentOperator()));
  // No operator row, or an unset flag, disables sending to a single member.
  const bool may = !op.empty() && permissionFlagSet(op.front().value(QStringLiteral("10")));
  singleSmsButton->setEnabled(may);
  singleSmsPopup->setEnabled(may);
}

void Txinhuiyuan::load(const QString& sql, const Values& values) {
  // Kept so that reload can repeat exactly this query with these values.
  sql_ = sql;
  values_ = values;
  // The grid makes the first member the current one and shows the first screen while it
  // reads the rest (asking for its row count here would read every member first).
  DBGridEh1->load(app_.db(), sql, values);
}

void Txinhuiyuan::reload() {
  // A change announced before the first load has no query to repeat.
  if (sql_.isEmpty()) return;
  reloadKeepingRow(*DBGridEh1, app_.db(), sql_, values_, QStringLiteral("rid"));
}

void Txinhuiyuan::BitBtn7Click() {
  showEveryMember();
}

void Txinhuiyuan::showEveryMember() {
  const BoundQuery q = memberListQuery();
  load(q.sql, q.values);
}

void Txinhuiyuan::ComboBox1Change() {
  // Index 0 is matched exactly and the other fields by substring; an empty box (-1) also shows
  // "=".
  Label1->setText(ComboBox1->currentIndex() <= 0 ? QStringLiteral("=") : QStringLiteral("包含"));
}

void Txinhuiyuan::Edit1Change() {
  const BoundQuery q = memberListQuery(ComboBox1->currentText(), Edit1->text());
  load(q.sql, q.values);
}

void Txinhuiyuan::BitBtn1Click() {
  if (DBGridEh1->currentRow() < 0) return;
  const QString card = DBGridEh1->value(QStringLiteral("会员卡号")).toString();
  // Count-card members have their own edit window; both are the app's shared forms behind one base
  // class.
  const bool countCard = DBGridEh1->value(QStringLiteral("会员类型")).toString().trimmed() == kCountCardType;
  MemberEditWindow& dlg = countCard ? static_cast<MemberEditWindow&>(app_.form<Txiugaijicihuiyuan>())
                                    : static_cast<MemberEditWindow&>(app_.form<Txiugaihuiyuan>());
  // The card is set before exec so the window loads that member when shown.
  dlg.Card = card;
  app_.dialogs().exec(dlg);
}

void Txinhuiyuan::BitBtn2Click() {
  // Non-administrators are stopped before any row is read or any question is asked.
  if (!RequireAdministrator(app_, this,
                            QStringLiteral("只有系统管理员有此权限！请用系统管理员身份登陆后进行操作！")))
    return;
  // The member chosen now is the one deleted, whatever the list shows after the questions.
  const QVariant rid = DBGridEh1->currentRow() >= 0 ? DBGridEh1->value(QStringLiteral("rid")) : QVariant();
  const QVariant card =
      DBGridEh1->currentRow() >= 0 ? DBGridEh1->value(QStringLiteral("会员卡号")) : QVariant();
  if (!ConfirmThreeTimes(
          app_, this,
          QStringLiteral("确实要删除当前会员？该操作不可恢复，注意：该会员删除后，与该会员卡号有关的"
                         "历史记录都将被删除，请仔细核对！"),
          QStringLiteral("删除提醒"), kDeleteMemberPrefixes))
    return;
  // With no current row the questions are answered for nothing and no delete is made.
  if (!rid.isValid()) return;
  std::optional<DeletedMember> deleted;
  try {
    // Returns nothing when no member with this rid was there to delete.
    deleted = deleteMember(app_.db(), rid.toLongLong(), card, app_.currentOperator(), app_.clock().now());
  } catch (const DbError& e) {
    showError(app_.dialogs(), this, e.text());
    return;
  }
  if (!deleted) {
    // Deleted meanwhile elsewhere, perhaps by another copy of the program: this save wrote
    // nothing, so the connection announces nothing; the lists are told here to show it gone.
    app_.notifyChanged(memberTables());
    app_.dialogs().message(this, QStringLiteral("该卡号不存在！"), QStringLiteral("提示"), Icon::Error);
    return;
  }
  // The list is not reloaded here; the delete's announced change of 会员信息 triggers reload.
  ShowInfoAutoClose(app_, this, QStringLiteral("该会员卡信息及与之相关的历史记录删除成功！"));
}

void Txinhuiyuan::BitBtn3Click() {
  ExportGrid(app_.dialogs(), this, *DBGridEh1, QStringLiteral("会员档案"));
}

void Txinhuiyuan::BitBtn5Click() {
  // Adding a member is handed to the item named N30 instead of opening a window here.
  clickItem(app_, QStringLiteral("N30"));
}

void Txinhuiyuan::BitBtn6Click() {
  // Recharging is handed in the same way to the item named N15.
  clickItem(app_, QStringLiteral("N15"));
}

void Txinhuiyuan::SingleSmsClick() {
  // The menu-button action shares this slot; both actions are enabled together in showEvent, so
  // checking one covers both.
  if (!singleSmsPopup->isEnabled()) return;
  // With no current row an empty name and phone are passed on.
  const bool any = DBGridEh1->currentRow() >= 0;
  const QString name = any ? DBGridEh1->value(QStringLiteral("会员姓名")).toString() : QString();
  const QString phone = any ? DBGridEh1->value(QStringLiteral("联系电话")).toString() : QString();
  sendToOneMember(app_, this, name, phone);
}

void Txinhuiyuan::MassSmsClick() {
  // Sending to many members works from no row and needs no permission check here.
  sendToManyMembers(app_, this);
}

void Txinhuiyuan::ReminderSmsClick() {
  sendLowBalanceReminder(app_, this);
}

}  // namespace yl
