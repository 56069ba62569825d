#include "reports/lineslist.h"

namespace yl {

std::optional<qlonglong> typedOrderNumber(const QString& text) {
  bool ok = false;
  const qlonglong n = text.trimmed().toLongLong(&ok);
  if (!ok) return std::nullopt;
  return n;
}

}  // namespace yl
