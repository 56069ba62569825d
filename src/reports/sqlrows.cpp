/*
 * Gives a report a row count and a row getter over an SQL select. The getter keeps one chunk of
 * 200 rows and reads a new chunk with LIMIT and OFFSET whenever the index asked for falls outside
 * it.
 */
#include "reports/sqlrows.h"

#include <QSqlField>
#include <QSqlQuery>
#include <memory>

namespace yl {

namespace {

constexpr qsizetype kChunk = 200;

struct Chunked {
  QSqlDatabase db;
  QString select;
  Values values;
  qsizetype first = -1;
  std::vector<QVariantMap> rows;

  QVariantMap row(qsizetype i) {
    if (first < 0 || i < first || i >= first + qsizetype(rows.size())) {
      // Chunks start at multiples of kChunk: index 450 loads rows 400 to 599 with limit 200 offset
      // 400.
      first = i - i % kChunk;
      Values v = values;
      v << qlonglong(kChunk) << qlonglong(first);
      rows.clear();
      QSqlQuery q = query(db, select + QStringLiteral(" limit ? offset ?"), v);
      while (q.next()) {
        const QSqlRecord rec = q.record();
        QVariantMap m;
        for (int c = 0; c < rec.count(); ++c) m.insert(rec.fieldName(c), rec.value(c));
        rows.push_back(std::move(m));
      }
    }
    const qsizetype at = i - first;
    // An index beyond the rows read, such as one past the end of the result, gives an empty map.
    return at < qsizetype(rows.size()) ? rows[size_t(at)] : QVariantMap();
  }
};

}  // namespace

RowSource sqlRows(const QSqlDatabase& db, const QString& select, const Values& values) {
  const qsizetype count =
      value(db, QStringLiteral("select count(*) from (%1)").arg(select), values).toLongLong();
  // Copies of the returned lambda share this one cache through the shared pointer.
  auto chunks = std::make_shared<Chunked>(Chunked{db, select, values, -1, {}});
  return {count, [chunks](qsizetype i) { return chunks->row(i); }};
}

}  // namespace yl
