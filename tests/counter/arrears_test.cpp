/*
 * Tests for collecting arrears: the pure rules for which ticked lines may be collected, collecting
 * them inside a caller's Transaction, the card-holder message, the settlement list's query, and
 * then the hand-out window's panel driven through the main window. Each database test seeds its
 * own Shop, picks lines, and reads the outcome back from the tables with the helpers below.
 * ArrearsLine values are built here in the field order the helpers use: id, order, card, name,
 * member type, amount, unpaid. HandOutDesk opens the hand-out window through its main-window
 * action, and dialogs are answered by queued replies set up before each click.
 */
#include "counter/arrears.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlRecord>

#include "core/numbers.h"
#include "core/sql.h"
#include "counter/arrearspanel.h"
#include "counter/factory.h"
#include "counter/qiankuantishifrm.h"
#include "counter/quyifrm.h"
#include "platform/checklistview.h"
#include "platform/radiogroup.h"
#include "shell/mainfrm.h"
#include "support/drivers.h"
#include "support/mainwindowfixture.h"
#include "support/seed.h"
#include "support/shop.h"

using namespace yl;
using namespace yl::test;

namespace {

// A stored-value or walk-in line: no card and no member type, customer 李四, worth `amount` yuan,
// unpaid unless told otherwise.
ArrearsLine money(int id, const char* order, double amount, bool unpaid = true) {
  return {id, QString::fromUtf8(order), QString(), QStringLiteral("李四"), QString(), amount, unpaid};
}
// A count-card line on card C001 whose member type carries blanks on both sides; `amount` is a
// number of uses. The mixed case below still treats it as a count line.
ArrearsLine uses(int id, const char* order, double amount) {
  return {id,
          QString::fromUtf8(order),
          QStringLiteral("C001"),
          QStringLiteral("王五"),
          QStringLiteral(" 计次会员 "),
          amount,
          true};
}

// The refusal both hosts give when nothing collectable is ticked. The cases write "无欠款" for it,
// and `expected` swaps this text in.
const QString kNothing =
    QStringLiteral("无欠款需要补收或者要补收的物品前的勾选没有选中！请仔细核对，然后再次操作补收欠款！");

// Builds the ArrearsLine the window would make from each stored line. A count member type takes
// its amount from 总次数, any other from 总价格, and the line is unpaid only when 付款情况 reads exactly
// 未付款.
std::vector<ArrearsLine> unpaidLines(Shop& shop, const std::vector<int>& ids) {
  std::vector<ArrearsLine> lines;
  for (int id : ids) {
    const auto r =
        rows(shop.db(),
             QStringLiteral("select 收衣单号, 会员卡号, 顾客姓名, 会员类型, 总价格, 总次数, 付款情况 "
                            "from 收衣明细 where id = ?"),
             {id})
            .front();
    const bool count = isCountType(r.value(QStringLiteral("会员类型")).toString());
    lines.push_back(
        {id, r.value(QStringLiteral("收衣单号")).toString(), r.value(QStringLiteral("会员卡号")).toString(),
         r.value(QStringLiteral("顾客姓名")).toString(), r.value(QStringLiteral("会员类型")).toString(),
         r.value(count ? QStringLiteral("总次数") : QStringLiteral("总价格")).toDouble(),
         r.value(QStringLiteral("付款情况")).toString() == QStringLiteral("未付款")});
  }
  return lines;
}

// One "status/card/name" text per id in the order given. A line paid in cash reads "已付款/现金/" and
// an untouched unpaid line reads "未付款//".
QStringList payments(Shop& shop, const std::vector<int>& ids) {
  QStringList out;
  for (int id : ids) {
    const auto r =
        rows(shop.db(), QStringLiteral("select 付款情况, 付款卡号, 付款姓名 from 收衣明细 where id = ?"),
             {id})
            .front();
    out << r.value(0).toString() + "/" + r.value(1).toString() + "/" + r.value(2).toString();
  }
  return out;
}

}  // namespace

TEST(ArrearsSelection, SumsTheUnpaidTickedLinesAndRefusesWhatCannotBeCollected) {
  struct Case {
    const char* what;
    std::vector<ArrearsLine> ticked;
    double amount;
    const char* order;  // the first unpaid line's
    const char* handOut;
    const char* settlement;
  };
  const std::vector<Case> cases = {
      {"nothing ticked", {}, 0, "", "无欠款", "无欠款"},
      {"only paid lines", {money(1, "5", 20, false)}, 0, "", "无欠款", "无欠款"},
      {"unpaid lines worth nothing", {money(1, "5", 0)}, 0, "5", "无欠款", "无欠款"},
      {"paid lines are skipped",
       {money(1, "5", 20, false), money(2, "6", 15), money(3, "7", 5.1)},
       20.1,
       "6",
       nullptr,
       nullptr},
      {"count lines alone", {uses(1, "8", 3), uses(2, "8", 2)}, 5, "8", nullptr, nullptr},
      {"money and count lines together",
       {money(1, "5", 20), uses(2, "8", 3)},
       23,
       "5",
       "请把储值收件(包括散客)和计次收件分开补收！",
       "请把储值会员(包括散客)和计次会员分开补收！"},
  };
  for (const Case& c : cases) {
    const ArrearsSelection sel = selectArrears(c.ticked);
    EXPECT_DOUBLE_EQ(sel.amount, c.amount) << c.what;
    EXPECT_EQ(sel.order, QString::fromUtf8(c.order)) << c.what;
    // Maps a null case entry to "no refusal" and the placeholder to the full message.
    auto expected = [](const char* text) -> std::optional<QString> {
      if (!text) return std::nullopt;
      return QString::fromUtf8(text) == QStringLiteral("无欠款") ? kNothing : QString::fromUtf8(text);
    };
    EXPECT_EQ(selectionRefusal(sel, ArrearsHost::HandOut), expected(c.handOut)) << c.what;
    EXPECT_EQ(selectionRefusal(sel, ArrearsHost::Settlement), expected(c.settlement)) << c.what;
  }
}

// Three unpaid lines over two orders (20 + 15 + 5) become one cash takings row of 40. It carries
// the first order's number in 优惠, its customer 李四, a null card, the ISO date and a zero-padded
// time, a category that names the host, and the operator. Every line ends paid in cash.
TEST(ArrearsCollection, CashForLinesOfTwoOrdersBooksOneTakingsRow) {
  for (ArrearsHost host : {ArrearsHost::HandOut, ArrearsHost::Settlement}) {
    Shop shop;
    seed::Seed seed(shop.db());
    const auto first = seed.order({.name = "李四", .paid = false, .lines = {{.price = 20}, {.price = 15}}});
    const auto second = seed.order({.name = "赵六", .paid = false, .lines = {{.price = 5}}});
    const std::vector<int> ids = {first.lineIds[0], first.lineIds[1], second.lineIds[0]};
    const ArrearsSelection sel = selectArrears(unpaidLines(shop, ids));
    // An empty optional means the host accepts the selection.
    ASSERT_FALSE(selectionRefusal(sel, host));
    {
      Transaction tx(shop.db());
      collectArrears(shop.app(), tx,
                     {host, sel, QDate(2026, 12, 11), QTime(9, 5, 7), QStringLiteral("0002")});
      tx.commit();
    }
    const auto takings =
        rows(shop.db(), QStringLiteral("select 优惠, 卡号, 姓名, 金额, 日期, 时间, 类别, 经手人 from "
                                       "收款记录 where 类别 like '现金-%'"));
    ASSERT_EQ(takings.size(), 1u);
    const QSqlRecord& t = takings.front();
    EXPECT_EQ(t.value(QStringLiteral("优惠")).toInt(), first.number);
    EXPECT_TRUE(t.value(QStringLiteral("卡号")).isNull());
    EXPECT_EQ(t.value(QStringLiteral("姓名")).toString(), QStringLiteral("李四"));
    EXPECT_DOUBLE_EQ(t.value(QStringLiteral("金额")).toDouble(), 40);
    EXPECT_EQ(t.value(QStringLiteral("日期")).toString(), QStringLiteral("2026-12-11"));
    EXPECT_EQ(t.value(QStringLiteral("时间")).toString(), QStringLiteral("09:05:07"));
    EXPECT_EQ(t.value(QStringLiteral("类别")).toString(),
              host == ArrearsHost::HandOut ? QStringLiteral("现金-补收") : QStringLiteral("现金-统一结账"));
    EXPECT_EQ(t.value(QStringLiteral("经手人")).toString(), QStringLiteral("0002"));
    EXPECT_EQ(payments(shop, ids), QStringList(3, QStringLiteral("已付款/现金/")));
  }
}

TEST(ArrearsCollection, AFailureLeavesEveryLineUnpaid) {
  struct Case {
    const char* what;
    std::function<void(Shop&, const seed::Order&)> spoil;
  };
  const std::vector<Case> cases = {
      {"the takings row cannot be written",
       [](Shop& shop, const seed::Order&) {
         exec(shop.db(), QStringLiteral("create trigger refuse before insert on 收款记录 begin select "
                                        "raise(abort, '磁盘已满'); end"));
       }},
      {"a line was collected meanwhile",
       [](Shop& shop, const seed::Order& o) {
         exec(shop.db(), QStringLiteral("update 收衣明细 set 付款情况 = '已付款' where id = ?"),
              {o.lineIds[2]});
       }},
  };
  for (const Case& c : cases) {
    Shop shop;
    seed::Seed seed(shop.db());
    const auto order = seed.order({.paid = false, .lines = {{.price = 20}, {.price = 15}, {.price = 5}}});
    const ArrearsSelection sel = selectArrears(unpaidLines(shop, order.lineIds));
    c.spoil(shop, order);
    // The throw leaves the block before commit, so the Transaction is destroyed uncommitted and
    // the lines already marked must return to unpaid.
    try {
      Transaction tx(shop.db());
      collectArrears(shop.app(), tx,
                     {ArrearsHost::Settlement, sel, QDate(2026, 12, 12), QTime(10, 0), "0001"});
      tx.commit();
      ADD_FAILURE() << c.what << ": collected";
    } catch (const DbError&) {
    }
    // Only the first two lines are checked: the third was set paid by the spoil itself.
    EXPECT_EQ(payments(shop, {order.lineIds[0], order.lineIds[1]}),
              QStringList(2, QStringLiteral("未付款//")))
        << c.what;
    EXPECT_EQ(
        value(shop.db(), QStringLiteral("select count(*) from 收款记录 where 类别 like '现金-%'")).toInt(),
        0);
  }
}

// Three uses are still written as "3元", and the date in ISO form.
TEST(ArrearsCollection, CardHolderMessageSaysYuanForUsesToo) {
  EXPECT_EQ(arrearsSmsText(QStringLiteral("王五"), QStringLiteral("C001"), QDate(2026, 12, 12), 3,
                           QStringLiteral("2"), QStringLiteral("15")),
            QStringLiteral("尊敬的王五卡号C001于2026-12-12消费3元。余额2元。现有积分15分。"));
}

// The settlement window opens on every unpaid line of a five-year history: its list reads
// those lines alone, already in intake-date order. In a file that holds statistics of its
// indexes (ANALYZE: 付款情况 has two values) SQLite would otherwise walk every line by date.
TEST(SettlementList, ReadsOnlyTheUnpaidLinesInIntakeDateOrder) {
  Shop shop;
  seed::Seed seed(shop.db());
  // Lines with no options; only their intake date and unpaid state matter here.
  const auto late = seed.order({.paid = false, .lines = {{}, {}, {}}, .date = QDate(2026, 12, 9)});
  const auto early = seed.order({.paid = false,
                                 .lines = {{.price = 20}, {.price = 15, .cancelled = true}, {.price = 5}},
                                 .date = QDate(2026, 12, 1)});
  // Most lines are paid, as in every shop.
  seed.order({.paid = true, .lines = std::vector<seed::LineOpts>(30), .date = QDate(2026, 12, 5)});
  const auto handedOut =
      seed.order({.paid = false, .lines = {{.handedOut = true}}, .date = QDate(2026, 12, 5)});
  // Writes index statistics into the file, so the planner sees how few lines are unpaid; the plan
  // check below depends on that.
  exec(shop.db(), QStringLiteral("ANALYZE"));
  struct Case {
    const char* what;
    BoundQuery list;
    std::vector<int> ids;
    bool unpaidIndex;  // read through the unpaid lines' own index, without a sort
  };
  // Expected order is by intake date: the early order (12-01) without its cancelled line, the
  // handed-out but unpaid line (12-05), then the late order (12-09). The period case shows the end
  // date is inclusive, and the order-number case skips the plan check.
  const std::vector<Case> cases = {
      {"every date",
       yl::unpaidLines(),
       {early.lineIds[0], early.lineIds[2], handedOut.lineIds[0], late.lineIds[0], late.lineIds[1],
        late.lineIds[2]},
       true},
      {"a period",
       yl::unpaidLines({}, {}, QDate(2026, 12, 2), QDate(2026, 12, 9)),
       {handedOut.lineIds[0], late.lineIds[0], late.lineIds[1], late.lineIds[2]},
       true},
      {"an order number",
       yl::unpaidLines(QStringLiteral("收衣单号"), early.number),
       {early.lineIds[0], early.lineIds[2]},
       false},
  };
  for (const Case& c : cases) {
    std::vector<int> ids;
    for (const QSqlRecord& r : rows(shop.db(), c.list.sql, c.list.values))
      ids.push_back(r.value("id").toInt());
    EXPECT_EQ(ids, c.ids) << c.what;
    if (!c.unpaidIndex) continue;
    QString plan;
    for (const QSqlRecord& r :
         rows(shop.db(), QStringLiteral("explain query plan ") + c.list.sql, c.list.values))
      plan += r.value(QStringLiteral("detail")).toString() + QLatin1Char('\n');
    // The plan must use the unpaid lines' index, and it must have no temporary B-tree, which
    // SQLite adds for a separate sort.
    EXPECT_TRUE(plan.contains(QStringLiteral("ix_收衣明细_欠款"))) << c.what << ": " << plan.toStdString();
    EXPECT_FALSE(plan.contains(QStringLiteral("TEMP B-TREE"))) << c.what << ": " << plan.toStdString();
  }
}

// ---- the hand-out window's panel ---------------------------------------------------------------

namespace {

// Owns the main-window fixture and a seeder on its shop. `w` stays null until open() finds the
// window.
struct HandOutDesk {
  MainWindowFixture f;
  seed::Seed seed{f.shop.db()};
  Tquyi* w = nullptr;

  // Strict mode is set before any window opens.
  HandOutDesk() { f.dialogs().setStrict(true); }
  Tquyi* open() {
    f.main.action(QStringLiteral("N18"))->trigger();  // hidden, but its shortcut opens it
    // May be null if the shortcut opened nothing, so callers assert on open()'s result.
    w = f.child<Tquyi>();
    return w;
  }
  // BitBtn3 is the search over every line; as a later test shows, a search ticks every listed row
  // again.
  void showAll() { click(w->BitBtn3); }
  ArrearsPanel* panel() { return w->findChild<ArrearsPanel*>(); }
  // The text of one column for every row, in the order the list shows them.
  QStringList listed(const char* field) {
    QStringList out;
    for (int r = 0; r < w->ListView1->rowCount(); ++r) out << w->ListView1->text(r, QString::fromUtf8(field));
    return out;
  }
};

}  // namespace

// Ticking all three rows includes the paid one of 10, so the panel shows 35. 付件 asks the arrears
// question first; 收取欠款 and the confirmation open the panel with RadioGroup2 at index 1. Choosing
// index 0 collects in cash, and the save shows no message.
TEST(HandOutArrears, TheChoiceToCollectOpensThePanelAndThePaidRowsStayListed) {
  HandOutDesk d;
  const auto o = d.seed.order({.name = "王五", .paid = false, .lines = {{.price = 20}, {.price = 15}}});
  d.seed.order({.name = "赵六", .lines = {{.price = 10}}});  // paid: neither summed nor touched
  ASSERT_TRUE(d.open());
  d.showAll();
  ASSERT_EQ(d.w->ListView1->rowCount(), 3);
  d.w->ListView1->setAllChecked(true);
  d.f.dialogs().onExec<Tqiankuantishi>([](Tqiankuantishi& q) { click(q.BitBtn1); });  // 收取欠款
  d.f.dialogs().answer(true);                                                         // 请再次核对
  click(d.w->BitBtn5);                                                                // 付件
  ArrearsPanel* p = d.panel();
  ASSERT_NE(p, nullptr);
  ASSERT_TRUE(p->isVisible());
  EXPECT_EQ(p->Label16->text(), QStringLiteral("35"));
  EXPECT_EQ(p->RadioGroup2->itemIndex(), 1);
  chooseRadio(p->RadioGroup2, 0);
  d.f.dialogs().answer(false);  // no voucher
  click(p->BitBtn11);
  EXPECT_FALSE(p->isVisible());
  expectMessages(d.f.dialogs(), {});
  // Still listed, now paid in cash; nothing is owed any more.
  EXPECT_EQ(d.listed("付款情况"), QStringList(3, QStringLiteral("已付款")));
  EXPECT_EQ(d.w->Label5->text(), QStringLiteral("未付款金额/次数为：0"));
  const auto takings =
      rows(d.f.shop.db(), QStringLiteral("select 优惠, 姓名, 金额 from 收款记录 where 类别 = '现金-补收'"));
  ASSERT_EQ(takings.size(), 1u);
  EXPECT_EQ(takings[0].value(0).toInt(), o.number);
  EXPECT_EQ(takings[0].value(1).toString(), QStringLiteral("王五"));
  EXPECT_DOUBLE_EQ(takings[0].value(2).toDouble(), 35);
  EXPECT_EQ(payments(d.f.shop, o.lineIds), QStringList(2, QStringLiteral("已付款/现金/")));

  // "付件" again hands everything out without the arrears question.
  d.f.dialogs().answer(true);
  click(d.w->BitBtn5);
  expectMessages(d.f.dialogs(), {QStringLiteral("付件成功！")});
  EXPECT_EQ(value(d.f.shop.db(), QStringLiteral("select count(*) from 收衣明细 where 取走 = 1")).toInt(), 3);
}

// The panel's "需要补收的欠款/次数：" follows every click in the list, the tick-all box and every
// search, as the window's own label does: "保存" collects the figure the panel shows.
TEST(HandOutArrears, ThePanelAmountFollowsEveryTickAndIsWhatTheSaveCollects) {
  HandOutDesk d;
  const auto o = d.seed.order({.name = "王五", .paid = false, .lines = {{.price = 20}, {.price = 15}}});
  ASSERT_TRUE(d.open());
  d.showAll();
  ASSERT_EQ(d.w->ListView1->rowCount(), 2);
  click(d.w->BitBtn6);  // 补收欠款
  ArrearsPanel* p = d.panel();
  ASSERT_TRUE(p->isVisible());
  // The window's own label and the panel's figure, which must always agree.
  const auto shown = [&d, p] { return QStringList{d.w->Label5->text(), p->Label16->text()}; };
  // The expected pair for one amount: the label with its prefix, and the bare number.
  const auto owed = [](const char* n) {
    return QStringList{QStringLiteral("未付款金额/次数为：") + n, QString::fromLatin1(n)};
  };
  EXPECT_EQ(shown(), owed("35"));
  // Unticks the 20-yuan line by its 总价格次数 column, wherever it is listed.
  const auto untickTwenty = [&d] {
    for (int r = 0; r < d.w->ListView1->rowCount(); ++r)
      if (d.w->ListView1->text(r, QStringLiteral("总价格次数")) == QStringLiteral("20"))
        d.w->ListView1->setChecked(r, false);
  };
  untickTwenty();
  EXPECT_EQ(shown(), owed("15"));
  click(d.w->ListView1->selectAllBox());  // none ticked
  EXPECT_EQ(shown(), owed("0"));
  click(d.w->ListView1->selectAllBox());  // all ticked
  EXPECT_EQ(shown(), owed("35"));
  untickTwenty();
  d.showAll();  // a search ticks every row again
  EXPECT_EQ(shown(), owed("35"));
  untickTwenty();
  EXPECT_EQ(shown(), owed("15"));

  chooseRadio(p->RadioGroup2, 0);
  d.f.dialogs().answer(false);  // no voucher
  click(p->BitBtn11);
  expectMessages(d.f.dialogs(), {});
  EXPECT_DOUBLE_EQ(
      value(d.f.shop.db(), QStringLiteral("select 金额 from 收款记录 where 类别 = '现金-补收'")).toDouble(),
      15);
  // In line-id order: the unticked 20-yuan line stays unpaid and only the 15-yuan one is paid.
  EXPECT_EQ(payments(d.f.shop, o.lineIds), (QStringList{"未付款//", "已付款/现金/"}));
}

// Uses owed are summed and collected with their decimals: 0.125 and 0.333 uses owe 0.458, and
// the count card gives exactly that.
TEST(HandOutArrears, UsesOwedAreSummedAndDebitedWithTheirDecimals) {
  HandOutDesk d;
  // Turns off the card password, so the save asks only the voucher question.
  d.f.shop.setting(QStringLiteral("需要密码"), QStringLiteral("否"));
  d.seed.countCard({.card = "C001", .name = "王五", .balance = 2});
  // 0.125 + 0.333 = 0.458 uses, which leaves 2 − 0.458 = 1.542 on the card.
  d.seed.order({.card = "C001", .paid = false, .lines = {{.price = 0.125}, {.price = 0.333}}});
  ASSERT_TRUE(d.open());
  d.showAll();
  d.w->ListView1->setAllChecked(true);
  EXPECT_EQ(d.w->Label5->text(), QStringLiteral("未付款金额/次数为：0.458"));
  click(d.w->BitBtn6);
  ArrearsPanel* p = d.panel();
  ASSERT_TRUE(p->isVisible());
  EXPECT_EQ(p->Label16->text(), QStringLiteral("0.458"));
  setText(p->Edit11, QStringLiteral("C001"));
  d.f.dialogs().answer(false);  // no voucher
  click(p->BitBtn11);
  EXPECT_EQ(
      numText(value(d.f.shop.db(), QStringLiteral("select 卡内金额 from 会员信息 where 会员卡号 = 'C001'"))
                  .toDouble()),
      QStringLiteral("1.542"));
  // The card's swipe record holds the debited uses with all three decimals.
  EXPECT_EQ(numText(value(d.f.shop.db(), QStringLiteral("select 总金额 from 会员刷卡记录 where 总金额 > 0"))
                        .toDouble()),
            QStringLiteral("0.458"));
}

TEST(HandOutArrears, ButtonRefusesNothingOwedAndMixedKinds) {
  HandOutDesk d;
  d.seed.countCard({.card = "C001", .name = "王五", .balance = 10});
  d.seed.order({.paid = false, .lines = {{.price = 20}}});
  d.seed.order({.card = "C001", .paid = false, .lines = {{.price = 2}}});
  ASSERT_TRUE(d.open());
  d.showAll();
  const QString mixed = QStringLiteral("请把储值收件(包括散客)和计次收件分开补收！");
  const QString nothing =
      QStringLiteral("无欠款需要补收或者要补收的物品前的勾选没有选中！请仔细核对，然后再次操作补收欠款！");
  // Errors are expected in this order. All ticked mixes a money line with a count line; none
  // ticked owes nothing. Neither click opens the panel.
  d.f.dialogs().expectError(mixed).expectError(nothing);
  d.w->ListView1->setAllChecked(true);
  click(d.w->BitBtn6);
  d.w->ListView1->setAllChecked(false);
  click(d.w->BitBtn6);
  expectMessages(d.f.dialogs(), {mixed, nothing});
  EXPECT_FALSE(d.panel()->isVisible());
}

TEST(HandOutArrears, ASentItemIsNotListedUntilItReturns) {
  HandOutDesk d;
  const auto o = d.seed.order({.lines = {{.price = 20}, {.price = 30}}});
  ASSERT_TRUE(d.open());
  d.showAll();
  EXPECT_EQ(d.w->ListView1->rowCount(), 2);
  {
    Transaction tx(d.f.shop.db());
    sendToFactory(d.f.shop.app(), tx, {{o.lineIds[0], "剪发", "", "", "", "", "", "", "", "1"}}, {});
    tx.commit();
  }
  d.showAll();
  EXPECT_EQ(d.listed("id"), QStringList{QString::number(o.lineIds[1])});
  {
    Transaction tx(d.f.shop.db());
    returnFromFactory(d.f.shop.app(), tx, {o.lineIds[0]});
    tx.commit();
  }
  d.showAll();
  EXPECT_EQ(d.w->ListView1->rowCount(), 2);
}
