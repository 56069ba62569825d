#include "core/backup.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>
#include <QUuid>

namespace yl {

bool backupDatabase(const QSqlDatabase& db, const QString& target) {
  if (!db.isOpen() || target.isEmpty()) return false;
  const QFileInfo fi(target);
  if (!fi.absoluteDir().exists()) return false;
  // Never write over the live database itself.
  if (fi.exists() && fi.canonicalFilePath() == QFileInfo(db.databaseName()).canonicalFilePath()) return false;
  const QString tmp = fi.absoluteDir().filePath(
      QStringLiteral(".%1.%2.tmp").arg(fi.fileName(), QUuid::createUuid().toString(QUuid::Id128)));
  // The copy is read through a connection of its own: a grid or query of the program's
  // connection still reading its rows would make SQLite refuse the copy on that one. The
  // copy holds everything committed at the moment it starts.
  bool copied = false;
  const QString name = QStringLiteral("yunlang-backup-%1").arg(QUuid::createUuid().toString(QUuid::Id128));
  {
    QSqlDatabase reader = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
    reader.setDatabaseName(db.databaseName());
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
  if (!copied) {
    QFile::remove(tmp);
    return false;
  }
  if (fi.exists() && !QFile::remove(target)) {
    QFile::remove(tmp);
    return false;
  }
  if (!QFile::rename(tmp, target)) {
    QFile::remove(tmp);
    return false;
  }
  return true;
}

}  // namespace yl
