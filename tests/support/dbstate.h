#pragma once
// Every row of every table of the shop, for checking that a refused write left nothing behind:
//   const QStringList before = databaseState(shop.db());  …refused save…
//   EXPECT_EQ(databaseState(shop.db()), before);
#include <QSqlDatabase>
#include <QSqlRecord>
#include <QStringList>

#include "core/sql.h"

namespace yl::test {

inline QStringList databaseState(const QSqlDatabase& db) {
  QStringList out;
  for (const QSqlRecord& t :
       rows(db,
            QStringLiteral("select name from sqlite_master where type = 'table' and name not like 'sqlite%' "
                           "order by name"))) {
    const QString table = t.value(0).toString();
    for (const QSqlRecord& r : rows(db, QStringLiteral("select * from \"%1\"").arg(table))) {
      QStringList f;
      for (int i = 0; i < r.count(); ++i) f << r.value(i).toString();
      out << table + QLatin1Char(':') + f.join(QLatin1Char('|'));
    }
  }
  return out;
}

}  // namespace yl::test
