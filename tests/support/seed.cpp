/*
 * Writes test data into the shop database the same way the windows do it. It covers members,
 * recharges, card replacement, price items, staff, tags, operators, intake orders and what later
 * becomes of their items, collecting arrears, goods sales and material stock. Builders check their
 * input as the window would and throw SeedError with the window's message. Builders that write
 * several statements wrap them in Atomic. Every statement goes through run() or scalar(), which
 * reuse one prepared query per SQL text. Member point parameters are read at construction and
 * again after pointsRatio, and price items are cached in items_ until priceItem rewrites one.
 */
#include "support/seed.h"

#include <QSqlError>
#include <QSqlRecord>

#include "core/dates.h"
#include "core/numbers.h"
#include "core/sql.h"
#include "counter/cancelitem.h"
#include "counter/cardpayment.h"
#include "counter/handoutqueries.h"
#include "counter/intakequeries.h"
#include "counter/intakesave.h"
#include "counter/orderids.h"
#include "counter/tags.h"
#include "members/cards.h"
#include "members/points.h"
#include "shell/cashbook.h"
#include "shell/membersettings.h"
#include "shell/procedures.h"
#include "stock/stockwrites.h"

namespace yl::seed {

namespace {

// Stored column values: the two payment states, the payer-card value used for cash, and the two
// customer kinds. cancel and collectArrears compare read-back rows against these.
const QString kPaid = QStringLiteral("已付款");
const QString kUnpaid = QStringLiteral("未付款");
const QString kCash = QStringLiteral("现金");
const QString kMemberKind = QStringLiteral("会员");
const QString kWalkInKind = QStringLiteral("散客");

// Texts the windows write are never NULL: an empty field is written as ''. (Qt binds a null
// QString as NULL, so every text goes through here.)
QVariant t(const QString& s) {
  // Only a null QString is replaced; a non-null empty one is already bound as ''.
  return s.isNull() ? QVariant(QStringLiteral("")) : QVariant(s);
}

// A number as the grid holds it: written as its shortest text and read back.
double num(double v) {
  // Applied after every product and sum, so stored values and compared totals match what the grid
  // would read back.
  return numText(v).toDouble();
}

// Places a balance keeps, as the windows write it: money to the fen, a count card's uses with
// their decimals (only the binary residue dropped).
int balancePlaces(bool uses) {
  // Passed as the round() places in balance updates: 10 for count cards, 2 for money cards.
  return uses ? 10 : 2;
}

// Dates and times are bound as text in the shared formats, not as native QDate or QTime values.
QVariant d(const QDate& date) {
  return isoDate(date);
}
QVariant tm(const QTime& time) {
  return timeText(time);
}

// Prefers the driver's own message and falls back to Qt's combined text when that message is
// empty.
QString errorText(const QSqlError& e) {
  return e.databaseText().isEmpty() ? e.text() : e.databaseText();
}

// Each builder is one window action and writes all of it or nothing: in a transaction of its
// own, or inside the caller's when one is already open (a second one is then refused and not
// needed). Its commit announces the tables written, as a window's save does.
class Atomic {
 public:
  // When the Transaction constructor refuses, tx_ stays empty, so commit() does nothing and the
  // caller's transaction decides the outcome.
  explicit Atomic(const QSqlDatabase& db) {
    try {
      tx_.emplace(db);
    } catch (const DbError&) {
    }
  }
  // Resetting tx_ makes a second commit() do nothing.
  void commit() {
    if (tx_) tx_->commit();
    tx_.reset();
  }

 private:
  std::optional<Transaction> tx_;
};

}  // namespace

// A cached 服装类型 row. uses is what a count card is charged per piece, countable is true only for
// the text '是', and the four commissions are per-piece rates for stored-value and count
// consumption.
struct Seed::ItemRate {
  double price = 0;
  double uses = 1;
  bool countable = true;
  bool discounted = true;
  double techStored = 0, assistStored = 0, techCount = 0, assistCount = 0;
};

// One intake line as lineRow() reads it. amount() is what a refund or an arrears collection moves:
// uses for a count line, the money total otherwise.
struct Seed::LineRow {
  int id = 0;
  int number = 0;
  QString tag, customerKind, card, customer, memberType, payment, payerCard, payerName;
  double points = 0, total = 0, uses = 0, quantity = 0;
  QString date, time, op, item, category, colour, brand, remark, accessory;
  bool countLine() const { return memberType.trimmed() == kCountType; }
  double amount() const { return countLine() ? uses : total; }
};

// Parameters are read once here; later changes to 会员参数 are only picked up through pointsRatio().
Seed::Seed(const QSqlDatabase& db) : db_(db) {
  readParameters();
}

// Finishes every cached query so none is left active on the connection.
Seed::~Seed() {
  for (auto& q : queries_) q.finish();
}

// The cache is keyed by the exact SQL text. A failed prepare throws and caches nothing.
QSqlQuery& Seed::prepared(const QString& sql) {
  auto it = queries_.find(sql);
  if (it == queries_.end()) {
    QSqlQuery q(db_);
    q.setForwardOnly(true);
    if (!q.prepare(sql)) throw DbError(errorText(q.lastError()));
    it = queries_.insert(sql, q);
  }
  return *it;
}

int Seed::run(const QString& sql, const QVariantList& values) {
  QSqlQuery& q = prepared(sql);
  // Values are bound by position, so their order must match the placeholders.
  for (int i = 0; i < values.size(); ++i) q.bindValue(i, values[i]);
  if (!q.exec()) throw DbError(errorText(q.lastError()));
  // The row count is read before finish(), and announceCommitted runs after each statement, even
  // inside an open transaction.
  const int n = q.numRowsAffected();
  q.finish();
  announceCommitted(db_);
  return n;
}

QVariant Seed::scalar(const QString& sql, const QVariantList& values) {
  QSqlQuery& q = prepared(sql);
  for (int i = 0; i < values.size(); ++i) q.bindValue(i, values[i]);
  if (!q.exec()) throw DbError(errorText(q.lastError()));
  QVariant v;
  // Returns the first column of the first row, or a null QVariant when there is no row.
  if (q.next()) v = q.value(0);
  q.finish();
  return v;
}

void Seed::readParameters() {
  const auto r = rows(db_, QStringLiteral("select 积分比例, 计次积分比例, 贡献积分, 方式 from 会员参数"));
  // Without a parameter row, the current ratios and mode stay as they are.
  if (r.empty()) return;
  ratio_ = r[0].value(0).toDouble();
  countRatio_ = r[0].value(1).toDouble();
  referrerPoints_ = r[0].value(2).toDouble();
  mode_ = r[0].value(3).toInt();
}

// The amount is divided by the yuan (or uses) per point. Mode 1 rounds half up and any other mode
// truncates. For example, with a ratio of 10 and an amount of 25, the result is 2.5, giving 3 in
// mode 1 and 2 otherwise. A zero ratio gives no points and avoids dividing by zero.
double Seed::pointsFor(double amount, bool countCard) const {
  const double ratio = countCard ? countRatio_ : ratio_;
  if (ratio == 0) return 0;
  const double p = num(amount / ratio);
  return mode_ == 1 ? roundHalfUp(p) : truncate(p);
}

// pointsParamsRow takes uses per point before yuan per point. The single parameter row is replaced
// and read back, so later pointsFor calls use the new ratios.
void Seed::pointsRatio(double yuanPerPoint, double usesPerPoint, double referrerPoints, int mode) {
  Atomic tx(db_);
  run(QStringLiteral("delete from 会员参数"), {});
  run(pointsParamsRow(usesPerPoint, yuanPerPoint, referrerPoints, mode));
  readParameters();
  tx.commit();
}

// Member fields are filled in the order of the selected columns; a missing card gives nullopt.
std::optional<Member> Seed::findMember(const QString& card) {
  QSqlQuery& q = prepared(QStringLiteral(
      "select 会员卡号, 会员姓名, 联系电话, 会员类型, 卡内金额, 积分, 折扣, 商品折扣 from 会员信息 "
      "where 会员卡号 = ?"));
  q.bindValue(0, card);
  if (!q.exec()) throw DbError(errorText(q.lastError()));
  std::optional<Member> m;
  if (q.next()) {
    m = Member{q.value(0).toString(), q.value(1).toString(), q.value(2).toString(), q.value(3).toString(),
               q.value(4).toDouble(), q.value(5).toDouble(), q.value(6).toDouble(), q.value(7).toDouble()};
  }
  q.finish();
  return m;
}

// Misses are cached too, as an empty pointer, so an unknown item is not queried again until
// priceItem() drops it. When several rows share a name, the lowest id wins.
const Seed::ItemRate* Seed::itemRate(const QString& item) {
  auto it = items_.find(item);
  if (it != items_.end()) return it->get();
  QSqlQuery& q = prepared(QStringLiteral(
      "select 价格, 折算次数, 支持计次, 享受折扣, 储值消费技师提成, 储值消费助理提成, 计次消费技师提成, "
      "计次消费助理提成 from 服装类型 where 服装类型 = ? order by id"));
  q.bindValue(0, item);
  if (!q.exec()) throw DbError(errorText(q.lastError()));
  std::shared_ptr<ItemRate> rate;
  if (q.next()) {
    rate = std::make_shared<ItemRate>();
    rate->price = q.value(0).toDouble();
    rate->uses = q.value(1).toDouble();
    rate->countable = q.value(2).toString() == QStringLiteral("是");
    rate->discounted = q.value(3).toBool();
    rate->techStored = q.value(4).toDouble();
    rate->assistStored = q.value(5).toDouble();
    rate->techCount = q.value(6).toDouble();
    rate->assistCount = q.value(7).toDouble();
  }
  q.finish();
  items_.insert(item, rate);
  return rate.get();
}

int Seed::nextNumber(const QString& sql) {
  const QVariant v = scalar(sql, {});
  // An empty table gives 1; otherwise the result is max + 1, for example 41 gives 42.
  if (v.isNull() || v.toString().trimmed().isEmpty()) return 1;
  return v.toInt() + 1;
}

QString Seed::nextSerial(const QDate& day) {
  // The day's serials are "yymmdd" + a counter of at least three digits. The largest counter is
  // taken as a number, so a 1000th order of a day follows 999 instead of repeating it. The text
  // maximum answers from the index alone; only a day that reached 999 counts its serials.
  const QString prefix = daySerial(day);
  // ':' sorts right after '9', so the range covers every serial that starts with the day prefix
  // followed by digits.
  const QVariantList range{prefix, prefix + QLatin1Char(':')};
  const QString top =
      scalar(QStringLiteral("select max(流水号) from 收衣明细 where 流水号 >= ? and 流水号 < ?"), range)
          .toString();
  // Reads the first three counter digits. Text order puts "250301999" above "2503011000", so a day
  // past 999 still shows 999 here and falls through to the numeric maximum below.
  int counter = top.isEmpty() ? 0 : top.mid(6, 3).toInt();
  if (counter == 999) {
    counter = scalar(QStringLiteral("select max(cast(substr(流水号, 7) as integer)) from 收衣明细 "
                                    "where 流水号 >= ? and 流水号 < ?"),
                     range)
                  .toInt();
  }
  // Pads to three digits: 42 becomes "043" and 999 becomes "1000".
  return prefix + QStringLiteral("%1").arg(counter + 1, 3, 10, QLatin1Char('0'));
}

// Takes the first ten characters of the largest number, adds one and pads to ten digits:
// "0000000007" gives "0000000008", and an empty table gives "0000000001".
QString Seed::nextDocument(const QString& table) {
  const QVariant v = scalar(QStringLiteral("select max(编号) from ") + table, {});
  const QString text = v.toString();
  const int n = (text.trimmed().isEmpty() ? 0 : text.left(10).toInt()) + 1;
  return QStringLiteral("%1").arg(n, 10, 10, QLatin1Char('0'));
}

// ---- members --------------------------------------------------------------------------------

void Seed::memberType(const MemberTypeOpts& o) {
  // A single statement, so no Atomic is needed.
  run(memberTypeRow(t(o.name), o.discount, o.goodsDiscount));
}

// Takes its options by value so it can force the count flag.
Member Seed::countCard(MemberOpts o) {
  o.countCard = true;
  return member(o);
}

Member Seed::member(const MemberOpts& o) {
  Atomic tx(db_);
  if (o.card.trimmed().isEmpty()) throw SeedError("卡号不能为空！");
  if (findMember(o.card)) throw SeedError("该卡号已经存在！");
  // A card counts as a count card by flag or by type name; count cards always get discount 10
  // below.
  const bool count = o.countCard || o.type == kCountType;
  const QString type = count ? kCountType : (o.type.isEmpty() ? QStringLiteral("普通会员") : o.type);
  // The card issue picks its type from the list, so the type exists; its discounts are the
  // defaults of the discount fields.
  double typeDiscount = 10, typeGoods = 10;
  const auto typeRows =
      rows(db_, QStringLiteral("select 折扣, 商品折扣 from 会员类型 where 会员类型 = ?"), {type});
  // A missing type is created with the given discounts or 10. That matches the 10 defaults used
  // for the member row, so card and type agree.
  if (typeRows.empty()) {
    memberType({type, o.discount.value_or(10), o.goodsDiscount.value_or(10)});
  } else {
    typeDiscount = typeRows[0].value(0).toDouble();
    typeGoods = typeRows[0].value(1).toDouble();
  }
  Member m;
  m.card = o.card;
  m.name = o.name;
  m.phone = o.phone;
  m.type = type;
  m.discount = count ? 10 : o.discount.value_or(typeDiscount);
  m.goodsDiscount = count ? 10 : o.goodsDiscount.value_or(typeGoods);
  m.balance = num(o.balance);
  // The cash received defaults to the loaded balance.
  const double received = num(o.received.value_or(o.balance));

  // The referrer is rewarded only when journals are written. It must exist, and it gets the
  // configured referrer points plus a journal row.
  if (o.journals && !o.referrer.isEmpty()) {
    const auto ref = findMember(o.referrer);
    if (!ref) throw SeedError("该介绍人卡号或电话查不到会员，请重新核对，或不录入介绍人！");
    run(addPoints(referrerPoints_, o.referrer));
    pointsRow(o.referrer, ref->name, referrerPoints_, QStringLiteral("介绍会员"),
              QStringLiteral("介绍会员") + o.card + QStringLiteral("，奖励积分。"), o.date, o.time, o.op);
  }
  // The opening balance is written straight into the new member row; the recharge journal below
  // only records it.
  run(newMemberSql(), {t(o.address), t(type), m.discount, m.goodsDiscount, t(o.card), t(o.password),
                       t(o.name), t(o.idCard), t(o.phone), m.balance, d(o.date), t(o.referrer)});
  if (o.journals) {
    run(takingsRow({.discount = 0,
                    .card = t(o.card),
                    .name = t(o.name),
                    .amount = received,
                    .date = d(o.date),
                    .time = tm(o.time),
                    .kind = QStringLiteral("充值"),
                    .op = t(o.op)}));
    run(rechargeRow({.newCard = true,
                     .card = t(o.card),
                     .name = t(o.name),
                     .date = d(o.date),
                     .amount = m.balance,
                     .op = t(o.op),
                     .salesperson = t(o.salesperson),
                     .received = received,
                     .time = tm(o.time)}));
  }
  if (o.points != 0) {
    if (o.journals) {
      // Goes through givePoints, whose own Atomic opens no second transaction; its null remark
      // makes the journal remark equal the reason.
      givePoints({o.card, o.points, QString(), o.date, o.time, o.op});
    } else {
      // Without journals, only the points column changes.
      run(addPoints(o.points, o.card));
    }
    m.points = o.points;
  }
  tx.commit();
  return m;
}

void Seed::givePoints(const PointsOpts& o) {
  Atomic tx(db_);
  const auto m = findMember(o.card);
  if (!m) throw SeedError("no such card");
  // The sign picks the reason. Only a null remark falls back to the reason; an empty but non-null
  // remark is kept.
  const QString reason = o.points < 0 ? QStringLiteral("兑换积分") : QStringLiteral("赠送积分");
  run(addPoints(o.points, o.card));
  pointsRow(o.card, m->name, o.points, reason, o.remark.isNull() ? reason : o.remark, o.date, o.time, o.op);
  tx.commit();
}

void Seed::pointsRow(const QString& card, const QString& name, double points, const QString& reason,
                     const QString& remark, const QDate& date, const QTime& time, const QString& op) {
  run(pointsJournalRow({.card = t(card),
                        .name = t(name),
                        .points = num(points),
                        .reason = t(reason),
                        .remark = t(remark),
                        .date = d(date),
                        .time = tm(time),
                        .op = t(op)}));
}

void Seed::recharge(const RechargeOpts& o) {
  Atomic tx(db_);
  const auto m = findMember(o.card);
  if (!m) throw SeedError("卡号不正确！");
  const double amount = num(o.amount);
  const double received = num(o.received.value_or(o.amount));
  // The recharge window writes the type and discount shown with it; they are the card's own.
  run(QStringLiteral("update 会员信息 set 卡内金额 = round(卡内金额 + ?, ?), 会员类型 = ?, 折扣 = ? "
                     "where 会员卡号 = ?"),
      {amount, balancePlaces(m->countCard()), t(m->type), m->discount, o.card});
  run(rechargeRow({.card = t(o.card),
                   .name = t(m->name),
                   .date = d(o.date),
                   .amount = amount,
                   .op = t(o.op),
                   .salesperson = t(o.salesperson),
                   .received = received,
                   .time = tm(o.time),
                   .remark = t(o.remark)}));
  run(takingsRow({.discount = 0,
                  .card = t(o.card),
                  .name = t(m->name),
                  .amount = received,
                  .date = d(o.date),
                  .time = tm(o.time),
                  .kind = QStringLiteral("充值"),
                  .op = t(o.op)}));
  tx.commit();
}

// This opens no transaction of its own; the order, arrears and goods-sale builders call it inside
// theirs. The cash received equals the amount loaded, rounded to the fen.
void Seed::cashTopUp(const QString& card, const QString& name, double amount, const QDate& date,
                     const QTime& time, const QString& op) {
  run(QStringLiteral("update 会员信息 set 卡内金额 = round(卡内金额 + ?, 2) where 会员卡号 = ?"),
      {amount, card});
  run(rechargeRow({.card = t(card),
                   .name = t(name),
                   .date = d(date),
                   .amount = amount,
                   .op = t(op),
                   .received = amount,
                   .time = tm(time)}));
  run(takingsRow({.discount = 0,
                  .card = t(card),
                  .name = t(name),
                  .amount = amount,
                  .date = d(date),
                  .time = tm(time),
                  .kind = QStringLiteral("充值"),
                  .op = t(op)}));
}

void Seed::replaceCard(const ReplaceCardOpts& o) {
  Atomic tx(db_);
  const auto m = findMember(o.oldCard);
  if (!m) throw SeedError("卡号不正确！");
  if (findMember(o.newCard)) throw SeedError("该卡号已经存在！");
  // The card number is rewritten in these five tables before the payer cards, and before the loss
  // record keeps the old balance.
  for (const char* table : {"会员信息", "商品销售记录", "会员刷卡记录", "充值记录", "收衣明细"}) {
    run(QStringLiteral("update %1 set 会员卡号 = ? where 会员卡号 = ?").arg(QString::fromUtf8(table)),
        {t(o.newCard), o.oldCard});
  }
  // Lines paid by the old card are refunded to the new one, as the replacement window writes.
  run(QStringLiteral("update 收衣明细 set 付款卡号 = ? where 付款卡号 = ?"), {t(o.newCard), o.oldCard});
  run(QStringLiteral("insert into 挂失记录 (旧卡号, 新卡号, 会员姓名, 原有金额, 日期, 时间, 经手人) "
                     "values (?, ?, ?, ?, ?, ?, ?)"),
      {t(o.oldCard), t(o.newCard), t(m->name), m->balance, d(o.date), tm(o.time), t(o.op)});
  tx.commit();
}

// ---- catalogue, staff, tags, operators ------------------------------------------------------

int Seed::priceItem(const PriceItemOpts& o) {
  Atomic tx(db_);
  QString code = o.code;
  // Auto-codes take the largest numeric code plus one, ignoring empty codes: codes "7" and "12"
  // give "13", because of the cast.
  if (code.isEmpty()) {
    code = QString::number(
        nextNumber(QStringLiteral("select max(cast(编号 as integer)) from 服装类型 where 编号 <> ''")));
  }
  run(QStringLiteral(
          "insert into 服装类型 (储值消费技师提成, 储值消费助理提成, 计次消费技师提成, 计次消费助理提成, "
          "支持计次, 折算次数, 类型拼音, 项目拼音, 编号, 服务项目, 服装类型, 价格, 享受折扣) "
          "values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
      {o.techStored, o.assistStored, o.techCount, o.assistCount,
       o.countable ? QStringLiteral("是") : QStringLiteral("不支持"), o.usesPerPiece, t(o.pinyin),
       t(o.categoryPinyin), t(code), t(o.category), t(o.name), o.price, o.discounted});
  // Drops the cached rate, including a cached miss, so the next itemRate() reads the new row.
  items_.remove(o.name);
  tx.commit();
  // Returns the largest id, taken as the id of the row just inserted.
  return scalar(QStringLiteral("select max(id) from 服装类型"), {}).toInt();
}

void Seed::technician(const StaffOpts& o) {
  run(QStringLiteral("insert into 技师助理 (姓名, 储值消费提成百分比, 计次消费提成百分比, 类别) values (?, "
                     "?, ?, '技师')"),
      {t(o.name), o.storedPercent, o.countPercent});
}

void Seed::assistant(const StaffOpts& o) {
  run(QStringLiteral("insert into 技师助理 (姓名, 储值消费提成百分比, 计次消费提成百分比, 类别) values (?, "
                     "?, ?, '助理')"),
      {t(o.name), o.storedPercent, o.countPercent});
}

void Seed::salesperson(const QString& name) {
  run(QStringLiteral("insert into 业务员 (业务员) values (?)"), {t(name)});
}

void Seed::tag(const TagOpts& o) {
  // Free clears both flags, Occupied sets both, and any other state sets only the first.
  const bool s1 = o.state != TagState::Free;
  const bool s2 = o.state == TagState::Occupied;
  run(tagRow(t(o.tag), s1, s2));
}

QStringList Seed::tags(const TagBatchOpts& o) {
  Atomic tx(db_);
  QStringList out;
  // The width comes from the start text, so leading zeros are kept. Start "008" with count 3 and
  // prefix "A" gives A008, A009 and A010. A wider number is not cut, so 999 is followed by 1000.
  const int width = static_cast<int>(o.start.size());
  long long n = o.start.toLongLong();
  for (int i = 0; i < o.count; ++i, ++n) {
    const QString tag =
        o.prefix.trimmed() + QStringLiteral("%1").arg(n, width, 10, QLatin1Char('0')) + o.suffix.trimmed();
    run(tagRow(tag, false, false));
    out << tag;
  }
  tx.commit();
  return out;
}

void Seed::operatorRow(const OperatorOpts& o) {
  QString cols, marks;
  QVariantList values{t(o.code), t(o.name), t(o.password)};
  // Permission columns are the quoted names "1" to "35", and all of them get allPermissions.
  for (int i = 1; i <= 35; ++i) {
    cols += QStringLiteral(", \"%1\"").arg(i);
    marks += QStringLiteral(", ?");
    values << o.allPermissions;
  }
  run(QStringLiteral("insert into 操作员 (操作员, 姓名, 密码") + cols + QStringLiteral(") values (?, ?, ?") +
          marks + QStringLiteral(")"),
      values);
}

void Seed::allowArrears(bool allowed) {
  run(arrearsAllowedStatement(allowed));
}

// ---- orders -----------------------------------------------------------------------------------

Order Seed::order(const OrderOpts& o) {
  Atomic tx(db_);
  if (o.lines.empty()) throw SeedError("对不起！营业单表格里没有任何内容，空表不能保存！");
  // now feeds the serial and the stamp; it defaults to the order's date and time.
  const QDateTime now = o.now.value_or(QDateTime(o.date, o.time));
  const bool member = !o.card.isEmpty();
  std::optional<Member> m;
  if (member) {
    // A card with a loss record is refused before the member lookup.
    if (const BoundQuery lost = lostCardQuery(o.card); !scalar(lost.sql, lost.values).isNull())
      throw SeedError("此卡号已经挂失，不能使用！");
    m = findMember(o.card);
    if (!m) throw SeedError("卡号不正确！");
  }
  const bool count = member && m->countCard();
  // Every item's later fate is checked before anything is written.
  for (const LineOpts& l : o.lines) {
    if (l.handedOut && l.factory == Factory::Sent)
      throw SeedError("送工厂处理的物品必须做“返回”操作才可以付件！");
    if (l.cancelled && (l.handedOut || l.factory == Factory::Sent))
      throw SeedError("only open items are cancelled");
  }

  struct Line {
    double price, discount, unit, total, points, tech, assist;
  };
  std::vector<Line> lines;
  double total = 0, points = 0;
  for (const LineOpts& l : o.lines) {
    const ItemRate* rate = itemRate(l.item);
    if (count && rate && !rate->countable) throw SeedError("该服务项目不支持计次消费！");
    // A price is required only for items missing from the catalogue.
    if (!l.price && !rate) throw SeedError("请您填写折前价格/次数！");
    Line x{};
    x.price = num(l.price ? *l.price : (count ? rate->uses : rate->price));
    x.discount = l.discount ? *l.discount : (member ? m->discount : 10);
    // An item without discount keeps discount 10, even when the line gives one.
    if (rate && !rate->discounted) x.discount = 10;
    // For example, price 30 with discount 8 gives a unit of 24, and quantity 2 gives a total of
    // 48.
    x.unit = num(x.discount / 10 * x.price);
    x.total = num(x.unit * l.quantity);
    x.points = l.points ? *l.points : pointsFor(x.total, count);
    const double techRate = rate ? (count ? rate->techCount : rate->techStored) : 0;
    const double assistRate = rate ? (count ? rate->assistCount : rate->assistStored) : 0;
    // Commission is quantity times the per-piece rate for the card's kind, unless given; an
    // unknown item gives 0.
    x.tech = num(l.techCommission.value_or(l.quantity * techRate));
    x.assist = num(l.assistantCommission.value_or(l.quantity * assistRate));
    total = num(total + x.total);
    points = num(points + x.points);
    lines.push_back(x);
  }

  Order out;
  out.card = o.card;
  out.total = total;
  out.points = points;
  const double balance = member ? m->balance : 0;
  // Only a paid member order that is short, without overdraft, takes a cash top-up, and a count
  // card cannot. For example, balance 30 and total 48 give a top-up of 18; a given top-up of 10
  // leaves 40, which is below 48, so the order throws.
  if (member && o.paid && balance < total && !o.overdraft) {
    if (count) throw SeedError("计次会员卡内次数不足！");
    out.topUp = num(o.topUp.value_or(total - balance));
    if (num(balance + out.topUp) < total) throw SeedError("补现金金额不足！");
  }
  // As the intake save writes it: what the card holds once the order is paid, top-up included.
  out.balanceAfter = member && o.paid ? num(balance + out.topUp - total) : num(balance);
  const QString name = member ? m->name : o.name;
  const QString phone = member ? m->phone : o.phone;
  // An unpaid order has an empty payer, a paid member order names the card, and a paid walk-in
  // order names cash.
  const QString payerCard = !o.paid ? QStringLiteral("") : (member ? o.card : kCash);
  const QString payerName = o.paid ? name.trimmed() : QStringLiteral("");
  out.number = nextNumber(lastOrderNumber().sql);
  out.serial = nextSerial(now.date());
  const QString stamp = stampText(now);

  // Points are credited at intake, whether or not the order is paid.
  if (member && points != 0) {
    run(addPoints(points, o.card));
    pointsRow(o.card, name, points, QStringLiteral("营业积分"), QStringLiteral("营业积分"), o.date, o.time,
              o.op);
  }
  if (out.topUp != 0) cashTopUp(o.card, name, out.topUp, o.date, o.time, o.op);
  run(orderHeadRow(out.number, t(o.op)));
  const QDate pickup = o.pickup.isValid() ? o.pickup : o.date;
  for (size_t i = 0; i < lines.size(); ++i) {
    const LineOpts& l = o.lines[i];
    const Line& x = lines[i];
    // Read once per line after the previous insert, so line ids run on consecutively.
    const int id = nextNumber(QStringLiteral("select max(id) from 收衣明细"));
    const int lineNo = static_cast<int>(i) + 1;
    const QString remark = l.remark.trimmed();
    const QString print =
        remark.isEmpty() ? QStringLiteral("") : QStringLiteral("%1：%2。").arg(lineNo).arg(remark).trimmed();
    // Values follow the column order of orderLineInsertSql. Count lines put price and total into
    // the uses columns and zeros into the money columns.
    run(orderLineInsertSql(), {t(l.technician.trimmed()),
                               x.tech,
                               t(l.assistant.trimmed()),
                               x.assist,
                               count ? x.price : 0.0,
                               count ? x.total : 0.0,
                               t(member ? m->type : QString()),
                               x.points,
                               QStringLiteral("未转出"),
                               payerCard,
                               payerName,
                               numText(total),
                               numText(out.balanceAfter),
                               stamp,
                               t(l.photo.trimmed()),
                               QStringLiteral("否"),
                               lineNo,
                               print,
                               out.serial,
                               count ? 0.0 : num(x.price * l.quantity),
                               member ? kMemberKind : kWalkInKind,
                               count ? 0.0 : x.price,
                               x.discount,
                               l.quantity,
                               count ? 0.0 : x.total,
                               t(l.accessory),
                               id,
                               t(l.salesperson),
                               false,
                               d(pickup),
                               t(l.tag),
                               out.number,
                               t(o.card),
                               t(name),
                               t(phone),
                               t(l.item),
                               t(l.brand),
                               t(l.colour),
                               t(l.category),
                               count ? 0.0 : x.unit,
                               t(remark),
                               d(o.date),
                               tm(o.time),
                               t(o.op),
                               o.paid ? kPaid : kUnpaid});
    out.lineIds.push_back(id);
  }
  // A paid member order deducts the total with the places of its kind and logs the line count and
  // order number. A paid walk-in order logs cash with the order number; an unpaid order moves no
  // money.
  if (member && o.paid) {
    run(QStringLiteral("update 会员信息 set 卡内金额 = round(卡内金额 - ?, ?) where 会员卡号 = ?"),
        {total, balancePlaces(count), o.card});
    run(cardUseRow({QStringLiteral("前台营业数量:%1").arg(lines.size()), QString::number(out.number),
                    t(o.card), t(name), total, d(o.date), tm(o.time), t(o.op)}));
  } else if (!member && o.paid) {
    run(takingsRow({.discount = out.number,
                    .name = t(o.name.trimmed()),
                    .amount = total,
                    .date = d(o.date),
                    .time = tm(o.time),
                    .kind = QStringLiteral("现金"),
                    .op = t(o.op)}));
  }
  run(releaseReservationsStatement());

  // What became of the items afterwards, in the order the windows would do it.
  const QDateTime later = o.later.value_or(now);
  const QString laterOp = o.laterOp.isEmpty() ? o.op : o.laterOp;
  std::vector<int> sent, returned, handed, cancelled;
  for (size_t i = 0; i < o.lines.size(); ++i) {
    const LineOpts& l = o.lines[i];
    const int id = out.lineIds[i];
    // Every factory state other than None is sent first, so a returned item passes through sending
    // and then returning.
    if (l.factory != Factory::None) sent.push_back(id);
    if (l.factory == Factory::Returned) returned.push_back(id);
    if (l.handedOut) handed.push_back(id);
    if (l.cancelled) cancelled.push_back(id);
  }
  if (!sent.empty()) sendToFactory({sent, later});
  if (!returned.empty()) returnFromFactory({returned, later});
  for (size_t i = 0; i < o.lines.size(); ++i) {
    const LineOpts& l = o.lines[i];
    // Tags and storage are set after the factory steps and before cancelling and handing out,
    // which release the tag they find. The earlier checks keep the cancelled and handed-out lists
    // disjoint.
    if (l.occupyTag && !l.tag.isEmpty()) occupyTag(out.lineIds[i], l.tag);
    if (!l.storage.isEmpty()) run(moveItemTo(out.lineIds[i], l.storage));
  }
  if (!cancelled.empty()) cancel({cancelled, later, laterOp});
  if (!handed.empty()) handOut({handed, later.date(), later.time(), laterOp});
  tx.commit();
  return out;
}

Seed::LineRow Seed::lineRow(int id) {
  QSqlQuery& q = prepared(QStringLiteral(
      "select id, 收衣单号, 衣架, 顾客类型, 会员卡号, 顾客姓名, 会员类型, 付款情况, 付款卡号, 付款姓名, "
      "优惠, "
      "总价格, 总次数, 数量, 收衣日期, 收衣时间, 收衣经手人, 服装类型, 服务项目, 服装颜色, 品牌, 备注, 附件 "
      "from 收衣明细 where id = ?"));
  q.bindValue(0, id);
  if (!q.exec()) throw DbError(errorText(q.lastError()));
  // An unknown id throws after finishing the query, so the cached query is not left active.
  if (!q.next()) {
    q.finish();
    throw SeedError("no such line");
  }
  LineRow r;
  r.id = q.value(0).toInt();
  r.number = q.value(1).toInt();
  r.tag = q.value(2).toString();
  r.customerKind = q.value(3).toString();
  r.card = q.value(4).toString();
  r.customer = q.value(5).toString();
  r.memberType = q.value(6).toString();
  r.payment = q.value(7).toString();
  r.payerCard = q.value(8).toString();
  r.payerName = q.value(9).toString();
  r.points = q.value(10).toDouble();
  r.total = q.value(11).toDouble();
  r.uses = q.value(12).toDouble();
  r.quantity = q.value(13).toDouble();
  r.date = q.value(14).toString();
  r.time = q.value(15).toString();
  r.op = q.value(16).toString();
  r.item = q.value(17).toString();
  r.category = q.value(18).toString();
  r.colour = q.value(19).toString();
  r.brand = q.value(20).toString();
  r.remark = q.value(21).toString();
  r.accessory = q.value(22).toString();
  q.finish();
  return r;
}

// Frees the tag only when fewer than two open items carry it; per the note above, one of them can
// be the item being handled. A blank tag is skipped.
void Seed::releaseTag(const QString& tag) {
  // A tag stays occupied while another open item still carries it.
  const QString t = tag.trimmed();
  if (t.isEmpty()) return;
  const BoundQuery onTag = openItemsOnTagQuery(t);
  const int open = scalar(onTag.sql, onTag.values).toInt();
  if (open < 2) run(freeTagStatement(t));
}

void Seed::occupyTag(int lineId, const QString& tag) {
  Atomic tx(db_);
  // The line's previous tag is released before the new tag is marked and written on the line.
  releaseTag(lineRow(lineId).tag);
  run(occupyTagStatement(tag));
  run(lineTagStatement(tag, lineId));
  tx.commit();
}

void Seed::handOut(const HandOutOpts& o) {
  Atomic tx(db_);
  for (int id : o.lineIds) {
    // Each line's tag is released before the line is marked as taken.
    releaseTag(lineRow(id).tag);
    run(QStringLiteral(
            "update 收衣明细 set 取走 = ?, 取衣日期 = ?, 取衣时间 = ?, 取衣经手人 = ? where id = ?"),
        {true, d(o.date), tm(o.time), t(o.op.trimmed()), id});
  }
  tx.commit();
}

void Seed::sendToFactory(const FactoryOpts& o) {
  Atomic tx(db_);
  // All lines in one call share a batch key made from the time, and k numbers them 1 to n in this
  // call.
  const QString batch = photoKey(o.now);
  int k = 0;
  for (int id : o.lineIds) {
    const LineRow r = lineRow(id);
    ++k;
    QString note = QString::number(k) + QStringLiteral("：");
    // Only non-blank fields are added, each closed by a full-width semicolon; the quantity always
    // appears because numText never returns blank.
    auto part = [&note](const char* label, const QString& value) {
      if (!value.trimmed().isEmpty()) note += QString::fromUtf8(label) + value + QStringLiteral("；");
    };
    part("物品：", r.item);
    part("服务：", r.category);
    part("会员卡号：", r.card);
    part("顾客姓名：", r.customer);
    part("颜色：", r.colour);
    part("品牌：", r.brand);
    part("瑕疵：", r.remark);
    part("附件：", r.accessory);
    part("数量：", numText(r.quantity));
    run(QStringLiteral(
            "update 收衣明细 set 备注2 = '已经转出', 备注3 = ?, 转出打印 = ?, 转出打印序号 = ? where id = ?"),
        {batch, note.trimmed(), k, id});
  }
  tx.commit();
}

void Seed::returnFromFactory(const FactoryOpts& o) {
  Atomic tx(db_);
  for (int id : o.lineIds) {
    // A returned item has its transfer print text cleared.
    run(QStringLiteral("update 收衣明细 set 备注2 = '已经转回', 转出打印 = null where id = ?"), {id});
  }
  tx.commit();
}

void Seed::cancel(const CancelOpts& o) {
  Atomic tx(db_);
  const QDate today = o.now.date();
  const QTime time = o.now.time();
  for (int id : o.lineIds) {
    const LineRow r = lineRow(id);
    // Member lines get their points taken back, with a journal row for the negated amount.
    if (r.customerKind == kMemberKind) {
      run(cancelPointsStatement(r.points, r.card.trimmed()));
      pointsRow(r.card, r.customer, -r.points, QStringLiteral("撤单"), QStringLiteral("撤单"), today, time,
                o.op);
    }
    releaseTag(r.tag);
    if (r.payment == kPaid) {
      if (r.payerCard != kCash) {
        // A card payer is refunded the line's amount (uses or money) with the places of the line's
        // kind. The card-use row carries the negated refund, dated with the line's own intake
        // date, time and operator.
        const double refund = r.amount();
        run(QStringLiteral("update 会员信息 set 卡内金额 = round(卡内金额 + ?, ?) where 会员卡号 = ?"),
            {refund, balancePlaces(r.countLine()), r.payerCard});
        run(cardUseRow({QStringLiteral("撤单操作"), QString::number(r.number), t(r.payerCard), t(r.payerName),
                        num(-refund), r.date, r.time, t(r.op)}));
      } else {
        // A cash payer gets a negative takings row dated at the time of cancelling.
        run(takingsRow({.discount = r.number,
                        .name = t(r.customer),
                        .amount = num(-r.total),
                        .date = d(today),
                        .time = tm(time),
                        .kind = QStringLiteral("现金-撤单"),
                        .op = t(o.op)}));
      }
    }
    run(cancelMarkStatement(stampText(o.now) + QStringLiteral("撤单！"), id));
  }
  tx.commit();
}

void Seed::collectArrears(const ArrearsOpts& o) {
  Atomic tx(db_);
  std::vector<LineRow> unpaid;
  for (int id : o.lineIds) {
    LineRow r = lineRow(id);
    // Lines that are already paid are skipped, not refused.
    if (r.payment == kUnpaid) unpaid.push_back(std::move(r));
  }
  if (unpaid.empty()) throw SeedError("无欠款需要补收或者要补收的物品前的勾选没有选中！");
  const bool countKind = unpaid.front().countLine();
  double amount = 0;
  for (const LineRow& r : unpaid) {
    // All lines must share one kind; the amount is their running sum.
    if (r.countLine() != countKind) throw SeedError("请把储值收件(包括散客)和计次收件分开补收！");
    amount = num(amount + r.amount());
  }
  const bool cardMode = !o.card.isEmpty();
  std::optional<Member> m;
  if (cardMode) {
    m = findMember(o.card);
    if (!m) throw SeedError("卡号不正确！");
    if (countKind != m->countCard()) throw SeedError("计次收件只能用计次会员卡补收！");
    // A count card without overdraft must hold enough uses, while a short money card is topped up
    // with cash below. For example, balance 20 and amount 50 give a top-up of 30.
    if (!o.overdraft && m->balance < amount && countKind) throw SeedError("计次会员卡内次数不足！");
  } else if (countKind) {
    throw SeedError("计次收件不可以用现金补收，只能用计次会员卡补收！");
  }
  if (cardMode && !countKind && !o.overdraft && m->balance < amount) {
    cashTopUp(o.card, m->name, num(o.topUp.value_or(amount - m->balance)), o.date, o.time, o.op);
  }
  // The window only picks the journal labels.
  const bool handOutWindow = o.window == ArrearsWindow::HandOut;
  for (const LineRow& r : unpaid) {
    run(QStringLiteral("update 收衣明细 set 付款情况 = '已付款', 付款卡号 = ?, 付款姓名 = ? where id = ?"),
        {cardMode ? o.card : kCash, cardMode ? t(m->name) : QVariant(QStringLiteral("")), r.id});
  }
  if (!cardMode) {
    // Cash collection writes one takings row against the first line's order number and customer.
    run(takingsRow({.discount = unpaid.front().number,
                    .name = t(unpaid.front().customer),
                    .amount = amount,
                    .date = d(o.date),
                    .time = tm(o.time),
                    .kind = handOutWindow ? QStringLiteral("现金-补收") : QStringLiteral("现金-统一结账"),
                    .op = t(o.op)}));
  } else {
    // Card collection logs a card use with no order number, then deducts with the places of the
    // kind.
    run(cardUseRow({handOutWindow ? QStringLiteral("付件补收欠款。") : QStringLiteral("统一补收欠款"),
                    QVariant(), t(o.card), t(m->name), amount, d(o.date), tm(o.time), t(o.op)}));
    run(QStringLiteral("update 会员信息 set 卡内金额 = round(卡内金额 - ?, ?) where 会员卡号 = ?"),
        {amount, balancePlaces(countKind), o.card});
  }
  tx.commit();
}

// ---- goods and materials ----------------------------------------------------------------------

void Seed::goods(const GoodsOpts& o) {
  Atomic tx(db_);
  // Writes the stock-in journal row, then creates the goods row; goodsStockIn() instead updates an
  // existing code.
  run(goodsStockInRowSql(), {t(o.code), num(o.cost * o.quantity), num(o.price * o.quantity), t(o.name),
                             t(o.unit), o.cost, o.price, o.quantity, d(o.date), t(o.op), t(o.remark)});
  run(newGoodsSql(), {t(o.code), t(o.name), t(o.unit), o.cost, o.price, o.quantity, t(o.remark)});
  tx.commit();
}

void Seed::goodsStockIn(const GoodsOpts& o) {
  Atomic tx(db_);
  run(goodsStockInRowSql(), {t(o.code), num(o.cost * o.quantity), num(o.price * o.quantity), t(o.name),
                             t(o.unit), o.cost, o.price, o.quantity, d(o.date), t(o.op), t(o.remark)});
  run(goodsStockInSql(), {o.cost, o.price, o.quantity, t(o.name), t(o.unit), t(o.remark), o.code});
  tx.commit();
}

GoodsSale Seed::goodsSale(const GoodsSaleOpts& o) {
  Atomic tx(db_);
  if (o.lines.empty()) throw SeedError("对不起！空表不能保存！");
  const bool member = !o.card.isEmpty();
  std::optional<Member> m;
  if (member) {
    m = findMember(o.card);
    if (!m) throw SeedError("卡号不正确！");
    if (m->countCard()) throw SeedError("对不起！计次会员不可以用会员卡购买商品！");
  }
  struct Line {
    QString name, unit;
    double price, cost, amount;
  };
  std::vector<Line> lines;
  GoodsSale out;
  for (const SaleLineOpts& l : o.lines) {
    // An unknown code is allowed only with a given price; its name and unit stay empty and its
    // cost stays 0.
    const auto r = rows(
        db_, QStringLiteral("select 商品名称, 单位, 售价, 进价 from 商品管理 where 商品编号 = ?"), {l.code});
    Line x{};
    if (!r.empty()) {
      x.name = r[0].value(0).toString();
      x.unit = r[0].value(1).toString();
      x.price = r[0].value(2).toDouble();
      x.cost = r[0].value(3).toDouble();
    }
    if (l.price) x.price = *l.price;
    if (r.empty() && !l.price) throw SeedError("库存中无此商品编号(条形码)！");
    x.amount = num(x.price * l.quantity);
    out.total = num(out.total + x.amount);
    lines.push_back(x);
  }
  const double discount = o.discount.value_or(member ? m->goodsDiscount : 10);
  // The discount applies to the sum: lines of 30 and 20 at discount 9 give 50, and 45 after the
  // discount.
  out.discounted = num(out.total * discount / 10);
  out.points = pointsFor(out.discounted, false);
  const QString name = member ? m->name : o.name;
  // A given phone overrides the member's phone.
  const QString phone = member && o.phone.isEmpty() ? m->phone : o.phone;
  if (member && !o.overdraft && m->balance < out.discounted)
    out.topUp = num(o.topUp.value_or(out.discounted - m->balance));

  out.number = nextDocument(QStringLiteral("商品销售记录"));
  if (member && out.points != 0) {
    run(addPoints(out.points, o.card));
    pointsRow(o.card, name, out.points, QStringLiteral("商品销售积分"), QStringLiteral("商品销售积分"),
              o.date, o.time, o.op);
  }
  if (out.topUp != 0) cashTopUp(o.card, name, out.topUp, o.date, o.time, o.op);
  if (!member) {
    run(takingsRow({.name = t(name),
                    .amount = out.discounted,
                    .date = d(o.date),
                    .time = tm(o.time),
                    .kind = QStringLiteral("现金-商品销售"),
                    .op = t(o.op)}));
  }
  const QString stamp = stampText(QDateTime(o.date, o.time));
  for (size_t i = 0; i < lines.size(); ++i) {
    const SaleLineOpts& l = o.lines[i];
    const Line& x = lines[i];
    // Line points are computed per line, so their sum can differ from out.points. At ratio 10 with
    // truncation, two lines of 15 give 1 + 1, while the total of 30 gives 3.
    const double lineDiscounted = num(discount * x.amount / 10);
    run(goodsOutSql(), {l.quantity, l.code.trimmed()});
    run(goodsSaleRowSql(), {stamp,
                            t(phone.trimmed()),
                            pointsFor(lineDiscounted, false),
                            t(l.code.trimmed()),
                            tm(o.time),
                            member ? kMemberKind : kWalkInKind,
                            discount,
                            lineDiscounted,
                            t(l.salesperson),
                            out.number,
                            t(o.card),
                            t(name),
                            num(x.cost * l.quantity),
                            x.amount,
                            t(x.name),
                            t(x.unit),
                            x.cost,
                            x.price,
                            l.quantity,
                            d(o.date),
                            t(o.op)});
  }
  if (member) {
    // Goods always deduct to the fen; count cards were refused above.
    run(QStringLiteral("update 会员信息 set 卡内金额 = round(卡内金额 - ?, 2) where 会员卡号 = ?"),
        {out.discounted, o.card});
    run(cardUseRow({QStringLiteral("刷卡销售商品:%1种。").arg(lines.size()), QVariant(), t(o.card), t(name),
                    out.discounted, d(o.date), tm(o.time), t(o.op)}));
  }
  tx.commit();
  return out;
}

void Seed::material(const MaterialOpts& o) {
  Atomic tx(db_);
  run(materialStockInRowSql(),
      {num(o.cost * o.quantity), t(o.name), t(o.unit), o.cost, o.quantity, d(o.date), t(o.op), t(o.remark)});
  run(newMaterialSql(), {t(o.name), t(o.unit), o.cost, o.quantity, t(o.remark)});
  tx.commit();
}

void Seed::materialStockIn(const MaterialOpts& o) {
  Atomic tx(db_);
  // The stocked row is the lowest code matching both name and unit; a missing row throws before
  // anything is written.
  const QVariant key =
      scalar(QStringLiteral("select 编号 from 用料管理 where 用料名称 = ? and 单位 = ? order by 编号"),
             {o.name, o.unit});
  if (key.isNull()) throw SeedError("no such material");
  run(materialStockInRowSql(),
      {num(o.cost * o.quantity), t(o.name), t(o.unit), o.cost, o.quantity, d(o.date), t(o.op), t(o.remark)});
  run(QStringLiteral("update 用料管理 set 进价 = ?, 数量 = 数量 + ?, 备注1 = ? where 编号 = ?"),
      {o.cost, o.quantity, t(o.remark), key});
  tx.commit();
}

QString Seed::materialIssue(const MaterialIssueOpts& o) {
  Atomic tx(db_);
  // One document number covers every issued line.
  const QString number = nextDocument(QStringLiteral("用料支出记录"));
  const QString stamp = stampText(QDateTime(o.date, o.time));
  for (const IssueLineOpts& l : o.lines) {
    // Each line's cost is read before its stock is reduced, and the row records quantity times
    // that cost.
    const double cost = scalar(materialIssueCostSql(), {l.name.trimmed(), l.unit.trimmed()}).toDouble();
    run(QStringLiteral("update 用料管理 set 数量 = 数量 - ? where 用料名称 = ? and 单位 = ?"),
        {l.quantity, l.name.trimmed(), l.unit.trimmed()});
    run(materialIssueRowSql(), {stamp, tm(o.time), number, num(l.quantity * cost), t(l.name), t(l.unit), cost,
                                l.quantity, d(o.date), t(o.op), t(l.remark.trimmed())});
  }
  tx.commit();
  return number;
}

}  // namespace yl::seed
