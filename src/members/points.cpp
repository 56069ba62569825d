/*
 * Keeps member points: the single 会员参数 settings row, the 流水记录 journal and the changes to 会员信息.积分.
 * Gifts and redemptions go through changeOne, which rereads the member inside the caller's
 * transaction, updates the points, checks the new total and writes one journal row. Deleting a
 * journal row reverses its points on the card the member holds now. The remaining functions build
 * the selects for the journal list and the card finder.
 */
#include "members/points.h"

#include <QSqlRecord>

#include "core/dates.h"
#include "core/numbers.h"
#include "core/sql.h"
#include "members/cardrules.h"
#include "platform/app.h"
#include "platform/filter.h"
#include "shell/membersettings.h"

namespace yl {

PointsParams readPointsParams(App& app) {
  // Newest row first, and only that row is read, so any older leftover row is ignored.
  const auto found = rows(app.db(), QStringLiteral("select * from \"会员参数\" order by rid desc"));
  PointsParams p;
  if (found.empty()) return p;
  const QSqlRecord& r = found.front();
  p.ratio = r.value(QStringLiteral("积分比例")).toDouble();
  p.countRatio = r.value(QStringLiteral("计次积分比例")).toDouble();
  p.referral = r.value(QStringLiteral("贡献积分")).toDouble();
  // Any stored mode other than 2 is read as 1.
  p.mode = r.value(QStringLiteral("方式")).toInt() == 2 ? 2 : 1;
  return p;
}

PointsParams pointsOffParams() {
  return PointsParams{kPointsOff, kPointsOff, 0, 1};
}

std::optional<ParamProblem> checkPointsParams(const QString& ratio, const QString& countRatio,
                                              const QString& referral, int mode, PointsParams* out) {
  // An empty ratio counts as 0; text that is no number is refused like it.
  const auto checkRatio = [](const QString& text, ParamField field) -> std::optional<ParamProblem> {
    const auto v = parseNumber(text.isEmpty() ? QStringLiteral("0") : text);
    // !(v > 0) also refuses NaN; an empty box becomes "0" and gets this message.
    if (!v || !(*v > 0)) return ParamProblem{QStringLiteral("积分比例必须大于0！"), field};
    // The switched-off marker is refused as a real ratio, since storing it would turn points off.
    if (*v == kPointsOff) return ParamProblem{QStringLiteral("请填写正确的积分比例！"), field};
    return std::nullopt;
  };
  if (auto p = checkRatio(ratio, ParamField::Ratio)) return p;
  if (auto p = checkRatio(countRatio, ParamField::CountRatio)) return p;
  const auto r = parseNumber(referral);
  if (!r) return ParamProblem{QStringLiteral("请填写介绍会员奖励多少积分！"), ParamField::Referral};
  // Both ratio texts are non-empty numbers here, because checkRatio refused the rest; a mode other
  // than 2 is stored as 1.
  if (out) *out = PointsParams{*parseNumber(ratio), *parseNumber(countRatio), *r, mode == 2 ? 2 : 1};
  return std::nullopt;
}

void savePointsParams(App& app, Transaction&, const PointsParams& p) {
  // Delete then insert in the same transaction, so the table ends with exactly one row.
  exec(app.db(), QStringLiteral("delete from \"会员参数\""));
  exec(app.db(), pointsParamsRow(p.countRatio, p.ratio, p.referral, p.mode));
}

void journalPoints(App& app, Transaction&, const QString& card, const QString& name, double points,
                   const QString& why, const QString& remark) {
  // One clock reading supplies both the date and the time, so the two fields cannot straddle
  // midnight.
  const QDateTime now = app.clock().now();
  const BoundQuery row = pointsJournalRow({.card = card,
                                           .name = name,
                                           .points = shortestNumber(points),
                                           .reason = why,
                                           .remark = remark,
                                           .date = isoDate(now.date()),
                                           .time = timeText(now.time()),
                                           .op = app.currentOperator()});
  exec(app.db(), row);
}

namespace {

// Shared by gift and redemption: `delta` is positive for a gift and negative for a redemption, and
// `redeem` turns on the balance check.
PointsOutcome changeOne(App& app, Transaction& tx, const QString& card, double delta, const QString& why,
                        const QString& remark, bool redeem) {
  QSqlRecord member;
  switch (findCard(app, card, &member)) {
    case CardState::Lost:
      return PointsOutcome::Lost;
    case CardState::Unknown:
      return PointsOutcome::Unknown;
    case CardState::Found:
      break;
  }
  // The points held now, not those on screen: another counter may have changed them.
  if (redeem && -delta > member.value(QStringLiteral("积分")).toDouble() + 1e-9)
    return PointsOutcome::TooMany;
  // round(…, 10) drops binary residue such as 0.1 + 0.2 giving 0.30000000000000004.
  const int n = exec(
      app.db(),
      QStringLiteral("update \"会员信息\" set \"积分\" = round(\"积分\" + ?, 10) where \"会员卡号\" = ?"),
      {delta, card});
  // Throws before the journal row, so no entry is written for an update that did not hit exactly
  // one member.
  if (n != 1) throw DbError(QStringLiteral("会员卡号“%1”对应%2条会员记录，积分没有改变！").arg(card).arg(n));
  requireFiguresInRange(app.db(), QStringLiteral("select \"积分\" from \"会员信息\" where \"会员卡号\" = ?"),
                        {card});
  // Card and name come from the stored member row, not from the window's text.
  journalPoints(app, tx, member.value(QStringLiteral("会员卡号")).toString(),
                member.value(QStringLiteral("会员姓名")).toString(), delta, why, remark);
  return PointsOutcome::Done;
}

}  // namespace

PointsOutcome givePoints(App& app, Transaction& tx, const QString& card, double points,
                         const QString& remark) {
  return changeOne(app, tx, card, points, reason::kGift, remark, false);
}

PointsOutcome redeemPoints(App& app, Transaction& tx, const QString& card, double points,
                           const QString& remark) {
  return changeOne(app, tx, card, -points, reason::kRedeem, remark, true);
}

int giveAllPoints(App& app, Transaction&, double points) {
  // Points are no money: they keep their decimals (round(…, 10) only drops binary residue).
  const int n =
      exec(app.db(), QStringLiteral("update \"会员信息\" set \"积分\" = round(\"积分\" + ?, 10)"), {points});
  // One query checks the largest absolute total across all members after the blanket change.
  requireFiguresInRange(app.db(), QStringLiteral("select max(abs(\"积分\")) from \"会员信息\""));
  return n;
}

int zeroAllPoints(App& app) {
  // Takes no transaction and writes no journal row.
  return exec(app.db(), QStringLiteral("update \"会员信息\" set \"积分\" = 0"));
}

std::optional<QString> protectedReasonMessage(const QString& why) {
  // The stored word is trimmed before comparing, so trailing blanks still match a protected
  // reason.
  const QString w = why.trimmed();
  if (w == reason::kBusiness)
    return QStringLiteral(
        "对不起，营业产生的积分记录不可以删除，您可以在“统计报表营业→营业记录查询”里进行删除记录操作，"
        "删除后自动产生该积分的负数记录！");
  if (w == reason::kGoodsSale)
    return QStringLiteral(
        "对不起，商品销售产生的积分记录不可以删除，您可以在商品销售历史记录里进行商品销售记录删除操作，"
        "删除后自动产生该积分的负数记录！");
  if (w == reason::kGoodsReturn) return QStringLiteral("对不起，商品退货产生的积分记录不可以删除！");
  if (w == reason::kBusinessDelete) return QStringLiteral("对不起，营业记录删除产生的积分记录不可以删除！");
  return std::nullopt;
}

QStringList pointsJournalShownFields() {
  return {QStringLiteral("会员卡号"), QStringLiteral("增减积分"), QStringLiteral("增减原因"),
          QStringLiteral("日期"), QStringLiteral("时间")};
}

JournalDelete deleteJournalRow(App& app, Transaction&, const ShownRow& shown) {
  const BoundQuery where = whereShown(shown);
  const auto found = rows(app.db(), QStringLiteral("select * from \"流水记录\"") + where.sql, where.values);
  if (found.empty()) return JournalDelete::Gone;
  const QSqlRecord& row = found.front();
  // A protected reason returns before anything is written.
  if (protectedReasonMessage(row.value(QStringLiteral("增减原因")).toString()))
    return JournalDelete::Protected;
  // The journal keeps the number of the booking: after a card replacement the points come off
  // the card the member holds now. With no member left the row stays: nothing could change.
  const CardHeldNow held = cardHeldNow(app.db(), row.value(QStringLiteral("会员卡号")).toString());
  const QString nobody = noHolderText(held) + QStringLiteral("积分无法扣回，该历史记录没有删除！");
  // When no member holds the card, nothing has been written yet when this throws.
  if (held.card.isEmpty()) throw DataChanged(nobody);
  // Subtracts the row's value, so a row of -20 puts 20 points back.
  requireRows(exec(app.db(),
                   QStringLiteral(
                       "update \"会员信息\" set \"积分\" = round(\"积分\" - ?, 10) where \"会员卡号\" = ?"),
                   {row.value(QStringLiteral("增减积分")).toDouble(), held.card}),
              1, nobody);
  if (exec(app.db(), QStringLiteral("delete from \"流水记录\"") + where.sql, where.values) != 1)
    return JournalDelete::Gone;
  return JournalDelete::Deleted;
}

const QStringList& pointsJournalFields() {
  static const QStringList fields = {QStringLiteral("会员卡号"), QStringLiteral("会员姓名"),
                                     QStringLiteral("增减原因"), QStringLiteral("备注")};
  return fields;
}

BoundQuery pointsJournal(const JournalFilter& f) {
  const QStringList& fields = pointsJournalFields();
  QueryFilter filter;
  // With allOther unset, an unknown field name searches 会员卡号, the first of the offered fields.
  if (!f.allOther) filter.containsAsTyped(fields.contains(f.field) ? f.field : fields.first(), f.text);
  filter.dateRange(QStringLiteral("日期"), f.from, f.to, f.allDates);
  return {QStringLiteral(
              "select rid, \"会员卡号\", \"会员姓名\", \"增减积分\", \"增减原因\", \"备注\", \"日期\", "
              "\"时间\", \"经手人\" from \"流水记录\"") +
              filter.where() + QStringLiteral(" order by \"日期\", \"会员卡号\", \"会员姓名\", rid"),
          filter.values()};
}

BoundQuery pointsCardFinder(const QString& text) {
  QueryFilter filter;
  filter.contains(
      QStringList{QStringLiteral("会员卡号"), QStringLiteral("会员姓名"), QStringLiteral("联系电话")}, text);
  return {QStringLiteral("select \"会员卡号\", \"会员姓名\", \"联系电话\" from \"会员信息\"") +
              filter.where() + QStringLiteral(" order by rid"),
          filter.values()};
}

}  // namespace yl
