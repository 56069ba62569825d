#pragma once
// Member points: the parameters 会员参数, the points journal 流水记录 with its reason words,
// gifts, redemption, the gift to all members, the zeroing and the delete of a journal row.
// Every change for one member reads the member again inside the caller's transaction.
#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>

#include "core/sql.h"

namespace yl {

class App;
class Transaction;

// The reason words of 流水记录.增减原因.
namespace reason {
inline const QString kBusiness = QStringLiteral("营业积分");            // intake save
inline const QString kCancel = QStringLiteral("撤单");                  // cancellation at pick-up
inline const QString kBusinessDelete = QStringLiteral("营业记录删除");  // delete in the consumption history
inline const QString kGoodsSale = QStringLiteral("商品销售积分");       // goods sale
inline const QString kGoodsReturn = QStringLiteral("商品退货");         // delete of a goods sale line
inline const QString kReferral = QStringLiteral("介绍会员");            // referrer of a new member
inline const QString kGift = QStringLiteral("赠送积分");                // gift to one member
inline const QString kRedeem = QStringLiteral("兑换积分");              // redemption
}  // namespace reason

// Both ratios hold this when points are switched off: every real amount then earns 0 points.
inline constexpr double kPointsOff = 999999999;

struct PointsParams {
  double ratio = 1;       // 积分比例: yuan per point for stored-value members
  double countRatio = 1;  // 计次积分比例: uses per point for count cards
  double referral = 10;   // 贡献积分: points for the referrer of a new member
  int mode = 1;           // 方式: 1 round half up, 2 cut off the decimals
  bool switchedOff() const { return ratio == kPointsOff; }
};

// The one row of 会员参数; the delivered values when the table is empty.
PointsParams readPointsParams(App& app);
// What switching points off stores.
PointsParams pointsOffParams();

// The checks of the settings window with points switched on, in its order.
enum class ParamField { Ratio, CountRatio, Referral };
struct ParamProblem {
  QString message;
  ParamField field;
};
std::optional<ParamProblem> checkPointsParams(const QString& ratio, const QString& countRatio,
                                              const QString& referral, int mode, PointsParams* out);
// Empties 会员参数 and writes its one row.
void savePointsParams(App& app, Transaction& tx, const PointsParams& params);

// One 流水记录 row as every booking writes it: the points (negative when taken off), the
// reason word, a remark, the date, the time and the operator.
struct PointsEntry {
  QVariant card = {};    // 会员卡号
  QVariant name = {};    // 会员姓名
  QVariant points = {};  // 增减积分
  QVariant reason = {};  // 增减原因: a word of reason:: above
  QVariant remark = {};  // 备注
  QVariant date = {};    // 日期 "yyyy-MM-dd"
  QVariant time = {};    // 时间 "HH:mm:ss"
  QVariant op = {};      // 经手人
};
// Inline, as the test shop's seed (core only) writes the same rows.
inline BoundQuery pointsJournalRow(const PointsEntry& e) {
  return {QStringLiteral(
              "insert into 流水记录 (会员卡号, 会员姓名, 增减积分, 增减原因, 备注, 日期, 时间, 经手人) "
              "values (?, ?, ?, ?, ?, ?, ?, ?)"),
          {e.card, e.name, e.points, e.reason, e.remark, e.date, e.time, e.op}};
}
// Adds `points` to the card (the points a booking earns); the caller checks the one row changed.
inline BoundQuery addPoints(const QVariant& points, const QString& card) {
  return {QStringLiteral("update 会员信息 set 积分 = 积分 + ? where 会员卡号 = ?"), {points, card}};
}

// One journal row, dated and signed by the clock and the logged-in operator.
void journalPoints(App& app, Transaction& tx, const QString& card, const QString& name, double points,
                   const QString& why, const QString& remark);

enum class PointsOutcome { Done, Lost, Unknown, TooMany };

// Adds `points` to the card and journals 赠送积分 under the member's name.
PointsOutcome givePoints(App& app, Transaction& tx, const QString& card, double points,
                         const QString& remark);
// Takes `points` off the card when it holds at least that many now, and journals 兑换积分.
PointsOutcome redeemPoints(App& app, Transaction& tx, const QString& card, double points,
                           const QString& remark);
// Adds `points` (negative takes off) to every member, count cards included; no journal row.
int giveAllPoints(App& app, Transaction& tx, double points);
// Sets every member's points to 0; the journal keeps its rows.
int zeroAllPoints(App& app);

// The refusal for a journal row that only its business record may undo; nullopt when the
// administrator may delete it.
std::optional<QString> protectedReasonMessage(const QString& why);

enum class JournalDelete { Deleted, Protected, Gone };
// The fields a listed journal row is told by, beside its key.
QStringList pointsJournalShownFields();
// Deletes the journal row the list showed and takes its 增减积分 back off the member who holds
// the card now (a negative row gives its points back), the replacement of a card reported lost
// included; a key that now holds another row is Gone. Throws DataChanged naming the card, and
// changes nothing, when no member holds the card now.
JournalDelete deleteJournalRow(App& app, Transaction& tx, const ShownRow& shown);

// ---- the windows' reads -----------------------------------------------------------------

// The journal's select: all rows, or those whose `field` (one of 会员卡号, 会员姓名, 增减原因,
// 备注; anything else searches the card number) contains `text` as typed, blanks included,
// and/or whose 日期 lies from `from` to `to`, both days included; the grid's columns and rid,
// by date, card and name.
struct JournalFilter {
  bool allDates = true;
  bool allOther = true;
  QString field = QStringLiteral("会员卡号");
  QString text;
  QDate from, to;
};
BoundQuery pointsJournal(const JournalFilter& f);
// The fields the journal's filter offers.
const QStringList& pointsJournalFields();
// The gift and redemption window's finder: card, name and phone of the members whose card,
// name or phone contains the trimmed `text` (% and _ are no wildcards), by entry.
BoundQuery pointsCardFinder(const QString& text);

}  // namespace yl
