/*
 * Builds the member file's bound statements and runs its changes. The list and picker queries join
 * fixed column lists with a filter's where-clause and an order. updateMember, deleteMember and
 * replaceLostCard each open a Transaction, read the member again inside it and call commit() only
 * after every statement has run; each refusal returns before commit(). The lost-card table 挂失记录
 * does two jobs: any number in it as 旧卡号 is blocked, and replaceLostCard adds a row there to block
 * the old number.
 */
#include "members/memberfile.h"

#include "core/dates.h"
#include "core/gbk.h"
#include "core/numbers.h"
#include "members/cardrules.h"
#include "platform/filter.h"
#include "shell/cashbook.h"

namespace yl {

namespace {

// Rows with the same 起用日期 are then ordered by card number, so the list order does not shift
// between loads.
const QString kOrder = QStringLiteral(" order by \"起用日期\", \"会员卡号\"");

// What the lists show: every column but the card password, which no list needs.
const QString kListColumns = QStringLiteral(
    "select \"rid\", \"会员卡号\", \"会员姓名\", \"身份证号\", \"联系电话\", \"地址\", \"会员类型\", "
    "\"折扣\", "
    "\"商品折扣\", \"起用日期\", \"卡内金额\", \"积分\", \"介绍人\" from \"会员信息\"");
// What the mass-message picker shows.
const QString kPickerColumns = QStringLiteral(
    "select \"会员卡号\", \"会员姓名\", \"会员类型\", \"联系电话\", \"卡内金额\", \"积分\", \"起用日期\" "
    "from \"会员信息\"");

// A number is blocked once any 挂失记录 row holds it as 旧卡号; replaceLostCard checks both the old and
// the new number with this.
bool cardLost(const QSqlDatabase& db, const QString& card) {
  return exists(db, QStringLiteral("select 1 from \"挂失记录\" where \"旧卡号\" = ?"), {card});
}

// Runs the card statement built by the one-argument memberByCard and keeps only its first row;
// nullopt when no member holds the card.
std::optional<QSqlRecord> memberByCard(const QSqlDatabase& db, const QString& card) {
  auto r = rows(db, yl::memberByCard(card));
  if (r.empty()) return std::nullopt;
  return r.front();
}

}  // namespace

QStringList memberTables() {
  return {QStringLiteral("会员信息"), QStringLiteral("收款记录"),     QStringLiteral("充值记录"),
          QStringLiteral("挂失记录"), QStringLiteral("会员刷卡记录"), QStringLiteral("商品销售记录"),
          QStringLiteral("收衣明细")};
}

QStringList memberFilterFields() {
  return {QStringLiteral("会员卡号"), QStringLiteral("会员姓名"), QStringLiteral("会员类型"),
          QStringLiteral("地址"), QStringLiteral("联系电话")};
}

// Example: field 会员卡号 with text "A1" lists only the member whose number is exactly "A1". Field 地址
// with text "路" lists every address containing it. An empty field leaves the filter empty, so
// every member is listed.
BoundQuery memberListQuery(const QString& field, const QString& text) {
  QueryFilter f;
  // The text is used as typed: a card number must be the very text, so an emptied box lists
  // nobody; the other fields contain it.
  if (!field.isEmpty()) {
    // The column name goes into the SQL text itself, so it is taken only through allowedColumn
    // against the offered fields.
    const QString column = QueryFilter::allowedColumn(field, memberFilterFields());
    // A null text is bound as an empty string, so an emptied box matches only a card number that
    // is empty.
    if (column == QStringLiteral("会员卡号"))
      f.equals(column, text.isNull() ? QStringLiteral("") : text);
    else
      f.containsAsTyped(column, text);
  }
  return {kListColumns + f.where() + kOrder, f.values()};
}

bool updateMember(const QSqlDatabase& db, const MemberEdit& e) {
  Transaction tx(db);
  // Read again: a card deleted meanwhile is not saved (false); one whose kind changed since the
  // window opened is refused (CardChanged), so a count card's uses never become yuan here.
  QSqlRecord m;
  try {
    // lostRefused is false, so a card on the lost list is not refused by this edit.
    m = requireCard(db, tx, {.card = e.card, .countCard = !e.storedValue, .lostRefused = false});
  } catch (const CardChanged& changed) {
    // Only a vanished card becomes false; every other kind of change goes on to the caller.
    if (changed.change == CardChange::Gone) return false;
    throw;
  }
  // The update is keyed by the rid read inside this transaction, not by the card text.
  const QVariant rid = m.value(QStringLiteral("rid"));
  if (e.storedValue) {
    // Passes 1 as the expected row count and cardGoneText(e.card) as the text for any other count.
    execExpecting(
        db,
        QStringLiteral("update \"会员信息\" set \"会员姓名\" = ?, \"身份证号\" = ?, \"联系电话\" = ?, "
                       "\"地址\" = ?, \"会员类型\" = ?, \"折扣\" = ?, \"商品折扣\" = ?, "
                       "\"起用日期\" = ? where rid = ?"),
        {e.name, e.idCard, e.phone, e.address, e.type, e.discount, e.goodsDiscount, isoDate(e.since), rid}, 1,
        cardGoneText(e.card));
  } else {
    // A count card keeps its stored 会员类型, 折扣 and 商品折扣; only the personal fields and the date
    // change.
    execExpecting(
        db,
        QStringLiteral("update \"会员信息\" set \"会员姓名\" = ?, \"身份证号\" = ?, \"联系电话\" = ?, "
                       "\"地址\" = ?, \"起用日期\" = ? where rid = ?"),
        {e.name, e.idCard, e.phone, e.address, isoDate(e.since), rid}, 1, cardGoneText(e.card));
  }
  tx.commit();
  return true;
}

std::optional<DeletedMember> deleteMember(const QSqlDatabase& db, qint64 rid, const QVariant& shownCard,
                                          const QString& op, const QDateTime& now) {
  Transaction tx(db);
  // A key handed to a member added since names someone the operator never saw.
  const auto found =
      rows(db, QStringLiteral("select * from \"会员信息\" where \"rid\" = ? and \"会员卡号\" is ?"),
           {rid, shownCard});
  // The `is` compare also lets a null shown card number match a null stored one.
  if (found.empty()) return std::nullopt;
  const QSqlRecord& m = found.front();
  DeletedMember out;
  out.card = m.value(QStringLiteral("会员卡号")).toString();
  const QString name = m.value(QStringLiteral("会员姓名")).toString();
  // A count card's 卡内金额 is uses, not money, so it is never refunded. The type is trimmed before it
  // is compared.
  const bool countCard = m.value(QStringLiteral("会员类型")).toString().trimmed() == kCountCardType;
  const double balance = m.value(QStringLiteral("卡内金额")).toDouble();
  // Example: a stored-value card holding 35.5 books a 充值 row of -35.5 (after roundMoney) in 收款记录,
  // with "删除：" before the trimmed card and name. A balance of 0 books nothing, and refund stays 0.
  if (!countCard && balance != 0) {
    out.refund = roundMoney(balance);
    exec(db, takingsRow({.discount = 0,
                         .card = QStringLiteral("删除：") + out.card.trimmed(),
                         .name = QStringLiteral("删除：") + name.trimmed(),
                         .amount = -out.refund,
                         .date = isoDate(now.date()),
                         .time = timeText(now.time()),
                         .kind = QStringLiteral("充值"),
                         .op = op}));
  }
  // The dependent rows are keyed by the card number as stored. The member row goes last, by rid,
  // and exactly one row must be removed.
  const Values card{out.card};
  exec(db, QStringLiteral("delete from \"充值记录\" where \"会员卡号\" = ?"), card);
  exec(db, QStringLiteral("delete from \"挂失记录\" where \"旧卡号\" = ?"), card);
  exec(db, QStringLiteral("delete from \"会员刷卡记录\" where \"会员卡号\" = ?"), card);
  exec(db, QStringLiteral("delete from \"商品销售记录\" where \"会员卡号\" = ?"), card);
  exec(db, QStringLiteral("delete from \"收衣明细\" where \"会员卡号\" = ?"), card);
  execExpecting(db, QStringLiteral("delete from \"会员信息\" where \"rid\" = ?"), {rid}, 1,
                cardGoneText(out.card));
  tx.commit();
  return out;
}

CardCheck checkCardForLoss(const QSqlDatabase& db, const QString& card, const QString& password,
                           QSqlRecord* member) {
  // The lost check comes first, so a number in 挂失记录 reports Lost before any member lookup.
  if (cardLost(db, card)) return CardCheck::Lost;
  const auto m = memberByCard(db, card);
  if (!m) return CardCheck::Missing;
  // The row is handed out before the password check, so the caller has it even on WrongPassword.
  if (member) *member = *m;
  // The password column is compared here, exactly: the database's compare ignores letter case.
  if (m->value(QStringLiteral("密码")).toString() != password) return CardCheck::WrongPassword;
  return CardCheck::Ok;
}

ReplaceResult replaceLostCard(const QSqlDatabase& db, const QString& oldCard, const QString& password,
                              const QString& newCard, const QString& op, const QDateTime& now) {
  // Checked before the transaction opens, so an empty new number writes nothing.
  if (newCard.isEmpty()) return ReplaceResult::NewEmpty;
  Transaction tx(db);
  QSqlRecord m;
  // Each refusal returns before commit(), so nothing is written.
  switch (checkCardForLoss(db, oldCard, password, &m)) {
    case CardCheck::Lost:
      return ReplaceResult::OldLost;
    case CardCheck::Missing:
      return ReplaceResult::OldMissing;
    case CardCheck::WrongPassword:
      return ReplaceResult::WrongPassword;
    case CardCheck::Ok:
      break;
  }
  // The new number must be neither a current member's number nor a blocked old one.
  if (memberByCard(db, newCard)) return ReplaceResult::NewExists;
  if (cardLost(db, newCard)) return ReplaceResult::NewLost;

  // Every update below binds the new number first and the old number second.
  const Values renumber{newCard, oldCard};
  // If the member row did not change exactly once, the function stops as OldMissing before any
  // other table is touched.
  if (exec(db, QStringLiteral("update \"会员信息\" set \"会员卡号\" = ? where \"会员卡号\" = ?"), renumber) !=
      1)
    return ReplaceResult::OldMissing;
  exec(db, QStringLiteral("update \"商品销售记录\" set \"会员卡号\" = ? where \"会员卡号\" = ?"), renumber);
  exec(db, QStringLiteral("update \"会员刷卡记录\" set \"会员卡号\" = ? where \"会员卡号\" = ?"), renumber);
  exec(db, QStringLiteral("update \"充值记录\" set \"会员卡号\" = ? where \"会员卡号\" = ?"), renumber);
  exec(db, QStringLiteral("update \"收衣明细\" set \"会员卡号\" = ? where \"会员卡号\" = ?"), renumber);
  // A later cancellation refunds the paying card: it must be the number the member now holds.
  exec(db, QStringLiteral("update \"收衣明细\" set \"付款卡号\" = ? where \"付款卡号\" = ?"), renumber);
  // The old number as the member's card was written, whatever letter case was typed.
  exec(db,
       QStringLiteral(
           "insert into \"挂失记录\" (\"旧卡号\", \"新卡号\", \"会员姓名\", \"原有金额\", \"日期\", "
           "\"时间\", \"经手人\") values (?, ?, ?, ?, ?, ?, ?)"),
       {m.value(QStringLiteral("会员卡号")).toString(), newCard,
        m.value(QStringLiteral("会员姓名")).toString(), m.value(QStringLiteral("卡内金额")).toDouble(),
        isoDate(now.date()), timeText(now.time()), op});
  tx.commit();
  return ReplaceResult::Replaced;
}

// Blank text means a threshold of 0; any other text is trimmed and handed to parseNumber.
std::optional<double> parseThreshold(const QString& text) {
  const QString t = text.trimmed();
  if (t.isEmpty()) return 0.0;
  return parseNumber(t);
}

BoundQuery lowBalanceQuery(double threshold) {
  return {kPickerColumns + QStringLiteral(" where \"卡内金额\" <= ? order by \"会员卡号\""), {threshold}};
}

BoundQuery allMembersByCardQuery() {
  return {kPickerColumns + QStringLiteral(" order by \"会员卡号\""), {}};
}

// Example: " 13800000000 " trims to 11 ASCII characters, which is 11 GBK bytes, and starts with
// "1", so it is true. A non-ASCII character counts as two GBK bytes.
bool isMobileNumber(const QString& phone) {
  const QString t = phone.trimmed();
  return gbkLength(t) == 11 && t.startsWith(QLatin1Char('1'));
}

// Example: 250 numbers with size 100 give three strings of 100, 100 and 50 numbers; an empty list
// gives no batch. Expects size above 0.
QStringList smsBatches(const QStringList& numbers, int size) {
  QStringList batches;
  for (qsizetype i = 0; i < numbers.size(); i += size) batches << numbers.mid(i, size).join(QLatin1Char(','));
  return batches;
}

}  // namespace yl
