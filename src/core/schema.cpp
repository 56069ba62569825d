#include "core/schema.h"

#include <sqlite3.h>

#include <QAtomicInt>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <algorithm>
#include <tuple>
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
    // Damage the check cannot even read past is damage all the same.
    const auto whole = [&] {
      try {
        const auto check = rows(db, QStringLiteral("PRAGMA quick_check"));
        return check.size() == 1 && check[0].value(0).toString() == QLatin1String("ok");
      } catch (const DbError&) {
        return false;
      }
    };
    if (!whole()) return QStringLiteral("数据库文件已损坏");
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

namespace {

// The words of an SQL declaration as the engine reads them: comments and spacing dropped,
// unquoted words in capitals, quoted names and texts as written.
QStringList sqlWords(const QString& sql) {
  QStringList out;
  const qsizetype n = sql.size();
  qsizetype i = 0;
  const auto at = [&](qsizetype k) { return k < n ? sql[k] : QChar(); };
  while (i < n) {
    const QChar c = sql[i];
    if (c.isSpace()) {
      ++i;
    } else if (c == QLatin1Char('-') && at(i + 1) == QLatin1Char('-')) {
      while (i < n && sql[i] != QLatin1Char('\n')) ++i;
    } else if (c == QLatin1Char('/') && at(i + 1) == QLatin1Char('*')) {
      const qsizetype e = sql.indexOf(QStringLiteral("*/"), i + 2);
      i = e < 0 ? n : e + 2;
    } else if (c == QLatin1Char('\'') || c == QLatin1Char('"') || c == QLatin1Char('`') ||
               c == QLatin1Char('[')) {
      const QChar close = c == QLatin1Char('[') ? QLatin1Char(']') : c;
      qsizetype j = i + 1;
      // A doubled quote stands for itself inside the quotes.
      while (j < n && (sql[j] != close || (close != QLatin1Char(']') && at(j + 1) == close)))
        j += sql[j] == close ? 2 : 1;
      out << sql.mid(i, j + 1 - i);
      i = j + 1;
    } else if (c.isLetterOrNumber() || c == QLatin1Char('_')) {
      qsizetype j = i;
      while (j < n && (sql[j].isLetterOrNumber() || sql[j] == QLatin1Char('_') || sql[j] == QLatin1Char('$')))
        ++j;
      out << sql.mid(i, j - i).toUpper();
      i = j;
    } else {
      out << QString(c);
      ++i;
    }
  }
  return out;
}

// Whether a shop table declared as `theirs` is the one the program declares as `ours`: the
// same words, except that a column may lack the case-blind collation the program gives it
// now (shops made before it; their text compares as it always did). Anything more, a
// constraint or a default of its own, is another table.
bool sameTable(const QString& ours, const QString& theirs) {
  const QStringList a = sqlWords(ours), b = sqlWords(theirs);
  qsizetype i = 0, j = 0;
  while (i < a.size() && j < b.size()) {
    if (a[i] == b[j]) {
      ++i, ++j;
    } else if (a[i] == QLatin1String("COLLATE") && i + 1 < a.size() && a[i + 1] == QLatin1String("NOCASE")) {
      i += 2;
    } else {
      return false;
    }
  }
  if (i + 1 < a.size() && a[i] == QLatin1String("COLLATE") && a[i + 1] == QLatin1String("NOCASE")) i += 2;
  return i == a.size() && j == b.size();
}

// What each trigger writes, as SQLite compiles it for the statements that fire it.
int noteTriggerWrite(void* writes, int action, const char* table, const char*, const char*,
                     const char* trigger) {
  if (trigger && table && (action == SQLITE_INSERT || action == SQLITE_UPDATE || action == SQLITE_DELETE))
    (*static_cast<std::map<QString, QStringList>*>(writes))[QString::fromUtf8(trigger)]
        << QString::fromUtf8(table);
  return SQLITE_OK;
}

// A table or trigger as a database declares it.
struct Declared {
  QString type, name, table, sql;
};

bool runsIn(sqlite3* handle, const QString& sql) {
  return sqlite3_exec(handle, sql.toUtf8().constData(), nullptr, nullptr, nullptr) == SQLITE_OK;
}

// The first trigger of `declared` that writes anything but the search tables, or an empty
// text. The tables and triggers are declared again in a database in memory, without a row of
// the file, and every insert, update and delete that could fire a trigger is prepared there,
// never run, while an authorizer notes what SQLite compiles each trigger to write.
QString triggerWritingShopData(const std::vector<Declared>& declared) {
  sqlite3* handle = nullptr;
  QString fault;
  std::map<QString, QString> firstOn;  // table -> the first trigger on it
  if (sqlite3_open(":memory:", &handle) != SQLITE_OK) fault = QStringLiteral("无法读取数据库结构");
  // A text index first: it makes the tables it keeps its words in itself (a copy lists
  // those before it). Triggers last, once every table they are on is there.
  const auto virtualTable = [](const Declared& d) {
    return d.type == QLatin1String("table") &&
           d.sql.startsWith(QLatin1String("CREATE VIRTUAL"), Qt::CaseInsensitive);
  };
  for (const int pass : {0, 1, 2}) {
    for (const Declared& d : declared) {
      if (!fault.isEmpty()) break;
      const int wanted = d.type == QLatin1String("trigger") ? 2 : virtualTable(d) ? 0 : 1;
      if (wanted != pass) continue;
      if (pass == 2) {
        if (!runsIn(handle, d.sql)) fault = QStringLiteral("触发器与本软件的不同：") + d.name;
        firstOn.emplace(d.table, d.name);
      } else if (sqlite3_table_column_metadata(handle, nullptr, d.name.toUtf8().constData(), nullptr, nullptr,
                                               nullptr, nullptr, nullptr, nullptr) != SQLITE_OK &&
                 !runsIn(handle, d.sql)) {
        fault = QStringLiteral("表与本软件的不同：") + d.name;
      }
    }
  }
  std::map<QString, QStringList> writes;
  if (fault.isEmpty()) sqlite3_set_authorizer(handle, noteTriggerWrite, &writes);
  for (const auto& [table, trigger] : firstOn) {
    if (!fault.isEmpty()) break;
    QStringList same;
    sqlite3_stmt* columns = nullptr;
    const QByteArray name = table.toUtf8();
    if (sqlite3_prepare_v2(handle, "SELECT name FROM pragma_table_info(?)", -1, &columns, nullptr) ==
            SQLITE_OK &&
        sqlite3_bind_text(columns, 1, name.constData(), static_cast<int>(name.size()), SQLITE_STATIC) ==
            SQLITE_OK)
      while (sqlite3_step(columns) == SQLITE_ROW)
        same << QStringLiteral("%1 = %1").arg(
            quotedName(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(columns, 0)))));
    sqlite3_finalize(columns);
    const QString t = quotedName(table);
    for (const QString& sql :
         {QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(t), QStringLiteral("DELETE FROM %1").arg(t),
          QStringLiteral("UPDATE %1 SET %2").arg(t, same.join(QStringLiteral(", ")))}) {
      sqlite3_stmt* statement = nullptr;
      const int rc = sqlite3_prepare_v2(handle, sql.toUtf8().constData(), -1, &statement, nullptr);
      sqlite3_finalize(statement);
      // A trigger reading or writing what is not there.
      if (rc != SQLITE_OK && fault.isEmpty()) fault = QStringLiteral("触发器与本软件的不同：") + trigger;
    }
  }
  for (const auto& [trigger, written] : writes)
    for (const QString& t : written)
      if (fault.isEmpty() && !derivedTables().contains(t))
        fault = QStringLiteral("触发器与本软件的不同：") + trigger;
  sqlite3_close(handle);
  return fault;
}

}  // namespace

QString foreignSchemaObject(const QSqlDatabase& db) {
  if (shopObjects().empty()) return QStringLiteral("无法读取数据库结构");
  std::vector<Declared> declared;
  bool triggers = false;
  for (const QSqlRecord& r :
       rows(db, QStringLiteral("select type, name, tbl_name, sql from sqlite_master order by rowid"))) {
    const Declared d{r.value(0).toString(), r.value(1).toString(), r.value(2).toString(),
                     r.value(3).toString()};
    // An index cannot act on data; completeShopSchema brings them to the program's own.
    if (d.type == QLatin1String("index")) continue;
    const ShopObject* own = findObject(d.type, d.name);
    if (d.type == QLatin1String("trigger")) {
      if (!own) return QStringLiteral("多余的触发器：") + d.name;
      triggers = true;
      declared.push_back(d);
      continue;
    }
    if (d.type != QLatin1String("table")) return QStringLiteral("多余的%1：%2").arg(kindName(d.type), d.name);
    // The engine's own tables; the statistics ANALYZE keeps only steer its choice of index.
    if (d.name.startsWith(QLatin1String("sqlite_"))) continue;
    declared.push_back(d);
    if (derivedTables().contains(d.name)) {
      // Made anew unless as the program makes them; a virtual table of another kind could not
      // even be dropped.
      if (d.sql.startsWith(QLatin1String("CREATE VIRTUAL"), Qt::CaseInsensitive) &&
          (!own || own->sql != d.sql))
        return QStringLiteral("表与本软件的不同：") + d.name;
      continue;
    }
    if (!own) return QStringLiteral("多余的表：") + d.name;
    if (!sameTable(own->sql, d.sql)) return QStringLiteral("表与本软件的不同：") + d.name;
  }
  return triggers ? triggerWritingShopData(declared) : QString();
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

namespace {

// The search tables with their indexes, and every trigger: what the program derives from
// the shop's data.
using SchemaRow = std::tuple<QString, QString, QString, QString>;
bool isDerived(const QString& type, const QString& table) {
  return type == QLatin1String("trigger") || derivedTables().contains(table);
}

std::vector<SchemaRow> derivedObjects(const QSqlDatabase& db) {
  std::vector<SchemaRow> out;
  for (const QSqlRecord& r : rows(db, QStringLiteral("select type, name, tbl_name, sql from sqlite_master")))
    if (isDerived(r.value(0).toString(), r.value(2).toString()))
      out.emplace_back(r.value(0).toString(), r.value(1).toString(), r.value(2).toString(),
                       r.value(3).toString());
  std::sort(out.begin(), out.end());
  return out;
}

const std::vector<SchemaRow>& derivedAsMade() {
  static const std::vector<SchemaRow> made = [] {
    std::vector<SchemaRow> out;
    for (const ShopObject& o : shopObjects())
      if (isDerived(o.type, o.table)) out.emplace_back(o.type, o.name, o.table, o.sql);
    std::sort(out.begin(), out.end());
    return out;
  }();
  return made;
}

}  // namespace

void completeShopSchema(const QSqlDatabase& db) {
  alignShopIndexes(db);
  // Search tables or triggers of an earlier version, or of another hand: all made anew from
  // the shop's data, so none of their rows or statements is taken on trust.
  if (derivedObjects(db) != derivedAsMade()) {
    Transaction tx(db);
    for (const QSqlRecord& r :
         rows(db, QStringLiteral("select name from sqlite_master where type = 'trigger'")))
      exec(db, QStringLiteral("DROP TRIGGER %1").arg(quotedName(r.value(0).toString())));
    // The text index first: it takes the tables it keeps its words in with it.
    for (const QString& t : QStringList{kLineSearchTable} + derivedTables())
      exec(db, QStringLiteral("DROP TABLE IF EXISTS %1").arg(quotedName(t)));
    tx.commit();
  }
  ensureSearchTables(db);
  ensureLineSearch(db);
}

}  // namespace yl
