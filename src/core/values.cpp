/*
 * Tells apart values held as numbers and values that hold nothing, for the callers of values.h.
 */
#include "core/values.h"

namespace yl {

bool isNumericValue(const QVariant& v) {
  switch (v.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
      return true;
    default:
      return false;
  }
}

// An invalid, null or empty-text QVariant is blank; a string of spaces is not.
bool isBlankValue(const QVariant& v) {
  return !v.isValid() || v.isNull() || (v.typeId() == QMetaType::QString && v.toString().isEmpty());
}

}  // namespace yl
