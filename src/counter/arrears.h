#pragma once
// Collecting arrears: order lines saved unpaid (付款情况 "未付款") are paid later, many at once,
// in cash or from one member card, from the hand-out window's panel or the settlement window.
// The two windows differ only in their texts and journal kinds (ArrearsHost).
//
//   const ArrearsSelection sel = selectArrears(tickedLines);
//   if (auto refusal = selectionRefusal(sel, host)) { show(*refusal); return; }
//   Transaction tx(app.db());
//   collectArrears(app, tx, {.host = host, .selection = sel, ...});   // cash
//   tx.commit();
#include <QDate>
#include <QString>
#include <QTime>
#include <QVariant>
#include <optional>
#include <vector>

#include "core/sql.h"

namespace yl {

class App;
class Transaction;
struct CardPaymentPlan;

enum class ArrearsHost { HandOut, Settlement };

// The type of a count card; its lines are owed in uses, every other line in yuan.
bool isCountType(const QString& memberType);

// The settlement window's list: every uncancelled unpaid order line, a count-card line's uses
// standing in for its price and amount (折后价次数, 总价格次数), oldest intake first. A
// `column` of 收衣明细 (the window's own name for it, never typed text) equal to `equals`
// narrows it, and so does a period of intake dates when both dates are valid.
BoundQuery unpaidLines(const QString& column = QString(), const QVariant& equals = QVariant(),
                       const QDate& from = QDate(), const QDate& to = QDate());
// The same list's columns without a row: the list emptied after a collection.
BoundQuery noUnpaidLines();

// One listed order line as the collection sees it.
struct ArrearsLine {
  int id = 0;           // 收衣明细.id
  QString order;        // 收衣单号
  QString card;         // 会员卡号
  QString customer;     // 顾客姓名
  QString memberType;   // 会员类型
  double amount = 0;    // 总次数 on a count-card line, else 总价格
  bool unpaid = false;  // 付款情况 "未付款"
};

// The unpaid lines among the ticked ones: what is owed and of which kind.
struct ArrearsSelection {
  std::vector<int> ids;  // unpaid lines, in list order
  double amount = 0;     // their sum: yuan, or uses
  int moneyLines = 0;
  int countLines = 0;
  // The first unpaid line: its order number and customer label the cash takings row.
  QString order, card, customer, memberType;

  bool countKind() const { return countLines > 0 && moneyLines == 0; }
};
ArrearsSelection selectArrears(const std::vector<ArrearsLine>& ticked);

// Why a selection cannot be collected at all (nothing owed, or money and uses mixed); none
// when it can.
std::optional<QString> selectionRefusal(const ArrearsSelection& sel, ArrearsHost host);

// The texts of one host.
struct ArrearsTexts {
  QString cashForUses;        // count-card lines offered cash
  QString moneyCardForUses;   // a stored-value card offered for count-card lines
  QString countCardForMoney;  // a count card offered for money lines
  QString cashKind;           // 收款记录.类别 of a cash collection
  QString swipeNote;          // 会员刷卡记录.说明 of a card collection
  QString success;            // the question after the commit (print the voucher?)
};
const ArrearsTexts& arrearsTexts(ArrearsHost host);

extern const QString kArrearsLostCard;  // the lost-card refusal of both hosts
extern const QString kArrearsTopUpLeft;
extern const QString kArrearsVerificationCancelled;

struct ArrearsBooking {
  ArrearsHost host = ArrearsHost::HandOut;
  ArrearsSelection selection;
  QDate date;  // the host's date picker
  QTime time;
  QString op;
};

// Marks every selected line paid in cash and books one takings row (类别 of the host) labelled
// with the first line's order number and customer. Runs inside the caller's transaction. A line
// that is no longer unpaid (collected meanwhile) throws DbError, so the caller rolls back and
// nothing is taken twice.
void collectArrears(App& app, Transaction& tx, const ArrearsBooking& booking);
// Its writes, each statement once (the timing tool steps them too): line `id` marked paid by
// `payerCard` and `payerName` while it is still unpaid, and the cash takings row.
BoundQuery markLinePaid(int id, const QString& payerCard, const QString& payerName);
BoundQuery arrearsTakingsRow(const ArrearsBooking& booking);

// The same paid from the card of `plan` (checked by CardPayment): the cash taken for a short
// stored-value card is booked first, the lines are marked paid by the card and its holder, the
// card is debited and its swipe row written with the host's note. Returns the balance after.
double collectArrears(App& app, Transaction& tx, const ArrearsBooking& booking, const CardPaymentPlan& plan);

// The card holder's message after a card collection (the footer is added by the sender); it
// says 元 for count cards too.
QString arrearsSmsText(const QString& name, const QString& card, const QDate& today, double amount,
                       const QString& balance, const QString& points);

}  // namespace yl
