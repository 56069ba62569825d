#include "core/sql.h"

#include <sqlite3.h>

#include <QSqlDriver>
#include <QSqlError>
#include <cstring>
#include <map>
#include <memory>
#include <set>

#include "core/numbers.h"

namespace yl {

namespace {

QString errorText(const QSqlError& e) {
  QString t = e.databaseText();
  if (t.isEmpty()) t = e.text();
  return t;
}

// Connections with a Transaction open; the program uses its connections on one thread.
std::set<QString>& openTransactions() {
  static std::set<QString> names;
  return names;
}

// The tables written on a watched connection and not yet announced.
struct Watch {
  sqlite3* handle = nullptr;
  ChangeAnnouncer announce;
  QStringList written;
  QByteArray last;      // the table of the previous row: a statement mostly writes one table
  QByteArray dropping;  // the table a statement being prepared drops
};

std::map<QString, std::unique_ptr<Watch>>& watches() {
  static std::map<QString, std::unique_ptr<Watch>> byConnection;
  return byConnection;
}

Watch* watchOf(const QSqlDatabase& db) {
  auto& all = watches();
  if (all.empty()) return nullptr;
  const auto it = all.find(db.connectionName());
  return it == all.end() ? nullptr : it->second.get();
}

void rowChanged(void* watch, int, const char* database, const char* table, sqlite3_int64) {
  if (std::strcmp(database, "main") != 0) return;  // a temporary table is no shop table
  auto* w = static_cast<Watch*>(watch);
  if (w->last == table) return;
  w->last = table;
  const QString name = QString::fromUtf8(table);
  if (!w->written.contains(name)) w->written << name;
}

// SQLite empties a whole table in one step, unseen by the row hook, unless it is told to skip
// that shortcut: answering "ignore" to a delete from a table does exactly that and deletes every
// row. A drop asks about deleting the schema row and the dropped table too, where "ignore" would
// skip the drop: those are allowed.
int authorize(void* watch, int action, const char* table, const char*, const char*, const char*) {
  auto* w = static_cast<Watch*>(watch);
  switch (action) {
    case SQLITE_DROP_TABLE:
    case SQLITE_DROP_TEMP_TABLE:
    case SQLITE_DROP_VIEW:
    case SQLITE_DROP_TEMP_VIEW:
    case SQLITE_DROP_VTABLE:
      w->dropping = table;
      return SQLITE_OK;
    case SQLITE_DELETE:
      if (table && std::strncmp(table, "sqlite_", 7) != 0 && w->dropping != table) return SQLITE_IGNORE;
      if (table && w->dropping == table) w->dropping.clear();
      return SQLITE_OK;
    default:
      return SQLITE_OK;
  }
}

void discardWritten(const QSqlDatabase& db) {
  if (Watch* w = watchOf(db)) {
    w->written.clear();
    w->last.clear();
  }
}

void announceWritten(const QSqlDatabase& db) {
  Watch* w = watchOf(db);
  if (!w || w->written.isEmpty()) return;
  QStringList tables;
  tables.swap(w->written);  // taken first: whoever hears it may write again
  w->last.clear();
  if (w->announce) w->announce(tables);
}

// After a statement: outside a transaction its writes are committed (or, when it failed, undone)
// already; inside one they wait for the commit.
void statementDone(const QSqlDatabase& db, bool ok) {
  Watch* w = watchOf(db);
  if (!w || w->written.isEmpty() || sqlite3_get_autocommit(w->handle) == 0) return;
  if (ok)
    announceWritten(db);
  else
    discardWritten(db);
}

}  // namespace

sqlite3* sqliteHandle(const QSqlDatabase& db) {
  if (!db.driver()) return nullptr;
  const QVariant h = db.driver()->handle();
  if (!h.isValid() || qstrcmp(h.typeName(), "sqlite3*") != 0) return nullptr;
  return *static_cast<sqlite3* const*>(h.constData());
}

void watchChanges(const QSqlDatabase& db, ChangeAnnouncer announce) {
  unwatchChanges(db);
  sqlite3* handle = sqliteHandle(db);
  if (!handle) return;
  auto w = std::make_unique<Watch>();
  w->handle = handle;
  w->announce = std::move(announce);
  sqlite3_update_hook(handle, rowChanged, w.get());
  sqlite3_set_authorizer(handle, authorize, w.get());
  watches()[db.connectionName()] = std::move(w);
}

void announceCommitted(const QSqlDatabase& db) {
  statementDone(db, true);
}

void unwatchChanges(const QSqlDatabase& db) {
  auto& all = watches();
  const auto it = all.find(db.connectionName());
  if (it == all.end()) return;
  if (sqliteHandle(db) == it->second->handle) {
    sqlite3_update_hook(it->second->handle, nullptr, nullptr);
    sqlite3_set_authorizer(it->second->handle, nullptr, nullptr);
  }
  all.erase(it);
}

QSqlQuery query(const QSqlDatabase& db, const QString& sql, const Values& values) {
  QSqlQuery q(db);
  q.setForwardOnly(true);
  if (!q.prepare(sql)) throw DbError(errorText(q.lastError()));
  for (const QVariant& v : values) {
    // Last guard of the money rule: no infinite or out-of-range figure reaches a column.
    if (v.typeId() == QMetaType::Double && !inNumberRange(v.toDouble()))
      throw DbError(QStringLiteral("数值超出范围，没有保存！"));
    q.addBindValue(v);
  }
  const bool ok = q.exec();
  statementDone(db, ok);
  if (!ok) throw DbError(errorText(q.lastError()));
  return q;
}

int exec(const QSqlDatabase& db, const QString& sql, const Values& values) {
  QSqlQuery q = query(db, sql, values);
  return q.numRowsAffected();
}

void requireRows(int changed, int expected, const QString& changedText) {
  if (expected == kSomeRows ? changed < 1 : changed != expected) throw DataChanged(changedText);
}

int execExpecting(const QSqlDatabase& db, const QString& sql, const Values& values, int expected,
                  const QString& changedText) {
  const int changed = exec(db, sql, values);
  requireRows(changed, expected, changedText);
  return changed;
}

std::vector<QSqlRecord> rows(const QSqlDatabase& db, const QString& sql, const Values& values) {
  QSqlQuery q = query(db, sql, values);
  std::vector<QSqlRecord> out;
  while (q.next()) out.push_back(q.record());
  if (q.lastError().isValid()) throw DbError(errorText(q.lastError()));
  return out;
}

QVariant value(const QSqlDatabase& db, const QString& sql, const Values& values) {
  QSqlQuery q = query(db, sql, values);
  if (!q.next()) {
    if (q.lastError().isValid()) throw DbError(errorText(q.lastError()));
    return {};
  }
  return q.value(0);
}

bool exists(const QSqlDatabase& db, const QString& sql, const Values& values) {
  QSqlQuery q = query(db, sql, values);
  const bool any = q.next();
  if (!any && q.lastError().isValid()) throw DbError(errorText(q.lastError()));
  return any;
}

QStringList splitScript(const QString& script) {
  QStringList out;
  QString cur;
  QChar quote;
  for (qsizetype i = 0; i < script.size(); ++i) {
    const QChar c = script[i];
    if (!quote.isNull()) {
      cur += c;
      if (c == quote) quote = QChar();
      continue;
    }
    if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
      quote = c;
      cur += c;
    } else if (c == QLatin1Char('-') && i + 1 < script.size() && script[i + 1] == QLatin1Char('-')) {
      while (i < script.size() && script[i] != QLatin1Char('\n')) ++i;
      cur += QLatin1Char('\n');
    } else if (c == QLatin1Char(';')) {
      if (!cur.trimmed().isEmpty()) out << cur.trimmed();
      cur.clear();
    } else {
      cur += c;
    }
  }
  if (!cur.trimmed().isEmpty()) out << cur.trimmed();
  return out;
}

void execScript(const QSqlDatabase& db, const QString& script) {
  for (const QString& stmt : splitScript(script)) {
    QSqlQuery q(db);
    const bool ok = q.exec(stmt);
    statementDone(db, ok);
    if (!ok) throw DbError(errorText(q.lastError()) + QStringLiteral("\n") + stmt);
  }
}

Transaction::Transaction(const QSqlDatabase& db) : db_(db) {
  if (openTransactions().count(db_.connectionName()))
    throw DbError(QStringLiteral("数据库事务不能嵌套：本连接已有一个未完成的事务"));
  if (!db_.transaction()) throw DbError(errorText(db_.lastError()));
  open_ = true;
  openTransactions().insert(db_.connectionName());
}

Transaction::~Transaction() {
  if (open_) {
    db_.rollback();
    discardWritten(db_);
  }
  finish();
}

void Transaction::finish() {
  if (open_) openTransactions().erase(db_.connectionName());
  open_ = false;
}

void Transaction::commit() {
  if (!open_) return;
  if (!db_.commit()) {
    const QString t = errorText(db_.lastError());
    db_.rollback();
    discardWritten(db_);
    finish();
    throw DbError(t);
  }
  finish();
  announceWritten(db_);
}

void Transaction::rollback() {
  if (!open_) return;
  db_.rollback();
  discardWritten(db_);
  finish();
}

}  // namespace yl
