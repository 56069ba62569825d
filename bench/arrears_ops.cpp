// Arrears and the workshop: the settlement window opened on every unpaid line of the history,
// a cash collection of ten lines committed on a copy of it, and the factory window's first
// screen in send mode with its "显示全部".
#include <QCoreApplication>
#include <QEvent>
#include <QTableView>
#include <algorithm>
#include <memory>

#include "counter/arrears.h"
#include "counter/factory.h"
#include "counter/qiankuanjiezhangfrm.h"
#include "counter/zhuanchufrm.h"
#include "harness.h"
#include "platform/app.h"
#include "platform/checklistview.h"

namespace yl::bench {
namespace {

void showAndPaint(QWidget& w, QTableView* view) {
  PaintSeen painted;
  view->viewport()->installEventFilter(&painted);
  w.show();
  while (!painted.seen) QCoreApplication::processEvents();
  view->viewport()->removeEventFilter(&painted);
}

void runArrears(Context& ctx) {
  App& app = ctx.app();
  const BoundQuery list = unpaidLines();  // what the window lists as it opens
  const long long unpaid = ctx.raw().step(list.sql, list.values);
  const int reps = ctx.reps(10);
  ctx.report(QStringLiteral("arrears-settlement-first-screen"), unpaid,
             ctx.time(reps,
                      [&] {
                        Tqiankuanjiezhang w(app);
                        w.resize(1000, 620);
                        showAndPaint(w, w.ListView1->view());
                      }),
             ctx.time(reps, [&] { ctx.raw().step(list.sql, list.values); }), QString(),
             Context::Pause::Always);  // a screen under half a second opens without a frozen pause

  // Ten unpaid money lines per collection, committed on a copy of the history.
  const QString folder = ctx.scratchFolder();
  App scratch(folder, std::make_unique<BenchDialogs>(), std::make_unique<FixedClock>(ctx.now()));
  scratch.dm().open(scratch.databaseFile());
  scratch.setLogin(QStringLiteral("0001"), QString());
  const int wanted = ctx.reps(20);
  std::vector<int> ids;
  for (const auto& r :
       rows(scratch.db(),
            QStringLiteral("select id from 收衣明细 where 付款情况 = '未付款' and 撤单标志 = '否' and "
                           "trim(coalesce(会员类型, '')) <> '计次会员' order by id limit ?"),
            {20 * (wanted + 1)}))
    ids.push_back(r.value(0).toInt());
  // A small history may hold too few unpaid lines for every repetition.
  const int collections = std::min(wanted, int(ids.size() / 20) - 1);  // each side also runs once untimed
  if (collections < 1) return;
  auto batch = [&](int n) { return std::vector<int>(ids.begin() + 10 * n, ids.begin() + 10 * n + 10); };
  // The next batch as the settlement window books it in cash.
  int next = 0;  // the untimed first run takes a batch too
  const auto booking = [&]() -> ArrearsBooking {
    ArrearsSelection sel;
    sel.ids = batch(next++);
    sel.amount = 10;
    sel.moneyLines = 10;
    sel.order = QStringLiteral("1");
    sel.customer = QStringLiteral("李四");
    return {ArrearsHost::Settlement, sel, ctx.today(), QTime(20, 0), QStringLiteral("0001")};
  };
  const auto mine = ctx.time(collections, [&] {
    Transaction tx(scratch.db());
    collectArrears(scratch, tx, booking());
    tx.commit();
  });
  Raw raw(scratch.databaseFile(), Raw::Mode::Write);
  raw.text(QStringLiteral("PRAGMA synchronous=FULL"));
  const auto yardstick = ctx.time(collections, [&] {
    const ArrearsBooking b = booking();
    raw.text(QStringLiteral("begin"));
    for (int id : b.selection.ids) {
      const BoundQuery paid = markLinePaid(id, QStringLiteral("现金"), QString(""));
      raw.text(paid.sql, paid.values);
    }
    const BoundQuery row = arrearsTakingsRow(b);
    raw.text(row.sql, row.values);
    raw.text(QStringLiteral("commit"));
  });
  ctx.report(QStringLiteral("arrears-collect-10"), 10, mine, yardstick,
             QStringLiteral("the collection's writes stepped in turn by hand, without its checks"));
}

void runFactory(Context& ctx) {
  App& app = ctx.app();
  const BoundQuery inShop = factoryItems(false);  // "显示全部" in send mode
  const long long open = ctx.raw().step(inShop.sql, inShop.values);
  const int reps = ctx.reps(10);
  auto w = std::make_unique<Tzhuanchu>(app);
  w->resize(1000, 600);
  ctx.report(QStringLiteral("factory-first-screen"), 0, ctx.time(reps, [&] {
    showAndPaint(*w, w->DBAdvListView1->view());
    w->hide();
  }));
  w->show();
  ctx.report(QStringLiteral("factory-show-all"), open, ctx.time(reps, [&] { w->BitBtn3Click(); }),
             ctx.time(reps, [&] { ctx.raw().step(inShop.sql, inShop.values); }));
  w->hide();
}

const Group arrears{"arrears", runArrears};
const Group factory{"factory", runFactory};

}  // namespace
}  // namespace yl::bench
