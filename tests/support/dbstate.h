#pragma once
// Rows as text, for comparing what the database holds: the rows a select gives, and every row
// of every table of the shop, for checking that a refused write left nothing behind:
//   const QStringList before = databaseState(shop.db());  …refused save…
//   EXPECT_EQ(databaseState(shop.db()), before);
#include <QSqlDatabase>
#include <QSqlRecord>
#include <QStringList>

#include "core/sql.h"

namespace yl::test {

// Each row of the select as its cells joined by "|".
inline QStringList tableText(const QSqlDatabase& db, const QString& sql) {
  QStringList out;
  for (const QSqlRecord& r : rows(db, sql)) {
    QStringList cells;
    for (int i = 0; i < r.count(); ++i) cells << r.value(i).toString();
    out << cells.join(QLatin1Char('|'));
  }
  return out;
}

inline QStringList databaseState(const QSqlDatabase& db) {
  QStringList out;
  for (const QSqlRecord& t :
       rows(db,
            QStringLiteral("select name from sqlite_master where type = 'table' and name not like 'sqlite%' "
                           "order by name"))) {
    const QString table = t.value(0).toString();
    for (const QString& row : tableText(db, QStringLiteral("select * from \"%1\"").arg(table)))
      out << table + QLatin1Char(':') + row;
  }
  return out;
}

}  // namespace yl::test
