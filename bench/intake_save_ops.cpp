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

// The statements of one save, as writeIntakeOrder and the checks before it run them.
void rawSave(Raw& raw, bool member, const QString& card, long long rid, const QDate& today) {
  const QString date = isoDate(today);
  const QString time = QStringLiteral("10:30:00");
  const auto run = [&raw](const BoundQuery& q) { return raw.text(q.sql, q.values); };
  run(lostCardQuery(card));
  run(memberByCard(card));
  const long long number = run(lastOrderNumber()).toLongLong() + 1;
  const QString day = today.toString(QStringLiteral("yyMMdd"));
  const long long next = run(lastSerialCounter(today)).toLongLong() + 1;
  const QString serial = day + QStringLiteral("%1").arg(next, 3, 10, QLatin1Char('0'));
  raw.text("begin", {});
  if (member) {
    run(lostCardQuery(card));
    run(memberByRidAndCard(rid, card));
    raw.text("update 会员信息 set 积分 = 积分 + ? where 会员卡号 = ?", {15.0, card});
    raw.text(
        "insert into 流水记录 (会员卡号, 会员姓名, 增减积分, 增减原因, 备注, 日期, 时间, 经手人) values (?, "
        "?, ?, ?, "
        "?, ?, ?, ?)",
        {card, QStringLiteral("会员"), 15.0, QStringLiteral("营业积分"), QStringLiteral("营业积分"), date,
         time, QStringLiteral("0001")});
  }
  raw.text("insert into 收衣单 (收衣单号, 收衣经手人) values (?, ?)", {number, QStringLiteral("0001")});
  for (int i = 0; i < 5; ++i) {
    const long long id = run(nextLineId()).toLongLong();
    raw.text(
        "insert into 收衣明细 (技师, 技师提成, 助理, 助理提成, 次数, 总次数, 会员类型, 优惠, 备注2, "
        "付款卡号, 付款姓名, "
        "备注4, 备注5, 备注1, 照片, 撤单标志, 打印序号, 打印, 流水号, 总折前价格, 顾客类型, 折前价格, 折扣, "
        "数量, "
        "总价格, 附件, id, 业务员, 取走, 预计取衣时间, 衣架, 收衣单号, 会员卡号, 顾客姓名, 联系电话, "
        "服装类型, 品牌, "
        "服装颜色, 服务项目, 价格, 备注, 收衣日期, 收衣时间, 收衣经手人, 付款情况) values (?, ?, ?, ?, ?, ?, "
        "?, ?, "
        "?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
        "?, ?, ?, "
        "?)",
        {QString(),
         0.0,
         QString(),
         0.0,
         0.0,
         0.0,
         QString(),
         3.0,
         QStringLiteral("未转出"),
         member ? card : QStringLiteral("现金"),
         QStringLiteral("顾客"),
         QStringLiteral("150"),
         QStringLiteral("0"),
         date + QStringLiteral(" 10:30:0"),
         QString(),
         QStringLiteral("否"),
         i + 1,
         QString(),
         serial,
         30.0,
         member ? QStringLiteral("会员") : QStringLiteral("散客"),
         30.0,
         10.0,
         1.0,
         30.0,
         QString(),
         id,
         QString(),
         false,
         date,
         QString(),
         number,
         member ? card : QString(),
         QStringLiteral("顾客"),
         QString(),
         QStringLiteral("剪发"),
         QString(),
         QString(),
         QStringLiteral("无"),
         30.0,
         QString(),
         date,
         time,
         QStringLiteral("0001"),
         QStringLiteral("已付款")});
  }
  if (member) {
    run(lostCardQuery(card));
    run(memberByRidAndCard(rid, card));
    raw.text("update 会员信息 set 卡内金额 = ? where rid = ? and 会员卡号 = ?", {1e8, rid, card});
    raw.text(
        "insert into 会员刷卡记录 (说明, 收衣单号, 会员卡号, 会员姓名, 总金额, 收衣日期, 收衣时间, "
        "收衣经手人) "
        "values (?, ?, ?, ?, ?, ?, ?, ?)",
        {QStringLiteral("前台营业数量:5"), QString::number(number), card, QStringLiteral("会员"), 150.0, date,
         time, QStringLiteral("0001")});
  } else {
    raw.text(
        "insert into 收款记录 (优惠, 姓名, 金额, 日期, 时间, 类别, 经手人) values (?, ?, ?, ?, ?, ?, ?)",
        {number, QStringLiteral("顾客"), 150.0, date, time, QStringLiteral("现金"), QStringLiteral("0001")});
  }
  raw.text("update 鞋牌 set 状态1 = ?, 状态2 = ? where 状态1 = ? and 状态2 = ?", {false, false, true, false});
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

  auto save = [&](bool member) {
    CardPaymentPlan plan =
        checkCard(app, nullptr, {.card = member ? card : QString(), .member = member, .due = 150});
    if (!plan.ok()) throw DbError(QStringLiteral("the card was refused"));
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
  const QString kHandWritten = QStringLiteral("the save's statements written out by hand");
  ctx.report(QStringLiteral("intake-save-member-card-5-lines"), 5, member,
             ctx.time(reps, [&] { rawSave(raw, true, card, rid, now.date()); }), kHandWritten);
  ctx.report(QStringLiteral("intake-save-walk-in-cash"), 5, walkIn,
             ctx.time(reps, [&] { rawSave(raw, false, QString(), 0, now.date()); }), kHandWritten);
}

// Its own group (its own copy of the history); "--only intake" runs it with the intake window.
const Group group{"intake-save", run};

}  // namespace
}  // namespace yl::bench
