// The intake save, committed, on a copy of the history: a member order of five lines paid by
// card and a walk-in order paid in cash, next to SQLite running the same statements on its own
// connection to the same copy.
#include <QSqlRecord>
#include <memory>

#include "core/dates.h"
#include "core/numbers.h"
#include "core/sql.h"
#include "counter/cardpayment.h"
#include "counter/intakesave.h"
#include "counter/orderids.h"
#include "counter/tags.h"
#include "harness.h"
#include "members/cardrules.h"
#include "shell/procedures.h"

namespace yl::bench {
namespace {

OrderLines fiveLines(const QString& item) {
  OrderLines lines;
  for (int i = 0; i < 5; ++i) {
    OrderLine& l = lines[i];
    l[LineCol::Category] = QStringLiteral("无");
    l[LineCol::Item] = item;
    l[LineCol::Price] = QStringLiteral("30");
    l[LineCol::Discount] = QStringLiteral("10");
    l[LineCol::UnitPrice] = QStringLiteral("30");
    l[LineCol::Quantity] = QStringLiteral("1");
    l[LineCol::Total] = QStringLiteral("30");
    l[LineCol::Points] = QStringLiteral("3");
    l[LineCol::TechCommission] = QStringLiteral("0");
    l[LineCol::AssistantCommission] = QStringLiteral("0");
    l[LineCol::Remark] = i == 0 ? QStringLiteral("加急") : QString();
  }
  return lines;
}

// The statements of one save of `o` paid as `plan` says, in the order the checks before it and
// writeIntakeOrder run them, stepped in turn; the order number and serial are read here.
void rawSave(Raw& raw, IntakeOrder o, const CardPaymentPlan& plan) {
  const auto run = [&raw](const BoundQuery& q) { return raw.text(q.sql, q.values); };
  run(lostCardQuery(o.card));
  run(memberByCard(o.card));
  o.number = run(lastOrderNumber()).toLongLong() + 1;
  const QDate today = o.now.date();
  const long long next = run(lastSerialCounter(today)).toLongLong() + 1;
  o.serial =
      today.toString(QStringLiteral("yyMMdd")) + QStringLiteral("%1").arg(next, 3, 10, QLatin1Char('0'));
  raw.text("begin", {});
  if (o.member) {
    run(lostCardQuery(o.card));
    run(memberByRidAndCard(plan.rid, o.card));
    const double points = orderPoints(*o.lines);
    run(earnedPoints(o, points));
    run(earnedPointsJournal(o, points));
  }
  run(orderRow(o));
  for (int i = 0; i < 5; ++i) run(orderLineRow(o, i, run(nextLineId()).toLongLong(), plan.balanceAfter()));
  if (o.member) {
    run(lostCardQuery(o.card));
    run(memberByRidAndCard(plan.rid, o.card));
    run(cardBalanceUpdate(plan, 1e8));  // the balance stays high enough for every run
    run(swipeRow(plan, {QStringLiteral("前台营业数量:5"), QString::number(o.number)},
                 {o.entryDate, o.now.time(), o.op}));
  } else {
    run(walkInTakingsRow(o));
  }
  run(releaseReservationsStatement());
  raw.text("commit", {});
}

void run(Context& ctx) {
  const QString folder = ctx.scratchFolder();
  const QDateTime now(ctx.today(), QTime(10, 30));
  App app(folder, std::make_unique<BenchDialogs>(), std::make_unique<FixedClock>(now));
  app.dm().open(app.databaseFile());
  app.setLogin(QStringLiteral("0001"), QString());
  const auto found = rows(
      app.db(), QStringLiteral("select rid, 会员卡号 from 会员信息 where 会员类型 <> '计次会员' and 会员卡号 "
                               "not in (select 旧卡号 from 挂失记录) order by rid limit 1"));
  if (found.empty()) throw DbError(QStringLiteral("the history holds no stored-value member"));
  const long long rid = found[0].value(0).toLongLong();
  const QString card = found[0].value(1).toString();
  // Enough money that no save of the run needs a top-up.
  exec(app.db(), QStringLiteral("update 会员信息 set 卡内金额 = ? where rid = ?"), {1e8, rid});
  const OrderLines lines = fiveLines(QStringLiteral("剪发"));

  const auto planFor = [&](bool member) {
    CardPaymentPlan plan =
        checkCard(app, nullptr, {.card = member ? card : QString(), .member = member, .due = 150});
    if (!plan.ok()) throw DbError(QStringLiteral("the card was refused"));
    return plan;
  };
  // The order as the window hands it to the save, without its number and serial.
  const auto orderFor = [&](bool member, const CardPaymentPlan& plan) {
    IntakeOrder o;
    o.member = member;
    o.paidNow = true;
    o.card = plan.card;
    o.memberType = plan.type;
    o.name = member ? plan.name : QStringLiteral("顾客");
    o.walkInName = QStringLiteral("顾客");
    o.total = 150;
    o.entryDate = now.date();
    o.pickupDate = now.date();
    o.now = now;
    o.op = QStringLiteral("0001");
    o.lines = &lines;
    return o;
  };

  auto save = [&](bool member) {
    CardPaymentPlan plan = planFor(member);
    IntakeOrder o = orderFor(member, plan);
    o.number = nextOrderNumber(app.db());
    o.serial = nextLineSerial(app.db(), now.date());
    Transaction tx(app.db());
    const double after = recheckCard(app, tx, plan);
    writeIntakeOrder(app, tx, o, plan, after);
    tx.commit();
  };

  const int reps = ctx.reps(20);
  const auto member = ctx.time(reps, [&] { save(true); });
  const auto walkIn = ctx.time(reps, [&] { save(false); });
  Raw raw(app.databaseFile(), Raw::Mode::Write);
  raw.text(QStringLiteral("PRAGMA synchronous=FULL"));  // as the program's own connection
  const QString kInTurn = QStringLiteral("the save's statements stepped in turn by hand");
  const CardPaymentPlan memberPlan = planFor(true);
  const CardPaymentPlan walkInPlan = planFor(false);
  ctx.report(QStringLiteral("intake-save-member-card-5-lines"), 5, member,
             ctx.time(reps, [&] { rawSave(raw, orderFor(true, memberPlan), memberPlan); }), kInTurn);
  ctx.report(QStringLiteral("intake-save-walk-in-cash"), 5, walkIn,
             ctx.time(reps, [&] { rawSave(raw, orderFor(false, walkInPlan), walkInPlan); }), kInTurn);
}

// Its own group (its own copy of the history); "--only intake" runs it with the intake window.
const Group group{"intake-save", run};

}  // namespace
}  // namespace yl::bench
