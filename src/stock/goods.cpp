/*
 * Database routines behind the goods screens: filtering and totalling the stock list, adding and
 * restocking goods with a stock-in journal row, and totalling and saving a multi-line sale under
 * one document number. It also builds the sale slip and deletes sale or stock-in rows while
 * reversing their effect on stock, card money, points and takings. Routines taking a Transaction&
 * run inside the caller's open transaction, while the two delete routines open their own and
 * commit only after every step has run. Money figures pass through roundMoney after each
 * multiplication and sum.
 */
#include "stock/goods.h"

#include <QSqlRecord>

#include "core/dates.h"
#include "core/numbers.h"
#include "counter/cardpayment.h"
#include "members/cardrules.h"
#include "members/points.h"
#include "platform/filter.h"
#include "platform/report.h"
#include "shell/cashbook.h"
#include "shell/pointsforamount.h"
#include "shell/printslip.h"
#include "stock/documentnumber.h"
#include "stock/stockwrites.h"

namespace yl {

namespace {

// This text is written to each sale row's payment column; deleteSaleLine refunds a card only when
// that trimmed text equals it.
const QString kMember = QStringLiteral("会员");
const QString kWalkIn = QStringLiteral("散客");

// Returns the first column of each row as text; no rows gives an empty list.
QStringList firstColumn(const QSqlDatabase& db, const QString& sql) {
  QStringList out;
  for (const QSqlRecord& r : rows(db, sql)) out << r.value(0).toString();
  return out;
}

// The journal's line totals are cost × quantity and price × quantity, each rounded. For example,
// cost 2.5 with quantity 4 stores 10.
void insertStockInRow(const QSqlDatabase& db, const StockEntry& e) {
  exec(db, goodsStockInRowSql(),
       {e.code, roundMoney(e.cost * e.quantity), roundMoney(e.price * e.quantity), e.name, e.unit, e.cost,
        e.price, e.quantity, isoDate(e.date), e.operatorCode, e.remark});
}

QString goodsGoneText() {
  return QStringLiteral("该商品已经不存在，可能已被删除！");
}
QString saleLineGoneText() {
  return QStringLiteral("该商品销售记录已经不存在，可能已被删除！");
}
}  // namespace

// ---- stock --------------------------------------------------------------------------------

QString goodsListSql(const QString& text, Values* values, QString* where) {
  // values is always reset, so a blank search leaves no parameters from an earlier call.
  values->clear();
  QString condition;
  const QString t = text.trimmed();
  if (!t.isEmpty()) {
    // One contains-pattern is bound three times, so a row matches on code, name or unit; escape
    // '\\' makes the pattern's escaped characters literal.
    const QString p = QueryFilter::containsPattern(t);
    *values = {p, p, p};
    condition = QStringLiteral(
        " where (商品编号 like ? escape '\\') or (商品名称 like ? escape '\\') or (单位 like ? escape '\\')");
  }
  // The bare condition is handed back so goodsTotals can sum over the same filtered rows with the
  // same values.
  if (where) *where = condition;
  return QStringLiteral("select * from 商品管理") + condition + QStringLiteral(" order by 商品名称");
}

GoodsTotals goodsTotals(const QSqlDatabase& db, const QString& where, const Values& values) {
  // coalesce turns the sums over an empty table or filter into 0 instead of null.
  const auto r = rows(
      db,
      QStringLiteral("select coalesce(sum(进价 * 数量), 0), coalesce(sum(售价 * 数量), 0) from 商品管理") +
          where,
      values);
  GoodsTotals t;
  // If no row comes back, both totals keep their defaults.
  if (!r.empty()) {
    t.cost = roundMoney(r.front().value(0).toDouble());
    t.sale = roundMoney(r.front().value(1).toDouble());
  }
  return t;
}

bool goodsCodeTaken(const QSqlDatabase& db, const QString& code) {
  return exists(db, QStringLiteral("select 1 from 商品管理 where 商品编号 = ?"), {code});
}

// The code check and both inserts run in the caller's transaction, so a code taken since the
// window checked it throws before anything is written.
void addGoods(const QSqlDatabase& db, Transaction&, const StockEntry& e) {
  // Another window may have added the code since this one checked it.
  if (goodsCodeTaken(db, e.code))
    throw DataChanged(QStringLiteral("商品编号(条形码)“%1”已经存在，没有保存！").arg(e.code));
  // The journal row is written before the goods row.
  insertStockInRow(db, e);
  exec(db, newGoodsSql(), {e.code, e.name, e.unit, e.cost, e.price, e.quantity, e.remark});
}

void stockInGoods(const QSqlDatabase& db, Transaction&, const StockEntry& e) {
  insertStockInRow(db, e);
  // Exactly one goods row must be updated. No row means the code is not in stock, and the message
  // points to adding a new item instead.
  execExpecting(db, goodsStockInSql(), {e.cost, e.price, e.quantity, e.name, e.unit, e.remark, e.code}, 1,
                QStringLiteral("库存中没有该商品编号(条形码)，如果您要增加新商品，请点“增加新商品”按钮！"));
  // The stock quantity after the increase is checked against the number range inside the same
  // transaction.
  requireFiguresInRange(db, QStringLiteral("select 数量 from 商品管理 where 商品编号 = ?"), {e.code});
}

void editGoods(const QSqlDatabase& db, Transaction&, const QString& code, const QString& name,
               const QString& unit, double cost, double price) {
  // Zero rows updated means the goods row was deleted in the meantime.
  execExpecting(
      db, QStringLiteral("update 商品管理 set 进价 = ?, 售价 = ?, 商品名称 = ?, 单位 = ? where 商品编号 = ?"),
      {cost, price, name, unit, code}, 1, goodsGoneText());
}

// These are the fields a shown goods row is identified by: the code alone.
QStringList goodsShownFields() {
  return {QStringLiteral("商品编号")};
}

// A stock-in row is identified by code, quantity and date.
QStringList goodsStockInShownFields() {
  return {QStringLiteral("商品编号"), QStringLiteral("数量"), QStringLiteral("日期")};
}

// A sale row is identified by document number, code, quantity, date and time.
QStringList goodsSaleShownFields() {
  return {QStringLiteral("编号"), QStringLiteral("商品编号"), QStringLiteral("数量"), QStringLiteral("日期"),
          QStringLiteral("时间")};
}

void deleteGoods(const QSqlDatabase& db, const ShownRow& row) {
  deleteShownRow(db, QStringLiteral("delete from 商品管理"), row, goodsGoneText());
}

// Distinct units, sorted, collected from the goods rows themselves.
QStringList goodsUnits(const QSqlDatabase& db) {
  return firstColumn(db, QStringLiteral("select distinct 单位 from 商品管理 order by 单位"));
}

QStringList stockInRemarks(const QSqlDatabase& db) {
  return firstColumn(db, QStringLiteral("select distinct 备注 from 商品入库记录 order by 备注"));
}

// ---- points ----------------------------------------------------------------------------------

double goodsPoints(const QSqlDatabase& db, double amount) {
  // The goods twin of the intake's rule: 积分比例 only, a ratio of 0 credits nothing.
  return parseNumber(PointsForAmount(db, numText(amount), QString())).value_or(0);
}

// ---- sale -----------------------------------------------------------------------------------

double GoodsSaleLine::amount() const {
  // The line amount is price × quantity, rounded.
  return roundMoney(price * quantity);
}

// d counts tenths: d = 10 keeps the amount, and d = 8 on 50 gives 8 × 50 / 10 = 40.
double discountedAmount(double amount, double d) {
  return roundMoney(d * amount / 10);
}

double GoodsSaleLine::discounted(double d) const {
  return discountedAmount(amount(), d);
}

// Each line's amount and discounted amount are rounded on their own. The totals are running
// rounded sums of those, so the discounted total is the sum of the rounded line discounts, not the
// discount of the total.
GoodsSaleTotals goodsSaleTotals(const QSqlDatabase& db, const GoodsSaleInput& in) {
  GoodsSaleTotals t;
  for (const GoodsSaleLine& l : in.lines) {
    // Once one line or figure falls out of range, inRange stays false for the rest of the sale.
    t.inRange = t.inRange && inNumberRange(l.amount()) && inNumberRange(l.discounted(in.discount));
    t.total = roundMoney(t.total + l.amount());
    t.discounted = roundMoney(t.discounted + l.discounted(in.discount));
  }
  t.inRange = t.inRange && inNumberRange(t.total) && inNumberRange(t.discounted);
  // Points are computed only when every figure is in range; otherwise they keep their default.
  if (!t.inRange) return t;
  t.points = goodsPoints(db, t.discounted);
  return t;
}

// Everything written here (points, takings, stock decreases, sale rows) belongs to the caller's
// transaction, together with the number read below.
QString saveGoodsSale(const QSqlDatabase& db, Transaction&, const GoodsSaleInput& in) {
  const QString time = timeText(in.now.time());
  const QString date = isoDate(in.date);
  // A walk-in sale stores an empty card even when one was typed.
  const QString card = in.member ? in.card.trimmed() : QString();
  const QString name = in.name.trimmed();
  const GoodsSaleTotals totals = goodsSaleTotals(db, in);
  // The number is taken before any write and shared by every line; readGoodsSaleSlip later finds
  // the lines by it.
  const QString number = NextDocumentNumber(db, QStringLiteral("商品销售记录"));

  // A member sale that earns points must update exactly one card row, or the whole save throws.
  // When the sale earns no points, the card is not looked up here.
  if (in.member && totals.points != 0) {
    if (exec(db, addPoints(totals.points, card)) != 1)
      throw DbError(QStringLiteral("卡号不正确！请用刷卡机直接刷卡或者用键盘输入正确的卡号后敲一下回车键！"));
    exec(db, pointsJournalRow({.card = card,
                               .name = name,
                               .points = totals.points,
                               .reason = reason::kGoodsSale,
                               .remark = reason::kGoodsSale,
                               .date = date,
                               .time = time,
                               .op = in.operatorCode}));
  }
  // Only walk-in sales write a takings row, as cash for the discounted total.
  if (!in.member) {
    exec(db, takingsRow({.name = name,
                         .amount = totals.discounted,
                         .date = date,
                         .time = time,
                         .kind = QStringLiteral("现金-商品销售"),
                         .op = in.operatorCode}));
  }
  const QString stamp = stampText(in.now);
  for (const GoodsSaleLine& l : in.lines) {
    const QString code = l.code.trimmed();
    // The purchase price at the moment of sale is stored with the line, together with cost ×
    // quantity.
    const double cost =
        value(db, QStringLiteral("select 进价 from 商品管理 where 商品编号 = ?"), {code}).toDouble();
    // Each line's points come from its own discounted amount. Their sum can therefore differ from
    // the sale-level points, which are computed from the discounted total.
    const double discounted = l.discounted(in.discount);
    exec(db, goodsOutSql(), {l.quantity, code});
    exec(db, goodsSaleRowSql(),
         {stamp,
          in.phone.trimmed(),
          goodsPoints(db, discounted),
          code,
          time,
          in.member ? kMember : kWalkIn,
          in.discount,
          discounted,
          l.salesperson.trimmed(),
          number,
          card,
          name,
          roundMoney(cost * l.quantity),
          l.amount(),
          l.name.trimmed(),
          l.unit.trimmed(),
          cost,
          l.price,
          l.quantity,
          date,
          in.operatorCode});
  }
  // The caller gets the document number, for example to read back the slip.
  return number;
}

// Figures appear through numText, and the date through dateText.
QString memberSaleSms(const QString& name, const QString& card, const QDate& today, double discounted,
                      double balance, double points) {
  return QStringLiteral("尊敬的") + name + QStringLiteral("卡号") + card + QStringLiteral("于") +
         dateText(today) + QStringLiteral("消费") + numText(discounted) + QStringLiteral("元。余额") +
         numText(balance) + QStringLiteral("元。卡内积分：") + numText(points) + QStringLiteral("分。");
}

QString walkInSaleSms(const QString& name, const QDate& today, double discounted) {
  return QStringLiteral("尊敬的") + name + QStringLiteral("！您于") + dateText(today) +
         QStringLiteral("在本店消费") + numText(discounted) + QStringLiteral("元。");
}

// The total, discount, discounted and points figures arrive as already-formatted text. The card,
// name, phone, operator and date come from the first stored line of the document.
GoodsSaleSlip readGoodsSaleSlip(const QSqlDatabase& db, const QString& number, const QString& card,
                                const QString& total, const QString& discount, const QString& discounted,
                                const QString& points) {
  GoodsSaleSlip s;
  s.number = number;
  s.total = total;
  s.discount = discount;
  s.discounted = discounted;
  s.points = points;
  // rid keeps the order the lines were entered in.
  const auto lines =
      rows(db,
           QStringLiteral("select 商品名称, 售价, 数量, 折后金额, 会员卡号, 会员姓名, 备注2, 经手人, 日期 "
                          "from 商品销售记录 where 编号 = ? order by rid"),
           {number});
  for (const QSqlRecord& r : lines)
    s.lines.push_back(
        {r.value(0).toString(), reportText(r.value(1)), reportText(r.value(2)), reportText(r.value(3))});
  // With no stored lines these fields stay empty and the date stays invalid, and the slip then
  // prints an empty date.
  if (!lines.empty()) {
    const QSqlRecord& r = lines.front();
    s.card = r.value(4).toString();
    s.name = r.value(5).toString();
    s.phone = r.value(6).toString();
    s.operatorCode = r.value(7).toString();
    s.date = parseIsoDate(r.value(8).toString());
  }
  // Balance and card points are read live, so a reprint shows the card's current figures, not
  // those at the time of sale.
  if (!card.trimmed().isEmpty()) {
    const auto m = rows(db, cardBalanceAndPoints(card.trimmed()));
    if (!m.empty()) {
      s.balance = reportText(m.front().value(0));
      s.cardPoints = reportText(m.front().value(1));
    }
  }
  return s;
}

Report goodsSaleSlip(const SlipTemplate& t, const GoodsSaleSlip& s) {
  const QString title = QStringLiteral("商品销售单");
  // Only a 120 mm template gets the two-column wide layout; every other paper width uses the
  // single-column narrow one.
  const bool wide = t.paperMm == 120;
  // The wide slip uses ASCII colons for some labels, as its template always has.
  const QString colon = QStringLiteral("：");
  const QString wideColon = wide ? QStringLiteral(":") : colon;
  constexpr double kLine = 5;

  Report r = slipReport(t, title);
  const double w = r.contentWidth();
  if (wide) {
    r.band(BandKind::Title, 9).line(0, 9, QStringLiteral("[店铺]") + title).size(12).bold().center();
  } else {
    Band& head = r.band(BandKind::Title, 13);
    head.line(0, 7, QStringLiteral("[店铺]")).size(11).bold().center();
    head.line(7, 6, title).size(10).bold().center().asWritten();
  }

  const std::vector<std::pair<QString, QString>> header = {
      {QStringLiteral("单号") + wideColon, s.number},
      {QStringLiteral("卡号") + colon, s.card},
      {QStringLiteral("姓名") + wideColon, s.name},
      {QStringLiteral("电话") + colon, s.phone},
  };
  // Columns: number, name, price, quantity, discounted amount.
  const double numW = wide ? 10 : 5;
  // Narrow layout: price and quantity take 18% each and the amount 22% of the width after the
  // number column, and the name gets the rest. For example, w = 70 leaves 65, so figW = 11.7, amtW
  // = 14.3 and nameW = 27.3.
  const double figW = wide ? 22 : (w - numW) * 0.18;
  const double amtW = wide ? 26 : (w - numW) * 0.22;
  const double nameW = w - numW - 2 * figW - amtW;
  const double xName = numW, xPrice = xName + nameW, xQty = xPrice + figW, xAmt = xQty + figW;

  // The wide layout puts the four header pairs two to a row (2 rows); the narrow one puts one per
  // row (4 rows).
  const double headerRows = wide ? 2 : header.size();
  // The height is the header rows × 5, a 1-high rule, a 5-high heading row and another rule; the
  // narrow layout gets 4 × 5 + 1 + 5 + 1 = 27.
  Band& top = r.band(BandKind::PageHeader, headerRows * kLine + 1 + kLine + 1);
  for (size_t i = 0; i < header.size(); ++i) {
    // In the wide layout even items go on the left half and odd items on the right, and i / 2
    // picks the row.
    const double x = wide ? (i % 2) * w / 2 : 0;
    const double y = wide ? (i / 2) * kLine : i * kLine;
    top.text(x, y, wide ? w / 2 : w, kLine, header[i].first + header[i].second).singleLine().asWritten();
  }
  const double ty = headerRows * kLine + 1;
  // An empty 1-high text framed at its bottom draws the rule under the header block.
  top.text(0, ty - 1, w, 1, QString()).framed(FrameBottom);
  // The narrow heading row has no 序号 title, though the detail band below still prints the number
  // in its first column.
  if (wide) top.text(0, ty, numW, kLine, QStringLiteral("序号")).center().asWritten();
  top.text(xName, ty, nameW, kLine, QStringLiteral("商品名称")).asWritten();
  top.text(xPrice, ty, figW, kLine, QStringLiteral("单价")).center().asWritten();
  top.text(xQty, ty, figW, kLine, QStringLiteral("数量")).center().asWritten();
  top.text(xAmt, ty, amtW, kLine, wide ? QStringLiteral("折后金额") : QStringLiteral("折后"))
      .right()
      .asWritten();
  top.text(0, ty + kLine, w, 1, QString()).framed(FrameBottom);

  Band& line = r.band(BandKind::Detail, kLine);
  // The bracketed names match the keys of the row maps set below.
  line.text(0, 0, numW, kLine, QStringLiteral("[序号]")).center().singleLine();
  line.text(xName, 0, nameW, kLine, QStringLiteral("[商品名称]")).singleLine();
  line.text(xPrice, 0, figW, kLine, QStringLiteral("[售价]")).center().singleLine();
  line.text(xQty, 0, figW, kLine, QStringLiteral("[数量]")).center().singleLine();
  line.text(xAmt, 0, amtW, kLine, QStringLiteral("[折后金额]")).right().singleLine();
  std::vector<QVariantMap> rows;
  int n = 0;
  // Numbers run from 1 in the stored line order.
  for (const GoodsSaleSlip::Line& l : s.lines)
    rows.push_back({{QStringLiteral("序号"), QString::number(++n)},
                    {QStringLiteral("商品名称"), l.name},
                    {QStringLiteral("售价"), l.price},
                    {QStringLiteral("数量"), l.quantity},
                    {QStringLiteral("折后金额"), l.discounted}});
  r.setRows(std::move(rows));

  const std::vector<std::pair<QString, QString>> summary = {
      {QStringLiteral("合计") + wideColon, s.total},
      {QStringLiteral("折扣") + wideColon, s.discount},
      {QStringLiteral("实收") + wideColon, s.discounted},
      {QStringLiteral("余额") + wideColon, s.balance},
      {QStringLiteral("卡内积分") + colon, s.cardPoints},
      {QStringLiteral("本单增加积分") + colon, s.points},
      {QStringLiteral("经手人") + wideColon, s.operatorCode},
      {QStringLiteral("日期") + colon, s.date.isValid() ? dateText(s.date) : QString()},
  };
  // The wide summary puts two pairs on each row and rounds up, so 8 pairs take 4 rows; the narrow
  // one takes 8.
  const size_t lines = wide ? (summary.size() + 1) / 2 : summary.size();
  Band& sum = r.band(BandKind::Summary, 1 + lines * kLine);
  sum.text(0, 0, w, 1, QString()).framed(FrameBottom);
  for (size_t i = 0; i < summary.size(); ++i) {
    const double x = wide ? (i % 2) * w / 2 : 0;
    const double y = 1 + (wide ? (i / 2) : i) * kLine;
    sum.text(x, y, wide ? w / 2 : w, kLine, summary[i].first + summary[i].second).singleLine().asWritten();
  }
  // The footer band grows with its text, and an empty 10-high band follows it.
  r.band(BandKind::Summary, 6).line(0, 6, QStringLiteral("[票尾]")).growing();
  r.band(BandKind::Summary, 10);
  return r;
}

// ---- journals: reversing deletes -------------------------------------------------------------

QString refundCardGoneText() {
  return QStringLiteral("该会员卡号已经不存在，钱和积分无法退回会员卡，删除操作中止！");
}

// Undoes one sale line in its own transaction. It puts the quantity back into stock, then either
// books a negative walk-in takings row or refunds the discounted money and removes the line's
// points on the member's current card, writing card-use and points journal rows. Finally it
// deletes the row. A throw at any step skips the commit.
void deleteSaleLine(const QSqlDatabase& db, const ShownRow& row, const QDateTime& now,
                    const QString& operatorCode) {
  Transaction tx(db);
  const BoundQuery shown = whereShown(row);
  const auto found =
      rows(db,
           QStringLiteral("select 商品编号, 数量, 付款方式, 折后金额, 备注1, 会员卡号, 会员姓名, "
                          "日期, 时间, 经手人 from 商品销售记录") +
               shown.sql,
           shown.values);
  // The row was deleted or changed since it was shown.
  if (found.empty()) throw DataChanged(saleLineGoneText());
  const QSqlRecord& r = found.front();
  const QString code = r.value(0).toString().trimmed();
  const double quantity = r.value(1).toDouble();
  const double money = r.value(3).toDouble();
  // The fifth selected column holds the points to take back off the card.
  const double points = r.value(4).toDouble();
  // The card the member holds now: a sale keeps its card's number, a replacement moves the member.
  const QString soldTo = r.value(5).toString().trimmed();
  const QString heldNow = cardHeldNow(db, soldTo).card;
  // If no current holder is found, the card stored on the sale row is used.
  const QString card = heldNow.isEmpty() ? soldTo : heldNow;
  const QString name = r.value(6).toString();
  const QString today = isoDate(now.date());
  const QString time = timeText(now.time());

  exec(db, QStringLiteral("update 商品管理 set 数量 = 数量 + ? where 商品编号 = ?"), {quantity, code});
  // Any payment text other than 会员 is reversed as a walk-in sale.
  if (r.value(2).toString().trimmed() != kMember) {
    exec(db, takingsRow({.amount = -money,
                         .date = today,
                         .time = time,
                         .kind = QStringLiteral("散客退货"),
                         .op = operatorCode}));
  } else {
    // round(…, 2) keeps the refunded balance to two decimals; the points are subtracted without
    // rounding.
    const int changed =
        exec(db,
             QStringLiteral("update 会员信息 set 卡内金额 = round(卡内金额 + ?, 2), 积分 = 积分 - ? "
                            "where 会员卡号 = ?"),
             {money, points, card});
    // A card row that no longer exists aborts the whole delete, stock restore included.
    requireRows(changed, 1, refundCardGoneText());
    // The card-use row keeps the sale's own date, time and operator with a negative amount. The
    // points row below uses now and the deleting operator.
    exec(db, cardUseRow({.note = QStringLiteral("商品销售删除操作"),
                         .orderNumber = QVariant(),
                         .card = card,
                         .name = name,
                         .amount = -money,
                         .date = r.value(7),
                         .time = r.value(8),
                         .op = r.value(9)}));
    exec(db, pointsJournalRow({.card = card,
                               .name = name,
                               .points = -points,
                               .reason = reason::kGoodsReturn,
                               .remark = reason::kGoodsReturn,
                               .date = today,
                               .time = time,
                               .op = operatorCode}));
  }
  // The row is deleted last, after every reversal, and it must still match what was shown.
  deleteShownRow(db, QStringLiteral("delete from 商品销售记录"), row, saleLineGoneText());
  tx.commit();
}

// Reverses a stock-in: takes its quantity back out of stock, checks the resulting quantity against
// the number range, then deletes the record, all in one transaction.
void deleteStockInRecord(const QSqlDatabase& db, const ShownRow& row) {
  Transaction tx(db);
  const BoundQuery shown = whereShown(row);
  const auto found =
      rows(db, QStringLiteral("select 商品编号, 数量 from 商品入库记录") + shown.sql, shown.values);
  const QString stockInGone = QStringLiteral("该商品入库记录已经不存在，可能已被删除！");
  if (found.empty()) throw DataChanged(stockInGone);
  const QString code = found.front().value(0).toString().trimmed();
  exec(db, goodsOutSql(), {found.front().value(1).toDouble(), code});
  requireFiguresInRange(db, QStringLiteral("select 数量 from 商品管理 where 商品编号 = ?"), {code});
  deleteShownRow(db, QStringLiteral("delete from 商品入库记录"), row, stockInGone);
  tx.commit();
}

// The query and bound code for loading one goods row's fields for a stock-in.
BoundQuery goodsForStockIn(const QString& code) {
  return {QStringLiteral("select 商品编号, 商品名称, 单位, 进价, 售价 from 商品管理 where 商品编号 = ?"),
          {code}};
}

}  // namespace yl
