#include "core/dm1.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <QAtomicInt>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>

#include "core/linesearch.h"
#include "core/searchtables.h"
#include "core/sql.h"

namespace yl {

namespace {

QAtomicInt connectionCounter;

bool hasShopTables(QSqlDatabase& db) {
  QSqlQuery q(db);
  if (!q.exec(QStringLiteral("select name from sqlite_master where type='table'"))) return false;
  QStringList names;
  while (q.next()) names << q.value(0).toString();
  for (const QString& t : TDM1::markerTables())
    if (!names.contains(t)) return false;
  return true;
}

// SQLite opens a file it may not write read-only without a word, and a folder it may not write
// fails only at the first save (no journal can be made there): both are found before opening.
// Asking the system takes no lock, so a copy being written elsewhere never delays this.
bool canWrite(const QFileInfo& file) {
  const auto writable = [](const QString& path, int mode) {
    return ::faccessat(AT_FDCWD, QFile::encodeName(path).constData(), mode, AT_EACCESS) == 0;
  };
  return writable(file.absoluteFilePath(), W_OK) && writable(file.absolutePath(), W_OK | X_OK);
}

void openConnection(QSqlDatabase& db, const QString& file) {
  db.setDatabaseName(file);
  db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000"));
  if (!db.open()) throw DbOpenError(db.lastError().text().toStdString());
}

}  // namespace

const QStringList& TDM1::markerTables() {
  static const QStringList t = {QStringLiteral("操作员"), QStringLiteral("会员信息"),
                                QStringLiteral("收衣明细"), QStringLiteral("收款记录"),
                                QStringLiteral("小票")};
  return t;
}

TDM1::TDM1() {
  name_ = QStringLiteral("yunlang-%1").arg(connectionCounter.fetchAndAddRelaxed(1));
  db_ = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name_);
}

TDM1::~TDM1() {
  close();
  db_ = QSqlDatabase();
  QSqlDatabase::removeDatabase(name_);
}

void TDM1::open(const QString& file) {
  close();
  const QFileInfo fi(file);
  // SQLite would create a missing file; the shop's data must never be replaced silently.
  if (!fi.exists() || !fi.isFile() || !fi.isReadable())
    throw DbOpenError("database file missing or unreadable");
  if (!canWrite(fi))
    throw DbOpenError("database file or folder cannot be written", DbOpenError::Reason::CannotWrite);
  openConnection(db_, file);
  if (!hasShopTables(db_)) {
    db_.close();
    throw DbOpenError("not a shop database");
  }
  QSqlQuery q(db_);
  q.exec(QStringLiteral("PRAGMA synchronous=FULL"));
  q.exec(QStringLiteral("PRAGMA foreign_keys=OFF"));
  // The search tables of the intake window, made again when a database lacks them.
  try {
    buildSearchTables();
  } catch (const DbError& e) {
    db_.close();
    throw DbOpenError(e.what());
  }
  file_ = file;
}

void TDM1::buildSearchTables() {
  if (!watcher_ || (haveSearchTables(db_) && haveLineSearch(db_))) {
    ensureSearchTables(db_);
    ensureLineSearch(db_);
    return;
  }
  // SQLite calls back every few thousand steps; the watcher hears of it every 50 ms.
  struct Ticks {
    std::function<void(Building)>& watcher;
    QElapsedTimer since;
  } ticks{watcher_, {}};
  ticks.since.start();
  sqlite3* handle = nullptr;
  if (const QVariant h = db_.driver()->handle(); h.isValid() && qstrcmp(h.typeName(), "sqlite3*") == 0)
    handle = *static_cast<sqlite3* const*>(h.constData());
  struct Finish {
    TDM1& dm;
    sqlite3* handle;
    ~Finish() {
      if (handle) sqlite3_progress_handler(handle, 0, nullptr, nullptr);
      dm.watcher_(Building::End);
    }
  };
  watcher_(Building::Begin);
  const Finish finish{*this, handle};
  if (handle)
    sqlite3_progress_handler(
        handle, 20000,
        [](void* p) {
          auto* t = static_cast<Ticks*>(p);
          if (t->since.elapsed() >= 50) {
            t->since.restart();
            t->watcher(Building::Tick);
          }
          return 0;
        },
        &ticks);
  ensureSearchTables(db_);
  ensureLineSearch(db_);
}

void TDM1::close() {
  if (db_.isOpen()) db_.close();
  file_.clear();
}

bool TDM1::isOpen() const {
  return db_.isOpen();
}

bool TDM1::isShopDatabase(const QString& file) {
  const QFileInfo fi(file);
  if (!fi.exists() || !fi.isFile() || !fi.isReadable()) return false;
  const QString name = QStringLiteral("yunlang-check-%1").arg(connectionCounter.fetchAndAddRelaxed(1));
  bool ok = false;
  {
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
    db.setDatabaseName(file);
    db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
    if (db.open()) {
      ok = hasShopTables(db);
      db.close();
    }
  }
  QSqlDatabase::removeDatabase(name);
  return ok;
}

}  // namespace yl
