/*
 * Cancels single consumption lines from the history window opened by N23 and checks what each
 * cancellation gives back and records. cancelLine drives the whole path: open the window,
 * optionally move the start picker, select the line by its id, queue three OK answers, then
 * trigger 删除记录. The answers must be queued first, because the three questions are asked inside
 * that call. Seed builds members, count cards, tags and orders, and tables are compared as
 * '|'-joined rows before and after. A done cancellation sets 撤单标志 to '是'; a refused or failed one
 * leaves '否' and every compared table as it was.
 */
#include <gtest/gtest.h>

#include <QDateEdit>

#include "core/sql.h"
#include "members/memberfile.h"
#include "platform/datagrid.h"
#include "reports/chedanlishifrm.h"
#include "reports/danlishifrm.h"
#include "support/drivers.h"
#include "support/mainwindowfixture.h"
#include "support/seed.h"

using namespace yl;
using namespace yl::test;
using namespace yl::seed;

namespace {

// One day before the fixture clock's day, used as the history's start date so the cash reversal is
// dated on it.
const QDate kYesterday(2026, 12, 11);
// The text all three confirmations carry, each behind its own prefix.
const QString kQuestion = QStringLiteral("确实要把选中的营业记录删除？该操作不可恢复！请谨慎操作！");
const QString kDone =
    QStringLiteral("营业记录删除成功！以后想查询，请点“统计报表营业→已删除(撤单)营业记录查询”！");

// Every column of every row as text joined by '|', so whole tables can be compared before and
// after.
QStringList table(Shop& shop, const QString& sql) {
  QStringList out;
  for (const QSqlRecord& r : rows(shop.db(), sql)) {
    QStringList cells;
    for (int i = 0; i < r.count(); ++i) cells << r.value(i).toString();
    out << cells.join(QLatin1Char('|'));
  }
  return out;
}

double number(Shop& shop, const QString& sql, const Values& values = {}) {
  return value(shop.db(), sql, values).toDouble();
}

// Opens the consumption history, makes the line `lineId` current and deletes it, answering
// the three questions with OK.
Tdanlishi* cancelLine(MainWindowFixture& f, int lineId, const QDate& from = QDate()) {
  EXPECT_TRUE(f.clickItem("N23"));
  auto* w = f.child<Tdanlishi>();
  if (from.isValid()) setDate(find<QDateEdit>(w, "DateTimePicker1"), from);
  // If no row has lineId, row stays -1 and the EXPECT_GE check reports it.
  int row = -1;
  for (int r = 0; r < w->grid()->rowCount(); ++r)
    if (w->grid()->value(r, "id").toInt() == lineId) row = r;
  EXPECT_GE(row, 0);
  w->grid()->setCurrentRow(row);
  f.dialogs().answer(true).answer(true).answer(true);
  triggerMenuItem(w->gridMenu(), "删除记录");
  return w;
}

// The line's cancel flag: '是' after a cancellation, '否' otherwise.
QString cancelled(Shop& shop, int lineId) {
  return value(shop.db(), "select 撤单标志 from 收衣明细 where id = ?", {lineId}).toString();
}

}  // namespace

TEST(LineCancellation, ACardPaidLineGivesTheMoneyAndPointsBackAndLeavesTheList) {
  MainWindowFixture f;
  f.dialogs().setStrict(true);
  Seed seed(f.shop.db());
  seed.member({.card = "V001", .balance = 500});
  seed.tag({.tag = "A001"});
  const Order o = seed.order({.card = "V001", .lines = {{.item = "烫发", .tag = "A001", .occupyTag = true}}});
  // The points this line earned, read before cancelling, are exactly what the member loses.
  const double points = number(f.shop, "select 优惠 from 收衣明细 where id = ?", {o.lineIds[0]});
  const QStringList tags = table(f.shop, "select * from 鞋牌");
  const double balance = seed.lookUp("V001")->balance;
  const double pointsBefore = seed.lookUp("V001")->points;
  Tdanlishi* w = cancelLine(f, o.lineIds[0]);
  expectMessages(f.dialogs(), {kDone});
  QStringList asked;
  for (const auto& c : f.dialogs().calls())
    if (c.kind == "okCancel") asked << c.title + ":" + c.text;
  EXPECT_EQ(asked, (QStringList{"提示:" + kQuestion, "再次提示:再次核对：" + kQuestion,
                                "第三次提示:为了防止错误操作，第三次进行核对：" + kQuestion}));
  EXPECT_EQ(cancelled(f.shop, o.lineIds[0]), "是");
  // The card gets back the line's price, 50 for this 烫发.
  EXPECT_DOUBLE_EQ(seed.lookUp("V001")->balance, balance + 50);
  EXPECT_DOUBLE_EQ(seed.lookUp("V001")->points, pointsBefore - points);
  // One points-journal row records the loss as a negative change under 营业记录删除.
  EXPECT_EQ(table(f.shop,
                  "select 会员卡号, 增减积分, 增减原因, 备注 from 流水记录 where 增减原因 = '营业记录删除'"),
            QStringList{QString("V001|%1|营业记录删除|营业记录删除").arg(-points)});
  // One negative card-swipe row of -50, dated on the clock's day.
  EXPECT_EQ(table(f.shop, "select 说明, 会员卡号, 总金额, 收衣日期 from 会员刷卡记录 where 总金额 < 0"),
            QStringList{"营业记录删除|V001|-50|2026-12-12"});
  EXPECT_TRUE(value(f.shop.db(), "select 撤单说明 from 收衣明细 where id = ?", {o.lineIds[0]})
                  .toString()
                  .endsWith("删除记录(撤单)！"));
  // This cancellation leaves the tag as it is.
  EXPECT_EQ(table(f.shop, "select * from 鞋牌"), tags);
  // The cancelled line leaves the history grid and is listed in the cancelled-records window
  // opened by N24.
  EXPECT_EQ(w->grid()->rowCount(), 0);

  ASSERT_TRUE(f.clickItem("N24"));
  EXPECT_EQ(gridColumn(f.child<Tchedanlishi>()->grid(), "服装类型"), QStringList{"烫发"});
}

TEST(LineCancellation, ACountCardLineGivesItsUsesBackAndACashLineIsBookedOnTheFromDate) {
  MainWindowFixture f;
  f.dialogs().setStrict(true);
  Seed seed(f.shop.db());
  seed.countCard({.card = "C001", .name = "赵六", .balance = 10});
  const Order uses = seed.order({.card = "C001", .lines = {{.item = "剪发", .price = 3}}});
  const Order cash = seed.order({.name = "李四", .lines = {{.item = "烫发", .price = 80}}});
  cancelLine(f, uses.lineIds[0]);
  // The count card reads 10 again and the swipe journal holds one -3 row for the returned uses.
  EXPECT_DOUBLE_EQ(seed.lookUp("C001")->balance, 10);
  EXPECT_EQ(table(f.shop, "select 会员卡号, 总金额 from 会员刷卡记录 where 总金额 < 0"),
            QStringList{"C001|-3"});
  // Clears the recorded dialogs before the second cancellation.
  f.dialogs().clear();

  // The cash reversal in 收款记录 is dated on kYesterday, the start picker's date, rather than the
  // clock's day. Its 优惠 column holds the order number.
  cancelLine(f, cash.lineIds[0], kYesterday);
  EXPECT_EQ(table(f.shop, "select 优惠, 姓名, 金额, 日期, 类别, 经手人 from 收款记录 where 金额 < 0"),
            QStringList{QString("%1|李四|-80|2026-12-11|现金-撤单|0001").arg(cash.number)});
  EXPECT_EQ(cancelled(f.shop, cash.lineIds[0]), "是");
}

TEST(LineCancellation, AReplacedCardGetsTheRefundOnItsNewNumber) {
  MainWindowFixture f;
  f.dialogs().setStrict(true);
  Seed seed(f.shop.db());
  seed.member({.card = "V001", .balance = 500});
  const Order o = seed.order({.card = "V001", .lines = {{.item = "剪发"}}});
  // V001 is replaced by V009 before the cancellation, and the refund of 25 for 剪发 lands on V009.
  ASSERT_EQ(replaceLostCard(f.shop.db(), "V001", QString(), "V009", "0001",
                            QDateTime(QDate(2026, 12, 12), QTime(11, 0))),
            ReplaceResult::Replaced);
  const double balance = seed.lookUp("V009")->balance;
  cancelLine(f, o.lineIds[0]);
  expectMessages(f.dialogs(), {kDone});
  EXPECT_DOUBLE_EQ(seed.lookUp("V009")->balance, balance + 25);
}

TEST(LineCancellation, ACardThatIsGoneOrAFailureOnTheWayChangesNothing) {
  struct Case {
    const char* name;
    const char* arrange;  // what makes the cancellation fail
    const char* message;
  } cases[] = {
      {"card deleted", "delete from 会员信息 where 会员卡号 = 'V001'",
       "会员卡号“V001”已经不存在，不能删除该营业记录！"},
      {"journal refuses",
       "create trigger refuse before insert on 会员刷卡记录 begin select raise(abort, '磁盘已满'); end",
       "磁盘已满"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MainWindowFixture f;
    f.dialogs().setStrict(true);
    Seed seed(f.shop.db());
    seed.member({.card = "V001", .balance = 500});
    const Order o = seed.order({.card = "V001", .lines = {{.item = "剪发"}}});
    exec(f.shop.db(), QString::fromUtf8(c.arrange));
    // Snapshot of every table a cancellation could touch, taken after the arranged failure is in
    // place.
    const QStringList before =
        table(f.shop, "select * from 会员信息") + table(f.shop, "select * from 流水记录") +
        table(f.shop, "select * from 会员刷卡记录") + table(f.shop, "select * from 收款记录");
    f.dialogs().expectError(QString::fromUtf8(c.message));
    cancelLine(f, o.lineIds[0]);
    EXPECT_EQ(cancelled(f.shop, o.lineIds[0]), "否");
    EXPECT_EQ(table(f.shop, "select * from 会员信息") + table(f.shop, "select * from 流水记录") +
                  table(f.shop, "select * from 会员刷卡记录") + table(f.shop, "select * from 收款记录"),
              before);
  }
}

TEST(LineCancellation, OnlyTheAdministratorCancelsAndAnyCancelStops) {
  {
    MainWindowFixture f(QStringLiteral("0002"));
    Seed seed(f.shop.db());
    const Order o = seed.order({.lines = {{.item = "剪发"}}});
    ASSERT_TRUE(f.clickItem("N23"));
    f.child<Tdanlishi>()->grid()->setCurrentRow(0);
    // BitBtn4 starts the same cancellation. For operator 0002 it stops at the refusal before any
    // question.
    clickNamed(f.child<Tdanlishi>(), "BitBtn4");
    expectMessages(f.dialogs(), {"只有系统管理员有删除营业记录权限！请用系统管理员身份登陆后进行删除操作！"});
    EXPECT_EQ(cancelled(f.shop, o.lineIds[0]), "否");
  }
  MainWindowFixture f;
  Seed seed(f.shop.db());
  const Order o = seed.order({.lines = {{.item = "剪发"}}});
  ASSERT_TRUE(f.clickItem("N23"));
  f.child<Tdanlishi>()->grid()->setCurrentRow(0);
  // A No at the third question stops the cancellation. pendingAnswers of 0 shows that all three
  // questions were asked.
  f.dialogs().answer(true).answer(true).answer(false);
  clickNamed(f.child<Tdanlishi>(), "BitBtn4");
  EXPECT_EQ(f.dialogs().pendingAnswers(), 0u);
  EXPECT_EQ(cancelled(f.shop, o.lineIds[0]), "否");
  EXPECT_EQ(number(f.shop, "select count(*) from 收款记录 where 金额 < 0"), 0);
}
