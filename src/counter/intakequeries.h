#pragma once
// The reads of the front counter ("前台营业"), each statement once: the window runs them from
// here, and so does the timing tool. The member row of a card is members/cardrules.h's.
#include <QSqlDatabase>
#include <QString>

#include "core/sql.h"

namespace yl {

// ---- customer ------------------------------------------------------------------------------

// The member search: rid, 会员卡号, 会员姓名, 联系电话 of every member whose ID number, card,
// name or phone contains `typed` literally ("%", "_" and "\" match themselves).
BoundQuery searchMembers(const QString& typed);
// The walk-in search over the customer index: 顾客姓名, 联系电话 containing `typed`.
BoundQuery searchWalkIns(const QString& typed);
// The phone of a walk-in customer's latest order line under `name`, and the name under `phone`.
BoundQuery walkInPhone(const QString& name);
BoundQuery walkInName(const QString& phone);
// Whether the shop allows an order to stay unpaid (允许欠款 is not "否").
bool arrearsAllowed(const QSqlDatabase& db);
// Stores the choice ("是" or "否").
void saveArrearsAllowed(const QSqlDatabase& db, bool allowed);
// Its statement (inline, as the test shop's seed sets the choice with it).
inline BoundQuery arrearsAllowedStatement(bool allowed) {
  return {QStringLiteral("update 允许欠款 set 允许欠款 = ?"),
          {allowed ? QStringLiteral("是") : QStringLiteral("否")}};
}

// ---- the price list 服装类型 ------------------------------------------------------------------

// The first row of an item by name; by name within a category (服务项目); by quick number (编号).
BoundQuery priceItem(const QString& name);
BoundQuery priceItemInCategory(const QString& name, const QString& category);
BoundQuery priceItemByNumber(const QString& number);

// The tables the line boxes pick from; each has its check that the table has rows.
enum class PickList { Item, Category, Colour, Brand, Remark, Accessory, Tag };
bool pickListHasRows(const QSqlDatabase& db, PickList list);

// ---- staff and remarks -------------------------------------------------------------------------

// The pick boxes' lists, every row; the grid's drop-downs list each name once.
BoundQuery staffOfKind(const QString& kind);  // 技师助理 of 类别 `kind` ("技师", "助理")
BoundQuery distinctSalespeople();
BoundQuery distinctStaffOfKind(const QString& kind);
// Every remark ever stored, once, sorted.
BoundQuery storedRemarks();

// ---- copying a line from the history -------------------------------------------------------------

// The customer's uncancelled order lines, newest first, with what a copy takes: a member's by
// card, a walk-in customer's by name or phone.
BoundQuery intakeHistoryOfMember(const QString& card);
BoundQuery intakeHistoryOfWalkIn(const QString& name, const QString& phone);

}  // namespace yl
