#pragma once
// Goods: the stock table 商品管理, its stock-in journal 商品入库记录 and the sales journal
// 商品销售记录, as the goods windows change them. Plain functions, so each rule is tested
// from tables without a window; the windows read their fields, parse every number, open the
// one transaction and call these. Every value is bound.
#include <QDate>
#include <QDateTime>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

#include "core/sql.h"

namespace yl {

class Report;
class Transaction;
struct SlipTemplate;

// ---- stock --------------------------------------------------------------------------------

// The stock list: every item whose code, name or unit contains `text` (trimmed; "%" and "_"
// are plain characters), ordered by name. `where` receives the condition alone (with the
// same values) for the totals.
QString goodsListSql(const QString& text, Values* values, QString* where = nullptr);

// 合计进价 and 合计售价 of the items the list shows: the sums of 进价 x 数量 and 售价 x 数量.
struct GoodsTotals {
  double cost = 0;
  double sale = 0;
};
GoodsTotals goodsTotals(const QSqlDatabase& db, const QString& where, const Values& values);

// An item with this code exists (letter case ignored).
bool goodsCodeTaken(const QSqlDatabase& db, const QString& code);

// One delivery as the new-item and stock-in windows take it; every number already parsed.
struct StockEntry {
  QString code, name, unit, remark;
  double cost = 0;      // 进价 of one unit
  double price = 0;     // 售价 of one unit
  double quantity = 0;  // 入库数量
  QDate date;
  QString operatorCode;
};

// A new item with its first stock-in: the journal row and the 商品管理 row.
void addGoods(const QSqlDatabase& db, Transaction& tx, const StockEntry& e);
// A stock-in of an existing code: the journal row; the item takes the delivery's prices,
// name, unit and remark and its quantity rises. Throws DbError, writing nothing that stays,
// when no item has the code any more.
void stockInGoods(const QSqlDatabase& db, Transaction& tx, const StockEntry& e);
// The edit window's change: name, unit and both prices of the item `code`. Throws DbError
// when the item is gone.
void editGoods(const QSqlDatabase& db, Transaction& tx, const QString& code, const QString& name,
               const QString& unit, double cost, double price);
// The fields a listed goods item, stock-in row or sale line is told by, beside its key.
QStringList goodsShownFields();
QStringList goodsStockInShownFields();
QStringList goodsSaleShownFields();
// Removes the item row of 商品管理 the list showed, alone; its journals stay. Throws DbError
// when the row is gone or its key now holds other goods.
void deleteGoods(const QSqlDatabase& db, const ShownRow& row);

// The distinct units of 商品管理 and remarks of 商品入库记录, for the pick lists.
QStringList goodsUnits(const QSqlDatabase& db);
QStringList stockInRemarks(const QSqlDatabase& db);

// ---- points ----------------------------------------------------------------------------------

// Points of a goods amount by 会员参数: amount ÷ 积分比例, rounded half up (方式 1) or cut off.
// 0 when the table has no row or its ratio is 0 or less (count cards never buy goods, so the
// count ratio does not apply).
double goodsPoints(const QSqlDatabase& db, double amount);

// ---- sale -----------------------------------------------------------------------------------

// A line's amount after the sale's discount d (tenths), to the fen: d x amount / 10.
double discountedAmount(double amount, double d);

struct GoodsSaleLine {
  QString code, name, unit, salesperson;
  double price = 0;                   // 售价 of one unit
  double quantity = 0;                // 销售数量
  double amount() const;              // 售价 x 销售数量, to the cent
  double discounted(double d) const;  // discountedAmount(amount(), d)
};

struct GoodsSaleInput {
  bool member = false;
  QString card;   // empty for a walk-in
  QString name;   // the member's name or the walk-in's
  QString phone;  // stored in 备注2 of every line
  double discount = 10;
  QDate date;     // the sale date
  QDateTime now;  // time of day and entry stamp
  QString operatorCode;
  std::vector<GoodsSaleLine> lines;  // in the order entered
};

struct GoodsSaleTotals {
  double total = 0;  // 合计金额: the sum of the lines' amounts
  // 折后金额: the sum of the lines' discounted amounts, each to the fen, so that the lines'
  // journal rows add up to the figure debited, booked, printed and texted.
  double discounted = 0;
  double points = 0;    // goodsPoints of 折后金额 (members only)
  bool inRange = true;  // every amount and both totals are figures the program stores
};
// The totals the sale shows and books, computed from the lines alone.
GoodsSaleTotals goodsSaleTotals(const QSqlDatabase& db, const GoodsSaleInput& in);

// Writes a sale inside the caller's transaction: the points and their 流水记录 row
// "商品销售积分" (members with points), the walk-in's takings row "现金-商品销售", and per line
// the stock taken out and the 商品销售记录 row under one new 编号. The card's side (the cash
// top-up before, the debit and its 会员刷卡记录 row after) is the card payment's. Throws
// DbError when the member's card is gone. Returns the 编号.
QString saveGoodsSale(const QSqlDatabase& db, Transaction& tx, const GoodsSaleInput& in);

// The SMS bodies after a sale (the footer is added by the sender).
QString memberSaleSms(const QString& name, const QString& card, const QDate& today, double discounted,
                      double balance, double points);
QString walkInSaleSms(const QString& name, const QDate& today, double discounted);

// What the receipt "商品销售单" shows; its lines are the sale's rows in the order entered.
// The receipt header (小票.店铺, 票尾) is filled in by PrintSlip.
struct GoodsSaleSlip {
  QString number, card, name, phone;
  QString total, discount, discounted, points;  // as the window shows them
  QString balance, cardPoints;                  // the member's row after the sale ("" for a walk-in)
  QString operatorCode;
  QDate date;
  struct Line {
    QString name, price, quantity, discounted;
  };
  std::vector<Line> lines;
};
// Reads the slip of the sale `number` back from the database (its lines and the member).
GoodsSaleSlip readGoodsSaleSlip(const QSqlDatabase& db, const QString& number, const QString& card,
                                const QString& total, const QString& discount, const QString& discounted,
                                const QString& points);
Report goodsSaleSlip(const SlipTemplate& t, const GoodsSaleSlip& s);

// ---- journals: queries and reversing deletes -----------------------------------------------

// Deletes one line of a sale (row `rid` of 商品销售记录) and reverses it in one transaction of
// its own: the quantity back into stock; for a walk-in a takings row of minus the line's
// 折后金额 ("散客退货", today); for a member the money back onto the card and the line's
// points off, a 会员刷卡记录 row "商品销售删除操作" of minus the money dated with the sale and a
// 流水记录 row "商品退货" of minus the points dated today. Throws DbError and writes nothing
// when the row is gone (or its key now holds another line) or the member's card no longer exists.
void deleteSaleLine(const QSqlDatabase& db, const ShownRow& row, const QDateTime& now,
                    const QString& operatorCode);

// Deletes one stock-in row and lowers the item's stock by its quantity (below zero if need
// be), in one transaction. Throws DbError when the row is gone or its key now holds another.
void deleteStockInRecord(const QSqlDatabase& db, const ShownRow& row);

// The text refusing a refund to a card that is no longer a member's.
QString refundCardGoneText();

// The stock-in window's look-up of a code: 商品编号, 商品名称, 单位, 进价, 售价.
BoundQuery goodsForStockIn(const QString& code);

}  // namespace yl
