#pragma once
// The rows of a report list read from the database as the pages are laid out: the count
// with one count(*), the rows a chunk at a time, so a report over every date never holds
// the whole journal in memory. The select must order its rows completely (a unique column
// last), as chunks are read with LIMIT and OFFSET.
#include <QSqlDatabase>

#include "core/sql.h"
#include "platform/report.h"

namespace yl {

RowSource sqlRows(const QSqlDatabase& db, const QString& select, const Values& values = {});

}  // namespace yl
