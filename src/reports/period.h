#pragma once
// The period condition of the report windows: the days between the two picked dates, both
// included, whichever of them comes first (QueryFilter::periodDays); ticking "查询全部日期"
// drops it. Titles and slips show the dates as picked.
#include <QDate>

#include "platform/filter.h"

namespace yl {

inline QueryFilter& periodAsPicked(QueryFilter& f, const QString& column, const QDate& from, const QDate& to,
                                   bool allDates) {
  return f.dateRange(column, from, to, allDates);
}

}  // namespace yl
