// The care of the shop database (系统设置) on a copy of the history: the exit backup, the
// manual backup (数据备份) to a chosen name, the restore (数据恢复) of that backup, the history
// deletion (历史数据删除) of the journal rows dated before a cut-off two years back, and last
// the data initialisation (数据初始化). Each runs under the progress window; its table line
// is followed by the longest time the screen went without a paint.
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <initializer_list>
#include <memory>
#include <optional>
#include <utility>

#include "core/backup.h"
#include "core/dates.h"
#include "core/sql.h"
#include "harness.h"
#include "shell/mainfrm.h"
#include "shell/maintenance.h"

namespace yl::bench {
namespace {

// Answers the backup's save dialog with one name.
class SaveAs : public BenchDialogs {
 public:
  explicit SaveAs(QString name) : name_(std::move(name)) {}
  std::optional<FileChoice> saveFile(QWidget*, const QString&, const QString&, int, const QString&) override {
    return FileChoice{name_, 1};
  }

 private:
  QString name_;
};

// The yardstick of the history deletion and the initialisation: the sqlite3 program running
// the same deletes on a copy of the same file, in one transaction, without the search tables'
// triggers (dropped untimed beforehand).
class Reference {
 public:
  Reference(const Context& ctx, const QString& shopFile, const QString& copy)
      : cli_(ctx.options().sqlite3Program), file_(copy) {
    if (cli_.isEmpty()) return;
    QFile::remove(file_);
    if (!QFile::copy(shopFile, file_)) throw DbError(QStringLiteral("the reference copy failed"));
    Raw raw(file_, Raw::Mode::Write);
    std::vector<QString> triggers;
    for (long long i = 0;; ++i) {
      const QString name = raw.text(
          QStringLiteral("select name from sqlite_master where type = 'trigger' limit 1 offset ?"), {i});
      if (name.isEmpty()) break;
      triggers.push_back(name);
    }
    for (const QString& t : triggers) raw.text(QStringLiteral("drop trigger \"%1\"").arg(t));
  }
  ~Reference() { QFile::remove(file_); }
  Reference(const Reference&) = delete;
  Reference& operator=(const Reference&) = delete;

  // The program's time for `statements`, or none without the sqlite3 program.
  std::optional<std::vector<double>> time(const QStringList& statements) const {
    if (cli_.isEmpty()) return std::nullopt;
    QProcess p;
    QElapsedTimer t;
    t.start();
    p.start(cli_, {QStringLiteral("-bail"), file_});
    p.write(("BEGIN;\n" + statements.join(QStringLiteral(";\n")) + ";\nCOMMIT;\n").toUtf8());
    p.closeWriteChannel();
    if (!p.waitForFinished(-1) || p.exitCode() != 0)
      throw DbError(QStringLiteral("the sqlite3 program failed: ") +
                    QString::fromUtf8(p.readAllStandardError()));
    return std::vector<double>{static_cast<double>(t.nsecsElapsed()) / 1e6};
  }

 private:
  QString cli_;
  QString file_;
};

void run(Context& ctx) {
  const QString folder = ctx.scratchFolder();
  const QString chosen = QDir(folder).filePath(QStringLiteral("手动备份"));
  App app(folder, std::make_unique<SaveAs>(chosen),
          std::make_unique<FixedClock>(QDateTime(ctx.today(), QTime(10, 30))));
  app.dm().open(app.databaseFile());
  app.setLogin(QStringLiteral("0001"), QString());
  const int reps = ctx.reps(2);

  // The exit backup, as the main window's close writes it.
  QDir(folder).mkpath(QStringLiteral("backup"));
  const QString daily = app.path(QStringLiteral("backup/") + isoDate(ctx.today()) + QStringLiteral(".bak"));
  ctx.report(QStringLiteral("maintenance-backup-exit"), 0, ctx.time(reps, [&] {
    if (!backupDatabase(app.db(), daily)) throw DbError(QStringLiteral("the exit backup failed"));
  }));
  QFile::remove(daily);

  // The manual backup from its menu item, to the name the save dialog gives.
  {
    TMAIN main(app);
    Maintenance maintenance(app, main);
    ctx.report(QStringLiteral("maintenance-backup-manual"), 0,
               ctx.time(reps, [&] { maintenance.N3Click(); }));
  }
  const QString backup = chosen + QStringLiteral(".bak");
  if (!QFile::exists(backup)) throw DbError(QStringLiteral("the manual backup wrote nothing"));

  // The restore of that backup; the program would end here, the bench opens the data again.
  ctx.report(QStringLiteral("maintenance-restore"), 0, timeOnce([&] {
               if (!restoreDatabase(app, backup)) throw DbError(QStringLiteral("the restore failed"));
             }));
  QFile::remove(backup);
  app.dm().open(app.databaseFile());

  // Timed once, without the harness's warm-up run: a second deletion would find nothing.
  const QDate cutOff = ctx.today().addYears(-2);
  const long long lines = value(app.db(), QStringLiteral("select count(*) from 收衣明细 where 收衣日期 < ?"),
                                {cutOff.toString(Qt::ISODate)})
                              .toLongLong();
  const Reference reference(ctx, app.databaseFile(), QDir(folder).filePath(QStringLiteral("reference.db")));
  QStringList deletes;
  for (const auto& [table, column] :
       std::initializer_list<std::pair<const char*, const char*>>{{"充值记录", "日期"},
                                                                  {"挂失记录", "日期"},
                                                                  {"会员刷卡记录", "收衣日期"},
                                                                  {"商品入库记录", "日期"},
                                                                  {"商品销售记录", "日期"},
                                                                  {"用料入库记录", "日期"},
                                                                  {"用料支出记录", "日期"},
                                                                  {"日常支出记录", "日期"},
                                                                  {"收款记录", "日期"},
                                                                  {"收衣明细", "收衣日期"}})
    deletes << QStringLiteral("delete from \"%1\" where \"%2\" < '%3'")
                   .arg(QString::fromUtf8(table), QString::fromUtf8(column), isoDate(cutOff));
  const auto deleting = reference.time(deletes);
  ctx.report(QStringLiteral("maintenance-history-delete"), lines,
             timeOnce([&] { deleteHistoryBefore(app, cutOff); }), deleting,
             QStringLiteral("the sqlite3 program, the same deletes without the search tables' triggers"));

  // Every table the initialisation empties, each emptied whole.
  QStringList clears;
  for (const char* table :
       {"技师助理", "日常支出记录", "会员类型",     "业务员",   "商品管理", "商品入库记录", "商品销售记录",
        "用料管理", "用料入库记录", "用料支出记录", "充值记录", "挂失记录", "会员信息",     "会员刷卡记录",
        "收衣明细", "收衣单",       "服装类型",     "收款记录", "操作员",   "会员参数",     "流水记录"})
    clears << QStringLiteral("delete from \"%1\"").arg(QString::fromUtf8(table));
  const auto clearing = reference.time(clears);
  const long long left = value(app.db(), QStringLiteral("select count(*) from 收衣明细")).toLongLong();
  ctx.report(
      QStringLiteral("maintenance-initialise"), left, timeOnce([&] { initialiseData(app); }), clearing,
      QStringLiteral("the sqlite3 program, the same tables emptied without the search tables' triggers"));
}

const Group group{"maintenance", run};

}  // namespace
}  // namespace yl::bench
