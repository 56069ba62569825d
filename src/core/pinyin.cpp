#include "core/pinyin.h"

#include <QByteArray>

#include "core/characters.h"
#include "core/gbk.h"

namespace yl {

namespace {

// The first code of each initial's band; each band runs to the code before the next one,
// the last (Z) to D7F9. There are no characters read with I, U or V in this block.
struct Band {
  int from;
  char letter;
};

constexpr Band kBands[] = {
    {0xB0A1, 'A'}, {0xB0C5, 'B'}, {0xB2C1, 'C'}, {0xB4EE, 'D'}, {0xB6EA, 'E'}, {0xB7A2, 'F'},
    {0xB8C1, 'G'}, {0xB9FE, 'H'}, {0xBBF7, 'J'}, {0xBFA6, 'K'}, {0xC0AC, 'L'}, {0xC2E8, 'M'},
    {0xC4C3, 'N'}, {0xC5B6, 'O'}, {0xC5BE, 'P'}, {0xC6DA, 'Q'}, {0xC8BB, 'R'}, {0xC8F6, 'S'},
    {0xCBFA, 'T'}, {0xCDDA, 'W'}, {0xCEF4, 'X'}, {0xD1B9, 'Y'}, {0xD4D1, 'Z'},
};
constexpr int kLastCode = 0xD7F9;

char initialOf(int code) {
  if (code < kBands[0].from || code > kLastCode) return 0;
  char letter = 0;
  for (const Band& b : kBands) {
    if (code < b.from) break;
    letter = b.letter;
  }
  return letter;
}

}  // namespace

QByteArray PinyinInitialsOfGbk(const QByteArray& bytes) {
  QByteArray out;
  out.reserve(bytes.size());
  qsizetype i = 0;
  while (i < bytes.size()) {
    const int high = static_cast<unsigned char>(bytes[i]);
    const int low = i + 1 < bytes.size() ? static_cast<unsigned char>(bytes[i + 1]) : 0;
    if (const char letter = initialOf(high * 256 + low)) {
      out.append(letter);
      i += 2;
    } else {
      out.append(bytes[i]);
      i += 1;
    }
  }
  return out;
}

QString PinyinInitials(const QString& text) {
  if (const auto bytes = gbkBytesExactly(text)) return fromGbk(PinyinInitialsOfGbk(*bytes));
  // A character GBK lacks (𠮷, 䶮) is outside every letter band: it stays as it is, and the
  // GBK text on either side of it is read on its own.
  QString out, run;
  const auto flush = [&] {
    if (!run.isEmpty()) out += fromGbk(PinyinInitialsOfGbk(gbkBytes(run)));
    run.clear();
  };
  for (qsizetype i = 0; i < text.size(); ++i) {
    const qsizetype units = unitsOfCharacterAt(text, i);
    const QString one = text.mid(i, units);
    if (gbkBytesExactly(one)) {
      run += one;
    } else {
      flush();
      out += one;
    }
    i += units - 1;
  }
  flush();
  return out;
}

}  // namespace yl
