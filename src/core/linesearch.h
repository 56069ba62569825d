#pragma once
// The text index of the order lines' serial, card, name and phone, so the histories' quick
// search finds a part of any of them without reading a million lines. It holds every run of
// three characters of those four columns (an SQLite full-text table over 收衣明细), and
// triggers on 收衣明细 keep it exact through every insert, update and delete.
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

namespace yl {

// The index table; its internal tables carry its name as a prefix.
inline const QString kLineSearchTable = QStringLiteral("行检索");
// The index table and the tables SQLite keeps it in.
const QStringList& lineSearchTables();
// The columns it covers.
const QStringList& lineSearchColumns();
// The shortest text, in characters, the index can narrow a search by.
inline constexpr int kLineSearchMinLength = 3;

// Whether the index, its triggers and the history windows' indexes are all there (false:
// ensureLineSearch() has work to do).
bool haveLineSearch(const QSqlDatabase& db);

// Makes the index and its triggers, filled from 收衣明细, when any of them is missing (a new
// database, or one from before they existed), and the history windows' indexes of 收衣明细
// when a shop from before them lacks them, in one transaction that holds the whole file.
// Throws DbError.
void ensureLineSearch(const QSqlDatabase& db);

// Inside the caller's transaction: the index and its triggers gone, and made afresh from the
// lines (see dropSearchTables).
void dropLineSearch(const QSqlDatabase& db);
void makeLineSearch(const QSqlDatabase& db);
// The statements makeLineSearch runs once the index is gone: plain SQL, the same for every shop.
QStringList lineSearchStatements();

// The text as an index query that matches the lines holding it anywhere in the four columns
// (letter case ignored); empty when the text has fewer than kLineSearchMinLength characters
// (a character beyond U+FFFF counts once).
QString lineSearchPhrase(const QString& text);

}  // namespace yl
