/*
 * Runs the goods sale window. The operator picks a member by card, or a walk-in customer by name
 * and phone, fills sale lines in a string grid from the stock, and saves. recompute keeps the
 * amounts, totals, discount and points in step; it is driven by the grid's cell signals and the
 * discount box. 保存 hands runSave its steps: checkSale reads and validates everything into one
 * PendingSale, and bookSale writes it in a transaction. textCustomer and printSale then use that
 * same PendingSale and the SaleNumber that bookSale stored. eventFilter and the application's
 * focusChanged signal handle Enter and focus, so a member's lines cannot be entered before a card
 * is loaded.
 */
#include "stock/peijianxiaoshoufrm.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QSqlRecord>
#include <QTableWidget>
#include <QVBoxLayout>

#include "core/numbers.h"
#include "counter/cardpayment.h"
#include "members/cardrules.h"
#include "members/membertypes.h"
#include "platform/app.h"
#include "platform/datagrid.h"
#include "platform/errors.h"
#include "platform/formparts.h"
#include "platform/keys.h"
#include "platform/linklabel.h"
#include "platform/radiogroup.h"
#include "platform/report.h"
#include "platform/savesteps.h"
#include "platform/showing.h"
#include "platform/stringgrid.h"
#include "shell/duanxinfrm.h"
#include "shell/printslip.h"
#include "shell/procedures.h"
#include "stock/goods.h"
#include "stock/goodsqueries.h"
#include "stock/goodsui.h"

namespace yl {

namespace {

const QString kTitle = QStringLiteral("提示");
const QString kCountCard = QStringLiteral("对不起！计次会员不可以用会员卡购买商品！");
const QString kUnknownCard =
    QStringLiteral("卡号不正确！请用刷卡机直接刷卡或者用键盘输入正确的卡号后敲一下回车键！");

// The card payment's texts as the goods sale words them; it has no notice before the top-up.
CardPaymentTexts saleTexts() {
  CardPaymentTexts t;
  t.noCard.clear();  // an empty card number is refused as an unknown one
  t.unknownCard = kUnknownCard;
  t.countCardForMoney = kCountCard;
  t.verificationCancelled = QStringLiteral("下边进行密码验证设置，设置后请重新提交保存商品销售单！");
  t.moneyShortNotice = false;
  return t;
}

QLineEdit* readOnlyEdit(QWidget* parent, const char* name) {
  QLineEdit* e = namedEdit(parent, name);
  e->setReadOnly(true);
  return e;
}

}  // namespace

Tpeijianxiaoshou::Tpeijianxiaoshou(App& app, QWidget* parent) : QDialog(parent), app_(app) {
  setObjectName(QStringLiteral("Tpeijianxiaoshou"));
  setWindowTitle(caption());
  resize(1200, 700);
  auto* outer = new QVBoxLayout(this);

  // ---- customer ----
  auto* top = new QHBoxLayout;
  auto* customer = new QVBoxLayout;
  RzRadioGroup1 = new RadioGroup(this);
  RzRadioGroup1->setObjectName(QStringLiteral("RzRadioGroup1"));
  RzRadioGroup1->setTitle(QStringLiteral("顾客类型"));
  RzRadioGroup1->setItems({QStringLiteral("会员"), QStringLiteral("散客")});
  RzRadioGroup1->setColumns(2);
  customer->addWidget(RzRadioGroup1);
  GroupBox1 = new QGroupBox(QStringLiteral("会员信息"), this);
  GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
  auto* memberGrid = new QGridLayout(GroupBox1);
  Edit3 = namedEdit(GroupBox1, "Edit3");
  Edit5 = readOnlyEdit(GroupBox1, "Edit5");
  Edit10 = namedEdit(GroupBox1, "Edit10");
  Edit9 = namedEdit(GroupBox1, "Edit9");
  addFieldRow(memberGrid, QStringLiteral("卡号"), Edit3);
  auto* prompt = new QLabel(QStringLiteral("请刷卡或者输入卡号后回车！"), GroupBox1);
  prompt->setStyleSheet(QStringLiteral("color: red;"));
  memberGrid->addWidget(prompt, memberGrid->rowCount(), 1);
  addFieldRow(memberGrid, QStringLiteral("卡内金额"), Edit5);
  addFieldRow(memberGrid, QStringLiteral("会员类型"), Edit10);
  addFieldRow(memberGrid, QStringLiteral("地   址"), Edit9);
  customer->addWidget(GroupBox1);
  top->addLayout(customer);

  auto* person = new QGridLayout;
  Edit4 = namedEdit(this, "Edit4");
  Edit6 = namedEdit(this, "Edit6");
  DateTimePicker1 = dateBox(this, "DateTimePicker1");
  addFieldRow(person, QStringLiteral("顾客姓名"), Edit4);
  addFieldRow(person, QStringLiteral("顾客电话"), Edit6);
  addFieldRow(person, QStringLiteral("销售日期"), DateTimePicker1);
  auto* personBox = new QVBoxLayout;
  personBox->addLayout(person);
  personBox->addStretch();
  top->addLayout(personBox);

  // Builds one fuzzy finder: a group with a "包含" box, a close button and a row-selecting result
  // grid. The reference parameters receive the new widgets, so each of the two calls fills its own
  // members.
  auto finder = [this](QGroupBox*& box, const char* boxName, const QString& title, const QString& label,
                       QLineEdit*& edit, const char* editName, DataGrid*& grid, const char* gridName,
                       const QString& hint, QPushButton*& close, const char* closeName) {
    box = new QGroupBox(title, this);
    box->setObjectName(QString::fromLatin1(boxName));
    auto* l = new QVBoxLayout(box);
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(label, box));
    row->addWidget(new QLabel(QStringLiteral("包含"), box));
    edit = namedEdit(box, editName);
    row->addWidget(edit, 1);
    close = goodsButton(box, closeName, QStringLiteral("关闭"));
    row->addWidget(close);
    l->addLayout(row);
    grid = new DataGrid(box);
    grid->setObjectName(QString::fromLatin1(gridName));
    grid->setRowSelect(true);
    grid->setHint(hint);
    l->addWidget(grid, 1);
  };
  finder(GroupBox4, "GroupBox4", QStringLiteral("模糊查找会员"), QStringLiteral("卡号、姓名、电话"), Edit7,
         "Edit7", DBGridEh2, "DBGridEh2", QStringLiteral("请双击选中的会员"), BitBtn4, "BitBtn4");
  DBGridEh2->setColumns({GridColumn(QStringLiteral("会员卡号"), QString(), 65),
                         GridColumn(QStringLiteral("会员姓名"), QString(), 60),
                         GridColumn(QStringLiteral("联系电话"), QString(), 90)});
  finder(GroupBox5, "GroupBox5", QStringLiteral("模糊查找散客"), QStringLiteral("顾客姓名、联系电话"), Edit11,
         "Edit11", DBGridEh3, "DBGridEh3", QStringLiteral("请双击选中的散客"), BitBtn5, "BitBtn5");
  DBGridEh3->setColumns({GridColumn(QStringLiteral("会员姓名"), QStringLiteral("顾客姓名"), 65),
                         GridColumn(QStringLiteral("备注2"), QStringLiteral("联系电话"), 120)});
  top->addWidget(GroupBox4, 1);
  top->addWidget(GroupBox5, 1);
  outer->addLayout(top);

  // ---- lines ----
  auto* middle = new QHBoxLayout;
  AdvStringGrid1 = new StringGrid(this);
  AdvStringGrid1->setObjectName(QStringLiteral("AdvStringGrid1"));
  AdvStringGrid1->titleLabel()->hide();
  AdvStringGrid1->setGridSize(ColumnCount, kLines);
  AdvStringGrid1->setColumnTitles(
      {QStringLiteral("序号"), QStringLiteral("商品编号(条形码):回车"), QStringLiteral("商品名称(鼠标单击)"),
       QStringLiteral("单位"), QStringLiteral("库存数量"), QStringLiteral("售价"), QStringLiteral("销售数量"),
       QStringLiteral("金额"), QStringLiteral("业务员")});
  const int widths[] = {35, 175, 175, 60, 70, 70, 70, 70, 70};
  for (int c = 0; c < ColumnCount; ++c) AdvStringGrid1->setColumnWidth(c, widths[c]);
  // 库存数量 and 金额 take no typing: the stock comes from the goods row in fillLine and the amount from
  // recompute.
  AdvStringGrid1->setEditable([](int col) { return col != Stock && col != Amount; });
  // Each column from Code up to, but not including, Salesperson gets an editor hook. Price and
  // quantity editors accept signed decimals only, and every editor is watched by eventFilter so
  // that Enter runs gridEnter.
  for (int c = Code; c < Salesperson; ++c)
    AdvStringGrid1->setColumnFilter(c, [this, c](QWidget* editor) {
      if (c == Price || c == Quantity) SignedDecimalKeyFilter::install(editor);
      editor->installEventFilter(this);
    });
  // The salesperson column is a drop-down whose names a callback reads from the database when the
  // list is asked for.
  AdvStringGrid1->setDropDown(Salesperson, [this] {
    QStringList names;
    for (const QSqlRecord& r : rows(app_.db(), goodsSaleSalespeople())) names << r.value(0).toString();
    return names;
  });
  // The table itself is watched as well, so Enter on a cell that is not being edited also moves
  // the cursor.
  AdvStringGrid1->table()->installEventFilter(this);
  middle->addWidget(AdvStringGrid1, 1);

  GroupBox3 = new QGroupBox(QStringLiteral("选择商品"), this);
  GroupBox3->setObjectName(QStringLiteral("GroupBox3"));
  auto* picker = new QVBoxLayout(GroupBox3);
  auto* filterRow = new QHBoxLayout;
  filterRow->addWidget(new QLabel(QStringLiteral("快速筛选"), GroupBox3));
  filterRow->addWidget(new QLabel(QStringLiteral("商品名称包含"), GroupBox3));
  Edit2 = namedEdit(GroupBox3, "Edit2");
  filterRow->addWidget(Edit2, 1);
  BitBtn3 = goodsButton(GroupBox3, "BitBtn3", QStringLiteral("关闭"));
  filterRow->addWidget(BitBtn3);
  picker->addLayout(filterRow);
  DBGridEh1 = new DataGrid(GroupBox3);
  DBGridEh1->setObjectName(QStringLiteral("DBGridEh1"));
  DBGridEh1->setRowSelect(true);
  DBGridEh1->setHint(QStringLiteral("请双击选中的配件！"));
  DBGridEh1->setColumns({GridColumn(QStringLiteral("商品编号"), QStringLiteral("商品编号(条形码)"), 120),
                         GridColumn(QStringLiteral("商品名称"), QString(), 130),
                         GridColumn(QStringLiteral("单位"), QString(), 50),
                         GridColumn(QStringLiteral("数量"), QStringLiteral("库存数量"), 70)});
  picker->addWidget(DBGridEh1, 1);
  GroupBox3->setFixedWidth(420);
  middle->addWidget(GroupBox3);
  outer->addLayout(middle, 1);

  // ---- totals ----
  auto* bottom = new QHBoxLayout;
  Edit1 = readOnlyEdit(this, "Edit1");
  ComboBox2 = pickCombo(this, "ComboBox2");
  Edit8 = readOnlyEdit(this, "Edit8");
  Edit14 = readOnlyEdit(this, "Edit14");
  Label15 = new LinkLabel(QStringLiteral("积分"), this);
  Label15->setObjectName(QStringLiteral("Label15"));
  bottom->addWidget(new QLabel(QStringLiteral("合计金额"), this));
  bottom->addWidget(Edit1);
  bottom->addWidget(new QLabel(QStringLiteral("元"), this));
  bottom->addWidget(new QLabel(QStringLiteral("折扣"), this));
  bottom->addWidget(ComboBox2);
  bottom->addWidget(new QLabel(QStringLiteral("折后金额"), this));
  bottom->addWidget(Edit8);
  bottom->addWidget(new QLabel(QStringLiteral("元"), this));
  bottom->addWidget(Label15);
  bottom->addWidget(Edit14);
  bottom->addWidget(new QLabel(QStringLiteral("分"), this));
  bottom->addStretch();
  BitBtn1 = goodsButton(this, "BitBtn1", QStringLiteral("保存"));
  BitBtn2 = goodsButton(this, "BitBtn2", QStringLiteral("退出"));
  BitBtn1->setMinimumWidth(90);
  BitBtn2->setMinimumWidth(90);
  bottom->addWidget(BitBtn1);
  bottom->addWidget(BitBtn2);
  outer->addLayout(bottom);

  // The card box is watched for Enter and for leaving it; the two finder boxes are watched for
  // focus-in and Enter.
  for (QWidget* w :
       {static_cast<QWidget*>(Edit3), static_cast<QWidget*>(Edit7), static_cast<QWidget*>(Edit11)})
    w->installEventFilter(this);
  enterMovesTo(Edit4, Edit6);
  enterMovesTo(Edit6, BitBtn1);
  connect(RzRadioGroup1, &RadioGroup::itemIndexChanged, this, [this] { RzRadioGroup1Click(); });
  // Moving to another cell sums the lines again; this is the step showEvent relies on before
  // clearing the totals.
  connect(AdvStringGrid1, &StringGrid::cellSelected, this, [this] { recompute(); });
  // The totals follow each keystroke in a line too: at "保存" the screen shows what is booked.
  connect(AdvStringGrid1, &StringGrid::cellEdited, this, [this] { recompute(); });
  connect(AdvStringGrid1->table(), &QTableWidget::cellClicked, this, [this](int r, int c) {
    // Clicks are ignored while a member has no card. cellClicked counts rows the grid's way, which
    // puts kFixedRows rows above the table's first row.
    if (!memberWithoutCard()) cellClicked(c, r + StringGrid::kFixedRows);
  });
  // A member's lines need a card loaded first, however the grid is entered: a click, Tab, or
  // the program moving the focus there. Coming back from another window is no entering.
  connect(qApp, &QApplication::focusChanged, this, [this](QWidget* from, QWidget* to) {
    const auto inGrid = [this](QWidget* w) {
      return w && (w == AdvStringGrid1 || AdvStringGrid1->isAncestorOf(w));
    };
    // Only a move from another widget of this window into the grid is checked. Moves within the
    // grid, moves from no widget, and moves made for a walk-in or for a member with a loaded card
    // all pass.
    if (!from || from->window() != this || !inGrid(to) || inGrid(from) || !memberWithoutCard()) return;
    app_.dialogs().message(
        this,
        QStringLiteral("卡号不正确！会员卡消费请用刷卡机直接刷卡或者用键盘输入正确的卡号后敲一下回车键！"),
        kTitle, Icon::Error);
    // The card box is emptied and takes the focus back, so the operator swipes or types the card
    // again.
    Edit3->clear();
    Edit3->setFocus();
  });
  // A new discount is applied to the shown totals; discountChanged skips this while 合计金额 is still
  // empty.
  connect(ComboBox2, &QComboBox::currentTextChanged, this, [this] { discountChanged(); });
  // The goods picker reloads on every keystroke with the goods whose name matches the typed text.
  connect(Edit2, &QLineEdit::textChanged, this, [this] {
    const BoundQuery found = goodsByName(Edit2->text());
    DBGridEh1->load(app_.db(), found.sql, found.values);
  });
  connect(DBGridEh1, &DataGrid::doubleClicked, this, &Tpeijianxiaoshou::pickGoods);
  // The picker's 关闭 hides the whole 选择商品 box, while the finders' 关闭 buttons below hide only their
  // result grids.
  connect(BitBtn3, &QPushButton::clicked, GroupBox3, &QWidget::hide);
  connect(Edit7, &QLineEdit::textChanged, this, &Tpeijianxiaoshou::memberSearch);
  connect(DBGridEh2, &DataGrid::doubleClicked, this, &Tpeijianxiaoshou::pickMember);
  connect(DBGridEh2, &DataGrid::enterPressed, this, &Tpeijianxiaoshou::pickMember);
  connect(BitBtn4, &QPushButton::clicked, DBGridEh2, &QWidget::hide);
  connect(Edit11, &QLineEdit::textChanged, this, &Tpeijianxiaoshou::walkInSearch);
  connect(DBGridEh3, &DataGrid::doubleClicked, this, &Tpeijianxiaoshou::pickWalkIn);
  connect(DBGridEh3, &DataGrid::enterPressed, this, &Tpeijianxiaoshou::pickWalkIn);
  connect(BitBtn5, &QPushButton::clicked, DBGridEh3, &QWidget::hide);
  connect(Label15, &LinkLabel::clicked, this, &Tpeijianxiaoshou::Label15Click);
  connect(BitBtn1, &QPushButton::clicked, this, &Tpeijianxiaoshou::BitBtn1Click);
  // 退出 closes the window without saving anything that is on screen.
  connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
}

// Index 0 is 会员 and index 1 is 散客; any index other than 1 counts as a member.
bool Tpeijianxiaoshou::member() const {
  return RzRadioGroup1->itemIndex() != 1;
}

// An empty 卡内金额 marks a member without a card, because loadMember fills it only for a found member
// who is not a 计次会员.
bool Tpeijianxiaoshou::memberWithoutCard() const {
  return member() && Edit5->text().trimmed().isEmpty();
}

// ---- showing and customer type -------------------------------------------------------------

void Tpeijianxiaoshou::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  if (!shownByProgram(this, e)) return;
  // Each sale starts dated today.
  DateTimePicker1->setDate(app_.clock().today());
  // The date of the sale is the administrator's to change only.
  DateTimePicker1->setEnabled(app_.isAdministrator());
  {
    const QSignalBlocker block(ComboBox2);
    ComboBox2->clear();
    // The discount choices run from 10 down to 0.5 in steps of 0.5, all inside the range checkSale
    // accepts. The blocker keeps discountChanged from running while the list is built.
    for (const char* d : {"10", "9.5", "9", "8.5", "8", "7.5", "7", "6.5", "6", "5.5",
                          "5",  "4.5", "4", "3.5", "3", "2.5", "2", "1.5", "1", "0.5"})
      ComboBox2->addItem(QString::fromLatin1(d));
  }
  // Going through index 1 to 0 ends on 会员 whatever the index was before. The direct call applies
  // the customer-type layout even where no change signal fires.
  RzRadioGroup1->setItemIndex(1);
  RzRadioGroup1->setItemIndex(0);
  RzRadioGroup1Click();
  // The cursor is put in place before the totals are cleared: leaving a cell sums the lines,
  // and a fresh sale shows no 合计金额.
  AdvStringGrid1->setCurrent(Code, StringGrid::kFixedRows);
  clearSale();
  GroupBox3->hide();
  // The finder boxes are cleared with their signals blocked, so no search runs and their result
  // grids stay hidden.
  for (QLineEdit* s : {Edit7, Edit11}) {
    const QSignalBlocker block(s);
    s->clear();
  }
  Edit3->setFocus();
}

void Tpeijianxiaoshou::clearMember() {
  for (QLineEdit* e : {Edit3, Edit4, Edit5, Edit6, Edit9, Edit10}) e->clear();
}

// Switching the customer type drops the loaded customer, sets the discount back to 10 (the value a
// member with no goods discount gets), shows only that type's finder with its results hidden, and
// focuses that type's first box.
void Tpeijianxiaoshou::RzRadioGroup1Click() {
  clearMember();
  ComboBox2->setCurrentText(QStringLiteral("10"));
  const bool m = member();
  GroupBox1->setEnabled(m);
  GroupBox4->setVisible(m);
  GroupBox5->setVisible(!m);
  DBGridEh2->hide();
  DBGridEh3->hide();
  if (m)
    Edit3->setFocus();
  else
    Edit4->setFocus();
}

// A 计次会员 may not buy goods with the card: the member is dropped and the card box takes the focus
// again.
void Tpeijianxiaoshou::refuseCountCard() {
  app_.dialogs().message(this, kCountCard, kTitle, Icon::Error);
  clearMember();
  ComboBox2->setCurrentText(QStringLiteral("10"));
  Edit3->setFocus();
}

void Tpeijianxiaoshou::loadMember(const QString& card, bool recomputeNow) {
  const auto found = rows(app_.db(), memberByCard(card));
  // An unmatched number clears the member fields but keeps the card box as typed, which leaves
  // memberWithoutCard true for a member sale.
  if (found.empty()) {
    for (QLineEdit* e : {Edit4, Edit5, Edit6, Edit9, Edit10}) e->clear();
    return;
  }
  const QSqlRecord& r = found.front();
  // refuseCountCard also clears the card box, so no count card stays on the sale.
  if (r.value(QStringLiteral("会员类型")).toString().trimmed() == QStringLiteral("计次会员"))
    return refuseCountCard();
  Edit3->setText(r.value(QStringLiteral("会员卡号")).toString().trimmed());
  Edit4->setText(r.value(QStringLiteral("会员姓名")).toString().trimmed());
  Edit6->setText(r.value(QStringLiteral("联系电话")).toString().trimmed());
  Edit5->setText(numText(r.value(QStringLiteral("卡内金额")).toDouble()));
  Edit9->setText(r.value(QStringLiteral("地址")).toString().trimmed());
  Edit10->setText(r.value(QStringLiteral("会员类型")).toString().trimmed());
  const QVariant d = r.value(QStringLiteral("商品折扣"));
  // An empty or null 商品折扣 means 10. Otherwise the member's discount shows, for example 8.5.
  ComboBox2->setCurrentText(d.isNull() || d.toString().trimmed().isEmpty() ? QStringLiteral("10")
                                                                           : numText(d.toDouble()));
  // discountChanged recomputes only when totals are already shown.
  if (recomputeNow) discountChanged();
}

void Tpeijianxiaoshou::Edit3KeyDown() {
  const QString card = Edit3->text().trimmed();
  Edit3->setText(card);
  auto refuse = [this](const QString& text) {
    app_.dialogs().message(this, text, kTitle, Icon::Error);
    clearMember();
    ComboBox2->setCurrentText(QStringLiteral("10"));
    Edit3->setFocus();
  };
  // A lost card is refused before the existence check, so a lost number that still belongs to a
  // member is never loaded here.
  if (IsCardLost(app_, card))
    return refuse(
        QStringLiteral("此卡号已经挂失，不能使用！如果要重新启用该卡号，可以到“统计报表”→“会员卡挂失/"
                       "换卡历史记录”里找到该卡号的"
                       "挂失记录，删除即可重新使用该卡号！"));
  if (!exists(app_.db(), memberHasCard(card))) return refuse(kUnknownCard);
  loadMember(card, true);
  // The grid takes the focus only when a balance was shown. A refused count card leaves Edit5
  // empty, and the focus then stays on the card box.
  if (!Edit5->text().isEmpty()) AdvStringGrid1->setFocus();
}

// Runs when the card box loses focus without Enter. Unlike Enter it gives no lost or unknown
// message; checkSale's checkCard catches those at 保存.
void Tpeijianxiaoshou::Edit3Exit() {
  const QString card = Edit3->text().trimmed();
  Edit3->setText(card);
  // A card number of no member, the emptied box included, leaves no member on the sale.
  loadMember(card, true);
}

// Shows a tip about garbled typing in the grid; it changes nothing on the sale.
void Tpeijianxiaoshou::Label15Click() {
  app_.dialogs().message(
      this,
      QStringLiteral("表格里输入字乱码的说明：请把光标固定到表格里看到闪动后再打字，否则就容易乱，"
                     "如果已经乱码了，那只有把软件关闭后重新打开继续使用！"),
      QStringLiteral("温馨提示"), Icon::Information);
}

// ---- finders -------------------------------------------------------------------------------

void Tpeijianxiaoshou::memberSearch() {
  // Nothing typed lists every member who may buy goods.
  const BoundQuery found = goodsSaleMembers(Edit7->text());
  DBGridEh2->load(app_.db(), found.sql, found.values);
  DBGridEh2->show();
}

void Tpeijianxiaoshou::pickMember() {
  const QVariant card = DBGridEh2->value(QStringLiteral("会员卡号"));
  // An invalid value means no member row is selected, so nothing changes.
  if (!card.isValid()) return;
  // Switching to 会员 runs RzRadioGroup1Click, which clears the member fields, so the switch must
  // come before loadMember.
  if (RzRadioGroup1->itemIndex() != 0) RzRadioGroup1->setItemIndex(0);
  // The member is in before the list goes: hiding the list that has the focus (Enter in it)
  // hands the focus on, to the sale grid too, which refuses a member without a balance.
  loadMember(card.toString().trimmed(), true);
  DBGridEh2->hide();
  AdvStringGrid1->setFocus();
}

void Tpeijianxiaoshou::walkInSearch() {
  // Nothing typed lists every customer with a name or a phone.
  const BoundQuery found = goodsSaleWalkIns(Edit11->text());
  DBGridEh3->load(app_.db(), found.sql, found.values);
  DBGridEh3->show();
}

void Tpeijianxiaoshou::pickWalkIn() {
  // With no row selected, the walk-in fields are left as they are.
  if (DBGridEh3->currentRow() < 0) return;
  Edit4->setText(DBGridEh3->value(QStringLiteral("会员姓名")).toString().trimmed());
  Edit6->setText(DBGridEh3->value(QStringLiteral("备注2")).toString().trimmed());
  DBGridEh3->hide();
  AdvStringGrid1->setFocus();
}

// ---- lines ---------------------------------------------------------------------------------

bool Tpeijianxiaoshou::fillLine(int row, const QString& code) {
  // The query's columns are read by position: code, name, unit, stock and price. When no goods
  // match, the row is left untouched and false is returned. Quantity, amount and salesperson are
  // never written here.
  const auto found = rows(app_.db(), goodsForSaleLine(code));
  if (found.empty()) return false;
  const QSqlRecord& r = found.front();
  AdvStringGrid1->setCells(Code, row, r.value(0).toString().trimmed());
  AdvStringGrid1->setCells(Name, row, r.value(1).toString());
  AdvStringGrid1->setCells(Unit, row, r.value(2).toString());
  AdvStringGrid1->setCells(Stock, row, numText(r.value(3).toDouble()));
  AdvStringGrid1->setCells(Price, row, numText(r.value(4).toDouble()));
  return true;
}

// Enter in the grid moves the cursor on. On the code cell it first looks the goods up and fills
// the line, then jumps straight to 销售数量.
void Tpeijianxiaoshou::gridEnter() {
  const int col = AdvStringGrid1->col();
  const int row = AdvStringGrid1->row();
  // Rows above kFixedRows are headings and take no Enter.
  if (row < StringGrid::kFixedRows) return;
  if (col == Code) {
    const QString code = AdvStringGrid1->cells(Code, row).trimmed();
    if (!fillLine(row, code)) {
      app_.dialogs().message(this, QStringLiteral("库存中无此商品编号(条形码)！"), kTitle, Icon::Error);
      AdvStringGrid1->setCurrent(Code, row);
      // The unknown code is wiped and the cursor stays on it for another try.
      AdvStringGrid1->setCells(Code, row, QString());
      return;
    }
    AdvStringGrid1->setCurrent(Quantity, row);
  } else if (col >= Name && col <= Amount) {
    AdvStringGrid1->setCurrent(col + 1, row);
  } else if (row + 1 < AdvStringGrid1->rowCount()) {
    AdvStringGrid1->setCurrent(Code, row + 1);
  }
  AdvStringGrid1->setFocus();
}

void Tpeijianxiaoshou::cellClicked(int col, int row) {
  // Only a click on 商品名称 opens the goods picker, loaded with goods whose name matches the clicked
  // cell. Edit2 is cleared with its signal blocked, so its own search does not replace that list.
  if (col != Name) return;
  GroupBox3->show();
  const QSignalBlocker block(Edit2);
  Edit2->clear();
  const BoundQuery found = goodsByName(AdvStringGrid1->cells(Name, row));
  DBGridEh1->load(app_.db(), found.sql, found.values);
}

void Tpeijianxiaoshou::pickGoods() {
  const int row = AdvStringGrid1->row();
  const QVariant code = DBGridEh1->value(QStringLiteral("商品编号"));
  // A pick needs both a grid row below the headings and a selected goods row.
  if (row < StringGrid::kFixedRows || !code.isValid()) return;
  fillLine(row, code.toString().trimmed());
  AdvStringGrid1->setCurrent(Quantity, row);
  AdvStringGrid1->setFocus();
  GroupBox3->hide();
  recompute();
}

void Tpeijianxiaoshou::recompute() {
  // 折后金额 is the sum of the lines' discounted amounts, as the save books them.
  const auto d = parseDiscount(ComboBox2->currentText());
  double total = 0;
  double discounted = 0;
  for (int row = StringGrid::kFixedRows; row < AdvStringGrid1->rowCount(); ++row) {
    const auto price = parseNumber(AdvStringGrid1->cells(Price, row));
    const auto quantity = parseNumber(AdvStringGrid1->cells(Quantity, row));
    // The amount is rewritten only when price and quantity both read as numbers. For example, 12.5
    // × 3 writes 37.5. Otherwise the cell keeps what it held.
    if (price && quantity) {
      // An amount beyond what is stored is not shown; the save refuses it.
      const double amount = roundMoney(*price * *quantity);
      AdvStringGrid1->setCells(Amount, row, inNumberRange(amount) ? numText(amount) : QString());
    }
    // Every row whose 金额 reads as a number counts, rounded to money at each step.
    if (const auto amount = parseNumber(AdvStringGrid1->cells(Amount, row))) {
      total = roundMoney(total + *amount);
      if (d) discounted = roundMoney(discounted + discountedAmount(*amount, *d));
    }
  }
  Edit1->setText(numText(total));
  Edit8->setText(d ? numText(discounted) : QString());
  showPoints();
}

void Tpeijianxiaoshou::discountChanged() {
  // An emptied 合计金额 (a fresh sale) has nothing to discount: the totals stay as cleared until
  // a cell of the grid is left.
  if (Edit1->text().isEmpty()) return;
  recompute();
}

void Tpeijianxiaoshou::showPoints() {
  // An empty 折后金额 is shown as 0, and the points are worked out from that figure; an unreadable one
  // counts as 0.
  if (Edit8->text().trimmed().isEmpty()) Edit8->setText(QStringLiteral("0"));
  Edit14->setText(numText(goodsPoints(app_.db(), parseNumber(Edit8->text()).value_or(0))));
}

void Tpeijianxiaoshou::clearSale() {
  // Empties the lines, totals and discount of the last sale but leaves the customer;
  // BitBtn1Click's clear step also calls clearMember.
  AdvStringGrid1->clearLines();
  Edit1->clear();
  ComboBox2->setCurrentText(QStringLiteral("10"));
  Edit8->clear();
  showPoints();
}

bool Tpeijianxiaoshou::eventFilter(QObject* watched, QEvent* e) {
  if (watched == Edit3) {
    // Enter in the card box loads the card and is consumed, so it goes no further.
    if (isEnterKey(e)) {
      Edit3KeyDown();
      return true;
    }
    // Leaving the card box loads whatever is typed; the event still passes on, so the focus change
    // itself happens.
    if (leavesField(e)) Edit3Exit();
  } else if (watched == Edit7 || watched == Edit11) {
    auto* edit = static_cast<QLineEdit*>(watched);
    DataGrid* results = watched == Edit7 ? DBGridEh2 : DBGridEh3;
    // Entering a finder box empties it, except when the window is reactivated or a popup closes,
    // so returning from another window keeps the text.
    if (e->type() == QEvent::FocusIn &&
        static_cast<QFocusEvent*>(e)->reason() != Qt::ActiveWindowFocusReason &&
        static_cast<QFocusEvent*>(e)->reason() != Qt::PopupFocusReason)
      edit->clear();
    if (isEnterKey(e)) {
      // Enter moves into a visible result list. It is always consumed, so it never reaches the
      // dialog's default handling.
      if (results->isVisible()) results->view()->setFocus();
      return true;
    }
  } else if (isEnterKey(e) && (watched == AdvStringGrid1->table() || qobject_cast<QLineEdit*>(watched))) {
    gridEnter();
    return true;
  }
  return QDialog::eventFilter(watched, e);
}

// ---- save ----------------------------------------------------------------------------------

std::optional<std::vector<GoodsSaleLine>> Tpeijianxiaoshou::readLines() {
  // Collects the lines to book. Rows with an empty code or name are skipped. The first price or
  // quantity that is not a number stops the read: a message names the row and the cursor goes
  // there.
  std::vector<GoodsSaleLine> lines;
  for (int row = StringGrid::kFixedRows; row < AdvStringGrid1->rowCount(); ++row) {
    auto cell = [&](int col) { return AdvStringGrid1->cells(col, row).trimmed(); };
    if (cell(Code).isEmpty() || cell(Name).isEmpty()) continue;
    GoodsSaleLine l;
    l.code = cell(Code);
    l.name = cell(Name);
    l.unit = cell(Unit);
    l.salesperson = cell(Salesperson);
    for (const auto& [col, out, label] :
         {std::tuple{int(Price), &l.price, "售价"}, std::tuple{int(Quantity), &l.quantity, "销售数量"}}) {
      const auto n = parseNumber(cell(col));
      if (!n) {
        // Rows are numbered from the first row below the headings, so grid row kFixedRows reads as
        // 第1行.
        app_.dialogs().message(this,
                               QStringLiteral("第%1行的").arg(row - StringGrid::kFixedRows + 1) +
                                   QString::fromUtf8(label) +
                                   QStringLiteral("不是正确的数字，请改正后再保存！"),
                               kTitle, Icon::Error);
        AdvStringGrid1->setCurrent(col, row);
        AdvStringGrid1->setFocus();
        return std::nullopt;
      }
      *out = *n;
    }
    lines.push_back(l);
  }
  return lines;
}

// Carries one save's data from checkSale through bookSale, textCustomer and printSale, so all
// steps use the same card plan, input and totals.
struct Tpeijianxiaoshou::PendingSale {
  SmsAccount sms;
  CardPaymentPlan plan;
  GoodsSaleInput in;
  GoodsSaleTotals totals;
};

void Tpeijianxiaoshou::BitBtn1Click() {
  // Every read before the transaction sits inside the save's handling: a database that cannot
  // be read (held by another program) leaves the sale on the screen for another try.
  PendingSale p;
  // The steps are handed to runSave: check, write in one transaction, report an unsaved sale, text
  // the customer, ask about the slip and print it, and clear the window for the next sale.
  runSave(app_, this,
          {.check = [&] { return checkSale(p); },
           .write = [&](Transaction& tx) { bookSale(tx, p); },
           .unsaved = [this](const DbError& e) { refuseUnsaved(e); },
           .sms = [&] { textCustomer(p); },
           .printQuestion = QStringLiteral("商品销售保存成功！打印小票吗？点“是”打印；点“否”不打印！"),
           .print = [&] { printSale(p); },
           .unprinted = QStringLiteral("商品销售已经保存，但小票未能打印！"),
           .clear =
               [this] {
                 clearSale();
                 clearMember();
                 if (member())
                   Edit3->setFocus();
                 else
                   Edit4->setFocus();
               }});
}

void Tpeijianxiaoshou::refuseUnsaved(const DbError& e) {
  showError(app_.dialogs(), this, QStringLiteral("商品销售没有保存，销售单仍在窗口中！\n") + e.text());
}

// Validates the whole sale and fills p. Any refusal returns false with a message and the focus on
// what to correct, so the sale stays on screen.
bool Tpeijianxiaoshou::checkSale(PendingSale& p) {
  Dialogs& d = app_.dialogs();
  // The SMS settings are read here, inside the save's handling, ready for textCustomer.
  p.sms = ReadSmsAccount(app_);
  Edit3->setText(Edit3->text().trimmed());
  Edit4->setText(Edit4->text().trimmed());
  // An empty points box becomes 0, so it can be compared with the recomputed points.
  if (Edit14->text().trimmed().isEmpty()) Edit14->setText(QStringLiteral("0"));
  // The figures the operator saw when pressing "保存"; the sale books no other.
  const QStringList shown{Edit1->text(), Edit8->text(), Edit14->text()};

  // The card: lost (any customer), then known and of the money kind (a member).
  CardPaymentPlan& plan = p.plan;
  plan =
      checkCard(app_, this,
                {.card = Edit3->text(), .member = member(), .kind = OrderKind::Money, .texts = saleTexts()});
  if (!plan.ok()) {
    // A lost card or a count card drops the member; a count card also resets the discount. An
    // unknown card clears only the card box.
    if (plan.stop == CardStop::Lost || plan.stop == CardStop::WrongKind) {
      clearMember();
      if (plan.stop == CardStop::WrongKind) ComboBox2->setCurrentText(QStringLiteral("10"));
    }
    if (plan.stop == CardStop::UnknownCard) Edit3->clear();
    if (member()) Edit3->setFocus();
    return false;
  }
  // The member fields are refreshed from the card check, so the screen shows the card as it stands
  // now.
  if (plan.member) {
    Edit3->setText(plan.card);
    Edit4->setText(plan.name);
    Edit6->setText(plan.phone);
    Edit5->setText(numText(plan.balance));
    Edit10->setText(plan.type);
    Edit9->setText(value(app_.db(), memberAddress(plan.rid)).toString().trimmed());
  }

  // The lines: each of columns 1 to 7 all filled or all empty, something in rows 1 to 12.
  const int first = StringGrid::kFixedRows;
  for (int row = first; row < AdvStringGrid1->rowCount(); ++row) {
    // A line whose amount is beyond what is stored shows none: say why rather than "fill in".
    // So does a price or quantity that is a number but beyond what is stored itself.
    const auto price = parseNumber(AdvStringGrid1->cells(Price, row));
    const auto quantity = parseNumber(AdvStringGrid1->cells(Quantity, row));
    // Flags a cell that reads as a number but lies outside the stored range; text that is no
    // number is left for readLines to report.
    const auto beyondRange = [&](int col) {
      bool number = false;
      const double v = AdvStringGrid1->cells(col, row).trimmed().toDouble(&number);
      return number && !inNumberRange(v);
    };
    if ((price && quantity && !inNumberRange(roundMoney(*price * *quantity))) || beyondRange(Price) ||
        beyondRange(Quantity)) {
      d.message(this, QStringLiteral("第%1行的金额超出范围，请检查售价和销售数量！").arg(row - first + 1),
                kTitle, Icon::Error);
      AdvStringGrid1->setCurrent(Quantity, row);
      AdvStringGrid1->setFocus();
      return false;
    }
    int filled = 0;
    for (int col = Code; col <= Amount; ++col)
      filled += AdvStringGrid1->cells(col, row).trimmed().isEmpty() ? 0 : 1;
    // With Code at column 1, a full line from Code through Amount has Amount filled cells; any
    // count between none and full is a half-filled line.
    if (filled != 0 && filled != Amount) {
      d.message(this, QStringLiteral("请将表格填写完整！"), kTitle, Icon::Error);
      AdvStringGrid1->setCurrent(Code, row);
      AdvStringGrid1->setFocus();
      return false;
    }
  }
  bool any = false;
  // Only the first 12 rows are looked at for a code.
  for (int row = first; row < first + 12; ++row)
    any = any || !AdvStringGrid1->cells(Code, row).trimmed().isEmpty();
  if (!any) {
    d.message(this, QStringLiteral("对不起！空表不能保存！"), kTitle, Icon::Error);
    return false;
  }
  // Every number is read before anything is written; the amounts, the totals and the points
  // are worked out again from the lines, so what is booked is what the lines say.
  const auto discount = parseDiscount(ComboBox2->currentText());
  if (!discount) {
    d.message(this, QStringLiteral("折扣只能是大于0并且不大于10的数字！"), kTitle, Icon::Error);
    ComboBox2->setFocus();
    return false;
  }
  const auto lines = readLines();
  if (!lines) return false;
  // The screen totals are refreshed from the lines; shown still holds the figures from before.
  recompute();
  GoodsSaleInput& in = p.in;
  in.member = plan.member;
  in.card = plan.member ? plan.card : QString();
  in.name = Edit4->text();
  in.phone = Edit6->text();
  in.discount = *discount;
  in.date = DateTimePicker1->date();
  in.now = app_.clock().now();
  in.operatorCode = app_.currentOperator();
  in.lines = *lines;
  // goodsSaleTotals works out the booked total, discounted total and points from the input alone.
  p.totals = goodsSaleTotals(app_.db(), in);
  const GoodsSaleTotals& totals = p.totals;
  if (!totals.inRange) {
    d.message(this, QStringLiteral("金额超出范围，请检查售价和销售数量！"), kTitle, Icon::Error);
    return false;
  }
  Edit1->setText(numText(totals.total));
  Edit8->setText(numText(totals.discounted));
  Edit14->setText(numText(totals.points));
  // If a figure the operator saw differs from the booked one, the booked one is shown and the save
  // stops. For example, 100 shown but lines summing to 98 shows 98; pressing 保存 again then
  // matches.
  if (shown != QStringList{Edit1->text(), Edit8->text(), Edit14->text()}) {
    d.message(
        this,
        QStringLiteral("合计金额、折后金额和积分已经按表格重新计算：合计金额%1元，折后金额%2元，积分%3分。"
                       "请核对后再点“保存”！")
            .arg(Edit1->text(), Edit8->text(), Edit14->text()),
        kTitle, Icon::Information);
    return false;
  }
  // A discounted total of 0 or less needs the operator's OK to go on.
  if (!(totals.discounted > 0) &&
      !d.okCancel(this,
                  QStringLiteral("请您认真核对，本次消费：") + Edit8->text() +
                      QStringLiteral(
                          "元！消费金额为0或者负数。正确吗？是否继续？继续请点“确定”，否则点“取消”退出后重新"
                          "检查核对！"),
                  QStringLiteral("询问"), Icon::Question))
    return false;

  // Password and cash top-up of a member.
  plan.paidNow = true;
  plan.due = totals.discounted;
  if (plan.member) {
    authoriseCardPayment(app_, this, plan);
    if (!plan.ok()) return false;
  }

  return true;
}

void Tpeijianxiaoshou::bookSale(Transaction& tx, const PendingSale& p) {
  const GoodsSaleInput& in = p.in;
  // The card is checked again inside the transaction. Then come the cash top-up, the sale and the
  // card debit, all in that one transaction.
  recheckCard(app_, tx, p.plan);
  const BookingStamp stamp{in.date, in.now.time(), in.operatorCode};
  CashTopUp(app_, tx, p.plan, stamp);
  // The sale number is kept for printSale's slip.
  SaleNumber = saveGoodsSale(app_.db(), tx, in);
  // The card's debit text counts the booked lines, for example 刷卡销售商品:3种。
  debitCard(app_, tx, p.plan, {QStringLiteral("刷卡销售商品:%1种。").arg(in.lines.size()), QString()}, stamp);
}

void Tpeijianxiaoshou::textCustomer(const PendingSale& p) {
  const GoodsSaleInput& in = p.in;
  const QString phone = Edit6->text().trimmed();
  const QDate today = app_.clock().today();
  // A member is texted only when consumption messages are enabled, with the balance and points
  // read after the booking. A walk-in is texted only when walk-in messages are enabled. Both go to
  // the phone in Edit6 as it stands when sending.
  if (in.member && p.sms.consumption) {
    const auto m = rows(app_.db(), cardBalanceAndPoints(in.card));
    if (!m.empty())
      SendSms(app_, p.sms, phone,
              memberSaleSms(in.name, in.card, today, p.totals.discounted, m.front().value(0).toDouble(),
                            m.front().value(1).toDouble()),
              SmsLabels::Plain);
  } else if (!in.member && p.sms.walkIn) {
    SendSms(app_, p.sms, phone, walkInSaleSms(in.name, today, p.totals.discounted), SmsLabels::Colon);
  }
}

void Tpeijianxiaoshou::printSale(const PendingSale& p) {
  // The slip is read by the saved sale number and carries the totals on screen, which checkSale
  // made equal to the booked ones.
  const GoodsSaleSlip slip =
      readGoodsSaleSlip(app_.db(), SaleNumber, p.in.card, Edit1->text(), ComboBox2->currentText().trimmed(),
                        Edit8->text(), Edit14->text());
  PrintSlip(app_, [&slip](const SlipTemplate& t) { return goodsSaleSlip(t, slip); });
}

void openGoodsSale(App& app) {
  // The dialog lives on the stack for this call, so each sale window starts new.
  Tpeijianxiaoshou dlg(app);
  app.dialogs().exec(dlg);
}

}  // namespace yl
