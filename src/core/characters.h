#pragma once
// Texts counted in characters: a name may hold characters beyond U+FFFF (𠮷, 𬌗), each two
// UTF-16 units in a QString; a length that decides something counts it once, and a cut
// never leaves half of it.
#include <QString>

namespace yl {

// The UTF-16 units of the character starting at `i`: 2 for a whole surrogate pair, else 1.
qsizetype unitsOfCharacterAt(const QString& text, qsizetype i);
// The number of characters (code points) of `text`.
qsizetype characterCount(const QString& text);
// The first `n` characters of `text`, never half of one.
QString leftCharacters(const QString& text, qsizetype n);
// The longest start of `text` that fits in `units` UTF-16 units without halving a character
// (for a limit a file format counts in UTF-16 units).
QString leftWithinUnits(const QString& text, qsizetype units);

// The text with A-Z folded to a-z and every other character untouched: how the shop compares
// card numbers, keys and passwords (full-width Ａ and ａ stay two letters).
QString foldAsciiCase(const QString& text);

}  // namespace yl
