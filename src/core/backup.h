#pragma once
// Consistent copies of the shop database, made through SQLite while the connection is open.
#include <QSqlDatabase>
#include <QString>

namespace yl {

// Writes a complete copy of the open database to `target`, replacing a file of that name.
// The copy is made beside the target first, forced to disk and renamed over it in one step, so
// a failure or a kill never leaves a half-written backup or no backup under the target's name;
// temporary copies left there by killed backups are removed. Returns false on any failure.
bool backupDatabase(const QSqlDatabase& db, const QString& target);

// Why prepareRestore made no copy: `why` in the operator's words; `refused` when the chosen
// file itself is no shop database the program can run on, false when making the copy failed
// (a full disk, a disk error).
struct RestoreFault {
  QString why;
  bool refused = false;
};

// Makes the copy of a chosen backup that a restore puts in place of `database`: the file (and
// the content of its "-wal" beside it, if any) is copied beside the database, turned into a
// rollback-journal database, judged by what it holds (shopDatabaseFault) and made the
// program's own in its indexes, search tables and triggers (completeShopSchema). Returns the
// name of the checked copy, or an empty text when the file is refused or the copy fails; then
// nothing is left behind, the database is untouched and `fault` says why.
QString prepareRestore(const QString& source, const QString& database, RestoreFault* fault = nullptr);

// A restore ended before its rename (the program killed, the power cut) leaves its copy beside
// the database, as large as the shop, until the next restore. Removes that copy and the
// journals beside it, never the database or its own journal; only while no connection holds
// the database, that is at start-up before it is opened.
void removeRestoreLeftover(const QString& database);

// Puts a copy made by prepareRestore in place of the database, which no connection may hold
// open: stale journals of the old file are removed, then one rename replaces it.
bool installRestore(const QString& prepared, const QString& database);

}  // namespace yl
