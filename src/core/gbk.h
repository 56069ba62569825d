#pragma once
// GBK bytes: the unit in which the SMS gateway counts and escapes text.
#include <QByteArray>
#include <QString>

namespace yl {

QByteArray gbkBytes(const QString& text);
QString fromGbk(const QByteArray& bytes);
int gbkLength(const QString& text);

}  // namespace yl
