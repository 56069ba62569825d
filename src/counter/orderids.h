#pragma once
// The identifiers a new order gets: its order number (收衣单号) and its serial (流水号).
#include <QDate>
#include <QString>

#include "core/sql.h"

namespace yl {

// The largest 收衣单号 + 1 (1 for the first order); the query reads the largest.
// Inline, as the test shop's seed (core only) numbers its orders with it.
inline BoundQuery lastOrderNumber() {
  return {QStringLiteral("select max(收衣单号) from 收衣单"), {}};
}
long long nextOrderNumber(const QSqlDatabase& db);
// The day as "yymmdd" followed by the day's counter + 1, at least three digits: 001 … 999,
// then 1000 and on, so the 1000th order of a day still gets a serial of its own. The counter
// is taken as a number (a text maximum would put 999 above 1000); the query reads the day's
// largest counter.
BoundQuery lastSerialCounter(const QDate& today);
QString nextLineSerial(const QSqlDatabase& db, const QDate& today);

}  // namespace yl
