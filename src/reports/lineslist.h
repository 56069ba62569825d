#pragma once
// What the two order-line histories share: the select of the lines and the order-number
// search, which finds nothing for a text that is not a whole number.
#include <QString>
#include <QStringList>
#include <optional>

namespace yl {

// Every column of 收衣明细.
inline const QString kLinesSelect = QStringLiteral("select * from 收衣明细");
// The order by of both lists: intake date, then the order the lines were written.
inline const QString kLinesOrder = QStringLiteral(" order by 收衣日期, rid");
// A where-clause that finds no line (the grid shows its columns and zero sums).
inline const QString kNoLines = QStringLiteral(" where 0 = 1");

class QueryFilter;

// The quick search: any of `columns` contains the typed text (trimmed; letter case ignored).
// A text of three characters or more is first narrowed by the lines' text index, so a
// keystroke reads only the lines that hold it.
void quickSearch(QueryFilter& f, const QStringList& columns, const QString& text);

// The order number typed into a quick search; nullopt for an empty or non-numeric text.
std::optional<qlonglong> typedOrderNumber(const QString& text);

}  // namespace yl
