/*
 * Runs the hand-out window. Searches fill a tickable, incrementally loaded list of open items; the
 * ticked unpaid lines are summed into Label5 and owed_; and the ticked items are handed out or
 * cancelled, each in one transaction. Most searches clear the list, load it, apply the tick-all
 * state and re-sum. Each sum emits tickedUnpaidSummed for the arrears panel attached in the
 * constructor. HandOut consults Tqiankuantishi whenever owed_ is nonzero and may turn to the
 * arrears panel instead. The pop-up menu writes each edit to the database first and only then
 * mirrors it into the list.
 */
#include "counter/quyifrm.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "core/dates.h"
#include "core/numbers.h"
#include "core/settingkeys.h"
#include "core/sql.h"
#include "counter/arrearspanel.h"
#include "counter/cancelitem.h"
#include "counter/fujianxinxifrm.h"
#include "counter/handoutqueries.h"
#include "counter/intakereceipt.h"
#include "counter/itemphoto.h"
#include "counter/pickers.h"
#include "counter/qiankuantishifrm.h"
#include "counter/tags.h"
#include "members/cardrules.h"
#include "members/duanxinneirongfrm.h"
#include "platform/app.h"
#include "platform/checklistview.h"
#include "platform/errors.h"
#include "platform/keys.h"
#include "platform/radiogroup.h"
#include "platform/report.h"
#include "shell/duanxinfrm.h"
#include "shell/printslip.h"
#include "shell/procedures.h"

namespace yl {

namespace {

// Compared against trimmed cells in the sums, but against the untrimmed text in the list's text
// colour.
const QString kUnpaid = QStringLiteral("未付款");
const QString kNoSelection = QStringLiteral("请选中要操作的记录，然后按提示操作！");
const QString kEmptySearch = QStringLiteral("请输入检索信息后再检索！");
// Appended to every input prompt.
const QString kTenSpaces = QStringLiteral("          ");

// Indexed by the search mode in ExactSearch; the order follows RadioGroup1's five items.
const char* const kArrearsPrefixes[] = {"该单号下的服装已经取走未付款（即欠款）的金额为：",
                                        "该会员卡号下的服装已经取走未付款（即欠款）的金额为：",
                                        "该顾客姓名下的服装已经取走未付款（即欠款）的金额为：",
                                        "该联系电话下的服装已经取走未付款（即欠款）的金额为：",
                                        "该挂衣号下的服装已经取走未付款（即欠款）的金额为："};

// The key index i counts every column, hidden ones included. Hidden columns use up an index
// without getting a key, so 业务员 at position 24 is stored under HandOutColumnWidth.at(24).
std::vector<CheckColumn> listColumns() {
  struct C {
    const char* field;
    const char* title;
    int width;
    bool hidden;
  };
  const C cols[] = {
      {"id", "编号", 40, false},           {"存放位置", "存放位置", 65, false},
      {"收衣单号", "单号", 85, false},     {"衣架", "牌号", 60, false},
      {"付款情况", "付款情况", 60, false}, {"会员卡号", "卡号", 80, false},
      {"顾客姓名", "姓名", 60, false},     {"收衣日期", "收件日期", 95, false},
      {"收衣时间", "收件时间", 80, false}, {"联系电话", "电话", 90, false},
      {"服装类型", "物品名称", 70, false}, {"服装颜色", "颜色", 40, false},
      {"品牌", "品牌", 50, false},         {"服务项目", "服务项目", 70, false},
      {"附件", "附件", 60, false},         {"折前价格", "折前价", 50, false},
      {"折扣", "折扣", 40, false},         {"单价次数", "折后价/次数", 80, false},
      {"数量", "数量", 40, false},         {"总价格次数", "总价格/总次数", 90, false},
      {"备注", "备注(瑕疵)", 80, false},   {"照片", "照片", 0, true},
      {"顾客类型", "顾客类型", 0, true},   {"总折前价格", "总折前价格", 0, true},
      {"业务员", "业务员", 60, false},     {"付款卡号", "付款卡号", 65, false},
      {"付款姓名", "付款姓名", 60, false}, {"流水号", "流水号", 80, false},
      {"会员类型", "会员类型", 0, true},
  };
  std::vector<CheckColumn> out;
  int i = 0;
  for (const C& c : cols) {
    out.push_back({QString::fromUtf8(c.field), QString::fromUtf8(c.title), c.width,
                   c.hidden ? std::nullopt : std::optional(keys::HandOutColumnWidth.at(i)), c.hidden});
    ++i;
  }
  // The time taken in shows as hh:mm:ss however it was stored.
  for (CheckColumn& c : out)
    if (c.field == QStringLiteral("收衣时间")) c.shown = shownTimeOfDay;
  return out;
}

QPushButton* button(QWidget* parent, const char* name, const char* text) {
  auto* b = new QPushButton(QString::fromUtf8(text), parent);
  b->setObjectName(QString::fromUtf8(name));
  return b;
}

}  // namespace

Tquyi::Tquyi(App& app, QWidget* parent) : QWidget(parent), app_(app) {
  setObjectName(QStringLiteral("Tquyi"));
  setWindowTitle(caption());
  setAttribute(Qt::WA_DeleteOnClose);
  buildControls();

  // Open: the search mode and widths as last left, nothing listed yet.
  const Settings settings = app_.settings();
  bool ok = false;
  const int mode = settings.read(keys::HandOutOrder).toInt(&ok);
  // A stored mode that is not a number or lies outside 0–4 falls back to 0. For example, "7" or ""
  // gives 单号/流水号.
  RadioGroup1->setItemIndex(ok && mode >= 0 && mode <= 4 ? mode : 0);
  ListView1->keepSettings(&app_, std::nullopt, keys::HandOutSelectAll);
  DateTimePicker1->setDate(app_.clock().today());
  // Only administrators may change the hand-out date; everyone else hands out on today.
  DateTimePicker1->setEnabled(app_.isAdministrator());
  GroupBox3->hide();
  Panel1->hide();
  // Must follow buildControls, because the panel uses ListView1 and DateTimePicker1. The first
  // SumTickedUnpaid then shows 0 and sends the panel its first signal.
  attachArrearsPanel(app_, *this);
  SumTickedUnpaid();
}

Tquyi::~Tquyi() = default;

void Tquyi::buildControls() {
  auto* layout = new QVBoxLayout(this);

  // Searches.
  auto* top = new QHBoxLayout();
  RadioGroup1 = new RadioGroup(this);
  RadioGroup1->setObjectName(QStringLiteral("RadioGroup1"));
  RadioGroup1->setTitle(QStringLiteral("检索条件"));
  RadioGroup1->setColumns(5);
  RadioGroup1->setItems({QStringLiteral("单号/流水号"), QStringLiteral("会员卡号"),
                         QStringLiteral("顾客姓名"), QStringLiteral("联系电话"), QStringLiteral("牌号")});
  top->addWidget(RadioGroup1);
  auto* searchBox = new QGroupBox(QStringLiteral("检索信息"), this);
  auto* searchRow = new QHBoxLayout(searchBox);
  Edit1 = new QLineEdit(searchBox);
  Edit1->setObjectName(QStringLiteral("Edit1"));
  Edit1->setMinimumWidth(150);
  BitBtn1 = button(searchBox, "BitBtn1", "精确检索");
  BitBtn2 = button(searchBox, "BitBtn2", "模糊检索");
  searchRow->addWidget(Edit1);
  searchRow->addWidget(BitBtn1);
  searchRow->addWidget(BitBtn2);
  top->addWidget(searchBox);
  top->addStretch();
  layout->addLayout(top);

  auto* second = new QHBoxLayout();
  auto* quickLabel = new QLabel(QStringLiteral("输入部分卡号、姓名、电话、牌号快速查找"), this);
  Edit2 = new QLineEdit(this);
  Edit2->setObjectName(QStringLiteral("Edit2"));
  Edit2->setMinimumWidth(140);
  BitBtn3 = button(this, "BitBtn3", "显示全部未付物品");
  BitBtn4 = button(this, "BitBtn4", "按收件日期查询");
  second->addWidget(quickLabel);
  second->addWidget(Edit2);
  second->addWidget(BitBtn3);
  second->addWidget(BitBtn4);
  GroupBox3 = new QGroupBox(QStringLiteral("收件日期"), this);
  GroupBox3->setObjectName(QStringLiteral("GroupBox3"));
  auto* dates = new QHBoxLayout(GroupBox3);
  DateTimePicker2 = new QDateEdit(GroupBox3);
  DateTimePicker2->setObjectName(QStringLiteral("DateTimePicker2"));
  DateTimePicker3 = new QDateEdit(GroupBox3);
  DateTimePicker3->setObjectName(QStringLiteral("DateTimePicker3"));
  for (QDateEdit* d : {DateTimePicker2, DateTimePicker3}) {
    d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    d->setCalendarPopup(true);
  }
  BitBtn10 = button(GroupBox3, "BitBtn10", "查询");
  BitBtn11 = button(GroupBox3, "BitBtn11", "关闭");
  dates->addWidget(DateTimePicker2);
  dates->addWidget(new QLabel(QStringLiteral("到"), GroupBox3));
  dates->addWidget(DateTimePicker3);
  dates->addWidget(BitBtn10);
  dates->addWidget(BitBtn11);
  second->addWidget(GroupBox3);
  second->addStretch();
  auto* dateLabel = new QLabel(QStringLiteral("付件日期"), this);
  DateTimePicker1 = new QDateEdit(this);
  DateTimePicker1->setObjectName(QStringLiteral("DateTimePicker1"));
  DateTimePicker1->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
  DateTimePicker1->setCalendarPopup(true);
  second->addWidget(dateLabel);
  second->addWidget(DateTimePicker1);
  layout->addLayout(second);

  // The list, with its tick-all box and count above it.
  ListView1 = new CheckListView(this);
  ListView1->setObjectName(QStringLiteral("ListView1"));
  ListView1->setColumns(listColumns());
  ListView1->setIncremental(true);  // the first screen of every open item at once
  // Compares displayed text ignoring case, so figures sort as text: "10" comes before "9".
  ListView1->setSortComparison([this](int a, int b, const QString& field) {
    return ListView1->text(a, field).compare(ListView1->text(b, field), Qt::CaseInsensitive) < 0;
  });
  // Rows alternate between two colours by row index.
  ListView1->setRowColour([](int row) { return row % 2 ? QColor(215, 240, 224) : QColor(215, 238, 240); });
  ListView1->setTextColour([this](int row) {
    return ListView1->text(row, QStringLiteral("付款情况")) == kUnpaid ? QColor(Qt::red) : QColor(Qt::blue);
  });
  ListView1->selectAllBox()->setToolTip(QStringLiteral("全选/反选"));
  ListView1->view()->setToolTip(
      QStringLiteral("请按自己的要求调整每列的宽度，下次打开付件自动按您调整后的宽度显示！表格中字体为红色说"
                     "明是未付款的。"));
  // Single selection: the menu actions act on currentRow, not on the ticks.
  ListView1->view()->setSelectionMode(QAbstractItemView::SingleSelection);
  layout->addWidget(ListView1, 1);

  Panel1 = new QWidget(this);
  Panel1->setObjectName(QStringLiteral("Panel1"));
  layout->addWidget(Panel1);

  auto* bottom = new QHBoxLayout();
  Label5 = new QLabel(this);
  Label5->setObjectName(QStringLiteral("Label5"));
  Label5->setStyleSheet(QStringLiteral("color: red;"));
  bottom->addWidget(Label5);
  bottom->addStretch();
  BitBtn5 = button(this, "BitBtn5", "付件");
  BitBtn6 = button(this, "BitBtn6", "补收欠款");
  BitBtn7 = button(this, "BitBtn7", "撤消单子");
  BitBtn9 = button(this, "BitBtn9", "查看照片");
  BitBtn8 = button(this, "BitBtn8", "退出");
  for (QPushButton* b : {BitBtn5, BitBtn6, BitBtn7, BitBtn9, BitBtn8}) bottom->addWidget(b);
  layout->addLayout(bottom);

  // The pop-up menu of the list, groups apart.
  PopupMenu1 = new QMenu(this);
  PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
  // Each menu entry is connected to a Tquyi slot that takes no arguments.
  const auto item = [this](const char* text, void (Tquyi::*slot)()) {
    QAction* a = PopupMenu1->addAction(QString::fromUtf8(text));
    connect(a, &QAction::triggered, this, slot);
  };
  item("查看物品详细信息", &Tquyi::ShowDetail);
  PopupMenu1->addSeparator();
  item("选择或修改牌号", &Tquyi::ChooseTag);
  item("录入/修改存放位置", &Tquyi::EditStorage);
  item("直接增加到已经存放物品的牌号上", &Tquyi::AddToOccupiedTag);
  PopupMenu1->addSeparator();
  item("修改顾客姓名", &Tquyi::EditName);
  item("修改顾客电话", &Tquyi::EditPhone);
  item("复制电话", &Tquyi::CopyPhone);
  PopupMenu1->addSeparator();
  item("查看照片", &Tquyi::ShowPhoto);
  item("查看卡内余额", &Tquyi::ShowBalance);
  PopupMenu1->addSeparator();
  item("补打印小票", &Tquyi::Reprint);
  item("给顾客发送短信提醒来取走物品", &Tquyi::RemindBySms);
  ListView1->setPopupMenu(PopupMenu1);

  connect(BitBtn1, &QPushButton::clicked, this, &Tquyi::ExactSearch);
  connect(Edit1, &QLineEdit::returnPressed, this, &Tquyi::ExactSearch);
  connect(BitBtn2, &QPushButton::clicked, this, &Tquyi::FuzzySearch);
  connect(Edit2, &QLineEdit::textChanged, this, &Tquyi::QuickFind);
  connect(BitBtn3, &QPushButton::clicked, this, &Tquyi::ShowAll);
  // Every opening of the group starts from today, whatever dates were used last.
  connect(BitBtn4, &QPushButton::clicked, this, [this] {
    DateTimePicker2->setDate(app_.clock().today());
    DateTimePicker3->setDate(app_.clock().today());
    GroupBox3->show();
    BitBtn10->setFocus();
  });
  // Enter moves from the start date to the end date, and on the end date it presses 查询.
  enterMovesTo(DateTimePicker2, DateTimePicker3);
  enterPresses(DateTimePicker3, BitBtn10);
  connect(BitBtn10, &QPushButton::clicked, this, &Tquyi::DateSearch);
  connect(BitBtn11, &QPushButton::clicked, GroupBox3, &QWidget::hide);
  connect(BitBtn5, &QPushButton::clicked, this, &Tquyi::HandOut);
  connect(BitBtn6, &QPushButton::clicked, this, &Tquyi::OpenArrearsPanel);
  connect(BitBtn7, &QPushButton::clicked, this, &Tquyi::CancelItems);
  connect(BitBtn9, &QPushButton::clicked, this, &Tquyi::ShowPhoto);
  connect(BitBtn8, &QPushButton::clicked, this, &QWidget::close);
  // While a long list is still being read the sum waits for its last rows.
  connect(ListView1, &CheckListView::checkedChanged, this, [this] {
    if (!ListView1->isLoading()) SumTickedUnpaid();
  });
  connect(ListView1, &CheckListView::doubleClicked, this, &Tquyi::ShowDetail);
}

// Only the search mode is written here.
void Tquyi::closeEvent(QCloseEvent* e) {
  try {
    app_.settings().write(keys::HandOutOrder, QString::number(RadioGroup1->itemIndex()));
  } catch (const SettingsError&) {
    // the window closes all the same; the widths were kept as they changed
  }
  QWidget::closeEvent(e);
}

// Every comparison, id and value the window reads goes through this trimmed text.
QString Tquyi::cell(int row, const QString& field) const {
  return ListView1->text(row, field).trimmed();
}

// The tick-all state is applied after each load; the result says whether anything was found.
bool Tquyi::runList(const BoundQuery& list) {
  ListView1->load(app_.db(), list.sql, list.values);
  ListView1->applySelectAll();
  return ListView1->rowCount() > 0;
}

// Clears first, so each search replaces the previous list and its sum.
void Tquyi::fill(const BoundQuery& list) {
  ListView1->clear();
  runList(list);
  SumTickedUnpaid();
}

// Only ticked rows whose 付款情况 is "未付款" count, and a total that does not parse counts as 0. owed_
// keeps the figure for HandOut's arrears check.
void Tquyi::SumTickedUnpaid() {
  double owed = 0;
  // Each line's own figure: money to the fen, a count card's uses with their decimals.
  for (int r : ListView1->checkedRows())
    if (cell(r, QStringLiteral("付款情况")) == kUnpaid)
      owed = shortestNumber(owed + cardFigure(parseNumber(cell(r, QStringLiteral("总价格次数"))).value_or(0),
                                              isCountType(cell(r, QStringLiteral("会员类型")))));
  owed_ = owed;
  Label5->setText(QStringLiteral("未付款金额/次数为：") + numText(owed));
  emit tickedUnpaidSummed();
}

// Takes the first ticked unpaid row in checkedRows order. All four fields are cleared first, so
// when no such row exists they stay empty.
void Tquyi::CaptureFirstUnpaidRow() {
  unpaidOrder.clear();
  unpaidCard.clear();
  unpaidName.clear();
  unpaidType.clear();
  for (int r : ListView1->checkedRows()) {
    if (cell(r, QStringLiteral("付款情况")) != kUnpaid) continue;
    unpaidOrder = cell(r, QStringLiteral("收衣单号"));
    unpaidCard = cell(r, QStringLiteral("会员卡号"));
    unpaidName = cell(r, QStringLiteral("顾客姓名"));
    unpaidType = cell(r, QStringLiteral("会员类型"));
    return;
  }
}

void Tquyi::OpenArrearsPanel() {
  // The fields are captured before the signal that opens the panel.
  CaptureFirstUnpaidRow();
  emit arrearsPanelRequested();
}

// ---- searches ---------------------------------------------------------------------------

void Tquyi::ExactSearch() {
  const QString text = Edit1->text().trimmed();
  // The trimmed text is written back, so the box shows what was searched.
  Edit1->setText(text);
  ListView1->clear();
  if (text.isEmpty()) {
    app_.dialogs().message(this, kEmptySearch, QStringLiteral("提示"), Icon::Error);
    Edit1->setFocus();
    SumTickedUnpaid();
    return;
  }
  // With no choice the index is -1, which is treated as mode 0.
  const int mode = std::max(0, RadioGroup1->itemIndex());
  const auto key = HandOutKey(mode);
  // The follow-up messages appear only when rows were found. The handed-out count is asked for
  // only in order-number mode.
  if (runList(handOutExact(key, text))) {
    if (key == HandOutKey::Number) {
      const int handed = value(app_.db(), handedOutOfOrder(text)).toInt();
      if (handed > 0)
        app_.dialogs().message(this, QStringLiteral("该单号下的服装已经取走：%1件！").arg(handed),
                               QStringLiteral("提示"), Icon::Information);
    }
    const double arrears = value(app_.db(), takenAwayUnpaid(key, text)).toDouble();
    // The message prefix comes from the same mode index that chose the key.
    if (arrears > 0)
      app_.dialogs().message(this,
                             QString::fromUtf8(kArrearsPrefixes[mode]) + numText(arrears) +
                                 QStringLiteral("元！请打开“欠款统一结账”进行补收！"),
                             QStringLiteral("提示"), Icon::Information);
  }
  SumTickedUnpaid();
}

void Tquyi::FuzzySearch() {
  const QString text = Edit1->text().trimmed();
  const int mode = std::max(0, RadioGroup1->itemIndex());
  ListView1->clear();
  // An order number or serial is never searched in part; an empty text in the other modes
  // lists every open item whose column is filled in.
  if (mode == 0 && text.isEmpty()) {
    app_.dialogs().message(this, kEmptySearch, QStringLiteral("提示"), Icon::Error);
    Edit1->setFocus();
    SumTickedUnpaid();
    return;
  }
  fill(handOutContaining(HandOutKey(mode), text));
}

void Tquyi::ShowAll() {
  fill(openItemsAll());
}

void Tquyi::DateSearch() {
  fill(openItemsTakenIn(DateTimePicker2->date(), DateTimePicker3->date()));
  GroupBox3->hide();
}

// Trimming Edit1 here changes nothing else, since the search below reads only Edit2.
void Tquyi::QuickFind() {
  Edit1->setText(Edit1->text().trimmed());
  const QString t = Edit2->text().trimmed();
  if (t != Edit2->text()) {
    // setText fires textChanged, which calls this slot again. For example, " 138" becomes "138"
    // and that second call searches, so returning here avoids searching twice.
    Edit2->setText(t);  // the change runs the search again with the trimmed text
    return;
  }
  fill(openItemsQuickFind(t));
}

// ---- hand-out and cancellation -----------------------------------------------------------

void Tquyi::HandOut() {
  ListView1->finishLoading();  // every ticked row, and no statement left reading
  // Re-summed because finishLoading may add ticked rows, and owed_ must cover them.
  SumTickedUnpaid();
  const std::vector<int> ticked = ListView1->checkedRows();
  if (ticked.empty()) {
    app_.dialogs().message(
        this,
        QStringLiteral("对不起！您没有选择任何要付件的物品，因此无法付件，请把要付件的物品前的勾选选中，"
                       "然后进行付件操作！"),
        QStringLiteral("提示"), Icon::Error);
    return;
  }
  if (!app_.dialogs().okCancel(this, QStringLiteral("请再次核对！核对无误了吗？该操作不可恢复！请仔细核对！"),
                               QStringLiteral("提示")))
    return;
  // A nonzero owed_ needs an answer: no confirmation stops the hand-out, and "收" opens the arrears
  // panel without handing out. "不收" falls through and hands out unpaid.
  if (owed_ != 0) {
    auto& ask = app_.form<Tqiankuantishi>();
    app_.dialogs().exec(ask);
    if (!ask.Confirmed) {
      app_.dialogs().message(
          this,
          QStringLiteral("对不起！欠款提示界面您直接点了“退出”或者直接关闭了，因此本操作中止，"
                         "请选择是否补收欠款后点“确定”！"),
          QStringLiteral("提示"), Icon::Error);
      return;
    }
    if (ask.ArrearsChoice == QStringLiteral("收")) {
      OpenArrearsPanel();
      return;
    }
  }
  try {
    Transaction tx(app_.db());
    // The day comes from the hand-out date box; the time is the current clock time.
    const QString day = isoDate(DateTimePicker1->date());
    const QString time = timeText(app_.clock().now().time());
    const QString op = app_.currentOperator().trimmed();
    for (int r : ticked) {
      // Read again: an item handed out, cancelled or deleted by another window meanwhile stops
      // the whole hand-out, and the tag freed is the one the item carries now.
      const int id = cell(r, QStringLiteral("id")).toInt();
      const QString gone = QStringLiteral("收衣单号“%1”的物品已经付件、撤单或已经不存在，没有付件！")
                               .arg(cell(r, QStringLiteral("收衣单号")));
      // With no tag returned, the item no longer counts as open, and the DataChanged throw leaves
      // commit unreached.
      const std::optional<QString> tag = tagOfOpenItem(app_.db(), id);
      if (!tag) throw DataChanged(gone);
      releaseTag(app_.db(), *tag);
      const BoundQuery handOut = handOutItem(id, day, time, op);
      // Exactly one row must change; any other count raises the error with the same "gone" text.
      execExpecting(app_.db(), handOut.sql, handOut.values, 1, gone);
    }
    tx.commit();
  } catch (const DbError& e) {
    showError(app_.dialogs(), this, e.text());
    return;
  }
  ShowInfoAutoClose(app_, this, QStringLiteral("付件成功！"));
  // After a hand-out the list and search box are emptied, and the sum drops to 0.
  ListView1->clear();
  Edit1->clear();
  SumTickedUnpaid();
}

void Tquyi::CancelItems() {
  ListView1->finishLoading();  // every ticked row, and no statement left reading
  // Only an administrator may cancel, and the tick check follows that; the three titled
  // confirmations come after both.
  if (!RequireAdministrator(
          app_, this, QStringLiteral("只有系统管理员有撤单权限！请用系统管理员身份登陆后进行撤单操作！")))
    return;
  const std::vector<int> ticked = ListView1->checkedRows();
  if (ticked.empty()) {
    app_.dialogs().message(
        this,
        QStringLiteral(
            "对不起，您没有勾选任何要撤单的物品，请把要撤单的物品勾选完毕后再进行“撤消单子”操作！"),
        QStringLiteral("提示"), Icon::Error);
    return;
  }
  const QString question = QStringLiteral(
      "确实要把选中的单据撤消？该操作不可恢复！请谨慎操作！重点说明：“撤消单子”的意思是顾客的衣服或鞋确定不处"
      "理了，"
      "给顾客退款才用“撤消单子”功能。如果处理完的衣服或鞋正常交付给顾客，请用“付件”功能。");
  if (!ConfirmThreeTimesTitled(
          app_, this, question,
          {QStringLiteral("提示"), QStringLiteral("再次提示"), QStringLiteral("第三次提示")}, kCheckPrefixes))
    return;
  // One transaction for every ticked line: all cancelled with their refunds, or none.
  try {
    Transaction tx(app_.db());
    const CancelContext c{app_.clock().now(), DateTimePicker1->date(), app_.currentOperator(),
                          handOutCancelWords()};
    // A line cancelled or deleted meanwhile (by another window) stops the whole cancellation.
    for (int r : ticked)
      if (!CancelItem(tx, app_.db(), cell(r, QStringLiteral("id")).toInt(), c))
        throw DataChanged(QStringLiteral("收衣单号“%1”的物品已经撤单或已经不存在，没有撤消任何单子！")
                              .arg(cell(r, QStringLiteral("收衣单号"))));
    tx.commit();
  } catch (const DbError& e) {
    showError(app_.dialogs(), this, e.text());
    return;
  }
  ShowInfoAutoClose(app_, this, QStringLiteral("撤消单子成功！请您检索信息重新开始付件工作！"));
  ListView1->clear();
  SumTickedUnpaid();
  Edit1->setFocus();
}

// ---- pop-up menu ---------------------------------------------------------------------------

int Tquyi::selectedRow(const QString& refusal) {
  ListView1->finishLoading();  // the edits write; no statement is left reading
  const int r = ListView1->currentRow();
  if (r < 0 && !refusal.isEmpty()) app_.dialogs().message(this, refusal, QStringLiteral("提示"), Icon::Error);
  return r;
}

void Tquyi::ShowDetail() {
  const int r = selectedRow(QString());
  if (r < 0) return;
  // The twenty values go to Tfujianxinxi::setValues by position in this order.
  const char* const fields[] = {"存放位置", "付款情况",   "收衣单号", "衣架",     "会员卡号",
                                "顾客姓名", "联系电话",   "服装类型", "服装颜色", "品牌",
                                "服务项目", "附件",       "折前价格", "折扣",     "单价次数",
                                "数量",     "总价格次数", "收衣日期", "收衣时间", "备注"};
  QStringList values;
  for (const char* f : fields) values << cell(r, QString::fromUtf8(f));
  auto& detail = app_.form<Tfujianxinxi>();
  detail.setValues(values);
  app_.dialogs().exec(detail);
}

// Each retag runs in its own transaction. A DbError is shown and returns false, so the caller
// leaves the list unchanged.
bool Tquyi::retag(int row, const QString& tag) {
  try {
    Transaction tx(app_.db());
    retagItem(tx, app_.db(), cell(row, QStringLiteral("id")).toInt(), tag);
    tx.commit();
  } catch (const DbError& e) {
    showError(app_.dialogs(), this, e.text());
    return false;
  }
  return true;
}

void Tquyi::ChooseTag() {
  // A shop without tags hears so first, whatever is selected.
  if (!anyTags(app_.db())) {
    app_.dialogs().message(this, QStringLiteral("您还没有设置“牌号”，请点“系统设置”→“牌号管理”来设置牌号！"),
                           QStringLiteral("提示"), Icon::Error);
    return;
  }
  // The picker comes first; the tag picked is then put on the selected item, and without one
  // the operator is told to select it (nothing changes).
  auto& picker = app_.form<Txuanxiepai>();
  app_.dialogs().exec(picker);
  // The picker's value is read before the row is checked, so the picker is shown even when nothing
  // is selected.
  const QString picked = picker.PickedValue.trimmed();
  const int r = selectedRow(kNoSelection);
  if (r < 0) return;
  // Closing the picker without a choice takes the item off its tag.
  if (!retag(r, picked)) return;
  // The list changes only after the database write succeeds.
  ListView1->setValue(r, QStringLiteral("衣架"), picked);
  app_.dialogs().message(this, QStringLiteral("牌号选择或修改成功！"), QStringLiteral("提示"),
                         Icon::Information);
}

void Tquyi::AddToOccupiedTag() {
  const int r = selectedRow(kNoSelection);
  if (r < 0) return;
  const auto answer =
      app_.dialogs().input(this, QStringLiteral("请输入"), QStringLiteral("请输入牌号") + kTenSpaces,
                           cell(r, QStringLiteral("衣架")));
  // Cancelling or entering nothing leaves the tag as it is, unlike closing the picker in
  // ChooseTag.
  if (!answer || answer->isEmpty()) return;
  if (!retag(r, *answer)) return;
  ListView1->setValue(r, QStringLiteral("衣架"), *answer);
  app_.dialogs().message(this, QStringLiteral("直接增加到已经存放物品的牌号上成功！"), QStringLiteral("提示"),
                         Icon::Information);
}

void Tquyi::EditStorage() {
  const int r = selectedRow(kNoSelection);
  if (r < 0) return;
  const auto answer =
      app_.dialogs().input(this, QStringLiteral("请输入"), QStringLiteral("请输入新存放位置") + kTenSpaces,
                           cell(r, QStringLiteral("存放位置")));
  // An empty answer is written, clearing the storage place; only a cancel skips the write.
  if (!answer) return;  // cancelled: nothing to write
  try {
    Transaction tx(app_.db());
    const BoundQuery move = moveItemTo(cell(r, QStringLiteral("id")).toInt(), *answer);
    // Exactly one row must change, or the message is raised.
    execExpecting(app_.db(), move.sql, move.values, 1,
                  QStringLiteral("该营业记录已经不存在，存放位置没有修改！"));
    tx.commit();
  } catch (const DbError& e) {
    showError(app_.dialogs(), this, e.text());
    return;
  }
  ListView1->setValue(r, QStringLiteral("存放位置"), *answer);
}

void Tquyi::editCustomer(const QString& column, const QString& prompt, const QString& done) {
  const int r = selectedRow(kNoSelection);
  if (r < 0) return;
  const auto answer =
      app_.dialogs().input(this, QStringLiteral("请输入"), prompt + kTenSpaces, cell(r, column));
  // Unlike the storage place, a name or phone is never set to empty.
  if (!answer || answer->isEmpty()) return;
  // Every line of the order changes, in the database and in the list.
  try {
    Transaction tx(app_.db());
    // The update is keyed by the selected row's 流水号. The list, however, is updated on every row
    // whose untrimmed 收衣单号 text matches.
    const BoundQuery change = setOrderCustomer(column, *answer, cell(r, QStringLiteral("流水号")));
    execExpecting(app_.db(), change.sql, change.values, kSomeRows,
                  QStringLiteral("该营业记录已经不存在，没有修改！"));
    tx.commit();
  } catch (const DbError& e) {
    showError(app_.dialogs(), this, e.text());
    return;
  }
  const QString order = ListView1->text(r, QStringLiteral("收衣单号"));
  for (int i = 0; i < ListView1->rowCount(); ++i)
    if (ListView1->text(i, QStringLiteral("收衣单号")) == order) ListView1->setValue(i, column, *answer);
  app_.dialogs().message(this, done, QStringLiteral("提示"), Icon::Information);
}

void Tquyi::EditName() {
  editCustomer(QStringLiteral("顾客姓名"), QStringLiteral("请输入新顾客姓名"),
               QStringLiteral("顾客姓名修改成功！"));
}

void Tquyi::EditPhone() {
  editCustomer(QStringLiteral("联系电话"), QStringLiteral("请输入新联系电话"),
               QStringLiteral("联系电话修改成功！"));
}

void Tquyi::CopyPhone() {
  const int r = selectedRow(kNoSelection);
  if (r < 0) return;
  // Copies the untrimmed cell text.
  app_.dialogs().copyToClipboard(ListView1->text(r, QStringLiteral("联系电话")));
}

void Tquyi::ShowPhoto() {
  const int r = selectedRow(QStringLiteral("请先点选要查看照片的物品，然后点“查看照片”查看！"));
  if (r < 0) return;
  ShowItemPhoto(app_, cell(r, QStringLiteral("照片")));
}

void Tquyi::ShowBalance() {
  const int r = selectedRow(QString());
  if (r < 0) return;
  const QString card = cell(r, QStringLiteral("会员卡号"));
  // A row without a card ends silently.
  if (card.isEmpty()) return;
  const QVariant balance = value(app_.db(), cardBalance(card));
  // A missing or null balance leaves the amount empty in the message.
  const QString text = balance.isValid() && !balance.isNull() ? numText(balance.toDouble()) : QString();
  app_.dialogs().message(
      this,
      QStringLiteral("卡号：") + card + QStringLiteral("。卡内余额为：") + text + QStringLiteral("元！"),
      QStringLiteral("提示"), Icon::Information);
}

void Tquyi::Reprint() {
  // Any failure, no selected row included, ends the reprint without a word.
  const int r = ListView1->currentRow();
  if (r < 0) return;
  const QString key = cell(r, QStringLiteral("收衣单号"));
  std::optional<long long> number;
  try {
    number = findIntakeOrder(app_.db(), key);
  } catch (const DbError&) {
    return;
  }
  if (!number) {
    app_.dialogs().message(this, QStringLiteral("对不起,该单号不正确！"), QStringLiteral("提示"),
                           Icon::Error);
    return;
  }
  // The money slip of this order (count-card orders too), with this order's sums and
  // remarks; only the 120 mm slip prints the title 店铺 + "收件单". Previewed unless the
  // settings say otherwise, and the copies are never asked.
  PrintSlip(app_,
            [this, n = *number](const SlipTemplate& t) {
              // The receipt is read again inside the report builder. An order gone by then throws
              // DbError with the same text as the check above.
              const auto receipt = readIntakeReceipt(app_.db(), n);
              if (!receipt) throw DbError(QStringLiteral("对不起,该单号不正确！"));
              return intakeReceiptReport(
                  t, *receipt,
                  {.family = ReceiptFamily::Money, .wideTitle = receipt->shop + QStringLiteral("收件单")});
            },
            {.has80mm = true, .previewDefault = QStringLiteral("是"), .askCopies = false});
}

void Tquyi::RemindBySms() {
  if (!app_.dialogs().okCancel(this, QStringLiteral("确实对该会员发送短信提醒来取走物品吗？"),
                               QStringLiteral("询问")))
    return;
  // The SMS account is read before the row is checked. A missing row or an empty phone then ends
  // silently.
  const SmsAccount account = ReadSmsAccount(app_);
  const int r = ListView1->currentRow();
  if (r < 0) return;
  const QString phone = cell(r, QStringLiteral("联系电话"));
  if (phone.isEmpty()) return;
  auto& text = app_.form<Tduanxinneirong>();
  text.Memo1->setPlainText(QStringLiteral("尊敬的") + cell(r, QStringLiteral("顾客姓名")) +
                           QStringLiteral("！您的“") + cell(r, QStringLiteral("服装类型")) +
                           QStringLiteral("”已经处理完毕，请及时取走！谢谢！"));
  app_.dialogs().exec(text);
  // Nothing is sent unless the text dialog was confirmed with text in it.
  if (!text.Confirmed || text.text().isEmpty()) return;
  SendSms(app_, account, phone, text.text(), SmsLabels::Colon);
}

}  // namespace yl
