// Times what the operator waits on in the member file on a shop of 50 000 members, against
// the SQLite C library running the same statements:
//
//   bench-members [--runs N]
//
// list: opening the member list until its first screen shows; filter: one keystroke in the
// quick filter (an exact card, a part of a name); mass-SMS list: loading the picker with every
// member; renumbering: a lost card whose member has 100 orders moved to a new number. Prints
// one line per operation: name, milliseconds (best of the runs), SQLite's milliseconds and
// the ratio.
#include <sqlite3.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTemporaryDir>
#include <cstdio>
#include <functional>

#include "core/clock.h"
#include "core/schema.h"
#include "core/sql.h"
#include "members/duanxinhuiyuanfrm.h"
#include "members/memberfile.h"
#include "members/xinhuiyuanfrm.h"
#include "platform/app.h"
#include "platform/checklistview.h"
#include "platform/datagrid.h"
#include "platform/qtdialogs.h"
#include "support/seed.h"

using namespace yl;

namespace {

class BenchClock : public Clock {
 public:
  QDateTime now() const override { return QDateTime(QDate(2026, 12, 12), QTime(20, 0)); }
};

double best(int runs, const std::function<void()>& op) {
  double b = 1e18;
  for (int i = 0; i < runs; ++i) {
    QElapsedTimer t;
    t.start();
    op();
    b = std::min(b, t.nsecsElapsed() / 1e6);
  }
  return b;
}

// Runs the statement with the C library, stepping through every row and reading each column.
double sqliteMs(const QString& file, const BoundQuery& q, int runs) {
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(file.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) return -1;
  const double ms = best(runs, [&] {
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, q.sql.toUtf8().constData(), -1, &st, nullptr);
    for (int i = 0; i < q.values.size(); ++i) {
      const QByteArray v = q.values[i].toString().toUtf8();
      sqlite3_bind_text(st, i + 1, v.constData(), int(v.size()), SQLITE_TRANSIENT);
    }
    while (sqlite3_step(st) == SQLITE_ROW)
      for (int c = 0; c < sqlite3_column_count(st); ++c) (void)sqlite3_column_text(st, c);
    sqlite3_finalize(st);
  });
  sqlite3_close(db);
  return ms;
}

void report(const char* name, double ms, double sqlite) {
  if (sqlite > 0)
    std::printf("%-28s %9.1f ms   sqlite %9.1f ms   x%.2f\n", name, ms, sqlite, ms / sqlite);
  else
    std::printf("%-28s %9.1f ms\n", name, ms);
  std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
  QApplication qapp(argc, argv);
  int runs = 3;
  const QStringList args = qapp.arguments();
  for (int i = 1; i + 1 < args.size(); ++i)
    if (args[i] == QLatin1String("--runs")) runs = std::max(1, args[i + 1].toInt());

  QTemporaryDir folder;
  QDir(folder.path()).mkpath(QStringLiteral("database"));
  const QString file = QDir(folder.path()).filePath(QStringLiteral("database/database.db"));
  createDatabase(file, shopSchemaScript());
  App app(folder.path(), std::make_unique<QtDialogs>(), std::make_unique<BenchClock>());
  app.dm().open(app.databaseFile());
  app.setLogin(QStringLiteral("0001"), QString());
  {
    Transaction tx(app.db());
    seed::Seed seed(app.db());
    for (int i = 0; i < 50000; ++i)
      seed.member({.card = QStringLiteral("V%1").arg(i, 6, 10, QLatin1Char('0')),
                   .name = i % 7 ? QStringLiteral("张三") : QStringLiteral("李四"),
                   .phone = QStringLiteral("139%1").arg(i, 8, 10, QLatin1Char('0')),
                   .balance = double(i % 500),
                   .journals = false,
                   .date = QDate(2020, 1, 1).addDays(i % 2000)});
    tx.commit();
  }

  auto* w = new Txinhuiyuan(app);
  w->resize(1150, 560);
  const BoundQuery all = memberListQuery();
  report("member list: open",
         best(runs,
              [&] {
                w->hide();
                w->show();
                qapp.processEvents();
              }),
         sqliteMs(file, all, runs));
  // Each run types a different text, as keystrokes do.
  int key = 0;
  report("filter: exact card",
         best(runs,
              [&] {
                w->Edit1->setText(QStringLiteral("V0123%1").arg(40 + key++ % 10));
                qapp.processEvents();
              }),
         sqliteMs(file, memberListQuery(QStringLiteral("会员卡号"), QStringLiteral("V012345")), runs));
  w->ComboBox1->setCurrentIndex(1);
  report("filter: part of a name",
         best(runs,
              [&] {
                w->Edit1->setText(key++ % 2 ? QStringLiteral("李") : QStringLiteral("李四"));
                qapp.processEvents();
              }),
         sqliteMs(file, memberListQuery(QStringLiteral("会员姓名"), QStringLiteral("李")), runs));
  delete w;

  auto& picker = app.form<Tduanxinhuiyuan>();
  const BoundQuery members = allMembersByCardQuery();
  report("mass-SMS list",
         best(runs,
              [&] {
                picker.loadMembers(members.sql, members.values);
                picker.show();
                qapp.processEvents();
                picker.hide();
              }),
         sqliteMs(file, members, runs));

  // One member with 100 orders, renumbered back and forth (the lost-card row of each run is
  // removed again so the next run may use the number).
  {
    seed::Seed seed(app.db());
    seed.member({.card = "R0", .balance = 100000});
    Transaction tx(app.db());
    for (int i = 0; i < 100; ++i) seed.order({.card = "R0"});
    tx.commit();
  }
  int n = 0;
  report("renumbering: 100 orders",
         best(runs,
              [&] {
                const QString from = QStringLiteral("R%1").arg(n), to = QStringLiteral("R%1").arg(n + 1);
                replaceLostCard(app.db(), from, QString(), to, QStringLiteral("0001"), app.clock().now());
                ++n;
              }),
         -1);
  return 0;
}
