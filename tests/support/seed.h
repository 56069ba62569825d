#pragma once
// Seed builders: write shop rows exactly as the program's windows write them, so a test (or the
// five-year history of the benchmarks) starts from data the windows could have produced.
//
//   Seed seed(db);
//   seed.member({.card = "V001", .balance = 100});
//   auto order = seed.order({.card = "V001", .lines = {{.item = "剪发"}}});
//
// Each builder writes the rows and journals of one window action: a card issue writes the
// member with its 充值记录 and 收款记录, an intake order its 收衣单, lines, card debit, points
// and journals. Each builder writes all of its rows or none: in a transaction of its own, or in
// the caller's when one is open (wrap many builders in one Transaction for speed). An
// arrangement the window would refuse (a lost card, a count card short of uses, an item at the
// factory handed out) throws SeedError and writes nothing. Statements are prepared once per Seed
// and reused. Dates are stored "yyyy-MM-dd", times "HH:mm:ss", entry stamps "yyyy-M-d H:m:s".
#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QTime>
#include <QVariant>
#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

#include "core/sql.h"

namespace yl::seed {

// The member type that marks a count card (uses instead of money).
inline const QString kCountType = QStringLiteral("计次会员");

// What a builder stamps on its rows: the business date, the time of day and the operator.
inline QDate defaultDate() {
  return QDate(2026, 12, 12);
}
inline QTime defaultTime() {
  return QTime(10, 30, 0);
}

// A refusal the window would have given: the arrangement asked for cannot be produced.
class SeedError : public std::logic_error {
 public:
  using std::logic_error::logic_error;
};

// ---- members --------------------------------------------------------------------------------

struct MemberTypeOpts {
  QString name = QStringLiteral("普通会员");
  double discount = 10;       // intake discount in tenths
  double goodsDiscount = 10;  // goods discount in tenths
};

struct MemberOpts {
  QString card = QStringLiteral("V001");
  QString name = QStringLiteral("张三");
  QString phone = QStringLiteral("13800000000");
  double balance = 0;                // first charge: yuan, or uses on a count card
  std::optional<double> received{};  // cash taken at issue; default the balance
  double points = 0;                 // points given after the issue (a 赠送积分 row when journals are on)
  std::optional<double> discount{};  // default: the type's discount (10 for a new type)
  std::optional<double> goodsDiscount{};  // default: the type's goods discount
  QString type{};                         // empty: 计次会员 for a count card, otherwise 普通会员
  bool countCard = false;  // a count card: type 计次会员, both discounts 10, balance in uses
  QString password{};
  QString address{};
  QString idCard{};
  QString referrer{};  // referrer's card: gets the 贡献积分 of 会员参数 and a 介绍会员 row
  QString salesperson{};
  bool journals = true;  // false: the member row alone, as the member import writes it
  QDate date = defaultDate();
  QTime time = defaultTime();
  QString op = QStringLiteral("0001");
};

struct Member {
  QString card{};
  QString name{};
  QString phone{};
  QString type{};
  double balance = 0;
  double points = 0;
  double discount = 10;
  double goodsDiscount = 10;
  bool countCard() const { return type == kCountType; }
};

struct RechargeOpts {
  QString card = QStringLiteral("V001");
  double amount = 100;               // added to 卡内金额 (uses on a count card)
  std::optional<double> received{};  // cash taken; default the amount
  QString salesperson{};
  QString remark{};
  QDate date = defaultDate();
  QTime time = defaultTime();
  QString op = QStringLiteral("0001");
};

struct ReplaceCardOpts {
  QString oldCard = QStringLiteral("V001");
  QString newCard = QStringLiteral("V001B");
  QDate date = defaultDate();
  QTime time = defaultTime();
  QString op = QStringLiteral("0001");
};

struct PointsOpts {
  QString card = QStringLiteral("V001");
  double points = 10;  // negative for a redemption
  QString remark{};    // default the reason word
  QDate date = defaultDate();
  QTime time = defaultTime();
  QString op = QStringLiteral("0001");
};

// ---- catalogue, staff, tags, operators ------------------------------------------------------

struct PriceItemOpts {
  QString name = QStringLiteral("修眉");  // 服装类型
  QString code{};                         // 编号; default: the next free number
  double price = 30;
  QString category{};  // 服务项目 (the new-item window writes it empty)
  QString pinyin{};    // 类型拼音
  QString categoryPinyin{};
  bool countable = true;  // 支持计次 '是' / '不支持'
  double usesPerPiece = 1;
  bool discounted = true;  // 享受折扣
  double techStored = 0;   // 储值消费技师提成 per piece
  double assistStored = 0;
  double techCount = 0;  // 计次消费技师提成 per piece
  double assistCount = 0;
};

struct StaffOpts {
  QString name = QStringLiteral("王师傅");
  double storedPercent = 0;
  double countPercent = 0;  // the staff forms write 0
};

enum class TagState { Free, Reserved, Occupied };

struct TagOpts {
  QString tag = QStringLiteral("A001");
  TagState state = TagState::Free;
};

struct TagBatchOpts {
  QString prefix{};
  QString start = QStringLiteral("001");  // its width is the least width of every number
  int count = 10;
  QString suffix{};
};

struct OperatorOpts {
  QString code = QStringLiteral("0002");
  QString name = QStringLiteral("收银员");
  QString password{};
  bool allPermissions = true;  // flags 1..35 (36..40 stay as the initialisation wrote them)
};

// ---- orders -----------------------------------------------------------------------------------

enum class Factory { None, Sent, Returned };

struct LineOpts {
  QString item = QStringLiteral("剪发");  // 服装类型, looked up in the price list
  std::optional<double> price{};          // 折前价格, or uses per piece on a count card
  std::optional<double> discount{};       // default: the member's 折扣 (10 for walk-ins and count cards)
  double quantity = 1;
  QString category = QStringLiteral("无");  // 服务项目 as the add-line writes an empty one
  QString colour{};
  QString brand{};
  QString remark{};  // 备注; also gives the receipt line 打印
  QString accessory{};
  QString tag{};  // 衣架
  QString salesperson{};
  QString technician{};
  QString assistant{};
  QString photo{};
  std::optional<double> points{};               // default PointsForAmount of the line total
  std::optional<double> techCommission{};       // default quantity x the price-list rate
  std::optional<double> assistantCommission{};  // likewise
  // What happened to the item after the intake (all on the order's `later` date):
  Factory factory = Factory::None;
  bool occupyTag = false;  // the hand-out window put the item on its tag (鞋牌 occupied)
  QString storage{};       // 存放位置 typed at the hand-out window
  bool handedOut = false;
  bool cancelled = false;
};

struct OrderOpts {
  QString card{};                                 // member card; empty for a walk-in
  QString name = QStringLiteral("李四");          // walk-in name (members: the card's name)
  QString phone = QStringLiteral("13900000000");  // walk-in phone
  bool paid = true;
  std::vector<LineOpts> lines = {LineOpts{}};
  QDate date = defaultDate();  // entry date of every row
  QTime time = defaultTime();
  QString op = QStringLiteral("0001");
  std::optional<QDateTime> now{};  // the clock (serial day, stamps); default date + time
  QDate pickup{};                  // 预计取衣时间; default the entry date
  std::optional<double> topUp{};   // cash added to a short stored-value card; default the shortfall
  bool overdraft = false;          // 透支 "是": the card may go below zero
  // Hand-out, factory and cancellation of the lines happen at this moment (default: the intake).
  std::optional<QDateTime> later{};
  QString laterOp{};  // default the intake's operator
};

struct Order {
  int number = 0;              // 收衣单号
  QString serial{};            // 流水号
  std::vector<int> lineIds{};  // 收衣明细.id in line order
  double total = 0;            // yuan, or uses on a count card
  double points = 0;
  double topUp = 0;
  double balanceAfter = 0;  // 备注5 as written
  QString card{};
};

struct HandOutOpts {
  std::vector<int> lineIds{};
  QDate date = defaultDate();
  QTime time = defaultTime();
  QString op = QStringLiteral("0001");
};

struct FactoryOpts {
  std::vector<int> lineIds{};
  QDateTime now = QDateTime(defaultDate(), defaultTime());  // batch code of a send
};

struct CancelOpts {
  std::vector<int> lineIds{};
  QDateTime now = QDateTime(defaultDate(), defaultTime());
  QString op = QStringLiteral("0001");
};

enum class ArrearsWindow { HandOut, Settlement };

struct ArrearsOpts {
  std::vector<int> lineIds{};  // unpaid lines of one kind (money or uses)
  QString card{};              // paying card; empty pays cash
  ArrearsWindow window = ArrearsWindow::HandOut;
  std::optional<double> topUp{};  // cash added to a short stored-value card; default the shortfall
  bool overdraft = false;
  QDate date = defaultDate();
  QTime time = defaultTime();
  QString op = QStringLiteral("0001");
};

// ---- goods and materials ----------------------------------------------------------------------

struct GoodsOpts {
  QString code = QStringLiteral("G001");
  QString name = QStringLiteral("洗发水");
  QString unit = QStringLiteral("瓶");
  double cost = 20;
  double price = 35;
  double quantity = 10;
  QString remark{};
  QDate date = defaultDate();
  QString op = QStringLiteral("0001");
};

struct SaleLineOpts {
  QString code = QStringLiteral("G001");
  double quantity = 1;
  std::optional<double> price{};  // default 商品管理.售价
  QString salesperson{};
};

struct GoodsSaleOpts {
  QString card{};                         // member card (stored value); empty for a walk-in
  QString name = QStringLiteral("李四");  // walk-in name
  QString phone{};                        // customer phone (members: the card's phone)
  std::vector<SaleLineOpts> lines = {SaleLineOpts{}};
  std::optional<double> discount{};  // default the member's 商品折扣, 10 for a walk-in
  std::optional<double> topUp{};
  bool overdraft = false;
  QDate date = defaultDate();
  QTime time = defaultTime();
  QString op = QStringLiteral("0001");
};

struct GoodsSale {
  QString number{};       // 编号, ten digits
  double total = 0;       // 合计金额
  double discounted = 0;  // 折后金额
  double points = 0;
  double topUp = 0;
};

struct MaterialOpts {
  QString name = QStringLiteral("染发膏");
  QString unit = QStringLiteral("支");
  double cost = 15;
  double quantity = 20;
  QString remark{};
  QDate date = defaultDate();
  QString op = QStringLiteral("0001");
};

struct IssueLineOpts {
  QString name = QStringLiteral("染发膏");
  QString unit = QStringLiteral("支");
  double quantity = 1;
  QString remark{};
};

struct MaterialIssueOpts {
  std::vector<IssueLineOpts> lines = {IssueLineOpts{}};
  QDate date = defaultDate();
  QTime time = defaultTime();
  QString op = QStringLiteral("0001");
};

// ---------------------------------------------------------------------------------------------

class Seed {
 public:
  explicit Seed(const QSqlDatabase& db);
  ~Seed();
  Seed(const Seed&) = delete;
  Seed& operator=(const Seed&) = delete;

  // Members and cards
  void memberType(const MemberTypeOpts& o);
  Member member(const MemberOpts& o);  // card issue
  Member countCard(MemberOpts o);      // the same with countCard set
  void recharge(const RechargeOpts& o);
  void replaceCard(const ReplaceCardOpts& o);  // loss and replacement
  void givePoints(const PointsOpts& o);        // 赠送积分, or 兑换积分 when negative
  void pointsRatio(double yuanPerPoint, double usesPerPoint, double referrerPoints = 10, int mode = 1);

  // Catalogue, staff, tags, operators
  int priceItem(const PriceItemOpts& o);  // returns the row's id
  void technician(const StaffOpts& o);
  void assistant(const StaffOpts& o);
  void salesperson(const QString& name);
  void tag(const TagOpts& o);
  QStringList tags(const TagBatchOpts& o);
  void operatorRow(const OperatorOpts& o);
  void allowArrears(bool allowed);

  // Orders and what follows them
  Order order(const OrderOpts& o);
  void handOut(const HandOutOpts& o);
  void sendToFactory(const FactoryOpts& o);
  void returnFromFactory(const FactoryOpts& o);
  void occupyTag(int lineId, const QString& tag);
  void cancel(const CancelOpts& o);
  void collectArrears(const ArrearsOpts& o);

  // Goods and materials
  void goods(const GoodsOpts& o);         // new goods item with its first stock-in
  void goodsStockIn(const GoodsOpts& o);  // stock-in of an existing code
  GoodsSale goodsSale(const GoodsSaleOpts& o);
  void material(const MaterialOpts& o);  // new material with its first stock-in
  void materialStockIn(const MaterialOpts& o);
  QString materialIssue(const MaterialIssueOpts& o);  // returns the issue's 编号

  // The card's row as it stands now; nullopt for a card number not in 会员信息.
  std::optional<Member> lookUp(const QString& card) { return findMember(card); }

  // The points of an amount as the intake computes them (会员参数, read when the Seed is made
  // and after pointsRatio).
  double pointsFor(double amount, bool countCard) const;
  const QSqlDatabase& db() const { return db_; }

 private:
  struct ItemRate;
  struct LineRow;
  QSqlQuery& prepared(const QString& sql);
  int run(const QString& sql, const QVariantList& values);
  int run(const BoundQuery& q) { return run(q.sql, q.values); }
  QVariant scalar(const QString& sql, const QVariantList& values);
  std::optional<Member> findMember(const QString& card);
  const ItemRate* itemRate(const QString& item);
  void readParameters();
  void cashTopUp(const QString& card, const QString& name, double amount, const QDate& date,
                 const QTime& time, const QString& op);
  void pointsRow(const QString& card, const QString& name, double points, const QString& reason,
                 const QString& remark, const QDate& date, const QTime& time, const QString& op);
  void releaseTag(const QString& tag);
  LineRow lineRow(int id);
  int nextNumber(const QString& sql);
  QString nextSerial(const QDate& day);
  QString nextDocument(const QString& table);

  QSqlDatabase db_;
  QHash<QString, QSqlQuery> queries_;
  QHash<QString, std::shared_ptr<ItemRate>> items_;
  double ratio_ = 1, countRatio_ = 1, referrerPoints_ = 10;
  int mode_ = 1;
};

}  // namespace yl::seed
