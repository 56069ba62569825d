#include "core/schema.h"

#include <QAtomicInt>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <vector>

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

// The program's own objects, by kind and name: the delivered schema's, then the search
// tables' as the program adds them to every shop.
struct ShopObject {
  QString type, name, table, sql;
};

std::vector<ShopObject> readObjects() {
  std::vector<ShopObject> out;
  const QString name = QStringLiteral("yunlang-objects-%1").arg(makerCounter.fetchAndAddRelaxed(1));
  {
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
    db.setDatabaseName(QStringLiteral(":memory:"));
    if (db.open()) {
      execScript(db, shopSchemaScript());
      ensureSearchTables(db);
      ensureLineSearch(db);
      for (const QSqlRecord& r :
           rows(db, QStringLiteral("select type, name, tbl_name, sql from sqlite_master order by rowid")))
        out.push_back(
            {r.value(0).toString(), r.value(1).toString(), r.value(2).toString(), r.value(3).toString()});
      db.close();
    }
  }
  QSqlDatabase::removeDatabase(name);
  return out;
}

const std::vector<ShopObject>& shopObjects() {
  static const std::vector<ShopObject> objects = readObjects();
  return objects;
}

const ShopObject* findObject(const QString& type, const QString& name) {
  for (const ShopObject& o : shopObjects())
    if (o.type == type && o.name == name) return &o;
  return nullptr;
}

QString quotedName(const QString& name) {
  return QLatin1Char('"') + QString(name).replace(QLatin1Char('"'), QStringLiteral("\"\"")) +
         QLatin1Char('"');
}

// A table of the shop's own data, as against the derived search tables.
bool isShopTable(const QString& table) {
  return shopSchema().count(table) > 0 && !derivedTables().contains(table);
}

QString kindName(const QString& type) {
  if (type == QLatin1String("table")) return QStringLiteral("表");
  if (type == QLatin1String("index")) return QStringLiteral("索引");
  if (type == QLatin1String("trigger")) return QStringLiteral("触发器");
  if (type == QLatin1String("view")) return QStringLiteral("视图");
  return QStringLiteral("对象");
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
    // Before any of its tables is read: a view could stand in for one.
    if (const QString foreign = foreignSchemaObject(db); !foreign.isEmpty()) return foreign;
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

QString foreignSchemaObject(const QSqlDatabase& db) {
  if (shopObjects().empty()) return QStringLiteral("无法读取数据库结构");
  for (const QSqlRecord& r :
       rows(db, QStringLiteral("select type, name, sql from sqlite_master order by rowid"))) {
    const QString type = r.value(0).toString(), name = r.value(1).toString();
    // The statistics ANALYZE keeps only steer the engine's choice of index.
    if (type == QLatin1String("table") && name.startsWith(QLatin1String("sqlite_stat"))) continue;
    const ShopObject* own = findObject(type, name);
    if (!own) return QStringLiteral("多余的%1：%2").arg(kindName(type), name);
    if (own->sql != r.value(2).toString())
      return QStringLiteral("%1与本软件的不同：%2").arg(kindName(type), name);
  }
  return QString();
}

void alignShopIndexes(const QSqlDatabase& db) {
  if (shopObjects().empty()) throw DbError(QStringLiteral("无法读取数据库结构"));
  QStringList kept, dropped;
  for (const QSqlRecord& r :
       rows(db, QStringLiteral("select name, tbl_name, sql from sqlite_master where type = 'index'"))) {
    const QString name = r.value(0).toString(), table = r.value(1).toString();
    // An index a table's own key or constraint makes has no statement and goes with the table.
    if (r.value(2).isNull() || name.startsWith(QLatin1String("sqlite_autoindex_"))) continue;
    const ShopObject* own = findObject(QStringLiteral("index"), name);
    if (own && !isShopTable(own->table)) own = nullptr;  // a search table's index is theirs
    if (own && own->table == table && own->sql == r.value(2).toString())
      kept << name;
    else if (own || isShopTable(table))  // a name of the delivered set stands free for its index
      dropped << name;
  }
  QStringList made;
  for (const ShopObject& o : shopObjects())
    if (o.type == QLatin1String("index") && !o.sql.isEmpty() && isShopTable(o.table) &&
        !kept.contains(o.name))
      made << o.sql;
  if (dropped.isEmpty() && made.isEmpty()) return;
  Transaction tx(db);
  for (const QString& name : dropped) exec(db, QStringLiteral("DROP INDEX %1").arg(quotedName(name)));
  for (const QString& sql : made) exec(db, sql);
  tx.commit();
}

void completeShopSchema(const QSqlDatabase& db) {
  ensureSearchTables(db);
  ensureLineSearch(db);
  QStringList have;
  for (const QSqlRecord& r : rows(db, QStringLiteral("select name from sqlite_master where type = 'index'")))
    have << r.value(0).toString();
  for (const ShopObject& o : shopObjects())
    if (o.type == QLatin1String("index") && !o.sql.isEmpty() && !have.contains(o.name)) exec(db, o.sql);
}

}  // namespace yl
