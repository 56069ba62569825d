// The settlement window "欠款统一结账" and its arrears panel, driven as the operator does.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlRecord>

#include "core/numbers.h"
#include "core/sql.h"
#include "counter/arrearspanel.h"
#include "counter/buxianjinfrm.h"
#include "counter/mimafrm.h"
#include "counter/qiankuanjiezhangfrm.h"
#include "platform/checklistview.h"
#include "platform/radiogroup.h"
#include "shell/fakegateway.h"
#include "support/dbstate.h"
#include "support/drivers.h"
#include "support/mainwindowfixture.h"
#include "support/seed.h"

using namespace yl;
using namespace yl::test;

namespace {

// Bundles the main-window fixture with a seeder on the same shop database. The constructor puts
// the dialog stub in strict mode and sets "需要密码" to "否", so card payments ask for no password
// unless a test turns it back on, as AsksTheCardPasswordWhenTheShopWantsIt does.
struct Settlement {
  MainWindowFixture f;
  // Declared after `f` on purpose: members are built in declaration order, and this initializer
  // reads `f.shop.db()`.
  seed::Seed seed{f.shop.db()};

  Settlement() {
    f.dialogs().setStrict(true);
    f.shop.setting(QStringLiteral("需要密码"), QStringLiteral("否"));
  }

  // Opens the window through N37 as operator 0002 (permission 16) and runs `operate` in it.
  void run(std::function<void(Tqiankuanjiezhang&)> operate) {
    // The handler is registered before the click because the window runs modally inside
    // `clickItem`. The scenario runs while the window is open, so `operate` may capture by
    // reference. The window is made active first, so input goes to it.
    f.dialogs().onExec<Tqiankuanjiezhang>([&](Tqiankuanjiezhang& w) {
      QApplication::setActiveWindow(&w);
      operate(w);
    });
    // `clickItem` reports whether the item opened anything;
    // StaysShutForAnOperatorWithoutItsPermission expects false from the same call.
    EXPECT_TRUE(f.clickItem(QStringLiteral("N37")));
  }

  // Reads the id column of every row in display order, so a test can compare both which lines are
  // listed and their order.
  QStringList listed(Tqiankuanjiezhang& w) {
    QStringList ids;
    for (int r = 0; r < w.ListView1->rowCount(); ++r)
      ids << w.ListView1->value(r, QStringLiteral("id")).toString();
    return ids;
  }

  // The card number is bound as a parameter, not spliced into the SQL, so any card text is read as
  // a value.
  double balance(const char* card) {
    return value(f.shop.db(), QStringLiteral("select 卡内金额 from 会员信息 where 会员卡号 = ?"),
                 {QString::fromUtf8(card)})
        .toDouble();
  }
  // Counts by payment state alone and ignores cancellation, so a cancelled unpaid line still
  // counts; the first test's result of 1 relies on this.
  int unpaid() {
    return value(f.shop.db(), QStringLiteral("select count(*) from 收衣明细 where 付款情况 = '未付款'"))
        .toInt();
  }
};

// Sets every row, not just the named ones: rows whose id is missing from `ids` are unticked, and
// an empty vector unticks the whole list.
void tickOnly(CheckListView* list, const std::vector<int>& ids) {
  for (int r = 0; r < list->rowCount(); ++r) {
    const int id = list->value(r, QStringLiteral("id")).toInt();
    list->setChecked(r, std::find(ids.begin(), ids.end(), id) != ids.end());
  }
}

// Index 0 of RadioGroup2 is cash; CardShortOfMoneyIsToppedUp shows that index 1 is card mode,
// which the panel chooses when it captured a card.
void payByCash(ArrearsPanel* p) {
  chooseRadio(p->RadioGroup2, 0);
}

}  // namespace

// Of four seeded orders, only the two unpaid ones with live lines are listed: 20 + 15 + 5 = 40.
// The paid order and the cancelled 9 stay out of both the list and the total.
TEST(Settlement, OpensWithEveryUnpaidLineAndCollectsThemInCash) {
  Settlement s;
  s.seed.operatorRow({});
  s.f.login(QStringLiteral("0002"));
  const auto a = s.seed.order({.name = "李四", .paid = false, .lines = {{.price = 20}, {.price = 15}}});
  const auto b = s.seed.order({.name = "赵六", .paid = false, .lines = {{.price = 5}}});
  s.seed.order({.paid = true});
  s.seed.order({.paid = false, .lines = {{.price = 9, .cancelled = true}}});
  // Queued before `run` because the voucher question comes during the save, inside the modal
  // window.
  s.f.dialogs().answer(true);  // print the voucher
  s.run([&](Tqiankuanjiezhang& w) {
    EXPECT_EQ(w.ComboBox1->currentText(), QStringLiteral("会员卡号"));
    EXPECT_TRUE(w.CheckBox2->isChecked() && w.CheckBox3->isChecked());
    EXPECT_EQ(s.listed(w).size(), 3);
    EXPECT_EQ(w.ListView1->checkedCount(), 3);
    // The total covers every ticked line across both customers, so one cash collection can settle
    // several orders.
    EXPECT_EQ(w.Label3->text(), QStringLiteral("40"));
    EXPECT_FALSE(w.Panel->isVisible());
    // Every operator may date the settlement.
    EXPECT_TRUE(w.DateTimePicker3->isEnabled());
    // The day chosen here is the one the takings row stores, checked further down.
    setDate(w.DateTimePicker3, QDate(2026, 12, 10));
    click(w.BitBtn2);
    ASSERT_TRUE(w.Panel->isVisible());
    EXPECT_EQ(w.Panel->Label16->text(), QStringLiteral("40"));
    payByCash(w.Panel);
    // Choosing cash disables the card group, so no card data can go with a cash collection.
    EXPECT_FALSE(w.Panel->GroupBox5->isEnabled());
    click(w.Panel->BitBtn11);
    EXPECT_FALSE(w.Panel->isVisible());
    EXPECT_EQ(w.ListView1->rowCount(), 0);
  });
  // An empty list means no notice or error appeared; the voucher question was answered through the
  // stub.
  expectMessages(s.f.dialogs(), {});
  // One cash row stands for both orders. It carries the first listed order's number and customer
  // and the summed 40. Index 4 (类别) is left unchecked because the where clause already fixes it.
  const auto takings =
      rows(s.f.shop.db(), QStringLiteral("select 优惠, 姓名, 金额, 日期, 类别, 经手人 from 收款记录 "
                                         "where 类别 = '现金-统一结账'"));
  ASSERT_EQ(takings.size(), 1u);
  EXPECT_EQ(takings[0].value(0).toInt(), a.number);
  EXPECT_EQ(takings[0].value(1).toString(), QStringLiteral("李四"));
  EXPECT_DOUBLE_EQ(takings[0].value(2).toDouble(), 40);
  EXPECT_EQ(takings[0].value(3).toString(), QStringLiteral("2026-12-10"));
  EXPECT_EQ(takings[0].value(5).toString(), QStringLiteral("0002"));
  // Both collected orders are now paid; only the cancelled 9 is still counted as unpaid.
  EXPECT_EQ(s.unpaid(), 1);  // only the cancelled line
  EXPECT_EQ(
      value(s.f.shop.db(), QStringLiteral("select 付款卡号 from 收衣明细 where id = ?"), {b.lineIds[0]}),
      QStringLiteral("现金"));
  ASSERT_EQ(s.f.shop.printer().jobs().size(), 1u);
  const QStringList voucher = s.f.shop.printer().texts(0);
  EXPECT_TRUE(voucher.contains(QStringLiteral("补收金额/次数：40")));
  EXPECT_TRUE(voucher.contains(QStringLiteral("剩余金额/次数：0")));
  EXPECT_TRUE(voucher.contains(QStringLiteral("卡号：")));
  EXPECT_TRUE(s.f.shop.printer().pdf(0, s.f.shop.path(QStringLiteral("voucher.pdf"))));
}

// Shows that the amount and the label of the cash row come from different moments, traced with a =
// 20 and b = 5.
TEST(Settlement, CashRowIsLabelledByTheRowCapturedWhenThePanelOpened) {
  Settlement s;
  const auto a = s.seed.order({.name = "李四", .paid = false, .lines = {{.price = 20}}});
  const auto b = s.seed.order({.name = "赵六", .paid = false, .lines = {{.price = 5}}});
  s.f.dialogs().answer(false);  // no voucher
  s.run([&](Tqiankuanjiezhang& w) {
    click(w.BitBtn2);
    ASSERT_TRUE(w.Panel->isVisible());
    // Unticked after the panel opened: the amount follows the ticks, the label does not.
    tickOnly(w.ListView1, {b.lineIds[0]});
    payByCash(w.Panel);
    click(w.Panel->BitBtn11);
  });
  const auto takings = rows(
      s.f.shop.db(), QStringLiteral("select 优惠, 姓名, 金额 from 收款记录 where 类别 = '现金-统一结账'"));
  ASSERT_EQ(takings.size(), 1u);
  EXPECT_EQ(takings[0].value(0).toInt(), a.number);
  EXPECT_EQ(takings[0].value(1).toString(), QStringLiteral("李四"));
  EXPECT_DOUBLE_EQ(takings[0].value(2).toDouble(), 5);
  EXPECT_EQ(s.unpaid(), 1);
}

// Another copy of the program paid, cancelled or deleted the line after the list showed it:
// the collection says which, and nothing is booked.
TEST(Settlement, ALineChangedMeanwhileIsNamedForWhatHappenedToIt) {
  // One table drives three cases. Each builds a fresh Settlement, so nothing from one case leaks
  // into the next.
  const struct {
    const char* what;
    const char* meanwhile;
    const char* message;
  } cases[] = {
      {"paid", "update 收衣明细 set 付款情况 = '已付款' where id = ?",
       "编号为%1的物品已经付款，请重新查询后再补收欠款！"},
      {"cancelled", "update 收衣明细 set 撤单标志 = '是' where id = ?",
       "编号为%1的物品已经撤单，请重新查询后再补收欠款！"},
      {"deleted", "delete from 收衣明细 where id = ?", "编号为%1的物品已经不存在，请重新查询后再补收欠款！"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Settlement s;
    const auto a = s.seed.order({.name = "李四", .paid = false, .lines = {{.price = 20}}});
    // `%1` is filled with the line id, so the expected error names the exact line that changed.
    const QString message = QString::fromUtf8(c.message).arg(a.lineIds[0]);
    s.f.dialogs().expectError(message);
    QStringList before;
    s.run([&](Tqiankuanjiezhang& w) {
      click(w.BitBtn2);
      ASSERT_TRUE(w.Panel->isVisible());
      payByCash(w.Panel);
      // Runs through `otherCopy()`, a second connection, after the panel opened and cash was
      // chosen, so the window still holds its stale view.
      exec(s.f.shop.otherCopy(), QString::fromUtf8(c.meanwhile), {a.lineIds[0]});
      // The snapshot is taken after the outside change and before the save. Equality afterwards
      // proves the save wrote nothing at all.
      before = databaseState(s.f.shop.db());
      click(w.Panel->BitBtn11);
    });
    expectMessages(s.f.dialogs(), {message});
    EXPECT_EQ(databaseState(s.f.shop.db()), before);
  }
}

// Traces a shortfall: balance 30 against 40 owed. The top-up dialog is offered the 10 missing,
// accepts it, and the card ends at 30 + 10 − 40 = 0.
TEST(Settlement, CardShortOfMoneyIsToppedUpAndTheVoucherShowsTheBalances) {
  Settlement s;
  s.f.shop.setting(QStringLiteral("店铺名称"), QStringLiteral("快乐美发店"));
  s.f.shop.setting(QStringLiteral("宽度"), QStringLiteral("58"));
  s.seed.member({.card = "V001", .name = "张三", .balance = 30});
  s.seed.order({.card = "V001", .paid = false, .lines = {{.price = 25}, {.price = 15}}});
  QString preset;
  // `preset` records the amount the top-up dialog proposes before BitBtn1 accepts it; the test
  // later expects 10.
  s.f.dialogs().onExec<Tbuxianjin>([&](Tbuxianjin& d) {
    preset = d.Edit1()->text();
    clickNamed(&d, QStringLiteral("BitBtn1"));
  });
  s.f.dialogs().answer(true);
  s.run([&](Tqiankuanjiezhang& w) {
    click(w.BitBtn2);
    // Card mode with the captured card.
    EXPECT_EQ(w.Panel->RadioGroup2->itemIndex(), 1);
    EXPECT_EQ(w.Panel->Edit11->text(), QStringLiteral("V001"));
    // Enter in the card box loads the member, filling name and balance from the card captured when
    // the panel opened.
    pressEnter(w.Panel->Edit11);
    EXPECT_EQ(w.Panel->Edit12->text(), QStringLiteral("张三"));
    EXPECT_EQ(w.Panel->Edit14->text(), QStringLiteral("30"));
    click(w.Panel->BitBtn11);
    EXPECT_EQ(w.ListView1->rowCount(), 0);
  });
  expectMessages(s.f.dialogs(), {});  // no shortage notice before the top-up
  EXPECT_EQ(preset, QStringLiteral("10"));
  // The top-up and the debit leave the card at exactly 0.
  EXPECT_DOUBLE_EQ(s.balance("V001"), 0);
  EXPECT_EQ(
      value(s.f.shop.db(), QStringLiteral("select sum(充值金额) from 充值记录 where 日期 = '2026-12-12' and "
                                          "会员卡号 = 'V001' and rid > 1"))
          .toDouble(),
      10);
  // One swipe record covers the whole settlement. Its 收衣单号 is null because the record belongs to
  // no single order.
  const auto swipe =
      rows(s.f.shop.db(), QStringLiteral("select 说明, 总金额, 收衣单号 from 会员刷卡记录 where 说明 = "
                                         "'统一补收欠款'"));
  ASSERT_EQ(swipe.size(), 1u);
  EXPECT_DOUBLE_EQ(swipe[0].value(1).toDouble(), 40);
  EXPECT_TRUE(swipe[0].value(2).isNull());
  EXPECT_EQ(value(s.f.shop.db(),
                  QStringLiteral("select count(*) from 收衣明细 where 付款卡号 = 'V001' and 付款姓名 "
                                 "= '张三' and 付款情况 = '已付款'"))
                .toInt(),
            2);
  ASSERT_EQ(s.f.shop.printer().jobs().size(), 1u);
  EXPECT_EQ(s.f.shop.printer().job(0).report.paperWidth(), 58);
  // The voucher lines follow the settings set above and the card's figures: 30 before, 40
  // collected, 0 remaining. The width check confirms the 58 setting reached the report.
  EXPECT_EQ(s.f.shop.printer().texts(0),
            (QStringList{"补收款凭证", "快乐美发店", "日期：2026-12-12", "卡号：V001", "姓名：张三",
                         "电话：13800000000", "会员类型：普通会员", "卡内金额/次数：30", "补收金额/次数：40",
                         "剩余金额/次数：0", "谢谢惠顾！"}));
}

// Count-use lines and money lines must not be paid together or with the wrong means. The refusal
// depends on what is ticked at save time, not only on what was ticked when the panel opened.
TEST(Settlement, RefusesCountLinesForMoneyCardsAndCashAlsoWhenTickedLater) {
  struct Case {
    const char* what;
    bool tickCountLater;  // the panel opens on the money line, the count line is ticked after
    bool untickMoney;
    const char* card;  // empty: cash
    const char* refusal;
  };
  // Every case ends in a refusal, so each must leave both lines unpaid and both balances
  // untouched.
  const std::vector<Case> cases = {
      {"money card for count lines", false, true, "V001", "计次会员欠款只能用计次会员卡补收！"},
      {"cash for count lines", false, true, "", "计次会员欠款不可以用现金补收，只能用计次会员卡补收！"},
      {"count line ticked beside money after opening", true, false, "V001",
       "请把储值会员(包括散客)和计次会员分开补收！"},
      {"count line ticked instead of money after opening", true, true, "",
       "计次会员欠款不可以用现金补收，只能用计次会员卡补收！"},
      {"count card for money lines", false, false, "C001", "散客和储值会员欠款只能用储值会员卡补收！"},
  };
  for (const Case& c : cases) {
    Settlement s;
    s.seed.member({.card = "V001", .balance = 500});
    s.seed.countCard({.card = "C001", .name = "王五", .balance = 20});
    const auto money = s.seed.order({.paid = false, .lines = {{.price = 20}}});
    const auto uses = s.seed.order({.card = "C001", .paid = false, .lines = {{.price = 3}}});
    const QString refusal = QString::fromUtf8(c.refusal);
    s.f.dialogs().expectError(refusal);
    s.run([&](Tqiankuanjiezhang& w) {
      const int moneyLine = money.lineIds[0], countLine = uses.lineIds[0];
      // The panel opens on the count line alone only when nothing is ticked later and the money
      // line is to be unticked. Case one: tickCountLater false and untickMoney true give
      // countFirst true. Case five: both false, so the panel opens on the money line and is then
      // paid with the count card.
      const bool countFirst = !c.tickCountLater && c.untickMoney;
      tickOnly(w.ListView1, {countFirst ? countLine : moneyLine});
      click(w.BitBtn2);
      ASSERT_TRUE(w.Panel->isVisible()) << c.what;
      if (c.tickCountLater)
        tickOnly(w.ListView1, c.untickMoney ? std::vector{countLine} : std::vector{moneyLine, countLine});
      if (QString::fromUtf8(c.card).isEmpty()) {
        payByCash(w.Panel);
      } else {
        setText(w.Panel->Edit11, QString::fromUtf8(c.card));
      }
      click(w.Panel->BitBtn11);
      // After a refusal both lines are still listed, so the operator can correct the choice
      // without querying again.
      EXPECT_EQ(w.ListView1->rowCount(), 2) << c.what;
    });
    expectMessages(s.f.dialogs(), {refusal});
    EXPECT_EQ(s.unpaid(), 2) << c.what;
    EXPECT_DOUBLE_EQ(s.balance("V001"), 500) << c.what;
    EXPECT_DOUBLE_EQ(s.balance("C001"), 20) << c.what;
  }
}

// The panel's amount follows every tick, the tick-all box and every query while it is open:
// "保存" collects the figure on screen.
TEST(Settlement, ThePanelAmountFollowsEveryTickAndIsWhatTheSaveCollects) {
  // Traces the figures with lines of 20 and 15 for a and 5 for b: 40 when all are ticked, 35 for
  // a's two lines, 0 after the select-all box clears every tick, 40 when it ticks all again.
  Settlement s;
  const auto a = s.seed.order({.name = "李四", .paid = false, .lines = {{.price = 20}, {.price = 15}}});
  s.seed.order({.name = "赵六", .paid = false, .lines = {{.price = 5}}});
  s.f.dialogs().answer(false);  // no voucher
  s.run([&](Tqiankuanjiezhang& w) {
    click(w.BitBtn2);
    ASSERT_TRUE(w.Panel->isVisible());
    // Returns the list's total and the panel's total together, so each step checks that both
    // labels agree.
    const auto shown = [&w] { return QStringList{w.Label3->text(), w.Panel->Label16->text()}; };
    EXPECT_EQ(shown(), (QStringList{"40", "40"}));
    tickOnly(w.ListView1, {a.lineIds[1], a.lineIds[0]});
    EXPECT_EQ(shown(), (QStringList{"35", "35"}));
    click(w.ListView1->selectAllBox());  // none ticked
    EXPECT_EQ(shown(), (QStringList{"0", "0"}));
    click(w.ListView1->selectAllBox());  // all ticked
    EXPECT_EQ(shown(), (QStringList{"40", "40"}));
    tickOnly(w.ListView1, {a.lineIds[0]});
    EXPECT_EQ(shown(), (QStringList{"20", "20"}));
    // The query rebuilds the list and ticks every unpaid line again, so the earlier single tick is
    // lost and both totals return to 40.
    click(w.BitBtn1);  // the query lists and ticks every unpaid line again
    EXPECT_EQ(shown(), (QStringList{"40", "40"}));
    tickOnly(w.ListView1, {a.lineIds[0]});
    EXPECT_EQ(shown(), (QStringList{"20", "20"}));
    payByCash(w.Panel);
    click(w.Panel->BitBtn11);
  });
  expectMessages(s.f.dialogs(), {});
  EXPECT_DOUBLE_EQ(
      value(s.f.shop.db(), QStringLiteral("select 金额 from 收款记录 where 类别 = '现金-统一结账'"))
          .toDouble(),
      20);
  // Only a's 20 line was collected, so a's 15 line and b's 5 line stay unpaid.
  EXPECT_EQ(s.unpaid(), 2);
}

// The settlement sums uses owed with their decimals and the count card pays exactly that.
TEST(Settlement, UsesOwedAreSummedAndDebitedWithTheirDecimals) {
  // Uses owed with three decimals: 0.125 + 0.333 = 0.458, and the card's 2 uses fall to 1.542 with
  // no rounding.
  Settlement s;
  s.seed.countCard({.card = "C001", .name = "王五", .balance = 2});
  s.seed.order({.card = "C001", .paid = false, .lines = {{.price = 0.125}, {.price = 0.333}}});
  s.run([&](Tqiankuanjiezhang& w) {
    // Ticking through `setAllChecked` is followed by a direct call to the click handler, so the
    // total is recomputed as after a click.
    w.ListView1->setAllChecked(true);
    w.ListView1Click();
    EXPECT_EQ(w.Label3->text(), QStringLiteral("0.458"));
    click(w.BitBtn2);
    EXPECT_EQ(w.Panel->Label16->text(), QStringLiteral("0.458"));
    setText(w.Panel->Edit11, QStringLiteral("C001"));
    // Queued inside the scenario, just before the save that asks about the voucher.
    s.f.dialogs().answer(false);  // no voucher
    click(w.Panel->BitBtn11);
  });
  EXPECT_EQ(s.unpaid(), 0);
  EXPECT_EQ(numText(s.balance("C001")), QStringLiteral("1.542"));
}

// Each case seeds card C001 as a count or a money card and owes 3, then checks the balance after
// saving.
TEST(Settlement, CardsPayWithinTheirBalanceOrWithOverdraft) {
  struct Case {
    const char* what;
    bool countCard;
    double balance;
    bool walkIn;  // the lines are a walk-in's: the panel starts without a card number
    const char* overdraft;
    const char* refusal;  // null: collected
    double after;
  };
  const QString usesShort = QStringLiteral(
      "该会员卡内次数不足以支付本次消费，请先充值次数然后重新收件！如果您想设置会员卡透支，可以点“会员管理”→"
      "“会员密码验证、卡内金额透支设置”来设置会员卡可以透支。");
  // Traced: 5 uses − 3 = 2. With 2 uses and overdraft "否" the save is refused and 2 remains. With
  // overdraft "是" the card goes to 2 − 3 = −1. A money card at 50 pays a walk-in's 3 and leaves
  // 47.
  const std::vector<Case> cases = {
      {"count card with the uses", true, 5, false, "否", nullptr, 2},
      {"count card short of uses", true, 2, false, "否", "short", 2},
      {"count card short with overdraft", true, 2, false, "是", nullptr, -1},
      {"walk-in lines by a stored-value card", false, 50, true, "否", nullptr, 47},
  };
  for (const Case& c : cases) {
    Settlement s;
    s.f.shop.setting(QStringLiteral("透支"), QString::fromUtf8(c.overdraft));
    if (c.countCard)
      s.seed.countCard({.card = "C001", .name = "王五", .balance = c.balance});
    else
      s.seed.member({.card = "C001", .name = "王五", .balance = c.balance});
    if (c.walkIn)
      s.seed.order({.paid = false, .lines = {{.price = 3}}});
    else
      s.seed.order({.card = "C001", .paid = false, .lines = {{.price = 3}}});
    // `refusal` is used only as a flag; the message expected is always `usesShort`.
    if (c.refusal)
      s.f.dialogs().expectError(usesShort);
    else
      s.f.dialogs().answer(false);
    s.run([&](Tqiankuanjiezhang& w) {
      click(w.BitBtn2);
      if (c.walkIn) {
        // Walk-in lines carry no card, so the panel opens with an empty card box and the card is
        // typed in by hand.
        EXPECT_EQ(w.Panel->Edit11->text(), QString()) << c.what;
        setText(w.Panel->Edit11, QStringLiteral("C001"));
      }
      pressEnter(w.Panel->Edit11);
      // The balance caption follows the kind of card: uses for a count card, money otherwise.
      EXPECT_EQ(w.Panel->Label14->text(),
                c.countCard ? QStringLiteral("卡内次数") : QStringLiteral("卡内金额"));
      click(w.Panel->BitBtn11);
      // A refused save leaves the panel open; a collected one closes it.
      EXPECT_EQ(w.Panel->isVisible(), c.refusal != nullptr) << c.what;
    });
    EXPECT_DOUBLE_EQ(s.balance("C001"), c.after) << c.what;
    EXPECT_EQ(s.unpaid(), c.refusal ? 1 : 0) << c.what;
    if (!c.refusal) {
      EXPECT_EQ(value(s.f.shop.db(), QStringLiteral("select 付款卡号 from 收衣明细")).toString(),
                QStringLiteral("C001"));
    }
  }
}

// All cases run in order in one window, so each query starts from the list the previous one left.
TEST(Settlement, QueriesByAKnownFieldOnlyWithTheValueBound) {
  Settlement s;
  const auto a = s.seed.order({.name = "李四", .paid = false, .lines = {{.price = 20}}});
  const auto b = s.seed.order({.name = "赵六", .paid = false, .lines = {{.price = 5}}});
  struct Case {
    const char* field;
    const char* value;
    // For an error case the list is expected to equal the full list, because the code below
    // restores it before querying.
    QStringList listed;  // empty with `error`: the list as it was
    const char* error;
  };
  const QString idA = QString::number(a.lineIds[0]), idB = QString::number(b.lineIds[0]);
  // The single query on 联系电话 returns both orders. A number with a leading or trailing space still
  // finds its order. A name with a leading space finds nothing, and so does a quote-based
  // injection, since the value is bound and never spliced. A non-numeric order number and a field
  // not in the list are refused.
  const std::vector<Case> cases = {
      {"收件单号", "", {idA, idB}, nullptr},  // first: the "显示全部" opening list
      {"收件单号", " 2 ", {idB}, nullptr},
      {"顾客姓名", " 赵六", {}, nullptr},
      {"顾客姓名", "赵六", {idB}, nullptr},
      {"顾客姓名", "x' or '1'='1", {}, nullptr},
      {"联系电话", "13900000000", {idA, idB}, nullptr},
      {"收件单号", "2 or 1=1", {idA, idB}, "收件单号只能是数字！"},
      {"1=1) or (顾客姓名", "x", {idA, idB}, "没有“1=1) or (顾客姓名”这一项，请从列表中选择检索条件！"},
  };
  // The refusals are queued before the window opens, in the same order the cases will raise them.
  for (const Case& c : cases)
    if (c.error) s.f.dialogs().expectError(QString::fromUtf8(c.error));
  s.run([&](Tqiankuanjiezhang& w) {
    setChecked(w.CheckBox3, false);
    for (const Case& c : cases) {
      w.ComboBox1->setEditText(QString::fromUtf8(c.field));
      w.Edit1->setText(QString::fromUtf8(c.value));
      // Only the first case has an empty value; it checks the opening list without running a
      // query.
      if (QString::fromUtf8(c.value).isEmpty()) {
        EXPECT_EQ(s.listed(w), c.listed);
        continue;
      }
      if (c.error) {
        // An earlier query leaves its rows: make them the full list first.
        setChecked(w.CheckBox3, true);
        click(w.BitBtn1);
        setChecked(w.CheckBox3, false);
      }
      click(w.BitBtn1);
      EXPECT_EQ(s.listed(w), c.listed) << c.field << " = " << c.value;
    }
    w.ComboBox1->setEditText(QStringLiteral("顾客姓名"));
    w.Edit1->clear();
    // An empty value with a valid field is refused; this runs last so it does not disturb the
    // table's expectations.
    s.f.dialogs().expectError(QStringLiteral("请输入检索信息后再进行检索！"));
    click(w.BitBtn1);
  });
}

// The same settlement is paid by card and then by cash. Only the card payment sends a consumption
// message through the fake gateway.
TEST(Settlement, CardCollectionTextsTheMemberAndCashNever) {
  for (const bool card : {true, false}) {
    Settlement s;
    FakeGateway gateway;
    gateway.answerOut(QStringLiteral("0"));
    s.f.shop.setting(QStringLiteral("短信网关地址"), gateway.address());
    s.f.shop.setting(QStringLiteral("短信网关命名空间"), FakeGateway::kNamespace);
    s.f.shop.setting(QStringLiteral("短信网关超时"), QStringLiteral("2"));
    // Fills in the SMS account and sets 消费发 = 1, so a card consumption qualifies for a message.
    exec(s.f.shop.db(),
         QStringLiteral("update 短信设置 set 用户帐户 = 'shop', 用户密码 = 'pw', 签名 = '快乐美发店', "
                        "服务电话 = '88886666', 消费发 = 1"));
    s.seed.member({.card = "V001", .name = "张三", .balance = 100});
    s.seed.order({.card = "V001", .paid = false, .lines = {{.price = 40}}});
    s.f.dialogs().answer(false);
    s.run([&](Tqiankuanjiezhang& w) {
      click(w.BitBtn2);
      if (card)
        pressEnter(w.Panel->Edit11);
      else
        payByCash(w.Panel);
      click(w.Panel->BitBtn11);
    });
    EXPECT_EQ(s.unpaid(), 0);
    if (!card) {
      EXPECT_TRUE(gateway.requests.empty());
      continue;
    }
    ASSERT_EQ(gateway.requests.size(), 1u);
    // The points are read back from the database rather than fixed, so the check covers only how
    // they appear in the text. The balance in the body is 100 − 40 = 60.
    const QString points =
        value(s.f.shop.db(), QStringLiteral("select 积分 from 会员信息 where 会员卡号 = 'V001'")).toString();
    const QString body = QStringLiteral("尊敬的张三卡号V001于2026-12-12消费40元。余额60元。现有积分") +
                         points + QStringLiteral("分。服务电话88886666。【快乐美发店】");
    // The joined request parts are printed when the check fails, to show what was actually sent.
    EXPECT_TRUE(gateway.requests[0].parts.join('|').contains(body))
        << gateway.requests[0].parts.join('|').toStdString();
  }
}

// The password check is case-sensitive: "ABC" against a stored "abc" is refused and the balance
// stays at 100.
TEST(Settlement, AsksTheCardPasswordWhenTheShopWantsIt) {
  for (const char* typed : {"abc", "ABC"}) {
    Settlement s;
    s.f.shop.setting(QStringLiteral("需要密码"), QStringLiteral("是"));
    s.seed.member({.card = "V001", .balance = 100, .password = "abc"});
    s.seed.order({.card = "V001", .paid = false, .lines = {{.price = 40}}});
    const bool right = QString::fromUtf8(typed) == QStringLiteral("abc");
    // The password dialog is answered inside its own modal run: the password is typed and BitBtn1
    // confirms it.
    s.f.dialogs().onExec<Tmima>([&](Tmima& d) {
      setText(d.Edit1(), QString::fromUtf8(typed));
      clickNamed(&d, QStringLiteral("BitBtn1"));
    });
    if (right)
      s.f.dialogs().answer(false);
    else
      s.f.dialogs().expectError(QStringLiteral("密码不正确，无法使用！请重新点“保存”，输入正确的密码！"));
    s.run([&](Tqiankuanjiezhang& w) {
      click(w.BitBtn2);
      click(w.Panel->BitBtn11);
    });
    EXPECT_DOUBLE_EQ(s.balance("V001"), right ? 60 : 100) << typed;
  }
}

TEST(Settlement, StaysShutForAnOperatorWithoutItsPermission) {
  Settlement s;
  // This operator row is seeded without all permissions, unlike the default row.
  s.seed.operatorRow({.code = "0003", .allPermissions = false});
  s.f.login(QStringLiteral("0003"));
  bool opened = false;
  s.f.dialogs().onExec<Tqiankuanjiezhang>([&](Tqiankuanjiezhang&) { opened = true; });
  // Both checks are needed: the click reports nothing opened, and the window's handler never ran.
  EXPECT_FALSE(s.f.clickItem(QStringLiteral("N37")));
  EXPECT_FALSE(opened);
}
