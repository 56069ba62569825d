/*
 * Checks and writes one intake order. The checks (completeLines, firstBadNumber, hasLines) and the
 * sums (orderTotal, orderPoints) share a single rule through filledCells: a line is totalled,
 * credited and written only when all seven cells of kWholeLine hold something other than blanks.
 * Each statement builder returns a BoundQuery. writeIntakeOrder runs them inside the caller's
 * transaction in a fixed order: points and their journal row, cash top-up, order head, each whole
 * line with the next free id, card debit, walk-in takings, tag release. The SMS helpers only join
 * figures the caller has already formatted.
 */
#include "counter/intakesave.h"

#include "core/dates.h"
#include "core/numbers.h"
#include "core/sql.h"
#include "counter/cardpayment.h"
#include "counter/tags.h"
#include "members/points.h"
#include "platform/app.h"

namespace yl {

namespace {

// The columns a whole line has filled, and an empty line has empty.
constexpr LineCol kWholeLine[] = {LineCol::Item,     LineCol::Price, LineCol::Discount, LineCol::UnitPrice,
                                  LineCol::Quantity, LineCol::Total, LineCol::Points};

// How many of those cells hold something other than blanks. The check, the total, the points
// and the write all count by it, so a cell the grid shows blank (" " typed or pasted) never
// makes a line charged but not stored.
int filledCells(const OrderLine& l) {
  int filled = 0;
  for (LineCol c : kWholeLine)
    if (!l[c].trimmed().isEmpty()) ++filled;
  return filled;
}

bool written(const OrderLine& l) {
  // Whole means all seven cells are filled. Example: item, price, discount, unit price, quantity
  // and total typed, points " " gives 6 of 7, so the line is not whole. completeLines avoids that
  // case for lines with an item by putting "0" into the points cell first.
  return filledCells(l) == static_cast<int>(std::size(kWholeLine));
}

QString badNumberText(int lineNo, const QString& cell) {
  return QStringLiteral("第%1行的“%2”不是正确的数字！").arg(lineNo).arg(cell);
}

// A number cell of a line about to be written; the save stops before anything is kept when it
// is no number.
double number(const OrderLine& l, LineCol c, int lineNo) {
  const QString t = l[c].trimmed();
  // An empty cell is written as 0 rather than refused. This matters for the commission cells,
  // which are not among the seven whole-line cells.
  if (t.isEmpty()) return 0;
  if (const auto v = parseNumber(t)) return *v;
  // The throw happens inside the caller's transaction, so none of the order's rows are kept.
  throw DbError(badNumberText(lineNo, t));
}

}  // namespace

int completeLines(OrderLines& lines) {
  for (int i = 0; i < lines.size(); ++i) {
    OrderLine& l = lines[i];
    // The defaults go only into lines that name an item. A fully blank line therefore keeps 0
    // filled cells and is skipped rather than reported.
    if (!l[LineCol::Item].trimmed().isEmpty())
      for (LineCol c : {LineCol::Points, LineCol::TechCommission, LineCol::AssistantCommission})
        if (l[c].trimmed().isEmpty()) l[c] = QStringLiteral("0");
    const int filled = filledCells(l);
    // 0 filled cells is an empty line and is accepted; a part-filled line stops the scan. Example:
    // index 2 with only an item and a price returns 2, an index into lines rather than the 1-based
    // row shown in messages.
    if (filled != 0 && !written(l)) return i;
  }
  return -1;
}

std::optional<BadNumberCell> firstBadNumber(const OrderLines& lines, bool countCard) {
  for (int i = 0; i < lines.size(); ++i) {
    const OrderLine& l = lines[i];
    if (!written(l)) continue;
    for (LineCol c :
         {LineCol::Price, LineCol::Discount, LineCol::UnitPrice, LineCol::Quantity, LineCol::Total,
          LineCol::Points, LineCol::TechCommission, LineCol::AssistantCommission}) {
      // A count-card line stores 0 as its unit price (see orderLineRow), so the cell is never
      // parsed there.
      if (c == LineCol::UnitPrice && countCard) continue;
      const QString t = l[c].trimmed();
      if (!t.isEmpty() && !parseNumber(t)) return BadNumberCell{i, c, badNumberText(i + 1, t)};
    }
    // This runs after the number loop, so a discount that is no number has already been reported
    // with the number message. Only a parsable discount outside the range reaches
    // kDiscountRangeText.
    if (!parseDiscount(l[LineCol::Discount])) return BadNumberCell{i, LineCol::Discount, kDiscountRangeText};
  }
  return std::nullopt;
}

bool hasLines(const OrderLines& lines) {
  // Only the first eleven rows decide whether the order has any lines.
  for (int i = 0; i < 11 && i < lines.size(); ++i)
    if (!lines[i][LineCol::Item].trimmed().isEmpty()) return true;
  return false;
}

std::optional<double> orderTotal(const OrderLines& lines, bool countCard) {
  double sum = 0;
  for (int i = 0; i < lines.size(); ++i) {
    if (!written(lines[i])) continue;
    const QString t = lines[i][LineCol::Total].trimmed();
    const auto v = parseNumber(t);
    if (!v) return std::nullopt;
    // Money lines are rounded to fen before they are added, the same rounding orderLineRow applies
    // to each stored 总价格. The sum therefore equals the stored lines.
    sum += countCard ? *v : roundMoney(*v);
  }
  // A sum of whole fen: rounding only takes off the binary residue.
  const double total = countCard ? asShown(sum) : roundMoney(sum);
  // An out-of-range sum is treated like a cell that is no number: the caller gets no total.
  if (!inNumberRange(total)) return std::nullopt;
  return total;
}

double orderPoints(const OrderLines& lines) {
  double sum = 0;
  for (int i = 0; i < lines.size(); ++i)
    if (written(lines[i])) sum += parseNumber(lines[i][LineCol::Points]).value_or(0);
  return asShown(sum);
}

BoundQuery nextLineId() {
  // coalesce gives 1 when the table is empty. The query is run again for each line inside
  // writeIntakeOrder's loop, so each insert sees the id of the previous one.
  return {QStringLiteral("select coalesce(max(id), 0) + 1 from 收衣明细"), {}};
}

BoundQuery orderRow(const IntakeOrder& o) {
  return orderHeadRow(o.number, o.op);
}

BoundQuery orderLineRow(const IntakeOrder& o, int index, long long id, double balanceAfter) {
  const OrderLine& l = (*o.lines)[index];
  const int lineNo = index + 1;
  const QString date = isoDate(o.entryDate);
  const QString time = timeText(o.now.time());
  // Unpaid orders leave both payer fields empty. A paid walk-in records 现金 as the card and the
  // typed walk-in name.
  const QString payerCard = !o.paidNow ? QString() : o.member ? o.card : QStringLiteral("现金");
  const QString payerName = !o.paidNow ? QString() : o.member ? o.name.trimmed() : o.walkInName;
  const QString kind = o.member ? QStringLiteral("会员") : QStringLiteral("散客");
  // The count-card treatment applies only to members: a walk-in is always priced in money,
  // whatever countCard holds.
  const bool count = o.member && o.countCard;
  const QString remark = l[LineCol::Remark].trimmed();
  // The print line carries the grid row number. Example: row 3 with remark "污渍" gives "3：污渍。";
  // with no remark the field is empty.
  const QString print =
      remark.isEmpty()
          ? QString()
          : (QString::number(lineNo) + QStringLiteral("：") + remark + QStringLiteral("。")).trimmed();
  // Money in fen, as the order total counted it; uses as the line shows them.
  const double price =
      count ? number(l, LineCol::Price, lineNo) : roundMoney(number(l, LineCol::Price, lineNo));
  const double quantity = number(l, LineCol::Quantity, lineNo);
  const double total =
      count ? number(l, LineCol::Total, lineNo) : roundMoney(number(l, LineCol::Total, lineNo));
  // No salesperson (an empty list, a copied line without one) is stored as the empty name,
  // never NULL: the results find such lines in one group.
  const QString salesperson = l[LineCol::Salesperson].isNull() ? QStringLiteral("") : l[LineCol::Salesperson];
  // 45 values in orderLineInsertSql's column order. A count card puts price and total in 次数 and
  // 总次数 and zeroes every money column. A money line does the reverse and stores 总折前价格 as price
  // times quantity. Example: price 15, quantity 2 gives 30.
  return {orderLineInsertSql(),
          {l[LineCol::Technician].trimmed(),
           number(l, LineCol::TechCommission, lineNo),
           l[LineCol::Assistant].trimmed(),
           number(l, LineCol::AssistantCommission, lineNo),
           count ? price : 0.0,
           count ? total : 0.0,
           o.memberType,
           number(l, LineCol::Points, lineNo),
           QStringLiteral("未转出"),
           payerCard,
           payerName,
           numText(o.total),
           numText(balanceAfter),
           stampText(o.now),
           l[LineCol::Photo].trimmed(),
           QStringLiteral("否"),
           lineNo,
           print,
           o.serial,
           count ? 0.0 : roundMoney(price * quantity),
           kind,
           count ? 0.0 : price,
           number(l, LineCol::Discount, lineNo),
           quantity,
           count ? 0.0 : total,
           l[LineCol::Accessory],
           id,
           salesperson,
           false,
           isoDate(o.pickupDate),
           l[LineCol::Tag],
           o.number,
           o.card,
           o.name,
           o.phone,
           l[LineCol::Item],
           l[LineCol::Brand],
           l[LineCol::Colour],
           l[LineCol::Category],
           count ? 0.0 : number(l, LineCol::UnitPrice, lineNo),
           remark,
           date,
           time,
           o.op,
           o.paidNow ? QStringLiteral("已付款") : QStringLiteral("未付款")}};
}

BoundQuery earnedPoints(const IntakeOrder& o, double points) {
  return addPoints(points, o.card);
}

BoundQuery earnedPointsJournal(const IntakeOrder& o, double points) {
  return pointsJournalRow({.card = o.card,
                           .name = o.name,
                           .points = points,
                           .reason = reason::kBusiness,
                           .remark = reason::kBusiness,
                           .date = isoDate(o.entryDate),
                           .time = timeText(o.now.time()),
                           .op = o.op});
}

BoundQuery walkInTakingsRow(const IntakeOrder& o) {
  // The takings row is a cash row holding the order total rounded to fen.
  return orderCashRow({o.number, o.walkInName, roundMoney(o.total), isoDate(o.entryDate),
                       timeText(o.now.time()), QStringLiteral("现金"), o.op});
}

int writeIntakeOrder(App& app, Transaction& tx, const IntakeOrder& o, const CardPaymentPlan& plan,
                     double balanceAfter) {
  const QSqlDatabase& db = app.db();
  const BookingStamp stamp{o.entryDate, o.now.time(), o.op};
  const OrderLines& lines = *o.lines;
  const auto run = [&db](const BoundQuery& q) { return exec(db, q.sql, q.values); };

  // Points, paid or not: they were earned by the order.
  const double points = o.member ? orderPoints(lines) : 0;
  // A member whose lines earn no points writes neither the update nor the journal. An update that
  // does not touch exactly one card row aborts the save as an unknown card.
  if (points != 0) {
    if (run(earnedPoints(o, points)) != 1)
      throw CardPaymentRefused(CardStop::UnknownCard, plan.texts.unknownCard);
    run(earnedPointsJournal(o, points));
  }

  CashTopUp(app, tx, plan, stamp);

  run(orderRow(o));

  int n = 0;
  for (int i = 0; i < lines.size(); ++i) {
    if (!written(lines[i])) continue;
    ++n;
    // Lines that are not whole are skipped, but lineNo comes from the grid index. 打印序号 therefore
    // keeps the row number on screen, while n counts only the lines stored.
    run(orderLineRow(o, i, value(db, nextLineId()).toLongLong(), balanceAfter));
  }

  // The debit's text carries the number of lines written and the order number.
  debitCard(app, tx, plan, {QStringLiteral("前台营业数量:%1").arg(n), QString::number(o.number)}, stamp);

  // Only a walk-in paid now writes a takings row; a member's payment goes through debitCard above.
  if (!o.member && o.paidNow) run(walkInTakingsRow(o));

  // Every tag reserved on the screen and not occupied is free again.
  releaseReservationsAfterSave(db);
  return n;
}

QString memberSmsBody(const QString& name, const QString& card, const QDateTime& now, const QString& total,
                      const QString& balance, const QString& points, bool countCard) {
  // Every figure arrives as text. Example: a count card with total "3" and balance "7" reads
  // "…消费3次。剩余次数7次。卡内积分…".
  const QString head = QStringLiteral("尊敬的") + name + QStringLiteral("您卡号") + card +
                       QStringLiteral(" 于") + stampText(now) + QStringLiteral("消费") + total;
  if (countCard)
    return head + QStringLiteral("次。剩余次数") + balance + QStringLiteral("次。卡内积分") + points +
           QStringLiteral("分。");
  return head + QStringLiteral("元。余额") + balance + QStringLiteral("元。卡内积分") + points +
         QStringLiteral("分。");
}

// The walk-in text carries only the date, not the time of day.
QString walkInSmsBody(const QString& name, const QDate& today, const QString& total) {
  return QStringLiteral("尊敬的") + name + QStringLiteral("您于") + dateText(today) +
         QStringLiteral("在本店消费") + total + QStringLiteral("元。");
}

}  // namespace yl
