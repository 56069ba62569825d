/*
 * Builds the arrears panel that a host window embeds, and lays out its voucher. openPanel captures
 * the unpaid lines ticked at that moment and shows the panel in card mode. An event filter on the
 * card-number edit looks the card up on Enter, or silently when focus leaves it. 保存 hands runSave
 * four steps: checkCollection re-reads the ticks and resolves the card payment; the write step
 * calls one collectArrears overload inside the transaction; the notice step fills the hidden
 * balance-after edit, tells the host and hides the panel; then come the SMS and the voucher.
 * captured_ is shared by openPanel, RadioGroup2Click and checkCollection.
 */
#include "counter/arrearspanel.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlRecord>
#include <QVBoxLayout>

#include "core/dates.h"
#include "core/numbers.h"
#include "core/settingkeys.h"
#include "core/settings.h"
#include "core/sql.h"
#include "counter/cardpayment.h"
#include "members/cardrules.h"
#include "platform/app.h"
#include "platform/errors.h"
#include "platform/radiogroup.h"
#include "platform/report.h"
#include "platform/savesteps.h"
#include "shell/duanxinfrm.h"
#include "shell/printslip.h"

namespace yl {

namespace {

// Shown only by the Enter lookup when no card is found; 保存 takes its refusals from CardPayment
// instead.
const QString kUnknownCard =
    QStringLiteral("卡号不正确！请用刷卡机直接刷卡或者用键盘输入正确的卡号后敲一下回车键！");

// The edit is parented, so it is deleted with the panel; its object name repeats the member's
// name.
QLineEdit* edit(QWidget* parent, const char* name, bool readOnly) {
  auto* e = new QLineEdit(parent);
  e->setObjectName(QString::fromLatin1(name));
  e->setReadOnly(readOnly);
  return e;
}

// Count-card types show their balance as uses and every other type as yuan, following the
// isCountType rule that also decides how a line is owed.
QString balanceCaption(const QString& type) {
  return isCountType(type) ? QStringLiteral("卡内次数") : QStringLiteral("卡内金额");
}

}  // namespace

// Prints a title band and a summary band; the heading is 14 pt on 120 mm paper and 12 pt on any
// other width.
Report arrearsVoucher(const SlipTemplate& t, const ArrearsVoucher& v) {
  Report r = slipReport(t, QStringLiteral("补收款凭证"));
  const bool wide = t.paperMm == 120;
  Band& title = r.band(BandKind::Title, 14);
  title.line(0, 7, QStringLiteral("补收款凭证")).size(wide ? 14 : 12).bold().center().asWritten();
  title.line(7, 6, v.shop).center().asWritten();
  // 5*9+2 = 47 units holds the eight 5-unit lines (y 0 to 35) and the footer at y 41.
  Band& body = r.band(BandKind::Summary, 5 * 9 + 2);
  const std::pair<QString, QString> lines[] = {
      {QStringLiteral("日期："), dateText(v.date)},
      {QStringLiteral("卡号："), v.card},
      {QStringLiteral("姓名："), v.name},
      {QStringLiteral("电话："), v.phone},
      {QStringLiteral("会员类型："), v.type},
      {QStringLiteral("卡内金额/次数："), v.balance},
      {QStringLiteral("补收金额/次数："), v.amount},
      {QStringLiteral("剩余金额/次数："), v.balanceAfter},
  };
  double y = 0;
  for (const auto& [caption, value] : lines) {
    body.line(y, 5, caption + value).asWritten();
    y += 5;
  }
  // After the loop y is 40, so the footer sits one unit below the last caption line.
  body.line(y + 1, 5, QStringLiteral("[票尾]")).growing();
  return r;
}

ArrearsPanel::ArrearsPanel(App& app, ArrearsHost host, Hooks hooks, QWidget* parent)
    : QGroupBox(QStringLiteral("补收欠款"), parent), app_(app), host_(host), hooks_(std::move(hooks)) {
  setObjectName(QStringLiteral("GroupBox4"));
  setAutoFillBackground(true);
  auto* layout = new QVBoxLayout(this);
  // Item order matters: index 0 is cash and index 1 is card, as cardMode reads it.
  RadioGroup2 = new RadioGroup(this);
  RadioGroup2->setObjectName(QStringLiteral("RadioGroup2"));
  RadioGroup2->setTitle(QStringLiteral("选择付款方式"));
  RadioGroup2->setColumns(2);
  RadioGroup2->setItems({QStringLiteral("现金支付"), QStringLiteral("会员卡支付")});
  layout->addWidget(RadioGroup2);

  GroupBox5 = new QGroupBox(QStringLiteral("会员卡支付"), this);
  GroupBox5->setObjectName(QStringLiteral("GroupBox5"));
  auto* grid = new QGridLayout(GroupBox5);
  // Only the card number is typed; lookups fill name, phone, balance and type.
  Edit11 = edit(GroupBox5, "Edit11", false);
  Edit12 = edit(GroupBox5, "Edit12", true);
  Edit13 = edit(GroupBox5, "Edit13", true);
  Edit14 = edit(GroupBox5, "Edit14", true);
  Edit15 = edit(GroupBox5, "Edit15", true);
  Label14 = new QLabel(QStringLiteral("卡内金额"), GroupBox5);
  Label14->setObjectName(QStringLiteral("Label14"));
  grid->addWidget(new QLabel(QStringLiteral("卡号"), GroupBox5), 0, 0);
  grid->addWidget(Edit11, 0, 1);
  grid->addWidget(new QLabel(QStringLiteral("（回车）"), GroupBox5), 0, 2);
  grid->addWidget(new QLabel(QStringLiteral("会员姓名"), GroupBox5), 1, 0);
  grid->addWidget(Edit12, 1, 1, 1, 2);
  grid->addWidget(new QLabel(QStringLiteral("联系电话"), GroupBox5), 2, 0);
  grid->addWidget(Edit13, 2, 1, 1, 2);
  grid->addWidget(new QLabel(QStringLiteral("会员类型"), GroupBox5), 3, 0);
  grid->addWidget(Edit15, 3, 1, 1, 2);
  grid->addWidget(Label14, 4, 0);
  grid->addWidget(Edit14, 4, 1, 1, 2);
  layout->addWidget(GroupBox5);

  auto* owed = new QHBoxLayout();
  owed->addWidget(new QLabel(QStringLiteral("需要补收的欠款/次数："), this));
  Label16 = new QLabel(QStringLiteral("0"), this);
  Label16->setObjectName(QStringLiteral("Label16"));
  Label16->setStyleSheet(QStringLiteral("color: red; font-weight: bold; font-size: 14pt"));
  Label16->setMinimumWidth(80);
  owed->addWidget(Label16);
  owed->addStretch();
  layout->addLayout(owed);

  // Hidden carriers: Edit16 takes the shop name and Edit17 the balance after the collection, which
  // printVoucher reads.
  Edit16 = edit(this, "Edit16", true);
  Edit17 = edit(this, "Edit17", true);
  Edit16->hide();
  Edit17->hide();

  auto* buttons = new QHBoxLayout();
  buttons->addStretch();
  BitBtn11 = new QPushButton(QStringLiteral("保存"), this);
  BitBtn11->setObjectName(QStringLiteral("BitBtn11"));
  BitBtn12 = new QPushButton(QStringLiteral("取消"), this);
  BitBtn12->setObjectName(QStringLiteral("BitBtn12"));
  BitBtn11->setAutoDefault(false);
  BitBtn12->setAutoDefault(false);
  buttons->addWidget(BitBtn11);
  buttons->addWidget(BitBtn12);
  layout->addLayout(buttons);

  connect(RadioGroup2, &RadioGroup::itemIndexChanged, this, &ArrearsPanel::RadioGroup2Click);
  // The filter catches Enter and focus loss on the card number; see eventFilter.
  Edit11->installEventFilter(this);
  connect(BitBtn11, &QPushButton::clicked, this, &ArrearsPanel::BitBtn11Click);
  // Cancelling only hides the panel; captured_ and the fields keep their values until the next
  // openPanel.
  connect(BitBtn12, &QPushButton::clicked, this, &QWidget::hide);
  // The panel stays hidden until the host calls openPanel.
  hide();
}

bool ArrearsPanel::cardMode() const {
  return RadioGroup2->itemIndex() == 1;
}

void ArrearsPanel::openPanel() {
  const ArrearsSelection sel = selectArrears(hooks_.ticked());
  captured_ = sel;
  show();
  raise();
  // Passing through 0 changes the index even when card mode was already chosen, so
  // RadioGroup2Click always clears the card fields and refills the card number from the new
  // capture.
  RadioGroup2->setItemIndex(0);
  RadioGroup2->setItemIndex(1);
  Label16->setText(numText(sel.amount));
  // The panel is shown first and hidden again on refusal; for example, a money line ticked
  // together with a count-card line is refused here.
  if (const auto refusal = selectionRefusal(sel, host_)) {
    hide();
    app_.dialogs().message(this, *refusal, QStringLiteral("提示"), Icon::Error);
  }
}

void ArrearsPanel::showOwed() {
  // Only a visible panel's figure is refreshed.
  if (isHidden()) return;  // opening the panel sums the ticks afresh
  Label16->setText(numText(selectArrears(hooks_.ticked()).amount));
}

// Each switch clears the looked-up fields and resets the caption. Card mode presets the first
// captured line's card and enables the card box; cash mode empties the number and disables the
// box.
void ArrearsPanel::RadioGroup2Click() {
  Edit12->clear();
  Edit13->clear();
  Edit14->clear();
  Edit15->clear();
  Label14->setText(QStringLiteral("卡内金额"));
  if (cardMode()) {
    Edit11->setText(captured_.card);
    GroupBox5->setEnabled(true);
    Edit11->setFocus();
  } else {
    Edit11->clear();
    GroupBox5->setEnabled(false);
  }
}

// Callers pass focus=true for an unknown card, so the operator can retype, and false for a lost
// card.
void ArrearsPanel::clearCard(bool focus) {
  Edit11->clear();
  if (focus) Edit11->setFocus();
}

void ArrearsPanel::fillCard(const QString& name, const QString& phone, const QString& balance,
                            const QString& type) {
  Edit12->setText(name);
  Edit13->setText(phone);
  Edit14->setText(balance);
  Edit15->setText(type);
  Label14->setText(balanceCaption(type));
}

void ArrearsPanel::Edit11KeyEnter() {
  Edit11->setText(Edit11->text().trimmed());
  QSqlRecord m;
  const CardState state = findCard(app_, Edit11->text(), &m);
  // A lost card is refused and cleared without taking focus; an unknown one is cleared and the
  // edit focused for retyping.
  if (state == CardState::Lost) {
    app_.dialogs().message(this, kArrearsLostCard, QStringLiteral("提示"), Icon::Error);
    clearCard(false);
    return;
  }
  if (state == CardState::Unknown) {
    app_.dialogs().message(this, kUnknownCard, QStringLiteral("提示"), Icon::Error);
    clearCard(true);
    return;
  }
  fillCard(m.value(QStringLiteral("会员姓名")).toString(), m.value(QStringLiteral("联系电话")).toString(),
           numText(m.value(QStringLiteral("卡内金额")).toDouble()),
           m.value(QStringLiteral("会员类型")).toString());
  // After a successful lookup, focus moves to 保存, so a second Enter does not repeat the lookup.
  BitBtn11->setFocus();
}

// Runs on focus loss and shows no messages: an empty or unfound number leaves the fields as they
// were.
void ArrearsPanel::quietLookUp() {
  Edit11->setText(Edit11->text().trimmed());
  if (Edit11->text().isEmpty()) return;
  try {
    QSqlRecord m;
    if (findCard(app_, Edit11->text(), &m) != CardState::Found) return;
    const QString type = m.value(QStringLiteral("会员类型")).toString();
    if (host_ == ArrearsHost::Settlement) {
      fillCard(m.value(QStringLiteral("会员姓名")).toString(), m.value(QStringLiteral("联系电话")).toString(),
               numText(m.value(QStringLiteral("卡内金额")).toDouble()), type);
    } else {
      // The hand-out panel refreshes name, phone and balance; type and caption wait for Enter.
      Edit12->setText(m.value(QStringLiteral("会员姓名")).toString());
      Edit13->setText(m.value(QStringLiteral("联系电话")).toString());
      Edit14->setText(numText(m.value(QStringLiteral("卡内金额")).toDouble()));
    }
  } catch (const DbError&) {
    // Leaving the edit only helps the operator; 保存 checks the card again.
  }
}

// Returning true consumes Enter, so the key goes no further than the lookup.
bool ArrearsPanel::eventFilter(QObject* watched, QEvent* event) {
  // Enter looks the card up and moves to "保存"; it never presses a button of the host.
  if (watched == Edit11 && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      Edit11KeyEnter();
      return true;
    }
  }
  // The silent lookup runs only while the panel is visible in card mode.
  if (watched == Edit11 && event->type() == QEvent::FocusOut && isVisible() && cardMode()) quietLookUp();
  return QGroupBox::eventFilter(watched, event);
}

// Filled by checkCollection before the transaction, read by the write step and by the steps after
// the commit. It lives on BitBtn11Click's stack.
struct ArrearsPanel::PendingCollection {
  QString shop;
  SmsAccount sms;
  QString recipient;  // the member's phone as the panel showed it
  bool card = false;
  CardPaymentPlan plan;
  ArrearsSelection sel;
  ArrearsBooking booking;
  double after = 0;  // the card's balance after the collection
};

// The runSave lambdas capture p by reference, so runSave must run them before BitBtn11Click
// returns.
void ArrearsPanel::BitBtn11Click() {
  PendingCollection p;
  runSave(app_, this,
          {.check = [&] { return checkCollection(p); },
           .write =
               [&](Transaction& tx) {
                 // Only the card overload reports a balance; in cash mode after stays 0.
                 if (p.card)
                   p.after = collectArrears(app_, tx, p.booking, p.plan);
                 else
                   collectArrears(app_, tx, p.booking);
               },
           .unsaved = [this](const DbError& e) { showError(app_.dialogs(), this, e.text()); },
           .notice =
               [&] {
                 // In cash mode the voucher shows "0" as the balance after.
                 Edit17->setText(p.card ? numText(p.after) : QStringLiteral("0"));
                 // The host receives "现金" with no name as the payer of a cash collection, and the
                 // card and holder of a card collection.
                 if (hooks_.collected)
                   hooks_.collected(p.sel, p.card ? p.plan.card : QStringLiteral("现金"),
                                    p.card ? p.plan.name : QString());
                 hide();
               },
           // After the commit nothing may undo the collection: the message and the voucher only
           // inform.
           .sms = [&] { textMember(p); },
           .printQuestion = arrearsTexts(host_).success,
           .print = [&] { printVoucher(p); }});
}

bool ArrearsPanel::checkCollection(PendingCollection& p) {
  const Settings settings = app_.settings();
  p.shop = settings.read(keys::ShopName);
  p.sms = ReadSmsAccount(app_);
  p.recipient = Edit13->text().trimmed();
  Edit16->setText(p.shop);

  // What is ticked now decides amount and kind, not what was ticked when the panel opened;
  // the cash row keeps the order number and name of the row captured then.
  ArrearsSelection& sel = p.sel;
  sel = selectArrears(hooks_.ticked());
  // Example: the panel opens with unpaid lines A (order X) and B, and A is unticked before 保存. The
  // amount is then B's alone, but the cash row is still labelled X. card and memberType stay those
  // of the first unpaid line ticked now.
  sel.order = captured_.order;
  sel.customer = captured_.customer;
  Label16->setText(numText(sel.amount));
  if (const auto refusal = selectionRefusal(sel, host_)) {
    app_.dialogs().message(this, *refusal, QStringLiteral("提示"), Icon::Error);
    return false;
  }
  const ArrearsTexts& texts = arrearsTexts(host_);
  p.card = cardMode();
  const bool card = p.card;
  Edit11->setText(Edit11->text().trimmed());

  // Only the settlement host refuses an empty number here; on the hand-out host it reaches
  // CardPayment, which refuses it as unknown.
  if (host_ == ArrearsHost::Settlement && card && Edit11->text().isEmpty()) {
    app_.dialogs().message(
        this, QStringLiteral("会员卡支付请用刷卡机直接刷卡或者用键盘输入正确的卡号后敲一下回车键！"),
        QStringLiteral("提示"), Icon::Error);
    clearCard(true);
    return false;
  }
  CardPaymentPlan& plan = p.plan;
  if (card) {
    CardPaymentRequest request;
    request.card = Edit11->text();
    // due counts uses when only count-card lines are selected, otherwise yuan.
    request.due = sel.amount;
    request.kind = sel.countKind() ? OrderKind::Uses : OrderKind::Money;
    request.texts.lost = kArrearsLostCard;
    request.texts.noCard.clear();  // an empty card number is refused as unknown
    request.texts.countCardForMoney = texts.countCardForMoney;
    request.texts.moneyCardForUses = texts.moneyCardForUses;
    request.texts.verificationCancelled = kArrearsVerificationCancelled;
    request.texts.moneyShortNotice = false;
    request.texts.topUpLeft = kArrearsTopUpLeft;
    plan = CardPayment(app_, this, request);
    if (plan.stop == CardStop::Lost) {
      clearCard(false);
      return false;
    }
    // These stops clear the number and refocus it for another card; a lost card is cleared without
    // focus.
    if (plan.stop == CardStop::UnknownCard || plan.stop == CardStop::WrongKind) {
      clearCard(true);
      return false;
    }
    // The fields show the plan's card even when the plan is not ok, so the operator sees the
    // balance that fell short.
    fillCard(plan.name, plan.phone, numText(plan.balance), plan.type);
    if (!plan.ok()) return false;
  } else if (sel.countKind()) {
    app_.dialogs().message(this, texts.cashForUses, QStringLiteral("提示"), Icon::Error);
    return false;
  }

  // The date comes from the host's picker and the time from the clock at check time; both go into
  // the booking.
  p.booking = {host_, sel, hooks_.date(), app_.clock().now().time(), app_.currentOperator().trimmed()};
  return true;
}

void ArrearsPanel::textMember(const PendingCollection& p) {
  // A message goes out only for a card collection with consumption texts enabled and a phone shown
  // on the panel.
  if (!p.card || !p.sms.consumption || p.recipient.isEmpty()) return;
  // Balance and points are read after the commit, so the message carries the figures as they stand
  // after the debit.
  const auto m = rows(app_.db(), cardBalanceAndPoints(p.plan.card));
  if (!m.empty())
    SendSms(app_, p.sms, p.recipient,
            arrearsSmsText(p.plan.name, p.plan.card, app_.clock().today(), p.sel.amount,
                           numText(m.front().value(0).toDouble()), numText(m.front().value(1).toDouble())),
            SmsLabels::Plain);
}

// Cash mode leaves the card fields of the voucher empty. In card mode the fields are read from the
// edits as fillCard left them, so the balance is the one before the debit.
void ArrearsPanel::printVoucher(const PendingCollection& p) {
  const bool card = p.card;
  const ArrearsVoucher v{p.shop,
                         p.booking.date,
                         card ? Edit11->text() : QString(),
                         card ? Edit12->text() : QString(),
                         card ? Edit13->text() : QString(),
                         card ? Edit15->text() : QString(),
                         card ? Edit14->text() : QString(),
                         numText(p.sel.amount),
                         Edit17->text()};
  PrintSlip(app_, [&v](const SlipTemplate& t) { return arrearsVoucher(t, v); });
}

}  // namespace yl
