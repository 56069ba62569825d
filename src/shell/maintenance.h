#pragma once
// Care of the shop database from the menu 系统设置: manual backup, restore, data
// initialisation and history deletion; and the SMS settings entry. Restore and
// initialisation end the program; the user starts it again on the new data.
#include <QDate>
#include <QObject>
#include <QString>

namespace yl {

class App;
class TMAIN;
struct RestoreFault;

class Maintenance : public QObject {
  Q_OBJECT
 public:
  // Lives as long as the main window; the backup name starts as today's date.
  Maintenance(App& app, TMAIN& main);

  // The name the backup dialog offers next: "yyyy-M-d" of the start, or the last chosen.
  const QString& backupName() const { return backupName_; }

 public slots:
  void N3Click();   // 数据备份
  void N12Click();  // 数据恢复
  void N4Click();   // 数据初始化
  void N25Click();  // 历史数据删除
  void N84Click();  // 短信功能设置

 private:
  App& app_;
  TMAIN& main_;
  QString backupName_;
};

// Connects the menu items N3, N12, N4, N25 and N84 of the main window.
void wireMaintenance(App& app, TMAIN& main);

// Replaces the shop database file by `source`. The file is copied beside the database, read as
// SQLite reads it and checked first (prepareRestore): a damaged file, a file holding what the
// program does not make, or lacking the shop's tables and columns, the administrator 0001 or
// the one-row settings is refused, and a copy a full disk cut short is not made; then the
// shop file is taken whole (ShopFileHold), and another program reading or writing it refuses
// the restore after the usual wait. In each of these cases the database stays open and
// untouched. Otherwise the connection is closed and one rename puts the copy in place. False
// when refused or failed; `fault` then says why.
bool restoreDatabase(App& app, const QString& source, RestoreFault* fault = nullptr);

// The statements of a data initialisation, all or none. Throws DbError.
void initialiseData(App& app);

// Deletes the journal rows dated before `cutOff` from the ten history tables, all or none.
// Throws DbError.
void deleteHistoryBefore(App& app, const QDate& cutOff);

}  // namespace yl
