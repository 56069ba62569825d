// The first start on a shop of the first schema (its text columns compared with letter case,
// fewer indexes, no search tables) holding the five-year history: the program brings it to
// today's schema under its progress window. The yardstick is the sqlite3 program running the
// very statements of that upgrade (the table rebuilds, the index builds, the search tables and
// the text index) on a copy of the same file, in one transaction.
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlRecord>
#include <memory>

#include "core/dm1.h"
#include "core/schema.h"
#include "core/sql.h"
#include "harness.h"

namespace yl::bench {
namespace {

// Runs `work` on a connection of its own to `file`.
void withFile(const QString& file, const std::function<void(const QSqlDatabase&)>& work) {
  const QString name = QStringLiteral("bench-upgrade");
  {
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
    db.setDatabaseName(file);
    if (!db.open()) throw DbError(QStringLiteral("cannot open ") + file);
    work(db);
    db.close();
  }
  QSqlDatabase::removeDatabase(name);
}

// The history as a shop of the first schema holds it: every row of every table of that schema.
void makeFirstSchemaShop(const QString& history, const QString& file) {
  QFile::remove(file);
  createDatabase(file, readTextFile(QStringLiteral(YL_FIRST_SCHEMA)));
  withFile(file, [&](const QSqlDatabase& db) {
    exec(db, QStringLiteral("attach database ? as h"), {history});
    {
      Transaction tx(db);
      for (const QSqlRecord& t : rows(db, QStringLiteral("select name from main.sqlite_master where type = "
                                                         "'table' and name not like 'sqlite%'"))) {
        const QString table = t.value(0).toString();
        QStringList columns;
        for (const QSqlRecord& c : rows(db, QStringLiteral("select name from pragma_table_info(?)"), {table}))
          columns << QStringLiteral("\"%1\"").arg(c.value(0).toString());
        const QString list = columns.join(QStringLiteral(", "));
        exec(db, QStringLiteral("delete from main.\"%1\"").arg(table));
        exec(db, QStringLiteral("insert into main.\"%1\" (%2) select %2 from h.\"%1\"").arg(table, list));
      }
      exec(db, QStringLiteral("delete from main.sqlite_sequence"));
      exec(db, QStringLiteral("insert into main.sqlite_sequence select * from h.sqlite_sequence"));
      tx.commit();
    }
    exec(db, QStringLiteral("detach database h"));
  });
}

// A bound value written out for the sqlite3 program.
QString literal(const QVariant& v) {
  if (v.isNull()) return QStringLiteral("NULL");
  if (v.typeId() == QMetaType::QString)
    return QLatin1Char('\'') + v.toString().replace(QLatin1Char('\''), QStringLiteral("''")) +
           QLatin1Char('\'');
  return v.toString();
}

// The statements of the upgrade, as the program plans them for `file`, written out.
QStringList plannedStatements(const QString& file) {
  QStringList out;
  withFile(file, [&](const QSqlDatabase& db) {
    for (const BoundQuery& q : planShopSchemaUpgrade(db, DerivedTables::KeptWhenCurrent).steps) {
      QString sql = q.sql;
      for (const QVariant& v : q.values) {
        const qsizetype at = sql.indexOf(QLatin1Char('?'));
        sql.replace(at, 1, literal(v));
      }
      out << sql;
    }
  });
  return out;
}

void run(Context& ctx) {
  const QString folder = ctx.options().folder + QStringLiteral("/upgrade");
  QDir(folder).mkpath(QStringLiteral("database"));
  const QString shop = folder + QStringLiteral("/database/database.db");
  const QString reference = folder + QStringLiteral("/reference.db");
  makeFirstSchemaShop(ctx.options().history, shop);
  QFile::remove(reference);
  if (!QFile::copy(shop, reference)) throw DbError(QStringLiteral("the reference copy failed"));
  const QStringList statements = plannedStatements(reference);
  long long lines = 0;
  withFile(shop, [&](const QSqlDatabase& db) {
    lines = value(db, QStringLiteral("select count(*) from 收衣明细")).toLongLong();
  });

  std::optional<std::vector<double>> theirs;
  if (const QString cli = ctx.options().sqlite3Program; !cli.isEmpty()) {
    QProcess p;
    QElapsedTimer t;
    t.start();
    p.start(cli, {QStringLiteral("-bail"), reference});
    // The program's connection: the same page cache and the journal forced to disk.
    p.write(("PRAGMA synchronous = FULL;\nPRAGMA cache_size = -65536;\nPRAGMA foreign_keys = OFF;\nBEGIN;\n" +
             statements.join(QStringLiteral(";\n")) + ";\nCOMMIT;\n")
                .toUtf8());
    p.closeWriteChannel();
    if (!p.waitForFinished(-1) || p.exitCode() != 0)
      throw DbError(QStringLiteral("the sqlite3 program failed: ") +
                    QString::fromUtf8(p.readAllStandardError()));
    theirs = std::vector<double>{static_cast<double>(t.nsecsElapsed()) / 1e6};
  }

  App app(folder, std::make_unique<BenchDialogs>(), std::make_unique<FixedClock>(ctx.now()));
  const auto mine = timeOnce([&] { app.dm().open(app.databaseFile()); });
  if (!planShopSchemaUpgrade(app.db(), DerivedTables::KeptWhenCurrent).steps.empty())
    throw DbError(QStringLiteral("the upgrade left work undone"));
  app.dm().close();
  ctx.report(QStringLiteral("upgrade-first-schema"), lines, mine, theirs,
             QStringLiteral("the sqlite3 program, the same statements in one transaction"),
             Context::Pause::Always);
  QFile::remove(reference);
  QFile::remove(shop);
}

const Group group{"upgrade", run};

}  // namespace
}  // namespace yl::bench
