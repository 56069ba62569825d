#pragma once
// Making a shop database from the delivered schema script.
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <map>

namespace yl {

// Creates `file` from the statements of `script` (tables, indexes, delivered rows), in one
// transaction and through a temporary file, so a failure never leaves a half-made database.
// Throws DbError.
void createDatabase(const QString& file, const QString& script);
QString readTextFile(const QString& path);

// The delivered schema script, built into the program.
QString shopSchemaScript();
// Every table of the shop's database with its columns, as the delivered schema makes them.
const std::map<QString, QStringList>& shopSchema();
// Tables the program derives from the shop's data and rebuilds when they are missing (search
// tables): a database need not hold them to be whole. List each such table here.
const QStringList& derivedTables();
// Tables of one row that the program updates in place and never inserts into.
const QStringList& oneRowTables();

// Why `db` is not a whole shop database the program can run on, or an empty text when it is:
// SQLite's quick check passes; it holds nothing that is not the program's own
// (foreignSchemaObject); every table and column of the shop's schema is there (derived tables
// aside); the administrator 0001 and the row of each one-row table exist.
QString shopDatabaseFault(const QSqlDatabase& db);

// The first object of `db` the program neither makes nor made in an earlier version, named
// with its kind; empty when there is none. A shop table must be declared as the program
// declares it, a column without the case-blind collation aside (shops made before it); a
// table of another name, a view, and a trigger not named as one of the program's own or
// writing anything but the search tables are foreign: a file from elsewhere could otherwise
// bring a statement that runs with the shop's every save. What a trigger writes is what SQLite
// compiles it to, in a database in memory holding the file's declarations and none of its
// rows. Indexes are never foreign: an index cannot act on data, and completeShopSchema makes
// them the program's own. Objects missing are no fault here.
QString foreignSchemaObject(const QSqlDatabase& db);

// Brings the indexes of the shop's tables to the set the delivered schema makes: an index
// that is not one of them, or carries one of their names with another statement, is dropped,
// and those missing are made, in one transaction of its own (so not inside the caller's).
// Indexes a table's key or constraints make, and those of the search tables, are left alone.
// Reads the schema once and writes nothing when the indexes are already as delivered. A
// unique index that the rows break (two operators of one code) cannot be made: throws DbError,
// and the indexes stay as they were.
void alignShopIndexes(const QSqlDatabase& db);

// Makes a database that passed shopDatabaseFault the program's own in every derived object:
// its indexes are those delivered (alignShopIndexes), and unless its search tables, their
// indexes and every trigger are exactly as the program makes them, all of them are dropped and
// made anew from the shop's data. Throws DbError.
void completeShopSchema(const QSqlDatabase& db);

}  // namespace yl
