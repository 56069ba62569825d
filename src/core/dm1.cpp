#include "core/dm1.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <QAtomicInt>
#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <cstring>
#include <exception>

#include "core/longwork.h"
#include "core/schema.h"
#include "core/sql.h"

namespace yl {

namespace {

QAtomicInt connectionCounter;

// The page cache of a connection beside the window's thread.
constexpr int kBesideCacheKiB = 64 * 1024;

// What a file's schema says it is: the shop's database, something else, or unknown because
// another program kept it from being read through the whole wait.
enum class Kind { Shop, Other, Held };

Kind kindOf(QSqlDatabase& db) {
  QSqlQuery q(db);
  if (!q.exec(QStringLiteral("select name from sqlite_master where type='table'"))) {
    const int code = q.lastError().nativeErrorCode().toInt() & 0xff;
    return code == SQLITE_BUSY || code == SQLITE_LOCKED ? Kind::Held : Kind::Other;
  }
  QStringList names;
  while (q.next()) names << q.value(0).toString();
  for (const QString& t : TDM1::markerTables())
    if (!names.contains(t)) return Kind::Other;
  return Kind::Shop;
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
  if (const Kind kind = kindOf(db_); kind != Kind::Shop) {
    db_.close();
    if (kind == Kind::Held)
      throw DbOpenError("database file held by another program", DbOpenError::Reason::Held);
    throw DbOpenError("not a shop database");
  }
  {
    QSqlQuery q(db_);
    q.exec(QStringLiteral("PRAGMA synchronous=FULL"));
    q.exec(QStringLiteral("PRAGMA foreign_keys=OFF"));
  }
  // A shop of an earlier version is brought to today's schema, its search tables made when it
  // lacks them.
  file_ = file;
  try {
    upgradeSchema();
  } catch (const DbError& e) {
    db_.close();
    file_.clear();
    throw DbOpenError(e.what(),
                      e.text() == heldFileText() ? DbOpenError::Reason::Held : DbOpenError::Reason::Other);
  }
  watchChanges(db_, [this](const QStringList& tables) {
    if (listener_) listener_(tables);
  });
}

void TDM1::upgradeSchema() {
  // A shop at today's schema: one read of its declarations, nothing written.
  const ShopSchemaUpgrade plan = planShopSchemaUpgrade(db_, DerivedTables::KeptWhenCurrent);
  if (!plan.steps.empty()) {
    // Seconds over a long history: the operator sees what is being done. The work, and its
    // wait while another program holds the file, runs beside the window's thread, which keeps
    // the window painting; it is planned again there, inside its transaction.
    LongWork work(plan.rebuilt.isEmpty()
                      ? QStringLiteral("第一次打开这份数据，正在建立查询索引，请稍候……")
                      : QStringLiteral("这份数据由较早的版本建立，正在升级到本版本的格式，请稍候……"));
    writeBeside([](const QSqlDatabase& db) { upgradeShopSchema(db, DerivedTables::KeptWhenCurrent); });
  }
  valueClashes_ = shopValueClashes(db_);
}

namespace {

// The tables a statement writes, triggers included, as SQLite prepares it.
int noteWritten(void* tables, int action, const char* table, const char*, const char*, const char*) {
  if ((action == SQLITE_INSERT || action == SQLITE_UPDATE || action == SQLITE_DELETE) && table &&
      std::strncmp(table, "sqlite_", 7) != 0) {
    auto* seen = static_cast<QStringList*>(tables);
    const QString name = QString::fromUtf8(table);
    if (!seen->contains(name)) seen->append(name);
  }
  return SQLITE_OK;
}

}  // namespace

QStringList TDM1::writeBeside(const std::function<void(const QSqlDatabase&)>& work) {
  const QString file = file_;
  const QString name = name_ + QStringLiteral("-beside");
  QStringList written;
  LongWork::waitFor([&] {
    std::exception_ptr failure;
    {
      QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
      try {
        db.setDatabaseName(file);
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000"));
        if (!db.open()) throw DbError(QStringLiteral("无法打开数据库文件！请检查数据库文件是否存在！"));
        exec(db, QStringLiteral("PRAGMA synchronous=FULL"));
        exec(db, QStringLiteral("PRAGMA foreign_keys=OFF"));
        // Work beside the window's thread writes much of the file in one transaction: the
        // fewer times its pages overflow the cache, the fewer times the journal is forced to
        // disk. The memory goes with the connection when the work is done.
        exec(db, QStringLiteral("PRAGMA cache_size = -%1").arg(kBesideCacheKiB));
        if (sqlite3* handle = sqliteHandle(db)) sqlite3_set_authorizer(handle, noteWritten, &written);
        work(db);
      } catch (...) {
        failure = std::current_exception();
      }
      db.close();
    }
    QSqlDatabase::removeDatabase(name);
    if (failure) std::rethrow_exception(failure);
  });
  return written;
}

void TDM1::close() {
  unwatchChanges(db_);
  if (db_.isOpen()) db_.close();
  file_.clear();
  valueClashes_.clear();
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
      ok = kindOf(db) == Kind::Shop;
      db.close();
    }
  }
  QSqlDatabase::removeDatabase(name);
  return ok;
}

}  // namespace yl
