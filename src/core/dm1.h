#pragma once
// The data module: the one connection to the shop database, used by every window and every
// transaction, and the queries shared between windows.
#include <QSqlDatabase>
#include <QString>
#include <functional>
#include <stdexcept>

namespace yl {

class DbOpenError : public std::runtime_error {
 public:
  // Why the file was refused, where the operator can do something about it.
  enum class Reason { Other, CannotWrite };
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
  // save would fail. Nothing is ever created in its place.
  void open(const QString& file);
  void close();

  // What open() tells while it builds search tables a shop file lacks (an older backup
  // restored: seconds over a long history): Begin once, Tick again and again (about every
  // 50 ms) while SQLite works, End when the work is over, done or failed. Start-up shows a
  // progress window with it; without a watcher the work goes on unseen.
  enum class Building { Begin, Tick, End };
  void setBuildWatcher(std::function<void(Building)> watcher) { watcher_ = std::move(watcher); }
  bool isOpen() const;
  const QString& file() const { return file_; }

  QSqlDatabase& ADOConnection1() { return db_; }
  const QSqlDatabase& db() const { return db_; }

  // True when `file` is a readable database holding the shop's tables.
  static bool isShopDatabase(const QString& file);
  // Tables whose presence marks a database as the shop's.
  static const QStringList& markerTables();

 private:
  void buildSearchTables();

  QString name_;
  QString file_;
  QSqlDatabase db_;
  std::function<void(Building)> watcher_;
};

}  // namespace yl
