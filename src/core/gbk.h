#pragma once
// GBK bytes: the unit in which the SMS gateway counts and escapes text, and the encoding of
// the settings file.
#include <QByteArray>
#include <QString>
#include <optional>

namespace yl {

// A character GBK lacks becomes '?'.
QByteArray gbkBytes(const QString& text);
QString fromGbk(const QByteArray& bytes);
// The length in GBK bytes; a character GBK lacks counts two bytes, as a Chinese character.
int gbkLength(const QString& text);

// The GBK bytes of `text`, or none when GBK lacks one of its characters.
std::optional<QByteArray> gbkBytesExactly(const QString& text);
// The first character of `text` that GBK lacks (two UTF-16 units for one beyond U+FFFF);
// empty when GBK holds all of it.
QString firstOutsideGbk(const QString& text);

}  // namespace yl
