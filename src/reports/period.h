#pragma once
// The period condition of the report windows: `column BETWEEN from AND to` as picked, both
// days included. A from-date after the to-date covers no day, so such a pick lists nothing
// (the shop reads an empty report as "check the dates"); ticking "查询全部日期" drops it.
#include <QDate>

#include "platform/filter.h"

namespace yl {

inline QueryFilter& periodAsPicked(QueryFilter& f, const QString& column, const QDate& from, const QDate& to,
                                   bool allDates) {
  return f.dateRange(column, from, to, allDates);
}

}  // namespace yl
