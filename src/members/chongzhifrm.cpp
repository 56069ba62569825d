/*
 * Runs the recharge window. A card number is typed, swiped or picked in the finder, and its member
 * is loaded into the fields and recorded in loadedCard_; only that card can then be saved. On a
 * stored-value card, each change of the amount chooses the type and discount again. On a count
 * card both boxes are disabled, and that disabled state is how the rest of the window tells the
 * card's kind. "保存" goes through runSave: checkRecharge fills a PendingRecharge, rechargeCard
 * writes it inside the transaction, then the new balance, the SMS, the receipt and the clearing
 * follow. While the save runs, saving_ mutes the focus-leave checks and the type choice.
 */
#include "members/chongzhifrm.h"

#include <QFocusEvent>
#include <QSqlRecord>
#include <QTableView>

#include "core/numbers.h"
#include "core/sql.h"
#include "members/cards.h"
#include "members/cardsave.h"
#include "members/membertypes.h"
#include "platform/app.h"
#include "platform/datagrid.h"
#include "platform/errors.h"
#include "platform/filter.h"
#include "platform/formparts.h"
#include "platform/keys.h"
#include "platform/moneyfield.h"
#include "platform/report.h"
#include "platform/savesteps.h"
#include "platform/showing.h"
#include "shell/duanxinfrm.h"
#include "shell/printslip.h"
#include "shell/procedures.h"
#include "shell/shellqueries.h"
#include "ui_chongzhifrm.h"

namespace yl {

namespace {

// Help text for Label15, kept as UTF-8 bytes and turned into a QString with QString::fromUtf8 in
// the constructor.
const char* const kNote =
    "  计次会员没有折扣，储值会员的折扣优惠可以通过两种方式实现：\n\n  "
    "1、充值的时候整体折扣：充值的时候“本次充值”是"
    "指卡\n里充入的金额，而“实收金额”是指收款员实际收取的金额，调整实收\n金额可实现整体折扣，比如本次充值100"
    "元、实"
    "收金额80元即可实现整\n体8折优惠。如果充值的时候采取了整体折扣，请把会员折扣设置\n为“10”（就是不折扣），"
    "否则整体"
    "折扣后再设置会员折扣，最后造成\n重复折扣。\n  "
    "2、不采取整体折扣而设置会员折扣：充值的时候“本次充值”\n金额和“实收"
    "金额”一致，不采用整体折扣，转而设置会员折扣，这样\n收款的时候就按设置的会员折扣打折。\n  "
    "3、两种折扣方式采用一种"
    "即可，否则会重复折扣。";

// Shown both when a loaded card is on the loss list and when the save's transaction finds it
// reported lost.
const QString& lostText() {
  static const QString t = QStringLiteral(
      "此卡号已经挂失，不能使用！如果要重新启用该卡号，可以到“统计报表”→“会员卡挂失/"
      "换卡历史记录”里找到该卡号的"
      "挂失记录，删除即可重新使用该卡号！");
  return t;
}

// The refusal for a card with no member row; checkRecharge adds a hint about the finder when it
// uses this text.
const QString& unknownText() {
  static const QString t =
      QStringLiteral("卡号不正确！请用刷卡机直接刷卡或者用键盘输入正确的卡号后敲一下回车键！");
  return t;
}

// ComboBox3's fixed choices, 10 down to 5 in steps of 0.5, where 10 means no discount.
const QStringList& discounts() {
  static const QStringList d = {"10", "9.5", "9", "8.5", "8", "7.5", "7", "6.5", "6", "5.5", "5"};
  return d;
}

}  // namespace

Tchongzhi::Tchongzhi(App& app, QWidget* parent)
    : QDialog(parent), app_(app), ui(std::make_unique<Ui::Tchongzhi>()) {
  ui->setupUi(this);
  ui->Label15->setText(QString::fromUtf8(kNote));
  // These fields are never shown: Label5 holds the operator, Edit1 the balance after a save, and
  // Edit9 and Edit10 the shop name and footer the receipt reads.
  for (QWidget* hidden : {static_cast<QWidget*>(ui->Label5), static_cast<QWidget*>(ui->Edit1),
                          static_cast<QWidget*>(ui->Edit9), static_cast<QWidget*>(ui->Edit10)})
    hidden->hide();
  ui->GroupBox2->hide();
  ui->DBGridEh1->setColumns({
      GridColumn(QStringLiteral("会员卡号"), QStringLiteral("会员卡号"), 70).centred(),
      GridColumn(QStringLiteral("会员姓名"), QStringLiteral("会员姓名"), 55).centred(),
      GridColumn(QStringLiteral("联系电话"), QStringLiteral("联系电话"), 90).centred(),
  });
  ui->DBGridEh1->setRowSelect(true);
  ui->DBGridEh1->setDialogs(&app.dialogs());

  enterMovesTo(ui->Edit2, ui->Edit4);
  enterChain({ui->ComboBox2, ui->ComboBox3, ui->Edit4, ui->Edit5, ui->ComboBox1, ui->Edit6, ui->BitBtn4});
  enterMovesTo(ui->Edit7, ui->DBGridEh1->view());
  for (QLineEdit* e : {ui->Edit4, ui->Edit5}) SignedDecimalKeyFilter::install(e);
  // Leaving Edit2 loads the card and leaving Edit4 copies the amount into the received box;
  // eventFilter does both.
  ui->Edit2->installEventFilter(this);
  ui->Edit4->installEventFilter(this);

  // Fires on every change, typed or set by code; the slot itself returns early for count cards and
  // during a save.
  connect(ui->Edit4, &QLineEdit::textChanged, this, &Tchongzhi::PickTypeByAmount);
  ui->ComboBox2->setSource([this] { return storedValueTypes(); }, RefillChoice::First);
  ui->ComboBox3->setSource([] { return discounts(); }, RefillChoice::First);
  connect(ui->ComboBox2, &QComboBox::activated, this, &Tchongzhi::ComboBox2Select);
  connect(ui->ComboBox3, &QComboBox::activated, this, [this] { ui->Edit4->setFocus(); });
  connect(ui->Edit7, &QLineEdit::textChanged, this, &Tchongzhi::FinderChange);
  connect(ui->DBGridEh1, &DataGrid::doubleClicked, this, &Tchongzhi::FinderPick);
  connect(ui->DBGridEh1, &DataGrid::enterPressed, this, &Tchongzhi::FinderPick);
  connect(ui->BitBtn4, &QPushButton::clicked, this, &Tchongzhi::BitBtn4Click);
  connect(ui->SpeedButton1, &QToolButton::clicked, this, &QDialog::reject);
  connect(ui->SpeedButton2, &QToolButton::clicked, this, &Tchongzhi::SpeedButton2Click);
  connect(ui->BitBtn10, &QPushButton::clicked, this, &Tchongzhi::BitBtn10Click);
}

Tchongzhi::~Tchongzhi() = default;

DataGrid* Tchongzhi::finderGrid() const {
  return ui->DBGridEh1;
}

// The event always goes on to QDialog, so the focus change itself is never swallowed, only the
// field checks are skipped.
bool Tchongzhi::eventFilter(QObject* watched, QEvent* e) {
  if (!saving_ && leavesField(e)) {
    if (watched == ui->Edit2) LoadRechargeCard();
    if (watched == ui->Edit4) Edit4Exit();
  }
  return QDialog::eventFilter(watched, e);
}

void Tchongzhi::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  // Past this check the window is reset: type "1" and discount "10", the main group shown, today's
  // date, the operator, empty member fields and a salesperson list read again.
  if (!shownByProgram(this, e)) return;
  ui->ComboBox2->setEditText(QStringLiteral("1"));
  ui->ComboBox3->setEditText(QStringLiteral("10"));
  BitBtn10Click();
  ui->DateTimePicker1->setDate(app_.clock().today());
  ui->Label5->setText(app_.currentOperator());
  clearMember();
  ui->ComboBox1->clear();
  for (const QSqlRecord& r : rows(app_.db(), salespeople())) ui->ComboBox1->addItem(r.value(0).toString());
  // The first salesperson is preselected only when the query returned any.
  if (ui->ComboBox1->count() > 0) ui->ComboBox1->setCurrentIndex(0);
  // Only an administrator may change the business date that the charge rows are written with.
  ui->DateTimePicker1->setEnabled(app_.isAdministrator());
  ui->Edit2->setFocus();
}

void Tchongzhi::clearMember() {
  loadedCard_.clear();
  for (QLineEdit* e : {ui->Edit2, ui->Edit4, ui->Edit8, ui->Edit3, ui->Edit5, ui->Edit6, ui->Edit11})
    e->clear();
}

// The enabled state set here must follow the loaded card, because checkRecharge and
// PickTypeByAmount read a disabled type box as meaning a count card.
void Tchongzhi::setCountCard(bool count) {
  ui->ComboBox2->setEnabled(!count);
  ui->ComboBox3->setEnabled(!count);
  ui->LabelBalance->setText(count ? QStringLiteral("卡内次数") : QStringLiteral("卡内金额"));
  ui->LabelAmount->setText(count ? QStringLiteral("本次充次") : QStringLiteral("本次充值"));
  ui->LabelAmountUnit->setText(count ? QStringLiteral("次") : QStringLiteral("元"));
}

// Returns false so that each check in checkRecharge can be written as a single return of this
// call.
bool Tchongzhi::refuse(QWidget* field, const QString& text) {
  refuseInput(app_.dialogs(), this, field, text);
  return false;
}

// loadedCard_ is left as it is; the emptied Edit2 already fails the save's card check. The
// received amount and the remark stay in place.
void Tchongzhi::refuseCard(const QString& text) {
  app_.dialogs().message(this, text, QStringLiteral("提示"), Icon::Error);
  for (QLineEdit* e : {ui->Edit2, ui->Edit3, ui->Edit4, ui->Edit8, ui->Edit11}) e->clear();
  ui->ComboBox2->setEditText(QString());
  ui->ComboBox3->setEditText(QString());
  ui->Edit2->setFocus();
}

void Tchongzhi::LoadRechargeCard() {
  // Trimmed first, so a swipe with trailing spaces does not count as a different card from the
  // member's.
  ui->Edit2->setText(ui->Edit2->text().trimmed());
  const QString card = ui->Edit2->text();
  // Nothing of the card before stays: its type and discount would be written onto this one.
  loadedCard_.clear();
  for (QLineEdit* e : {ui->Edit3, ui->Edit8, ui->Edit11}) e->clear();
  ui->ComboBox2->setEditText(QString());
  ui->ComboBox3->setEditText(QString());
  // An empty box leaves no card loaded, so a save is refused until a card is read.
  if (card.isEmpty()) return;
  runShowingDbErrors(app_.dialogs(), this, [&] { loadCard(card); });
}

void Tchongzhi::loadCard(const QString& card) {
  // The loss list is checked before the member row, so a lost card is refused even though its
  // member still exists.
  if (IsCardLost(app_, card)) return refuseCard(lostText());
  const auto member = rows(app_.db(), memberRowsByCard(card));
  if (member.empty()) return refuseCard(unknownText());
  // Only the first (oldest) member row of the card is used.
  const QSqlRecord& m = member.front();
  ui->Edit8->setText(numText(m.value(QStringLiteral("卡内金额")).toDouble()));
  ui->Edit3->setText(m.value(QStringLiteral("会员姓名")).toString());
  ui->Edit11->setText(m.value(QStringLiteral("联系电话")).toString());
  const QString type = m.value(QStringLiteral("会员类型")).toString().trimmed();
  // The type first, while the boxes still follow the previous card: a count card's boxes
  // are then disabled before the amount can choose a type for them.
  setCountCard(isCountCardType(type));
  ui->ComboBox2->setEditText(type);
  ui->ComboBox3->setEditText(numText(m.value(QStringLiteral("折扣")).toDouble()));
  // The card is recorded only after every field is filled, so a read that fails part way leaves
  // loadedCard_ empty and the save refuses.
  loadedCard_ = card;
  ui->Edit4->setFocus();
}

// Example: with types "1" (discount 10), "500" (9) and "1000" (8) in that order, an amount of 600
// takes "1", then "500", skips "1000", and sets "500" with discount 9.
void Tchongzhi::PickTypeByAmount() {
  if (!ui->ComboBox2->isEnabled()) return;  // a count card keeps 计次会员 and 10
  // The save writes the amount read to the fen back into its box: the type and discount the
  // operator sees then are the ones saved, never chosen again behind the save's back.
  if (saving_) return;
  runShowingDbErrors(app_.dialogs(), this, [this] {
    const auto choice = yl::PickTypeByAmount(typesByDiscount(app_.db()), ui->Edit4->text().trimmed());
    if (!choice) return;
    ui->ComboBox2->setEditText(choice->type);
    ui->ComboBox3->setEditText(choice->discount);
  });
}

// Overwrites any received amount typed before, so an overall discount (received below amount) must
// be typed after leaving the amount box.
void Tchongzhi::Edit4Exit() {
  ui->Edit5->setText(ui->Edit4->text());
}

// The count-card type is left out by the query, so only stored-value types are offered.
QStringList Tchongzhi::storedValueTypes() const {
  QStringList types;
  for (const QSqlRecord& r : rows(app_.db(), memberTypeNamesExcept(countCardType())))
    types << r.value(0).toString().trimmed();
  return types;
}

void Tchongzhi::ComboBox2Select() {
  const bool read = runShowingDbErrors(app_.dialogs(), this, [this] {
    // A type with no discount row gives an invalid value, and the discount box then keeps its
    // text.
    const QVariant d = value(app_.db(), typeDiscounts(ui->ComboBox2->currentText().trimmed()));
    if (d.isValid()) ui->ComboBox3->setEditText(numText(d.toDouble()));
  });
  // The discount of the type before stays with no type: the save asks for one instead.
  if (!read) ui->ComboBox3->setEditText(QString());
  ui->ComboBox3->setFocus();
}

// The member fields are cleared but loadedCard_ is not; the emptied Edit2 still blocks a save
// until a card is loaded again.
void Tchongzhi::SpeedButton2Click() {
  for (QLineEdit* e : {ui->Edit2, ui->Edit4, ui->Edit8, ui->Edit3, ui->Edit5, ui->Edit6, ui->Edit11})
    e->clear();
  ui->GroupBox1->hide();
  ui->GroupBox2->show();
  ui->Edit7->clear();
  // Fills the grid at once instead of waiting for the first typed character.
  FinderChange();
  ui->Edit7->setFocus();
}

void Tchongzhi::BitBtn10Click() {
  ui->GroupBox2->hide();
  ui->GroupBox1->show();
}

void Tchongzhi::FinderChange() {
  // The typed text anywhere, with the pattern's own signs taken literally.
  const QString pattern = QueryFilter::containsPattern(ui->Edit7->text().trimmed());
  const BoundQuery q = rechargeFinder(pattern);
  ui->DBGridEh1->load(app_.db(), q.sql, q.values);
}

// Does nothing when no row is selected; otherwise it returns to the main group and loads the card
// as if it had been typed.
void Tchongzhi::FinderPick() {
  if (ui->DBGridEh1->currentRow() < 0) return;
  ui->Edit2->setText(ui->DBGridEh1->value(QStringLiteral("会员卡号")).toString().trimmed());
  BitBtn10Click();
  LoadRechargeCard();
}

// Carries data between runSave's steps: the check fills sms, now and in, the write fills done, and
// the SMS and the receipt read both.
struct Tchongzhi::PendingRecharge {
  SmsAccount sms;
  QDateTime now;
  RechargeInput in;
  RechargeDone done;
};

void Tchongzhi::BitBtn4Click() {
  // Sets saving_ for the whole save and restores it on the way out, an exception included.
  const ScopedFlag saving(saving_);
  PendingRecharge p;
  try {
    runSave(app_, this,
            {.check = [&] { return checkRecharge(p); },
             .write = [&](Transaction& tx) { p.done = rechargeCard(app_.db(), tx, p.in); },
             .unsaved = [this](const DbError& e) { showError(app_.dialogs(), this, e.text()); },
             .notice = [&] { ui->Edit1->setText(numText(p.done.after)); },
             .sms =
                 [&] {
                   // Sent only when the account allows recharge messages; the amount is the figure
                   // checked, and the balance and points come from the transaction.
                   if (p.sms.recharge)
                     SendSms(app_, p.sms, p.done.phone,
                             rechargeSmsBody(p.done.name, p.done.card, p.now.date(), numText(p.in.amount),
                                             p.done.after, p.done.points, p.done.countCard),
                             SmsLabels::Plain);
                 },
             .printQuestion = QStringLiteral("会员充值保存成功！打印小票吗？点“是”打印；点“否”不打印！"),
             .print = [&] { printRecharge(p); },
             .clear = [this] { clearForNextCharge(); }});
  } catch (const CardRefused& refused) {
    // Deleted, lost or replaced since it was loaded: the transaction wrote nothing.
    refuseCard(refused.reason == CardRefused::Lost ? lostText() : unknownText());
  }
}

bool Tchongzhi::checkRecharge(PendingRecharge& p) {
  p.sms = prepareCardSave(app_, ui->Edit9, ui->Edit10);

  for (QLineEdit* e : {ui->Edit2, ui->Edit3, ui->Edit4, ui->Edit5}) e->setText(e->text().trimmed());
  ui->ComboBox2->setEditText(ui->ComboBox2->currentText().trimmed());
  ui->ComboBox3->setEditText(ui->ComboBox3->currentText().trimmed());
  // The card's kind is read from the type box that loadCard disabled, not from what the type box
  // says.
  const bool count = !ui->ComboBox2->isEnabled();
  // A count card has no discount, so 10 is forced here and the discount checks below always pass
  // for it.
  if (count) ui->ComboBox3->setEditText(QStringLiteral("10"));

  // A card that was not read (or not this one) is not charged from what the window shows.
  if (ui->Edit2->text().isEmpty() || ui->Edit2->text() != loadedCard_)
    return refuse(ui->Edit2, unknownText() + QStringLiteral("或者点“模糊查找会员”后在列表中选择会员!"));
  if (ui->ComboBox3->currentText().isEmpty())
    return refuse(ui->ComboBox3,
                  QStringLiteral("请您为该会员选择一个消费时候享受的折扣！没有折扣请选“10”。"));
  // The type box takes typed text: the list leaves 计次会员 out, and a typed one is refused.
  if (!count && isCountCardType(ui->ComboBox2->currentText()))
    return refuse(ui->ComboBox2, countTypeForStoredValueText());
  // Example: "9.5" passes, while "0", "11" and non-numbers are refused.
  const auto discount = parseNumber(ui->ComboBox3->currentText());
  if (!discount || *discount <= 0 || *discount > 10)
    return refuse(ui->ComboBox3, QStringLiteral("前台营业折扣必须大于0或者小于等于10！"));
  // Money is read to the fen and the boxes show the figure read; uses keep their decimals.
  const auto amount = count ? parseNumber(ui->Edit4->text()) : readMoney(ui->Edit4);
  if (!amount)
    return refuse(ui->Edit4, count ? QStringLiteral("请您输入本次充值次数！")
                                   : QStringLiteral("请您输入本次充值金额！"));
  // The received cash is always money, so it is read to the fen even on a count card.
  const auto received = readMoney(ui->Edit5);
  if (!received) return refuse(ui->Edit5, QStringLiteral("请您输入实际收款金额！"));

  // One clock read gives both the row's time and the SMS date; in.date comes from the picker,
  // which an administrator may have changed.
  p.now = app_.clock().now();
  RechargeInput& in = p.in;
  in.card = ui->Edit2->text();
  in.date = ui->DateTimePicker1->date();
  in.time = p.now.time();
  // The operator is the hidden label that showEvent set, so a save uses the operator current when
  // the window was shown.
  in.operatorCode = ui->Label5->text();
  in.countCard = count;
  in.type = ui->ComboBox2->currentText();
  in.discount = *discount;
  in.amount = *amount;
  in.received = *received;
  in.salesperson = ui->ComboBox1->currentText().trimmed();
  in.remark = ui->Edit6->text();
  return true;
}

void Tchongzhi::printRecharge(const PendingRecharge& p) {
  const RechargeInput& in = p.in;
  const RechargeDone& done = p.done;
  // Before and after come from the transaction's own read of the member, not from the balance
  // shown on screen; the shop name comes from Edit9, filled by prepareCardSave.
  const RechargeSlip slip{ui->Edit9->text(),  in.date,
                          done.card,          done.name,
                          done.type,          numText(done.before),
                          numText(in.amount), numText(in.received),
                          numText(done.after)};
  PrintSlip(app_, [&slip](const SlipTemplate& t) { return rechargeSlip(t, slip); });
}

// Empties the type and discount lists as well as their text; the date, the salesperson and the
// operator stay for the next charge.
void Tchongzhi::clearForNextCharge() {
  loadedCard_.clear();
  for (QLineEdit* e : {ui->Edit5, ui->Edit2, ui->Edit4, ui->Edit8, ui->Edit3, ui->Edit6, ui->Edit11})
    e->clear();
  ui->ComboBox2->clear();
  ui->ComboBox2->setEditText(QString());
  ui->ComboBox3->clear();
  ui->ComboBox3->setEditText(QString());
  ui->Edit2->setFocus();
}

void openRecharge(App& app) {
  app.dialogs().exec(app.form<Tchongzhi>());
}

}  // namespace yl
