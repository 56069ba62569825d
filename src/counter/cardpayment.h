#pragma once
// Paying an order from a member card, the same for the intake, the arrears collection and the
// goods sale. Two phases:
//
//   1. Before the save's transaction, with the operator: CardPayment checks the card (lost,
//      present, known, of the order's kind), the balance (uses short, money short with the cash
//      top-up in Tbuxianjin) and the password (Tmima), showing the window's own texts, and
//      returns a plan. A refusal stops the save with nothing written.
//   2. Inside the window's one transaction: recheckCard reads the card again and refuses one
//      that changed since (lost, replaced, deleted, emptied); CashTopUp books the cash taken
//      before the order's rows, debitCard takes the order from the card and writes its swipe
//      row after them. None of them opens or commits a transaction.
//
// In the steps of the window's save (platform/savesteps.h):
//
//   .check = [&] {
//     plan = CardPayment(app, this, {.card = card, .due = total});
//     return plan.ok();                                   // else clear or focus by plan.stop
//   },
//   .write = [&](Transaction& tx) {
//     const double after = recheckCard(app, tx, plan);    // throws CardPaymentRefused
//     CashTopUp(app, tx, plan, stamp);
//     ...the order's rows, 备注5 = after...
//     debitCard(app, tx, plan, {.note = ..., .orderNumber = ...}, stamp);
//   },
#include <QDate>
#include <QString>
#include <QTime>
#include <QVariant>
#include <optional>

#include "core/sql.h"
#include "platform/savesteps.h"

class QWidget;

namespace yl {

class App;
class Transaction;

// What kind of order a card pays: any (the intake, whose lines are priced in the card's own
// unit), money (yuan, stored-value cards) or uses (count cards).
enum class OrderKind { Any, Money, Uses };

// The messages of one paying window. The defaults are the intake's; the arrears collection
// and the goods sale replace the texts that read differently there.
struct CardPaymentTexts {
  QString lost = QStringLiteral("此卡号已经挂失，不能使用!");
  // A member order without a card number; empty: the check is skipped and the empty number
  // is refused as unknown.
  QString noCard = QStringLiteral("会员消费请用刷卡机直接刷卡或者用键盘输入正确的卡号后敲一下回车键！");
  QString unknownCard =
      QStringLiteral("卡号不正确！请用刷卡机直接刷卡或者用键盘输入正确的卡号后敲一下回车键！");
  // A count card offered for a money order, and a money card for a uses order.
  QString countCardForMoney;
  QString moneyCardForUses;
  QString usesShort = QStringLiteral(
      "该会员卡内次数不足以支付本次消费，请先充值次数然后重新收件！如果您想设置会员卡透支，可以点“会员管理”→"
      "“会员密码验证、卡内金额透支设置”来设置会员卡可以透支。");
  QString verificationCancelled = QStringLiteral("下边进行密码验证设置，设置后请重新提交保存收件单！");
  QString passwordLeft = QStringLiteral(
      "对不起！输入密码界面您直接点了“退出”或者直接关闭了，因此本操作中止，请重新操作点“保存”，输入密码后点“"
      "确"
      "定”或者直接回车！");
  QString wrongPassword = QStringLiteral("密码不正确，无法使用！请重新点“保存”，输入正确的密码！");
  // Shown before the top-up dialog when `moneyShortNotice` is set, and as the refusal of a
  // card emptied since it was checked.
  QString moneyShort = QStringLiteral(
      "该会员卡内金额不足以支付本次消费，请先补足现金！如果您想设置会员卡透支，可以点“会员管理”→“会员密码验证"
      "、"
      "卡内金额透支设置”来设置会员卡可以透支。");
  bool moneyShortNotice = true;
  QString topUpLeft = QStringLiteral(
      "对不起！补现金界面您直接点了“退出”或者直接关闭了，因此本操作中止，请重新操作点“保存”！");
};

struct CardPaymentRequest {
  QString card;         // the card number as the window holds it (trimmed here)
  bool member = true;   // false: a walk-in; only the lost-card test runs
  bool paidNow = true;  // false: saved unpaid; no balance test, no password, no debit
  double due = 0;       // yuan, or uses on a count card
  OrderKind kind = OrderKind::Any;
  CardPaymentTexts texts = {};
};

// Where a card payment stopped; the window clears or focuses its fields by it.
enum class CardStop {
  None,
  Lost,                   // the card is in 挂失记录
  NoCard,                 // a member order without a card number
  UnknownCard,            // not in 会员信息
  WrongKind,              // a count card for money, or a money card for uses
  UsesShort,              // a count card without the uses
  VerificationCancelled,  // the administrator switched the password check off in Tmima
  PasswordLeft,           // Tmima left without "确定"
  WrongPassword,
  TopUpLeft,   // Tbuxianjin left without confirming
  MoneyShort,  // only inside the transaction: the card was emptied since the check
};

struct CardPaymentPlan {
  CardStop stop = CardStop::None;
  bool ok() const { return stop == CardStop::None; }

  bool member = false;
  bool paidNow = false;
  double due = 0;
  OrderKind kind = OrderKind::Any;
  CardPaymentTexts texts = {};
  // The settings read for this payment.
  bool overdraft = false;
  bool passwordRequired = true;

  // The card as 会员信息 held it at the check (a member only): the window shows and writes
  // these fresh values.
  qlonglong rid = 0;
  QString card;  // as written in 会员信息 (the swipe may differ in letter case)
  QString name, phone, type;
  double balance = 0;
  bool countCard = false;

  // Cash taken in Tbuxianjin for a short stored-value card; booked by CashTopUp.
  std::optional<double> topUp;

  // A member order paid now: debitCard takes it from the card.
  bool charges() const { return ok() && member && paidNow; }
  // The balance after the order: the top-up in, the order out (an order not paid now leaves it).
  double balanceAfter() const;
};

// ---- rules ------------------------------------------------------------------------------

enum class Shortage { None, Uses, Money };

// Whether a card lacks what the order needs. Only an order paid now is tested, and only while
// overdraft is off; a balance equal to the due passes.
Shortage shortageOf(bool countCard, double balance, double due, bool overdraft, bool paidNow);

// What a short stored-value card lacks, as the top-up dialog shows and requires it.
QString shortfallText(double due, double balance);

// The stored password (untrimmed; NULL counts as none) against the entry (trimmed by Tmima):
// equal exactly, letter case included.
bool passwordMatches(const QVariant& stored, const QString& entered);

// Whether a card of this kind pays an order of this kind.
bool kindFits(OrderKind kind, bool countCard);

// ---- before the transaction ----------------------------------------------------------------

// Lost card, card present, card known (and of the order's kind): every refusal shows its box
// and ends in a plan that is not ok.
CardPaymentPlan checkCard(App& app, QWidget* owner, const CardPaymentRequest& request);

// On a plan that passed checkCard: uses short, password, money short with the cash top-up.
// The settings are read here, once per payment.
void authoriseCardPayment(App& app, QWidget* owner, CardPaymentPlan& plan);

// Both, in order: everything a save asks before its transaction.
CardPaymentPlan CardPayment(App& app, QWidget* owner, const CardPaymentRequest& request);

// ---- inside the caller's transaction ------------------------------------------------------

// A refusal found inside the transaction: runSave rolls back and shows `text` (title "提示",
// error icon).
class CardPaymentRefused : public SaveRefused {
 public:
  CardPaymentRefused(CardStop s, const QString& t) : SaveRefused(t), stop(s) {}
  CardStop stop;
};

// When, and by whom, the rows of a payment are written.
struct BookingStamp {
  QDate date;
  QTime time;
  QString op;
};

// The swipe row of a debit: its 说明, and the order number (empty: not written).
struct SwipeJournal {
  QString note;
  QString orderNumber;
};

// Reads the member's card again and refuses (CardPaymentRefused, with the plan's texts) a card
// reported lost or replaced, deleted, changed in kind, or — for an order paid now without
// overdraft — no longer covering the due with the cash taken. Writes nothing; returns the
// balance after the order as it will be stored. A walk-in's plan passes with 0.
double recheckCard(App& app, Transaction& tx, const CardPaymentPlan& plan);

// Books the cash taken in Tbuxianjin: the card's balance up by it, a 充值记录 row (充值金额 and
// 实收金额 the cash) and a 收款记录 row of kind "充值". Nothing when no cash was taken.
void CashTopUp(App& app, Transaction& tx, const CardPaymentPlan& plan, const BookingStamp& stamp);

// Takes the due from the card (money or uses) and writes its 会员刷卡记录 row. Nothing for a
// walk-in or an order saved unpaid.
void debitCard(App& app, Transaction& tx, const CardPaymentPlan& plan, const SwipeJournal& journal,
               const BookingStamp& stamp);
// Its writes, each statement once (the timing tool steps them too): the card's balance set to
// `balance` (rounded to the fen), and the swipe row of the plan's due.
BoundQuery cardBalanceUpdate(const CardPaymentPlan& plan, double balance);
BoundQuery swipeRow(const CardPaymentPlan& plan, const SwipeJournal& journal, const BookingStamp& stamp);

// A row of the card-use journal (会员刷卡记录), the one insert a debit and a cancellation's
// refund both write: 说明, the order number (null: none), the card and its holder, the amount
// (negative: money back), the order's date and time, the operator.
struct CardUse {
  QVariant note, orderNumber, card, name, amount, date, time, op;
};
// Inline, as the test shop's seed (core only) writes the same rows.
inline BoundQuery cardUseRow(const CardUse& u) {
  return {QStringLiteral(
              "insert into 会员刷卡记录 (说明, 收衣单号, 会员卡号, 会员姓名, 总金额, 收衣日期, 收衣时间, "
              "收衣经手人) values (?, ?, ?, ?, ?, ?, ?, ?)"),
          {u.note, u.orderNumber, u.card, u.name, u.amount, u.date, u.time, u.op}};
}
// A cash row of the takings journal (收款记录) for an order, the one insert the intake of a
// walk-in, the cash collection and a cancellation's refund write: 优惠 carries the order
// number, then the customer's name, the amount (negative: money back), date, time, 类别, the
// operator.
struct OrderCash {
  QVariant order, name, amount, date, time, kind, op;
};
BoundQuery orderCashRow(const OrderCash& c);

}  // namespace yl
