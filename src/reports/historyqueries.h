#pragma once
// The statements of the history windows over the order lines (收衣明细), each once: the
// consumption history, the cancellations, the business overview and the active customers run
// them from here, and so does the timing tool. `select` is the window's linesSelect
// (lineslist.h): the columns its grid shows. The card histories' statements are
// cardhistory.h's.
#include <QDate>
#include <QSqlDatabase>
#include <QString>

#include "core/sql.h"
#include "platform/filter.h"

namespace yl {

// The distinct values of a column of the lines, sorted, the empty one among them: the pick
// lists (fillPickList() shows an empty and a missing value as one entry).
BoundQuery lineValues(const QString& column);

// ---- the consumption history: live lines (撤单标志 "否") -----------------------------------------

// The first entries of its pick lists, which stand for every value.
inline const QString kAllItemNames = QStringLiteral("全部物品名称");
inline const QString kAllCustomers = QStringLiteral("全部顾客");
inline const QString kAllMemberTypes = QStringLiteral("全部类型");

// The quick search: 流水号, 会员卡号, 顾客姓名 or 联系电话 contains `typed`; an empty text
// finds every live line.
BoundQuery liveLinesMatching(const QString& select, const QString& typed);
// The lines of the order number typed; none for a text that is no whole number.
BoundQuery liveLinesOfOrder(const QString& select, const QString& typed);

// The search button's conditions.
struct LineSearch {
  int customers = 0;                     // 0 every customer, 1 walk-ins (散客), 2 members (会员)
  int paid = 0;                          // 0 either, 1 未付款, 2 已付款
  int payment = 0;                       // 0 any, 1 in cash (付款卡号 "现金"), 2 by card
  QString item = kAllItemNames;          // 服装类型
  QString customer = kAllCustomers;      // 会员卡号 or 顾客姓名
  QString memberType = kAllMemberTypes;  // 会员类型
  bool allDates = true;                  // else taken in or handed out from `from` to `to`
  QDate from, to;
};
BoundQuery liveLinesSearch(const QString& select, const LineSearch& s);

// ---- the cancellations: cancelled lines (撤单标志 "是") ---------------------------------------------

// Every cancelled line ("显示全部").
BoundQuery cancelledLines(const QString& select);
// Those taken in during the period, or every one with `allDates`.
BoundQuery cancelledLinesTakenIn(const QString& select, const QDate& from, const QDate& to, bool allDates);
// The quick search: 流水号, 顾客姓名 or 联系电话 contains `typed`.
BoundQuery cancelledLinesMatching(const QString& select, const QString& typed);
// The lines of the order number typed (none for a text that is no whole number); of a card.
BoundQuery cancelledLinesOfOrder(const QString& select, const QString& typed);
BoundQuery cancelledLinesOfCard(const QString& select, const QString& card);

// ---- the business overview: every column of its four tabs ---------------------------------------

// The first entry of its item list, which stands for every item.
inline const QString kAllServiceItems = QStringLiteral("全部服务项目");
// The lines tab's conditions: taken in during the period, the payment choice (0 either,
// 1 未付款, 2 已付款) and the item; cancelled lines stay listed.
QueryFilter overviewLineConditions(const QDate& from, const QDate& to, int paid, const QString& item);
// The other tabs' period (日期).
QueryFilter overviewPeriod(const QDate& from, const QDate& to);
// Each tab's rows under its conditions; an empty filter lists every row ("显示全部").
BoundQuery overviewLines(const QueryFilter& lines);
BoundQuery overviewCharges(const QueryFilter& period, bool newCard);
BoundQuery overviewGoods(const QueryFilter& period);

// Completing a line from the lines tab: what the edit dialog shows of line `rid`, and the
// write of what it may change, in one transaction; a line already gone throws
// DataChanged(`goneText`).
BoundQuery lineToComplete(qlonglong rid);
struct LineCompletion {
  QString colour, brand, accessory, remark, customer, phone;
};
void completeLine(const QSqlDatabase& db, const QVariant& rid, const LineCompletion& c,
                  const QString& goneText);

// ---- the unpaid lines -----------------------------------------------------------------------------

// Every line not paid (付款情况 "未付款"), taken in during the period unless `allDates`;
// `customers` 0 every customer, 1 members (会员), 2 walk-ins (散客). By intake date; cancelled
// lines stay, as a cancelled line keeps its 付款情况.
BoundQuery unpaidLines(const QDate& from, const QDate& to, bool allDates, int customers);

// ---- the active customers -------------------------------------------------------------------------

// Per card, name and phone, the lines taken in during the period whose money or uses sum
// above `threshold` (compared in cents).
BoundQuery activeCustomers(const QDate& from, const QDate& to, double threshold);
// The same columns without a row, for a threshold that is not a number.
BoundQuery noActiveCustomers();

}  // namespace yl
