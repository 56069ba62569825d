#pragma once
// Statements on the shop database. Every value is bound to a "?" placeholder; no value is
// ever pasted into the SQL text. Failures throw DbError carrying a Chinese sentence the
// operator can act on (engineError); the engine's own English text goes to stderr only.
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QString>
#include <QVariant>
#include <functional>
#include <stdexcept>
#include <utility>
#include <vector>

struct sqlite3;

namespace yl {

class DbError : public std::runtime_error {
 public:
  explicit DbError(const QString& text, int code = -1)
      : std::runtime_error(text.toStdString()), text_(text), code_(code) {}
  const QString& text() const { return text_; }
  // SQLite's result code behind the failure (extended where known); -1 for a failure the
  // program found itself.
  int code() const { return code_; }

 private:
  QString text_;
  int code_;
};

using Values = QVariantList;

// A select and its bound values: a named statement that a window, a rule and the timing tool
// all run from one place.
struct BoundQuery {
  QString sql;
  Values values;
};

// What the operator reads for a failure SQLite reported, by its result code `code` (an
// extended code or a primary one; -1 when there is none): the file held by another program,
// a full disk, a file that cannot be written, a damaged file, a disk error, a constraint
// (naming the table and column `engineText` gives), a trigger's own message, otherwise
// "数据库操作失败" with the code. `systemErrno` is the system's error behind an I/O failure,
// 0 when unknown. The engine's text is never part of the sentence.
QString engineFailureText(int code, const QString& engineText, int systemErrno = 0);
// The sentence for a file another program holds (SQLITE_BUSY once the busy timeout is spent).
QString heldFileText();
// The error for a failure SQLite reported: the sentence above; the code and the engine's own
// text are written to stderr for support.
DbError engineError(int code, const QString& engineText, int systemErrno = 0);
DbError engineError(const QSqlDatabase& db, const QSqlError& error);
DbError engineError(sqlite3* handle);

// A write found what it relies on changed since the window read it: the row it meant to change
// is gone or doubled, the card was lost, deleted or changed kind. text() names what changed, in
// the operator's words. It is thrown inside the write's transaction, which then writes nothing;
// a handler catching DbError shows it like any other failure and keeps what the operator typed.
class DataChanged : public DbError {
 public:
  using DbError::DbError;
};

// Prepares, binds and executes; the query is positioned before its first row.
QSqlQuery query(const QSqlDatabase& db, const QString& sql, const Values& values = {});
// Executes a statement; returns the number of rows it changed.
int exec(const QSqlDatabase& db, const QString& sql, const Values& values = {});
// A write meant to change exactly `expected` rows (1 for "this row"; kSomeRows: at least one,
// for "every line of this order"): any other count throws DataChanged(`changedText`), so the
// caller's transaction rolls back. Returns the count.
inline constexpr int kSomeRows = -1;
//   execExpecting(db, "delete from 员工 where rid = ?", {rid}, 1, "这条员工记录已经不存在！");
int execExpecting(const QSqlDatabase& db, const QString& sql, const Values& values, int expected,
                  const QString& changedText);
// The one row a list showed: its key and the stored fields the operator saw beside it. Keys
// without AUTOINCREMENT are handed out again (a row deleted by another copy of the program
// and another added since takes its key), so the key alone may name a row nobody saw.
struct ShownRow {
  QString keyColumn;
  QVariant key;
  std::vector<std::pair<QString, QVariant>> fields;  // column names are the program's own
};
// "where key = ? and field is ? ...": that row while it still holds what was shown (a field
// shown empty matches only an empty one). The values follow the columns.
BoundQuery whereShown(const ShownRow& row);
// Runs `deleteFrom` ("delete from 挂失记录", written out whole) on exactly that row; a row gone
// or changed since throws DataChanged(`goneText`) and deletes nothing.
void deleteShownRow(const QSqlDatabase& db, const QString& deleteFrom, const ShownRow& row,
                    const QString& goneText);
// The same check on a count already in hand.
void requireRows(int changed, int expected, const QString& changedText);
// Every row of a select.
std::vector<QSqlRecord> rows(const QSqlDatabase& db, const QString& sql, const Values& values = {});
// The first column of the first row, or an invalid QVariant when there is no row.
QVariant value(const QSqlDatabase& db, const QString& sql, const Values& values = {});
// True when the select yields at least one row.
bool exists(const QSqlDatabase& db, const QString& sql, const Values& values = {});
// The same on a named statement.
std::vector<QSqlRecord> rows(const QSqlDatabase& db, const BoundQuery& q);
QVariant value(const QSqlDatabase& db, const BoundQuery& q);
bool exists(const QSqlDatabase& db, const BoundQuery& q);
int exec(const QSqlDatabase& db, const BoundQuery& q);

// The SQLite connection under a Qt connection, or null for another kind of database.
sqlite3* sqliteHandle(const QSqlDatabase& db);

// Change notices. A watched connection gathers the tables its statements write as SQLite
// changes their rows (rows written by triggers and deletes of a whole table included) and hands
// them to `announce` once they are committed: at Transaction::commit for everything written
// inside it, at the end of the statement for one run outside any transaction. A rollback, or a
// statement that fails outside a transaction, announces nothing. The announcement comes after
// the commit has finished, so whoever hears it may read, write and open a transaction again.
using ChangeAnnouncer = std::function<void(const QStringList& tables)>;
void watchChanges(const QSqlDatabase& db, ChangeAnnouncer announce);
void unwatchChanges(const QSqlDatabase& db);
// For a statement run through a QSqlQuery of its own (one prepared once and run many times):
// announces what it committed outside a transaction, as the functions above do by themselves.
void announceCommitted(const QSqlDatabase& db);

// For a figure a statement computes itself ("数量 = 数量 + ?"), which no bound value shows:
// throws the binder's out-of-range error unless every figure the select yields is in range.
// Called inside the write's transaction, so the throw rolls the change back.
void requireFiguresInRange(const QSqlDatabase& db, const QString& sql, const Values& values = {});

// Runs a script of statements separated by ";" (quotes and "--" comments respected).
void execScript(const QSqlDatabase& db, const QString& script);
QStringList splitScript(const QString& script);

// A database transaction that rolls back unless committed; its commit announces the tables it
// wrote (see watchChanges).
//
// One save owns one transaction: the window's handler opens it, runs every statement of the
// save and commits. Shared procedures that write (card debit, top-up, collection,
// cancellation, points) take the caller's `Transaction&` and never open or commit one, so a
// booking is whole or absent. Opening a second Transaction on a connection that already has
// one open throws DbError (SQLite has no nested transactions, and a nested commit would
// commit the outer save half-done).
//
// Long work that writes much of the file (a history deletion, a data initialisation, building
// the search tables) takes the whole file before its first statement (Lock::Whole): once
// SQLite's page cache overflows, each page it writes out needs the whole file, and a program
// that merely reads the file would make it wait the busy timeout for every page. Taken up
// front, the file held by another program is refused once, after one wait, with nothing done.
class Transaction {
 public:
  enum class Lock { WhenWriting, Whole };
  explicit Transaction(const QSqlDatabase& db, Lock lock = Lock::WhenWriting);
  ~Transaction();
  Transaction(const Transaction&) = delete;
  Transaction& operator=(const Transaction&) = delete;
  void commit();
  void rollback();

 private:
  void finish();

  QSqlDatabase db_;
  bool open_ = false;
};

}  // namespace yl
