// Times what the operator waits on at the intake window over a five-year history, against
// the SQLite C library running the same statements for the same result:
//
//   bench-intake --db HISTORY.db [--runs N]
//
// card Enter; one keystroke of the member search and of the walk-in search; opening the
// remark list; the copy dialog's list; adding a line. Prints one line per operation: name,
// p50 and p95 in milliseconds, SQLite's p95 and the ratio of the two p95. The walk-in search
// and the remark list also show what the statements over every order line took before the
// search tables ("before").
#include <sqlite3.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>

#include "core/clock.h"
#include "core/sql.h"
#include "counter/shouyifrm.h"
#include "counter/xuanzeshoujianfrm.h"
#include "platform/app.h"
#include "platform/qtdialogs.h"
#include "platform/radiogroup.h"

using namespace yl;

namespace {

class BenchClock : public Clock {
 public:
  // A fixed now keeps every result that depends on the date the same from one run to the next.
  QDateTime now() const override { return QDateTime(QDate(2026, 12, 12), QTime(10, 0)); }
};

struct Figures {
  double p50 = 0, p95 = 0;
};

// Runs `op(i)` once untimed (caches), then `runs` times.
Figures timed(int runs, const std::function<void(int)>& op) {
  // The untimed first call warms caches and is not counted; after it, op is called with i from 0
  // to runs - 1.
  op(0);
  std::vector<double> ms;
  for (int i = 0; i < runs; ++i) {
    QElapsedTimer t;
    t.start();
    op(i);
    ms.push_back(t.nsecsElapsed() / 1e6);
  }
  std::sort(ms.begin(), ms.end());
  // Nearest-rank percentile: index ceil(q·n) - 1, clamped to n - 1. With n = 10, p50 is ms[4] and
  // p95 is ms[9], the slowest run.
  auto at = [&](double q) { return ms[std::min(ms.size() - 1, size_t(std::ceil(q * ms.size())) - 1)]; };
  return {at(0.5), at(0.95)};
}

class Raw {
 public:
  explicit Raw(const QString& file) {
    // A separate read-only connection, so the baseline never goes through the program's own
    // connection.
    sqlite3_open_v2(file.toUtf8().constData(), &db_, SQLITE_OPEN_READONLY, nullptr);
  }
  ~Raw() { sqlite3_close(db_); }
  // Steps every row, reading each column as the program would show it.
  void step(const QString& sql, const QStringList& values) {
    sqlite3_stmt* st = nullptr;
    // Passing -1 for the length makes SQLite read the statement up to its terminating NUL.
    sqlite3_prepare_v2(db_, sql.toUtf8().constData(), -1, &st, nullptr);
    for (int i = 0; i < values.size(); ++i) {
      const QByteArray v = values[i].toUtf8();
      // SQLITE_TRANSIENT makes SQLite copy the bytes, which is needed because v is destroyed at
      // the end of each pass. Parameter numbers start at 1, hence i + 1.
      sqlite3_bind_text(st, i + 1, v.constData(), int(v.size()), SQLITE_TRANSIENT);
    }
    while (sqlite3_step(st) == SQLITE_ROW)
      for (int c = 0; c < sqlite3_column_count(st); ++c) (void)sqlite3_column_text(st, c);
    sqlite3_finalize(st);
  }

 private:
  sqlite3* db_ = nullptr;
};

void report(const char* name, Figures mine, double sqliteP95) {
  // The "before" rows pass -1 and print without a comparison. The ratio divides this program's p95
  // by SQLite's: 3.0 against 1.5 prints x2.00.
  if (sqliteP95 > 0)
    std::printf("%-30s p50 %7.2f ms  p95 %7.2f ms   sqlite p95 %7.2f ms   x%.2f\n", name, mine.p50, mine.p95,
                sqliteP95, mine.p95 / sqliteP95);
  else
    std::printf("%-30s p50 %7.2f ms  p95 %7.2f ms\n", name, mine.p50, mine.p95);
  // Flushing after each line shows results as each operation finishes, not at exit.
  std::fflush(stdout);
}

QString contains(const QString& t) {
  // Makes a pattern that LIKE matches anywhere in the value: "13" becomes "%13%".
  return QLatin1Char('%') + t + QLatin1Char('%');
}

}  // namespace

int main(int argc, char** argv) {
  QApplication qapp(argc, argv);
  QString history;
  int runs = 40;
  const QStringList args = qapp.arguments();
  // Stopping at i + 1 < size means a flag with no value after it is ignored. A non-numeric --runs
  // value gives 0, which is raised to 1.
  for (int i = 1; i + 1 < args.size(); ++i) {
    if (args[i] == QLatin1String("--db")) history = args[i + 1];
    if (args[i] == QLatin1String("--runs")) runs = std::max(1, args[i + 1].toInt());
  }
  if (history.isEmpty() || !QFile::exists(history)) {
    std::fprintf(stderr, "usage: bench-intake --db HISTORY.db [--runs N]\n");
    // Exit code 2 means bad usage; 1 below means a setup or data problem.
    return 2;
  }
  // The path is made absolute because the link placed in the temporary folder must point back to
  // the history from another directory.
  history = QFileInfo(history).absoluteFilePath();
  QTemporaryDir folder;
  QDir(folder.path()).mkpath(QStringLiteral("database"));
  // The history is linked, not copied, into a temporary folder laid out as database/database.db;
  // App is built on that folder.
  if (!QFile::link(history, QDir(folder.path()).filePath(QStringLiteral("database/database.db")))) return 1;
  App app(folder.path(), std::make_unique<QtDialogs>(), std::make_unique<BenchClock>());
  QElapsedTimer opening;
  opening.start();
  app.dm().open(app.databaseFile());  // makes the search tables when the history lacks them
  std::printf("%-30s %9.0f ms (search tables made when missing)\n", "open", opening.nsecsElapsed() / 1e6);
  app.setLogin(QStringLiteral("0001"), QString());
  // Opens the original path, the same file the link points to.
  Raw raw(history);

  // Up to 200 cards from members whose type is not 计次会员, in rid order; each timed loop cycles
  // through them with i % cards.size().
  QStringList cards;
  for (const auto& r : rows(app.db(),
                            QStringLiteral("select 会员卡号 from 会员信息 where 会员类型 <> ? "
                                           "order by rid limit 200"),
                            {QStringLiteral("计次会员")}))
    cards << r.value(0).toString();
  // Walk-in keystrokes as typed: the first one or two characters of names and phones.
  QStringList keys;
  // The 20 newest lines without a card give up to four keys each, so at most 80; duplicates are
  // kept.
  for (const auto& r :
       rows(app.db(), QStringLiteral("select 顾客姓名, 联系电话 from 收衣明细 where 会员卡号 is null "
                                     "or 会员卡号 = '' order by rid desc limit 20")))
    keys << r.value(0).toString().left(1) << r.value(0).toString().left(2) << r.value(1).toString().left(1)
         << r.value(1).toString().left(2);
  // left() of an empty name or phone is empty, so those keys are removed.
  keys.removeAll(QString());
  if (cards.isEmpty() || keys.isEmpty()) {
    std::fprintf(stderr, "the history has no members or walk-in lines\n");
    return 1;
  }

  Tshouyi& w = app.form<Tshouyi>();
  w.show();
  // The window is made active and its pending events are run before any keystroke is sent to it.
  QApplication::setActiveWindow(&w);
  qapp.processEvents();

  auto enter = [&](QWidget* target) {
    // Only a key press is sent, with no release.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(target, &press);
  };
  const QString memberSql = QStringLiteral("select * from 会员信息 where 会员卡号 = ?");
  // The SQLite side runs the lost-card check, then reads the member row twice to match what the
  // window does.
  report("card Enter",
         timed(runs,
               [&](int i) {
                 w.Edit1->setText(cards[i % cards.size()]);
                 enter(w.Edit1);
               }),
         timed(runs, [&](int i) {
           raw.step(QStringLiteral("select 旧卡号 from 挂失记录 where 旧卡号 = ?"),
                    {cards[i % cards.size()]});
           raw.step(memberSql, {cards[i % cards.size()]});
           raw.step(memberSql, {cards[i % cards.size()]});  // leaving the box reads it again
         }).p95);

  const QString memberSearch = QStringLiteral(
      "select rid, 会员卡号, 会员姓名, 联系电话 from 会员信息 "
      "where (身份证号 like ? escape '\\') or (会员卡号 like ? escape '\\') or (会员姓名 like ? escape '\\') "
      "or (联系电话 like ? escape '\\')");
  const QStringList digits = {"1", "3", "5", "13", "88", "9"};
  // Each rep replaces the search box text with one of six short digit strings, and the same
  // pattern is bound to all four LIKE parameters.
  report("member search keystroke", timed(runs, [&](int i) { w.Edit8->setText(digits[i % digits.size()]); }),
         timed(runs, [&](int i) {
           const QString t = contains(digits[i % digits.size()]);
           raw.step(memberSearch, {t, t, t, t});
         }).p95);

  const QString copySql = QStringLiteral(
      "select 收衣日期, 会员卡号, 顾客姓名, 联系电话, 服装类型, 备注, 折前价格, 次数, 业务员, 技师, 助理, "
      "会员类型 "
      "from 收衣明细 where (会员卡号 = ?) and (撤单标志 = ?) order by 收衣日期 desc, rid desc");
  Txuanzeshoujian& copy = app.form<Txuanzeshoujian>();
  report("copy dialog list",
         timed(runs,
               [&](int i) {
                 // The dialog loads the same statement and values that SQLite steps, with 否 bound
                 // for the cancel flag.
                 copy.load(copySql, {cards[i % cards.size()], QStringLiteral("否")});
               }),
         timed(runs, [&](int i) {
           raw.step(copySql, {cards[i % cards.size()], QStringLiteral("否")});
         }).p95);

  // A card is entered first, so that lines are added against a loaded member.
  w.Edit1->setText(cards.first());
  enter(w.Edit1);
  const QString item = rows(app.db(), QStringLiteral("select 服装类型 from 服装类型 order by id limit 1"))
                           .front()
                           .value(0)
                           .toString();
  report("adding a line",
         timed(std::min(runs, 900),
               [&](int) {
                 w.Edit10->setText(item);
                 w.Edit12->setText(QStringLiteral("25"));
                 w.BitBtn2Click();
               }),
         timed(runs, [&](int) {
           raw.step(QStringLiteral("select * from 服装类型 where 服装类型 = ? order by id limit 1"), {item});
           raw.step(QStringLiteral("select 方式, 积分比例, 计次积分比例 from 会员参数"), {});
         }).p95);

  report("remark drop-down",
         timed(runs,
               [&](int) {
                 w.ComboBox5->showPopup();
                 w.ComboBox5->hidePopup();
               }),
         timed(runs, [&](int) {
           // The remark list reads the stored 备注索引 table; the row below shows the distinct scan
           // over every line for comparison.
           raw.step(QStringLiteral("select 备注 from 备注索引 where 备注 <> ? order by 备注"), {QString("")});
         }).p95);
  report("  before: distinct over lines",
         timed(3,
               [&](int) {
                 raw.step(QStringLiteral("select distinct 备注 from 收衣明细 where 备注 <> ? order by 备注"),
                          {QString("")});
               }),
         -1);

  // The radio group is moved to index 1 before the walk-in search is typed into Edit19.
  w.RzRadioGroup1->setItemIndex(1);
  const QString walkIn = QStringLiteral(
      "select 顾客姓名, 联系电话 from 顾客索引 where (顾客姓名 like ? escape '\\') or (联系电话 like ? "
      "escape '\\')");
  report("walk-in search keystroke", timed(runs, [&](int i) { w.Edit19->setText(keys[i % keys.size()]); }),
         timed(runs, [&](int i) {
           const QString t = contains(keys[i % keys.size()]);
           // Both LIKE parameters take the same %key% pattern.
           raw.step(walkIn, {t, t});
         }).p95);
  report("  before: distinct over lines",
         timed(3,
               [&](int i) {
                 const QString t = contains(keys[i % keys.size()]);
                 raw.step(
                     QStringLiteral("select distinct 顾客姓名, 联系电话 from 收衣明细 "
                                    "where (顾客姓名 like ? escape '\\') or (联系电话 like ? escape '\\')"),
                     {t, t});
               }),
         -1);
  return 0;
}
