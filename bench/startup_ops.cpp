// The program's own start, up to the login window, and the first start on a shop file
// without the search tables.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <memory>

#include "core/dm1.h"
#include "core/linesearch.h"
#include "core/searchtables.h"
#include "harness.h"
#include "shell/mainfrm.h"
#include "shell/startup.h"

namespace yl::bench {
namespace {

void run(Context& ctx) {
  std::vector<double> ms;
  double cold = 0;
  for (int i = 0; i <= std::max(5, ctx.options().maxReps / 2); ++i) {
    QElapsedTimer t;
    t.start();
    auto dialogs = std::make_unique<BenchDialogs>();
    BenchDialogs* seen = dialogs.get();
    App app(ctx.options().folder, std::move(dialogs), std::make_unique<Clock>());
    if (!openDataModule(app)) throw DbError(QStringLiteral("the history does not open"));
    TMAIN window(app);
    window.resize(1366, 768);
    window.showMaximized();
    while (!seen->loginShown) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    if (i == 0)
      cold = static_cast<double>(ctx.options().sinceMain.nsecsElapsed()) / 1e6;
    else
      ms.push_back(static_cast<double>(t.nsecsElapsed()) / 1e6);
  }
  // From the program's first line to its first login window, once per run (only when this
  // group runs first); then the program's own start (data module, main window, login) again
  // and again.
  ctx.report(QStringLiteral("startup-first-to-login"), 0, {cold});
  ctx.report(QStringLiteral("startup-to-login"), 0, ms);

  // The first start on a copy of the history without its search tables (an older backup
  // restored): the tables are built under the progress window; the longest time between two
  // of its paints is what the operator could see frozen.
  {
    const QString folder = ctx.scratchFolder();
    {
      Raw copy(folder + QStringLiteral("/database/database.db"), Raw::Mode::Write);
      for (const QString& t : searchTables() + QStringList{kLineSearchTable})
        copy.text(QStringLiteral("drop table if exists \"%1\"").arg(t));
    }
    App app(folder, std::make_unique<BenchDialogs>(), std::make_unique<FixedClock>(ctx.now()));
    ctx.report(QStringLiteral("startup-build-search-tables"), 0,
               timeOnce([&] { app.dm().open(app.databaseFile()); }));
  }
}

// Before every other group, so that its first start is the process's own.
const Group group{"startup", run, 0};

}  // namespace
}  // namespace yl::bench
