#include "core/gbk.h"

#include <QStringDecoder>
#include <QStringEncoder>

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
  return static_cast<int>(gbkBytes(text).size());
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
    const qsizetype n =
        text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate() ? 2 : 1;
    const QString one = text.mid(i, n);
    if (!gbkBytesExactly(one)) return one;
    i += n - 1;
  }
  return text.left(1);  // no GBK encoder at all
}

}  // namespace yl
