#include "counter/shouyifrm.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QSqlRecord>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/dates.h"
#include "core/numbers.h"
#include "core/settingkeys.h"
#include "core/sql.h"
#include "counter/intakequeries.h"
#include "counter/intakesettings.h"
#include "counter/orderids.h"
#include "counter/pickers.h"
#include "counter/tags.h"
#include "counter/xuanzeshoujianfrm.h"
#include "members/cardrules.h"
#include "platform/app.h"
#include "platform/datagrid.h"
#include "platform/errors.h"
#include "platform/formparts.h"
#include "platform/keys.h"
#include "platform/linklabel.h"
#include "platform/radiogroup.h"
#include "platform/showing.h"
#include "platform/stringgrid.h"
#include "shell/pointsforamount.h"
#include "shell/procedures.h"
#include "shell/windows.h"
#include "stock/commonitems.h"

namespace yl {

namespace {

const QString kCountCard = QStringLiteral("计次会员");
const QString kTitle = QStringLiteral("提示");
const QString kYes = QStringLiteral("是");

const QString kLostCard = QStringLiteral(
    "此卡号已经挂失，不能使用！如果要重新启用该卡号，可以到“统计报表”→“会员卡挂失/"
    "换卡历史记录”里找到该卡号的挂失记录，"
    "删除即可重新使用该卡号！");
const QString kUnknownCard =
    QStringLiteral("卡号不正确！请用刷卡机直接刷卡或者用键盘输入正确的卡号后敲一下回车键！");
const QString kNoCard =
    QStringLiteral("请您刷卡或输入正确的卡号后回车！注意；输入卡号后必须敲一下键盘上的回车键！");
const QString kItemNotForCount = QStringLiteral(
    "对不起！此“服务项目”不支持计次会员消费，如果要启用本“服务项目”的计次消费功能，请点“系统设置”→“服务项目-"
    "价格设置”"
    "修改本服务项目、启用计次消费功能。");
const QString kQuickNotForCount = QStringLiteral(
    "对不起！此常用快捷操作不支持计次会员消费，如果要启用本快捷操作的计次消费功能，请点“系统设置”→“常用快捷操"
    "作设置”"
    "启用计次消费功能。");
const QString kAdminOnly = QStringLiteral("只有系统管理员有此权限！请用系统管理员身份登陆后进行操作！");

// The width keys of the grid's columns: read at show (with their default) or not (width 0).
struct WidthKey {
  int col;
  const char* def;  // nullptr: not read, the column stays 0 wide
};
const WidthKey kWidthKeys[] = {{1, nullptr},  {2, "200"},    {3, nullptr}, {4, nullptr}, {5, "110"},
                               {6, "50"},     {7, "110"},    {8, "50"},    {9, "110"},   {10, "185"},
                               {11, nullptr}, {12, nullptr}, {13, "60"},   {15, "55"},   {16, "60"},
                               {17, "75"},    {18, "60"},    {19, "75"}};

QString text(const QSqlRecord& r, const char* field) {
  const QVariant v = r.value(QString::fromUtf8(field));
  if (v.isNull()) return QString();
  if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Int || v.typeId() == QMetaType::LongLong)
    return numText(v.toDouble());
  return v.toString();
}

// Runs an action when the operator picks an entry from an editable combo's drop-down list.
// Such a combo also reports "activated" when the focus leaves it while its typed text
// matches an entry; that is no choice, and must neither move the focus nor add a line.
class ListChoice : public QObject {
 public:
  ListChoice(QComboBox* combo, std::function<void()> action) : QObject(combo), action_(std::move(action)) {
    combo->view()->installEventFilter(this);
    connect(combo, &QComboBox::activated, this, [this] {
      if (!armed_) return;
      armed_ = false;
      action_();
    });
  }

 protected:
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::Show) armed_ = true;
    // The choice is reported right after the list closes, in the same call.
    if (e->type() == QEvent::Hide) QTimer::singleShot(0, this, [this] { armed_ = false; });
    return false;
  }

 private:
  std::function<void()> action_;
  bool armed_ = false;
};

}  // namespace

Tshouyi::Tshouyi(App& app, QWidget* parent) : QWidget(parent), app_(app) {
  setWindowFlag(Qt::Window);
  buildWindow();
  wireHandlers();
  resize(1270, 640);  // fits a 1280 × 768 screen below its 80-pixel top
  move(0, 80);        // the left edge of the screen, 80 pixels from the top
}

Tshouyi::~Tshouyi() = default;

void Tshouyi::open(App& app) {
  Tshouyi& w = app.form<Tshouyi>();
  if (!w.isVisible()) w.show();
  // Minimised with an order half entered: brought back as it was (no fresh order).
  if (w.isMinimized()) w.setWindowState((w.windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
  w.raise();
  w.activateWindow();
}

// ---- the window --------------------------------------------------------------------------------

void Tshouyi::buildWindow() {
  setupUi(this);
  QPushButton* const quick[] = {BitBtn15, BitBtn16, BitBtn17, BitBtn18, BitBtn19,
                                BitBtn20, BitBtn21, BitBtn22, BitBtn23, BitBtn24};
  std::copy(std::begin(quick), std::end(quick), quickButtons);

  AdvStringGrid1->setGridSize(kLineColumns, kLineRows);
  AdvStringGrid1->setTitle(QStringLiteral("营    业    单"));
  AdvStringGrid1->setColumnTitles(lineTitles());
  PopupMenu1 = new QMenu(this);
  PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
  QAction* del = PopupMenu1->addAction(QStringLiteral("删除当前行"));
  del->setObjectName(QStringLiteral("N1"));
  connect(del, &QAction::triggered, this, &Tshouyi::deleteLine);
  QAction* sep = PopupMenu1->addSeparator();
  sep->setVisible(false);
  QAction* photo = PopupMenu1->addAction(QStringLiteral("拍多张照片"));
  photo->setVisible(false);
  connect(photo, &QAction::triggered, this, &Tshouyi::photoClick);
  AdvStringGrid1->setPopupMenu(PopupMenu1);

  // The result panels float over the window while a search is open.
  for (DataGrid* grid : {DBGridEh5, DBGridEh1}) {
    grid->setRowSelect(true);
    grid->setSortable(false);
  }
  DBGridEh5->setColumns({GridColumn(QStringLiteral("会员卡号"), QString(), 120),
                         GridColumn(QStringLiteral("会员姓名"), QString(), 120),
                         GridColumn(QStringLiteral("联系电话"), QString(), 160)});
  DBGridEh1->setColumns({GridColumn(QStringLiteral("顾客姓名"), QString(), 180),
                         GridColumn(QStringLiteral("联系电话"), QString(), 200)});
  buildReceiptParts();

  // Grid behaviour.
  AdvStringGrid1->setEditable([this](int col) {
    if (isCountCard()) return col != 6 && col != 7 && col != 9;
    return col != 9;
  });
  for (int c : {5, 6, 7, 8, 9, 15})
    AdvStringGrid1->setColumnFilter(c, [](QWidget* e) { SignedDecimalKeyFilter::install(e); });
  auto names = [this](const BoundQuery& q) {
    QStringList l;
    for (const auto& r : rows(app_.db(), q)) l << r.value(0).toString();
    return l;
  };
  AdvStringGrid1->setDropDown(13, [names] { return names(distinctSalespeople()); });
  AdvStringGrid1->setDropDown(16, [names] { return names(distinctStaffOfKind(QStringLiteral("技师"))); });
  AdvStringGrid1->setDropDown(18, [names] { return names(distinctStaffOfKind(QStringLiteral("助理"))); });
  // Every remark ever stored, once, sorted: kept by the database as lines come and go.
  ComboBox5->setSource([names] { return names(storedRemarks()); });
  SignedDecimalKeyFilter::install(Edit12);
  SignedDecimalKeyFilter::install(Edit31);
}

void Tshouyi::wireHandlers() {
  for (QWidget* w :
       {static_cast<QWidget*>(Edit1), static_cast<QWidget*>(Edit8), static_cast<QWidget*>(Edit19),
        static_cast<QWidget*>(Edit7), static_cast<QWidget*>(Edit9), static_cast<QWidget*>(Edit10),
        static_cast<QWidget*>(Edit25), static_cast<QWidget*>(Edit5), static_cast<QWidget*>(ComboBox5)})
    w->installEventFilter(this);

  connect(RzRadioGroup1, &RadioGroup::itemIndexChanged, this, [this] { RzRadioGroup1Click(); });
  connect(Edit8, &QLineEdit::textChanged, this, [this] { Edit8Change(); });
  connect(Edit19, &QLineEdit::textChanged, this, [this] { Edit19Change(); });
  connect(DBGridEh5, &DataGrid::doubleClicked, this, &Tshouyi::pickMember);
  connect(DBGridEh5, &DataGrid::enterPressed, this, &Tshouyi::pickMember);
  connect(DBGridEh1, &DataGrid::doubleClicked, this, &Tshouyi::pickWalkIn);
  connect(DBGridEh1, &DataGrid::enterPressed, this, &Tshouyi::pickWalkIn);
  connect(BitBtn10, &QPushButton::clicked, GroupBox5, &QWidget::hide);
  connect(BitBtn11, &QPushButton::clicked, GroupBox20, &QWidget::hide);
  connect(DateTimePicker2, &QDateTimeEdit::dateTimeChanged, this, [this] { DateTimePicker2Change(); });
  connect(BitBtn14, &QPushButton::clicked, this, &Tshouyi::BitBtn14Click);
  connect(BitBtn7, &QPushButton::clicked, this, [this] { openArrearsSetting(app_, this); });
  connect(RzToolButton4, &QToolButton::clicked, this, [this] { openPriceMode(app_, this); });
  connect(BitBtn6, &QPushButton::clicked, this, [this] {
    Tjiange dlg(app_, this);
    app_.dialogs().exec(dlg);
    DateTimePicker2Change();
  });
  connect(SpeedButton1, &QToolButton::clicked, this, &Tshouyi::SpeedButton1Click);
  connect(RzToolButton2, &QToolButton::clicked, this, &Tshouyi::photoClick);
  // The hidden line boxes keep their Enter chain and pickers.
  enterMovesTo(Edit16, Edit10);
  enterMovesTo(Edit11, Edit15);
  enterMovesTo(Edit15, ComboBox5);
  enterMovesTo(Edit21, Edit14);
  enterMovesTo(Edit14, ComboBox3);
  for (QWidget* w :
       {static_cast<QWidget*>(Edit16), static_cast<QWidget*>(Edit11), static_cast<QWidget*>(Edit15),
        static_cast<QWidget*>(Edit21), static_cast<QWidget*>(Edit14)})
    w->installEventFilter(this);
  connect(BitBtn3, &QPushButton::clicked, this, &QWidget::close);

  // Line entry.
  enterMovesTo(Edit10, ComboBox2);
  enterMovesTo(Edit12, ComboBox2);
  enterMovesTo(ComboBox2, AdvSpinEdit1);
  enterMovesTo(AdvSpinEdit1, ComboBox3);
  enterMovesTo(ComboBox3, ComboBox1);
  enterMovesTo(ComboBox1, ComboBox4);
  enterMovesTo(ComboBox4, ComboBox5);
  enterPresses(Edit31, BitBtn4);
  new ListChoice(ComboBox2, [this] { AdvSpinEdit1->setFocus(); });
  for (QComboBox* c : {ComboBox3, ComboBox1, ComboBox4})
    connect(c, &QComboBox::activated, this, [this] { Edit12->setFocus(); });
  new ListChoice(ComboBox5, [this] { BitBtn2Click(); });
  connect(BitBtn2, &QPushButton::clicked, this, &Tshouyi::BitBtn2Click);
  connect(BitBtn1, &QPushButton::clicked, this, &Tshouyi::BitBtn1Click);
  connect(Edit25, &QLineEdit::textEdited, this, [this] {
    const QString t = Edit25->text().trimmed();
    if (t != Edit25->text()) Edit25->setText(t);
  });
  for (int i = 0; i < 10; ++i)
    connect(quickButtons[i], &QPushButton::clicked, this, [this, i] { quickClick(i + 1); });
  connect(Label10, &LinkLabel::clicked, this, &Tshouyi::Label10Click);
  connect(BitBtn4, &QPushButton::clicked, this, &Tshouyi::BitBtn4Click);
  connect(RzToolButton1, &QToolButton::clicked, this, &Tshouyi::RzToolButton1Click);
  connect(RzToolButton3, &QToolButton::clicked, this, &Tshouyi::deleteLine);
  connect(AdvStringGrid1, &StringGrid::cellEdited, this, &Tshouyi::cellEdited);
  connect(AdvStringGrid1, &StringGrid::cellSelected, this, [this] { cellSelected(); });
  connect(AdvStringGrid1, &StringGrid::pressed, this, [this] { RequireLoadedCard(); });
}

// ---- show and close ------------------------------------------------------------------------------

void Tshouyi::showEvent(QShowEvent* e) {
  QWidget::showEvent(e);
  if (shownByProgram(this, e)) FormShow();
}

void Tshouyi::closeEvent(QCloseEvent* e) {
  FormClose();
  QWidget::closeEvent(e);
}

void Tshouyi::FormShow() {
  const Settings s = app_.settings();
  for (const WidthKey& k : kWidthKeys) {
    int w = 0;
    if (k.def) {
      bool ok = false;
      w = s.read(keys::IntakeColumnWidth.at(k.col), QString::fromLatin1(k.def)).trimmed().toInt(&ok);
      if (!ok) w = QString::fromLatin1(k.def).toInt();
    }
    AdvStringGrid1->setColumnWidth(k.col, w);
  }
  AdvStringGrid1->setColumnWidth(0, 38);
  for (int c : {14, 20, 21}) AdvStringGrid1->setColumnWidth(c, 0);

  // The order left on the screen is abandoned: its tags are remembered until they are freed.
  for (int i = 0; i < lines_.size(); ++i) {
    const QString tag = lines_[i][LineCol::Tag].trimmed();
    if (!tag.isEmpty() && !abandonedTags_.contains(tag)) abandonedTags_ << tag;
  }
  // The screen is emptied first, whatever the database answers below: a read that fails
  // leaves an empty order, never the abandoned one.
  RzRadioGroup2->setItemIndex(0);
  const bool password = s.read(keys::NeedPassword) == kYes;
  Edit5->setEnabled(password);
  SpeedButton1->setText(password ? QStringLiteral("关闭密码验证") : QStringLiteral("开启密码验证"));
  readQuickCaptions();
  const bool photos = s.read(keys::Photo) != QStringLiteral("否");
  Label7->setText(photos ? QStringLiteral("已开启") : QStringLiteral("已关闭"));
  {
    QPalette p = Label7->palette();
    p.setColor(QPalette::WindowText, photos ? Qt::blue : Qt::red);
    Label7->setPalette(p);
  }
  BitBtn14->setVisible(s.read(keys::Preview) == kYes);
  RadioGroup1->setItemIndex(0);

  {
    const QSignalBlocker block(DateTimePicker2);
    DateTimePicker2->setDateTime(app_.clock().now());
  }
  DateTimePicker2Change();

  AdvSpinEdit1->setValue(1);
  lines_.clear();
  AdvStringGrid1->clearLines();
  Label8->clear();
  LineSerial.clear();
  Label4->clear();

  emptyMemberFields();
  Edit7->clear();
  Edit9->clear();
  {
    const QSignalBlocker b1(Edit8), b2(Edit19);
    Edit8->clear();
    Edit19->clear();
  }
  Edit4->clear();
  Edit30->clear();
  emptyLineInputs();
  Edit31->clear();
  GroupBox20->hide();
  for (QComboBox* c : {ComboBox3, ComboBox1, ComboBox4}) c->clear();

  GroupBox5->hide();
  if (RzRadioGroup1->itemIndex() != 0) RzRadioGroup1->setItemIndex(0);  // runs the switch to member mode
  GroupBox4->show();
  GroupBox19->hide();
  GroupBox1->setEnabled(true);
  GroupBox2->setEnabled(false);
  setBalanceCaptions(false);

  ComboBox2->clear();
  ComboBox2->addItems({"10", "9", "8", "7", "6", "5"});
  ComboBox2->setCurrentIndex(-1);
  ComboBox2->setEditText(QString());
  Edit1->setFocus();

  // The reads of the new order, each tried: one that fails does not stop the others.
  QString failure;
  auto attempt = [&failure](const auto& read) {
    try {
      read();
    } catch (const DbError& e) {
      if (failure.isEmpty()) failure = e.text();
    }
  };
  attempt([this] {
    // Arrears stay off until the shop's setting could be read.
    RzRadioGroup2->setEnabled(false);
    RzRadioGroup2->setEnabled(arrearsAllowed(app_.db()));
  });
  attempt([this] { Label8->setText(QString::number(nextOrderNumber(app_.db()))); });
  attempt([this] {
    LineSerial = nextLineSerial(app_.db(), app_.clock().now().date());
    Label4->setText(LineSerial);
  });
  auto fill = [this](QComboBox* c, const BoundQuery& q) {
    for (const auto& r : rows(app_.db(), q)) c->addItem(r.value(0).toString());
    c->setCurrentIndex(c->count() > 0 ? 0 : -1);
  };
  attempt([&] { fill(ComboBox3, salespeople()); });
  attempt([&] { fill(ComboBox1, staffOfKind(QStringLiteral("技师"))); });
  attempt([&] { fill(ComboBox4, staffOfKind(QStringLiteral("助理"))); });
  // Tags reserved by an order that was never saved are free again.
  attempt([this] {
    releaseUnsavedReservations(app_.db());
    abandonedTags_.clear();
  });
  if (!failure.isEmpty())
    showError(app_.dialogs(), this,
              QStringLiteral("读取数据库失败，已清空为一张空白营业单，但单号、员工名单等未能读出。请稍后关闭"
                             "“前台营业”再重新打开！\n") +
                  failure);
  DateTimePicker2->setEnabled(app_.isAdministrator());
}

void Tshouyi::FormClose() {
  try {
    const Settings s = app_.settings();
    for (const WidthKey& k : kWidthKeys)
      s.write(keys::IntakeColumnWidth.at(k.col), QString::number(AdvStringGrid1->columnWidth(k.col)));
  } catch (const SettingsError&) {
    // The widths are a convenience; a settings file that cannot be written keeps the old ones.
  }
}

// ---- customer ------------------------------------------------------------------------------------

bool Tshouyi::isMember() const {
  return RzRadioGroup1->itemIndex() == 0;
}

bool Tshouyi::isCountCard() const {
  return isMember() && memberType() == kCountCard;
}

QString Tshouyi::memberType() const {
  return Edit18->text().trimmed();
}

void Tshouyi::setArrearsAllowed(bool allowed) {
  RzRadioGroup2->setItemIndex(0);
  RzRadioGroup2->setEnabled(allowed);
}

void Tshouyi::emptyMemberFields() {
  for (QLineEdit* e : {Edit1, Edit2, Edit3, Edit6, Edit5, Edit17, Edit18, Edit26}) e->clear();
}

void Tshouyi::setBalanceCaptions(bool count) {
  GroupBox24->setTitle(count ? QStringLiteral("卡内次数") : QStringLiteral("卡内余额"));
  Label11->setText(count ? QStringLiteral("次") : QStringLiteral("元"));
}

void Tshouyi::loadMember(const QSqlRecord& r) {
  Edit2->setText(text(r, "会员姓名").trimmed());
  Edit6->setText(text(r, "联系电话").trimmed());
  Edit3->setText(text(r, "卡内金额").trimmed());
  if (Edit4->text().trimmed().isEmpty()) Edit4->setText(QStringLiteral("0"));
  const double balance = parseNumber(Edit3->text()).value_or(0);
  const double total = parseNumber(Edit4->text()).value_or(0);
  Edit26->setText(numText(balance - total));
  Edit17->setText(text(r, "地址").trimmed());
  Edit18->setText(text(r, "会员类型").trimmed());
  ComboBox2->setEditText(text(r, "折扣").trimmed());
}

void Tshouyi::Edit1KeyDown() {
  Edit4->clear();
  Edit1->setText(Edit1->text().trimmed());
  const QString card = Edit1->text();
  auto refuse = [this](const QString& message) {
    app_.dialogs().message(this, message, kTitle, Icon::Error);
    emptyMemberFields();
    ComboBox2->setCurrentIndex(0);
    Edit1->setFocus();
  };
  QSqlRecord member;
  switch (findCard(app_, card, &member)) {
    case CardState::Lost:
      refuse(kLostCard);
      return;
    case CardState::Unknown:
      refuse(kUnknownCard);
      return;
    case CardState::Found:
      break;
  }
  loadMember(member);
  setBalanceCaptions(memberType() == kCountCard);
  lines_.clear();
  AdvStringGrid1->clearLines();
  Edit10->setFocus();  // leaving the card box loads the same card again
}

void Tshouyi::Edit1Exit() {
  Edit4->clear();
  Edit1->setText(Edit1->text().trimmed());
  const auto found = rows(app_.db(), memberByCard(Edit1->text()));
  if (found.empty()) return;  // the previous member stays on the screen
  setBalanceCaptions(false);
  loadMember(found.front());
  setBalanceCaptions(memberType() == kCountCard);
  lines_.clear();
  AdvStringGrid1->clearLines();
}

void Tshouyi::RzRadioGroup1Click() {
  setBalanceCaptions(false);
  GroupBox5->hide();
  GroupBox20->hide();
  if (RzRadioGroup1->itemIndex() == 1) {
    emptyMemberFields();
    ComboBox2->setEditText(QStringLiteral("10"));
    GroupBox2->setEnabled(true);
    GroupBox1->setEnabled(false);
    GroupBox4->hide();
    GroupBox19->show();
    lines_.clear();
    AdvStringGrid1->clearLines();
    Edit7->setFocus();
  } else {
    GroupBox1->setEnabled(true);
    GroupBox2->setEnabled(false);
    Edit7->clear();
    Edit9->clear();
    Edit1->setFocus();
    ComboBox2->setEditText(QStringLiteral("10"));
    GroupBox4->show();
    GroupBox19->hide();
    lines_.clear();
    AdvStringGrid1->clearLines();
  }
}

void Tshouyi::Edit8Change() {
  const BoundQuery q = searchMembers(Edit8->text().trimmed());
  DBGridEh5->load(app_.db(), q.sql, q.values);
  const QPoint at = GroupBox4->mapTo(this, QPoint(0, GroupBox4->height()));
  GroupBox5->move(qMin(at.x(), width() - GroupBox5->width()), at.y());
  GroupBox5->show();
  GroupBox5->raise();
}

void Tshouyi::pickMember() {
  if (DBGridEh5->currentRow() < 0) return;
  // The list holds what it shows; the chosen member's row is read whole.
  const auto found = rows(app_.db(), memberByRid(DBGridEh5->value(QStringLiteral("rid"))));
  if (found.empty()) return;
  const QSqlRecord& r = found.front();
  auto v = [&r](const char* f) { return text(r, f).trimmed(); };
  auto n = [&r](const char* f) {
    const QVariant x = r.value(QString::fromUtf8(f));
    return x.isNull() ? QString() : numText(x.toDouble());
  };
  const bool wasCount = memberType() == kCountCard;
  Edit1->setText(v("会员卡号"));
  Edit2->setText(v("会员姓名"));
  Edit3->setText(n("卡内金额"));
  if (Edit4->text().trimmed().isEmpty()) Edit4->setText(QStringLiteral("0"));
  Edit26->setText(numText(parseNumber(Edit3->text()).value_or(0) - parseNumber(Edit4->text()).value_or(0)));
  Edit6->setText(v("联系电话"));
  Edit17->setText(v("地址"));
  Edit18->setText(v("会员类型"));
  ComboBox2->setEditText(n("折扣"));
  // Lines priced in money never become uses of a count card, nor the other way round.
  const bool isCount = memberType() == kCountCard;
  if (isCount != wasCount) {
    lines_.clear();
    AdvStringGrid1->clearLines();
    setBalanceCaptions(isCount);
    updateTotals(true);
    Edit26->setText(numText(parseNumber(Edit3->text()).value_or(0)));
  }
  GroupBox5->hide();
  loadingCard_ = true;  // the card box is filled from the search, not typed
  Edit10->setFocus();
  loadingCard_ = false;
  if (RzRadioGroup1->itemIndex() != 0) RzRadioGroup1->setItemIndex(0);
}

void Tshouyi::Edit7Enter() {
  if (Edit9->text().trimmed().isEmpty()) {
    const QVariant phone = value(app_.db(), walkInPhone(Edit7->text().trimmed()));
    Edit9->setText(phone.toString());
  }
  Edit9->setFocus();
}

void Tshouyi::Edit9Enter() {
  if (Edit7->text().trimmed().isEmpty()) {
    const QVariant name = value(app_.db(), walkInName(Edit9->text().trimmed()));
    Edit7->setText(name.toString());
  }
  Edit10->setFocus();
}

void Tshouyi::Edit19Change() {
  const BoundQuery q = searchWalkIns(Edit19->text().trimmed());
  DBGridEh1->load(app_.db(), q.sql, q.values);
  const QPoint at = GroupBox19->mapTo(this, QPoint(0, GroupBox19->height()));
  GroupBox20->move(qMin(at.x(), width() - GroupBox20->width()), at.y());
  GroupBox20->show();
  GroupBox20->raise();
}

void Tshouyi::pickWalkIn() {
  if (DBGridEh1->currentRow() < 0) return;
  Edit7->setText(DBGridEh1->value(QStringLiteral("顾客姓名")).toString().trimmed());
  Edit9->setText(DBGridEh1->value(QStringLiteral("联系电话")).toString().trimmed());
  GroupBox20->hide();
  Edit10->setFocus();
  if (RzRadioGroup1->itemIndex() != 1) RzRadioGroup1->setItemIndex(1);
}

void Tshouyi::DateTimePicker2Change() {
  bool ok = false;
  int days = app_.settings().read(keys::PickUpDays).trimmed().toInt(&ok);
  if (!ok) days = 3;
  DateTimePicker1->setDateTime(DateTimePicker2->dateTime().addDays(days));
}

void Tshouyi::BitBtn14Click() {
  if (!app_.dialogs().okCancel(this,
                               QStringLiteral("您现在的打印模式是：预览后打印，建议您关闭预览直接打印，这样可"
                                              "以大大提高处理速度。关闭预览后，您可以在"
                                              "需要打印预览时到“系统设置”→“小票打印、店铺名称设置”里恢复打印"
                                              "预览。点\"确定\"关闭打印预览；点\"取消\"不关闭"
                                              "打印预览！"),
                               QStringLiteral("询问"), Icon::Question))
    return;
  try {
    app_.settings().write(keys::Preview, QStringLiteral("否"));
  } catch (const SettingsError&) {
    app_.dialogs().message(
        this,
        QStringLiteral(
            "打印预览关闭失败，您可以到“系统设置”→“小票打印、拍照功能及店铺名称设置”里关闭打印预览！"),
        kTitle, Icon::Error);
    return;
  }
  app_.dialogs().message(this, QStringLiteral("打印预览关闭成功！"), kTitle, Icon::Information);
  BitBtn14->hide();
}

void Tshouyi::SpeedButton1Click() {
  if (!RequireAdministrator(app_, this,
                            QStringLiteral("只有系统管理员有此权限！请用系统管理员身份登陆后进行此项操作！")))
    return;
  const bool closing = SpeedButton1->text() == QStringLiteral("关闭密码验证");
  const QString question =
      closing
          ? QStringLiteral("确实要关闭密码验证？如果进行本项操作，以后会员刷卡就不需要输入密码，请谨慎操作！")
          : QStringLiteral(
                "确实要开启密码验证？如果进行本项操作，以后会员刷卡就需要输入密码了，请谨慎操作！");
  if (!ConfirmThreeTimes(app_, this, question, QStringLiteral("询问"), kCheckPrefixes)) return;
  app_.settings().write(keys::NeedPassword, closing ? QStringLiteral("否") : kYes);
  Edit5->setEnabled(!closing);
  SpeedButton1->setText(closing ? QStringLiteral("开启密码验证") : QStringLiteral("关闭密码验证"));
  emptyMemberFields();
  Edit1->setFocus();
}

// ---- line entry ----------------------------------------------------------------------------------

bool Tshouyi::RequireLoadedCard() {
  if (!isMember() || !Edit26->text().isEmpty()) return true;
  app_.dialogs().message(this, kNoCard, kTitle, Icon::Error);
  Edit1->clear();
  Edit1->setFocus();
  emptyLineInputs();
  return false;
}

void Tshouyi::emptyLineInputs() {
  for (QLineEdit* e : {Edit10, Edit11, Edit12, Edit14, Edit15, Edit16, Edit21, Edit25}) e->clear();
  ComboBox5->setEditText(QString());
  AdvSpinEdit1->setValue(1);
}

// The count-card rule on an item of the price list (null: not in it). False when refused.
bool Tshouyi::applyCountRule(const QSqlRecord* item, const QString& message) {
  if (!isCountCard()) return true;
  if (!item || text(*item, "支持计次").trimmed() != kYes) {
    app_.dialogs().message(this, message, kTitle, Icon::Error);
    Edit12->clear();
    Edit10->clear();
    Edit16->clear();
    Edit10->setFocus();
    return false;
  }
  const QString uses = text(*item, "折算次数").trimmed();
  Edit12->setText(uses.isEmpty() ? QStringLiteral("1") : uses);
  ComboBox2->setEditText(QStringLiteral("10"));
  return true;
}

void Tshouyi::itemLookup() {
  const auto found = rows(app_.db(), priceItem(Edit10->text().trimmed()));
  Edit12->setText(found.empty() ? QString() : text(found.front(), "价格"));
  applyCountRule(found.empty() ? nullptr : &found.front(), kItemNotForCount);
}

void Tshouyi::Edit10DblClick() {
  runPicker(PickList::Item);
}

bool Tshouyi::runPicker(PickList p) {
  // What an empty table says, in the order of PickList.
  static const char* const emptyText[] = {
      "您没有设置任何\"服务项目\"，请点\"基本设置\"→\"服务项目-价格设置\"来设置！然后重新选择。",
      "您还没有设置\"服务项目\"，请点\"基本设置\"→\"服务项目/物品名称/价格设置\"来设置！",
      "您还没有设置“颜色”，请点“系统设置”→“基本设置”来设置颜色！",
      "您还没有设置“品牌”，请点“系统设置”→“基本设置”来设置品牌！",
      "您还没有设置“备注”，请点“系统设置”→“备注内容设置”来设置备注！然后重新选择。",
      "您还没有设置“附件”，请点“系统设置”→“基本设置”来设置附件！",
      "您还没有设置“牌号”，请点“系统设置”→“牌号管理”来设置牌号！",
  };
  if (!pickListHasRows(app_.db(), p)) {
    app_.dialogs().message(this, QString::fromUtf8(emptyText[static_cast<int>(p)]), kTitle, Icon::Error);
    return false;
  }
  // Each picker's "上一步" shows the one before it in the chain.
  Tdanxuanleixing& items = app_.form<Tdanxuanleixing>();
  items.previous = &app_.form<Tdanxuanxiangmu>();
  app_.form<Tyanse>().previous = &items;
  app_.form<Tpinpai>().previous = &app_.form<Tyanse>();
  app_.form<Txiaci>().previous = &app_.form<Tpinpai>();
  app_.form<Tduoxuanfujian>().previous = &app_.form<Txiaci>();
  app_.form<Txuanxiepai>().previous = &app_.form<Tduoxuanfujian>();

  auto show = [this](PickerDialog& d) {
    app_.dialogs().exec(d);
    return d.PickedValue;
  };
  auto focusEither = [](QLineEdit* box, QWidget* next) {
    (box->text().isEmpty() ? static_cast<QWidget*>(box) : next)->setFocus();
  };
  switch (p) {
    case PickList::Item: {
      const QString v = show(items);
      Edit10->setText(v.trimmed());
      if (!v.isEmpty()) {
        const auto found = rows(app_.db(), priceItem(v));
        const QVariant price = found.empty() ? QVariant() : found.front().value(QStringLiteral("价格"));
        Edit12->setText(price.isNull() ? QString() : numText(price.toDouble()));
      }
      if (!Edit10->text().isEmpty()) ComboBox2->setFocus();
      break;
    }
    case PickList::Category:
      Edit16->setText(show(app_.form<Tdanxuanxiangmu>()));
      focusEither(Edit16, Edit11);
      break;
    case PickList::Colour:
      Edit11->setText(show(app_.form<Tyanse>()));
      focusEither(Edit11, Edit15);
      break;
    case PickList::Brand:
      Edit15->setText(show(app_.form<Tpinpai>()));
      focusEither(Edit15, ComboBox5);
      break;
    case PickList::Remark: {
      const QString v = show(app_.form<Txiaci>()).trimmed();
      ComboBox5->setEditText(v);
      if (v.isEmpty())
        ComboBox5->setFocus();
      else
        BitBtn2Click();
      break;
    }
    case PickList::Accessory:
      Edit21->setText(show(app_.form<Tduoxuanfujian>()).trimmed());
      focusEither(Edit21, Edit14);
      break;
    case PickList::Tag:
      Edit14->setText(show(app_.form<Txuanxiepai>()));
      focusEither(Edit14, ComboBox3);
      break;
  }
  return true;
}

// The automatic chain of the hidden category box: category, item, then each picker the
// settings ask for.
void Tshouyi::pickerChain() {
  const Settings s = app_.settings();
  bool open[5];
  for (int i = 0; i < 5; ++i) open[i] = s.read(*keys::PopUps[i]) == kYes;
  if (!runPicker(PickList::Category)) return;
  if (!runPicker(PickList::Item)) return;
  const PickList rest[] = {PickList::Colour, PickList::Brand, PickList::Remark, PickList::Accessory,
                           PickList::Tag};
  for (int i = 0; i < 5; ++i)
    if (open[i]) runPicker(rest[i]);
}

void Tshouyi::Edit16Exit() {
  if (Edit10->text().trimmed().isEmpty()) return;
  const auto found = rows(app_.db(), priceItemInCategory(Edit10->text().trimmed(), Edit16->text().trimmed()));
  Edit12->setText(found.empty() ? QString() : text(found.front(), "价格"));
  if (!isCountCard()) return;
  if (found.empty() || text(found.front(), "支持计次").trimmed() != kYes) {
    app_.dialogs().message(
        this,
        QStringLiteral(
            "对不起！此“服务项目-物品名称”不支持计次会员消费，如果要启用本“服务项目-物品名称”的计次消费功能，"
            "请点“系统设置”→“基础信息设置”→“设置服务项目-物品名称-价格”修改本项目、启用计次消费功能。"),
        kTitle, Icon::Error);
    Edit12->clear();
    Edit10->clear();
    Edit16->clear();
    return;
  }
  const QString uses = text(found.front(), "折算次数").trimmed();
  Edit12->setText(uses.isEmpty() ? QStringLiteral("1") : uses);
  ComboBox2->setEditText(QStringLiteral("10"));
}

// The hidden password box: the card and its password together load the member.
void Tshouyi::Edit5Enter() {
  const auto found = rows(app_.db(), memberByCard(Edit1->text().trimmed()));
  // The password is compared exactly, letter case included.
  if (found.empty() || found.front().value(QStringLiteral("密码")).toString() != Edit5->text()) {
    app_.dialogs().message(this,
                           QStringLiteral("卡号或密码不正确！请刷卡或输入正确的卡号并输入正确的密码后回车！"),
                           kTitle, Icon::Error);
    emptyMemberFields();
    return;
  }
  loadMember(found.front());
}

// The hidden photo button: marks the current line with a photo key; no picture is taken.
void Tshouyi::photoClick() {
  const int i = AdvStringGrid1->row() - StringGrid::kFixedRows;
  if (i < 0 || i >= lines_.size() || lines_[i].isFree()) return;
  if (app_.settings().read(keys::Photo) == QStringLiteral("否")) {
    app_.dialogs().message(
        this,
        QStringLiteral("拍照功能已经关闭,如果需要拍照,请点“系统设置”→“小票打印、拍照功能及店铺名称设置”"
                       "来启用拍照功能！"),
        kTitle, Icon::Error);
    return;
  }
  if (lines_[i][LineCol::Photo].isEmpty()) {
    lines_[i][LineCol::Photo] = photoKey(app_.clock().now());
    showLine(i);
  }
  Edit27->setText(lines_[i][LineCol::Photo]);
}

void Tshouyi::Edit25Enter() {
  const QString number = Edit25->text().trimmed();
  if (number.isEmpty()) {
    app_.dialogs().message(this, QStringLiteral("请输入快捷编号后回车！"), kTitle, Icon::Error);
    Edit25->setFocus();
    return;
  }
  const auto found = rows(app_.db(), priceItemByNumber(number));
  if (found.empty()) {
    app_.dialogs().message(this, QStringLiteral("该快捷编号不存在！"), kTitle, Icon::Error);
    Edit25->clear();
    Edit25->setFocus();
    return;
  }
  fromQuickNumber_ = true;
  const QSignalBlocker block(Edit10);
  Edit10->setText(text(found.front(), "服装类型").trimmed());
  Edit12->setText(text(found.front(), "价格").trimmed());
  if (!applyCountRule(&found.front(), kItemNotForCount)) {
    fromQuickNumber_ = false;
    Edit25->clear();
    return;
  }
  Edit25->clear();
  ComboBox2->setFocus();
}

void Tshouyi::readQuickCaptions() {
  const Settings s = app_.settings();
  for (int n = 1; n <= kCommonItemCount; ++n) {
    const CommonServiceItem item = commonItemForIntake(s, n);
    quickButtons[n - 1]->setText(item.name + QLatin1Char('-') + item.price + QStringLiteral("元"));
  }
}

void Tshouyi::quickClick(int n) {
  const Settings s = app_.settings();
  Edit11->clear();
  Edit15->clear();
  ComboBox5->setEditText(QString());
  Edit21->clear();
  // A slot never set charges what its caption shows: 5 × N yuan.
  const CommonServiceItem slot = commonItemForIntake(s, n);
  const QString item = slot.name.trimmed();
  Edit10->setText(item.isEmpty() ? QStringLiteral("无") : item);
  const QString category = s.read(keys::CommonItemName.at(n)).trimmed();
  Edit16->setText(category.isEmpty() ? QStringLiteral("无") : category);
  Edit12->setText(slot.price);
  if (!RequireLoadedCard()) return;
  if (isCountCard()) {
    if (!slot.countCard) {
      app_.dialogs().message(this, kQuickNotForCount, kTitle, Icon::Error);
      Edit12->clear();
      return;
    }
    Edit12->setText(slot.count.trimmed());
    ComboBox2->setEditText(QStringLiteral("10"));
  }
  RzRadioGroup2->setItemIndex(0);
  RadioGroup1->setItemIndex(1);
  BitBtn2Click();
}

void Tshouyi::Label10Click() {
  clickItem(app_, QStringLiteral("N38"));
  readQuickCaptions();
}

void Tshouyi::BitBtn4Click() {
  if (isCountCard()) {
    app_.dialogs().message(this, QStringLiteral("对不起！计次会员无法使用本功能。"), kTitle, Icon::Error);
    return;
  }
  Edit31->setText(Edit31->text().trimmed());
  if (Edit31->text().isEmpty()) return;
  // The amount is taken to the fen, and the box shows the figure the line is priced at.
  const auto amount = parseMoney(Edit31->text());
  if (!amount) {
    app_.dialogs().message(this, QStringLiteral("请输入正确的金额！"), kTitle, Icon::Error);
    Edit31->setFocus();
    return;
  }
  Edit31->setText(numText(*amount));
  Edit11->clear();
  Edit15->clear();
  ComboBox5->setEditText(QString());
  Edit21->clear();
  Edit10->setText(QStringLiteral("无"));
  Edit16->setText(QStringLiteral("无"));
  Edit12->setText(Edit31->text());
  RzRadioGroup2->setItemIndex(0);
  RadioGroup1->setItemIndex(1);
  BitBtn2Click();
  Edit31->clear();
  Edit31->setFocus();
}

void Tshouyi::RzToolButton1Click() {
  Edit25->setFocus();
  if (isMember() && Edit26->text().isEmpty()) {
    // The copy's own refusal: the text of the card check, nothing emptied.
    app_.dialogs().message(this, kNoCard, kTitle, Icon::Error);
    Edit1->setFocus();
    return;
  }
  Txuanzeshoujian& dlg = app_.form<Txuanzeshoujian>();
  const BoundQuery history = isMember()
                                 ? intakeHistoryOfMember(Edit1->text().trimmed())
                                 : intakeHistoryOfWalkIn(Edit7->text().trimmed(), Edit9->text().trimmed());
  const bool any = dlg.load(history.sql, history.values);
  if (!any) {
    app_.dialogs().message(this, QStringLiteral("该客户没有收件记录！"), kTitle, Icon::Error);
    return;
  }
  app_.dialogs().exec(dlg);
  const bool copiedCount =
      dlg.DBGridEh1->value(QStringLiteral("会员类型")).toString().trimmed() == kCountCard;
  if (!copiedCount && isCountCard()) {
    app_.dialogs().message(this, QStringLiteral("要复制的记录不是计次收件！无法复制。"), kTitle, Icon::Error);
    return;
  }
  if (copiedCount && !isCountCard()) {
    app_.dialogs().message(this, QStringLiteral("要复制的记录不是储值收件！无法复制。"), kTitle, Icon::Error);
    return;
  }
  if (!dlg.Confirmed) return;
  auto v = [&dlg](const char* f) { return dlg.DBGridEh1->value(QString::fromUtf8(f)).toString().trimmed(); };
  const QSignalBlocker block(Edit10);
  Edit10->setText(v("服装类型"));
  // The copied line keeps its own staff even when they have left the lists since: the pick
  // boxes follow where they can, but the line never takes whoever happens to be selected.
  const StaffNames staff{v("业务员"), v("技师"), v("助理")};
  ComboBox3->setCurrentText(staff.salesperson);
  ComboBox1->setCurrentText(staff.technician);
  ComboBox4->setCurrentText(staff.assistant);
  ComboBox5->setEditText(v("备注"));
  const QVariant price =
      dlg.DBGridEh1->value(copiedCount ? QStringLiteral("次数") : QStringLiteral("折前价格"));
  Edit12->setText(price.isNull() ? QString() : numText(price.toDouble()));
  addLineFromInputs(&staff);
}

void Tshouyi::BitBtn2Click() {
  addLineFromInputs(nullptr);
}

void Tshouyi::addLineFromInputs(const StaffNames* staff) {
  const Settings s = app_.settings();
  const PriceMode mode = priceModeFrom(s.read(keys::PriceMode));
  if (ComboBox2->currentText().trimmed().isEmpty()) ComboBox2->setEditText(QStringLiteral("10"));
  const QString discount = ComboBox2->currentText();

  LineInput in;
  in.category = Edit16->text();
  in.item = Edit10->text();
  in.colour = Edit11->text();
  in.brand = Edit15->text();
  in.price = Edit12->text();
  in.discount = discount;
  in.remark = ComboBox5->currentText();
  in.accessory = Edit21->text();
  in.tag = Edit14->text();
  in.salesperson = staff ? staff->salesperson : ComboBox3->currentText();
  in.photo = Edit27->text();
  in.technician = staff ? staff->technician : ComboBox1->currentText();
  in.assistant = staff ? staff->assistant : ComboBox4->currentText();
  in.quantity = AdvSpinEdit1->value();

  const QString itemName = in.item.trimmed().isEmpty() ? QStringLiteral("无") : in.item.trimmed();
  const auto found = rows(app_.db(), priceItem(itemName));
  std::optional<ItemRates> rates;
  if (!found.empty()) {
    const QSqlRecord& r = found.front();
    rates = ItemRates{r.value(QStringLiteral("享受折扣")).toBool(), text(r, "储值消费技师提成"),
                      text(r, "储值消费助理提成"), text(r, "计次消费技师提成"), text(r, "计次消费助理提成")};
    if (!rates->takesDiscount) ComboBox2->setEditText(QStringLiteral("10"));
  }
  const QString type = memberType();
  const auto outcome =
      addLine(lines_, in, rates ? &*rates : nullptr, mode, isCountCard(),
              [this, type](const QString& amount) { return PointsForAmount(app_.db(), amount, type); });
  switch (outcome.kind) {
    case AddOutcome::NoPrice:
      ComboBox2->setEditText(discount);
      Edit12->setFocus();
      app_.dialogs().message(this, QStringLiteral("请您填写折前价格/次数！"), kTitle, Icon::Error);
      return;
    case AddOutcome::BadNumber:
    case AddOutcome::BadDiscount:
    case AddOutcome::TooLarge:
      ComboBox2->setEditText(discount);
      (outcome.field == QStringLiteral("折扣") ? static_cast<QWidget*>(ComboBox2) : Edit12)->setFocus();
      app_.dialogs().message(this,
                             outcome.kind == AddOutcome::BadDiscount ? kDiscountRangeText
                             : outcome.kind == AddOutcome::TooLarge
                                 ? QStringLiteral("总价超出范围，请检查折前价格/次数和数量！")
                                 : QStringLiteral("请输入正确的%1！").arg(outcome.field),
                             kTitle, Icon::Error);
      return;
    case AddOutcome::Added: {
      freeAbandonedTags();
      const QString tag = lines_[outcome.line][LineCol::Tag];
      if (!tag.isEmpty()) reserveTag(app_.db(), tag);
      showLine(outcome.line);
      updateTotals(true);
      break;
    }
    case AddOutcome::Full:
      // Every line of the order is in use: said, and what was typed stays in the boxes.
      ComboBox2->setEditText(discount);
      fromQuickNumber_ = false;
      app_.dialogs().message(this,
                             QStringLiteral("营业单已满%1行，不能再添加！请先保存本单。").arg(kLineRows),
                             kTitle, Icon::Error);
      return;
  }
  emptyLineInputs();
  ComboBox2->setEditText(discount);
  AdvSpinEdit1->setValue(1);
  if (fromQuickNumber_) {
    fromQuickNumber_ = false;
    Edit25->setFocus();
  } else {
    Edit10->setFocus();
  }
}

void Tshouyi::freeAbandonedTags() {
  if (abandonedTags_.isEmpty()) return;
  QStringList onOrder;
  for (int i = 0; i < lines_.size(); ++i)
    if (const QString tag = lines_[i][LineCol::Tag].trimmed(); !tag.isEmpty()) onOrder << tag;
  try {
    Transaction tx(app_.db());
    for (const QString& tag : std::as_const(abandonedTags_))
      if (!onOrder.contains(tag) && readTagState(app_.db(), tag) == TagState::Reserved)
        freeTag(app_.db(), tag);
    tx.commit();
    abandonedTags_.clear();
  } catch (const DbError&) {
    // Still held: tried again with the next line, and the next save frees every reservation.
  }
}

// ---- grid ------------------------------------------------------------------------------------------

void Tshouyi::showLine(int i) {
  const int row = i + StringGrid::kFixedRows;
  for (int c = 1; c < kLineColumns; ++c)
    AdvStringGrid1->setCells(c, row, lines_[i].cells[static_cast<size_t>(c)]);
}

void Tshouyi::showLines() {
  AdvStringGrid1->clearLines();
  for (int i = 0; i < lines_.size(); ++i)
    if (!lines_[i].isFree() || !lines_[i][LineCol::Tag].isEmpty()) showLine(i);
  updateTotals(true);
}

void Tshouyi::updateTotals(bool withPoints) {
  Edit4->setText(orderTotalText(lines_));
  if (!Edit3->text().trimmed().isEmpty() && !Edit4->text().trimmed().isEmpty())
    Edit26->setText(numText(parseNumber(Edit3->text()).value_or(0) - parseNumber(Edit4->text()).value_or(0)));
  if (withPoints)
    if (const auto points = orderPointsText(lines_)) Edit30->setText(*points);
}

void Tshouyi::cellEdited(int col, int row) {
  const int i = row - StringGrid::kFixedRows;
  if (i < 0 || i >= lines_.size() || col <= 0 || col >= kLineColumns) return;
  OrderLine& line = lines_[i];
  line.cells[static_cast<size_t>(col)] = AdvStringGrid1->cells(col, row);
  if (col >= 5 && col <= 8) {
    const PriceMode mode = priceModeFrom(app_.settings().read(keys::PriceMode));
    const QString type = memberType();
    recalcAfterEdit(line, static_cast<LineCol>(col), mode, isCountCard(),
                    [this, type](const QString& amount) { return PointsForAmount(app_.db(), amount, type); });
    showLine(i);
  }
  Edit4->setText(orderTotalText(lines_));
}

void Tshouyi::cellSelected() {
  updateTotals(true);
}

void Tshouyi::deleteLine() {
  if (!app_.dialogs().okCancel(this, QStringLiteral("确实要删除选中的一行？"), kTitle, Icon::Question))
    return;
  const int row = AdvStringGrid1->row();
  const int i = row - StringGrid::kFixedRows;
  if (i < 0 || i >= lines_.size()) return;
  const QString tag = lines_[i][LineCol::Tag].trimmed();
  if (!tag.isEmpty()) freeTag(app_.db(), tag);
  lines_.remove(i);
  AdvStringGrid1->removeLine(row);
  updateTotals(false);
}

// ---- keys and focus ------------------------------------------------------------------------------

bool Tshouyi::eventFilter(QObject* watched, QEvent* e) {
  if (watched == Edit1) {
    if (isEnterKey(e)) {
      Edit1KeyDown();
      return true;
    }
    if (leavesField(e) && !loadingCard_) Edit1Exit();
  } else if (watched == Edit8) {
    if (e->type() == QEvent::FocusIn) {
      if (Edit8->text().isEmpty())
        Edit8Change();
      else
        Edit8->clear();
    } else if (isEnterKey(e)) {
      if (GroupBox5->isVisible()) DBGridEh5->view()->setFocus();
      return true;
    }
  } else if (watched == Edit19) {
    if (e->type() == QEvent::FocusIn) {
      if (Edit19->text().isEmpty())
        Edit19Change();
      else
        Edit19->clear();
    } else if (isEnterKey(e)) {
      if (GroupBox20->isVisible()) DBGridEh1->view()->setFocus();
      return true;
    }
  } else if (watched == Edit7 && isEnterKey(e)) {
    Edit7Enter();
    return true;
  } else if (watched == Edit9 && isEnterKey(e)) {
    Edit9Enter();
    return true;
  } else if (watched == Edit10) {
    if (e->type() == QEvent::MouseButtonPress && !RequireLoadedCard()) return true;
    if (e->type() == QEvent::MouseButtonDblClick) {
      Edit10DblClick();
      return true;
    }
    if (leavesField(e) && !Edit10->text().isEmpty()) itemLookup();
  } else if (watched == Edit25) {
    if (e->type() == QEvent::MouseButtonPress && !RequireLoadedCard()) return true;
    if (isEnterKey(e)) {
      Edit25Enter();
      return true;
    }
  } else if (watched == Edit16) {
    if (e->type() == QEvent::MouseButtonPress && !RequireLoadedCard()) return true;
    if (e->type() == QEvent::MouseButtonDblClick) {
      pickerChain();
      return true;
    }
    if (leavesField(e)) Edit16Exit();
  } else if (e->type() == QEvent::MouseButtonDblClick &&
             (watched == Edit11 || watched == Edit15 || watched == Edit21 || watched == Edit14)) {
    runPicker(watched == Edit11   ? PickList::Colour
              : watched == Edit15 ? PickList::Brand
              : watched == Edit21 ? PickList::Accessory
                                  : PickList::Tag);
    return true;
  } else if (watched == Edit5 && isEnterKey(e)) {
    Edit5Enter();
    return true;
  } else if (watched == ComboBox5 && isEnterKey(e)) {
    BitBtn2Click();
    return true;
  }
  return QWidget::eventFilter(watched, e);
}

}  // namespace yl
