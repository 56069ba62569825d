#include "stock/documentnumber.h"

#include "core/sql.h"

namespace yl {

QString NextDocumentNumber(const QSqlDatabase& db, const QString& table) {
  // The table name is written into the statement: only the two document tables qualify.
  if (table != QStringLiteral("商品销售记录") && table != QStringLiteral("用料支出记录"))
    throw DbError(QStringLiteral("没有单据编号的表：") + table);
  const QString largest =
      value(db, QStringLiteral("select max(编号) from ") + table + QStringLiteral(" where 编号 <> ''"))
          .toString();
  const QString head = largest.trimmed().isEmpty() ? QStringLiteral("0000000000") : largest.left(10);
  bool ok = false;
  const qlonglong n = head.toLongLong(&ok);
  if (!ok || n < 0 || n >= 9999999999LL)
    throw DbError(QStringLiteral("单据编号“%1”无法接续，请检查%2的编号。").arg(head, table));
  return QStringLiteral("%1").arg(n + 1, 10, 10, QLatin1Char('0'));
}

}  // namespace yl
