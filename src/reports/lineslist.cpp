/*
 * Builds the pieces the order-line lists share: grid columns, a select of 收衣明细 that reads only the
 * key columns and the grid's own fields, the quick-search conditions, the unpaid-line colour and a
 * typed order number. The quick search puts its text-index condition on the filter before the
 * plain contains condition, so both apply together.
 */
#include "reports/lineslist.h"

#include "core/linesearch.h"
#include "platform/datagrid.h"
#include "platform/filter.h"

namespace yl {

GridColumn lineColumn(const char* field, const char* title, int width) {
  return GridColumn(QString::fromUtf8(field), QString::fromUtf8(title), width);
}

QString linesSelect(const DataGrid& grid) {
  // rid and id always come first; a column whose field is already in the list is not added again.
  QStringList fields{QStringLiteral("rid"), QStringLiteral("id")};
  for (const GridColumn& c : grid.columns())
    if (!fields.contains(c.field)) fields << c.field;
  return QStringLiteral("select ") + fields.join(QStringLiteral(", ")) + QStringLiteral(" from 收衣明细");
}

void quickSearch(QueryFilter& f, const QStringList& columns, const QString& text) {
  const QString phrase = lineSearchPhrase(text);
  if (!phrase.isEmpty())
    f.condition(
        QStringLiteral("rid in (select rowid from \"%1\" where \"%1\" match ?)").arg(kLineSearchTable),
        {phrase});
  // The index finds a superset (it folds more letters than the columns do); this keeps the
  // result exactly what the text matches.
  f.contains(columns, text);
}

QColor unpaidLineColour(const GridRowView& line) {
  return line.text(QStringLiteral("付款情况")) == QStringLiteral("未付款") ? QColor(Qt::red) : QColor();
}

std::optional<qlonglong> typedOrderNumber(const QString& text) {
  bool ok = false;
  // toLongLong fails on empty text and on any non-digit text, so "" and "12a" give nullopt, while
  // " 42 " gives 42 after trimming.
  const qlonglong n = text.trimmed().toLongLong(&ok);
  if (!ok) return std::nullopt;
  return n;
}

}  // namespace yl
