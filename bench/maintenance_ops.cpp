// History deletion (系统设置 → 历史数据删除): the journal rows dated before a cut-off two years
// back removed from every history table in one transaction, the search tables kept in step.
// It writes, so it runs once, on a copy of the history.
#include <QDateTime>
#include <QElapsedTimer>
#include <memory>

#include "core/sql.h"
#include "harness.h"
#include "shell/maintenance.h"

namespace yl::bench {
namespace {

void run(Context& ctx) {
  const QString folder = ctx.scratchFolder();
  App app(folder, std::make_unique<BenchDialogs>(),
          std::make_unique<FixedClock>(QDateTime(ctx.today(), QTime(10, 30))));
  app.dm().open(app.databaseFile());
  app.setLogin(QStringLiteral("0001"), QString());
  const QDate cutOff = ctx.today().addYears(-2);
  const long long lines = rows(app.db(), QStringLiteral("select count(*) from 收衣明细 where 收衣日期 < ?"),
                               {cutOff.toString(Qt::ISODate)})
                              .front()
                              .value(0)
                              .toLongLong();
  // Timed once, without the harness's warm-up run: a second deletion would find nothing.
  QElapsedTimer t;
  t.start();
  deleteHistoryBefore(app, cutOff);
  ctx.report(QStringLiteral("maintenance-history-delete"), lines,
             {static_cast<double>(t.nsecsElapsed()) / 1e6});
}

const Group group{"maintenance", run};

}  // namespace
}  // namespace yl::bench
