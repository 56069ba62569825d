// Times what the operator waits on at the goods sale and the goods sales query over a
// five-year history, against the SQLite C library running the same statements:
//
//   bench-goods --db HISTORY.db [--runs N]
//
// one keystroke of the member finder and of the walk-in finder; adding a line by its code;
// saving a member sale of five lines (rolled back, so the history stays as it was); the sales
// query of the last month. Prints one line per operation: name, p50 and p95 in milliseconds,
// SQLite's p95 and the ratio of the two p95.
#include <sqlite3.h>

#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>

#include "core/clock.h"
#include "core/sql.h"
#include "counter/cardpayment.h"
#include "platform/app.h"
#include "platform/datagrid.h"
#include "platform/qtdialogs.h"
#include "platform/radiogroup.h"
#include "platform/stringgrid.h"
#include "stock/goods.h"
#include "stock/peijianxiaoshouchaxunfrm.h"
#include "stock/peijianxiaoshoufrm.h"

using namespace yl;

namespace {

// Every call to now() returns one fixed moment, so the window and the save see the same time in
// each run. The sale input below uses the same day and hour.
class BenchClock : public Clock {
 public:
  QDateTime now() const override { return QDateTime(QDate(2026, 12, 12), QTime(10, 0)); }
};

// The median and 95th-percentile time of one operation, in milliseconds.
struct Figures {
  double p50 = 0, p95 = 0;
};

// Runs `op(i)` once untimed (caches), then `runs` times.
Figures timed(int runs, const std::function<void(int)>& op) {
  // The untimed call warms caches. It also gets index 0, so the first timed run repeats its key.
  op(0);
  std::vector<double> ms;
  for (int i = 0; i < runs; ++i) {
    QElapsedTimer t;
    t.start();
    op(i);
    ms.push_back(t.nsecsElapsed() / 1e6);
  }
  std::sort(ms.begin(), ms.end());
  // Nearest-rank percentile: the index is ceil(q·n)−1, clamped to the last element. With 40 runs,
  // p95 picks index 37 (the 38th smallest) and p50 picks index 19. With 1 run, both pick index 0.
  // runs is at least 1, so ms is never empty here.
  auto at = [&](double q) { return ms[std::min(ms.size() - 1, size_t(std::ceil(q * ms.size())) - 1)]; };
  return {at(0.5), at(0.95)};
}

class Raw {
 public:
  // The baseline gets its own read-only connection to the history, separate from the application's
  // connection.
  explicit Raw(const QString& file) {
    sqlite3_open_v2(file.toUtf8().constData(), &db_, SQLITE_OPEN_READONLY, nullptr);
  }
  ~Raw() { sqlite3_close(db_); }
  // Prepares, binds each value as text to ?1…?n in order, and steps every row. Each column is read
  // as text, so the baseline pays for the same conversion a display does. Preparing and finalizing
  // happen on every call, so both are inside the timing.
  void step(const QString& sql, const QStringList& values) {
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db_, sql.toUtf8().constData(), -1, &st, nullptr);
    for (int i = 0; i < values.size(); ++i) {
      const QByteArray v = values[i].toUtf8();
      // SQLITE_TRANSIENT makes SQLite copy the bytes. This is needed because v is destroyed at the
      // end of this iteration, before any step.
      sqlite3_bind_text(st, i + 1, v.constData(), int(v.size()), SQLITE_TRANSIENT);
    }
    while (sqlite3_step(st) == SQLITE_ROW)
      for (int c = 0; c < sqlite3_column_count(st); ++c) (void)sqlite3_column_text(st, c);
    sqlite3_finalize(st);
  }

 private:
  sqlite3* db_ = nullptr;
};

// The ratio is our p95 over SQLite's p95: 3.00 against 1.50 prints x2.00. When SQLite's p95 is 0
// it prints 0 instead of dividing. The flush shows each line as soon as its operation ends, even
// when stdout is piped.
void report(const char* name, Figures mine, Figures sqlite) {
  std::printf("%-30s p50 %7.2f ms  p95 %7.2f ms   sqlite p95 %7.2f ms   x%.2f\n", name, mine.p50, mine.p95,
              sqlite.p95, sqlite.p95 > 0 ? mine.p95 / sqlite.p95 : 0.0);
  std::fflush(stdout);
}

// Wraps the text for LIKE so it matches anywhere: "abc" becomes "%abc%".
QString like(const QString& t) {
  return QLatin1Char('%') + t + QLatin1Char('%');
}

}  // namespace

int main(int argc, char** argv) {
  QApplication qapp(argc, argv);
  QString history;
  int runs = 40;
  const QStringList args = qapp.arguments();
  // The bound i + 1 < size means a flag given as the last argument, with no value after it, is
  // ignored. A --runs value that is not a number converts to 0 and is raised to 1.
  for (int i = 1; i + 1 < args.size(); ++i) {
    if (args[i] == QLatin1String("--db")) history = args[i + 1];
    if (args[i] == QLatin1String("--runs")) runs = std::max(1, args[i + 1].toInt());
  }
  if (history.isEmpty() || !QFile::exists(history)) {
    std::fprintf(stderr, "usage: bench-goods --db HISTORY.db [--runs N]\n");
    return 2;
  }
  // QFile::link makes a symbolic link, and a relative target would resolve against the link's own
  // folder. The path is therefore made absolute first.
  history = QFileInfo(history).absoluteFilePath();
  QTemporaryDir folder;
  QDir(folder.path()).mkpath(QStringLiteral("database"));
  // The application opens database/database.db under the temporary folder, which links to the
  // history itself and not a copy. This is why the save below is rolled back. Exits with 1 if the
  // link cannot be made.
  if (!QFile::link(history, QDir(folder.path()).filePath(QStringLiteral("database/database.db")))) return 1;
  App app(folder.path(), std::make_unique<QtDialogs>(), std::make_unique<BenchClock>());
  app.dm().open(app.databaseFile());
  app.setLogin(QStringLiteral("0001"), QString());
  Raw raw(history);

  // Search keys: the first character of the name and the first three characters of the phone for
  // each of the 20 latest members, giving up to 40 keys.
  QStringList keys, walkInKeys, codes;
  for (const auto& r :
       rows(app.db(), QStringLiteral("select 会员姓名, 联系电话 from 会员信息 where 会员类型 <> "
                                     "'计次会员' order by rid desc limit 20")))
    keys << r.value(0).toString().left(1) << r.value(1).toString().left(3);
  for (const auto& r : rows(app.db(), QStringLiteral("select 会员姓名, 备注2 from 商品顾客索引 limit 20")))
    walkInKeys << r.value(0).toString().left(1) << r.value(1).toString().left(3);
  for (const auto& r : rows(app.db(), QStringLiteral("select 商品编号 from 商品管理 limit 20")))
    codes << r.value(0).toString();
  // The member with the lowest rid outside 计次会员 pays for the timed save.
  const auto card = rows(app.db(), QStringLiteral("select 会员卡号, 会员姓名 from 会员信息 where 会员类型 <> "
                                                  "'计次会员' order by rid limit 1"));
  // An empty name or phone would give an empty key, which becomes "%%" in the baseline.
  keys.removeAll(QString());
  walkInKeys.removeAll(QString());
  if (keys.isEmpty() || walkInKeys.isEmpty() || codes.isEmpty() || card.empty()) {
    std::fprintf(stderr, "the history holds no members, walk-in goods customers or goods\n");
    return 1;
  }

  Tpeijianxiaoshou sale(app);
  sale.show();

  const QString memberSql = QStringLiteral(
      "select * from 会员信息 where ((身份证号 like ?) or (会员卡号 like ?) or (会员姓名 like ?) or "
      "(联系电话 like ?)) "
      "and (会员类型 <> '计次会员')");
  // Each run types the next key into Edit7, cycling: with 40 keys, run 41 types the key of run 1
  // again. The baseline binds that same key to all four LIKE placeholders.
  report("member finder keystroke", timed(runs, [&](int i) { sale.Edit7->setText(keys[i % keys.size()]); }),
         timed(runs, [&](int i) {
           const QString t = like(keys[i % keys.size()]);
           raw.step(memberSql, {t, t, t, t});
         }));
  // The walk-in finder is timed after the radio group is switched to its second item.
  sale.RzRadioGroup1->setItemIndex(1);
  report("walk-in finder keystroke",
         timed(runs, [&](int i) { sale.Edit11->setText(walkInKeys[i % walkInKeys.size()]); }),
         timed(runs, [&](int i) {
           const QString t = like(walkInKeys[i % walkInKeys.size()]);
           raw.step(QStringLiteral(
                        "select 会员姓名, 备注2 from 商品顾客索引 where (会员姓名 like ?) or (备注2 like ?)"),
                    {t, t});
         }));
  report("adding a line",
         timed(runs,
               [&](int i) {
                 // The line goes to one of 150 rows below the fixed rows, cycling: run 151 writes
                 // the same row as run 1. The current cell then moves to the quantity column of
                 // that row.
                 sale.fillLine(StringGrid::kFixedRows + i % 150, codes[i % codes.size()]);
                 sale.AdvStringGrid1->setCurrent(Tpeijianxiaoshou::Quantity,
                                                 StringGrid::kFixedRows + i % 150);
               }),
         timed(runs, [&](int i) {
           // The baseline is the single lookup of a goods row by its code.
           raw.step(QStringLiteral("select * from 商品管理 where 商品编号 = ?"), {codes[i % codes.size()]});
         }));

  // A member sale of five lines, as the save books it, rolled back.
  GoodsSaleInput in;
  in.member = true;
  in.card = card.front().value(0).toString();
  in.name = card.front().value(1).toString();
  in.date = QDate(2026, 12, 12);
  in.now = QDateTime(in.date, QTime(10, 0));
  in.operatorCode = QStringLiteral("0001");
  // Five lines with codes taken in turn from the list, all with the same fixed figures.
  for (int i = 0; i < 5; ++i)
    in.lines.push_back(
        {codes[i % codes.size()], QStringLiteral("商品"), QStringLiteral("瓶"), QString(), 30, 1});
  CardPaymentPlan plan;
  // The plan is a member plan, paid now, with overdraft allowed.
  plan.member = plan.paidNow = plan.overdraft = true;
  plan.card = in.card;
  plan.name = in.name;
  plan.rid =
      value(app.db(), QStringLiteral("select rid from 会员信息 where 会员卡号 = ?"), {in.card}).toLongLong();
  // The due amount is the discounted total computed from the same input, so the debit matches the
  // booked sale.
  plan.due = goodsSaleTotals(app.db(), in).discounted;
  // Each run rechecks the card, books the sale and debits the card inside one transaction, then
  // rolls it back. Every run therefore starts from the same unchanged history. There is no SQLite
  // baseline, so no ratio is printed.
  const Figures save = timed(runs, [&](int) {
    Transaction tx(app.db());
    recheckCard(app, tx, plan);
    const BookingStamp stamp{in.date, in.now.time(), in.operatorCode};
    saveGoodsSale(app.db(), tx, in);
    debitCard(app, tx, plan, {QStringLiteral("刷卡销售商品:5种。"), QString()}, stamp);
    tx.rollback();
  });
  std::printf("%-30s p50 %7.2f ms  p95 %7.2f ms\n", "member sale of 5 lines", save.p50, save.p95);

  Tpeijianxiaoshouchaxun query(app);
  // The query is timed with CheckBox1 cleared and the date range set to one month.
  query.CheckBox1->setChecked(false);
  query.DateTimePicker1->setDate(QDate(2026, 11, 12));
  query.DateTimePicker2->setDate(QDate(2026, 12, 12));
  // At most 10 runs are made for the query.
  report("sales query, one month", timed(std::min(runs, 10), [&](int) { query.BitBtn4Click(); }),
         timed(std::min(runs, 10), [&](int) {
           // The baseline runs the line statement and then the sums statement over the same range,
           // both bound as text.
           const QStringList v = {QStringLiteral("2026-11-12"), QStringLiteral("2026-12-12")};
           raw.step(QStringLiteral("select * from 商品销售记录 where 日期 between ? and ? order by 日期"), v);
           raw.step(
               QStringLiteral("select coalesce(sum(总进价), 0), coalesce(sum(总售价), 0) from 商品销售记录 "
                              "where 日期 between ? and ?"),
               v);
         }));
  return 0;
}
