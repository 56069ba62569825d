#pragma once
// The text forms in which dates and times are written and shown.
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>

namespace yl {

QString isoDate(const QDate& d);   // "yyyy-MM-dd": how dates are stored and compared
QString dateText(const QDate& d);  // "yyyy-M-d": how dates are shown and named
QString timeText(const QTime& t);  // "HH:mm:ss": time of day columns
// A stored time of day as "HH:mm:ss" however it was written ("9:5:3" -> "09:05:03"); a text
// that is no time of day is returned as it is.
QString shownTimeOfDay(const QString& stored);
QString stampText(const QDateTime& dt);  // "yyyy-M-d H:m:s": entry timestamps
QString daySerial(const QDate& d);       // "yymmdd": the day part of an order serial
QString photoKey(const QDateTime& dt);   // "yymdhmszzz": batch and photo keys
QDate parseIsoDate(const QString& s);    // accepts "yyyy-MM-dd" and "yyyy-M-d"

}  // namespace yl
