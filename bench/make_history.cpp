// Writes a deterministic five-year history of a busy shop into a fresh shop database, through
// the seed builders, so every row is shaped as the windows write it:
//
//   make-history --out FILE [--size full|small] [--schema FILE] [--check]
//
// full: 50 000 member cards (a fifth of them count cards, some lost and replaced), 200 price
// list items, staff, 400 000 intake orders with 1 000 000 lines (paid, unpaid and collected
// later, cancelled, handed out, at the factory, on tags) with their journals, recharges, goods
// with stock-ins and sales, materials with stock-ins and issues. small: about a hundredth.
// The same size always gives the same rows (fixed-seed generator, dates counted back from
// 2026-12-12). --check verifies afterwards that every card balance agrees with its journals.
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <cstdio>
#include <vector>

#include "core/schema.h"
#include "core/sql.h"
#include "support/seed.h"

using namespace yl;
using namespace yl::seed;

namespace {

// splitmix64: small, fast and the same on every platform (unlike the std distributions).
class Rng {
 public:
  // Every generated value comes from this 64-bit state, so one fixed seed gives one fixed sequence
  // of rows; any added or removed draw anywhere in the generator shifts every row written after
  // it.
  explicit Rng(quint64 seed) : s_(seed) {}
  // Each call advances the state by a fixed step and then mixes the bits, so the n-th call's
  // result depends only on the seed and n.
  quint64 next() {
    quint64 z = (s_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  // Returns 0 to n-1 by taking the remainder; for n of zero or less it returns 0 without drawing,
  // so it leaves the state untouched.
  int below(int n) { return n <= 0 ? 0 : static_cast<int>(next() % static_cast<quint64>(n)); }
  // Both ends are included: between(2, 40) draws below(39), giving 0 to 38, then adds 2 for 2 to
  // 40.
  int between(int lo, int hi) { return lo + below(hi - lo + 1); }
  // Keeps the high bits of one draw and scales them to a fraction at least 0 and below 1, so p = 0
  // never succeeds and p = 1 always does; each call uses one draw whether or not it succeeds.
  bool chance(double p) { return static_cast<double>(next() >> 11) * (1.0 / 9007199254740992.0) < p; }
  template <class T>
  const T& pick(const std::vector<T>& v) {
    // One draw picks an element uniformly; the returned reference points into `v`, so it lasts
    // only as long as the vector does.
    return v[static_cast<size_t>(below(static_cast<int>(v.size())))];
  }

 private:
  quint64 s_;
};

// Target row counts for one history size; History reads them, and share() spreads most of them
// evenly over the days.
struct Size {
  int members;
  int items;
  int orders;
  int lines;
  int tags;
  int goods;
  int goodsStockIns;
  int goodsSales;
  int materials;
  int materialStockIns;
  int materialIssues;
  int recharges;
  int replacements;
};

// Fields in declaration order: 50 000 members, 200 price items, 400 000 orders, 1 000 000 lines, 1
// 000 tags, and so on down to 500 card replacements.
const Size kFull{50000, 200, 400000, 1000000, 1000, 120, 4000, 20000, 40, 2000, 8000, 40000, 500};
const Size kSmall{500, 60, 4000, 10000, 60, 20, 40, 200, 10, 20, 80, 400, 5};

const std::vector<QString> kSurnames = {
    QStringLiteral("王"), QStringLiteral("李"), QStringLiteral("张"), QStringLiteral("刘"),
    QStringLiteral("陈"), QStringLiteral("杨"), QStringLiteral("黄"), QStringLiteral("赵"),
    QStringLiteral("吴"), QStringLiteral("周"), QStringLiteral("徐"), QStringLiteral("孙"),
    QStringLiteral("马"), QStringLiteral("朱"), QStringLiteral("胡"), QStringLiteral("郭"),
    QStringLiteral("何"), QStringLiteral("高"), QStringLiteral("林"), QStringLiteral("罗")};
const std::vector<QString> kGiven = {
    QStringLiteral("伟"), QStringLiteral("芳"),   QStringLiteral("娜"), QStringLiteral("敏"),
    QStringLiteral("静"), QStringLiteral("丽"),   QStringLiteral("强"), QStringLiteral("磊"),
    QStringLiteral("军"), QStringLiteral("洋"),   QStringLiteral("勇"), QStringLiteral("艳"),
    QStringLiteral("杰"), QStringLiteral("娟"),   QStringLiteral("涛"), QStringLiteral("明"),
    QStringLiteral("超"), QStringLiteral("秀英"), QStringLiteral("霞"), QStringLiteral("平"),
    QStringLiteral("刚"), QStringLiteral("桂英"), QStringLiteral("红"), QStringLiteral("玲"),
    QStringLiteral("斌")};
const std::vector<QString> kColours = {QStringLiteral("黑色"), QStringLiteral("棕色"),
                                       QStringLiteral("栗色"), QStringLiteral("酒红色"),
                                       QStringLiteral("金色"), QStringLiteral("亚麻色")};
const std::vector<QString> kBrands = {QStringLiteral("本店自用"), QStringLiteral("顾客自带"),
                                      QStringLiteral("进口产品"), QStringLiteral("国产产品"),
                                      QStringLiteral("专业线")};
const std::vector<QString> kDefects = {QStringLiteral("发质干枯"), QStringLiteral("发质受损"),
                                       QStringLiteral("头皮敏感"), QStringLiteral("皮肤敏感")};
const std::vector<QString> kAccessories = {QStringLiteral("毛巾"), QStringLiteral("发夹"),
                                           QStringLiteral("披肩")};
const std::vector<QString> kCategories = {
    QStringLiteral("美发"), QStringLiteral("美容"), QStringLiteral("护理"), QStringLiteral("染发"),
    QStringLiteral("烫发"), QStringLiteral("美甲"), QStringLiteral("按摩"), QStringLiteral("造型")};
const std::vector<QString> kOperators = {QStringLiteral("0001"), QStringLiteral("0002"),
                                         QStringLiteral("0003"), QStringLiteral("0004")};

// A surname plus one given name, or two given names half the time; this uses two or three draws
// from the generator.
QString personName(Rng& r) {
  return r.pick(kSurnames) + r.pick(kGiven) + (r.chance(0.5) ? r.pick(kGiven) : QString());
}
QString phoneNumber(Rng& r) {
  // An 11-digit number: "1", then two digits from 30 to 89, then eight zero-padded digits.
  return QStringLiteral("1%1%2").arg(r.between(30, 89)).arg(r.between(0, 99999999), 8, 10, QLatin1Char('0'));
}

// The generator's own record of an issued card; `card` is updated in place when the card is
// replaced, and `count` marks a card that counts uses instead of storing money.
struct Card {
  QString card;
  bool count;
};

// Writes the history day by day through the Seed builders, keeping in memory the names and cards
// it has issued so that later rows can refer to them.
class History {
 public:
  // The generator is seeded with a fixed value here, so the same Size always produces the same
  // database.
  History(const QSqlDatabase& db, const Size& size) : db_(db), size_(size), seed_(db), rng_(20261212) {}

  void run();

 private:
  void setUp();
  void day(int index);
  void issueMember(const QDate& date, const QTime& time);
  void intake(const QDate& date, const QTime& time, int lines);
  void ensureBalance(const Card& c, double needed, const QDate& date, const QTime& time);
  void goodsSale(const QDate& date, const QTime& time);
  QTime timeOfDay(int i, int n);
  // Gives day `dayIndex` its slice of `total`. The slices add up to exactly `total` over all days:
  // total 10 over 3 days gives 3, 3 and 4 (10/3 − 0, 20/3 − 10/3, 30/3 − 20/3 in whole numbers).
  int share(long long total, int dayIndex) const {
    return static_cast<int>(total * (dayIndex + 1) / days_ - total * dayIndex / days_);
  }
  // Returns a reference into the static operator list, so it stays valid after the call.
  const QString& op() { return rng_.pick(kOperators); }

  QSqlDatabase db_;
  Size size_;
  Seed seed_;
  Rng rng_;
  // first_, last_ and days_ are initialised in declaration order, and days_ reads the two dates,
  // so these three lines must keep their order. The range covers five years and ends on last_,
  // with both ends counted.
  QDate first_ = QDate(2026, 12, 12).addYears(-5).addDays(1);
  QDate last_ = QDate(2026, 12, 12);
  int days_ = static_cast<int>(first_.daysTo(last_)) + 1;
  std::vector<Card> cards_;
  std::vector<QString> items_, countItems_, technicians_, assistants_, salespersons_, tags_, goods_;
  std::vector<std::pair<QString, QString>> materials_;
  std::vector<QString> types_;
  // memberSerial_ numbers issued cards, so every fifth card is a count card; replacementSerial_
  // numbers the R cards.
  int memberSerial_ = 0, replacementSerial_ = 0;
  // The orders and lines still to write; day() uses them to make the total line count come out
  // exact.
  long long ordersLeft_ = 0, linesLeft_ = 0;
};

void History::setUp() {
  // Starts at index 1, so no operator row is written here for "0001", though rows below still name
  // it; the third field is i × 111, that is 111, 222 and 333.
  for (size_t i = 1; i < kOperators.size(); ++i)
    seed_.operatorRow({kOperators[i], QStringLiteral("收银员%1").arg(i), QStringLiteral("%1").arg(i * 111)});
  struct Type {
    const char* name;
    double discount, goods;
  };
  // Each type carries its service discount and its goods discount, both given on a scale of 10.
  for (const Type& t : {Type{"普通会员", 10, 10}, Type{"银卡会员", 9.5, 9.5}, Type{"金卡会员", 9, 9},
                        Type{"钻石会员", 8.5, 9}}) {
    seed_.memberType({QString::fromUtf8(t.name), t.discount, t.goods});
    types_.push_back(QString::fromUtf8(t.name));
  }
  for (int i = 1; i <= 8; ++i) {
    const QString name = rng_.pick(kSurnames) + QStringLiteral("技师%1").arg(i);
    seed_.technician({name, 10});
    technicians_.push_back(name);
  }
  for (int i = 1; i <= 6; ++i) {
    const QString name = rng_.pick(kSurnames) + QStringLiteral("助理%1").arg(i);
    seed_.assistant({name, 5});
    assistants_.push_back(name);
  }
  for (int i = 1; i <= 5; ++i) {
    const QString name = rng_.pick(kSurnames) + QStringLiteral("业务%1").arg(i);
    seed_.salesperson(name);
    salespersons_.push_back(name);
  }
  // The five delivered items plus enough more for the size.
  for (const char* delivered : {"洗发", "剪发", "烫发", "焗油", "皮肤护理"}) {
    items_.push_back(QString::fromUtf8(delivered));
    countItems_.push_back(items_.back());
  }
  // Generated items are numbered on after the five listed ones, so codes start at 6 and names are
  // zero-padded to three digits, as in 美发项目006.
  for (int i = static_cast<int>(items_.size()) + 1; i <= size_.items; ++i) {
    const QString category = rng_.pick(kCategories);
    const QString name = category + QStringLiteral("项目%1").arg(i, 3, 10, QLatin1Char('0'));
    PriceItemOpts o;
    o.name = name;
    o.code = QString::number(i);
    // Prices run from 10 to 200 in steps of 5.
    o.price = 5 * rng_.between(2, 40);
    o.category = category;
    o.pinyin = QStringLiteral("XM%1").arg(i);
    o.countable = rng_.chance(0.85);
    o.usesPerPiece = rng_.chance(0.8) ? 1 : 2;
    o.discounted = rng_.chance(0.9);
    o.techStored = rng_.between(0, 20);
    o.assistStored = rng_.between(0, 10);
    o.techCount = rng_.between(0, 15);
    o.assistCount = rng_.between(0, 8);
    seed_.priceItem(o);
    items_.push_back(name);
    // Only countable items are added to countItems_, and count-card orders draw their items from
    // that list alone.
    if (o.countable) countItems_.push_back(name);
  }
  tags_ = [&] {
    const QStringList t = seed_.tags({QStringLiteral("A"), QStringLiteral("001"), size_.tags, QString()});
    return std::vector<QString>(t.begin(), t.end());
  }();
  for (int i = 1; i <= size_.goods; ++i) {
    GoodsOpts g;
    // Goods codes are "69" followed by the zero-padded number, thirteen characters in all.
    g.code = QStringLiteral("69%1").arg(i, 11, 10, QLatin1Char('0'));
    g.name = QStringLiteral("护发用品%1").arg(i);
    g.unit = rng_.chance(0.5) ? QStringLiteral("瓶") : QStringLiteral("盒");
    g.cost = rng_.between(5, 150);
    // The sale price is always 5 to 80 above the cost.
    g.price = g.cost + rng_.between(5, 80);
    g.quantity = rng_.between(20, 100);
    g.date = first_;
    g.op = QStringLiteral("0001");
    seed_.goods(g);
    goods_.push_back(g.code);
  }
  for (int i = 1; i <= size_.materials; ++i) {
    MaterialOpts m;
    m.name = QStringLiteral("用料%1").arg(i);
    m.unit = rng_.chance(0.5) ? QStringLiteral("支") : QStringLiteral("瓶");
    m.cost = rng_.between(3, 60);
    m.quantity = rng_.between(50, 200);
    m.date = first_;
    seed_.material(m);
    materials_.emplace_back(m.name, m.unit);
  }
}

QTime History::timeOfDay(int i, int n) {
  // Spread over the opening hours 09:00 to 21:00, in order, with a little jitter.
  const int span = 12 * 3600;
  // Splits the twelve opening hours into n equal slots and places call i at a random point in slot
  // i, so the times rise with i. With n = 4 and i = 1 the base is 09:00 + 3 h and the jitter is
  // below 3 h, which gives 12:00 up to 15:00. The max(1, n) guards stop a division by zero.
  const int at = 9 * 3600 + static_cast<int>(static_cast<long long>(span) * i / std::max(1, n)) +
                 rng_.below(std::max(1, span / std::max(1, n)));
  // Caps the time at 21:59:00, and the time is built from seconds counted from midnight.
  return QTime(0, 0).addSecs(std::min(at, 21 * 3600 + 59 * 60));
}

void History::issueMember(const QDate& date, const QTime& time) {
  MemberOpts o;
  // This is tested before the increment, so serial numbers 5, 10, 15 and so on become count cards,
  // "C000005" for example, and the rest become "V000001" and so on.
  const bool count = memberSerial_ % 5 == 4;  // every fifth card counts uses
  ++memberSerial_;
  o.card = QStringLiteral("%1%2")
               .arg(count ? QLatin1Char('C') : QLatin1Char('V'))
               .arg(memberSerial_, 6, 10, QLatin1Char('0'));
  o.name = personName(rng_);
  o.phone = phoneNumber(rng_);
  o.countCard = count;
  if (!count) o.type = rng_.pick(types_);
  static const std::vector<int> money = {200, 300, 500, 500, 1000, 1000, 2000};
  static const std::vector<int> uses = {10, 20, 20, 30, 50};
  // A count card's balance is a number of uses, and it is recorded as received at 20 per use; a
  // stored-value card is received at its face value.
  o.balance = count ? rng_.pick(uses) : rng_.pick(money);
  o.received = count ? o.balance * 20 : o.balance;
  if (rng_.chance(0.5)) o.password = QStringLiteral("%1").arg(rng_.below(1000000), 6, 10, QLatin1Char('0'));
  if (rng_.chance(0.3)) o.address = QStringLiteral("幸福路%1号").arg(rng_.between(1, 999));
  // A referrer can only be a card issued earlier, because the new card is added to cards_ only
  // after it is written.
  if (!cards_.empty() && rng_.chance(0.1)) o.referrer = rng_.pick(cards_).card;
  o.salesperson = rng_.pick(salespersons_);
  o.date = date;
  o.time = time;
  o.op = op();
  seed_.member(o);
  cards_.push_back({o.card, count});
}

void History::ensureBalance(const Card& c, double needed, const QDate& date, const QTime& time) {
  // Reads the balance as the builders have kept it; a card the Seed does not know, or one that
  // already covers `needed`, gets no recharge.
  const auto m = seed_.lookUp(c.card);
  if (!m || m->balance >= needed) return;
  // Most customers top their card up at the counter first; the rest pay the shortfall in cash
  // with the order (a stored-value card only).
  if (c.count || rng_.chance(0.7)) {
    // Tops up at least the shortfall, with a floor of 20 for a count card and 500 for a
    // stored-value card. A count card is always topped up; a stored-value card is topped up 70% of
    // the time. The recharge is stamped one minute before the order.
    const double add = c.count ? std::max(20.0, needed - m->balance) : std::max(500.0, needed - m->balance);
    seed_.recharge({c.card, add, c.count ? add * 20 : add, rng_.pick(salespersons_), QString(), date,
                    time.addSecs(-60), op()});
  }
}

void History::intake(const QDate& date, const QTime& time, int lines) {
  OrderOpts o;
  o.date = date;
  o.time = time;
  o.op = op();
  o.pickup = date.addDays(rng_.between(0, 3));
  // About 65% of orders are member orders once any card exists; the rest are walk-ins with a
  // generated name and phone number.
  const bool member = !cards_.empty() && rng_.chance(0.65);
  const Card* card = member ? &rng_.pick(cards_) : nullptr;
  if (card) {
    o.card = card->card;
  } else {
    o.name = personName(rng_);
    o.phone = phoneNumber(rng_);
  }
  o.paid = !rng_.chance(0.07);
  // age is the number of days from this order to the end of the history; settled means the later
  // visit falls within the history.
  const int age = static_cast<int>(date.daysTo(last_));
  const QDate laterDay = date.addDays(rng_.between(1, 10));
  const bool settled = laterDay <= last_;
  // The later visit is drawn for every order, but it is used only when an unpaid order is settled
  // below.
  o.later = QDateTime(laterDay, QTime(rng_.between(9, 20), rng_.between(0, 59), rng_.between(0, 59)));
  o.laterOp = op();
  o.lines.clear();
  const QString tech = rng_.pick(technicians_);
  for (int i = 0; i < lines; ++i) {
    LineOpts l;
    l.item = card && card->count ? rng_.pick(countItems_) : rng_.pick(items_);
    l.quantity = rng_.chance(0.9) ? 1 : rng_.between(2, 3);
    l.category = rng_.pick(kCategories);
    if (rng_.chance(0.5)) l.colour = rng_.pick(kColours);
    if (rng_.chance(0.3)) l.brand = rng_.pick(kBrands);
    if (rng_.chance(0.15)) l.remark = rng_.pick(kDefects);
    if (rng_.chance(0.1)) l.accessory = rng_.pick(kAccessories);
    if (rng_.chance(0.05)) l.tag = rng_.pick(tags_);
    if (rng_.chance(0.4)) l.salesperson = rng_.pick(salespersons_);
    l.technician = tech;
    if (rng_.chance(0.6)) l.assistant = rng_.pick(assistants_);
    // What became of the item: nearly all old items have left the shop, recent ones wait.
    const bool cancelled = rng_.chance(0.015);
    const bool factory = rng_.chance(0.1);
    if (cancelled && settled) {
      l.cancelled = true;
    } else if (settled && (age > 30 ? rng_.chance(0.997) : rng_.chance(0.75))) {
      l.factory = factory ? Factory::Returned : Factory::None;
      l.handedOut = true;
    } else if (factory) {
      // A factory line that was not handed out is always Sent if its later visit falls past the
      // end, and otherwise Sent or Returned at even odds.
      l.factory = rng_.chance(0.5) || !settled ? Factory::Sent : Factory::Returned;
    }
    // Only lines still in the shop and not cancelled hold their tag or get a shelf.
    if (!l.handedOut && !l.cancelled && !l.tag.isEmpty()) l.occupyTag = true;
    if (!l.handedOut && !l.cancelled && rng_.chance(0.3))
      l.storage = QStringLiteral("%1号架").arg(rng_.between(1, 30));
    o.lines.push_back(l);
  }
  if (card && o.paid) {
    // Estimate the order from the list prices; the builder prices it exactly.
    double estimate = 0;
    // A rough upper estimate for each quantity: 2 uses for a count card, or 400 for money, capped
    // at 300 for a stored-value card. When the 30% branch of ensureBalance skips the top-up, the
    // card may still hold less than the order.
    for (const LineOpts& l : o.lines) estimate += (card->count ? 2 : 400) * l.quantity;
    ensureBalance(*card, card->count ? estimate : std::min(estimate, 300.0), date, time);
  }
  const Order done = seed_.order(o);
  // Unpaid items are mostly settled when they are collected, by card or in cash.
  if (!o.paid && settled && rng_.chance(0.8)) {
    std::vector<int> ids;
    for (size_t i = 0; i < o.lines.size(); ++i)
      if (!o.lines[i].cancelled) ids.push_back(done.lineIds[i]);
    if (ids.empty()) return;
    ArrearsOpts a;
    a.lineIds = ids;
    a.date = laterDay;
    a.time = o.later->time();
    a.op = o.laterOp;
    a.window = rng_.chance(0.7) ? ArrearsWindow::HandOut : ArrearsWindow::Settlement;
    if (card && (card->count || rng_.chance(0.8))) {
      a.card = card->card;
      // A count card is topped up to the exact order total plus 100 before it pays; if its balance
      // is still short, nothing is collected.
      if (card->count) ensureBalance(*card, done.total + 100, laterDay, a.time);
      if (card->count && seed_.lookUp(card->card)->balance < done.total) return;
    }
    seed_.collectArrears(a);
  }
}

void History::goodsSale(const QDate& date, const QTime& time) {
  GoodsSaleOpts s;
  s.date = date;
  s.time = time;
  s.op = op();
  const Card* card = nullptr;
  // Only stored-value cards buy goods; when a count card is drawn, the sale falls through to a
  // walk-in with a generated name.
  if (!cards_.empty() && rng_.chance(0.5)) {
    const Card& c = rng_.pick(cards_);
    if (!c.count) card = &c;
  }
  if (card) {
    s.card = card->card;
  } else {
    s.name = personName(rng_);
    s.phone = phoneNumber(rng_);
  }
  s.lines.clear();
  const int n = rng_.between(1, 3);
  for (int i = 0; i < n; ++i) {
    SaleLineOpts l;
    l.code = rng_.pick(goods_);
    l.quantity = rng_.chance(0.85) ? 1 : 2;
    l.salesperson = rng_.pick(salespersons_);
    s.lines.push_back(l);
  }
  seed_.goodsSale(s);
}

void History::day(int index) {
  const QDate date = first_.addDays(index);
  // A shop opens with a tenth of its members on the first day; the rest join day by day.
  const long long firstDayMembers = size_.members / 10;
  int members =
      share(size_.members - firstDayMembers, index) + (index == 0 ? static_cast<int>(firstDayMembers) : 0);
  for (int i = 0; i < members; ++i) issueMember(date, timeOfDay(i, members));

  const int orders = share(size_.orders, index);
  for (int i = 0; i < orders; ++i) {
    // Lines per order: 1 to 4, 2.5 on average, steered at the end so the total is exact.
    static const std::vector<int> weights = {1, 1, 2, 2, 3, 3, 4, 4};
    int lines = rng_.pick(weights);
    const long long restOrders = ordersLeft_ - 1;
    lines =
        static_cast<int>(std::clamp<long long>(lines, linesLeft_ - 4 * restOrders, linesLeft_ - restOrders));
    intake(date, timeOfDay(i, orders), lines);
    --ordersLeft_;
    linesLeft_ -= lines;
  }
  for (int i = 0, n = share(size_.recharges, index); i < n; ++i) {
    const Card& c = rng_.pick(cards_);
    // The received amount is left unset here, unlike the top-ups in ensureBalance.
    seed_.recharge({c.card, c.count ? 20.0 : 500.0 * rng_.between(1, 4), std::nullopt,
                    rng_.pick(salespersons_), QString(), date, timeOfDay(i, n), op()});
  }
  for (int i = 0, n = share(size_.goodsSales, index); i < n; ++i) goodsSale(date, timeOfDay(i, n));
  for (int i = 0, n = share(size_.goodsStockIns, index); i < n; ++i) {
    const QString code = rng_.pick(goods_);
    // Reads the goods row back by its code, which ix_商品管理_商品编号 keeps fast while the other indexes
    // are dropped, and copies its name, unit, prices and remark into the stock-in.
    const auto r =
        rows(db_, QStringLiteral("select 商品名称, 单位, 进价, 售价, 备注1 from 商品管理 where 商品编号 = ?"),
             {code});
    seed_.goodsStockIn({code, r[0].value(0).toString(), r[0].value(1).toString(), r[0].value(2).toDouble(),
                        r[0].value(3).toDouble(), static_cast<double>(rng_.between(10, 60)),
                        QStringLiteral("补货"), date, op()});
  }
  for (int i = 0, n = share(size_.materialStockIns, index); i < n; ++i) {
    const auto& m = materials_[static_cast<size_t>(rng_.below(static_cast<int>(materials_.size())))];
    seed_.materialStockIn({m.first, m.second, static_cast<double>(rng_.between(3, 60)),
                           static_cast<double>(rng_.between(20, 100)), QStringLiteral("进货"), date, op()});
  }
  for (int i = 0, n = share(size_.materialIssues, index); i < n; ++i) {
    MaterialIssueOpts issue;
    issue.date = date;
    issue.time = timeOfDay(i, n);
    issue.op = op();
    issue.lines.clear();
    for (int k = 0, lines = rng_.between(1, 3); k < lines; ++k) {
      const auto& m = materials_[static_cast<size_t>(rng_.below(static_cast<int>(materials_.size())))];
      issue.lines.push_back(
          {m.first, m.second, static_cast<double>(rng_.between(1, 3)), QStringLiteral("店用")});
    }
    seed_.materialIssue(issue);
  }
  // Points given and redeemed now and then.
  if (!cards_.empty() && rng_.chance(0.3)) {
    const Card& c = rng_.pick(cards_);
    seed_.givePoints({c.card, static_cast<double>(rng_.between(5, 50)), QStringLiteral("店庆赠送"), date,
                      QTime(20, 0), QStringLiteral("0001")});
  }
  // Lost cards: the member gets a new card number and the old one is blocked.
  for (int i = 0, n = share(size_.replacements, index); i < n; ++i) {
    // Any card can be replaced, including one already replaced. The entry in cards_ is renamed in
    // place, so later orders and recharges use the new R number.
    Card& c = cards_[static_cast<size_t>(rng_.below(static_cast<int>(cards_.size())))];
    const QString fresh = QStringLiteral("R%1").arg(++replacementSerial_, 6, 10, QLatin1Char('0'));
    seed_.replaceCard({c.card, fresh, date, QTime(20, 30), QStringLiteral("0001")});
    c.card = fresh;
  }
}

void History::run() {
  // The line steering in day() counts down from these totals, so they must be set before the first
  // day.
  ordersLeft_ = size_.orders;
  linesLeft_ = size_.lines;
  {
    // The set-up is committed in one transaction, and each day in a transaction of its own, which
    // keeps the number of commits small.
    Transaction tx(db_);
    setUp();
    tx.commit();
  }
  QElapsedTimer clock;
  clock.start();
  for (int i = 0; i < days_; ++i) {
    Transaction tx(db_);
    day(i);
    tx.commit();
    // A progress line on stderr about every half year.
    if ((i + 1) % 183 == 0)
      std::fprintf(stderr, "  %s written (%lld s)\n", qPrintable(first_.addDays(i).toString(Qt::ISODate)),
                   clock.elapsed() / 1000);
  }
}

// Indexes the builders look rows up by while writing; every other index is dropped for the run
// and built again at the end, which is far quicker than keeping it up to date row by row.
const QStringList kLookupIndexes = {
    QStringLiteral("ix_收衣单_收衣单号"),   QStringLiteral("ix_收衣明细_id"),
    QStringLiteral("ix_收衣明细_流水号"),   QStringLiteral("ix_收衣明细_会员卡号"),
    QStringLiteral("ix_会员信息_会员卡号"), QStringLiteral("ix_会员类型_会员类型"),
    QStringLiteral("ix_挂失记录_旧卡号"),   QStringLiteral("ix_会员刷卡记录_会员卡号"),
    QStringLiteral("ix_充值记录_会员卡号"), QStringLiteral("ix_服装类型_服装类型"),
    QStringLiteral("ix_鞋牌_鞋牌"),         QStringLiteral("ix_商品管理_商品编号"),
    QStringLiteral("ix_商品销售记录_编号"), QStringLiteral("ix_商品销售记录_会员卡号"),
    QStringLiteral("ix_用料管理_名称"),     QStringLiteral("ix_用料支出记录_编号")};

// Drops the indexes no builder needs and returns the statements that make them again. Two
// working indexes serve the tag rules of the hand-out (open items on a tag, reserved tags).
QStringList dropBulkIndexes(const QSqlDatabase& db) {
  QStringList again;
  for (const auto& r : rows(db, QStringLiteral("select name, sql from sqlite_master where type = 'index' and "
                                               "sql is not null"))) {
    const QString name = r.value(0).toString();
    if (kLookupIndexes.contains(name)) continue;
    again << r.value(1).toString();
    exec(db, QStringLiteral("drop index \"%1\"").arg(name));
  }
  // These two indexes exist only while the history is written; restoreIndexes removes them again.
  exec(db, QStringLiteral("create index \"work_收衣明细_衣架_取走\" on \"收衣明细\"(\"衣架\", \"取走\")"));
  exec(db, QStringLiteral("create index \"work_鞋牌_状态\" on \"鞋牌\"(\"状态1\", \"状态2\")"));
  return again;
}

void restoreIndexes(const QSqlDatabase& db, const QStringList& again) {
  // Drops the two working indexes first, then recreates every saved index exactly as it was. This
  // runs after all rows are written, so each index is built once.
  exec(db, QStringLiteral("drop index \"work_收衣明细_衣架_取走\""));
  exec(db, QStringLiteral("drop index \"work_鞋牌_状态\""));
  for (const QString& sql : again) exec(db, sql);
}

// Every card's balance is the sum of its charges less what its uses took (refunds are negative
// uses). Returns the number of cards that disagree.
int checkBalances(const QSqlDatabase& db) {
  // For every member, reads the stored balance next to the sum of recharges minus the sum of swipe
  // totals, each defaulting to 0 when the card has no journal rows.
  const auto bad = rows(
      db,
      QStringLiteral("select m.会员卡号, m.卡内金额, "
                     "  coalesce((select sum(充值金额) from 充值记录 c where c.会员卡号 = m.会员卡号), 0) - "
                     "  coalesce((select sum(总金额) from 会员刷卡记录 s where s.会员卡号 = m.会员卡号), 0) "
                     "from 会员信息 m"));
  int n = 0;
  for (const auto& r : bad) {
    // The 0.005 tolerance absorbs floating-point rounding in the sums. Only the first five
    // disagreements are printed, but all of them are counted.
    if (std::abs(r.value(1).toDouble() - r.value(2).toDouble()) > 0.005) {
      if (n < 5)
        std::fprintf(stderr, "card %s holds %s, journals say %s\n", qPrintable(r.value(0).toString()),
                     qPrintable(r.value(1).toString()), qPrintable(r.value(2).toString()));
      ++n;
    }
  }
  return n;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  // The schema defaults to the file named by YL_INITIAL_SQL at build time, and the size defaults
  // to full.
  QString out, schema = QStringLiteral(YL_INITIAL_SQL), sizeName = QStringLiteral("full");
  bool check = false;
  const QStringList args = app.arguments();
  for (int i = 1; i < args.size(); ++i) {
    const QString& a = args[i];
    if (a == QLatin1String("--out") && i + 1 < args.size()) {
      out = args[++i];
    } else if (a == QLatin1String("--size") && i + 1 < args.size()) {
      sizeName = args[++i];
    } else if (a == QLatin1String("--schema") && i + 1 < args.size()) {
      schema = args[++i];
    } else if (a == QLatin1String("--check")) {
      check = true;
    } else {
      // An unknown argument, or an option missing its value, clears `out`, so the check below
      // prints the usage and exits with 2.
      out.clear();
      break;
    }
  }
  if (out.isEmpty() || (sizeName != QLatin1String("full") && sizeName != QLatin1String("small"))) {
    std::fprintf(stderr, "usage: make-history --out FILE [--size full|small] [--schema FILE] [--check]\n");
    return 2;
  }
  const Size& size = sizeName == QLatin1String("small") ? kSmall : kFull;
  // Writes to FILE.part and renames it only after success, so a failed run never leaves a
  // half-written FILE.
  const QString part = out + QStringLiteral(".part");
  QElapsedTimer timer;
  timer.start();
  int failures = 0;
  try {
    createDatabase(part, readTextFile(schema));
    {
      // Opened inside its own scope so that the QSqlDatabase handle is destroyed before
      // removeDatabase runs, as Qt needs for a named connection.
      QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("history"));
      db.setDatabaseName(part);
      if (!db.open()) throw DbError(db.lastError().text());
      // Speed while writing only: the file is thrown away if the run fails.
      exec(db, QStringLiteral("PRAGMA journal_mode=OFF"));
      exec(db, QStringLiteral("PRAGMA synchronous=OFF"));
      // A negative cache_size is in KiB, so this gives about 256 MiB of page cache.
      exec(db, QStringLiteral("PRAGMA cache_size=-262144"));
      exec(db, QStringLiteral("PRAGMA temp_store=MEMORY"));
      const QStringList indexes = dropBulkIndexes(db);
      {
        // History is destroyed before the indexes are rebuilt, so rebuilding only starts after all
        // of its writes are done.
        History h(db, size);
        h.run();
      }
      restoreIndexes(db, indexes);
      // Puts the usual journal and sync settings back before ANALYZE, so the finished file is left
      // in normal mode with fresh planner statistics.
      exec(db, QStringLiteral("PRAGMA journal_mode=DELETE"));
      exec(db, QStringLiteral("PRAGMA synchronous=FULL"));
      exec(db, QStringLiteral("ANALYZE"));
      // Without --check, failures stays 0 and the exit depends only on the build.
      if (check) failures = checkBalances(db);
      std::fprintf(stderr, "%lld orders, %lld lines, %lld members\n",
                   value(db, QStringLiteral("select count(*) from 收衣单")).toLongLong(),
                   value(db, QStringLiteral("select count(*) from 收衣明细")).toLongLong(),
                   value(db, QStringLiteral("select count(*) from 会员信息")).toLongLong());
      db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("history"));
  } catch (const DbError& e) {
    std::fprintf(stderr, "make-history: %s\n", qPrintable(e.text()));
    // On either kind of error the partial file is removed and the program exits with 1.
    QFile::remove(part);
    return 1;
  } catch (const SeedError& e) {
    std::fprintf(stderr, "make-history: %s\n", e.what());
    QFile::remove(part);
    return 1;
  }
  // Any existing FILE is removed first, because QFile::rename does not overwrite its target.
  QFile::remove(out);
  if (!QFile::rename(part, out)) {
    std::fprintf(stderr, "make-history: cannot write %s\n", qPrintable(out));
    return 1;
  }
  // Prints the size in whole MB, since the division is on integers.
  std::fprintf(stderr, "%s: %lld MB in %.1f s\n", qPrintable(out), QFileInfo(out).size() / (1024 * 1024),
               timer.elapsed() / 1000.0);
  // Disagreeing balances make the exit 1 even though the finished file has already been renamed
  // into place.
  if (failures) {
    std::fprintf(stderr, "make-history: %d cards disagree with their journals\n", failures);
    return 1;
  }
  return 0;
}
