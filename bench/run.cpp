// run: times what the operator waits on, over a shop history written by make-history, through
// the same code the windows run, next to SQLite doing the same work in the same run.
//
//   run --db FILE [--reps N] [--max-rows N] [--sqlite3 PROGRAM] [--only PREFIX]
//
// --reps caps every operation's repetitions (each asks for its own, 20 at most); --max-rows
// leaves out the grid's larger sizes; --only runs the groups whose name begins with PREFIX
// (startup, grid, takings, members, intake, results, ...).
// The table at the end has one tab-separated line per operation:
//   operation  rows  p50_ms  p95_ms  sqlite_p95_ms  ratio  sqlite_work
// where ratio is p95 over SQLite's p95 ("-" where SQLite has no counterpart) and sqlite_work
// says whether SQLite stepped the same statements ("same") or what other work it timed
// ("other: ..."). Lines before
// the table start with "#" and tell sizes and resident memory. Each subsystem's operations
// are a group in a file of their own (see harness.h).
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "app/features.h"
#include "harness.h"
#include "shell/startup.h"

using namespace yl;
using namespace yl::bench;

int main(int argc, char** argv) {
  Options options;
  options.sinceMain.start();  // the first start also pays for Qt, fonts and translations
  // The offscreen platform notes every window it cannot size or raise; the table needs none of it.
  qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
    if (type != QtDebugMsg && !text.contains(QLatin1String("propagateSizeHints")) &&
        !text.startsWith(QLatin1String("This plugin does not support")))
      std::fprintf(stderr, "# %s\n", qPrintable(text));
  });
  QApplication qapp(argc, argv);
  setUpApplication(qapp);
  installPauseWatch();     // every timing notes how long the screen went without a paint
  registerFeatureMenus();  // as the program does, so the start-up times the wiring too
  const QStringList args = QCoreApplication::arguments();
  auto option = [&](const QString& name) {
    const qsizetype i = args.indexOf(name);
    return i >= 0 && i + 1 < args.size() ? args[i + 1] : QString();
  };
  const QString db = option(QStringLiteral("--db"));
  options.history = QFileInfo(db).absoluteFilePath();
  if (!option(QStringLiteral("--reps")).isEmpty()) options.maxReps = option(QStringLiteral("--reps")).toInt();
  options.maxRows = option(QStringLiteral("--max-rows")).toLongLong();
  options.sqlite3Program = option(QStringLiteral("--sqlite3"));
  if (options.sqlite3Program.isEmpty())
    options.sqlite3Program = QStandardPaths::findExecutable(QStringLiteral("sqlite3"));
  const QString only = option(QStringLiteral("--only"));
  if (db.isEmpty() || !QFileInfo::exists(options.history) || options.maxReps < 1) {
    std::fprintf(stderr,
                 "usage: run --db FILE [--reps N] [--max-rows N] [--sqlite3 PROGRAM] [--only PREFIX]\n");
    return 2;
  }

  std::vector<const Group*> chosen;
  for (const Group* g : groups())
    if (QString::fromUtf8(g->name).startsWith(only)) chosen.push_back(g);
  std::sort(chosen.begin(), chosen.end(), [](const Group* a, const Group* b) {
    return a->rank != b->rank ? a->rank < b->rank : std::strcmp(a->name, b->name) < 0;
  });
  if (chosen.empty()) {
    std::fprintf(stderr, "run: no group begins with \"%s\"\n", qPrintable(only));
    return 2;
  }

  // A program folder whose database is the history (linked, never copied or changed).
  QTemporaryDir folder;
  options.folder = folder.path();
  QDir(folder.path()).mkpath(QStringLiteral("database"));
  QFile::link(options.history, folder.filePath(QStringLiteral("database/database.db")));

  try {
    Raw raw(options.history);
    QDate today = QDate::fromString(raw.text(kLastLineDateSql), Qt::ISODate);
    if (!today.isValid()) today = QDate::currentDate();
    for (const Group* g : chosen) {
      std::fprintf(stderr, "# ---- %s\n", g->name);
      Context context(options, raw, today);
      g->run(context);
    }
  } catch (const DbError& e) {
    std::fprintf(stderr, "run: %s\n", qPrintable(e.text()));
    return 1;
  }

  std::printf("operation\trows\tp50_ms\tp95_ms\tsqlite_p95_ms\tratio\tsqlite_work\n");
  for (const Context::Line& l : Context::table()) {
    if (l.sqlite)
      std::printf("%s\t%lld\t%.1f\t%.1f\t%.1f\t%.2f\t%s\n", qPrintable(l.operation), l.rows, l.mine.p50,
                  l.mine.p95, l.sqlite->p95, l.sqlite->p95 > 0 ? l.mine.p95 / l.sqlite->p95 : 0.0,
                  l.reference.isEmpty() ? "same" : qPrintable(QStringLiteral("other: ") + l.reference));
    else
      std::printf("%s\t%lld\t%.1f\t%.1f\t-\t-\t-\n", qPrintable(l.operation), l.rows, l.mine.p50, l.mine.p95);
  }
  return 0;
}
