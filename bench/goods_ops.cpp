// The goods sale and its query: one keystroke of the member finder and of the walk-in finder,
// adding a line by its code, saving a member sale of five lines (on a copy of the history,
// rolled back) and the sales query of the last month.
#include <QCheckBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QSqlRecord>
#include <cstdio>
#include <memory>

#include "core/sql.h"
#include "counter/cardpayment.h"
#include "harness.h"
#include "platform/filter.h"
#include "platform/radiogroup.h"
#include "platform/stringgrid.h"
#include "stock/goods.h"
#include "stock/goodsqueries.h"
#include "stock/peijianxiaoshouchaxunfrm.h"
#include "stock/peijianxiaoshoufrm.h"

namespace yl::bench {
namespace {

// Keys are the first name character and first three phone characters of the 20 latest members
// outside 计次会员, plus the same from 20 walk-in rows. If any list ends up empty, a # line goes to
// stderr and nothing is reported.
void run(Context& ctx) {
  App& app = ctx.app();
  Raw& raw = ctx.raw();
  QStringList keys, walkInKeys, codes;
  for (const auto& r :
       rows(app.db(), QStringLiteral("select 会员姓名, 联系电话 from 会员信息 where 会员类型 <> "
                                     "'计次会员' order by rid desc limit 20")))
    keys << r.value(0).toString().left(1) << r.value(1).toString().left(3);
  for (const auto& r : rows(app.db(), QStringLiteral("select 会员姓名, 备注2 from 商品顾客索引 limit 20")))
    walkInKeys << r.value(0).toString().left(1) << r.value(1).toString().left(3);
  for (const auto& r : rows(app.db(), QStringLiteral("select 商品编号 from 商品管理 limit 20")))
    codes << r.value(0).toString();
  keys.removeAll(QString());
  walkInKeys.removeAll(QString());
  if (keys.isEmpty() || walkInKeys.isEmpty() || codes.isEmpty()) {
    std::fprintf(stderr, "# goods: the history holds no members, walk-in goods customers or goods\n");
    return;
  }
  // Each lambda builds the finder's bound statement for the i-th key, cycling through the list, so
  // the baseline steps exactly that statement.
  const auto key = [&](int i) { return goodsSaleMembers(keys[i % keys.size()]); };
  const auto walkInKey = [&](int i) { return goodsSaleWalkIns(walkInKeys[i % walkInKeys.size()]); };
  const int reps = ctx.reps(20);

  auto sale = std::make_unique<Tpeijianxiaoshou>(app);
  sale->show();
  // The row count reported is what one untimed step of the first key's statement returns.
  ctx.report(QStringLiteral("goods-member-finder-key"), raw.step(key(0).sql, key(0).values),
             ctx.time(reps, [&](int i) { sale->Edit7->setText(keys[i % keys.size()]); }),
             ctx.time(reps, [&](int i) { raw.step(key(i).sql, key(i).values); }));
  sale->RzRadioGroup1->setItemIndex(1);
  ctx.report(QStringLiteral("goods-walkin-finder-key"), raw.step(walkInKey(0).sql, walkInKey(0).values),
             ctx.time(reps, [&](int i) { sale->Edit11->setText(walkInKeys[i % walkInKeys.size()]); }),
             ctx.time(reps, [&](int i) { raw.step(walkInKey(i).sql, walkInKey(i).values); }));
  // Adding a line is reported as one row.
  ctx.report(QStringLiteral("goods-add-line"), 1,
             ctx.time(reps,
                      [&](int i) {
                        sale->fillLine(StringGrid::kFixedRows + i % 150, codes[i % codes.size()]);
                        sale->AdvStringGrid1->setCurrent(Tpeijianxiaoshou::Quantity,
                                                         StringGrid::kFixedRows + i % 150);
                      }),
             ctx.time(reps, [&](int i) {
               const BoundQuery line = goodsForSaleLine(codes[i % codes.size()]);
               raw.step(line.sql, line.values);
             }));
  // The sale window is destroyed here, before the save on the copy.
  sale.reset();

  // A member sale of five lines, as the save books it, rolled back, on a copy of the history.
  {
    // A second application over a scratch folder with a fixed clock. The save writes to this copy,
    // not to the history the other timings read, and each run is also rolled back.
    App scratch(ctx.scratchFolder(), std::make_unique<BenchDialogs>(),
                std::make_unique<FixedClock>(ctx.now()));
    scratch.dm().open(scratch.databaseFile());
    scratch.setLogin(QStringLiteral("0001"), QString());
    // rid comes from the same row, so no second lookup is needed. With no such member, the save is
    // skipped and not reported.
    const auto card = rows(scratch.db(), QStringLiteral("select 会员卡号, 会员姓名, rid from 会员信息 where "
                                                        "会员类型 <> '计次会员' order by rid limit 1"));
    if (!card.empty()) {
      GoodsSaleInput in;
      in.member = true;
      in.card = card.front().value(0).toString();
      in.name = card.front().value(1).toString();
      in.date = ctx.today();
      in.now = QDateTime(in.date, QTime(10, 0));
      in.operatorCode = QStringLiteral("0001");
      for (int i = 0; i < 5; ++i)
        in.lines.push_back(
            {codes[i % codes.size()], QStringLiteral("商品"), QStringLiteral("瓶"), QString(), 30, 1});
      CardPaymentPlan plan;
      plan.member = plan.paidNow = plan.overdraft = true;
      plan.card = in.card;
      plan.name = in.name;
      plan.rid = card.front().value(2).toLongLong();
      plan.due = goodsSaleTotals(scratch.db(), in).discounted;
      // Reported as five rows, with no baseline.
      ctx.report(QStringLiteral("goods-save-member-5-lines"), 5, ctx.time(reps, [&] {
        Transaction tx(scratch.db());
        recheckCard(scratch, tx, plan);
        const BookingStamp stamp{in.date, in.now.time(), in.operatorCode};
        saveGoodsSale(scratch.db(), tx, in);
        debitCard(scratch, tx, plan, {QStringLiteral("刷卡销售商品:5种。"), QString()}, stamp);
        tx.rollback();
      }));
    }
  }

  Tpeijianxiaoshouchaxun query(app);
  query.CheckBox1->setChecked(false);
  query.DateTimePicker1->setDate(ctx.today().addMonths(-1));
  query.DateTimePicker2->setDate(ctx.today());
  // Both statements are built from the window's own filter, so the baseline binds the same
  // conditions the window uses.
  const BoundQuery lines = goodsSalesLines(query.filter());
  const BoundQuery sums = goodsSalesSums(query.filter());
  // The row count comes from one untimed step of the line statement. Both sides are capped by
  // ctx.reps(10).
  ctx.report(QStringLiteral("goods-sales-query-month"), raw.step(lines.sql, lines.values),
             ctx.time(ctx.reps(10), [&] { query.BitBtn4Click(); }), ctx.time(ctx.reps(10), [&] {
               raw.step(lines.sql, lines.values);
               raw.step(sums.sql, sums.values);
             }));
}

const Group group{"goods", run};

}  // namespace
}  // namespace yl::bench
