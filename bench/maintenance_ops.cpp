// The care of the shop database (系统设置) on a copy of the history: the exit backup, the
// manual backup (数据备份) to a chosen name, the restore (数据恢复) of that backup, the history
// deletion (历史数据删除) of the journal rows dated before a cut-off two years back, and last
// the data initialisation (数据初始化). Each runs under the progress window; its table line
// is followed by the longest time the screen went without a paint.
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <memory>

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
  ctx.report(QStringLiteral("maintenance-history-delete"), lines,
             timeOnce([&] { deleteHistoryBefore(app, cutOff); }));

  const long long left = value(app.db(), QStringLiteral("select count(*) from 收衣明细")).toLongLong();
  ctx.report(QStringLiteral("maintenance-initialise"), left, timeOnce([&] { initialiseData(app); }));
}

const Group group{"maintenance", run};

}  // namespace
}  // namespace yl::bench
