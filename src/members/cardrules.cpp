/*
 * Answers the card questions the payment and card windows ask: bound queries on 会员信息, a card's
 * state with the 挂失记录 check before the member row, the replacement chain behind a journal number,
 * and the recheck a write runs inside its transaction, which throws CardChanged with a ready
 * refusal. The password check and change reuse findCard, so a lost card is refused even while its
 * row still exists.
 */
#include "members/cardrules.h"

#include "core/settings.h"
#include "core/sql.h"
#include "platform/app.h"
#include "platform/errors.h"
#include "shell/procedures.h"

namespace yl {

BoundQuery memberByCard(const QString& card) {
  return {QStringLiteral("select * from 会员信息 where 会员卡号 = ?"), {card}};
}

BoundQuery memberByRid(const QVariant& rid) {
  return {QStringLiteral("select * from 会员信息 where rid = ?"), {rid}};
}

BoundQuery memberByRidAndCard(const QVariant& rid, const QString& card) {
  return {QStringLiteral("select * from 会员信息 where rid = ? and 会员卡号 = ?"), {rid, card}};
}

BoundQuery memberHasCard(const QString& card) {
  return {QStringLiteral("select 1 from 会员信息 where 会员卡号 = ?"), {card}};
}

BoundQuery cardBalance(const QString& card) {
  return {QStringLiteral("select 卡内金额 from 会员信息 where 会员卡号 = ?"), {card}};
}

BoundQuery memberAddress(const QVariant& rid) {
  return {QStringLiteral("select 地址 from 会员信息 where rid = ?"), {rid}};
}

BoundQuery cardBalanceAndPoints(const QString& card) {
  return {QStringLiteral("select 卡内金额, 积分 from 会员信息 where 会员卡号 = ?"), {card}};
}

// A card with a lost record is Lost even while 会员信息 still holds it; with several rows of one
// number `member` gets the first read. A failed read throws out of here, and lookUpCard is the
// form that catches it.
CardState findCard(App& app, const QString& card, QSqlRecord* member) {
  if (IsCardLost(app, card)) return CardState::Lost;
  const auto found = rows(app.db(), memberByCard(card));
  if (found.empty()) return CardState::Unknown;
  if (member) *member = found.front();
  return CardState::Found;
}

void sayCardUnusable(App& app, QWidget* owner, bool lost, const QString& unknownText) {
  app.dialogs().message(owner, lost ? QStringLiteral("此卡号已经挂失，不能使用!") : unknownText,
                        QStringLiteral("提示"), Icon::Error);
}

// A DbError shows the error box and gives nullopt, so the caller can tell a failed read from an
// unusable card; Lost and Unknown are said here and still returned.
std::optional<CardState> lookUpCard(App& app, QWidget* owner, const QString& card, QSqlRecord* member,
                                    const QString& unknownText) {
  CardState state;
  try {
    state = findCard(app, card, member);
  } catch (const DbError& e) {
    showError(app.dialogs(), owner, e.text());
    return std::nullopt;
  }
  if (state != CardState::Found) sayCardUnusable(app, owner, state == CardState::Lost, unknownText);
  return state;
}

// Each step asks 会员信息 for the number and, when no member holds it, takes its newest replacement.
// Example: A replaced by B, B by C that a member holds, gives path A, B, C and card C; A with no
// holder and no replacement gives path A and an empty card.
CardHeldNow cardHeldNow(const QSqlDatabase& db, const QString& card) {
  CardHeldNow held;
  QString number = card.trimmed();
  for (;;) {
    held.path << number;
    const QVariant member =
        value(db, QStringLiteral("select 会员卡号 from 会员信息 where 会员卡号 = ?"), {number});
    if (member.isValid()) {
      held.card = member.toString();
      return held;
    }
    // The latest replacement of the number; a chain that comes back on itself ends here.
    const QString next =
        value(db, QStringLiteral("select 新卡号 from 挂失记录 where 旧卡号 = ? order by rid desc limit 1"),
              {number})
            .toString()
            .trimmed();
    // Ends on no replacement, or on a number already in the path (letter case ignored), so A→B→A
    // cannot loop; the card stays empty.
    if (next.isEmpty() || held.path.contains(next, Qt::CaseInsensitive)) return held;
    number = next;
  }
}

QString noHolderText(const CardHeldNow& held) {
  const QString first = held.path.value(0);
  if (!held.replaced()) return QStringLiteral("会员卡号“%1”已经不存在，").arg(first);
  const QString last = held.path.back();
  return QStringLiteral("会员卡号“%1”已经换卡为“%2”，会员卡号“%2”已经不存在，").arg(first, last);
}

QString cardLostText(const QString& card) {
  return QStringLiteral("会员卡号“%1”已经挂失，不能使用！").arg(card);
}

QString cardGoneText(const QString& card) {
  return QStringLiteral("会员卡号“%1”已经不存在，没有保存！").arg(card);
}

QString cardKindText(const QString& card, const QString& typeNow) {
  return QStringLiteral("会员卡号“%1”的会员类型已经改为“%2”，没有保存！请重新读卡后再操作。")
      .arg(card, typeNow);
}

QSqlRecord requireCard(const QSqlDatabase& db, Transaction&, const CardRecheck& e) {
  const QString card = e.card.trimmed();
  if (e.lostRefused && exists(db, lostCardQuery(card)))
    throw CardChanged(CardChange::Lost, e.lostText.isEmpty() ? cardLostText(card) : e.lostText);
  const auto found = e.rid ? rows(db, memberByRidAndCard(e.rid, card)) : rows(db, memberByCard(card));
  // Exactly one row must match: none, or two members of one number, both count as Gone.
  if (found.size() != 1)
    throw CardChanged(CardChange::Gone, e.goneText.isEmpty() ? cardGoneText(card) : e.goneText);
  const QString type = found.front().value(QStringLiteral("会员类型")).toString().trimmed();
  // Only whether the trimmed type is 计次会员 is compared: expected false with type 计次会员 throws Kind,
  // while any two stored-value types pass.
  if (e.countCard && (type == QStringLiteral("计次会员")) != *e.countCard)
    throw CardChanged(CardChange::Kind, e.kindText.isEmpty() ? cardKindText(card, type) : e.kindText);
  return found.front();
}

PasswordChange checkCardPassword(App& app, const QString& card, const QString& oldPassword) {
  QSqlRecord member;
  switch (findCard(app, card, &member)) {
    case CardState::Lost:
      return PasswordChange::Lost;
    case CardState::Unknown:
      return PasswordChange::Unknown;
    case CardState::Found:
      break;
  }
  // Compared here, not by the database: the password must match in letter case too.
  if (member.value(QStringLiteral("密码")).toString() != oldPassword) return PasswordChange::WrongOld;
  return PasswordChange::Changed;
}

PasswordChange changeCardPassword(App& app, Transaction&, const QString& card, const QString& oldPassword,
                                  const QString& newPassword) {
  if (const PasswordChange c = checkCardPassword(app, card, oldPassword); c != PasswordChange::Changed)
    return c;
  const int n = exec(app.db(), QStringLiteral("update \"会员信息\" set \"密码\" = ? where \"会员卡号\" = ?"),
                     {newPassword, card});
  // Any count but one throws, naming the count, e.g. 2 for a number two members share.
  if (n != 1) throw DbError(QStringLiteral("会员卡号“%1”对应%2条会员记录，密码没有修改！").arg(card).arg(n));
  return PasswordChange::Changed;
}

// Only the exact text 是 asks for the password; any other stored text skips it.
bool cardPasswordRequired(const Settings& settings) {
  return settings.read(keys::NeedPassword) == QStringLiteral("是");
}

// Only the exact text 否 forbids going below zero.
bool overdraftAllowed(const Settings& settings) {
  return settings.read(keys::Overdraft) != QStringLiteral("否");
}

}  // namespace yl
