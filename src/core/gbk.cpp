#include "core/gbk.h"

#include <QStringDecoder>
#include <QStringEncoder>

#include "core/characters.h"

namespace yl {

QByteArray gbkBytes(const QString& text) {
  QStringEncoder enc("GBK");
  if (!enc.isValid()) return text.toLocal8Bit();
  QByteArray out = enc.encode(text);
  return out;
}

QString fromGbk(const QByteArray& bytes) {
  QStringDecoder dec("GBK");
  if (!dec.isValid()) return QString::fromLocal8Bit(bytes);
  QString out = dec.decode(bytes);
  return out;
}

int gbkLength(const QString& text) {
  if (const auto bytes = gbkBytesExactly(text)) return static_cast<int>(bytes->size());
  // A character GBK lacks (a rare Chinese character, one beyond U+FFFF) counts as the
  // double-byte character it is to the reader, never as the one '?' it would become.
  int n = 0;
  for (qsizetype i = 0; i < text.size(); ++i) {
    const qsizetype units = unitsOfCharacterAt(text, i);
    const auto one = gbkBytesExactly(text.mid(i, units));
    n += one ? static_cast<int>(one->size()) : 2;
    i += units - 1;
  }
  return n;
}

std::optional<QByteArray> gbkBytesExactly(const QString& text) {
  QStringEncoder enc("GBK", QStringEncoder::Flag::Stateless);
  if (!enc.isValid()) return std::nullopt;
  QByteArray out = enc.encode(text);
  if (enc.hasError()) return std::nullopt;
  return out;
}

QString firstOutsideGbk(const QString& text) {
  if (gbkBytesExactly(text)) return {};
  for (qsizetype i = 0; i < text.size(); ++i) {
    const qsizetype n = unitsOfCharacterAt(text, i);
    const QString one = text.mid(i, n);
    if (!gbkBytesExactly(one)) return one;
    i += n - 1;
  }
  return text.left(1);  // no GBK encoder at all
}

}  // namespace yl
