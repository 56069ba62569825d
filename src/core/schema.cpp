#include "core/schema.h"

#include <QAtomicInt>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include "core/filewrite.h"
#include "core/linesearch.h"
#include "core/searchtables.h"
#include "core/sql.h"

namespace yl {

namespace {

QAtomicInt makerCounter;

// Reads the tables and columns the delivered script makes, from a database made in memory.
std::map<QString, QStringList> readSchema() {
  std::map<QString, QStringList> out;
  const QString name = QStringLiteral("yunlang-schema-%1").arg(makerCounter.fetchAndAddRelaxed(1));
  {
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
    db.setDatabaseName(QStringLiteral(":memory:"));
    if (db.open()) {
      execScript(db, shopSchemaScript());
      for (const QSqlRecord& t :
           rows(db, QStringLiteral("select name from sqlite_master where type = 'table' and name not like "
                                   "'sqlite\\_%' escape '\\'"))) {
        QStringList columns;
        for (const QSqlRecord& c :
             rows(db, QStringLiteral("select name from pragma_table_info(?)"), {t.value(0).toString()}))
          columns << c.value(0).toString();
        out[t.value(0).toString()] = columns;
      }
      db.close();
    }
  }
  QSqlDatabase::removeDatabase(name);
  return out;
}

}  // namespace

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
      failure = engineError(db, db.lastError()).text();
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
  // One rename replaces a file of that name: it is never missing in between.
  if (!renameOver(tmp, file)) {
    QFile::remove(tmp);
    throw DbError(QStringLiteral("无法创建数据库文件：") + file);
  }
}

QString shopSchemaScript() {
  return readTextFile(QStringLiteral(":/yunlang/initial.sql"));
}

const std::map<QString, QStringList>& shopSchema() {
  static const std::map<QString, QStringList> schema = readSchema();
  return schema;
}

const QStringList& derivedTables() {
  static const QStringList t = searchTables() + lineSearchTables();
  return t;
}

const QStringList& oneRowTables() {
  static const QStringList t = {QStringLiteral("小票"), QStringLiteral("允许欠款"),
                                QStringLiteral("短信设置")};
  return t;
}

QString shopDatabaseFault(const QSqlDatabase& db) {
  try {
    if (shopSchema().empty()) return QStringLiteral("无法读取数据库结构");
    const auto check = rows(db, QStringLiteral("PRAGMA quick_check"));
    if (check.size() != 1 || check[0].value(0).toString() != QLatin1String("ok"))
      return QStringLiteral("数据库文件已损坏");
    for (const auto& [table, columns] : shopSchema()) {
      if (derivedTables().contains(table)) continue;
      QStringList have;
      for (const QSqlRecord& r : rows(db, QStringLiteral("select name from pragma_table_info(?)"), {table}))
        have << r.value(0).toString();
      if (have.isEmpty()) return QStringLiteral("缺少表：") + table;
      for (const QString& c : columns)
        if (!have.contains(c, Qt::CaseInsensitive)) return QStringLiteral("缺少列：%1.%2").arg(table, c);
    }
    // Without the administrator nobody could log in; without its row a one-row table's
    // settings could never be saved.
    if (!exists(db, QStringLiteral("select 1 from 操作员 where 操作员 = ?"), {QStringLiteral("0001")}))
      return QStringLiteral("缺少系统管理员0001");
    for (const QString& t : oneRowTables())
      if (!exists(db, QStringLiteral("select 1 from \"%1\"").arg(t))) return QStringLiteral("缺少设置：") + t;
  } catch (const DbError& e) {
    return e.text();
  }
  return QString();
}

}  // namespace yl
