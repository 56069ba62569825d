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

// Makes the copy of a chosen backup that a restore puts in place of `database`: the file (and
// the content of its "-wal" beside it, if any) is copied beside the database, turned into a
// rollback-journal database, checked (shopDatabaseFault: a trigger, view, index or table that
// is not the program's own refuses it) and given what it lacks of the program's own search
// tables, triggers and indexes (completeShopSchema). Returns the name of the checked
// copy, or an empty text when the file is refused or the copy fails (full disk); then nothing
// is left behind and the database is untouched. `why` receives the reason.
QString prepareRestore(const QString& source, const QString& database, QString* why = nullptr);

// A restore ended before its rename (the program killed, the power cut) leaves its copy beside
// the database, as large as the shop, until the next restore. Removes that copy and the
// journals beside it, never the database or its own journal; only while no connection holds
// the database, that is at start-up before it is opened.
void removeRestoreLeftover(const QString& database);

// Puts a copy made by prepareRestore in place of the database, which no connection may hold
// open: stale journals of the old file are removed, then one rename replaces it.
bool installRestore(const QString& prepared, const QString& database);

}  // namespace yl
