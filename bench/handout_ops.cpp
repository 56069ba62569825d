// The hand-out window "付件": the six exact searches with their notices, one keystroke of the
// quick find, "显示全部未付物品" to its first screen and to its last row, a month by intake
// date, and a hand-out of 10 ticked items (on a copy of the history). A list is timed until its
// last row is read, or, for the quick find and a first screen, until its first screen is
// painted; each next to SQLite stepping the statements the window runs.
#include <QCoreApplication>
#include <QDateEdit>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QSqlRecord>
#include <QTableView>
#include <algorithm>
#include <cstdio>
#include <memory>

#include "core/dates.h"
#include "core/sql.h"
#include "counter/handoutqueries.h"
#include "counter/itemphoto.h"
#include "counter/quyifrm.h"
#include "counter/tags.h"
#include "harness.h"
#include "platform/checklistview.h"
#include "platform/radiogroup.h"

namespace yl::bench {
namespace {

// What an exact search in `mode` for `text` runs: the list, for an order number the count of
// its items already handed out, and the arrears of the items taken away unpaid.
std::vector<Statement> exactStatements(int mode, const QString& text) {
  const auto key = HandOutKey(mode);
  std::vector<BoundQuery> queries{handOutExact(key, text)};
  if (key == HandOutKey::Number) queries.push_back(handedOutOfOrder(text));
  queries.push_back(takenAwayUnpaid(key, text));
  std::vector<Statement> out;
  for (const BoundQuery& q : queries) out.push_back({q.sql, q.values});
  return out;
}

// The hand-out's check question answered "OK"; everything else as for every group.
class HandOutDialogs : public BenchDialogs {
 public:
  bool okCancel(QWidget*, const QString&, const QString&, Icon) override { return true; }
};

// Every row of the window's list read: the rows.
long long filled(Tquyi& w) {
  w.ListView1->finishLoading();
  return w.ListView1->rowCount();
}

void searches(Context& ctx) {
  App& app = ctx.app();
  Raw& raw = ctx.raw();
  // Recent open items' keys, one per repetition.
  const auto keys = rows(
      app.db(),
      QStringLiteral("select 收衣单号, 流水号, 会员卡号, 顾客姓名, 联系电话, 衣架 from 收衣明细 where ") +
          OpenItemFilter() + QStringLiteral(" order by rid desc limit 200"));
  if (keys.empty()) {
    std::fprintf(stderr, "# handout: the history holds no open items\n");
    return;
  }
  // The i-th filled-in key of a column.
  const auto key = [&](int column, int i) {
    for (size_t k = 0; k < keys.size(); ++k) {
      const QString t = keys[(size_t(i) * 7 + k) % keys.size()].value(column).toString().trimmed();
      if (!t.isEmpty()) return t;
    }
    return QStringLiteral("无");
  };

  auto w = std::make_unique<Tquyi>(app);
  w->resize(1366, 700);
  w->show();
  QCoreApplication::processEvents();
  const int reps = ctx.reps(20);

  struct Mode {
    const char* name;
    int mode;
    int column;
  };
  const Mode modes[] = {
      {"order-number", 0, 0}, {"serial", 0, 1}, {"card", 1, 2},
      {"name", 2, 3},         {"phone", 3, 4},  {"tag", 4, 5},
  };
  for (const Mode& m : modes) {
    long long shown = 0;
    const auto mine = ctx.time(reps, [&](int i) {
      w->RadioGroup1->setItemIndex(m.mode);
      w->Edit1->setText(key(m.column, i));
      w->ExactSearch();
      shown = filled(*w);
    });
    ctx.report(QStringLiteral("handout-exact-") + QString::fromUtf8(m.name), shown, mine,
               ctx.time(reps, [&](int i) { raw.step(exactStatements(m.mode, key(m.column, i))); }));
  }

  // One keystroke of the quick find: the list sorted and its first screen painted.
  {
    const auto prefix = [&](int i) { return key(4, i).left(4); };
    long long found = 0;
    const auto stepped = ctx.time(ctx.reps(10), [&](int i) {
      const BoundQuery q = openItemsQuickFind(prefix(i));
      found = raw.step(q.sql, q.values);
    });
    const auto mine = ctx.time(
        ctx.reps(10),
        [&](int i) {
          w->Edit2->setText(prefix(i));
          w->ListView1->view()->viewport()->repaint();
        },
        [&](int) {
          // The box emptied without a search, so the text typed is always a change.
          const QSignalBlocker quiet(w->Edit2);
          w->Edit2->clear();
        });
    ctx.report(QStringLiteral("handout-quick-find"), found, mine, stepped);
  }

  // "显示全部未付物品": the newest items painted while the rest is read, and then every row.
  {
    const BoundQuery q = openItemsAll();
    long long all = 0;
    const auto stepped = ctx.time(ctx.reps(5), [&] { all = raw.step(q.sql, q.values); });
    ctx.report(QStringLiteral("handout-show-all-first-screen"), all,
               ctx.time(ctx.reps(5),
                        [&] {
                          w->ShowAll();  // drops what the last list had not read yet
                          w->ListView1->view()->viewport()->repaint();
                        }),
               stepped, QStringLiteral("every row stepped; the list reads the rows of its first screen"));
    long long shown = 0;
    ctx.report(QStringLiteral("handout-show-all-every-row"), all,
               ctx.time(ctx.reps(5),
                        [&] {
                          w->ShowAll();
                          w->ListView1->view()->viewport()->repaint();
                          shown = filled(*w);
                        }),
               stepped);
    if (shown != all) std::fprintf(stderr, "# handout: the list shows %lld of %lld open items\n", shown, all);
  }

  // The last month of intake dates.
  {
    const QDate last = QDate::fromString(value(app.db(), kLastLineDateSql).toString(), Qt::ISODate);
    const BoundQuery q = openItemsTakenIn(last.addDays(-29), last);
    long long shown = 0;
    const auto mine = ctx.time(reps, [&] {
      w->DateTimePicker2->setDate(last.addDays(-29));
      w->DateTimePicker3->setDate(last);
      w->DateSearch();
      shown = filled(*w);
    });
    ctx.report(QStringLiteral("handout-date-month"), shown, mine,
               ctx.time(reps, [&] { raw.step(q.sql, q.values); }));
  }
}

// Ten paid open items listed, ticked and handed out, on a copy of the history; SQLite runs
// the same writes on other items of the copy in one transaction.
void handOut(Context& ctx) {
  const QString folder = ctx.scratchFolder();
  App scratch(folder, std::make_unique<HandOutDialogs>(), std::make_unique<FixedClock>(ctx.now()));
  scratch.dm().open(scratch.databaseFile());
  scratch.setLogin(QStringLiteral("0001"), QString());
  const int wanted = ctx.reps(20);
  const auto paid = rows(scratch.db(),
                         QStringLiteral("select id, 衣架 from 收衣明细 where 付款情况 = '已付款' and ") +
                             OpenItemFilter() + QStringLiteral(" order by rid desc limit ?"),
                         {(wanted + 1) * 20});
  // Ten items for each run and its untimed first one, for the window and for SQLite.
  const int reps = std::min(wanted, int(paid.size()) / 20 - 1);
  if (reps < 1) {
    std::fprintf(stderr, "# handout: too few paid open items for the hand-out\n");
    return;
  }
  size_t next = 0;
  {
    auto w = std::make_unique<Tquyi>(scratch);
    w->show();
    QCoreApplication::processEvents();
    const auto mine = ctx.time(
        reps, [&] { w->HandOut(); },
        [&] {
          std::vector<qint64> ids;
          for (int k = 0; k < 10; ++k) ids.push_back(paid[next++].value(0).toLongLong());
          const BoundQuery q = handOutLines(ids);
          w->ListView1->load(scratch.db(), q.sql, q.values);
          w->ListView1->finishLoading();
          w->ListView1->setAllChecked(true);
        });
    // Every list of the window is closed: the copy's writer takes its own turn.
    w.reset();
    Raw writer(scratch.databaseFile(), Raw::Mode::Write);
    const QString day = isoDate(ctx.today());
    const auto stepped = ctx.time(reps, [&] {
      writer.text(QStringLiteral("begin"));
      for (int k = 0; k < 10; ++k, ++next) {
        const QString tag = paid[next].value(1).toString().trimmed();
        const BoundQuery onTag = openItemsOnTagQuery(tag);
        if (!tag.isEmpty() && writer.text(onTag.sql, onTag.values).toInt() < 2) {
          const BoundQuery free = freeTagStatement(tag);
          writer.text(free.sql, free.values);
        }
        const BoundQuery handOut =
            handOutItem(paid[next].value(0).toInt(), day, QStringLiteral("20:00:00"), QStringLiteral("0001"));
        writer.text(handOut.sql, handOut.values);
      }
      writer.text(QStringLiteral("commit"));
    });
    ctx.report(QStringLiteral("handout-hand-out-10"), 10, mine, stepped,
               QStringLiteral("the hand-out's writes written out by hand, without the list's reads"));
  }
}

void run(Context& ctx) {
  searches(ctx);
  handOut(ctx);
}

const Group group{"handout", run};

}  // namespace
}  // namespace yl::bench
