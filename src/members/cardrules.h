#pragma once
// Member cards as the password and points windows find them, the card password change, and
// the two payment rules of the settings file (需要密码, 透支), each decided in one place.
#include <QSqlDatabase>
#include <QSqlRecord>
#include <QString>
#include <QStringList>
#include <optional>

#include "core/sql.h"

class QWidget;

namespace yl {

class App;
class Settings;
class Transaction;

// 会员信息's row of a card number, exactly as given (the caller trims); of a row id; and of
// the row id that still carries the card (a card checked again inside a save).
BoundQuery memberByCard(const QString& card);
BoundQuery memberByRid(const QVariant& rid);
BoundQuery memberByRidAndCard(const QVariant& rid, const QString& card);
// A row when a member has the card.
BoundQuery memberHasCard(const QString& card);
// The balance (卡内金额) of a card: no row for a card no member has.
BoundQuery cardBalance(const QString& card);
// The balance and the points (卡内金额, 积分) of a card, for the message after a booking.
BoundQuery cardBalanceAndPoints(const QString& card);
// The address (地址) of the member row `rid`.
BoundQuery memberAddress(const QVariant& rid);

enum class CardState { Found, Lost, Unknown };

// A lost card (挂失记录) first, then whether 会员信息 has the card; `member` gets its row.
CardState findCard(App& app, const QString& card, QSqlRecord* member = nullptr);

// The one message for a card that cannot be used: "此卡号已经挂失，不能使用!" for a lost
// card, `unknownText` for a card no member has.
void sayCardUnusable(App& app, QWidget* owner, bool lost,
                     const QString& unknownText = QStringLiteral("此卡号不存在!"));

// findCard for a window (`owner`): a failed read shows the error box and gives nothing; a
// lost or unknown card is said as above and its state given back for the window to clear.
std::optional<CardState> lookUpCard(App& app, QWidget* owner, const QString& card, QSqlRecord* member,
                                    const QString& unknownText = QStringLiteral("此卡号不存在!"));

// ---- the card a member holds now -----------------------------------------------------------

// The card a journal row's number stands for now. A card reported lost moves its member to the
// replacement (挂失记录 旧卡号 → 新卡号), while some journals (流水记录, 收款记录) keep the old
// number: a reversal keyed by such a number must reach the member who holds the card now.
struct CardHeldNow {
  QString card;      // the number a member holds now, as 会员信息 writes it; empty: no member
  QStringList path;  // the number asked for, then each replacement followed
  bool replaced() const { return path.size() > 1; }
};
// The number itself while a member holds it; else its replacement, followed through every
// later replacement. Reads only.
CardHeldNow cardHeldNow(const QSqlDatabase& db, const QString& card);
// The start of a refusal for a number no member holds now: "会员卡号“A”已经不存在，", or for a
// replaced card "会员卡号“A”已经换卡为“B”，会员卡号“B”已经不存在，".
QString noHolderText(const CardHeldNow& held);

// ---- a card read again inside a write's transaction ---------------------------------------
//
// A window reads a card when it is loaded; by the save another window may have lost it,
// deleted it or changed its type. Every write relying on a card reads it again here, inside
// its transaction, before writing anything:
//
//   Transaction tx(app.db());
//   const QSqlRecord m = requireCard(app.db(), tx, {.card = card, .rid = rid, .countCard = false});
//   execExpecting(app.db(), "update 会员信息 set … where rid = ?", {…, rid}, 1, cardGoneText(card));

enum class CardChange { Lost, Gone, Kind };

struct CardRecheck {
  QString card = {};                   // as the window holds it
  qlonglong rid = 0;                   // the member row the window read; 0: the one row of that number
  std::optional<bool> countCard = {};  // the kind the window showed or priced in; unset: any kind
  bool lostRefused = true;             // false where a lost card may still be written
  // The refusals; empty: the texts below, naming the card.
  QString lostText = {}, goneText = {}, kindText = {};
};

// What changed: `change` says which check failed; text() is the refusal shown.
class CardChanged : public DataChanged {
 public:
  CardChanged(CardChange c, const QString& text) : DataChanged(text), change(c) {}
  CardChange change;
};

// "会员卡号“X”已经挂失，不能使用！", "会员卡号“X”已经不存在，没有保存！" and
// "会员卡号“X”的会员类型已经改为“T”，没有保存！请重新读卡后再操作。"
QString cardLostText(const QString& card);
QString cardGoneText(const QString& card);
QString cardKindText(const QString& card, const QString& typeNow);

// The member's row now. Throws CardChanged when the card was reported lost or replaced (while
// `lostRefused`), is no member's (or not the row `rid`), or is of the other kind than
// `countCard`. Writes nothing.
QSqlRecord requireCard(const QSqlDatabase& db, Transaction& tx, const CardRecheck& expected);

enum class PasswordChange { Changed, Lost, Unknown, WrongOld };

// Whether `oldPassword` is the card's password now (Changed: it is); writes nothing.
PasswordChange checkCardPassword(App& app, const QString& card, const QString& oldPassword);

// Changes the card password when `oldPassword` equals the stored one exactly (letter case
// counts; no stored password matches only an empty one). The card is read again inside the
// caller's transaction and exactly one member must change; nothing is written otherwise.
PasswordChange changeCardPassword(App& app, Transaction& tx, const QString& card, const QString& oldPassword,
                                  const QString& newPassword);

// The stored 需要密码 and 透支 as a card payment and the payment-rules window both read them:
// the password is asked only for "是" (the default); the balance may go below zero for
// anything but "否" (the default).
bool cardPasswordRequired(const Settings& settings);
bool overdraftAllowed(const Settings& settings);

}  // namespace yl
