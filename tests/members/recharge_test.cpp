/*
 * Drives the recharge window, opened from the main window's menu, through card swipes, typed
 * amounts and saves, then checks the window's fields and the rows left in the member, recharge and
 * payment tables, plus the texted message and the printed slip. The Recharge helper seeds a shop
 * with one stored-value member and one count member. Its run method registers a callback that
 * executes while the window is shown, so each test's window steps go inside that callback and its
 * database checks come after run returns. Two tests call the type-by-amount picker and the
 * discount ordering of types directly, without a window. The refusal tests all end by proving
 * nothing was written: no recharge or payment rows, and card totals unchanged.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QTest>

#include "cardhelpers.h"
#include "core/sql.h"
#include "members/cards.h"
#include "members/chongzhifrm.h"
#include "platform/datagrid.h"
#include "platform/report.h"
#include "shell/printslip.h"
#include "support/dbstate.h"
#include "support/drivers.h"
#include "support/hostilenumbers.h"
#include "support/mainwindowfixture.h"
#include "support/otherprogramlock.h"

using namespace yl;
using namespace yl::test;
using namespace yl::test::cards;

namespace {

// Shown when a lost card is swiped or saved. The deleted-or-lost test expects it for a card
// recorded as replaced after it was loaded.
const QString kLost = QStringLiteral(
    "此卡号已经挂失，不能使用！如果要重新启用该卡号，可以到“统计报表”→“会员卡挂失/"
    "换卡历史记录”里找到该卡号的挂失"
    "记录，删除即可重新使用该卡号！");
// Shown for a card that is not on file. When the save button refuses an empty or unread card, the
// message carries an extra sentence about the fuzzy member finder (see the refusal test and the
// locked-file test).
const QString kUnknown =
    QStringLiteral("卡号不正确！请用刷卡机直接刷卡或者用键盘输入正确的卡号后敲一下回车键！");
// The question asked after a successful save; save() checks that it is the last dialog shown.
const QString kSaved = QStringLiteral("会员充值保存成功！打印小票吗？点“是”打印；点“否”不打印！");

// The recharge window opened from the main menu; `operate` drives it while it is shown.
struct Recharge {
  // The operator defaults to "0001", the only one allowed to change the date (see the date test).
  // The member fields run card, name, phone, type, balance, points, discount, as the expected
  // texts in the first test show (points 7 for A001, 2 for C001). The two balances sum to 50 + 3 =
  // 53, the total that the refusal tests check is unchanged.
  explicit Recharge(const QString& op = QStringLiteral("0001")) : f(op) {
    addType(f.shop, QStringLiteral("金卡"), 9, 9);
    addSalesperson(f.shop, QStringLiteral("小王"));
    addMember(f.shop, {"A001", "张三", "13800000000", "金卡", 50, 7, 9});
    addMember(f.shop, {"C001", "李四", "13700000000", "计次会员", 3, 2, 10});
    f.dialogs().setStrict(true);
  }

  // The callback is registered before the menu item is clicked because the window runs its own
  // loop once shown. Every widget step must happen inside `operate`, and `shown` proves the window
  // really opened.
  void run(std::function<void(Tchongzhi&)> operate) {
    bool shown = false;
    f.dialogs().onExec<Tchongzhi>([&](Tchongzhi& w) {
      shown = true;
      // Makes the window active so that the hasFocus checks in the tests can hold.
      QApplication::setActiveWindow(&w);
      // Stored so that edit, combo, label, pick, swipe and save can look up widgets by object
      // name; they are meaningful only while run's callback is executing.
      w_ = &w;
      operate(w);
    });
    EXPECT_TRUE(f.clickItem(QStringLiteral("N15")));
    EXPECT_TRUE(shown);
  }

  QLineEdit* edit(const char* name) { return find<QLineEdit>(w_, QString::fromLatin1(name)); }
  QComboBox* combo(const char* name) { return find<QComboBox>(w_, QString::fromLatin1(name)); }
  QString label(const char* name) { return find<QLabel>(w_, QString::fromLatin1(name))->text(); }
  // Types named as amounts only: 500 (discount 9) and 1000 (discount 8).
  void thresholdTypes() {
    // Deleting every type also drops the count type that a new shop carries first; if it stayed,
    // the amount picker would choose nothing (see the discount-order test).
    exec(f.shop.db(), QStringLiteral("delete from 会员类型"));
    addType(f.shop, QStringLiteral("500"), 9);
    addType(f.shop, QStringLiteral("1000"), 8);
  }
  // Opens the drop-down of a list, which fills it, and picks `text` from it.
  void pick(const char* name, const QString& text) {
    combo(name)->showPopup();
    combo(name)->hidePopup();
    chooseItem(combo(name), text);
  }

  // Swipes a card: typed into the card field, then Enter.
  void swipe(const QString& card) {
    setText(edit("Edit2"), card);
    pressEnter(edit("Edit2"));
  }
  // The queued answer is consumed by the print question: false declines printing, true prints a
  // slip. Any other message, or a question left unasked, fails the check.
  void save(bool print = false) {
    f.dialogs().answer(print);
    clickNamed(w_, QStringLiteral("BitBtn4"));
    EXPECT_EQ(f.dialogs().pendingAnswers(), 0u) << "the print question was not asked";
    expectMessages(f.dialogs(), {});
    ASSERT_TRUE(f.dialogs().last());
    EXPECT_EQ(f.dialogs().last()->text, kSaved);
  }

  MainWindowFixture f;
  Tchongzhi* w_ = nullptr;
};

}  // namespace

// Runs one recharge of 100 with 80 received on each kind of card. Stored value: 50 + 100 = 150
// yuan. Count card: 3 + 100 = 103 uses, with discount 10 and both lists disabled.
TEST(Recharge, ChargesBothKindsOfCardAndTextsTheMember) {
  struct Case {
    const char* card;
    QString type, discount;  // shown after loading
    QString balanceLabel, amountLabel, unit;
    bool boxesEnabled;
    // One expected member row after the save; the count card keeps its own type and discount 10.
    std::vector<QVariantList> member;  // 会员类型, 折扣, 商品折扣, 卡内金额 after
    QString sms;
  };
  const std::vector<Case> cases = {
      {"A001",
       "金卡",
       "9",
       "卡内金额",
       "本次充值",
       "元",
       true,
       {{"金卡", 9.0, 9.0, 150.0}},
       "尊敬的张三卡号A001于2026-12-12充值100元。余额150元。现有积分7分。【快乐美发店】"},
      {"C001",
       "计次会员",
       "10",
       "卡内次数",
       "本次充次",
       "次",
       false,
       {{"计次会员", 10.0, 10.0, 103.0}},
       "尊敬的李四卡号C001于2026-12-12充值次数100次。剩余次数103次。现有积分2分。【快乐美发店】"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.card);
    Recharge s;
    FakeGateway gateway;
    // Connects the gateway so the recharge sends one text. Part 2 of the request is the member's
    // phone and part 3 is the message.
    textOnRecharge(s.f.shop, gateway);
    s.run([&](Tchongzhi& w) {
      EXPECT_EQ(w.windowTitle(), "会员充值/充次");
      // Before any card is read, the lists show their starting values: type "1", discount "10",
      // and the only salesperson.
      EXPECT_EQ(s.combo("ComboBox2")->currentText(), "1");
      EXPECT_EQ(s.combo("ComboBox3")->currentText(), "10");
      EXPECT_EQ(s.combo("ComboBox1")->currentText(), "小王");
      // The swipe is lower-cased, yet the rows checked after run carry the card as stored in upper
      // case.
      s.swipe(QString::fromLatin1(c.card).toLower());  // the card as swiped, letter case aside
      EXPECT_EQ(s.edit("Edit3")->text(), c.card[0] == 'A' ? "张三" : "李四");
      EXPECT_EQ(s.edit("Edit8")->text(), c.card[0] == 'A' ? "50" : "3");
      EXPECT_EQ(s.combo("ComboBox2")->currentText(), c.type);
      EXPECT_EQ(s.combo("ComboBox3")->currentText(), c.discount);
      EXPECT_EQ(s.combo("ComboBox2")->isEnabled(), c.boxesEnabled);
      EXPECT_EQ(s.combo("ComboBox3")->isEnabled(), c.boxesEnabled);
      EXPECT_EQ(s.label("LabelBalance"), c.balanceLabel);
      EXPECT_EQ(s.label("LabelAmount"), c.amountLabel);
      EXPECT_EQ(s.label("LabelAmountUnit"), c.unit);
      // Loading a card moves focus to the amount box; Enter there copies the amount into the
      // received box, and 80 then overrides it.
      EXPECT_TRUE(s.edit("Edit4")->hasFocus());
      typeText(s.edit("Edit4"), QStringLiteral("100"));
      pressEnter(s.edit("Edit4"));
      EXPECT_EQ(s.edit("Edit5")->text(), "100");
      setText(s.edit("Edit5"), QStringLiteral("80"));
      setText(s.edit("Edit6"), QStringLiteral("办卡活动"));
      s.save();
      // A successful save empties every entry box and the type list and returns focus to the card
      // box, ready for the next swipe.
      for (const char* e : {"Edit2", "Edit3", "Edit4", "Edit5", "Edit6", "Edit8", "Edit11"})
        EXPECT_EQ(s.edit(e)->text(), "") << e;
      EXPECT_EQ(s.combo("ComboBox2")->count(), 0);
      EXPECT_EQ(s.combo("ComboBox3")->currentText(), "");
      EXPECT_TRUE(s.edit("Edit2")->hasFocus());
    });
    const QString card = QString::fromLatin1(c.card);
    EXPECT_EQ(
        table(s.f.shop, "select 会员类型, 折扣, 商品折扣, 卡内金额 from 会员信息 where 会员卡号 = ?", {card}),
        c.member);
    EXPECT_EQ(table(s.f.shop,
                    "select 新卡, 会员卡号, 姓名, 日期, 充值金额, 经手人, 业务员, 实收金额, 时间, 备注 from "
                    "充值记录"),
              (std::vector<QVariantList>{{0LL, card, c.card[0] == 'A' ? "张三" : "李四", "2026-12-12", 100.0,
                                          "0001", "小王", 80.0, "10:30:00", "办卡活动"}}));
    EXPECT_EQ(table(s.f.shop, "select 优惠, 卡号, 金额, 日期, 类别, 经手人 from 收款记录"),
              (std::vector<QVariantList>{{0.0, card, 80.0, "2026-12-12", "充值", "0001"}}));
    ASSERT_EQ(gateway.requests.size(), 1u);
    EXPECT_EQ(gateway.requests[0].parts.value(2), c.card[0] == 'A' ? "13800000000" : "13700000000");
    EXPECT_EQ(gateway.requests[0].parts.value(3), c.sms);
  }
}

// The picker walks the types in order and stops at the first one that is not a number or is above
// the amount, keeping the last one passed. For example, 700 passes 500, stops at 1000 and yields
// 500, while 300 stops at once and yields nothing. An amount that is not a number also yields
// nothing.
TEST(Recharge, TheTypeChoiceByAmountReadsTypesAsThresholds) {
  const std::vector<TypeRow> thresholds = {{"500", "9"}, {"1000", "8"}};
  const std::vector<TypeRow> delivered = {{"计次会员", "10"}, {"500", "9"}, {"1000", "8"}};
  const std::vector<TypeRow> wordInside = {{"500", "9"}, {"VIP", "8.5"}, {"1000", "8"}};
  struct Case {
    const char* what;
    const std::vector<TypeRow>* types;
    QString amount;
    QString chosen;  // empty: nothing chosen
  };
  const std::vector<Case> cases = {
      {"above both", &thresholds, "1200", "1000"},
      {"between", &thresholds, "700", "500"},
      {"exactly the threshold", &thresholds, "500", "500"},
      {"below both", &thresholds, "300", ""},
      {"not a number", &thresholds, "1200.0.1", ""},
      {"empty", &thresholds, "", ""},
      {"count type read first ends the walk", &delivered, "1200", ""},
      {"a word stops the walk where it stands", &wordInside, "1200", "500"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto chosen = PickTypeByAmount(*c.types, c.amount);
    EXPECT_EQ(chosen ? chosen->type : QString(), c.chosen);
  }
}

// Types come highest discount first, and 1000 and 800, both at 8, keep the order they were added.
// The delivered count type at 10 leads the list.
TEST(Recharge, TypesAreReadByDiscountWithEqualDiscountsInTheirEntryOrder) {
  Shop shop;
  addType(shop, QStringLiteral("1000"), 8);
  addType(shop, QStringLiteral("500"), 9);
  addType(shop, QStringLiteral("800"), 8);
  QStringList order;
  for (const TypeRow& t : typesByDiscount(shop.db())) order << t.type + ":" + t.discount;
  EXPECT_EQ(order, QStringList({"计次会员:10", "500:9", "1000:8", "800:8"}));
  // The delivered count type comes first: on a normal shop nothing is chosen automatically.
  EXPECT_FALSE(PickTypeByAmount(typesByDiscount(shop.db()), QStringLiteral("5000")));
}

// Typing alone re-chooses the type as the amount changes. 300 is under both thresholds, so the
// member's own 金卡 stays. 700 gives 500/9 and 1200 gives 1000/8.
TEST(Recharge, TypingTheAmountChoosesTheTypeAndTheSaveKeepsIt) {
  Recharge s;
  s.thresholdTypes();
  s.run([&](Tchongzhi&) {
    s.swipe(QStringLiteral("A001"));
    typeText(s.edit("Edit4"), QStringLiteral("300"));
    EXPECT_EQ(s.combo("ComboBox2")->currentText(), "金卡");
    setText(s.edit("Edit4"), QStringLiteral("700"));
    EXPECT_EQ(s.combo("ComboBox2")->currentText(), "500");
    EXPECT_EQ(s.combo("ComboBox3")->currentText(), "9");
    setText(s.edit("Edit4"), QStringLiteral("1200"));
    EXPECT_EQ(s.combo("ComboBox2")->currentText(), "1000");
    EXPECT_EQ(s.combo("ComboBox3")->currentText(), "8");
    pressEnter(s.edit("Edit4"));
    s.save();
  });
  // The member takes type 1000 and discount 8 but keeps goods discount 9; the balance becomes 50 +
  // 1200 = 1250.
  EXPECT_EQ(
      table(s.f.shop, "select 会员类型, 折扣, 商品折扣, 卡内金额 from 会员信息 where 会员卡号 = 'A001'"),
      (std::vector<QVariantList>{{"1000", 8.0, 9.0, 1250.0}}));
}

// The amount typed with a third decimal chooses 1000/8; the operator then picks 500, which
// shows 9. The save writes the amount to the fen into its box, and the member gets the pair
// the window showed, never a type with another type's discount.
TEST(Recharge, TheSaveKeepsTheTypeAndDiscountTheOperatorChose) {
  Recharge s;
  s.thresholdTypes();
  s.run([&](Tchongzhi&) {
    s.swipe(QStringLiteral("A001"));
    typeText(s.edit("Edit4"), QStringLiteral("1200.005"));
    EXPECT_EQ(s.combo("ComboBox2")->currentText(), "1000");
    EXPECT_EQ(s.combo("ComboBox3")->currentText(), "8");
    pressEnter(s.edit("Edit4"));
    // Choosing 500 by hand replaces the discount that 1000 had brought in with 500's own 9. The
    // saved amount 1200.005 rounds to 1200.01, giving 50 + 1200.01 = 1250.01.
    s.pick("ComboBox2", QStringLiteral("500"));
    EXPECT_EQ(s.combo("ComboBox3")->currentText(), "9");
    s.save();
  });
  EXPECT_EQ(table(s.f.shop, "select 会员类型, 折扣, 卡内金额 from 会员信息 where 会员卡号 = 'A001'"),
            (std::vector<QVariantList>{{"500", 9.0, 1250.01}}));
  EXPECT_EQ(table(s.f.shop, "select 充值金额, 实收金额 from 充值记录"),
            (std::vector<QVariantList>{{1200.01, 1200.01}}));
}

// Card A loaded, then card B typed while another program holds the file: B's read fails, and
// nothing of A stays in the window to be written onto B. A save after the hold is refused
// until B is read.
TEST(Recharge, ACardThatCouldNotBeReadKeepsNothingOfThePreviousCardAndIsNotSaved) {
  Recharge s;
  addType(s.f.shop, QStringLiteral("VIP"), 7, 7);
  // A001 is given type VIP and discount 7 so that any value carried over into B001's window would
  // stand out.
  exec(s.f.shop.db(),
       QStringLiteral("update 会员信息 set 会员类型 = 'VIP', 折扣 = 7 where 会员卡号 = 'A001'"));
  addMember(s.f.shop, {"B001", "王五", "13600000000", "金卡", 20, 0, 9});
  // A snapshot of the whole database, compared at the end to prove the refused save wrote nothing
  // at all.
  const QStringList before = databaseState(s.f.shop.db());
  s.run([&](Tchongzhi&) {
    s.swipe(QStringLiteral("A001"));
    EXPECT_EQ(s.combo("ComboBox2")->currentText(), "VIP");
    {
      // The hold lasts only for this block, so it has ended before the window is checked and the
      // save is tried.
      OtherProgramLock lock(s.f.shop);
      s.f.dialogs().expectError(QStringLiteral("数据库正被其他程序使用，请稍后再试！"));
      s.swipe(QStringLiteral("B001"));
      expectMessages(s.f.dialogs(), {QStringLiteral("数据库正被其他程序使用，请稍后再试！")});
    }
    // The card box keeps the typed B001, but name, balance and the lists are emptied. Until B001
    // is read, the card counts as unread.
    EXPECT_EQ(s.edit("Edit2")->text(), "B001");
    for (const char* e : {"Edit3", "Edit8", "Edit11"}) EXPECT_EQ(s.edit(e)->text(), "") << e;
    EXPECT_EQ(s.combo("ComboBox2")->currentText(), "");
    EXPECT_EQ(s.combo("ComboBox3")->currentText(), "");
    setText(s.edit("Edit4"), QStringLiteral("10"));
    pressEnter(s.edit("Edit4"));
    // Entering an amount and a discount is not enough: the save still refuses the unread card and
    // sends focus back to the card box.
    s.pick("ComboBox3", QStringLiteral("9"));
    const QString refusal = kUnknown + QStringLiteral("或者点“模糊查找会员”后在列表中选择会员!");
    s.f.dialogs().expectError(refusal);
    clickNamed(s.w_, QStringLiteral("BitBtn4"));
    expectMessages(s.f.dialogs(), {refusal});
    EXPECT_TRUE(s.edit("Edit2")->hasFocus());
  });
  EXPECT_EQ(databaseState(s.f.shop.db()), before);
}

// 银卡 is added at 9.5. The type list leaves out 计次会员, and the discount list is the fixed run from
// 10 down to 5 in steps of 0.5, whatever types exist.
TEST(Recharge, TheListsOfferTypesWithoutCountCardsAndTheFixedDiscounts) {
  Recharge s;
  addType(s.f.shop, QStringLiteral("银卡"), 9.5);
  s.run([&](Tchongzhi&) {
    s.swipe(QStringLiteral("A001"));
    for (const char* name : {"ComboBox2", "ComboBox3"}) {
      s.combo(name)->showPopup();
      s.combo(name)->hidePopup();
    }
    QStringList types, discounts;
    for (int i = 0; i < s.combo("ComboBox2")->count(); ++i) types << s.combo("ComboBox2")->itemText(i);
    for (int i = 0; i < s.combo("ComboBox3")->count(); ++i) discounts << s.combo("ComboBox3")->itemText(i);
    EXPECT_EQ(types, QStringList({"金卡", "银卡"}));
    EXPECT_EQ(discounts, QStringList({"10", "9.5", "9", "8.5", "8", "7.5", "7", "6.5", "6", "5.5", "5"}));
    EXPECT_EQ(s.combo("ComboBox2")->currentText(), "金卡");  // the drop-down keeps what is shown
    // Choosing a type brings in that type's discount and moves focus to the discount list.
    chooseItem(s.combo("ComboBox2"), QStringLiteral("银卡"));
    EXPECT_EQ(s.combo("ComboBox3")->currentText(), "9.5");
    EXPECT_TRUE(s.combo("ComboBox3")->hasFocus());
  });
}

TEST(Recharge, RefusesALostOrUnknownCardWhenLoading) {
  struct Case {
    QString card;
    QString message;
  };
  for (const Case& c : std::vector<Case>{{"L001", kLost}, {"Z999", kUnknown}}) {
    SCOPED_TRACE(c.card.toStdString());
    Recharge s;
    // L001 is recorded as lost, replacing A001.
    loseCard(s.f.shop, QStringLiteral("L001"), QStringLiteral("A001"));
    s.run([&](Tchongzhi&) {
      // A001 is loaded first so that the check can show a refused card clears everything loaded
      // before, including the card box itself.
      s.swipe(QStringLiteral("A001"));
      s.f.dialogs().expectError(c.message);
      s.swipe(c.card);
      expectMessages(s.f.dialogs(), {c.message});
      for (const char* e : {"Edit2", "Edit3", "Edit4", "Edit8", "Edit11"})
        EXPECT_EQ(s.edit(e)->text(), "") << e;
      EXPECT_EQ(s.combo("ComboBox2")->currentText(), "");
      EXPECT_TRUE(s.edit("Edit2")->hasFocus());
    });
  }
}

// The card is loaded, then changed underneath before the save, so the refusal comes from the save
// reading the card again, not from the load.
TEST(Recharge, ACardDeletedOrLostSinceItWasLoadedIsRefusedAndNothingIsWritten) {
  struct Case {
    const char* what;
    const char* sql;
    QString message;
  };
  for (const Case& c : std::vector<Case>{
           {"deleted", "delete from 会员信息 where 会员卡号 = 'A001'", kUnknown},
           {"replaced", "insert into 挂失记录 (旧卡号, 新卡号) values ('A001', 'A002')", kLost},
       }) {
    SCOPED_TRACE(c.what);
    Recharge s;
    s.run([&](Tchongzhi&) {
      s.swipe(QStringLiteral("A001"));
      typeText(s.edit("Edit4"), QStringLiteral("100"));
      pressEnter(s.edit("Edit4"));
      exec(s.f.shop.db(), QString::fromUtf8(c.sql));
      s.f.dialogs().expectError(c.message);
      clickNamed(s.w_, QStringLiteral("BitBtn4"));
      expectMessages(s.f.dialogs(), {c.message});
      EXPECT_EQ(s.edit("Edit2")->text(), "");
    });
    EXPECT_EQ(count(s.f.shop, "充值记录"), 0);
    EXPECT_EQ(count(s.f.shop, "收款记录"), 0);
    // The total shows the credit did not land. After the delete only C001's 3 remains; after the
    // replacement it is still 50 + 3 = 53.
    EXPECT_EQ(value(s.f.shop.db(), "select sum(卡内金额) from 会员信息").toDouble(),
              c.what[0] == 'd' ? 3 : 53);
  }
}

// A card made a count card (or the reverse) since it was loaded: the amount typed is in the
// unit of the kind loaded, so the save is refused and the window keeps what was typed.
TEST(Recharge, ACardThatChangedKindSinceItWasLoadedIsRefusedKeepingTheInput) {
  struct Case {
    const char* card;
    const char* typeNow;
    QString message;
  };
  for (const Case& c : std::vector<Case>{
           {"A001", "计次会员", "会员卡号“A001”的会员类型已经改为“计次会员”，没有保存！请重新读卡后再操作。"},
           {"C001", "金卡", "会员卡号“C001”的会员类型已经改为“金卡”，没有保存！请重新读卡后再操作。"},
       }) {
    SCOPED_TRACE(c.card);
    Recharge s;
    s.run([&](Tchongzhi&) {
      s.swipe(QString::fromLatin1(c.card));
      typeText(s.edit("Edit4"), QStringLiteral("100"));
      pressEnter(s.edit("Edit4"));
      exec(s.f.shop.db(), "update 会员信息 set 会员类型 = ? where 会员卡号 = ?",
           {QString::fromUtf8(c.typeNow), QString::fromLatin1(c.card)});
      s.f.dialogs().expectError(c.message);
      clickNamed(s.w_, QStringLiteral("BitBtn4"));
      expectMessages(s.f.dialogs(), {c.message});
      // Unlike the deleted or lost case, which empties the card box, this refusal leaves both the
      // card and the typed amount in place.
      EXPECT_EQ(s.edit("Edit2")->text(), c.card);
      EXPECT_EQ(s.edit("Edit4")->text(), "100");
    });
    EXPECT_EQ(count(s.f.shop, "充值记录"), 0);
    EXPECT_EQ(count(s.f.shop, "收款记录"), 0);
    EXPECT_EQ(value(s.f.shop.db(), "select sum(卡内金额) from 会员信息").toDouble(), 53);
  }
}

// Each case starts from a loaded card (or none), amount 100 and cash 100, then breaks exactly one
// input. The expected focus names the control the operator must correct.
TEST(Recharge, RefusesWhatTheSaveChecksAndWritesNothing) {
  struct Case {
    const char* what;
    QString card;
    std::function<void(Recharge&)> arrange;
    QString message;
    const char* focus;
  };
  const std::vector<Case> cases = {
      {"no card", "", [](Recharge&) {}, kUnknown + "或者点“模糊查找会员”后在列表中选择会员!", "Edit2"},
      {"no discount", "A001", [](Recharge& s) { s.combo("ComboBox3")->setEditText(" "); },
       "请您为该会员选择一个消费时候享受的折扣！没有折扣请选“10”。", "ComboBox3"},
      {"discount above 10", "A001", [](Recharge& s) { s.combo("ComboBox3")->setEditText("12"); },
       "前台营业折扣必须大于0或者小于等于10！", "ComboBox3"},
      {"discount no number", "A001", [](Recharge& s) { s.combo("ComboBox3")->setEditText("八折"); },
       "前台营业折扣必须大于0或者小于等于10！", "ComboBox3"},
      {"no amount", "A001", [](Recharge& s) { s.edit("Edit4")->clear(); }, "请您输入本次充值金额！", "Edit4"},
      {"amount no number", "A001", [](Recharge& s) { s.edit("Edit4")->setText("1.0.0"); },
       "请您输入本次充值金额！", "Edit4"},
      {"no uses", "C001", [](Recharge& s) { s.edit("Edit4")->clear(); }, "请您输入本次充值次数！", "Edit4"},
      {"no cash", "A001", [](Recharge& s) { s.edit("Edit5")->clear(); }, "请您输入实际收款金额！", "Edit5"},
      {"cash no number", "A001", [](Recharge& s) { s.edit("Edit5")->setText("5-"); },
       "请您输入实际收款金额！", "Edit5"},
      // The list leaves 计次会员 out; typed, it would read the member's yuan as uses.
      {"count type typed", "A001", [](Recharge& s) { s.combo("ComboBox2")->setEditText("计次会员"); },
       "储值的会员类型不能选择“计次会员”！请重新选择", "ComboBox2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Recharge s;
    s.run([&](Tchongzhi&) {
      if (!c.card.isEmpty()) s.swipe(c.card);
      s.edit("Edit4")->setText(QStringLiteral("100"));
      s.edit("Edit5")->setText(QStringLiteral("100"));
      c.arrange(s);
      s.f.dialogs().expectError(c.message);
      clickNamed(s.w_, QStringLiteral("BitBtn4"));
      expectMessages(s.f.dialogs(), {c.message});
      EXPECT_TRUE(findControl(s.w_, QString::fromLatin1(c.focus))->hasFocus());
    });
    EXPECT_EQ(count(s.f.shop, "充值记录"), 0);
    EXPECT_EQ(count(s.f.shop, "收款记录"), 0);
    EXPECT_EQ(value(s.f.shop.db(), "select sum(卡内金额) from 会员信息").toDouble(), 53);
  }
}

// No lower bound applies: 50 - 20 leaves 30 on the card. The received box, filled from the amount
// on Enter, records a payment of -20.
TEST(Recharge, NegativeAmountsAreAccepted) {
  Recharge s;
  s.run([&](Tchongzhi&) {
    s.swipe(QStringLiteral("A001"));
    typeText(s.edit("Edit4"), QStringLiteral("-20"));
    pressEnter(s.edit("Edit4"));
    s.save();
  });
  EXPECT_EQ(value(s.f.shop.db(), "select 卡内金额 from 会员信息 where 会员卡号 = 'A001'").toDouble(), 30);
  EXPECT_EQ(value(s.f.shop.db(), "select 金额 from 收款记录").toDouble(), -20);
}

TEST(Recharge, TheFinderOffersEveryMemberSharingAPhoneAndLoadsThePickedOne) {
  Recharge s;
  // B002 shares A001's phone, and B%1 has a percent sign in its card number for the literal-match
  // check.
  addMember(s.f.shop, {"B002", "王五", "13800000000"});
  addMember(s.f.shop, {"B%1", "赵六", "139"});
  s.run([&](Tchongzhi& w) {
    auto* finder = find<QGroupBox>(&w, "GroupBox2");
    EXPECT_FALSE(finder->isVisible());
    s.swipe(QStringLiteral("A001"));
    // Opening the finder drops the card already loaded and puts focus in the search box.
    clickNamed(&w, QStringLiteral("SpeedButton2"));
    EXPECT_TRUE(finder->isVisible());
    EXPECT_EQ(s.edit("Edit2")->text(), "");
    EXPECT_EQ(s.edit("Edit8")->text(), "");
    EXPECT_TRUE(s.edit("Edit7")->hasFocus());
    DataGrid* grid = w.finderGrid();
    // Matches anywhere in the phone: both 13800000000 members contain "3800", while 137… and 139
    // do not.
    typeText(s.edit("Edit7"), QStringLiteral("3800"));
    EXPECT_EQ(gridColumn(grid, "会员卡号"), QStringList({"A001", "B002"}));
    setText(s.edit("Edit7"), QStringLiteral("%"));  // taken as written, not as a pattern
    EXPECT_EQ(gridColumn(grid, "会员卡号"), QStringList({"B%1"}));
    setText(s.edit("Edit7"), QStringLiteral("13800000000"));
    pressEnter(s.edit("Edit7"));
    EXPECT_TRUE(grid->view()->hasFocus());
    // Row 1 is the second match, B002. Enter on the grid loads it, closes the finder and moves on
    // to the amount.
    grid->setCurrentRow(1);
    pressEnter(grid->view());
    EXPECT_FALSE(finder->isVisible());
    EXPECT_EQ(s.edit("Edit2")->text(), "B002");
    EXPECT_EQ(s.edit("Edit3")->text(), "王五");
    EXPECT_TRUE(s.edit("Edit4")->hasFocus());
  });
}

// Operator 0001 may change the date and 0002 may not. Both the recharge row and the payment row
// carry the date the picker held, together with the operator.
TEST(Recharge, OnlyTheAdministratorMayChangeTheDateAndTheRowsCarryIt) {
  for (const QString& op : {QStringLiteral("0001"), QStringLiteral("0002")}) {
    Recharge s(op);
    s.run([&](Tchongzhi& w) {
      auto* date = find<QDateEdit>(&w, "DateTimePicker1");
      EXPECT_EQ(date->isEnabled(), op == "0001");
      if (date->isEnabled()) setDate(date, QDate(2026, 11, 30));
      s.swipe(QStringLiteral("A001"));
      typeText(s.edit("Edit4"), QStringLiteral("10"));
      pressEnter(s.edit("Edit4"));
      s.save();
    });
    const QString day = op == "0001" ? "2026-11-30" : "2026-12-12";
    EXPECT_EQ(table(s.f.shop, "select 日期, 经手人 from 充值记录"), (std::vector<QVariantList>{{day, op}}));
    EXPECT_EQ(table(s.f.shop, "select 日期, 经手人 from 收款记录"), (std::vector<QVariantList>{{day, op}}));
  }
}

TEST(Recharge, PrintsTheRechargeReceipt) {
  struct Case {
    const char* width;
    double paper;
  };
  // The width setting becomes the slip's paper width. The exact line list is compared only for 58,
  // with empty lines removed, but the PDF must contain every line at both widths.
  for (const Case& c : std::vector<Case>{{"58", 58}, {"120", 120}}) {
    SCOPED_TRACE(c.width);
    Recharge s;
    s.f.shop.setting(QStringLiteral("宽度"), QString::fromLatin1(c.width));
    s.f.shop.setting(QStringLiteral("店铺名称"), QStringLiteral("快乐美发店"));
    s.run([&](Tchongzhi&) {
      s.swipe(QStringLiteral("A001"));
      typeText(s.edit("Edit4"), QStringLiteral("100"));
      pressEnter(s.edit("Edit4"));
      setText(s.edit("Edit5"), QStringLiteral("80"));
      s.save(true);
    });
    ASSERT_EQ(s.f.shop.printer().jobs().size(), 1u);
    EXPECT_EQ(s.f.shop.printer().job(0).report.paperWidth(), c.paper);
    // The slip figures follow the first test's recharge: 50 before, 100 added, 80 received, 150
    // after.
    const QStringList expected = {"快乐美发店",         "会员卡充值/充次凭证", "日期：2026-12-12",
                                  "卡号：A001",         "姓名：张三",          "会员类型：金卡",
                                  "原有金额/次数：50",  "本次充值/充次：100",  "实收金额：80",
                                  "卡内余额/次数：150", "谢谢惠顾！"};
    QStringList printed = s.f.shop.printer().texts(0);
    printed.removeAll(QString());
    if (c.paper == 58) {
      EXPECT_EQ(printed, expected);
    }
    const QString pdf = s.f.shop.path(QStringLiteral("slip.pdf"));
    ASSERT_TRUE(s.f.shop.printer().pdf(0, pdf));
    const QString text = pdfText(pdf);
    for (const QString& t : expected) EXPECT_TRUE(text.contains(t)) << t.toStdString();
  }
}

TEST(Recharge, AFigureBeyondTheBoundIsRefusedAndNothingIsWritten) {
  struct Field {
    const char* card;
    const char* edit;
    QString message;
  };
  const std::vector<Field> fields = {{"A001", "Edit4", "请您输入本次充值金额！"},
                                     {"C001", "Edit4", "请您输入本次充值次数！"},
                                     {"A001", "Edit5", "请您输入实际收款金额！"}};
  std::vector<std::pair<std::string, std::function<void(Recharge&)>>> cases;
  // Each case pairs a field with one hostile figure; the first two differ only in whether the box
  // holds money or uses.
  for (const Field& f : fields)
    for (const HostileNumber& n : hostileNumbers())
      cases.emplace_back(std::string(f.card) + " " + f.edit + " " + n.what, [f, n](Recharge& s) {
        s.swipe(QString::fromLatin1(f.card));
        s.edit("Edit4")->setText(QStringLiteral("10"));
        s.edit("Edit5")->setText(QStringLiteral("10"));
        // The refused figure stays in its box so the operator can see it.
        s.edit(f.edit)->setText(n.text);  // pasted: the key filter lets digits through
        s.f.dialogs().expectError(f.message);
        clickNamed(s.w_, QStringLiteral("BitBtn4"));
        expectMessages(s.f.dialogs(), {f.message});
        EXPECT_EQ(s.edit(f.edit)->text(), n.text);
      });
  // Each figure in range, but the balance they make is not.
  cases.emplace_back("balance beyond the bound", [](Recharge& s) {
    // Each figure passes alone, but 8999999999999 + 8999999999999 would exceed the bound. The
    // balance is restored to 50 so that the total check still finds 53.
    exec(s.f.shop.db(), "update 会员信息 set 卡内金额 = 8999999999999 where 会员卡号 = 'A001'");
    s.swipe(QStringLiteral("A001"));
    s.edit("Edit4")->setText(QStringLiteral("8999999999999"));
    s.edit("Edit5")->setText(QStringLiteral("10"));
    s.f.dialogs().expectError(QStringLiteral("数值超出范围，没有保存！"));
    clickNamed(s.w_, QStringLiteral("BitBtn4"));
    expectMessages(s.f.dialogs(), {"数值超出范围，没有保存！"});
    exec(s.f.shop.db(), "update 会员信息 set 卡内金额 = 50 where 会员卡号 = 'A001'");
  });
  // Every case gets a fresh shop and window, so one refusal cannot affect the next.
  for (const auto& [what, operate] : cases) {
    SCOPED_TRACE(what);
    Recharge s;
    s.run([&](Tchongzhi&) { operate(s); });
    EXPECT_EQ(count(s.f.shop, "充值记录"), 0);
    EXPECT_EQ(count(s.f.shop, "收款记录"), 0);
    EXPECT_EQ(value(s.f.shop.db(), "select sum(卡内金额) from 会员信息").toDouble(), 53);
  }
}

TEST(Recharge, MoneyIsTakenToTheFenAndStoredPrintedAndTextedAsOneFigure) {
  struct Case {
    const char* card;
    QString amount, received;
    double stored, cash, balance;
    QStringList printed;
    QString sms;
  };
  // Money is rounded to the fen before it is stored, printed and texted. For example, 10.005
  // becomes 10.01 and 9.995 becomes 10, giving 50 + 10.01 = 60.01. The slip prints 10 with no
  // decimals.
  const std::vector<Case> cases = {
      {"A001",
       "10.005",
       "9.995",
       10.01,
       10.0,
       60.01,
       {"本次充值/充次：10.01", "实收金额：10", "卡内余额/次数：60.01"},
       "尊敬的张三卡号A001于2026-12-12充值10.01元。余额60.01元。现有积分7分。【快乐美发店】"},
      // Uses are no money: they keep their decimals.
      {"C001",
       "1.125",
       "20.004",
       1.125,
       20.0,
       4.125,
       {"本次充值/充次：1.125", "实收金额：20", "卡内余额/次数：4.125"},
       "尊敬的李四卡号C001于2026-12-12充值次数1.125次。剩余次数4.125次。现有积分2分。【快乐美发店】"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.card);
    Recharge s;
    FakeGateway gateway;
    textOnRecharge(s.f.shop, gateway);
    s.run([&](Tchongzhi&) {
      s.swipe(QString::fromLatin1(c.card));
      setText(s.edit("Edit4"), c.amount);
      setText(s.edit("Edit5"), c.received);
      s.save(true);
    });
    const QString card = QString::fromLatin1(c.card);
    EXPECT_EQ(value(s.f.shop.db(), "select 卡内金额 from 会员信息 where 会员卡号 = ?", {card}).toDouble(),
              c.balance);
    EXPECT_EQ(table(s.f.shop, "select 充值金额, 实收金额 from 充值记录"),
              (std::vector<QVariantList>{{c.stored, c.cash}}));
    EXPECT_EQ(table(s.f.shop, "select 金额 from 收款记录"), (std::vector<QVariantList>{{c.cash}}));
    ASSERT_EQ(s.f.shop.printer().jobs().size(), 1u);
    const QStringList printed = s.f.shop.printer().texts(0);
    for (const QString& t : c.printed) EXPECT_TRUE(printed.contains(t)) << t.toStdString();
    ASSERT_EQ(gateway.requests.size(), 1u);
    EXPECT_EQ(gateway.requests[0].parts.value(3), c.sms);
  }
}
