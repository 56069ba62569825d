/*
 * Derives a new order's number and its line serial from the current maxima in the database.
 */
#include "counter/orderids.h"

#include "core/sql.h"

namespace yl {

long long nextOrderNumber(const QSqlDatabase& db) {
  const QVariant v = value(db, lastOrderNumber());
  // A NULL maximum, as from an empty table, counts as 0, so the first order gets 1.
  return (v.isNull() ? 0 : v.toLongLong()) + 1;
}

BoundQuery lastSerialCounter(const QDate& today) {
  // The prefix search goes through the day index of 流水号.
  return {QStringLiteral("select max(cast(substr(流水号, 7) as integer)) from 收衣明细 where 流水号 like ?"),
          {today.toString(QStringLiteral("yyMMdd")) + QLatin1Char('%')}};
}

QString nextLineSerial(const QSqlDatabase& db, const QDate& today) {
  const QString day = today.toString(QStringLiteral("yyMMdd"));
  const QVariant v = value(db, lastSerialCounter(today));
  const long long next = (v.isNull() ? 0 : v.toLongLong()) + 1;
  // A last counter of 41 gives the day followed by "042"; counter 1000 keeps all four digits.
  return day + QStringLiteral("%1").arg(next, 3, 10, QLatin1Char('0'));
}

}  // namespace yl
