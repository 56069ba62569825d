#pragma once
// Reading the shop back, for the member tests.
#include <QSqlRecord>

#include "core/sql.h"
#include "support/drivers.h"
#include "support/mainwindowfixture.h"
#include "support/seed.h"
#include "support/shop.h"

namespace yl::test {

// Rows of `table` where `column` equals `v`.
inline int countWhere(QSqlDatabase& db, const char* table, const char* column, const QVariant& v) {
  return value(db, QStringLiteral("select count(*) from \"%1\" where \"%2\" = ?").arg(u8(table), u8(column)),
               {v})
      .toInt();
}

inline int countAll(QSqlDatabase& db, const char* table) {
  return value(db, QStringLiteral("select count(*) from \"%1\"").arg(u8(table))).toInt();
}

}  // namespace yl::test
