#include "core/sql.h"

#include <sqlite3.h>

#include <QSqlDriver>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <optional>
#include <set>

#include "core/longwork.h"
#include "core/numbers.h"

namespace yl {

namespace {

// "表.列" of a constraint message ("UNIQUE constraint failed: 会员信息.会员卡号, 会员信息.x")
// as "会员信息的“会员卡号”、“x”"; empty when the message names none.
QString constraintColumns(const QString& engineText) {
  const qsizetype colon = engineText.indexOf(QLatin1String(": "));
  if (colon < 0) return QString();
  QString table;
  QStringList columns;
  for (const QString& part : engineText.mid(colon + 2).split(QLatin1String(", "), Qt::SkipEmptyParts)) {
    const qsizetype dot = part.indexOf(QLatin1Char('.'));
    if (dot < 0) return QString();
    table = part.left(dot).trimmed();
    columns << QStringLiteral("“%1”").arg(part.mid(dot + 1).trimmed());
  }
  if (columns.isEmpty()) return QString();
  return table + QStringLiteral("的") + columns.join(QStringLiteral("、"));
}

// The message of a trigger's RAISE: the engine's text is the trigger's own words.
QString triggerMessage(const QString& engineText) {
  return engineText.trimmed();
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

const QString& outOfRangeText() {
  static const QString text = QStringLiteral("数值超出范围，没有保存！");
  return text;
}

}  // namespace

sqlite3* sqliteHandle(const QSqlDatabase& db) {
  if (!db.isValid() || !db.driver()) return nullptr;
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

QString engineFailureText(int code, const QString& engineText, int systemErrno) {
  const int primary = code < 0 ? code : (code & 0xff);
  // A write the system refused for want of room surfaces as an I/O error when not even part
  // of it could be written.
  if (primary == SQLITE_IOERR && (systemErrno == ENOSPC || systemErrno == EFBIG || systemErrno == EDQUOT))
    return engineFailureText(SQLITE_FULL, engineText, 0);
  switch (primary) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
      return QStringLiteral("数据库正被其他程序使用，请稍后再试！");
    case SQLITE_FULL:
      return QStringLiteral("磁盘已满，数据没有保存！请腾出磁盘空间后再试！");
    case SQLITE_READONLY:
    case SQLITE_PERM:
      return QStringLiteral("数据库文件不能写入，数据没有保存！请检查数据库文件和文件夹的权限！");
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
      return QStringLiteral("数据库文件已经损坏！请用备份的数据恢复！");
    case SQLITE_IOERR:
      return QStringLiteral("读写数据库文件时磁盘出错！请检查磁盘后再试！");
    case SQLITE_CANTOPEN:
      return QStringLiteral("无法打开数据库文件！请检查数据库文件是否存在！");
    case SQLITE_NOMEM:
      return QStringLiteral("内存不足，操作没有完成！请关闭其他程序后再试！");
    case SQLITE_TOOBIG:
      return QStringLiteral("数据太长，没有保存！");
    case SQLITE_CONSTRAINT: {
      const QString where = constraintColumns(engineText);
      switch (code) {
        case SQLITE_CONSTRAINT_TRIGGER:
          if (const QString m = triggerMessage(engineText); !m.isEmpty()) return m;
          break;
        case SQLITE_CONSTRAINT_UNIQUE:
        case SQLITE_CONSTRAINT_PRIMARYKEY:
          if (!where.isEmpty()) return QStringLiteral("%1已经存在，不能重复，没有保存！").arg(where);
          return QStringLiteral("该记录已经存在，不能重复，没有保存！");
        case SQLITE_CONSTRAINT_NOTNULL:
          if (!where.isEmpty()) return QStringLiteral("%1不能为空，没有保存！").arg(where);
          break;
        default:
          break;
      }
      return QStringLiteral("数据不符合数据库的要求，没有保存！");
    }
    default:
      break;
  }
  if (code < 0) return QStringLiteral("数据库操作失败！");
  return QStringLiteral("数据库操作失败（错误代码%1）！").arg(code);
}

QString heldFileText() {
  return engineFailureText(SQLITE_BUSY, QString());
}

DbError engineError(int code, const QString& engineText, int systemErrno) {
  std::fprintf(stderr, "数据库错误 %d (errno %d): %s\n", code, systemErrno, engineText.toUtf8().constData());
  return DbError(engineFailureText(code, engineText, systemErrno), code);
}

DbError engineError(const QSqlDatabase& db, const QSqlError& error) {
  bool ok = false;
  int code = error.nativeErrorCode().toInt(&ok);
  if (!ok) code = -1;
  QString text = error.databaseText();
  if (text.isEmpty()) text = error.text();
  int systemErrno = 0;
  if (sqlite3* h = sqliteHandle(db)) {
    // Qt gives the code of the failed call, or none for a failed commit; the connection still
    // holds the engine's extended code of that failure.
    const int last = sqlite3_extended_errcode(h);
    if ((code >= 0 && (last & 0xff) == (code & 0xff)) ||
        (code < 0 && text == QString::fromUtf8(sqlite3_errmsg(h))))
      code = last;
    systemErrno = sqlite3_system_errno(h);
  }
  return engineError(code, text, systemErrno);
}

DbError engineError(sqlite3* handle) {
  if (!handle) return engineError(-1, QString());
  return engineError(sqlite3_extended_errcode(handle), QString::fromUtf8(sqlite3_errmsg(handle)),
                     sqlite3_system_errno(handle));
}

QSqlQuery query(const QSqlDatabase& db, const QString& sql, const Values& values) {
  QSqlQuery q(db);
  q.setForwardOnly(true);
  if (!q.prepare(sql)) throw engineError(db, q.lastError());
  for (const QVariant& v : values) {
    // Last guard of the money rule: no infinite or out-of-range figure reaches a column.
    if (v.typeId() == QMetaType::Double && !inNumberRange(v.toDouble())) throw DbError(outOfRangeText());
    q.addBindValue(v);
  }
  const bool ok = q.exec();
  statementDone(db, ok);
  if (!ok) throw engineError(db, q.lastError());
  return q;
}

int exec(const QSqlDatabase& db, const QString& sql, const Values& values) {
  QSqlQuery q = query(db, sql, values);
  return q.numRowsAffected();
}

void requireFiguresInRange(const QSqlDatabase& db, const QString& sql, const Values& values) {
  for (const QSqlRecord& r : rows(db, sql, values))
    for (int i = 0; i < r.count(); ++i) {
      bool number = false;
      const double v = r.value(i).toDouble(&number);
      if (number && !inNumberRange(v)) throw DbError(outOfRangeText());
    }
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

BoundQuery whereShown(const ShownRow& row) {
  BoundQuery q{QStringLiteral(" where \"%1\" = ?").arg(row.keyColumn), {row.key}};
  for (const auto& [column, shown] : row.fields) {
    q.sql += QStringLiteral(" and \"%1\" is ?").arg(column);
    q.values << shown;
  }
  return q;
}

void deleteShownRow(const QSqlDatabase& db, const QString& deleteFrom, const ShownRow& row,
                    const QString& goneText) {
  const BoundQuery where = whereShown(row);
  execExpecting(db, deleteFrom + where.sql, where.values, 1, goneText);
}

std::vector<QSqlRecord> rows(const QSqlDatabase& db, const QString& sql, const Values& values) {
  QSqlQuery q = query(db, sql, values);
  std::vector<QSqlRecord> out;
  while (q.next()) out.push_back(q.record());
  if (q.lastError().isValid()) throw engineError(db, q.lastError());
  return out;
}

QVariant value(const QSqlDatabase& db, const QString& sql, const Values& values) {
  QSqlQuery q = query(db, sql, values);
  if (!q.next()) {
    if (q.lastError().isValid()) throw engineError(db, q.lastError());
    return {};
  }
  return q.value(0);
}

bool exists(const QSqlDatabase& db, const QString& sql, const Values& values) {
  QSqlQuery q = query(db, sql, values);
  const bool any = q.next();
  if (!any && q.lastError().isValid()) throw engineError(db, q.lastError());
  return any;
}

std::vector<QSqlRecord> rows(const QSqlDatabase& db, const BoundQuery& q) {
  return rows(db, q.sql, q.values);
}

QVariant value(const QSqlDatabase& db, const BoundQuery& q) {
  return value(db, q.sql, q.values);
}

bool exists(const QSqlDatabase& db, const BoundQuery& q) {
  return exists(db, q.sql, q.values);
}

int exec(const QSqlDatabase& db, const BoundQuery& q) {
  return exec(db, q.sql, q.values);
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
    if (!ok) {
      std::fprintf(stderr, "%s\n", stmt.toUtf8().constData());
      throw engineError(db, q.lastError());
    }
  }
}

Transaction::Transaction(const QSqlDatabase& db, Lock lock) : db_(db) {
  if (openTransactions().count(db_.connectionName()))
    throw DbError(QStringLiteral("数据库事务不能嵌套：本连接已有一个未完成的事务"));
  if (lock == Lock::Whole) {
    // The driver's commit and rollback end it as they end their own.
    QSqlQuery begin(db_);
    if (!begin.exec(QStringLiteral("BEGIN EXCLUSIVE"))) throw engineError(db_, begin.lastError());
  } else if (!db_.transaction()) {
    throw engineError(db_, db_.lastError());
  }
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
  std::optional<DbError> failure;
  // Under long work (the first start's search tables) a commit forces a hundred megabytes to
  // disk: it runs beside the window's thread, on the same connection, while the window
  // paints. Nothing else steps that connection until it is done.
  if (sqlite3* handle = LongWork::running() ? sqliteHandle(db_) : nullptr) {
    int rc = SQLITE_OK;
    LongWork::waitFor([&] { rc = sqlite3_exec(handle, "COMMIT", nullptr, nullptr, nullptr); });
    if (rc != SQLITE_OK) failure = engineError(handle);
  } else if (!db_.commit()) {
    failure = engineError(db_, db_.lastError());
  }
  if (failure) {
    db_.rollback();
    discardWritten(db_);
    finish();
    throw *failure;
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
