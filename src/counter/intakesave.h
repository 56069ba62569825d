#pragma once
// Saving an intake order: the checks of the lines, and every row the order writes, in one
// transaction the window owns. Plain functions, so each rule is tested from tables; the window
// (Tshouyi::BitBtn1Click) reads its fields, asks its questions and calls these.
#include <QDate>
#include <QDateTime>
#include <QString>
#include <optional>

#include "core/sql.h"
#include "counter/orderlines.h"

namespace yl {

class App;
class Transaction;
struct CardPaymentPlan;

// Lines with an item get "0" in empty 积分, 技师提成 and 助理提成 cells. Then every line must
// have its cells 2, 5, 6, 7, 8, 9 and 15 all empty or all filled, blanks counting as empty:
// returns the first line that has not (-1 when every line is whole). Only whole lines are
// totalled, credited and written.
int completeLines(OrderLines& lines);

// True when one of the first eleven lines names an item (an order with nothing in them is
// empty, whatever lies below).
bool hasLines(const OrderLines& lines);

// The order total: the sum of the totals of the whole lines, each in whole fen for money
// (uses on a count card as written); nullopt when one of them is no number or the sum is
// beyond what the program stores. This one figure is debited, journalled, stored in 备注4,
// printed and texted.
std::optional<double> orderTotal(const OrderLines& lines, bool countCard);

// The first number cell of a line to be saved that is no number (a grid edit such as "1.2.3"
// or "."), found before the save asks or takes anything; nullopt when every one parses. The
// unit price of a count-card order is not saved and not checked. A discount outside
// 0 < d <= 10 is refused with kDiscountRangeText.
struct BadNumberCell {
  int line = -1;  // index into the lines
  LineCol col = LineCol::Item;
  QString message;  // "第N行的“…”不是正确的数字！"
};
std::optional<BadNumberCell> firstBadNumber(const OrderLines& lines, bool countCard);

// The points of the order: the sum of the points of the lines saved (those with an item and a
// total), so that points of deleted or edited lines are never given.
double orderPoints(const OrderLines& lines);

// Everything one intake order writes, read from the window once the checks passed.
struct IntakeOrder {
  bool member = false;
  bool paidNow = true;
  QString card;        // the member's card as 会员信息 writes it; empty for a walk-in
  QString memberType;  // the card's type (计次会员 for a count card)
  bool countCard = false;
  QString name, phone;  // the member's, or the walk-in's as typed
  QString walkInName;   // trimmed, for the takings row
  double total = 0;     // yuan, or uses on a count card
  QDate entryDate;
  QDate pickupDate;
  QDateTime now;  // the clock: serial day, 备注1 stamp, time of day
  QString op;
  long long number = 0;  // 收衣单号
  QString serial;        // 流水号
  const OrderLines* lines = nullptr;
};

// The order's head row: 收衣单号, 收衣经手人 (inline, as the test shop's seed writes it too).
inline BoundQuery orderHeadRow(const QVariant& number, const QVariant& op) {
  return {QStringLiteral("insert into 收衣单 (收衣单号, 收衣经手人) values (?, ?)"), {number, op}};
}

// Writes the order inside the caller's transaction, in this order: the points and their
// journal row (member), the cash top-up, 收衣单, the lines, the card debit and its swipe row
// (member paid now), the cash takings row (walk-in paid now), and the release of every
// reserved tag. `balanceAfter` is what 备注5 holds on every line. Returns the number of lines
// written.
int writeIntakeOrder(App& app, Transaction& tx, const IntakeOrder& o, const CardPaymentPlan& plan,
                     double balanceAfter);
// The id each line written gets: the largest 收衣明细.id + 1 (1 for the first line).
BoundQuery nextLineId();
// The save's writes, each statement once (the timing tool steps them too): the points earned
// and their journal row, the order row, line `index` of the order as row `id` of 收衣明细
// (throws DbError for a cell that is no number), and a walk-in's cash takings row.
BoundQuery earnedPoints(const IntakeOrder& o, double points);
BoundQuery earnedPointsJournal(const IntakeOrder& o, double points);
BoundQuery orderRow(const IntakeOrder& o);
BoundQuery orderLineRow(const IntakeOrder& o, int index, long long id, double balanceAfter);
// The statement of one line of 收衣明细, its 45 values bound in the order of its columns; the
// test shop writes its order lines with it too.
inline QString orderLineInsertSql() {
  return QStringLiteral(
      "insert into 收衣明细 (技师, 技师提成, 助理, 助理提成, 次数, 总次数, 会员类型, 优惠, "
      "备注2, 付款卡号, "
      "付款姓名, 备注4, 备注5, 备注1, 照片, 撤单标志, 打印序号, 打印, 流水号, 总折前价格, "
      "顾客类型, 折前价格, "
      "折扣, 数量, 总价格, 附件, id, 业务员, 取走, 预计取衣时间, 衣架, 收衣单号, 会员卡号, "
      "顾客姓名, 联系电话, "
      "服装类型, 品牌, 服装颜色, 服务项目, 价格, 备注, 收衣日期, 收衣时间, 收衣经手人, "
      "付款情况) values "
      "(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
      "?, ?, ?, ?, ?, ?, ?, "
      "?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
}
BoundQuery walkInTakingsRow(const IntakeOrder& o);

// The consumption text of a member's card payment (money or uses) and of a walk-in's cash
// payment, before the SMS footer.
QString memberSmsBody(const QString& name, const QString& card, const QDateTime& now, const QString& total,
                      const QString& balance, const QString& points, bool countCard);
QString walkInSmsBody(const QString& name, const QDate& today, const QString& total);

}  // namespace yl
