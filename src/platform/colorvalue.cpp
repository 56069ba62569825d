/*
 * Converts between QColor and the settings file's decimal numbers, red in the low byte, then
 * green, then blue.
 */
#include "platform/colorvalue.h"

namespace yl {

std::optional<QColor> colorFromNumber(const QString& text) {
  bool ok = false;
  const qlonglong v = text.trimmed().toLongLong(&ok, 10);
  if (!ok || v < 0 || v > 0xFFFFFF) return std::nullopt;
  return QColor(int(v & 0xFF), int((v >> 8) & 0xFF), int((v >> 16) & 0xFF));
}

QString colorNumber(const QColor& color) {
  return QString::number(color.red() | (color.green() << 8) | (color.blue() << 16));
}

}  // namespace yl
