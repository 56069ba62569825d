#pragma once
// The data module: the one connection to the shop database, used by every window and every
// transaction, and the queries shared between windows.
#include <QSqlDatabase>
#include <QString>
#include <stdexcept>

#include "core/sql.h"

namespace yl {

class DbOpenError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class TDM1 {
 public:
  TDM1();
  ~TDM1();
  TDM1(const TDM1&) = delete;
  TDM1& operator=(const TDM1&) = delete;

  // Opens the shop database file. Refuses (DbOpenError) a file that is missing, unreadable,
  // not this program's database, or that cannot be written (the file or its folder): every
  // save would fail. Nothing is ever created in its place.
  void open(const QString& file);
  void close();
  bool isOpen() const;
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
  QString name_;
  QString file_;
  QSqlDatabase db_;
  ChangeAnnouncer listener_;
};

}  // namespace yl
