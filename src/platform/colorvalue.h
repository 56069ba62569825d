#pragma once
// Colours as the settings file keeps them: a decimal number whose low byte is red, then
// green, then blue ("32768" is pure green 128).
#include <QColor>
#include <QString>
#include <optional>

namespace yl {

// The colour of a stored number; none for text that is not a whole number from 0 to
// 16777215 (the caller then keeps the colour it has).
std::optional<QColor> colorFromNumber(const QString& text);
QString colorNumber(const QColor& color);

}  // namespace yl
