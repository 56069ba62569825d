#pragma once
// Making a shop database from the delivered schema script.
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <map>
#include <vector>

#include "core/sql.h"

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
// rows. Indexes are never foreign: an index cannot act on data, and an upgrade makes them
// the program's own. Objects missing are no fault here.
QString foreignSchemaObject(const QSqlDatabase& db);

// Whether an upgrade makes the search tables and the text index anew from the lines even when
// they are declared as the program makes them (a restore: a file's derived rows are never
// taken on trust), or only when they are not.
enum class DerivedTables { KeptWhenCurrent, MadeAnew };

// What brings a shop database of any earlier version to today's schema, read from `db`:
// - every table of the shop declared as today (column types, defaults, collations): a table
//   declared otherwise is made anew by SQLite's table-rebuild procedure, every row copied as it
//   is, rowids included;
// - every index of the shop's tables as today's set, compared by definition (the statement's
//   words, and each key column's order and collation) rather than by name: others are dropped,
//   those missing or different made;
// - the search tables, their indexes, the text index and every trigger as the program makes
//   them, made anew from the lines when asked, when a table they are kept from was made anew,
//   or when they differ.
// A unique index that the rows would break (one operator code twice, in two letter cases or
// the same) is not made: `withheld` names it, the rows stay as they are, and the next upgrade
// makes it once they are mended (shopValueClashes tells the administrator which). `steps`
// is empty when the database is already at today's schema.
struct ShopSchemaUpgrade {
  std::vector<BoundQuery> steps;
  QStringList withheld;
  QStringList rebuilt;   // the tables made anew
  bool derived = false;  // the search tables and text index are made anew
};
ShopSchemaUpgrade planShopSchemaUpgrade(const QSqlDatabase& db, DerivedTables derived);

// Runs the upgrade in one transaction that takes the whole file first (Lock::Whole): a kill
// leaves the earlier file whole, and a file another program holds is refused after the busy
// wait with heldFileText(), nothing changed. Foreign keys are off for the connection
// meanwhile. Returns whether anything was written. Throws DbError.
bool upgradeShopSchema(const QSqlDatabase& db, DerivedTables derived);

// Makes a database that passed shopDatabaseFault the program's own in every table, index and
// derived object, with the search tables and text index made anew from the lines
// (upgradeShopSchema). Throws DbError.
void completeShopSchema(const QSqlDatabase& db);

// The values that two rows hold where today's rules allow one (operator codes, card numbers,
// tags, price-list items alike but for ASCII letter case, or the same), listed for the
// administrator with where to mend them; empty when there are none. An earlier version
// compared them with letter case and let such rows in; nothing of them is dropped or changed.
QString shopValueClashes(const QSqlDatabase& db);

}  // namespace yl
