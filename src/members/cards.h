#pragma once
// Issuing a member card and charging one: the rows a save writes, the automatic type choice
// of a recharge, the SMS texts and the two receipts. Plain functions, so each rule is tested
// from tables without a window; the windows (xinkafafangfrm, chongzhifrm) read the fields,
// open the one transaction and call these.
#include <QDate>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QTime>
#include <QVariant>
#include <optional>
#include <stdexcept>
#include <vector>

#include "core/sql.h"

namespace yl {

class Report;
class Transaction;
struct SlipTemplate;

// One 充值记录 row, as the card issue, the recharge and the cash a card lacks at a payment write it.
// A field left unset is written as NULL; 新卡 is false unless the row opens a new card.
struct RechargeEntry {
  QVariant newCard = false;   // 新卡
  QVariant card = {};         // 会员卡号
  QVariant name = {};         // 姓名
  QVariant date = {};         // 日期 "yyyy-MM-dd"
  QVariant amount = {};       // 充值金额: money, or uses on a count card
  QVariant op = {};           // 经手人
  QVariant salesperson = {};  // 业务员
  QVariant received = {};     // 实收金额
  QVariant time = {};         // 时间 "HH:mm:ss"
  QVariant remark = {};       // 备注
};
// The insert of a new member: 地址, 会员类型, 折扣, 商品折扣, 会员卡号, 密码, 会员姓名, 身份证号,
// 联系电话, 卡内金额, 起用日期, 介绍人 (inline, as the test shop's seed writes members with it).
inline QString newMemberSql() {
  return QStringLiteral(
      "insert into 会员信息 (地址, 会员类型, 折扣, 商品折扣, 会员卡号, 密码, 会员姓名, 身份证号, "
      "联系电话, 卡内金额, 起用日期, 介绍人) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
}

// Inline, as the test shop's seed (core only) writes the same rows.
inline BoundQuery rechargeRow(const RechargeEntry& e) {
  return {QStringLiteral(
              "insert into 充值记录 (新卡, 会员卡号, 姓名, 日期, 充值金额, 经手人, 业务员, 实收金额, 时间, "
              "备注) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
          {e.newCard, e.card, e.name, e.date, e.amount, e.op, e.salesperson, e.received, e.time, e.remark}};
}

// The member type of count cards: 卡内金额 holds uses, the discounts are always 10.
QString countCardType();
bool isCountCardType(const QString& type);
// The refusal of 计次会员 for a stored-value member: its yuan would be read as uses.
QString countTypeForStoredValueText();

// ---- card issue ----------------------------------------------------------------------

// Points a referrer earns for a new member (会员参数.贡献积分); 0 when the row or the value
// is missing or not a number.
double contributionPoints(const QSqlDatabase& db);

// The card numbers a referrer text stands for: the member's card when the text is a card
// number (letter case ignored), else the members whose phone it is (in the order they were entered; empty
// when none).
struct ReferrerMatch {
  bool byCard = false;
  QStringList cards;
};
ReferrerMatch findReferrer(const QSqlDatabase& db, const QString& text);

struct NewCard {
  QDate date;  // the business date: 起用日期 and the date of every row
  QTime time;
  QString operatorCode;
  QString card, name, idNumber, phone, address, type, password, salesperson;
  QString referrer;  // a card number, or empty
  double discount = 10;
  double goodsDiscount = 10;
  double charge = 0;    // money or uses put on the card
  double received = 0;  // cash taken
};

// Writes a new card inside the caller's transaction: the referrer's points with their
// "介绍会员" journal row, the member, the takings row (实收金额, "充值") and the charge row
// (新卡). The number is checked again first: CardRefused (Lost or Taken) when it was reported
// lost or given to a member since the window checked it, before anything is written. Throws
// DbError, also when the referrer is no longer a member.
void issueCard(const QSqlDatabase& db, Transaction& tx, const NewCard& c, double contribution);

// ---- recharge ------------------------------------------------------------------------

// A member type as the automatic choice reads it.
struct TypeRow {
  QString type;
  QString discount;  // 折扣 as shown
};
// Every member type by discount, highest first; types of equal discount in the order they
// were entered.
std::vector<TypeRow> typesByDiscount(const QSqlDatabase& db);

// The type and discount a stored-value recharge of `amount` suggests: type names are read
// as amounts ("500" applies from 500 on); walking the types in the order given, each whose
// number is at most the amount is taken, so the last of them wins. The walk stops at the
// first type whose name is not a number; nothing is chosen when the amount is not a number
// or no type qualifies before the walk stops.
std::optional<TypeRow> PickTypeByAmount(const std::vector<TypeRow>& types, const QString& amount);

struct RechargeInput {
  QString card;
  QDate date;
  QTime time;
  QString operatorCode;
  bool countCard = false;  // the kind of the card as it was loaded: the amount is in its unit
  QString type;            // the type chosen on screen (stored-value cards)
  double discount = 10;    // the discount chosen on screen (stored-value cards)
  double amount = 0;       // money or uses added
  double received = 0;     // cash taken
  QString salesperson;
  QString remark;
};

struct RechargeDone {
  QString card;  // as the member's card is written (the swipe may differ in letter case)
  QString name;
  QString phone;
  bool countCard = false;
  QString type;  // the member's type after the charge
  double before = 0;
  double after = 0;
  double points = 0;
};

// Why a card was refused at the save: it is not (or no longer) a member's, or it has been
// reported lost or replaced since it was loaded; for a new card, that a member has it now.
class CardRefused : public std::runtime_error {
 public:
  enum Reason { Unknown, Lost, Taken };
  explicit CardRefused(Reason r) : std::runtime_error("card refused"), reason(r) {}
  Reason reason;
};

// Charges a card inside the caller's transaction: re-reads the member, raises 卡内金额, sets
// the type and discount (a count card keeps 计次会员 and 10, whatever the screen said), and
// writes the charge row and the takings row. Throws CardRefused before writing anything for
// a card that is unknown or lost, DataChanged for a card no longer of the kind loaded, and
// DbError for a stored-value card given 计次会员 or when a statement fails.
RechargeDone rechargeCard(const QSqlDatabase& db, Transaction& tx, const RechargeInput& in);

// ---- texts ---------------------------------------------------------------------------

// The SMS bodies (before the footer) after a card issue and after a recharge.
QString issueSmsBody(const QString& name, const QString& card, const QDate& today, const QString& charge,
                     double balance, double points, bool countCard);
QString rechargeSmsBody(const QString& name, const QString& card, const QDate& today, const QString& amount,
                        double balance, double points, bool countCard);

// What the new-member receipt shows.
struct NewCardSlip {
  QString shop;  // the shop name of the settings file
  QDate date;
  QString card, name, phone, type, discount, goodsDiscount, charge, received;
};
Report newCardSlip(const SlipTemplate& t, const NewCardSlip& s);

// What the recharge receipt shows.
struct RechargeSlip {
  QString shop;
  QDate date;
  QString card, name, type, before, amount, received, after;
};
Report rechargeSlip(const SlipTemplate& t, const RechargeSlip& s);

// ---- the windows' reads -----------------------------------------------------------------

// Every address members gave, once, sorted: the card issue's address box.
BoundQuery knownAddresses();
// Every member row of a card, oldest first: the recharge reads the first.
BoundQuery memberRowsByCard(const QString& card);
// The recharge's finder: members whose card, name or phone contains the typed text
// (`pattern` from QueryFilter::containsPattern), by card and name.
BoundQuery rechargeFinder(const QString& pattern);
// Every member of a phone number, oldest first: the referrer picker.
BoundQuery membersByPhone(const QString& phone);

}  // namespace yl
