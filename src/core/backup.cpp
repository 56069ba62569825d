#include "core/backup.h"

#include <sqlite3.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>
#include <QUuid>
#include <cstdio>

#include "core/filewrite.h"
#include "core/longwork.h"
#include "core/schema.h"
#include "core/sql.h"

namespace yl {

namespace {

// Temporary copies are named ".<target>.<unique>" + this, beside their target.
const QString kTempSuffix = QStringLiteral(".yunlang-backup-tmp");

// A backup killed part-way (program ended, power cut) leaves its temporary copy behind, as large
// as the database; the next backup into that folder removes every such leftover.
void removeLeftovers(const QDir& folder) {
  const QStringList patterns = {QStringLiteral("*") + kTempSuffix,
                                QStringLiteral("*") + kTempSuffix + QStringLiteral("-*")};
  for (const QString& name : folder.entryList(patterns, QDir::Files | QDir::Hidden | QDir::System))
    QFile::remove(folder.filePath(name));
}

// How long a restore waits for another program that holds the shop file, as every connection
// of the program waits.
constexpr int kBusyTimeoutMs = 5000;

// The files SQLite keeps beside a database.
constexpr const char* kSideFiles[] = {"-journal", "-wal", "-shm"};

void removeWithSideFiles(const QString& file) {
  QFile::remove(file);
  for (const char* suffix : kSideFiles) QFile::remove(file + QString::fromLatin1(suffix));
}

// A failure SQLite reported while reading the copy: the file is not a database, or is damaged.
bool notADatabase(const QSqlDatabase& db) {
  sqlite3* handle = sqliteHandle(db);
  const int code = handle ? (sqlite3_extended_errcode(handle) & 0xff) : SQLITE_OK;
  return code == SQLITE_NOTADB || code == SQLITE_CORRUPT;
}

// A failure of the machine the copy is made on, not of what the chosen file holds: the disk
// full or failing, too little memory, the copy not to be opened or written.
bool machineFailure(int code) {
  switch (code & 0xff) {
    case SQLITE_FULL:
    case SQLITE_IOERR:
    case SQLITE_NOMEM:
    case SQLITE_CANTOPEN:
    case SQLITE_READONLY:
    case SQLITE_PERM:
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
      return code >= 0;
    default:
      return false;
  }
}

RestoreFault faultOf(const DbError& e) {
  return {e.text(), machineFailure(e.code()) ? RestoreFault::Kind::NotMade : RestoreFault::Kind::Refused};
}

// Turns the copy into a rollback-journal database (a WAL file's "-wal" content is written into
// it, a hot journal beside it rolled back), judges it and makes its derived objects the
// program's own. An empty `why` when it is ready.
RestoreFault convertAndCheck(const QString& file) {
  RestoreFault fault;
  const QString name = QStringLiteral("yunlang-restore-%1").arg(QUuid::createUuid().toString(QUuid::Id128));
  {
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
    db.setDatabaseName(file);
    if (!db.open()) {
      fault = {QStringLiteral("无法打开复制的文件"), RestoreFault::Kind::NotMade};
    } else {
      try {
        const QString mode = value(db, QStringLiteral("PRAGMA journal_mode = DELETE")).toString();
        if (mode.compare(QLatin1String("delete"), Qt::CaseInsensitive) != 0)
          fault = {QStringLiteral("无法转换数据库的日志方式"), RestoreFault::Kind::Refused};
      } catch (const DbError& e) {
        fault = notADatabase(db)
                    ? RestoreFault{QStringLiteral("文件已损坏或不是数据库文件"), RestoreFault::Kind::Refused}
                    : faultOf(e);
      }
      if (fault.why.isEmpty()) {
        try {
          fault = {shopDatabaseFault(db), RestoreFault::Kind::Refused};
        } catch (const DbError& e) {
          fault = faultOf(e);
        }
      }
      // What differs from the program's own derived objects (search tables, their triggers,
      // indexes) is made anew in the copy, so the restored file is as the program makes it.
      // What fails here fails on the copy: the shop is untouched.
      if (fault.why.isEmpty()) {
        try {
          completeShopSchema(db);
        } catch (const DbError& e) {
          fault = faultOf(e);
        }
      }
      db.close();
    }
  }
  QSqlDatabase::removeDatabase(name);
  return fault;
}

}  // namespace

bool backupDatabase(const QSqlDatabase& db, const QString& target) {
  if (!db.isOpen() || target.isEmpty()) return false;
  const QFileInfo fi(target);
  if (!fi.absoluteDir().exists()) return false;
  // Never write over the live database itself.
  if (fi.exists() && fi.canonicalFilePath() == QFileInfo(db.databaseName()).canonicalFilePath()) return false;
  removeLeftovers(fi.absoluteDir());
  const QString tmp = fi.absoluteDir().filePath(
      QStringLiteral(".%1.%2").arg(fi.fileName(), QUuid::createUuid().toString(QUuid::Id128)) + kTempSuffix);
  // The copy is read through a connection of its own: a grid or query of the program's
  // connection still reading its rows would make SQLite refuse the copy on that one. The
  // copy holds everything committed at the moment it starts. That connection is made, used
  // and closed beside the window's thread, which keeps the progress window painting.
  LongWork work(QStringLiteral("正在备份数据，请稍候……"));
  const QString file = db.databaseName();
  bool copied = false;
  LongWork::waitFor([&] {
    const QString name = QStringLiteral("yunlang-backup-%1").arg(QUuid::createUuid().toString(QUuid::Id128));
    {
      QSqlDatabase reader = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
      reader.setDatabaseName(file);
      reader.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_BUSY_TIMEOUT=5000"));
      if (reader.open()) {
        QSqlQuery q(reader);
        copied = q.prepare(QStringLiteral("VACUUM INTO ?"));
        if (copied) {
          q.addBindValue(tmp);
          copied = q.exec();
        }
        q.finish();
        reader.close();
      }
    }
    QSqlDatabase::removeDatabase(name);
    // The copy reaches the disk before it takes the target's name, and one rename replaces an
    // older copy: at every moment the target is the old backup or the new one, never neither.
    copied = copied && syncFile(tmp) && renameOver(tmp, target);
  });
  if (!copied) {
    QFile::remove(tmp);
    return false;
  }
  return true;
}

namespace {

// Where a restore makes and checks its copy before one rename puts it in place.
QString restoreCopyOf(const QString& database) {
  return database + QStringLiteral(".restore");
}

}  // namespace

void removeRestoreLeftover(const QString& database) {
  removeWithSideFiles(restoreCopyOf(database));
}

QString prepareRestore(const QString& source, const QString& database, RestoreFault* fault) {
  const QString work = restoreCopyOf(database);
  removeWithSideFiles(work);
  const RestoreFault failure = [&]() -> RestoreFault {
    const QFileInfo fi(source);
    if (!fi.isFile() || !fi.isReadable())
      return {QStringLiteral("文件不存在或无法读取"), RestoreFault::Kind::Refused};
    QString error;
    if (!copyFileWhole(source, work, &error)) return {error, RestoreFault::Kind::NotMade};
    // A file copied while SQLite was writing it is read with what SQLite keeps beside it: the
    // "-wal" holds committed pages the file lacks yet; a "-journal" holds the old content of
    // pages a transaction not yet committed changed in place, which SQLite writes back when
    // it first reads the copy. The file alone would be damaged, or hold that change.
    for (const char* suffix : {"-wal", "-journal"}) {
      const QString side = source + QString::fromLatin1(suffix);
      if (QFileInfo(side).isFile() && !copyFileWhole(side, work + QString::fromLatin1(suffix), &error))
        return {error, RestoreFault::Kind::NotMade};
    }
    if (RestoreFault f = convertAndCheck(work); !f.why.isEmpty()) return f;
    if (!syncFile(work, &error)) return {error, RestoreFault::Kind::NotMade};
    return {};
  }();
  if (!failure.why.isEmpty()) {
    removeWithSideFiles(work);
    if (fault) *fault = failure;
    return QString();
  }
  for (const char* suffix : kSideFiles) QFile::remove(work + QString::fromLatin1(suffix));
  return work;
}

ShopFileHold::ShopFileHold(const QString& database) {
  // A shop file that is gone holds nothing of anyone's.
  if (!QFileInfo::exists(database)) return;
  if (sqlite3_open_v2(database.toUtf8().constData(), &handle_, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
    sqlite3_close(handle_);
    handle_ = nullptr;
    return;
  }
  sqlite3_busy_timeout(handle_, kBusyTimeoutMs);
  // A failure other than another program's hold (a damaged shop file) keeps no restore from
  // replacing it: there is nothing of anyone's to keep.
  const int rc = sqlite3_exec(handle_, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) {
    busy_ = (rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED;
    std::fprintf(stderr, "数据恢复没有拿到数据库文件：%d %s\n", rc, sqlite3_errmsg(handle_));  // for support
  }
}

ShopFileHold::~ShopFileHold() {
  // Nothing was written, so the end of the transaction touches no journal; closing lets go.
  if (handle_) sqlite3_close_v2(handle_);
}

void discardRestore(const QString& prepared) {
  removeWithSideFiles(prepared);
}

bool installRestore(const QString& prepared, const QString& database, const ShopFileHold& hold) {
  if (hold.busy()) return false;
  // No program is writing the old file now (a journal a killed one left was rolled back when
  // the hold took it), so a journal beside it holds nobody's work; it must never be applied
  // to the restored file.
  for (const char* suffix : kSideFiles) QFile::remove(database + QString::fromLatin1(suffix));
  if (!renameOver(prepared, database)) {
    discardRestore(prepared);
    return false;
  }
  return true;
}

}  // namespace yl
