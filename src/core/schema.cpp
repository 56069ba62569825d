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
  QString definition;       // an index's: indexDefinition
  QStringList columns;      // a table's
  bool rowidAlias = false;  // a table whose INTEGER PRIMARY KEY column is its rowid
  QString clashQuery;       // a unique index's: the first value its rows would hold twice
};

QString indexDefinition(const QSqlDatabase& db, const QString& name, const QString& sql);
QString uniqueClashQuery(const QSqlDatabase& db, const QString& index, const QString& table);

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
           rows(db, QStringLiteral("select type, name, tbl_name, sql from sqlite_master order by rowid"))) {
        ShopObject o;
        o.type = r.value(0).toString();
        o.name = r.value(1).toString();
        o.table = r.value(2).toString();
        o.sql = r.value(3).toString();
        if (o.type == QLatin1String("index") && !o.sql.isEmpty()) {
          o.definition = indexDefinition(db, o.name, o.sql);
          if (o.sql.startsWith(QLatin1String("CREATE UNIQUE"), Qt::CaseInsensitive))
            o.clashQuery = uniqueClashQuery(db, o.name, o.table);
        } else if (o.type == QLatin1String("table")) {
          int keys = 0;
          bool integerKey = false;
          for (const QSqlRecord& c :
               rows(db, QStringLiteral("select name, type, pk from pragma_table_info(?)"), {o.name})) {
            o.columns << c.value(0).toString();
            if (c.value(2).toInt() > 0) {
              ++keys;
              integerKey = c.value(1).toString().compare(QLatin1String("INTEGER"), Qt::CaseInsensitive) == 0;
            }
          }
          o.rowidAlias = keys == 1 && integerKey;
        }
        out.push_back(o);
      }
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

namespace {

// A declaration's words with every quoted name as a bare one: "收衣单", [收衣单] and 收衣单
// name the same table, and SQLite writes a renamed table's name quoted.
QStringList definitionWords(const QString& sql) {
  QStringList words = sqlWords(sql);
  for (QString& w : words)
    if (w.size() >= 2 &&
        (w.front() == QLatin1Char('"') || w.front() == QLatin1Char('`') || w.front() == QLatin1Char('[')))
      w = w.mid(1, w.size() - 2).replace(QStringLiteral("\"\""), QStringLiteral("\"")).toUpper();
  return words;
}

QString indexDefinition(const QSqlDatabase& db, const QString& name, const QString& sql) {
  // Its statement names the columns, the uniqueness and the partial clause; what the statement
  // does not say, the collation a key column takes from its table, the engine tells.
  QStringList parts = definitionWords(sql);
  for (const QSqlRecord& r :
       rows(db, QStringLiteral("select name, \"desc\", coll from pragma_index_xinfo(?) where key = 1"),
            {name}))
    parts << QStringLiteral("%1 %2 %3")
                 .arg(r.value(0).toString().toUpper(), r.value(1).toString(),
                      r.value(2).toString().toUpper());
  return parts.join(QLatin1Char('\n'));
}

// The select giving one value of `table` that the unique index `index` would find twice, as
// the index compares: its key columns with their collations, rows holding a NULL aside.
QString uniqueClashQuery(const QSqlDatabase& db, const QString& index, const QString& table) {
  QStringList keys, present;
  for (const QSqlRecord& r :
       rows(db, QStringLiteral("select name, coll from pragma_index_xinfo(?) where key = 1"), {index})) {
    keys << QStringLiteral("%1 COLLATE %2").arg(quotedName(r.value(0).toString()), r.value(1).toString());
    present << QStringLiteral("%1 IS NOT NULL").arg(quotedName(r.value(0).toString()));
  }
  return QStringLiteral("SELECT 1 FROM %1 WHERE %2 GROUP BY %3 HAVING count(*) > 1 LIMIT 1")
      .arg(quotedName(table), present.join(QStringLiteral(" AND ")), keys.join(QStringLiteral(", ")));
}

// The search tables with their indexes, and every trigger: what the program derives from
// the shop's data.
using SchemaRow = std::tuple<QString, QString, QString, QString>;
bool isDerived(const QString& type, const QString& table) {
  return type == QLatin1String("trigger") || derivedTables().contains(table);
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

// The name a table is made under before it takes the name of the one it replaces.
QString rebuildName(const QString& table) {
  return table + QStringLiteral("_升级");
}

// The statements that make `table` anew under today's declaration with every row of the old
// one, by SQLite's table-rebuild procedure: the new table made under another name, the rows
// copied as they are (rowids and values), the old table dropped (its indexes and triggers go
// with it) and the new one renamed. An AUTOINCREMENT table keeps the highest key it ever gave.
void rebuildTable(const QSqlDatabase& db, const ShopObject& own, bool present,
                  std::vector<BoundQuery>& steps) {
  const QString table = own.name, made = rebuildName(table);
  const QString quoted = quotedName(table);
  QString create = own.sql;
  const qsizetype at = create.indexOf(quoted);
  if (at < 0) throw DbError(QStringLiteral("无法读取数据库结构"));
  create.replace(at, quoted.size(), quotedName(made));
  if (!present) {  // a table an earlier version did not have
    steps.push_back({own.sql, {}});
    return;
  }
  steps.push_back({QStringLiteral("DROP TABLE IF EXISTS %1").arg(quotedName(made)), {}});
  steps.push_back({create, {}});
  QStringList have;
  for (const QSqlRecord& r : rows(db, QStringLiteral("select name from pragma_table_info(?)"), {table}))
    have << r.value(0).toString();
  QStringList copied;
  if (!own.rowidAlias) copied << QStringLiteral("rowid");
  for (const QString& c : own.columns)
    if (have.contains(c, Qt::CaseInsensitive)) copied << quotedName(c);
  const QString list = copied.join(QStringLiteral(", "));
  steps.push_back(
      {QStringLiteral("INSERT INTO %1 (%2) SELECT %2 FROM %3").arg(quotedName(made), list, quoted), {}});
  const QVariant sequence =
      exists(db, QStringLiteral("select 1 from sqlite_master where name = 'sqlite_sequence'"))
          ? value(db, QStringLiteral("select seq from sqlite_sequence where name = ?"), {table})
          : QVariant();
  steps.push_back({QStringLiteral("DROP TABLE %1").arg(quoted), {}});
  steps.push_back({QStringLiteral("ALTER TABLE %1 RENAME TO %2").arg(quotedName(made), quoted), {}});
  if (sequence.isValid() && own.sql.contains(QLatin1String("AUTOINCREMENT"), Qt::CaseInsensitive)) {
    steps.push_back({QStringLiteral("INSERT INTO sqlite_sequence (name, seq) SELECT ?, ? WHERE NOT EXISTS "
                                    "(SELECT 1 FROM sqlite_sequence WHERE name = ?)"),
                     {table, sequence, table}});
    steps.push_back(
        {QStringLiteral("UPDATE sqlite_sequence SET seq = max(seq, ?) WHERE name = ?"), {sequence, table}});
  }
}

}  // namespace

ShopSchemaUpgrade planShopSchemaUpgrade(const QSqlDatabase& db, DerivedTables derived) {
  if (shopObjects().empty()) throw DbError(QStringLiteral("无法读取数据库结构"));
  ShopSchemaUpgrade plan;
  struct Held {
    QString type, name, table, sql;
  };
  std::vector<Held> held;
  std::vector<SchemaRow> derivedHeld;
  for (const QSqlRecord& r :
       rows(db, QStringLiteral("select type, name, tbl_name, sql from sqlite_master"))) {
    held.push_back(
        {r.value(0).toString(), r.value(1).toString(), r.value(2).toString(), r.value(3).toString()});
    const Held& h = held.back();
    if (isDerived(h.type, h.table)) derivedHeld.emplace_back(h.type, h.name, h.table, h.sql);
  }
  std::sort(derivedHeld.begin(), derivedHeld.end());

  // Tables: today's declaration, word for word.
  QStringList rebuilt;
  std::vector<BoundQuery> tables;
  for (const ShopObject& own : shopObjects()) {
    if (own.type != QLatin1String("table") || !isShopTable(own.name)) continue;
    const auto h = std::find_if(held.begin(), held.end(), [&](const Held& x) {
      return x.type == QLatin1String("table") && x.name.compare(own.name, Qt::CaseInsensitive) == 0;
    });
    if (h != held.end() && definitionWords(h->sql) == definitionWords(own.sql)) continue;
    rebuilt << own.name;
    plan.rebuilt << own.name;
    rebuildTable(db, own, h != held.end(), tables);
  }
  const auto isRebuilt = [&](const QString& table) { return rebuilt.contains(table, Qt::CaseInsensitive); };

  // The search tables, their indexes and every trigger: made anew from the lines when asked,
  // when a table they are kept from is made anew (its triggers go with it), or when they are
  // not exactly as the program makes them.
  plan.derived = derived == DerivedTables::MadeAnew || !rebuilt.isEmpty() || derivedHeld != derivedAsMade();
  if (plan.derived) {
    for (const Held& h : held)
      if (h.type == QLatin1String("trigger"))
        plan.steps.push_back({QStringLiteral("DROP TRIGGER %1").arg(quotedName(h.name)), {}});
    // The text index first: it takes the tables it keeps its words in with it.
    for (const QString& t : QStringList{kLineSearchTable} + derivedTables())
      plan.steps.push_back({QStringLiteral("DROP TABLE IF EXISTS %1").arg(quotedName(t)), {}});
  }
  plan.steps.insert(plan.steps.end(), tables.begin(), tables.end());

  // Indexes of the shop's tables: today's, compared by what they are, not by their names. An
  // index a table's own key or constraint makes has no statement and goes with its table; an
  // index not of today's set goes, and a name of today's set stands free for its index.
  QStringList kept;
  for (const Held& h : held) {
    if (h.type != QLatin1String("index") || h.sql.isEmpty() ||
        h.name.startsWith(QLatin1String("sqlite_autoindex_")))
      continue;
    const ShopObject* own = findObject(QStringLiteral("index"), h.name);
    if (own && !isShopTable(own->table)) own = nullptr;  // a search table's index is theirs
    if (isRebuilt(h.table)) continue;                    // gone with its table
    if (own && own->table == h.table && indexDefinition(db, h.name, h.sql) == own->definition)
      kept << h.name;
    else if (own || isShopTable(h.table))
      plan.steps.push_back({QStringLiteral("DROP INDEX %1").arg(quotedName(h.name)), {}});
  }
  for (const ShopObject& o : shopObjects()) {
    if (o.type != QLatin1String("index") || o.sql.isEmpty() || !isShopTable(o.table) || kept.contains(o.name))
      continue;
    // A unique index the rows break waits until they are mended: the rows stay as they are.
    if (!o.clashQuery.isEmpty() && exists(db, o.clashQuery)) {
      plan.withheld << o.name;
      continue;
    }
    plan.steps.push_back({o.sql, {}});
  }
  if (plan.derived) {
    for (const QString& s : searchTableStatements() + lineSearchStatements()) plan.steps.push_back({s, {}});
  }
  return plan;
}

bool upgradeShopSchema(const QSqlDatabase& db, DerivedTables derived) {
  // A table is dropped and made anew while rows of other tables may point at it.
  exec(db, QStringLiteral("PRAGMA foreign_keys = OFF"));
  // Taken whole first: a long history's rebuild writes the whole file.
  Transaction tx(db, Transaction::Lock::Whole);
  const ShopSchemaUpgrade plan = planShopSchemaUpgrade(db, derived);
  for (const BoundQuery& q : plan.steps) exec(db, q);
  tx.commit();
  return !plan.steps.empty();
}

void completeShopSchema(const QSqlDatabase& db) {
  upgradeShopSchema(db, DerivedTables::MadeAnew);
}

namespace {

// The values the shop tells one from another by, where two rows must not hold the same one.
struct KeyColumn {
  const char* table;
  const char* column;
  const char* what;   // what the value is called
  const char* where;  // where the administrator mends it
};
constexpr KeyColumn kKeyColumns[] = {
    {"操作员", "操作员", "操作员编号", "“操作人员及权限设置”中删除其中一个操作员，需要时以新的编号重新添加"},
    {"会员信息", "会员卡号", "会员卡号", "“会员档案管理”中改用新卡号（挂失补卡）或删除其中一张卡"},
    {"鞋牌", "鞋牌", "牌号", "“牌号管理”中删除其中一个牌号"},
    {"服装类型", "服装类型", "服务项目", "“服务项目--价格设置”中修改其中一个的名称或删除它"},
};
// How many clashing values of each kind the message lists.
constexpr int kListedClashes = 10;

}  // namespace

QString shopValueClashes(const QSqlDatabase& db) {
  QStringList parts;
  for (const KeyColumn& k : kKeyColumns) {
    const QString t = quotedName(QString::fromUtf8(k.table)), c = quotedName(QString::fromUtf8(k.column));
    // One look along the column's index in a shop without them.
    if (!exists(db, QStringLiteral("select 1 from %1 where %2 is not null group by %2 collate nocase "
                                   "having count(*) > 1 limit 1")
                        .arg(t, c)))
      continue;
    QStringList groups;
    const auto found =
        rows(db, QStringLiteral("select group_concat(v, '、'), count(*) from (select %2 as v from %1 "
                                "where %2 is not null order by %2 collate binary) group by v collate "
                                "nocase having count(*) > 1 order by 1")
                     .arg(t, c));
    for (size_t i = 0; i < found.size() && i < kListedClashes; ++i) groups << found[i].value(0).toString();
    QString line = QStringLiteral("%1：%2").arg(QString::fromUtf8(k.what), groups.join(QStringLiteral("；")));
    if (found.size() > kListedClashes) line += QStringLiteral("等%1组").arg(found.size());
    parts << line + QStringLiteral("\n  请在") + QString::fromUtf8(k.where) + QStringLiteral("。");
  }
  if (parts.isEmpty()) return QString();
  return QStringLiteral(
             "数据中有以下内容重复（不区分大小写时相同），软件把它们当作同一个，"
             "数据都已保留，但查找和保存时只认其中一个：\n") +
         parts.join(QLatin1Char('\n')) + QStringLiteral("\n改好以后重新运行软件，本提示就不再出现。");
}

}  // namespace yl
