#include "counter/orderids.h"

#include "core/sql.h"

namespace yl {

long long nextOrderNumber(const QSqlDatabase& db) {
  const QVariant v = value(db, QStringLiteral("select max(收衣单号) from 收衣单"));
  return (v.isNull() ? 0 : v.toLongLong()) + 1;
}

QString nextLineSerial(const QSqlDatabase& db, const QDate& today) {
  const QString day = today.toString(QStringLiteral("yyMMdd"));
  // The prefix search goes through the day index of 流水号.
  const QVariant v = value(db,
                           QStringLiteral("select max(cast(substr(流水号, 7) as integer)) from 收衣明细 "
                                          "where 流水号 like ?"),
                           {day + QLatin1Char('%')});
  const long long next = (v.isNull() ? 0 : v.toLongLong()) + 1;
  return day + QStringLiteral("%1").arg(next, 3, 10, QLatin1Char('0'));
}

}  // namespace yl
