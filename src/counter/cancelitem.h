#pragma once
// Cancellation of a taken-in item: the shop will not process it after all. The customer
// gets the money or the card uses back, the points granted for the item come off the
// customer's card, the tag is released and the line is marked cancelled (撤单标志 '是').
// The hand-out window and the consumption history both cancel through it; they differ in
// the words they write, the date of the cash reversal and whether the tag is released.
#include <QDate>
#include <QDateTime>
#include <QSqlDatabase>
#include <QString>
#include <QVariant>

#include "core/sql.h"

namespace yl {

class Transaction;

struct CancelWords {
  QString pointsReason;  // 流水记录.增减原因 and 备注
  QString cardNote;      // 会员刷卡记录.说明
  QString markSuffix;    // after the date and time in 撤单说明
  QString refusedAct;    // how a refusal ends, naming the window's own act
  bool releaseTag = true;
};

// The hand-out window's words: 撤单, 撤单操作, "撤单！", "不能撤消该单子！", the tag released.
CancelWords handOutCancelWords();
// The consumption history's: 营业记录删除, "删除记录(撤单)！", "不能删除该营业记录！", the tag
// kept.
CancelWords historyCancelWords();

struct CancelContext {
  QDateTime now;   // today's date for the points journal, the time of every row
  QDate cashDate;  // 日期 of the cash reversal (the window's business date)
  QString op;      // the operator
  CancelWords words = handOutCancelWords();
};

// Cancels line `lineId` (收衣明细.id) inside the caller's transaction: points back off the
// customer's card for a member line, the tag released, the refund of a paid line (to the
// paying card: its money, or its uses on a count card; or a negative cash takings row), then
// the cancellation mark. A line already cancelled, or not found, changes nothing (so a
// stale list never refunds twice) and gives false. A card to credit that is no member's any
// more (or a paying card now of the other kind) throws DataChanged saying so in the words'
// refusedAct: the caller rolls back. Throws DbError.
bool CancelItem(Transaction& tx, const QSqlDatabase& db, int lineId, const CancelContext& c);

// Its writes on the line and the points, inline as the test shop's seed (core only) cancels
// with them: the line's points off its card, and the line marked cancelled with `note`.
inline BoundQuery cancelPointsStatement(const QVariant& points, const QString& card) {
  return {QStringLiteral("update 会员信息 set 积分 = 积分 - ? where 会员卡号 = ?"), {points, card}};
}
inline BoundQuery cancelMarkStatement(const QString& note, const QVariant& lineId) {
  return {QStringLiteral("update 收衣明细 set 撤单标志 = '是', 撤单说明 = ? where id = ?"), {note, lineId}};
}

}  // namespace yl
