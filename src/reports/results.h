#pragma once
// The statements of the salesperson results and the commission statistics, built from the
// window's conditions, so the windows and the benchmark run the same text.
#include <QSqlDatabase>
#include <QString>

#include "platform/filter.h"

namespace yl {

// ---- salesperson results: each takes the conditions of its source ----------------------------
// The live order lines (撤单标志 '否') under the salesperson and 收衣日期 conditions.
QueryFilter resultLines(QueryFilter conditions);
// Card charges of new cards (`newCard`) or of existing ones.
QueryFilter resultCharges(QueryFilter conditions, bool newCard);
// Per salesperson (rows without one form the group ''): order-line money and uses, charges,
// goods sales after discount.
QString lineResultSql(const QueryFilter& lines);
QString chargeResultSql(const QueryFilter& charges);
QString goodsResultSql(const QueryFilter& sales);
// The rows behind each.
QString lineDetailSql(const QueryFilter& lines);
QString chargeDetailSql(const QueryFilter& charges);
QString goodsDetailSql(const QueryFilter& sales);

// ---- commissions over a range of intake dates, cancelled lines left out ----------------------
QueryFilter commissionLines(const QDate& from, const QDate& to);
// Per technician ("技师") or assistant ("助理"): the sum of that commission.
QString commissionTotalSql(const QueryFilter& lines, bool assistant);
QString commissionDetailSql(const QueryFilter& lines);
// Overwrites the technician's (or the assistant's) commission of order line `lineId`; a line
// already gone throws DataChanged.
void overwriteCommission(const QSqlDatabase& db, const QVariant& lineId, bool assistant, double amount);

}  // namespace yl
