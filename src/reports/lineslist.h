#pragma once
// What the order-line histories share: their grid's columns, the select of the lines and the
// order-number search, which finds nothing for a text that is not a whole number.
#include <QColor>
#include <QString>
#include <QStringList>
#include <optional>

#include "platform/datagrid.h"

namespace yl {

class QueryFilter;

// The text colour of an order line in any grid that lists lines: red while it is unpaid
// (付款情况 "未付款"), the grid's own otherwise. Each such grid is given it with setRowColour.
QColor unpaidLineColour(const GridRowView& line);

// A column of a lines grid: its field, its heading (empty: the field's name) and its width.
GridColumn lineColumn(const char* field, const char* title = "", int width = 80);

// The select of a list of lines: the key columns and the fields of the grid's columns
// (shown or hidden), so a list of a million lines reads only what it shows.
QString linesSelect(const DataGrid& grid);
// The order by of both lists: intake date, then the order the lines were written.
inline const QString kLinesOrder = QStringLiteral(" order by 收衣日期, rid");
// A where-clause that finds no line (the grid shows its columns and zero sums).
inline const QString kNoLines = QStringLiteral(" where 0 = 1");

// The quick search: any of `columns` contains the typed text (trimmed; letter case ignored).
// A text of three characters or more is first narrowed by the lines' text index, so a
// keystroke reads only the lines that hold it.
void quickSearch(QueryFilter& f, const QStringList& columns, const QString& text);

// The order number typed into a quick search; nullopt for an empty or non-numeric text.
std::optional<qlonglong> typedOrderNumber(const QString& text);

}  // namespace yl
