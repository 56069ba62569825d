#include "core/backup.h"

#include <sqlite3.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>
#include <QUuid>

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

// Turns the copy into a rollback-journal database (a WAL file's "-wal" content is written into
// it), judges it and makes its derived objects the program's own.
RestoreFault convertAndCheck(const QString& file) {
  RestoreFault fault;
  const QString name = QStringLiteral("yunlang-restore-%1").arg(QUuid::createUuid().toString(QUuid::Id128));
  {
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
    db.setDatabaseName(file);
    if (!db.open()) {
      fault.why = QStringLiteral("无法打开文件");
    } else {
      try {
        const QString mode = value(db, QStringLiteral("PRAGMA journal_mode = DELETE")).toString();
        if (mode.compare(QLatin1String("delete"), Qt::CaseInsensitive) != 0)
          fault.why = QStringLiteral("无法转换日志方式：") + mode;
      } catch (const DbError& e) {
        fault.refused = notADatabase(db);
        fault.why = fault.refused ? QStringLiteral("文件已损坏或不是数据库文件") : e.text();
      }
      if (fault.why.isEmpty()) {
        fault.why = shopDatabaseFault(db);
        fault.refused = !fault.why.isEmpty();
      }
      // What differs from the program's own derived objects (search tables, their triggers,
      // indexes) is made anew in the copy, so the restored file is as the program makes it.
      if (fault.why.isEmpty()) {
        try {
          completeShopSchema(db);
        } catch (const DbError& e) {
          fault.why = e.text();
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
    if (!fi.isFile() || !fi.isReadable()) return {QStringLiteral("文件不存在或无法读取"), true};
    QString error = QStringLiteral("复制失败");
    if (!copyFileWhole(source, work, &error)) return {error};
    const QString wal = source + QStringLiteral("-wal");
    if (QFileInfo(wal).isFile() && !copyFileWhole(wal, work + QStringLiteral("-wal"), &error)) return {error};
    if (RestoreFault f = convertAndCheck(work); !f.why.isEmpty()) return f;
    if (!syncFile(work, &error)) return {error};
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

bool installRestore(const QString& prepared, const QString& database) {
  // The connection was closed cleanly, so a journal beside the old file can only be stale; it
  // must never be applied to the restored one.
  for (const char* suffix : kSideFiles) QFile::remove(database + QString::fromLatin1(suffix));
  if (!renameOver(prepared, database)) {
    removeWithSideFiles(prepared);
    return false;
  }
  return true;
}

}  // namespace yl
