#pragma once
// Readable test failures: Qt's texts and values printed as text (Chinese included) rather
// than as bytes.
#include <QString>
#include <QStringList>
#include <QVariant>
#include <ostream>

inline void PrintTo(const QString& s, std::ostream* os) {
  *os << '"' << s.toStdString() << '"';
}

inline void PrintTo(const QVariant& v, std::ostream* os) {
  if (!v.isValid()) {
    *os << "(invalid)";
  } else if (v.typeId() == QMetaType::QString) {
    *os << '"' << v.toString().toStdString() << '"';
  } else {
    *os << v.typeName() << '(' << v.toString().toStdString() << ')';
  }
}
