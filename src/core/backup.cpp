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
  QSqlQuery q(db);
  if (!q.prepare(QStringLiteral("VACUUM INTO ?"))) return false;
  q.addBindValue(tmp);
  if (!q.exec()) {
    QFile::remove(tmp);
    return false;
  }
  q.finish();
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
