#include "core/sql.h"

#include <QSqlError>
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

}  // namespace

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
  if (!q.exec()) throw DbError(errorText(q.lastError()));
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

std::vector<QSqlRecord> rows(const QSqlDatabase& db, const BoundQuery& q) {
  return rows(db, q.sql, q.values);
}

QVariant value(const QSqlDatabase& db, const BoundQuery& q) {
  return value(db, q.sql, q.values);
}

bool exists(const QSqlDatabase& db, const BoundQuery& q) {
  return exists(db, q.sql, q.values);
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
    if (!q.exec(stmt)) throw DbError(errorText(q.lastError()) + QStringLiteral("\n") + stmt);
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
  if (open_) db_.rollback();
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
    finish();
    throw DbError(t);
  }
  finish();
}

void Transaction::rollback() {
  if (!open_) return;
  db_.rollback();
  finish();
}

}  // namespace yl
