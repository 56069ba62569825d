#pragma once
// The reads of the goods sale ("商品销售") and of its query, each statement once: the windows run
// them from here, and so does the timing tool.
#include <QString>

#include "core/sql.h"

namespace yl {

class QueryFilter;

// ---- the sale window's finders --------------------------------------------------------------

// Every member who may buy goods (not a count card) whose ID number, card, name or phone
// contains `typed` (trimmed) literally; an empty text lists them all.
BoundQuery goodsSaleMembers(const QString& typed);
// The walk-in goods customers (会员姓名, 备注2 of 商品顾客索引) whose name or phone contains
// `typed` (trimmed) literally; an empty text lists every one with a name or a phone.
BoundQuery goodsSaleWalkIns(const QString& typed);
// The stock items whose name contains `typed` as typed, blanks included, literally; an empty
// text lists all.
BoundQuery goodsByName(const QString& typed);
// What a sale line takes from the stock item of `code`: 商品编号, 商品名称, 单位, 数量, 售价.
BoundQuery goodsForSaleLine(const QString& code);
// The line's salesperson list: every 业务员 in the order they were entered.
BoundQuery goodsSaleSalespeople();

// ---- the sales query ----------------------------------------------------------------------

// The journal rows the filter keeps, by date; and their 总进价 and 总售价 sums (0 without rows).
BoundQuery goodsSalesLines(const QueryFilter& f);
BoundQuery goodsSalesSums(const QueryFilter& f);
// Every customer name the journal holds, once, sorted (the customer pick list).
BoundQuery goodsSalesCustomers();

// ---- the stock-in query -------------------------------------------------------------------

// The stock-in journal rows (商品入库记录) the filter keeps, by date.
BoundQuery goodsStockInLines(const QueryFilter& f);

// The two goods journals.
enum class GoodsJournal { StockIns, Sales };  // 商品入库记录, 商品销售记录
// Each goods name a journal holds, once, sorted: both queries' name box.
BoundQuery goodsNamesIn(GoodsJournal journal);

}  // namespace yl
