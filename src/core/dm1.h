#pragma once
// The data module: the one connection to the shop database, used by every window and every
// transaction, and the queries shared between windows.
#include <QSqlDatabase>
#include <QString>
#include <functional>
#include <stdexcept>

#include "core/sql.h"

namespace yl {

class DbOpenError : public std::runtime_error {
 public:
  // Why the file was refused, where the operator can do something about it.
  enum class Reason { Other, CannotWrite, Held };
  explicit DbOpenError(const std::string& what, Reason reason = Reason::Other)
      : std::runtime_error(what), reason_(reason) {}
  Reason reason() const { return reason_; }

 private:
  Reason reason_;
};

class TDM1 {
 public:
  TDM1();
  ~TDM1();
  TDM1(const TDM1&) = delete;
  TDM1& operator=(const TDM1&) = delete;

  // Opens the shop database file. Refuses (DbOpenError) a file that is missing, unreadable,
  // not this program's database, or that cannot be written (the file or its folder): every
  // save would fail. Nothing is ever created in its place. A shop of an earlier version is
  // brought to today's schema first (upgradeShopSchema: its tables, indexes, search tables and
  // text index), as long work (core/longwork.h). A file another program holds so that it
  // cannot be read, or while it is to be upgraded, is refused after the usual wait
  // (Reason::Held) with nothing changed. A shop at today's schema is only read.
  void open(const QString& file);
  void close();

  // Runs `work` on a connection of its own to the shop file, set up as this one, on a thread
  // of its own while the window's thread keeps long work's progress window painting
  // (LongWork::waitFor): the statements and their transaction write what they would write
  // here, and a stall of the disk (a journal forced to it) never stops the window. Returns
  // the tables its statements write, for the after-commit notice. Throws DbError. Nothing
  // of this connection may be reading meanwhile: its read would hold the commit back.
  QStringList writeBeside(const std::function<void(const QSqlDatabase&)>& work);
  bool isOpen() const;
  // What the open shop holds twice where today's rules allow it once, for the administrator
  // (shopValueClashes); empty when nothing clashes.
  const QString& valueClashes() const { return valueClashes_; }
  const QString& file() const { return file_; }

  // Who hears of the tables each commit on the connection wrote (see watchChanges); kept
  // across reopening.
  void setChangeListener(ChangeAnnouncer listener) { listener_ = std::move(listener); }

  QSqlDatabase& ADOConnection1() { return db_; }
  const QSqlDatabase& db() const { return db_; }

  // True when `file` is a readable database holding the shop's tables.
  static bool isShopDatabase(const QString& file);
  // Tables whose presence marks a database as the shop's.
  static const QStringList& markerTables();

 private:
  void upgradeSchema();

  QString name_;
  QString file_;
  QSqlDatabase db_;
  ChangeAnnouncer listener_;
  QString valueClashes_;
};

}  // namespace yl
