#pragma once
// The member file's rules, without windows: the list's statements, the two edits, the delete
// with its refund, the renumbering of a lost card and the low-balance threshold. Every value
// is bound; each change runs in one transaction of its own.
#include <QDate>
#include <QDateTime>
#include <QSqlDatabase>
#include <QSqlRecord>
#include <QString>
#include <QStringList>
#include <optional>

#include "core/sql.h"
#include "members/membertypes.h"  // kCountCardType, the type that marks a count card

namespace yl {

// The tables a change of a member touches (told to the lists when a delete finds the member gone).
QStringList memberTables();

// The fields the list's quick filter offers, 会员卡号 first.
QStringList memberFilterFields();
// The member list: every member (no field), or those whose 会员卡号 equals the text or whose
// other chosen field contains it, the text as typed; ordered by 起用日期, 会员卡号. An empty
// text lists no card number and every member for another field.
BoundQuery memberListQuery(const QString& field = QString(), const QString& text = QString());

// ---- edits ----------------------------------------------------------------------------------

struct MemberEdit {
  QString card;  // the member to change; never changed by an edit
  QString name, idCard, phone, address;
  QDate since;                // 起用日期
  bool storedValue = true;    // false: a count card (type and discounts stay)
  QString type;               // stored-value only
  double discount = 10;       // stored-value only
  double goodsDiscount = 10;  // stored-value only
};

// Writes the edit in one transaction; false (nothing written) when the card is no longer a
// member. Throws DbError.
bool updateMember(const QSqlDatabase& db, const MemberEdit& edit);

// ---- delete ---------------------------------------------------------------------------------

struct DeletedMember {
  QString card;
  double refund = 0;  // the balance paid back (0 for a count card or an empty card)
};

// Deletes the member the list showed (row `rid` of 会员信息 while it still holds the card number
// `shownCard`) with its charges, lost-card rows, card journal, goods sales and order lines, in
// one transaction. A stored-value card with a balance books the balance as it stands now as a
// negative 充值 row of 收款记录. nullopt when the row is gone already or holds another member
// since (nothing written). Throws DbError.
std::optional<DeletedMember> deleteMember(const QSqlDatabase& db, qint64 rid, const QVariant& shownCard,
                                          const QString& op, const QDateTime& now);

// ---- loss and replacement -------------------------------------------------------------------

enum class CardCheck { Ok, Lost, Missing, WrongPassword };

// The checks of "继续": the card is not blocked, is a member, and the password is exactly the
// stored one (case included; empty matches empty). `member` receives the row when found.
CardCheck checkCardForLoss(const QSqlDatabase& db, const QString& card, const QString& password,
                           QSqlRecord* member = nullptr);

enum class ReplaceResult { Replaced, OldLost, OldMissing, WrongPassword, NewEmpty, NewExists, NewLost };

// Moves the member of `oldCard` (proved with `password`) to `newCard` in one transaction: the
// member row, goods sales, card journal, charges, order lines (their 会员卡号 and the paying
// card 付款卡号) and a 挂失记录 row that blocks the old number. Every check runs again inside
// the transaction; a refusal writes nothing. Throws DbError.
ReplaceResult replaceLostCard(const QSqlDatabase& db, const QString& oldCard, const QString& password,
                              const QString& newCard, const QString& op, const QDateTime& now);

// ---- low-balance reminder -------------------------------------------------------------------

// The threshold typed for the reminder: empty is 0; nullopt for text that is no number.
std::optional<double> parseThreshold(const QString& text);
// Members whose 卡内金额 (uses on a count card) is at or below the threshold, by card.
BoundQuery lowBalanceQuery(double threshold);
// Every member, by card (the mass message's list).
BoundQuery allMembersByCardQuery();

// ---- mass messages --------------------------------------------------------------------------

// A number the mass message goes to: trimmed, 11 GBK bytes, beginning with "1".
bool isMobileNumber(const QString& phone);
// The numbers joined by "," in batches of `size`.
QStringList smsBatches(const QStringList& numbers, int size = 100);

}  // namespace yl
