/*
 * Takes an order's payment from a member card in two phases. Before the transaction, checkCard
 * finds the card and refuses a lost, missing, unknown or wrong-kind card. authoriseCardPayment
 * then tests the balance, asks the password and takes a cash top-up. Each refusal there shows a
 * box and sets the plan's stop, and CardPayment runs the two in that order. Inside the caller's
 * transaction, recheckCard, CashTopUp and debitCard each reread the card through currentCard,
 * which turns a changed card into CardPaymentRefused. Balances are written through
 * cardBalanceUpdate, keyed on both rid and card number.
 */
#include "counter/cardpayment.h"

#include <QLineEdit>
#include <QSqlRecord>

#include "core/dates.h"
#include "core/numbers.h"
#include "core/sql.h"
#include "counter/buxianjinfrm.h"
#include "counter/mimafrm.h"
#include "members/cardrules.h"
#include "members/cards.h"
#include "members/huiyuancanshufrm.h"
#include "platform/app.h"
#include "shell/cashbook.h"
#include "shell/procedures.h"

namespace yl {

namespace {

// The 会员类型 that marks a count card, compared after trimming; any other type counts as a
// stored-value card.
const QString kCountType = QStringLiteral("计次会员");

QString text(const QSqlRecord& r, const char* name) {
  return r.value(QString::fromUtf8(name)).toString();
}

// 卡内金额 as a number; a card without one holds nothing.
double balanceOf(const QSqlRecord& r) {
  return r.value(QStringLiteral("卡内金额")).toDouble();
}

bool countCardRow(const QSqlRecord& r) {
  return text(r, "会员类型").trimmed() == kCountType;
}

// Returns the plan with only its stop set; whatever fields were filled before the refusal stay as
// they were.
CardPaymentPlan stopped(CardPaymentPlan plan, CardStop stop) {
  plan.stop = stop;
  return plan;
}

void refuse(App& app, QWidget* owner, const QString& message) {
  app.dialogs().message(owner, message, QStringLiteral("提示"), Icon::Error);
}

// The member's row now, inside the transaction; refuses, with the plan's texts, a card that was
// reported lost or replaced, deleted or renumbered, or changed kind since the plan was made.
QSqlRecord currentCard(App& app, Transaction& tx, const CardPaymentPlan& plan) {
  // A count-card plan that now finds a money card shows moneyCardForUses, and the reverse shows
  // countCardForMoney; when the window gave no such text, the unknown-card text is shown instead.
  const QString& kindText = plan.countCard ? plan.texts.moneyCardForUses : plan.texts.countCardForMoney;
  try {
    return requireCard(app.db(), tx,
                       {.card = plan.card,
                        .rid = plan.rid,
                        .countCard = plan.countCard,
                        .lostText = plan.texts.lost,
                        .goneText = plan.texts.unknownCard,
                        .kindText = kindText.isEmpty() ? plan.texts.unknownCard : kindText});
  } catch (const CardChanged& changed) {
    // Maps requireCard's change to the stop the window acts on: Lost to Lost, Gone to UnknownCard,
    // any other change to WrongKind.
    const CardStop stop = changed.change == CardChange::Lost   ? CardStop::Lost
                          : changed.change == CardChange::Gone ? CardStop::UnknownCard
                                                               : CardStop::WrongKind;
    throw CardPaymentRefused(stop, changed.text());
  }
}

void setBalance(App& app, const CardPaymentPlan& plan, double balance) {
  const BoundQuery q = cardBalanceUpdate(plan, balance);
  const int changed = exec(app.db(), q.sql, q.values);
  // Anything but exactly one row means the rid and number pair no longer matches, for example a
  // card renumbered after the read, and the whole save is refused.
  if (changed != 1) throw CardPaymentRefused(CardStop::UnknownCard, plan.texts.unknownCard);
}

}  // namespace

double CardPaymentPlan::balanceAfter() const {
  // A walk-in has no balance, and an unpaid order leaves the balance as read. Example on a money
  // card: balance 30, top-up 20, due 45 gives 5, rounded by cardFigure in the card's unit.
  if (!member) return 0;
  if (!paidNow) return balance;
  return cardFigure(balance + topUp.value_or(0) - due, countCard);
}

Shortage shortageOf(bool countCard, double balance, double due, bool overdraft, bool paidNow) {
  // Example: balance 10 with due 10 passes; due 10.5 on a money card gives Money. An unpaid order,
  // or any order while overdraft is on, is never short.
  if (overdraft || !paidNow || due <= balance) return Shortage::None;
  return countCard ? Shortage::Uses : Shortage::Money;
}

QString shortfallText(double due, double balance) {
  // Example: due 45 and balance 30 give the text of 15. The difference is rounded to money before
  // it is formatted.
  return numText(roundMoney(due - balance));
}

bool passwordMatches(const QVariant& stored, const QString& entered) {
  // Compared here, never by the database: the password must match in letter case too.
  return stored.toString() == entered;
}

bool kindFits(OrderKind kind, bool countCard) {
  switch (kind) {
    case OrderKind::Any:
      return true;
    case OrderKind::Money:
      return !countCard;
    case OrderKind::Uses:
      return countCard;
  }
  // Reached only with a value outside the enum's three cases.
  return false;
}

CardPaymentPlan checkCard(App& app, QWidget* owner, const CardPaymentRequest& request) {
  CardPaymentPlan plan;
  plan.member = request.member;
  plan.paidNow = request.paidNow;
  plan.due = request.due;
  plan.kind = request.kind;
  plan.texts = request.texts;
  const QString card = request.card.trimmed();
  const CardPaymentTexts& t = plan.texts;

  // Every save asks, a walk-in's empty number included (it finds nothing).
  QSqlRecord m;
  // Fills m with the member's row when the card is found.
  const CardState state = findCard(app, card, &m);
  // The lost test comes before the member test, so a walk-in order that quotes a lost card is
  // refused as well.
  if (state == CardState::Lost) {
    refuse(app, owner, t.lost);
    return stopped(plan, CardStop::Lost);
  }
  // A walk-in stops checking here with an ok plan and no card fields.
  if (!plan.member) return plan;
  // With noCard empty, an empty number falls through to the unknown-card refusal, because findCard
  // found nothing for it.
  if (card.isEmpty() && !t.noCard.isEmpty()) {
    refuse(app, owner, t.noCard);
    return stopped(plan, CardStop::NoCard);
  }
  if (state == CardState::Unknown) {
    refuse(app, owner, t.unknownCard);
    return stopped(plan, CardStop::UnknownCard);
  }
  // From here on the plan holds the card as stored rather than as typed, so later statements keyed
  // on rid and 会员卡号 match the row.
  plan.rid = m.value(QStringLiteral("rid")).toLongLong();
  plan.card = text(m, "会员卡号");
  plan.name = text(m, "会员姓名");
  plan.phone = text(m, "联系电话");
  plan.type = text(m, "会员类型");
  plan.balance = balanceOf(m);
  plan.countCard = countCardRow(m);
  // The refusal text follows the card found: a count card on a money order shows
  // countCardForMoney.
  if (!kindFits(plan.kind, plan.countCard)) {
    refuse(app, owner, plan.countCard ? t.countCardForMoney : t.moneyCardForUses);
    return stopped(plan, CardStop::WrongKind);
  }
  return plan;
}

void authoriseCardPayment(App& app, QWidget* owner, CardPaymentPlan& plan) {
  // Does nothing on a refused plan, a walk-in or an unpaid order, so the settings are read only
  // when a card is actually charged.
  if (!plan.ok() || !plan.member || !plan.paidNow) return;
  const Settings settings = app.settings();
  plan.overdraft = overdraftAllowed(settings);
  plan.passwordRequired = cardPasswordRequired(settings);
  const CardPaymentTexts& t = plan.texts;
  const Shortage shortage = shortageOf(plan.countCard, plan.balance, plan.due, plan.overdraft, plan.paidNow);

  // Uses cannot be topped up with cash: a short count card is refused before the password.
  if (shortage == Shortage::Uses) {
    refuse(app, owner, t.usesShort);
    plan.stop = CardStop::UsesShort;
    return;
  }

  // The password is asked before any top-up, so no cash is taken for a card whose password then
  // fails.
  if (plan.passwordRequired) {
    auto& mima = app.form<Tmima>();
    app.dialogs().exec(mima);
    // The operator is sent to the payment rules to change the password setting; the save stops and
    // must be submitted again.
    if (mima.CancelVerification) {
      app.dialogs().message(owner, t.verificationCancelled, QStringLiteral("提示"), Icon::Information);
      openPaymentRules(app);
      plan.stop = CardStop::VerificationCancelled;
      return;
    }
    if (!mima.Confirmed) {
      refuse(app, owner, t.passwordLeft);
      plan.stop = CardStop::PasswordLeft;
      return;
    }
    // The card may have been deleted or renumbered while the password was asked: that is said
    // as the card's own refusal, never as a wrong password.
    const auto stored =
        rows(app.db(), QStringLiteral("select 密码 from 会员信息 where rid = ? and 会员卡号 = ?"),
             {plan.rid, plan.card});
    if (stored.empty()) {
      refuse(app, owner, t.unknownCard);
      plan.stop = CardStop::UnknownCard;
      return;
    }
    if (!passwordMatches(stored.front().value(0), mima.EnteredPassword)) {
      refuse(app, owner, t.wrongPassword);
      plan.stop = CardStop::WrongPassword;
      return;
    }
  }

  if (shortage == Shortage::Money) {
    if (t.moneyShortNotice) refuse(app, owner, t.moneyShort);  // informs; the top-up follows
    auto& cash = app.form<Tbuxianjin>();
    cash.Shortfall = shortfallText(plan.due, plan.balance);
    app.dialogs().exec(cash);
    // The dialog accepts only a number of at least the shortfall.
    const auto taken = cash.Confirmed ? parseMoney(cash.Edit1()->text()) : std::nullopt;
    if (!taken) {
      refuse(app, owner, t.topUpLeft);
      plan.stop = CardStop::TopUpLeft;
      return;
    }
    // Rounded to the fen; balanceAfter and recheckCard add it to the balance before taking the
    // due.
    plan.topUp = roundMoney(*taken);
  }
}

CardPaymentPlan CardPayment(App& app, QWidget* owner, const CardPaymentRequest& request) {
  CardPaymentPlan plan = checkCard(app, owner, request);
  authoriseCardPayment(app, owner, plan);
  return plan;
}

double recheckCard(App& app, Transaction& tx, const CardPaymentPlan& plan) {
  if (!plan.member) return 0;
  const QSqlRecord m = currentCard(app, tx, plan);
  const double balance = balanceOf(m);
  // An unpaid order only reports the current balance in the card's unit; no shortage test applies.
  if (!plan.paidNow) return cardFigure(balance, plan.countCard);
  // Example: the check saw 30, but the balance is now 20; with a top-up of 20 and a due of 45 the
  // result is -5, which is refused without overdraft.
  const double after = cardFigure(balance + plan.topUp.value_or(0) - plan.due, plan.countCard);
  // Checked against the balance of now: a card that paid elsewhere meanwhile may no longer
  // cover the order, even with the cash taken.
  if (!plan.overdraft && after < 0)
    throw CardPaymentRefused(plan.countCard ? CardStop::UsesShort : CardStop::MoneyShort,
                             plan.countCard ? plan.texts.usesShort : plan.texts.moneyShort);
  return after;
}

void CashTopUp(App& app, Transaction& tx, const CardPaymentPlan& plan, const BookingStamp& stamp) {
  // charges() already excludes refused, walk-in and unpaid plans, and a plan with no top-up writes
  // nothing.
  if (!plan.charges() || !plan.topUp) return;
  const double cash = *plan.topUp;
  // Rereads the card so the cash is added to the present balance, not the one seen at the check.
  const QSqlRecord m = currentCard(app, tx, plan);
  setBalance(app, plan, balanceOf(m) + cash);
  const QString date = isoDate(stamp.date);
  const QString time = timeText(stamp.time);
  exec(app.db(), rechargeRow({.card = plan.card,
                              .name = plan.name,
                              .date = date,
                              .amount = cash,
                              .op = stamp.op,
                              .received = cash,
                              .time = time}));
  // The same cash is booked twice: in the recharge journal, and in the takings journal with kind
  // 充值.
  exec(app.db(), takingsRow({.discount = 0,
                             .card = plan.card,
                             .name = plan.name,
                             .amount = cash,
                             .date = date,
                             .time = time,
                             .kind = QStringLiteral("充值"),
                             .op = stamp.op}));
}

void debitCard(App& app, Transaction& tx, const CardPaymentPlan& plan, const SwipeJournal& journal,
               const BookingStamp& stamp) {
  if (!plan.charges()) return;
  const QSqlRecord m = currentCard(app, tx, plan);
  // Subtracts from the reread balance, so when run after CashTopUp in the same transaction it
  // includes the cash just added.
  setBalance(app, plan, balanceOf(m) - plan.due);
  const BoundQuery row = swipeRow(plan, journal, stamp);
  exec(app.db(), row);
}

BoundQuery cardBalanceUpdate(const CardPaymentPlan& plan, double balance) {
  // Keyed on both rid and 会员卡号, so a card renumbered after the read matches no row, which
  // setBalance turns into a refusal.
  return {QStringLiteral("update 会员信息 set 卡内金额 = ? where rid = ? and 会员卡号 = ?"),
          {cardFigure(balance, plan.countCard), plan.rid, plan.card}};
}

BoundQuery swipeRow(const CardPaymentPlan& plan, const SwipeJournal& journal, const BookingStamp& stamp) {
  // An empty order number becomes a null QVariant, so the column is written as NULL.
  return cardUseRow({journal.note, journal.orderNumber.isEmpty() ? QVariant() : QVariant(journal.orderNumber),
                     plan.card, plan.name, cardFigure(plan.due, plan.countCard), isoDate(stamp.date),
                     timeText(stamp.time), stamp.op});
}

BoundQuery orderCashRow(const OrderCash& c) {
  // The order number goes into 优惠 and no card is set, unlike the takings row of a recharge.
  return takingsRow({.discount = c.order,
                     .name = c.name,
                     .amount = c.amount,
                     .date = c.date,
                     .time = c.time,
                     .kind = c.kind,
                     .op = c.op});
}

}  // namespace yl
