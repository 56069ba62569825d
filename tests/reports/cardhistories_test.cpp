/*
 * GUI tests for four report windows opened from main-window menu items: charge history, card-use
 * history, lost-card records and active-customer statistics. Each test seeds the shop database
 * through Seed, opens a window with f.clickItem and drives its named widgets. It then checks grid
 * rows, footers and counter fields, and the messages and confirmations seen through f.dialogs(). A
 * fixture built with "0002" is refused the administrator-only actions. Answers to confirmations
 * are queued before the click that asks for them, and expected errors are queued before the action
 * that raises them.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>

#include "core/sql.h"
#include "platform/datagrid.h"
#include "platform/radiogroup.h"
#include "reports/chongzhijilufrm.h"
#include "reports/guashilishifrm.h"
#include "reports/huoyuetongjifrm.h"
#include "reports/shuakajilufrm.h"
#include "shell/procedures.h"
#include "support/drivers.h"
#include "support/mainwindowfixture.h"
#include "support/seed.h"

using namespace yl;
using namespace yl::test;
using namespace yl::seed;

namespace {

const QDate kToday(2026, 12, 12);
const QDate kLastMonth(2026, 11, 5);
const QString kAdminOnly = QStringLiteral("只有系统管理员有此权限！请用系统管理员身份登陆后进行操作！");

// Runs a scalar query on the shop database and returns it as an int.
int count(Shop& shop, const QString& sql, const Values& values = {}) {
  return value(shop.db(), sql, values).toInt();
}

// Three cards: V001 issued last month and charged today, V002 issued today, a count card.
void chargesOfThreeCards(Shop& shop) {
  Seed seed(shop.db());
  seed.member({.card = "V001", .balance = 100, .date = kLastMonth});
  seed.recharge({.card = "V001", .amount = 50});
  seed.member({.card = "V002", .name = "王五", .balance = 200});
  seed.countCard({.card = "C001", .name = "赵六", .balance = 10, .date = kLastMonth});
}

}  // namespace

TEST(ChargeHistory, OpensOnEveryChargeAndCountsTheCardsFound) {
  MainWindowFixture f;
  f.dialogs().setStrict(true);
  chargesOfThreeCards(f.shop);
  ASSERT_TRUE(f.clickItem("N22"));
  auto* w = f.child<Tchongzhijilu>();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->parentWidget()->windowTitle(), QStringLiteral("会员充值历史记录"));
  DataGrid* g = w->grid();
  // Three issued cards and one recharge give four rows. Edit2 counts the three distinct cards.
  EXPECT_EQ(g->rowCount(), 4);
  EXPECT_EQ(find<QLineEdit>(w, "Edit2")->text(), "3");
  // Money and uses sum together in the one column, as the shop reads it.
  EXPECT_EQ(g->footerText("充值金额"), "360");
  // The 姓名 footer shows the row count.
  EXPECT_EQ(g->footerText("姓名"), "4");
  EXPECT_EQ(gridColumn(g, "新卡"), (QStringList{"是", "是", "否", "是"}));
}

TEST(ChargeHistory, TypedCardKindAndPeriodNarrowTheList) {
  MainWindowFixture f;
  chargesOfThreeCards(f.shop);
  ASSERT_TRUE(f.clickItem("N22"));
  auto* w = f.child<Tchongzhijilu>();
  auto* allCards = find<QCheckBox>(w, "CheckBox1");
  auto* allDates = find<QCheckBox>(w, "CheckBox2");
  auto* card = find<QLineEdit>(w, "Edit1");
  struct Case {
    // Judged by the cases, "v001" also matches V001, while a trailing space matches no card.
    const char* card;  // nullptr: every member
    int kind;          // 0 all, 1 new cards, 2 later charges
    bool period;       // today only
    int rows;
    const char* cards;
  };
  // Kind 1 over today leaves only V002's issue. Kind 2 leaves only V001's recharge. Today with any
  // kind gives V001's recharge and V002's issue. The count card has no later charge.
  const Case cases[] = {
      {"V001", 0, false, 2, "1"}, {"v001", 0, false, 2, "1"},  {"V001 ", 0, false, 0, "0"},
      {nullptr, 1, true, 1, "1"}, {nullptr, 1, false, 3, "3"}, {nullptr, 2, false, 1, "1"},
      {nullptr, 0, true, 2, "2"}, {"C001", 2, false, 0, "0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.card ? c.card : "-") + " kind " + std::to_string(c.kind));
    card->clear();
    // Each case starts from every member ticked, so leftovers from the previous case do not affect
    // the result.
    setChecked(allCards, true);
    if (c.card) {
      typeText(card, QString::fromUtf8(c.card));
      EXPECT_FALSE(allCards->isChecked());  // typing a card number unticks every member
    }
    chooseRadio(find<RadioGroup>(w, "RadioGroup1"), c.kind);
    // CheckBox2 ticked means every date, so it is unticked to limit the list to the period.
    setChecked(allDates, !c.period);
    clickNamed(w, "BitBtn1");
    EXPECT_EQ(w->grid()->rowCount(), c.rows);
    EXPECT_EQ(find<QLineEdit>(w, "Edit2")->text(), QString::fromUtf8(c.cards));
  }
}

TEST(CardUseHistory, ListsUsesAndRefundsOfACardFoundWithEnter) {
  MainWindowFixture f;
  f.dialogs().setStrict(true);
  Seed seed(f.shop.db());
  seed.member({.card = "V001", .balance = 500});
  seed.member({.card = "V002", .name = "王五", .balance = 500});
  seed.order({.card = "V001", .lines = {{.item = "剪发"}}});
  const Order cancelled = seed.order({.card = "V001", .lines = {{.item = "烫发"}}});
  seed.cancel({.lineIds = cancelled.lineIds});
  seed.order({.card = "V002", .lines = {{.item = "洗发"}}, .date = kLastMonth});
  ASSERT_TRUE(f.clickItem("N29"));
  auto* w = f.child<Tshuakajilu>();
  ASSERT_NE(w, nullptr);
  // All dates are listed at first: V001's two uses, the refund of the cancelled one and V002's use
  // last month. Edit2 counts two cards.
  EXPECT_EQ(w->grid()->rowCount(), 4);
  EXPECT_EQ(find<QLineEdit>(w, "Edit2")->text(), "2");

  typeText(find<QLineEdit>(w, "Edit1"), "V001");
  EXPECT_FALSE(find<QCheckBox>(w, "CheckBox1")->isChecked());
  setChecked(find<QCheckBox>(w, "CheckBox2"), false);
  pressEnter(find<QLineEdit>(w, "Edit1"));
  // V001 alone has three rows, the use, the cancelled use and its refund. V002's row falls away.
  EXPECT_EQ(w->grid()->rowCount(), 3);
  EXPECT_EQ(w->grid()->footerText("总金额"), "25");  // 25 + 50 - 50
  // The 会员卡号 footer counts the rows.
  EXPECT_EQ(w->grid()->footerText("会员卡号"), "3");
  EXPECT_EQ(find<QLineEdit>(w, "Edit2")->text(), "1");
}

TEST(CardHistories, ExportsAreTheAdministratorsOnly) {
  MainWindowFixture f(QStringLiteral("0002"));
  f.dialogs().setStrict(true);
  ASSERT_TRUE(f.clickItem("N22"));
  ASSERT_TRUE(f.clickItem("N29"));
  ASSERT_TRUE(f.clickItem("N27"));
  // Three windows are open and each export is refused with the same message. The three errors are
  // queued before the clicks.
  f.dialogs().expectError(kAdminOnly).expectError(kAdminOnly).expectError(kAdminOnly);
  clickNamed(f.child<Tchongzhijilu>(), "BitBtn2");
  clickNamed(f.child<Tshuakajilu>(), "BitBtn1");
  clickNamed(f.child<Tguashilishi>(), "BitBtn1");
  expectMessages(f.dialogs(), {kAdminOnly, kAdminOnly, kAdminOnly});
}

TEST(LostCards, DeletingARecordLetsTheOldNumberBeIssuedAgain) {
  MainWindowFixture f;
  f.dialogs().setStrict(true);
  Seed seed(f.shop.db());
  seed.member({.card = "V001", .balance = 80});
  // Replacing the card marks V001 as lost and moves its member, with the balance of 80, to V009.
  seed.replaceCard({.oldCard = "V001", .newCard = "V009"});
  seed.member({.card = "V002", .name = "王五"});
  seed.replaceCard({.oldCard = "V002", .newCard = "V008"});
  ASSERT_TRUE(f.clickItem("N27"));
  auto* w = f.child<Tguashilishi>();
  ASSERT_NE(w, nullptr);
  ASSERT_EQ(w->grid()->rowCount(), 2);
  EXPECT_EQ(gridText(w->grid(), 0, "原有金额"), "80");
  EXPECT_TRUE(IsCardLost(f.app(), "V001"));

  w->grid()->setCurrentRow(findRow(w->grid(), "旧卡号", "V001"));
  // The delete asks three times, each time with an OK/Cancel prompt. All three are answered yes.
  f.dialogs().answer(true).answer(true).answer(true);
  triggerMenuItem(w->gridMenu(), "删除记录、旧卡号重新启用");
  QStringList asked;
  // Only the OK/Cancel prompts are collected, so the texts and order of the three confirmations
  // can be compared.
  for (const auto& c : f.dialogs().calls())
    if (c.kind == "okCancel") asked << c.text;
  const QString q = "确实要把选中的挂失/换卡记录删除以及重新启用旧卡号？该操作不可恢复！请谨慎操作！";
  EXPECT_EQ(asked, (QStringList{q, "再次核对：" + q, "第三次核对：" + q}));
  expectMessages(f.dialogs(), {"删除成功！旧卡号可以重新启用！"});
  // Only V001's record is removed. V002's record and its lost state stay.
  EXPECT_EQ(gridColumn(w->grid(), "旧卡号"), QStringList{"V002"});
  EXPECT_FALSE(IsCardLost(f.app(), "V001"));
  EXPECT_TRUE(IsCardLost(f.app(), "V002"));
  // Only the record went: the member keeps the new card, and the old number can be issued.
  EXPECT_EQ(count(f.shop, "select count(*) from 会员信息 where 会员卡号 = 'V009' and 卡内金额 = 80"), 1);
  EXPECT_NO_THROW(seed.member({.card = "V001", .name = "新顾客"}));
}

TEST(LostCards, DeleteIsRefusedToOthersStopsOnAnyCancelAndReportsAFailure) {
  {
    MainWindowFixture f(QStringLiteral("0002"));
    Seed seed(f.shop.db());
    seed.member({.card = "V001"});
    seed.replaceCard({.oldCard = "V001", .newCard = "V009"});
    ASSERT_TRUE(f.clickItem("N27"));
    clickNamed(f.child<Tguashilishi>(), "BitBtn3");
    expectMessages(
        f.dialogs(),
        {"只有系统管理员有删除挂失记录，重新启用旧卡号权限！请用系统管理员身份登陆后进行删除挂失记录操作！"});
    // The refused delete leaves the record in place.
    EXPECT_EQ(count(f.shop, "select count(*) from 挂失记录"), 1);
  }
  MainWindowFixture f;
  Seed seed(f.shop.db());
  seed.member({.card = "V001"});
  seed.replaceCard({.oldCard = "V001", .newCard = "V009"});
  ASSERT_TRUE(f.clickItem("N27"));
  auto* w = f.child<Tguashilishi>();
  w->grid()->setCurrentRow(0);
  // Yes and then no: the second confirmation cancels, so the record stays.
  f.dialogs().answer(true).answer(false);
  clickNamed(w, "BitBtn3");
  // No answers are left over, which shows both prompts were asked.
  EXPECT_EQ(f.dialogs().pendingAnswers(), 0u);
  EXPECT_EQ(count(f.shop, "select count(*) from 挂失记录"), 1);

  f.dialogs().clear();
  // The trigger makes the delete fail with its own message, which must be shown as the error.
  exec(f.shop.db(),
       "create trigger keep before delete on 挂失记录 begin select raise(abort, '记录被锁定'); end");
  f.dialogs().setStrict(true);
  f.dialogs().answer(true).answer(true).answer(true);
  f.dialogs().expectError("记录被锁定");
  clickNamed(w, "BitBtn3");
  // After the failed delete the card is still lost and the grid still shows the record.
  EXPECT_TRUE(IsCardLost(f.app(), "V001"));
  EXPECT_EQ(w->grid()->rowCount(), 1);
}

namespace {

// Runs the statistics from the menu over today with `threshold` typed; the cards listed.
QStringList activeCards(MainWindowFixture& f, const QString& threshold) {
  QStringList cards;
  // The window runs modally from the menu, so the work is done in the onExec callback while it is
  // open. Each row becomes "card/name". A walk-in customer has an empty card number.
  f.dialogs().onExec<Thuoyuetongji>([&](Thuoyuetongji& w) {
    typeText(find<QLineEdit>(&w, "Edit1"), threshold);
    clickNamed(&w, "BitBtn1");
    for (int r = 0; r < w.grid()->rowCount(); ++r)
      cards << gridText(w.grid(), r, "会员卡号") + "/" + gridText(w.grid(), r, "顾客姓名");
  });
  EXPECT_TRUE(f.clickItem("N72"));
  return cards;
}

}  // namespace

TEST(ActiveCustomers, CountsMoneyOrUsesStrictlyAboveTheThreshold) {
  MainWindowFixture f;
  f.dialogs().setStrict(true);
  Seed seed(f.shop.db());
  seed.member({.card = "A110", .name = "甲", .balance = 1000});
  seed.order({.card = "A110", .lines = {{.item = "剪发", .price = 60}, {.item = "烫发", .price = 50}}});
  seed.member({.card = "B100", .name = "乙", .balance = 1000});
  seed.order({.card = "B100", .lines = {{.item = "剪发", .price = 100}}});
  seed.member({.card = "C333", .name = "丙", .balance = 1000});
  seed.order({.card = "C333",
              .lines = {{.item = "剪发", .price = 33.3},
                        {.item = "剪发", .price = 33.3},
                        {.item = "剪发", .price = 33.4}}});
  seed.countCard({.card = "D101", .name = "丁", .balance = 200});
  seed.order({.card = "D101", .lines = {{.item = "剪发", .price = 101}}});
  seed.order({.name = "散客", .phone = "139", .lines = {{.item = "洗发", .price = 5}}});
  seed.member({.card = "E999", .name = "戊", .balance = 1000});
  seed.order({.card = "E999", .lines = {{.item = "剪发", .price = 999}}, .date = kLastMonth});

  // A110 spent 110 and D101 used 101 times, so both pass. B100 at 100 and C333's 33.3 + 33.3 +
  // 33.4 = 100 are not above the threshold. E999's spending last month lies outside today.
  EXPECT_EQ(activeCards(f, "100"), (QStringList{"A110/甲", "D101/丁"}));
  // A blank threshold and -1 both list every customer with spending today, the walk-in included.
  EXPECT_EQ(activeCards(f, " "), (QStringList{"/散客", "A110/甲", "B100/乙", "C333/丙", "D101/丁"}));
  EXPECT_EQ(activeCards(f, "-1"), (QStringList{"/散客", "A110/甲", "B100/乙", "C333/丙", "D101/丁"}));
}

// A count card's uses are summed with their decimals: 0.125 and 0.333 uses are 0.458, which is
// above 0.457 and not above 0.458.
TEST(ActiveCustomers, UsesAreSummedWithTheirDecimals) {
  MainWindowFixture f;
  f.dialogs().setStrict(true);
  Seed seed(f.shop.db());
  seed.countCard({.card = "D101", .name = "丁", .balance = 2});
  seed.order({.card = "D101", .lines = {{.item = "剪发", .price = 0.125}, {.item = "剪发", .price = 0.333}}});
  QString shown;
  f.dialogs().onExec<Thuoyuetongji>([&](Thuoyuetongji& w) {
    typeText(find<QLineEdit>(&w, "Edit1"), "0");
    clickNamed(&w, "BitBtn1");
    // The total must come back with three decimals, not rounded.
    shown = gridText(w.grid(), 0, "消费总次数");
  });
  EXPECT_TRUE(f.clickItem("N72"));
  EXPECT_EQ(shown, "0.458");
  EXPECT_EQ(activeCards(f, "0.457"), QStringList{"D101/丁"});
  EXPECT_TRUE(activeCards(f, "0.458").isEmpty());
}

TEST(ActiveCustomers, AThresholdThatIsNoNumberIsRefusedAndOthersAreRefusedTheMenu) {
  {
    MainWindowFixture f;
    Seed seed(f.shop.db());
    seed.order({.lines = {{.item = "洗发"}}});
    f.dialogs().setStrict(true);
    f.dialogs().expectError("消费总金额(或总次数)必须是数字！");
    int shown = -1;
    f.dialogs().onExec<Thuoyuetongji>([&](Thuoyuetongji& w) {
      clickNamed(&w, "BitBtn1");
      // With no threshold typed, the one walk-in order is listed.
      EXPECT_EQ(w.grid()->rowCount(), 1);
      typeText(find<QLineEdit>(&w, "Edit1"), "1.2.3");
      // "1.2.3" is not a number. It is refused with the queued error and the grid is left empty.
      clickNamed(&w, "BitBtn1");
      shown = w.grid()->rowCount();
    });
    ASSERT_TRUE(f.clickItem("N72"));
    EXPECT_EQ(shown, 0);
  }
  MainWindowFixture f(QStringLiteral("0002"));
  // For the operator the window must never open. Only the refusal message is shown.
  f.dialogs().onExec<Thuoyuetongji>([&](Thuoyuetongji&) { ADD_FAILURE() << "opened for an operator"; });
  f.clickItem("N72");
  expectMessages(f.dialogs(),
                 {"只有系统管理员有进行活跃客户统计的权限！请用系统管理员身份登陆后进行活跃客户统计操作！"});
}
