#include "core/schema.h"

#include <QAtomicInt>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include "core/sql.h"

namespace yl {

namespace {
QAtomicInt makerCounter;
}

QString readTextFile(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) throw DbError(QStringLiteral("无法读取文件：") + path);
  return QString::fromUtf8(f.readAll());
}

void createDatabase(const QString& file, const QString& script) {
  QDir().mkpath(QFileInfo(file).absolutePath());
  const QString tmp = file + QStringLiteral(".new");
  QFile::remove(tmp);
  const QString name = QStringLiteral("yunlang-make-%1").arg(makerCounter.fetchAndAddRelaxed(1));
  QString failure;
  {
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
    db.setDatabaseName(tmp);
    if (!db.open()) {
      failure = db.lastError().text();
    } else {
      try {
        Transaction tx(db);
        execScript(db, script);
        tx.commit();
      } catch (const DbError& e) {
        failure = e.text();
      }
      db.close();
    }
  }
  QSqlDatabase::removeDatabase(name);
  if (!failure.isEmpty()) {
    QFile::remove(tmp);
    throw DbError(failure);
  }
  QFile::remove(file);
  if (!QFile::rename(tmp, file)) {
    QFile::remove(tmp);
    throw DbError(QStringLiteral("无法创建数据库文件：") + file);
  }
}

}  // namespace yl
