/*
 * Turns dates and times into the program's fixed text forms and reads stored ones back, trying the
 * padded pattern before the unpadded one so both spellings parse.
 */
#include "core/dates.h"

namespace yl {

QString isoDate(const QDate& d) {
  return d.toString(QStringLiteral("yyyy-MM-dd"));
}
QString dateText(const QDate& d) {
  return d.toString(QStringLiteral("yyyy-M-d"));
}
QString timeText(const QTime& t) {
  return t.toString(QStringLiteral("HH:mm:ss"));
}
QString shownTimeOfDay(const QString& stored) {
  const QString t = stored.trimmed();
  QTime time = QTime::fromString(t, QStringLiteral("H:m:s"));
  // A stored time without seconds, such as "9:5", is read here and shown as "09:05:00".
  if (!time.isValid()) time = QTime::fromString(t, QStringLiteral("H:m"));
  return time.isValid() ? timeText(time) : stored;
}
QString stampText(const QDateTime& dt) {
  return dt.toString(QStringLiteral("yyyy-M-d H:m:s"));
}
QString daySerial(const QDate& d) {
  return d.toString(QStringLiteral("yyMMdd"));
}

QString photoKey(const QDateTime& dt) {
  // Two-digit year, then month, day, hour, minute, second without leading zeros, then
  // milliseconds in three digits.
  return dt.toString(QStringLiteral("yyMdHms")) + dt.toString(QStringLiteral("zzz"));
}

QDate parseIsoDate(const QString& s) {
  QDate d = QDate::fromString(s.trimmed(), QStringLiteral("yyyy-MM-dd"));
  // A date with a single-digit month or day fails the padded pattern and is read here instead.
  if (!d.isValid()) d = QDate::fromString(s.trimmed(), QStringLiteral("yyyy-M-d"));
  return d;
}

}  // namespace yl
