/*
 * Measures and cuts QStrings by code point instead of UTF-16 unit: unitsOfCharacterAt tells
 * whether a surrogate pair starts at an index, and counting and left cuts step through the text
 * with it; a lone surrogate counts as one character.
 */
#include "core/characters.h"

namespace yl {

qsizetype unitsOfCharacterAt(const QString& text, qsizetype i) {
  return text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate() ? 2 : 1;
}

qsizetype characterCount(const QString& text) {
  qsizetype n = 0;
  for (qsizetype i = 0; i < text.size(); i += unitsOfCharacterAt(text, i)) ++n;
  return n;
}

QString leftCharacters(const QString& text, qsizetype n) {
  qsizetype i = 0;
  for (qsizetype taken = 0; taken < n && i < text.size(); ++taken) i += unitsOfCharacterAt(text, i);
  return text.left(i);
}

QString leftWithinUnits(const QString& text, qsizetype units) {
  if (text.size() <= units) return text;
  // A cut between the two halves of a pair leaves the whole pair out.
  const bool halves = units > 0 && unitsOfCharacterAt(text, units - 1) == 2;
  // With units 3 and a pair at units 2-3, unit 2 starts a pair, so only 2 units are kept.
  return text.left(halves ? units - 1 : units);
}

QString foldAsciiCase(const QString& text) {
  QString out = text;
  for (QChar& c : out)
    if (c.unicode() >= 'A' && c.unicode() <= 'Z') c = QChar(c.unicode() + ('a' - 'A'));
  return out;
}

}  // namespace yl
