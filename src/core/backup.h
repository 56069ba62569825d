#pragma once
// Consistent copies of the shop database, made through SQLite while the connection is open.
#include <QSqlDatabase>
#include <QString>

struct sqlite3;

namespace yl {

// Writes a complete copy of the open database to `target`, replacing a file of that name.
// The copy is made beside the target first, forced to disk and renamed over it in one step, so
// a failure or a kill never leaves a half-written backup or no backup under the target's name;
// temporary copies left there by killed backups are removed. Returns false on any failure.
bool backupDatabase(const QSqlDatabase& db, const QString& target);

// Why a restore left the shop's data as they were, or could not finish: `why` in the
// operator's words.
struct RestoreFault {
  enum class Kind {
    Refused,  // the chosen file is no shop database the program can run on
    NotMade,  // its copy could not be made or made ready here (a full disk, a disk error)
    Held,     // another program reads or writes the shop file
    Failed,   // the shop was closed and its file could not be replaced
  };
  QString why;
  Kind kind = Kind::Failed;
};

// Makes the copy of a chosen backup that a restore puts in place of `database`: the file is
// copied beside the database with the journals SQLite keeps beside it (its "-wal", or the
// "-journal" of a transaction the copy caught half-way), and read as SQLite reads it: a WAL's
// content is taken in, a half-written transaction is rolled back from its journal. The copy
// is turned into a rollback-journal database, judged by what it holds (shopDatabaseFault) and
// made the program's own in its indexes, search tables and triggers (completeShopSchema).
// Returns the name of the checked copy, or an empty text when the file is refused or the copy
// could not be made; then nothing is left behind, the database is untouched and `fault` says
// why: Kind::Refused for what the file holds (a failure SQLite reports on its data included),
// Kind::NotMade for a failure of this machine (the disk full, a disk error, too little memory).
QString prepareRestore(const QString& source, const QString& database, RestoreFault* fault = nullptr);

// A restore ended before its rename (the program killed, the power cut) leaves its copy beside
// the database, as large as the shop, until the next restore. Removes that copy and the
// journals beside it, never the database or its own journal; only while no connection holds
// the database, that is at start-up before it is opened.
void removeRestoreLeftover(const QString& database);

// The shop file taken whole for a restore, as a long write takes it before its first
// statement: another program reading or writing the file is waited for as long as a write
// waits (five seconds); meanwhile none can begin. A journal a program killed mid-write left
// beside the file is rolled back into it first, as SQLite does. The hold works on a connection
// of its own, outside every thread's Qt connections, so it may be made and let go beside the
// window's thread; the program's own connection may be closed while it holds the file.
class ShopFileHold {
 public:
  explicit ShopFileHold(const QString& database);
  ~ShopFileHold();  // lets go
  ShopFileHold(const ShopFileHold&) = delete;
  ShopFileHold& operator=(const ShopFileHold&) = delete;

  // Another program kept the file through the whole wait: nothing of it may be replaced, its
  // work (the journal beside the file above all) must survive.
  bool busy() const { return busy_; }

 private:
  sqlite3* handle_ = nullptr;
  bool busy_ = false;
};

// Removes a copy made by prepareRestore that is not to be put in place, with its journals.
void discardRestore(const QString& prepared);

// Puts a copy made by prepareRestore in place of the database, which `hold` holds and no
// connection of the program has open: the journals beside the old file are removed (no
// program is writing it, so none holds anyone's work), then one rename replaces it. The old
// file stays when the rename fails.
bool installRestore(const QString& prepared, const QString& database, const ShopFileHold& hold);

}  // namespace yl
