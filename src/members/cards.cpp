/*
 * Issues new member cards and recharges existing ones, each as a run of writes inside the caller's
 * Transaction: the card is checked again first, then the member row, the takings row and the
 * recharge row are written, with referral points for a new card's referrer. Stored-value amounts
 * are rounded to the fen, while count-card (计次会员) uses are kept as their shortest number. Around
 * these sit the referrer lookup, the member types ordered by discount, the SMS texts after an
 * issue or a recharge, and the receipts for 58, 76 and 120 mm paper, which all go through one
 * shared layout. It also supplies the member queries that the windows bind.
 */
#include "members/cards.h"

#include <QSqlRecord>

#include "core/dates.h"
#include "core/numbers.h"
#include "core/sql.h"
#include "members/cardrules.h"
#include "members/points.h"
#include "platform/report.h"
#include "shell/cashbook.h"
#include "shell/printslip.h"
#include "shell/procedures.h"

namespace yl {

namespace {

// A missing or null column gives an empty string.
QString field(const QSqlRecord& r, const char* name) {
  return r.value(QString::fromUtf8(name)).toString().trimmed();
}

// A missing column or text that is no number gives 0.
double number(const QSqlRecord& r, const char* name) {
  return r.value(QString::fromUtf8(name)).toDouble();
}

// A shown number of a row: its shortest text, or the stored text when it is not a number.
QString numberText(const QVariant& v) {
  bool ok = false;
  const double d = v.toDouble(&ok);
  return ok ? numText(d) : v.toString().trimmed();
}

}  // namespace

QString countCardType() {
  return QStringLiteral("计次会员");
}

bool isCountCardType(const QString& type) {
  return type.trimmed() == countCardType();
}

QString countTypeForStoredValueText() {
  return QStringLiteral("储值的会员类型不能选择“计次会员”！请重新选择");
}

// The first 会员参数 row by rid decides; no row, or text that does not parse, gives 0 points.
double contributionPoints(const QSqlDatabase& db) {
  const auto r = rows(db, QStringLiteral("select 贡献积分 from 会员参数 order by rid"));
  if (r.empty()) return 0;
  return parseNumber(r.front().value(0).toString()).value_or(0);
}

// A card match wins outright with its one card; otherwise every member whose phone equals the text
// is listed in rid order, so a shared phone gives several cards and an unknown one an empty list.
ReferrerMatch findReferrer(const QSqlDatabase& db, const QString& text) {
  ReferrerMatch m;
  // A card number typed in other letter case is kept as the member's card is written.
  const QVariant card =
      value(db, QStringLiteral("select 会员卡号 from 会员信息 where 会员卡号 = ? order by rid"), {text});
  if (card.isValid()) {
    m.byCard = true;
    m.cards = {card.toString().trimmed()};
    return m;
  }
  for (const QSqlRecord& r :
       rows(db, QStringLiteral("select 会员卡号 from 会员信息 where 联系电话 = ? order by rid"), {text}))
    m.cards << field(r, "会员卡号");
  return m;
}

void issueCard(const QSqlDatabase& db, Transaction&, const NewCard& c, double contribution) {
  // The window checked the number before the referrer was resolved and picked; another copy
  // of the program may have lost or issued it since. Checked again here, in the order the
  // window checks it, so the file never holds two members of one number.
  if (exists(db, lostCardQuery(c.card))) throw CardRefused(CardRefused::Lost);
  if (exists(db, memberHasCard(c.card))) throw CardRefused(CardRefused::Taken);
  // Money to the fen; a count card's uses as typed.
  const double charge = isCountCardType(c.type) ? shortestNumber(c.charge) : roundMoney(c.charge);
  const double received = roundMoney(c.received);
  const QString date = isoDate(c.date);
  const QString time = timeText(c.time);
  // An empty referrer skips the points. The points are added before the member row, so a referrer
  // matching other than exactly one row fails the issue before anything else is written. Example:
  // contribution 10 gives the referrer 10 points and a journal row naming the new card.
  if (!c.referrer.isEmpty()) {
    const int changed = exec(db, addPoints(contribution, c.referrer));
    if (changed != 1)
      throw DbError(QStringLiteral("该介绍人卡号或电话查不到会员，请重新核对，或不录入介绍人！"));
    const QString referrerName =
        value(db, QStringLiteral("select 会员姓名 from 会员信息 where 会员卡号 = ?"), {c.referrer})
            .toString();
    exec(db, pointsJournalRow({.card = c.referrer,
                               .name = referrerName,
                               .points = contribution,
                               .reason = reason::kReferral,
                               .remark = reason::kReferral + c.card + QStringLiteral("，奖励积分。"),
                               .date = date,
                               .time = time,
                               .op = c.operatorCode}));
  }
  // The values follow the placeholder order of newMemberSql; a change to one must be made in both.
  exec(db, newMemberSql(),
       {c.address, c.type, c.discount, c.goodsDiscount, c.card, c.password, c.name, c.idNumber, c.phone,
        charge, date, c.referrer});
  // The takings row holds the cash received; the recharge row below holds both the charge credited
  // and the cash, which may differ.
  exec(db, takingsRow({.discount = 0,
                       .card = c.card,
                       .name = c.name,
                       .amount = received,
                       .date = date,
                       .time = time,
                       .kind = QStringLiteral("充值"),
                       .op = c.operatorCode}));
  exec(db, rechargeRow({.newCard = true,
                        .card = c.card,
                        .name = c.name,
                        .date = date,
                        .amount = charge,
                        .op = c.operatorCode,
                        .salesperson = c.salesperson,
                        .received = received,
                        .time = time}));
}

std::vector<TypeRow> typesByDiscount(const QSqlDatabase& db) {
  std::vector<TypeRow> out;
  for (const QSqlRecord& r :
       rows(db, QStringLiteral("select 会员类型, 折扣 from 会员类型 order by 折扣 desc, rid")))
    out.push_back({field(r, "会员类型"), numberText(r.value(1))});
  return out;
}

// Each type name is parsed as an amount, and the last one not above the money is kept. Example:
// types 100, 500, 1000 with amount 600 pick 500; amount 50, or money that is no number, picks
// none.
std::optional<TypeRow> PickTypeByAmount(const std::vector<TypeRow>& types, const QString& amount) {
  std::optional<TypeRow> chosen;
  const auto money = parseNumber(amount);
  if (!money) return chosen;
  for (const TypeRow& t : types) {
    const auto threshold = parseNumber(t.type);
    if (!threshold) break;  // a name that is no amount ends the walk where it stands
    if (*threshold <= *money) chosen = t;
  }
  return chosen;
}

// Lost and Gone become CardRefused (Lost, Unknown); a changed kind passes on as CardChanged with
// its own refusal text.
RechargeDone rechargeCard(const QSqlDatabase& db, Transaction& tx, const RechargeInput& in) {
  QSqlRecord m;
  try {
    m = requireCard(db, tx, {.card = in.card, .countCard = in.countCard});
  } catch (const CardChanged& changed) {
    if (changed.change == CardChange::Kind) throw;
    throw CardRefused(changed.change == CardChange::Lost ? CardRefused::Lost : CardRefused::Unknown);
  }
  RechargeDone done;
  done.card = field(m, "会员卡号");
  done.name = field(m, "会员姓名");
  done.phone = field(m, "联系电话");
  done.countCard = isCountCardType(field(m, "会员类型"));
  // A stored-value member never becomes a count card here: its yuan would be read as uses.
  if (!done.countCard && isCountCardType(in.type)) throw DbError(countTypeForStoredValueText());
  // A count card keeps type 计次会员 and discount 10 whatever was chosen; a stored-value card takes
  // the chosen type and discount.
  done.type = done.countCard ? countCardType() : in.type;
  const double discount = done.countCard ? 10 : in.discount;
  done.before = number(m, "卡内金额");
  // Money to the fen; a count card's uses as typed.
  const auto exact = [&done](double v) { return done.countCard ? shortestNumber(v) : roundMoney(v); };
  const double amount = exact(in.amount);
  done.after = exact(done.before + amount);
  done.points = number(m, "积分");
  // The update is by rid, so only the row just checked changes; any count but one throws the
  // cardGoneText refusal.
  execExpecting(db, QStringLiteral("update 会员信息 set 卡内金额 = ?, 会员类型 = ?, 折扣 = ? where rid = ?"),
                {done.after, done.type, discount, m.value(QStringLiteral("rid"))}, 1,
                cardGoneText(done.card));
  const QString date = isoDate(in.date);
  const QString time = timeText(in.time);
  // The recharge row carries the credited amount and the rounded cash, and the takings row only
  // the cash.
  exec(db, rechargeRow({.card = done.card,
                        .name = done.name,
                        .date = date,
                        .amount = amount,
                        .op = in.operatorCode,
                        .salesperson = in.salesperson,
                        .received = roundMoney(in.received),
                        .time = time,
                        .remark = in.remark}));
  exec(db, takingsRow({.discount = 0,
                       .card = done.card,
                       .name = done.name,
                       .amount = roundMoney(in.received),
                       .date = date,
                       .time = time,
                       .kind = QStringLiteral("充值"),
                       .op = in.operatorCode}));
  return done;
}

// The charge is printed as passed, while balance and points go through numText. Example for a
// count card: "…充次5次。剩余次数12次。现有积分30分。"
QString issueSmsBody(const QString& name, const QString& card, const QDate& today, const QString& charge,
                     double balance, double points, bool countCard) {
  const QString head = QStringLiteral("尊敬的") + name + QStringLiteral("卡号") + card +
                       QStringLiteral("于") + dateText(today);
  if (countCard)
    return head + QStringLiteral("充次") + charge + QStringLiteral("次。剩余次数") + numText(balance) +
           QStringLiteral("次。现有积分") + numText(points) + QStringLiteral("分。");
  return head + QStringLiteral("充值") + charge + QStringLiteral("元。余额") + numText(balance) +
         QStringLiteral("元。现有积分") + numText(points) + QStringLiteral("分。");
}

// Differs from issueSmsBody only in writing 充值次数 for a count card's uses.
QString rechargeSmsBody(const QString& name, const QString& card, const QDate& today, const QString& amount,
                        double balance, double points, bool countCard) {
  const QString head = QStringLiteral("尊敬的") + name + QStringLiteral("卡号") + card +
                       QStringLiteral("于") + dateText(today);
  if (countCard)
    return head + QStringLiteral("充值次数") + amount + QStringLiteral("次。剩余次数") + numText(balance) +
           QStringLiteral("次。现有积分") + numText(points) + QStringLiteral("分。");
  return head + QStringLiteral("充值") + amount + QStringLiteral("元。余额") + numText(balance) +
         QStringLiteral("元。现有积分") + numText(points) + QStringLiteral("分。");
}

namespace {

using SlipLine = std::pair<QString, QString>;  // label, value

// Height of one labelled line, in the units the bands are laid out in.
constexpr double kLine = 5;

// A 1.5-high empty line framed at its bottom draws the rule.
void separator(Band& band, double y) {
  band.line(y, 1.5, QString()).framed(FrameBottom);
}

// The card receipts: shop and title, a separator, the labelled lines (in one column on 58
// and 76 mm paper, in two on 120 mm), the footer of 小票 and an empty block that ends the
// slip. Values are printed as typed: a name holding "[...]" is no field.
Report cardSlip(const SlipTemplate& t, const QString& title, const QString& shop,
                const std::vector<SlipLine>& left, const std::vector<SlipLine>& right,
                bool closingSeparator) {
  Report r = slipReport(t, title);
  Band& head = r.band(BandKind::Title, 13);
  head.line(0, 7, shop).size(11).bold().center().asWritten();
  head.line(7, 6, title).size(10).bold().center().asWritten();

  // Only 120 mm paper gets two columns; on other widths the right lines follow the left ones in a
  // single column.
  const bool twoColumns = t.paperMm == 120;
  std::vector<SlipLine> column = left;
  if (!twoColumns) column.insert(column.end(), right.begin(), right.end());
  // Example: nine lines in one column give a body 2 + 9×5 = 47 high, plus 2 with a closing
  // separator; two columns of 5 and 4 lines give 2 + 5×5 = 27.
  const size_t lines = twoColumns ? std::max(left.size(), right.size()) : column.size();
  const double height = 2 + lines * kLine + (closingSeparator ? 2 : 0);
  Band& body = r.band(BandKind::PageHeader, height);
  separator(body, 0);
  const double half = r.contentWidth() / 2;
  auto put = [&](const std::vector<SlipLine>& ls, double x, double w) {
    // Each line starts 2 below the top rule; label and value are joined into one text held on one
    // line.
    for (size_t i = 0; i < ls.size(); ++i)
      body.text(x, 2 + i * kLine, w, kLine, ls[i].first + ls[i].second).singleLine().asWritten();
  };
  if (twoColumns) {
    put(left, 0, half);
    put(right, half, half);
  } else {
    put(column, 0, r.contentWidth());
  }
  if (closingSeparator) separator(body, 2 + lines * kLine);

  Band& foot = r.band(BandKind::Summary, 6);
  // Unlike the lines above, the footer is not asWritten, so its bracketed name is filled in, and
  // it may grow; the empty 10-high band after it ends the slip.
  foot.line(0, 6, QStringLiteral("[票尾]")).growing();
  r.band(BandKind::Summary, 10);
  return r;
}

}  // namespace

Report newCardSlip(const SlipTemplate& t, const NewCardSlip& s) {
  // In two columns the left one holds date, name, type, charge and cash; the right one card,
  // phone and both discounts. In one column they follow the order of the window.
  if (t.paperMm == 120)
    return cardSlip(t, QStringLiteral("新增会员凭证"), s.shop,
                    {{QStringLiteral("日期："), dateText(s.date)},
                     {QStringLiteral("姓名："), s.name},
                     {QStringLiteral("会员类型："), s.type},
                     {QStringLiteral("充值/充次："), s.charge},
                     {QStringLiteral("实收："), s.received}},
                    {{QStringLiteral("卡号："), s.card},
                     {QStringLiteral("电话："), s.phone},
                     {QStringLiteral("营业折扣："), s.discount},
                     {QStringLiteral("商品折扣："), s.goodsDiscount}},
                    false);
  return cardSlip(t, QStringLiteral("新增会员凭证"), s.shop,
                  {{QStringLiteral("日期："), dateText(s.date)},
                   {QStringLiteral("卡号："), s.card},
                   {QStringLiteral("姓名："), s.name},
                   {QStringLiteral("电话："), s.phone},
                   {QStringLiteral("会员类型："), s.type},
                   {QStringLiteral("营业折扣："), s.discount},
                   {QStringLiteral("商品折扣："), s.goodsDiscount},
                   {QStringLiteral("充值/充次："), s.charge},
                   {QStringLiteral("实收："), s.received}},
                  {}, false);
}

// In two columns the amounts before and received sit on the left, with type, amount and balance
// after on the right. In one column only 76 mm paper closes the body with a rule.
Report rechargeSlip(const SlipTemplate& t, const RechargeSlip& s) {
  const QString title = QStringLiteral("会员卡充值/充次凭证");
  if (t.paperMm == 120)
    return cardSlip(t, title, s.shop,
                    {{QStringLiteral("日期："), dateText(s.date)},
                     {QStringLiteral("姓名："), s.name},
                     {QStringLiteral("原有金额/次数："), s.before},
                     {QStringLiteral("实收金额："), s.received}},
                    {{QStringLiteral("卡号："), s.card},
                     {QStringLiteral("会员类型："), s.type},
                     {QStringLiteral("本次充值/充次："), s.amount},
                     {QStringLiteral("卡内余额/次数："), s.after}},
                    false);
  return cardSlip(t, title, s.shop,
                  {{QStringLiteral("日期："), dateText(s.date)},
                   {QStringLiteral("卡号："), s.card},
                   {QStringLiteral("姓名："), s.name},
                   {QStringLiteral("会员类型："), s.type},
                   {QStringLiteral("原有金额/次数："), s.before},
                   {QStringLiteral("本次充值/充次："), s.amount},
                   {QStringLiteral("实收金额："), s.received},
                   {QStringLiteral("卡内余额/次数："), s.after}},
                  {}, t.paperMm == 76);
}

// Empty addresses are left out, and so are null ones, since a null fails <>.
BoundQuery knownAddresses() {
  return {QStringLiteral("select distinct 地址 from 会员信息 where 地址 <> '' order by 地址"), {}};
}

// Unlike memberByCard, the rows come in rid order, so the first is the lowest rid.
BoundQuery memberRowsByCard(const QString& card) {
  return {QStringLiteral("select * from 会员信息 where 会员卡号 = ? order by rid"), {card}};
}

// One pattern binds all three columns; wildcards and escaping are the caller's, with backslash as
// the escape character in each LIKE.
BoundQuery rechargeFinder(const QString& pattern) {
  return {QStringLiteral("select * from 会员信息 where 会员卡号 like ? escape '\\' "
                         "or 会员姓名 like ? escape '\\' or 联系电话 like ? escape '\\' "
                         "order by 会员卡号, 会员姓名"),
          {pattern, pattern, pattern}};
}

// Every member sharing the phone, in rid order.
BoundQuery membersByPhone(const QString& phone) {
  return {QStringLiteral("select * from 会员信息 where 联系电话 = ? order by rid"), {phone}};
}

}  // namespace yl
