#pragma once
// The price list 服装类型 as its windows change it. Every value is bound; each change runs
// in one transaction of its own.
#include <QSqlDatabase>
#include <QString>

#include "core/sql.h"

namespace yl {

struct PriceItemValues;

// The list as the window shows it: all items in the order they were made, or those whose
// name, group or initials contain `text` (as typed; "%" and "_" are plain characters).
QString priceListSql(const QString& text, Values* values);

// A row other than `exceptId` carries this name / quick number (letter case ignored).
bool priceNameTaken(const QSqlDatabase& db, const QString& name, qint64 exceptId = -1);
bool quickNumberTaken(const QSqlDatabase& db, const QString& number, qint64 exceptId = -1);

// 支持计次 as stored: '是' or '不支持'.
QString countCardText(bool countCard);

qint64 insertPriceItem(const QSqlDatabase& db, const PriceItemValues& v);
// Changes exactly the row `id`; throws DbError when that row is gone.
void updatePriceItem(const QSqlDatabase& db, qint64 id, const PriceItemValues& v);
// Deletes the row `id`; its group row of 服务项目 goes too when no other item is in it.
void deletePriceItem(const QSqlDatabase& db, qint64 id);
// Empties 服务项目 and 服装类型.
void deleteAllPriceItems(const QSqlDatabase& db);
void setPriceItemDiscount(const QSqlDatabase& db, qint64 id, bool discount);

// The edit window's reads: every item name once, and the row of an id.
BoundQuery priceItemNames();
BoundQuery priceItemById(qint64 id);

}  // namespace yl
