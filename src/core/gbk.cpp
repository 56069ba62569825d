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

}  // namespace yl
