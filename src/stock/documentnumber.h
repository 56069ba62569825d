#pragma once
// Document numbers of the goods sales and the material issues: ten digits, one per save.
#include <QSqlDatabase>
#include <QString>

namespace yl {

// The next ten-digit document number of a table with a text column 编号 (商品销售记录,
// 用料支出记录): the largest number's first ten characters plus one, zero-padded. Run inside
// the save's transaction. Throws DbError for another table, or when the stored largest number
// is no number or the next one would need more than ten digits.
QString NextDocumentNumber(const QSqlDatabase& db, const QString& table);

}  // namespace yl
