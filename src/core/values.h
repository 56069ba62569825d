#pragma once
// Small facts about database values and files that grids, exports and workbooks share.
#include <QByteArray>
#include <QString>
#include <QVariant>

namespace yl {

// A value held as a number (not a text that happens to look like one).
bool isNumericValue(const QVariant& v);
// No value: invalid, null or an empty text.
bool isBlankValue(const QVariant& v);
// Writes `bytes` as the whole new content of `file`, replacing it only once all is written.
bool writeFileWhole(const QString& file, const QByteArray& bytes, QString* error = nullptr);

}  // namespace yl
