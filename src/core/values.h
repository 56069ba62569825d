#pragma once
// Small facts about database values that grids, exports and workbooks share.
#include <QByteArray>
#include <QString>
#include <QVariant>

namespace yl {

// A value held as a number (not a text that happens to look like one).
bool isNumericValue(const QVariant& v);
// No value: invalid, null or an empty text.
bool isBlankValue(const QVariant& v);

}  // namespace yl
