/*
 * Issues a new member card from a non-modal dialog that stays open between cards. Showing it
 * clears the fields and reads the salespeople, the member types and the first type's discounts.
 * Leaving the card number, the type or the charge runs a check through the event filter, except
 * while a save runs. The save goes through runSave: checkNewCard trims and validates the fields
 * and fills a PendingCard, the write step issues the card in a transaction, then the member list
 * starts again from every member, the member may get an SMS, a receipt may be printed, and the
 * fields are cleared for the next card.
 */
#include "members/xinkafafangfrm.h"

#include <QApplication>
#include <QFocusEvent>
#include <QMenu>
#include <QSqlRecord>

#include "core/numbers.h"
#include "core/sql.h"
#include "members/cardrules.h"
#include "members/cards.h"
#include "members/cardsave.h"
#include "members/membertypes.h"
#include "members/xinhuiyuanfrm.h"
#include "members/xuankahaofrm.h"
#include "platform/app.h"
#include "platform/errors.h"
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
#include "shell/windows.h"
#include "ui_xinkafafangfrm.h"

namespace yl {

namespace {

// The note on the two ways to discount (a received amount below the first charge, or a member
// discount), shown in Label19 once its '\r' breaks become '\n'.
const char* const kNote =
    "  计次会员没有折扣，储值会员的折扣优惠可以通过两种方式实现：\r\r  "
    "1、新增会员的时候整体折扣：新增会员的时候“首"
    "次充值”是指卡\r里充入的金额，而“实收金额”是指收款员实际收取的金额，调整实收\r金额可实现整体折扣，比如首"
    "次充值10"
    "0元、实收金额80元即可实现整\r体8折优惠。如果新卡充值的时候采取了整体折扣，请把会员折扣设置\r为“10”（就是"
    "不折扣）"
    "，否则整体折扣后再设置会员折扣，最后造成\r重复折扣。\r  "
    "2、不采取整体折扣而设置会员折扣：新增会员的时候“首次充值”"
    "\r金额和“实收金额”一致，不采用整体折扣，转而设置会员折扣，这样\r收款的时候就按设置的会员折扣打折。\r  "
    "3、两种折扣"
    "方式采用一种即可，否则会重复折扣。";

// A discount in tenths: a number above 0 and at most 10.
bool validDiscount(const QString& text) {
  // parseNumber gives no value for text that is not a number, so "abc" fails like "0" does; "9.5"
  // and "10" pass, "10.5" fails.
  const auto d = parseNumber(text);
  return d && *d > 0 && *d <= 10;
}

void trimIn(QLineEdit* e) {
  e->setText(e->text().trimmed());
}

void trimIn(QComboBox* c) {
  if (c->isEditable()) c->setEditText(c->currentText().trimmed());
}

}  // namespace

Txinkafafang::Txinkafafang(App& app, QWidget* parent)
    : QDialog(parent), app_(app), ui(std::make_unique<Ui::Txinkafafang>()) {
  ui->setupUi(this);
  ui->Label19->setText(QString::fromUtf8(kNote).replace(QLatin1Char('\r'), QLatin1Char('\n')));
  // Edit9 and Edit10 stay hidden; prepareCardSave receives both, and the receipt reads Edit9's
  // text.
  ui->Edit9->hide();
  ui->Edit10->hide();

  // Enter walks the fields in this order and ends on 保存; the referrer Edit12 is outside the chain,
  // and Enter there goes straight to 保存.
  enterChain({ui->DateTimePicker1, ui->Edit6, ui->Edit1, ui->Edit2, ui->Edit3, ui->ComboBox4, ui->ComboBox2,
              ui->Edit11, ui->Edit13, ui->Edit4, ui->Edit5, ui->ComboBox1, ui->Edit7, ui->Edit8,
              ui->BitBtn1});
  enterMovesTo(ui->Edit12, ui->BitBtn1);
  // The discount and money fields accept only the keys of a signed decimal.
  for (QLineEdit* e : {ui->Edit4, ui->Edit5, ui->Edit11, ui->Edit13}) SignedDecimalKeyFilter::install(e);
  // These three get their exit checks from eventFilter when focus leaves them: card number, type
  // and charge.
  for (QWidget* w : {static_cast<QWidget*>(ui->Edit6), static_cast<QWidget*>(ui->ComboBox2),
                     static_cast<QWidget*>(ui->Edit4)})
    w->installEventFilter(this);

  // Picking a type from the list reloads that type's discounts and moves on to the first discount.
  connect(ui->ComboBox2, &QComboBox::activated, this, &Txinkafafang::ComboBox2Select);
  // The address box's list is read through storedAddresses.
  ui->ComboBox4->setSource([this] { return storedAddresses(); }, RefillChoice::First);
  connect(ui->BitBtn1, &QPushButton::clicked, this, &Txinkafafang::BitBtn1Click);
  connect(ui->BitBtn2, &QPushButton::clicked, this, &QDialog::close);
  connect(ui->BitBtn3, &QPushButton::clicked, this, &Txinkafafang::BitBtn3Click);
  connect(ui->BitBtn4, &QPushButton::clicked, this, &Txinkafafang::BitBtn4Click);

  auto* imports = new QMenu(ui->RzMenuButton1);
  QAction* storedValue = imports->addAction(QStringLiteral("导入储值会员档案"));
  storedValue->setObjectName(QStringLiteral("ImportStoredValue"));
  QAction* count = imports->addAction(QStringLiteral("导入计次会员档案"));
  count->setObjectName(QStringLiteral("ImportCount"));
  connect(storedValue, &QAction::triggered, this, [this] {
    if (openStoredValueImport) openStoredValueImport();
  });
  connect(count, &QAction::triggered, this, [this] {
    if (openCountImport) openCountImport();
  });
  ui->RzMenuButton1->setMenu(imports);
}

Txinkafafang::~Txinkafafang() = default;

bool Txinkafafang::eventFilter(QObject* watched, QEvent* e) {
  // While saving_ is set, the save's own message boxes take the focus, so no exit check runs then.
  if (!saving_ && leavesField(e)) {
    if (watched == ui->Edit6) Edit6Exit();
    if (watched == ui->ComboBox2) ComboBox2Exit();
    if (watched == ui->Edit4) Edit4Exit();
  }
  // The event is always passed on after the check, so the field still receives it.
  return QDialog::eventFilter(watched, e);
}

void Txinkafafang::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  // Only a show that shownByProgram accepts resets the form; any other show leaves what was typed.
  if (!shownByProgram(this, e)) return;
  // Every line edit is cleared, the hidden Edit9 and Edit10 included, except the editors inside
  // the three combo boxes, which are their children.
  for (QLineEdit* edit : findChildren<QLineEdit*>()) {
    if (edit->parent() == ui->ComboBox4 || edit->parent() == ui->ComboBox2 || edit->parent() == ui->ComboBox1)
      continue;
    edit->clear();
  }
  ui->DateTimePicker1->setDate(app_.clock().today());
  // The lists are emptied before they are read: a failed read leaves nothing of an earlier
  // showing to be saved with the next card.
  ui->ComboBox1->clear();
  ui->ComboBox2->clear();
  runShowingDbErrors(app_.dialogs(), this, [this] {
    fillSalespersons();
    fillTypes();
    fillDiscountsFromType();
  });
  // Sets the charge labels for the type now current, the first one read.
  ComboBox2Exit();
  ui->ComboBox4->clear();
  ui->ComboBox4->setEditText(QString());
  // Only an administrator may change the issue date; anyone else issues with today's.
  ui->DateTimePicker1->setEnabled(app_.isAdministrator());
  ui->Edit6->setFocus();
}

void Txinkafafang::fillTypes() {
  ui->ComboBox2->clear();
  for (const QSqlRecord& r : rows(app_.db(), memberTypeNames()))
    ui->ComboBox2->addItem(r.value(0).toString().trimmed());
  // Selecting the first type gives fillDiscountsFromType a type to read; with no types the box
  // stays empty.
  if (ui->ComboBox2->count() > 0) ui->ComboBox2->setCurrentIndex(0);
}

void Txinkafafang::fillSalespersons() {
  ui->ComboBox1->clear();
  for (const QSqlRecord& r : rows(app_.db(), salespeople())) ui->ComboBox1->addItem(r.value(0).toString());
  if (ui->ComboBox1->count() > 0) ui->ComboBox1->setCurrentIndex(0);
}

void Txinkafafang::fillDiscountsFromType() {
  const bool read = runShowingDbErrors(app_.dialogs(), this, [this] {
    // Column 0 goes to the front-desk discount Edit11 and column 1 to the goods discount Edit13; a
    // type with no row leaves both fields as they were.
    const auto r = rows(app_.db(), typeDiscounts(ui->ComboBox2->currentText().trimmed()));
    if (r.empty()) return;
    ui->Edit11->setText(numText(r.front().value(0).toDouble()));
    ui->Edit13->setText(numText(r.front().value(1).toDouble()));
  });
  // The discounts of the type before stay with no type: the save asks for them instead.
  if (!read) {
    ui->Edit11->clear();
    ui->Edit13->clear();
  }
}

bool Txinkafafang::countCard() const {
  return isCountCardType(ui->ComboBox2->currentText());
}

QStringList Txinkafafang::storedAddresses() const {
  QStringList addresses;
  for (const QSqlRecord& r : rows(app_.db(), knownAddresses())) addresses << r.value(0).toString();
  return addresses;
}

void Txinkafafang::ComboBox2Select() {
  fillDiscountsFromType();
  ui->Edit11->setFocus();
}

void Txinkafafang::ComboBox2Exit() {
  const bool count = countCard();
  // A count card is charged in uses, so the label and unit read 首次充次 and 次 instead of 首次充值 and 元.
  ui->LabelCharge->setText(count ? QStringLiteral("*首次充次") : QStringLiteral("*首次充值"));
  ui->LabelUnit->setText(count ? QStringLiteral("次") : QStringLiteral("元"));
}

void Txinkafafang::Edit4Exit() {
  // The received amount starts equal to the charge; lowering it gives a whole-card discount, e.g.
  // a charge of 100 and 80 received is the note's 8折.
  ui->Edit5->setText(ui->Edit4->text());
}

bool Txinkafafang::refuse(QWidget* field, const QString& text) {
  // Returning false lets each check end checkNewCard with return refuse(...).
  refuseInput(app_.dialogs(), this, field, text);
  return false;
}

namespace {

const QString& lostText() {
  static const QString t = QStringLiteral("此卡号已经挂失，不能使用！");
  return t;
}

const QString& takenText() {
  static const QString t = QStringLiteral("该卡号已经存在！");
  return t;
}

}  // namespace

bool Txinkafafang::refuseCard() {
  const QString card = ui->Edit6->text().trimmed();
  // The lost check comes first, so a lost number is reported as lost even when a member still
  // holds it.
  if (IsCardLost(app_, card))
    refuseCard(lostText());
  else if (exists(app_.db(), memberHasCard(card)))
    refuseCard(takenText());
  else
    return false;
  return true;
}

void Txinkafafang::refuseCard(const QString& text) {
  // The refused number is cleared before the box so that a new one is typed.
  ui->Edit6->clear();
  refuse(ui->Edit6, text);
}

void Txinkafafang::Edit6Exit() {
  if (ui->Edit6->text().trimmed().isEmpty()) return;
  // The save checks the number again; a check that cannot read says so in this window's box.
  bool refused = true;
  // refused stays true when the read fails, so a database error leaves the focus where it is.
  runShowingDbErrors(app_.dialogs(), this, [this, &refused] { refused = refuseCard(); });
  // However the number was left (Enter, Tab, a click elsewhere), one that may be issued takes
  // the operator on to the name.
  if (!refused && QApplication::focusWidget() != ui->Edit1) ui->Edit1->setFocus(Qt::OtherFocusReason);
}

void Txinkafafang::BitBtn3Click() {
  clickItem(app_, QStringLiteral("N14"));
}

void Txinkafafang::BitBtn4Click() {
  clickItem(app_, QStringLiteral("N36"));
  close();
}

struct Txinkafafang::PendingCard {
  SmsAccount sms;
  double contribution = 0;  // 贡献积分 of the referrer
  bool count = false;       // a 计次会员 card
  QDateTime now;
  NewCard card;
};

void Txinkafafang::BitBtn1Click() {
  // saving_ stays set until this method returns, also when a CardRefused leaves runSave.
  const ScopedFlag saving(saving_);
  // The check step fills p; the write, SMS and receipt steps read it by reference, all within this
  // call.
  PendingCard p;
  try {
    runSave(app_, this,
            {.check = [&] { return checkNewCard(p); },
             .write = [&](Transaction& tx) { issueCard(app_.db(), tx, p.card, p.contribution); },
             .unsaved = [this](const DbError& e) { showError(app_.dialogs(), this, e.text()); },
             // The member list, when open, starts again from every member, whatever its filter
             // showed.
             .notice =
                 [this] {
                   if (Txinhuiyuan* list = shownChild<Txinhuiyuan>(app_)) list->showEveryMember();
                 },
             .sms = [&] { textMember(p); },
             .printQuestion = QStringLiteral("新增会员保存成功！打印小票吗？点“是”打印；点“否”不打印！"),
             .print = [&] { printNewCard(p); },
             .clear = [this] { clearForNextCard(); }});
  } catch (const CardRefused& refused) {
    // Lost or issued meanwhile (while the referrer was picked, say): nothing was written.
    refuseCard(refused.reason == CardRefused::Lost ? lostText() : takenText());
  }
}

bool Txinkafafang::checkNewCard(PendingCard& p) {
  // The SMS settings and the referrer's contribution points are read before any field is checked.
  p.sms = prepareCardSave(app_, ui->Edit9, ui->Edit10);
  p.contribution = contributionPoints(app_.db());

  // Trimming writes back into the fields, so the operator sees exactly the values that are checked
  // and saved.
  for (QLineEdit* e : {ui->Edit6, ui->Edit1, ui->Edit2, ui->Edit3, ui->Edit11, ui->Edit13, ui->Edit4,
                       ui->Edit5, ui->Edit7, ui->Edit8, ui->Edit12})
    trimIn(e);
  trimIn(ui->ComboBox4);
  p.count = countCard();
  const bool count = p.count;
  // A count card has no discounts, so both are set to 10 before the checks and always pass them.
  if (count) {
    ui->Edit11->setText(QStringLiteral("10"));
    ui->Edit13->setText(QStringLiteral("10"));
  }

  // The checks in the order the operator meets them; numbers are parsed here, before
  // anything is written.
  if (ui->Edit6->text().isEmpty()) return refuse(ui->Edit6, QStringLiteral("卡号不能为空！"));
  if (ui->Edit11->text().isEmpty())
    return refuse(ui->Edit11, QStringLiteral("前台营业折扣不能为空！如果没有折扣，请把折扣写“10”。"));
  if (!validDiscount(ui->Edit11->text()))
    return refuse(ui->Edit11, QStringLiteral("前台营业折扣必须大于0或者小于等于10！"));
  if (ui->Edit13->text().isEmpty())
    return refuse(ui->Edit13, QStringLiteral("商品销售折扣不能为空！如果没有折扣，请把折扣写“10”。"));
  if (!validDiscount(ui->Edit13->text()))
    return refuse(ui->Edit13, QStringLiteral("商品销售折扣必须大于0或者小于等于10！"));
  // Money is read to the fen and the boxes show the figure read; uses keep their decimals.
  const auto charge = count ? parseNumber(ui->Edit4->text()) : readMoney(ui->Edit4);
  if (!charge)
    return refuse(ui->Edit4, count ? QStringLiteral("请填写正确的充值次数！")
                                   : QStringLiteral("请填写正确的充值金额！"));
  const auto received = readMoney(ui->Edit5);
  if (!received) return refuse(ui->Edit5, QStringLiteral("请填写正确的实际收款金额！"));
  // Both passwords were trimmed above; a mismatch clears both so they are typed again.
  if (ui->Edit7->text() != ui->Edit8->text()) {
    ui->Edit7->clear();
    ui->Edit8->clear();
    return refuse(ui->Edit7, QStringLiteral("两次密码不一致！"));
  }
  // The number is checked once more here; refuseCard has already shown its box when it refuses.
  if (refuseCard()) return false;

  // The referrer: a card number stays; a phone becomes its member's card, or the card the
  // operator picks among the members sharing it.
  if (!ui->Edit12->text().isEmpty()) {
    const ReferrerMatch m = findReferrer(app_.db(), ui->Edit12->text());
    if (m.cards.isEmpty()) {
      ui->Edit12->clear();
      return refuse(ui->Edit12, QStringLiteral("该介绍人卡号或电话查不到会员，请重新核对，或不录入介绍人！"));
    }
    // A card number, or a phone held by a single member, becomes that card; with several members
    // on the phone the picker lists them, and closing it without a click gives its first row.
    if (m.byCard || m.cards.size() == 1) {
      ui->Edit12->setText(m.cards.front());
    } else {
      Txuankahao& pick = app_.form<Txuankahao>();
      pick.loadPhone(ui->Edit12->text());
      app_.dialogs().exec(pick);
      ui->Edit12->setText(pick.chosenCard());
    }
  }

  // One clock reading gives the card's time and later the SMS date; the card's date comes from the
  // picker, which only an administrator can change.
  p.now = app_.clock().now();
  NewCard& c = p.card;
  c.date = ui->DateTimePicker1->date();
  c.time = p.now.time();
  c.operatorCode = app_.currentOperator();
  c.card = ui->Edit6->text();
  c.name = ui->Edit1->text();
  c.idNumber = ui->Edit2->text();
  c.phone = ui->Edit3->text();
  c.address = ui->ComboBox4->currentText();
  c.type = ui->ComboBox2->currentText().trimmed();
  c.password = ui->Edit7->text();
  c.salesperson = ui->ComboBox1->currentText().trimmed();
  c.referrer = ui->Edit12->text();
  // Both discounts and the charge and received values passed the checks above, so each of these
  // optionals holds a value here.
  c.discount = *parseNumber(ui->Edit11->text());
  c.goodsDiscount = *parseNumber(ui->Edit13->text());
  c.charge = *charge;
  c.received = *received;
  return true;
}

void Txinkafafang::textMember(const PendingCard& p) {
  const NewCard& c = p.card;
  // No SMS without the recharge setting from prepareCardSave, or without a phone.
  if (!p.sms.recharge || c.phone.isEmpty()) return;
  // Balance and points are read after the commit, so the text shows what was stored; without a row
  // no message is sent.
  const auto member = rows(app_.db(), cardBalanceAndPoints(c.card));
  if (!member.empty())
    SendSms(app_, p.sms, c.phone,
            issueSmsBody(c.name, c.card, p.now.date(), numText(c.charge), member.front().value(0).toDouble(),
                         member.front().value(1).toDouble(), p.count),
            SmsLabels::Plain);
}

void Txinkafafang::printNewCard(const PendingCard& p) {
  const NewCard& c = p.card;
  // Edit9's text comes first; the other fields are the saved card's, with numbers through numText.
  const NewCardSlip slip{ui->Edit9->text(),
                         c.date,
                         c.card,
                         c.name,
                         c.phone,
                         c.type,
                         numText(c.discount),
                         numText(c.goodsDiscount),
                         numText(c.charge),
                         numText(c.received)};
  PrintSlip(app_, [&slip](const SlipTemplate& t) { return newCardSlip(t, slip); });
}

void Txinkafafang::clearForNextCard() {
  // Date, address, type, discounts and salesperson stay for the next card.
  for (QLineEdit* e :
       {ui->Edit1, ui->Edit2, ui->Edit3, ui->Edit4, ui->Edit5, ui->Edit6, ui->Edit7, ui->Edit8, ui->Edit12})
    e->clear();
  ui->Edit6->setFocus();
}

void openCardIssue(App& app) {
  // app.form gives the one window kept for the run; raise and activateWindow bring it forward when
  // it is already shown.
  auto& w = app.form<Txinkafafang>();
  w.show();
  w.raise();
  w.activateWindow();
}

}  // namespace yl
