/*
 * Drives the new-member card issue window the way an operator does, through the main window
 * fixture, and checks both the widgets and the rows a save leaves in 会员信息, 收款记录, 充值记录 and 流水记录.
 * Each test builds a fresh Issue, which seeds the 金卡 type and the salesperson 小王 and sets the
 * dialog stub strict. It then opens the window from the menu; open must come before edit, combo,
 * fill or save, because those look the form up in the app by object name. Dialog answers, expected
 * errors and onExec handlers are queued on the stub before the click that brings them up. Message
 * texts, receipts and gateway requests are compared whole.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <functional>

#include "cardhelpers.h"
#include "core/sql.h"
#include "members/cards.h"
#include "members/chongzhifrm.h"
#include "members/xinhuiyuanfrm.h"
#include "members/xinkafafangfrm.h"
#include "members/xuankahaofrm.h"
#include "platform/datagrid.h"
#include "platform/report.h"
#include "shell/printslip.h"
#include "support/dbstate.h"
#include "support/drivers.h"
#include "support/hostilenumbers.h"
#include "support/mainwindowfixture.h"

using namespace yl;
using namespace yl::test;
using namespace yl::test::cards;

namespace {

// The card issue opened from the main menu, as the operator finds it.
struct Issue {
  // Every test starts from the same seed: type 金卡 with business discount 8 and goods discount 9,
  // plus one salesperson. op is the logged-in operator, and it decides whether the date picker is
  // enabled.
  explicit Issue(const QString& op = QStringLiteral("0001")) : f(op) {
    addType(f.shop, QStringLiteral("金卡"), 8, 9);
    addSalesperson(f.shop, QStringLiteral("小王"));
    f.dialogs().setStrict(true);
  }

  // Opens the window through menu item N30 and makes it the active window, so that focus checks
  // and key presses reach it. edit and combo later fetch form<Txinkafafang>() again rather than
  // keeping this reference.
  Txinkafafang& open() {
    EXPECT_TRUE(f.clickItem(QStringLiteral("N30")));
    Txinkafafang& w = f.app().form<Txinkafafang>();
    EXPECT_TRUE(w.isVisible());
    QApplication::setActiveWindow(&w);
    return w;
  }
  // Finds a field by object name on each call, so no widget pointer is held across a test.
  QLineEdit* edit(const char* name) {
    return find<QLineEdit>(&f.app().form<Txinkafafang>(), QString::fromLatin1(name));
  }
  QComboBox* combo(const char* name) {
    return find<QComboBox>(&f.app().form<Txinkafafang>(), QString::fromLatin1(name));
  }

  // Fills the fields as finished typing, without leaving any of them (so only the save checks).
  void fill(const QString& card, const QString& name, const QString& phone, const QString& charge,
            const QString& received, const QString& referrer = QString()) {
    // Fields by role: Edit6 is the card, Edit1 the name, Edit3 the phone, Edit4 the first charge,
    // Edit5 the cash received and Edit12 the referrer. An empty referrer also clears one typed
    // earlier.
    edit("Edit6")->setText(card);
    edit("Edit1")->setText(name);
    edit("Edit3")->setText(phone);
    edit("Edit4")->setText(charge);
    edit("Edit5")->setText(received);
    edit("Edit12")->setText(referrer);
  }
  // Queues the answer to the print question before clicking save. pendingAnswers returns to zero
  // only if the save used that answer, so a save stopped by a check fails here. print true leads
  // to one printer job, false to none.
  void save(bool print = false) {
    f.dialogs().answer(print);
    clickNamed(&f.app().form<Txinkafafang>(), QStringLiteral("BitBtn1"));
    EXPECT_EQ(f.dialogs().pendingAnswers(), 0u) << "the print question was not asked";
  }

  MainWindowFixture f;
};

// The save ended with its question and no message box.
void expectSaved(Issue& s) {
  // No message box may have appeared, and the last dialog call must be the yes/no print question.
  // A save that stopped on a check ends with a 提示 box instead, so it fails here.
  expectMessages(s.f.dialogs(), {});
  const DialogCall* last = s.f.dialogs().last();
  ASSERT_TRUE(last);
  EXPECT_EQ(last->kind, "yesNo");
  EXPECT_EQ(last->title, "询问");
  EXPECT_EQ(last->text, "新增会员保存成功！打印小票吗？点“是”打印；点“否”不打印！");
}

}  // namespace

// On show, the type box starts on 计次会员, the first of its two entries, with discount 10 and the
// labels for uses. The salesperson box starts on the seeded 小王 and focus starts in the card field.
TEST(CardIssue, ShowPreparesTheFormFromTheFirstTypeAndTheTypeChoiceFollows) {
  Issue s;
  Txinkafafang& w = s.open();
  EXPECT_EQ(w.windowTitle(), "新增会员");
  EXPECT_FALSE(w.isModal());
  EXPECT_EQ(s.combo("ComboBox2")->currentText(), "计次会员");
  EXPECT_EQ(s.combo("ComboBox2")->count(), 2);
  EXPECT_EQ(s.edit("Edit11")->text(), "10");
  EXPECT_EQ(find<QLabel>(&w, "LabelCharge")->text(), "*首次充次");
  EXPECT_EQ(find<QLabel>(&w, "LabelUnit")->text(), "次");
  EXPECT_EQ(s.combo("ComboBox1")->currentText(), "小王");
  EXPECT_EQ(find<QDateEdit>(&w, "DateTimePicker1")->date(), QDate(2026, 12, 12));
  EXPECT_TRUE(find<QDateEdit>(&w, "DateTimePicker1")->isEnabled());
  EXPECT_TRUE(s.edit("Edit6")->hasFocus());

  // Choosing 金卡 copies its seeded 8 and 9 into Edit11 and Edit13 and switches both labels to money
  // wording.
  chooseItem(s.combo("ComboBox2"), QStringLiteral("金卡"));
  EXPECT_EQ(s.edit("Edit11")->text(), "8");
  EXPECT_EQ(s.edit("Edit13")->text(), "9");
  EXPECT_TRUE(s.edit("Edit11")->hasFocus());  // leaving the type box sets the charge's unit
  EXPECT_EQ(find<QLabel>(&w, "LabelCharge")->text(), "*首次充值");
  EXPECT_EQ(find<QLabel>(&w, "LabelUnit")->text(), "元");

  // Leaving the first charge copies it into the cash received; letters are not taken.
  setText(s.edit("Edit4"), QStringLiteral("2a00"));
  // Enter leaves Edit4: the letter in 2a00 is dropped, so the cash field Edit5 receives 200.
  pressEnter(s.edit("Edit4"));
  EXPECT_EQ(s.edit("Edit5")->text(), "200");

  // The address list holds what members have, fresh at each drop-down.
  addMember(s.f.shop, {"X1", "甲", "1", "金卡"});
  exec(s.f.shop.db(), QStringLiteral("update 会员信息 set 地址 = '东街1号'"));
  s.combo("ComboBox4")->showPopup();
  s.combo("ComboBox4")->hidePopup();
  EXPECT_EQ(s.combo("ComboBox4")->count(), 1);
  EXPECT_EQ(s.combo("ComboBox4")->itemText(0), "东街1号");
}

// Operator 0002 gets the date picker disabled, whereas the default operator 0001 used by the other
// tests gets it enabled.
TEST(CardIssue, OnlyTheAdministratorMayChangeTheDate) {
  Issue s(QStringLiteral("0002"));
  Txinkafafang& w = s.open();
  EXPECT_FALSE(find<QDateEdit>(&w, "DateTimePicker1")->isEnabled());
}

// Worked case: R001 starts with 5 points and the referral adds 10, giving 15. The charge of 100
// becomes the balance, while the 80 actually received is what 收款记录 and 实收金额 record.
TEST(CardIssue, IssuesAStoredValueCardWithAReferrerAndAWholeDiscount) {
  Issue s;
  addMember(s.f.shop, {"R001", "老会员", "13900000000", "金卡", 0, 5});
  s.open();
  chooseItem(s.combo("ComboBox2"), QStringLiteral("金卡"));
  s.fill(QStringLiteral("A001"), QStringLiteral("张三"), QStringLiteral("13800000000"), QStringLiteral("100"),
         QStringLiteral("80"), QStringLiteral("R001"));
  // The surrounding spaces are expected to be trimmed from 身份证号 when it is stored.
  s.edit("Edit2")->setText(QStringLiteral(" 110101 "));
  s.combo("ComboBox4")->setEditText(QStringLiteral("西街2号"));
  s.edit("Edit7")->setText(QStringLiteral("Ab1"));
  s.edit("Edit8")->setText(QStringLiteral("Ab1"));
  s.save();
  expectSaved(s);

  EXPECT_EQ(table(s.f.shop,
                  "select 地址, 会员类型, 折扣, 商品折扣, 密码, 会员姓名, 身份证号, 联系电话, 卡内金额, "
                  "起用日期, 介绍人, 积分 "
                  "from 会员信息 where 会员卡号 = 'A001'"),
            (std::vector<QVariantList>{{"西街2号", "金卡", 8.0, 9.0, "Ab1", "张三", "110101", "13800000000",
                                        100.0, "2026-12-12", "R001", 0.0}}));
  // Only the cash taken, 80, is booked in 收款记录, under the category 充值. The charged 100 appears
  // only as the balance and as 充值金额.
  EXPECT_EQ(
      table(s.f.shop, "select 优惠, 卡号, 姓名, 金额, 日期, 时间, 类别, 经手人 from 收款记录"),
      (std::vector<QVariantList>{{0.0, "A001", "张三", 80.0, "2026-12-12", "10:30:00", "充值", "0001"}}));
  // 新卡 is 1 for the first charge of a newly issued card, and 备注 stays null. 业务员 comes from the
  // salesperson box.
  EXPECT_EQ(table(s.f.shop,
                  "select 新卡, 会员卡号, 姓名, 日期, 充值金额, 经手人, 业务员, 实收金额, 时间, 备注 is null "
                  "from 充值记录"),
            (std::vector<QVariantList>{
                {1LL, "A001", "张三", "2026-12-12", 100.0, "0001", "小王", 80.0, "10:30:00", 1LL}}));
  EXPECT_EQ(value(s.f.shop.db(), "select 积分 from 会员信息 where 会员卡号 = 'R001'").toDouble(), 15);
  // The reward is journaled against the referrer, not the new card, and its note names the new
  // card number.
  EXPECT_EQ(table(s.f.shop,
                  "select 会员卡号, 会员姓名, 增减积分, 增减原因, 备注, 日期, 时间, 经手人 from 流水记录"),
            (std::vector<QVariantList>{{"R001", "老会员", 10.0, "介绍会员", "介绍会员A001，奖励积分。",
                                        "2026-12-12", "10:30:00", "0001"}}));

  // Cleared for the next card; the choices that repeat stay.
  for (const char* e : {"Edit1", "Edit2", "Edit3", "Edit4", "Edit5", "Edit6", "Edit7", "Edit8", "Edit12"})
    EXPECT_EQ(s.edit(e)->text(), "") << e;
  // The type, its discount and the address carry over to the next card, while every edit listed
  // above is emptied and focus returns to the card field. save() answered no, so the printer has
  // no job.
  EXPECT_EQ(s.combo("ComboBox2")->currentText(), "金卡");
  EXPECT_EQ(s.edit("Edit11")->text(), "8");
  EXPECT_EQ(s.combo("ComboBox4")->currentText(), "西街2号");
  EXPECT_TRUE(s.edit("Edit6")->hasFocus());
  EXPECT_TRUE(s.f.shop.printer().jobs().empty());
}

// A phone number in the referrer field is looked up among the members. A single match is taken
// without asking. Several matches open the Txuankahao picker, where a click chooses that row and
// closing it without a click falls back to R1, the first listed.
TEST(CardIssue, AReferrerPhoneBecomesTheCardOfItsMemberOrOfTheOnePicked) {
  struct Case {
    const char* what;
    std::vector<Member> members;
    int clickRow;  // -1: the picker is closed without a click; -2: no picker expected
    QString referrer;
  };
  const std::vector<Case> cases = {
      {"one member", {{"R1", "甲", "139"}}, -2, "R1"},
      {"two members, second clicked", {{"R1", "甲", "139"}, {"R2", "乙", "139"}}, 1, "R2"},
      {"two members, closed without a click", {{"R1", "甲", "139"}, {"R2", "乙", "139"}}, -1, "R1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Issue s;
    for (const Member& m : c.members) addMember(s.f.shop, m);
    bool picked = false;
    // The handler checks both candidates are listed, then clicks the first visible column of the
    // wanted row. Hidden leading columns are skipped so that the click lands on a real cell.
    s.f.dialogs().onExec<Txuankahao>([&](Txuankahao& d) {
      picked = true;
      EXPECT_EQ(d.windowTitle(), "请选择介绍人卡号");
      EXPECT_EQ(gridColumn(d.DBGrid1(), "会员卡号"), QStringList({"R1", "R2"}));
      if (c.clickRow < 0) return;
      QTableView* view = d.DBGrid1()->view();
      int column = 0;
      while (view->isColumnHidden(column)) ++column;
      QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                        view->visualRect(view->model()->index(c.clickRow, column)).center());
      EXPECT_EQ(d.result(), QDialog::Accepted);
    });
    s.open();
    s.fill(QStringLiteral("A001"), QStringLiteral("张三"), QString(), QStringLiteral("100"),
           QStringLiteral("100"), QStringLiteral("139"));
    s.save();
    // The picker must open only in the two-member cases; clickRow -2 marks the single match, where
    // no picker is expected.
    EXPECT_EQ(picked, c.clickRow != -2);
    EXPECT_EQ(value(s.f.shop.db(), "select 介绍人 from 会员信息 where 会员卡号 = 'A001'").toString(),
              c.referrer);
    // Whatever the route, the chosen referrer gets one 10-point journal row and its points rise
    // from 0 to 10.
    EXPECT_EQ(table(s.f.shop, "select 会员卡号, 增减积分 from 流水记录"),
              (std::vector<QVariantList>{{c.referrer, 10.0}}));
    EXPECT_EQ(value(s.f.shop.db(), "select 积分 from 会员信息 where 会员卡号 = ?", {c.referrer}).toDouble(),
              10);
  }
}

// The reward is read from 贡献积分 in 会员参数. The seeded value gives 10, a missing row or a null value
// gives 0 but still writes a journal row, and 2.5 is taken as it is. The lower-case r1 still finds
// R1, so the referrer lookup ignores letter case.
TEST(CardIssue, TheReferralRewardIsNothingWithoutPointsSettings) {
  struct Case {
    const char* what;
    const char* sql;
    double points;
  };
  for (const Case& c : std::vector<Case>{{"delivered", "select 1", 10},
                                         {"no row", "delete from 会员参数", 0},
                                         {"empty value", "update 会员参数 set 贡献积分 = NULL", 0},
                                         {"changed", "update 会员参数 set 贡献积分 = 2.5", 2.5}}) {
    SCOPED_TRACE(c.what);
    Issue s;
    addMember(s.f.shop, {"R1", "甲", "139"});
    // select 1 leaves the seeded settings untouched for the delivered case.
    exec(s.f.shop.db(), QString::fromUtf8(c.sql));
    s.open();
    s.fill(QStringLiteral("A001"), QStringLiteral("张三"), QString(), QStringLiteral("1"),
           QStringLiteral("1"), QStringLiteral("r1"));
    s.save();
    EXPECT_EQ(table(s.f.shop, "select 会员卡号, 增减积分 from 流水记录"),
              (std::vector<QVariantList>{{"R1", c.points}}));
    EXPECT_EQ(value(s.f.shop.db(), "select 积分 from 会员信息 where 会员卡号 = 'R1'").toDouble(), c.points);
  }
}

// A count card ignores the 3 and 5 typed into the discount fields and stores 10 for both. The
// balance holds the 10 uses while 300 is the cash received. The rows carry the back-dated day from
// the picker, but the text message names the fixture's current day.
TEST(CardIssue, ACountCardIsSavedWithoutDiscountsOnTheBackDatedDayAndTextedInUsesWithToday) {
  Issue s;
  FakeGateway gateway;
  textOnRecharge(s.f.shop, gateway, QStringLiteral("8888"));
  Txinkafafang& w = s.open();
  chooseItem(s.combo("ComboBox2"), QStringLiteral("计次会员"));
  s.fill(QStringLiteral("C001"), QStringLiteral("李四"), QStringLiteral("13700000000"), QStringLiteral("10"),
         QStringLiteral("300"));
  s.edit("Edit11")->setText(QStringLiteral("3"));
  s.edit("Edit13")->setText(QStringLiteral("5"));
  setDate(find<QDateEdit>(&w, "DateTimePicker1"), QDate(2026, 12, 1));
  s.save();
  expectSaved(s);

  EXPECT_EQ(table(s.f.shop, "select 会员类型, 折扣, 商品折扣, 卡内金额, 起用日期 from 会员信息"),
            (std::vector<QVariantList>{{"计次会员", 10.0, 10.0, 10.0, "2026-12-01"}}));
  EXPECT_EQ(table(s.f.shop, "select 金额, 日期 from 收款记录"),
            (std::vector<QVariantList>{{300.0, "2026-12-01"}}));
  EXPECT_EQ(table(s.f.shop, "select 充值金额, 实收金额, 日期 from 充值记录"),
            (std::vector<QVariantList>{{10.0, 300.0, "2026-12-01"}}));
  // The gateway receives one sendSMS call. Part 2 is the phone and part 3 the message, which ends
  // with the service phone given to textOnRecharge and the shop signature.
  ASSERT_EQ(gateway.requests.size(), 1u);
  const GatewayRequest& r = gateway.requests.front();
  EXPECT_EQ(r.operation, "sendSMS");
  EXPECT_EQ(r.parts.value(2), "13700000000");
  EXPECT_EQ(
      r.parts.value(3),
      "尊敬的李四卡号C001于2026-12-12充次10次。剩余次数10次。现有积分0分。服务电话8888。【快乐美发店】");
}

// With switchOn false the member has a phone but the recharge text is turned off. With switchOn
// true the switch is on but the phone is empty. In both runs no request goes out, yet the member
// is still saved.
TEST(CardIssue, NoTextWithoutTheSwitchOrWithoutAPhone) {
  for (bool switchOn : {false, true}) {
    Issue s;
    FakeGateway gateway;
    textOnRecharge(s.f.shop, gateway);
    if (!switchOn) exec(s.f.shop.db(), QStringLiteral("update 短信设置 set 充值发 = 0"));
    s.open();
    s.fill(QStringLiteral("A001"), QStringLiteral("张三"), switchOn ? QString() : QStringLiteral("138"),
           QStringLiteral("1"), QStringLiteral("1"));
    s.save();
    EXPECT_TRUE(gateway.requests.empty());
    EXPECT_EQ(count(s.f.shop, "会员信息"), 1);
  }
}

// Each case breaks one field of an otherwise valid 金卡 issue. It then expects the matching 提示 box,
// focus on the offending field, the listed fields cleared, the name kept, and no row added. The
// -20 received in the base fill is accepted, as the negative-amount test also shows, so it never
// causes a refusal by itself.
TEST(CardIssue, RefusesWhatTheSaveChecksInOrderAndWritesNothing) {
  struct Case {
    const char* what;
    std::function<void(Issue&)> arrange;
    QString message;
    const char* focus;
    std::vector<const char*> cleared;
  };
  // Discount rules: an empty field has its own message, while 0, values above 10 and non-numbers
  // such as 8.5.1 share the range message. 10 itself passes, being the seeded default for count
  // cards.
  const std::vector<Case> cases = {
      {"empty card",
       [](Issue& s) { s.edit("Edit6")->setText(QStringLiteral("  ")); },
       "卡号不能为空！",
       "Edit6",
       {}},
      {"no discount",
       [](Issue& s) { s.edit("Edit11")->clear(); },
       "前台营业折扣不能为空！如果没有折扣，请把折扣写“10”。",
       "Edit11",
       {}},
      {"discount 0",
       [](Issue& s) { s.edit("Edit11")->setText("0"); },
       "前台营业折扣必须大于0或者小于等于10！",
       "Edit11",
       {}},
      {"discount above 10",
       [](Issue& s) { s.edit("Edit11")->setText("10.5"); },
       "前台营业折扣必须大于0或者小于等于10！",
       "Edit11",
       {}},
      {"discount no number",
       [](Issue& s) { s.edit("Edit11")->setText("8.5.1"); },
       "前台营业折扣必须大于0或者小于等于10！",
       "Edit11",
       {}},
      {"no goods discount",
       [](Issue& s) { s.edit("Edit13")->clear(); },
       "商品销售折扣不能为空！如果没有折扣，请把折扣写“10”。",
       "Edit13",
       {}},
      {"goods discount negative",
       [](Issue& s) { s.edit("Edit13")->setText("-1"); },
       "商品销售折扣必须大于0或者小于等于10！",
       "Edit13",
       {}},
      {"no charge", [](Issue& s) { s.edit("Edit4")->clear(); }, "请填写正确的充值金额！", "Edit4", {}},
      {"charge no number",
       [](Issue& s) { s.edit("Edit4")->setText("1-00"); },
       "请填写正确的充值金额！",
       "Edit4",
       {}},
      {"no uses on a count card",
       [](Issue& s) {
         // On a count card the same empty Edit4 gets the wording for uses instead of the wording
         // for money.
         chooseItem(s.combo("ComboBox2"), QStringLiteral("计次会员"));
         s.edit("Edit4")->clear();
       },
       "请填写正确的充值次数！",
       "Edit4",
       {}},
      {"no cash", [](Issue& s) { s.edit("Edit5")->clear(); }, "请填写正确的实际收款金额！", "Edit5", {}},
      {"cash no number",
       [](Issue& s) { s.edit("Edit5")->setText("."); },
       "请填写正确的实际收款金额！",
       "Edit5",
       {}},
      {"passwords differ (case counts)",
       [](Issue& s) {
         // Passwords are compared with case, so ab against AB is refused. Both fields are emptied
         // and focus goes to the first.
         s.edit("Edit7")->setText("ab");
         s.edit("Edit8")->setText("AB");
       },
       "两次密码不一致！",
       "Edit7",
       {"Edit7", "Edit8"}},
      {"lost card",
       [](Issue& s) { loseCard(s.f.shop, QStringLiteral("A001")); },
       "此卡号已经挂失，不能使用！",
       "Edit6",
       {"Edit6"}},
      {"card taken, other letter case",
       [](Issue& s) {
         // An existing a001 blocks A001, so card numbers compare without regard to letter case.
         addMember(s.f.shop, {"a001", "甲", "1"});
       },
       "该卡号已经存在！",
       "Edit6",
       {"Edit6"}},
      {"unknown referrer",
       [](Issue& s) { s.edit("Edit12")->setText("R9"); },
       "该介绍人卡号或电话查不到会员，请重新核对，或不录入介绍人！",
       "Edit12",
       {"Edit12"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Issue s;
    s.open();
    chooseItem(s.combo("ComboBox2"), QStringLiteral("金卡"));
    s.fill(QStringLiteral("A001"), QStringLiteral("张三"), QString(), QStringLiteral("100"),
           QStringLiteral("-20"));
    c.arrange(s);
    // The member count is taken after arrange because the taken-card case adds a member itself.
    const int members = count(s.f.shop, "会员信息");
    s.f.dialogs().expectError(c.message);
    clickNamed(&s.f.app().form<Txinkafafang>(), QStringLiteral("BitBtn1"));
    expectMessages(s.f.dialogs(), {c.message});
    EXPECT_EQ(s.f.dialogs().messages().back().title, "提示");
    EXPECT_TRUE(s.edit(c.focus)->hasFocus());
    for (const char* e : c.cleared) EXPECT_EQ(s.edit(e)->text(), "") << e;
    EXPECT_EQ(s.edit("Edit1")->text(), "张三");
    EXPECT_EQ(count(s.f.shop, "会员信息"), members);
    // None of the three journals may gain a row, whichever check refused.
    for (const char* t : {"收款记录", "充值记录", "流水记录"}) EXPECT_EQ(count(s.f.shop, t), 0) << t;
  }
}

// Neither negative money nor an empty name is refused: the card is stored with balance -5 and an
// empty name.
TEST(CardIssue, NegativeAmountsAndAnEmptyNameAreAccepted) {
  Issue s;
  s.open();
  s.fill(QStringLiteral("A001"), QString(), QString(), QStringLiteral("-5"), QStringLiteral("-5"));
  s.save();
  EXPECT_EQ(table(s.f.shop, "select 会员姓名, 卡内金额 from 会员信息"),
            (std::vector<QVariantList>{{"", -5.0}}));
}

// Enter in the card field runs the lost and taken checks at once. L001 is listed in 挂失记录, and x1
// matches member X1 without regard to case. A refusal clears the field and keeps focus there,
// while a free number moves focus on to the name.
TEST(CardIssue, LeavingTheCardFieldRefusesALostOrTakenCard) {
  struct Case {
    const char* what;
    QString typed;
    QString message;
  };
  for (const Case& c : std::vector<Case>{{"lost", "L001", "此卡号已经挂失，不能使用！"},
                                         {"taken", "x1", "该卡号已经存在！"},
                                         {"free", "A001", ""}}) {
    SCOPED_TRACE(c.what);
    Issue s;
    loseCard(s.f.shop, QStringLiteral("L001"), QStringLiteral("X1"));
    addMember(s.f.shop, {"X1", "甲", "1"});
    s.open();
    if (!c.message.isEmpty()) s.f.dialogs().expectError(c.message);
    setText(s.edit("Edit6"), c.typed);
    pressEnter(s.edit("Edit6"));
    if (c.message.isEmpty()) {
      expectMessages(s.f.dialogs(), {});
      EXPECT_EQ(s.edit("Edit6")->text(), c.typed);
      EXPECT_TRUE(s.edit("Edit1")->hasFocus());
    } else {
      expectMessages(s.f.dialogs(), {c.message});
      EXPECT_EQ(s.edit("Edit6")->text(), "");
      EXPECT_TRUE(s.edit("Edit6")->hasFocus());
    }
  }
}

// Leaving the card field by Tab or by a click on another field checks the number as Enter does;
// a number that may be issued moves the focus on to the name (a full-width Ｘ1 is not the
// member's X1), a refused one brings it back, cleared.
TEST(CardIssue, LeavingTheCardFieldByTabOrAClickMovesOnToTheNameOrRefuses) {
  // Three ways of leaving Edit6. Shift+Tab moves backward, yet an accepted number still sends
  // focus on to the name.
  const std::pair<const char*, std::function<void(Issue&)>> ways[] = {
      {"Tab", [](Issue& s) { pressKey(s.edit("Edit6"), Qt::Key_Tab); }},
      {"Shift+Tab", [](Issue& s) { pressKey(s.edit("Edit6"), Qt::Key_Backtab, Qt::ShiftModifier); }},
      {"click", [](Issue& s) { QTest::mouseClick(s.edit("Edit3"), Qt::LeftButton); }},
  };
  // Each way is crossed with each number, giving twelve runs, each with its own fresh Issue and
  // seed.
  const std::pair<QString, QString> cases[] = {
      {"A001", ""}, {"Ｘ1", ""}, {"x1", "该卡号已经存在！"}, {"L001", "此卡号已经挂失，不能使用！"}};
  for (const auto& [way, leave] : ways)
    for (const auto& [typed, message] : cases) {
      SCOPED_TRACE(std::string(way) + " " + typed.toStdString());
      Issue s;
      loseCard(s.f.shop, QStringLiteral("L001"), QStringLiteral("X1"));
      addMember(s.f.shop, {"X1", "甲", "1"});
      s.open();
      if (!message.isEmpty()) s.f.dialogs().expectError(message);
      setText(s.edit("Edit6"), typed);
      // ASSERT rather than EXPECT, since if setText had already moved the focus, leave would not
      // be a real departure from the field.
      ASSERT_TRUE(s.edit("Edit6")->hasFocus());
      leave(s);
      if (message.isEmpty()) {
        expectMessages(s.f.dialogs(), {});
        EXPECT_EQ(s.edit("Edit6")->text(), typed);
        EXPECT_TRUE(s.edit("Edit1")->hasFocus());
      } else {
        expectMessages(s.f.dialogs(), {message});
        EXPECT_EQ(s.edit("Edit6")->text(), "");
        EXPECT_TRUE(s.edit("Edit6")->hasFocus());
      }
    }
}

// While the referrer picker is open, another copy of the program issues the same number, or
// reports it lost (the number typed in other letter case). The save repeats both checks in its
// transaction: refused with the same boxes as before it, the card field cleared, nothing written.
TEST(CardIssue, ANumberTakenOrLostWhileThePickerIsOpenIsRefusedAndNothingIsWritten) {
  struct Case {
    const char* what;
    const char* meanwhile;
    QString message;
  };
  for (const Case& c : std::vector<Case>{
           {"taken",
            "insert into 会员信息 (会员卡号, 会员姓名, 会员类型, 卡内金额) values ('a001', '别人', '金卡', "
            "0)",
            "该卡号已经存在！"},
           {"lost", "insert into 挂失记录 (旧卡号, 新卡号) values ('a001', 'A002')",
            "此卡号已经挂失，不能使用！"},
       }) {
    SCOPED_TRACE(c.what);
    Issue s;
    addMember(s.f.shop, {"R1", "甲", "139"});
    addMember(s.f.shop, {"R2", "乙", "139"});
    QStringList before;
    bool picked = false;
    // The other copy writes while the picker is open, after the window's own card checks before
    // the picker had passed. The state is captured at that moment, so the final comparison shows
    // the save itself wrote nothing.
    s.f.dialogs().onExec<Txuankahao>([&](Txuankahao&) {
      picked = true;
      exec(s.f.shop.otherCopy(), QString::fromUtf8(c.meanwhile));
      before = databaseState(s.f.shop.db());
    });
    s.open();
    s.fill(QStringLiteral("A001"), QStringLiteral("张三"), QString(), QStringLiteral("100"),
           QStringLiteral("100"), QStringLiteral("139"));
    s.f.dialogs().expectError(c.message);
    clickNamed(&s.f.app().form<Txinkafafang>(), QStringLiteral("BitBtn1"));
    EXPECT_TRUE(picked);
    // Exactly one box is shown, with the same 提示 title and wording as the ordinary check, and no
    // separate error box.
    const auto shown = s.f.dialogs().takeMessages();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].title, "提示");
    EXPECT_EQ(shown[0].text, c.message);
    EXPECT_EQ(databaseState(s.f.shop.db()), before);
    EXPECT_EQ(s.edit("Edit6")->text(), "");
    EXPECT_EQ(s.f.app().form<Txinkafafang>().focusWidget(), s.edit("Edit6"));
    EXPECT_EQ(s.edit("Edit1")->text(), "张三");  // the rest stays as typed
  }
}

// A trigger aborts every insert into 充值记录. Anything written before it is expected to be gone: the
// member count stays at 1, R001 alone, R001 keeps its 5 points and the journals stay empty. The
// box is titled 错误 and carries the database's message.
TEST(CardIssue, AFailureInsideTheSaveLeavesNothingBehind) {
  Issue s;
  addMember(s.f.shop, {"R001", "老会员", "139", "金卡", 0, 5});
  exec(s.f.shop.db(), QStringLiteral("create trigger full before insert on 充值记录 begin "
                                     "select raise(abort, '磁盘已满'); end"));
  s.open();
  s.fill(QStringLiteral("A001"), QStringLiteral("张三"), QString(), QStringLiteral("100"),
         QStringLiteral("100"), QStringLiteral("R001"));
  s.f.dialogs().expectError(QStringLiteral("磁盘已满"));
  clickNamed(&s.f.app().form<Txinkafafang>(), QStringLiteral("BitBtn1"));
  const auto shown = s.f.dialogs().takeMessages();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].title, "错误");
  EXPECT_TRUE(shown[0].text.contains("磁盘已满"));
  EXPECT_EQ(count(s.f.shop, "会员信息"), 1);
  EXPECT_EQ(value(s.f.shop.db(), "select 积分 from 会员信息 where 会员卡号 = 'R001'").toDouble(), 5);
  for (const char* t : {"收款记录", "充值记录", "流水记录"}) EXPECT_EQ(count(s.f.shop, t), 0) << t;
  EXPECT_EQ(s.edit("Edit6")->text(), "A001");  // the fields stay as typed
  EXPECT_EQ(s.edit("Edit12")->text(), "R001");
}

// The member list left open beside the card issue shows the new card once it is saved, with
// what was typed and the first charge as its balance.
TEST(CardIssue, TheOpenMemberListShowsTheNewCard) {
  // N14 opens the member list as a child of the main window. Saving in the issue window must
  // refresh it, and settle lets queued updates run before the grid row and the footer total are
  // read.
  Issue s;
  ASSERT_TRUE(s.f.clickItem(QStringLiteral("N14")));
  auto* list = s.f.child<Txinhuiyuan>();
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->DBGridEh1->rowCount(), 0);
  s.open();
  s.fill(QStringLiteral("A001"), QStringLiteral("张三"), QString(), QStringLiteral("150"),
         QStringLiteral("150"));
  s.save();
  settle();
  ASSERT_EQ(list->DBGridEh1->rowCount(), 1);
  EXPECT_EQ(gridText(list->DBGridEh1, 0, "会员卡号"), "A001");
  EXPECT_EQ(gridText(list->DBGridEh1, 0, "会员姓名"), "张三");
  EXPECT_EQ(gridText(list->DBGridEh1, 0, "卡内金额"), "150");
  EXPECT_EQ(list->DBGridEh1->footerText(QStringLiteral("卡内金额")), "150");
}

// The list is first filtered down to names containing 王. After the save it must list all three
// cards, in any order, with the first row current, so the refresh shows every member instead of
// the filtered view.
TEST(CardIssue, AnOpenMemberListStartsAgainFromEveryMember) {
  Issue s;
  addMember(s.f.shop, {.card = QStringLiteral("B001"), .name = QStringLiteral("李四"), .phone = QString()});
  addMember(s.f.shop, {.card = QStringLiteral("B002"), .name = QStringLiteral("王五"), .phone = QString()});
  ASSERT_TRUE(s.f.clickItem(QStringLiteral("N14")));
  auto* list = s.f.child<Txinhuiyuan>();
  ASSERT_NE(list, nullptr);
  chooseItem(list->ComboBox1, QStringLiteral("会员姓名"));
  setText(list->Edit1, QStringLiteral("王"));
  ASSERT_EQ(gridColumn(list->DBGridEh1, QStringLiteral("会员卡号")), QStringList{"B002"});
  s.open();
  s.fill(QStringLiteral("A001"), QStringLiteral("张三"), QString(), QStringLiteral("1"), QStringLiteral("1"));
  s.save();
  expectSaved(s);
  QStringList cards = gridColumn(list->DBGridEh1, QStringLiteral("会员卡号"));
  cards.sort();
  EXPECT_EQ(cards, QStringList({"A001", "B001", "B002"}));
  EXPECT_EQ(list->DBGridEh1->currentRow(), 0);
}

// The 宽度 setting chooses the paper: 58 gives 58, 80 gives 76 and 120 gives 120. The name with
// brackets must print unchanged.
TEST(CardIssue, PrintsTheNewMemberReceiptOnEachPaperWidth) {
  struct Case {
    const char* width;
    double paper;
  };
  for (const Case& c : std::vector<Case>{{"58", 58}, {"80", 76}, {"120", 120}}) {
    SCOPED_TRACE(c.width);
    Issue s;
    s.f.shop.setting(QStringLiteral("宽度"), QString::fromLatin1(c.width));
    s.f.shop.setting(QStringLiteral("店铺名称"), QStringLiteral("快乐美发店"));
    s.open();
    chooseItem(s.combo("ComboBox2"), QStringLiteral("金卡"));
    s.fill(QStringLiteral("A001"), QStringLiteral("张[三]"), QStringLiteral("138"), QStringLiteral("100"),
           QStringLiteral("80"));
    s.save(true);
    ASSERT_EQ(s.f.shop.printer().jobs().size(), 1u);
    const Report& r = s.f.shop.printer().job(0).report;
    EXPECT_EQ(r.paperWidth(), c.paper);
    QStringList expected = {"快乐美发店",   "新增会员凭证",   "日期：2026-12-12", "卡号：A001",
                            "姓名：张[三]", "电话：138",      "会员类型：金卡",   "营业折扣：8",
                            "商品折扣：9",  "充值/充次：100", "实收：80",         "谢谢惠顾！"};
    // Empty texts are dropped and both lists sorted, so only the set of lines is compared, not
    // their order or placement. The PDF check then confirms the same lines survive rendering.
    QStringList printed = r.texts();
    printed.removeAll(QString());
    printed.sort();
    expected.sort();
    EXPECT_EQ(printed, expected);
    // Read back from the PDF the printer would get.
    const QString pdf = s.f.shop.path(QStringLiteral("slip.pdf"));
    ASSERT_TRUE(s.f.shop.printer().pdf(0, pdf));
    const QString text = pdfText(pdf);
    for (const QString& t : expected) EXPECT_TRUE(text.contains(t)) << t.toStdString();
  }
}

// Builds the slip directly with newCardSlip. On paper 120 the card line shares the date's top and
// sits to its right; on 58 it sits below the date at the same left edge.
TEST(CardIssue, TheWideReceiptPutsTheCardBesideTheDate) {
  for (int paper : {58, 120}) {
    const Report r = newCardSlip(
        SlipTemplate{paper, true},
        {QStringLiteral("店"), QDate(2026, 12, 12), "A001", "张三", "138", "金卡", "8", "9", "100", "80"});
    QRectF date, card;
    const std::vector<ReportPage> pages = r.layout();
    for (const PlacedText& t : pages.at(0).items) {
      if (t.text.startsWith(QStringLiteral("日期："))) date = t.mm;
      if (t.text.startsWith(QStringLiteral("卡号："))) card = t.mm;
    }
    if (paper == 120) {
      EXPECT_EQ(card.top(), date.top());
      EXPECT_GT(card.left(), date.left());
    } else {
      EXPECT_GT(card.top(), date.top());
      EXPECT_EQ(card.left(), date.left());
    }
  }
}

// BitBtn3 opens N14 and keeps the window open, while BitBtn4 opens N36 and hides it. The import
// menu entries only call openStoredValueImport and openCountImport.
TEST(CardIssue, TheButtonsOpenTheMemberWindowsThroughTheMainMenu) {
  Issue s;
  Txinkafafang& w = s.open();
  QStringList clicked;
  s.f.main.setOpener(QStringLiteral("N14"), [&] { clicked << "N14"; });
  s.f.main.setOpener(QStringLiteral("N36"), [&] { clicked << "N36"; });
  clickNamed(&w, QStringLiteral("BitBtn3"));
  EXPECT_TRUE(w.isVisible());
  clickNamed(&w, QStringLiteral("BitBtn4"));
  EXPECT_FALSE(w.isVisible());
  EXPECT_EQ(clicked, QStringList({"N14", "N36"}));

  // The import entries do nothing until the member imports set them.
  s.open();
  auto* menuButton = find<QToolButton>(&w, "RzMenuButton1");
  // Triggered before either callback is set, this must record nothing and leave the test running.
  triggerMenuItem(menuButton->menu(), QStringLiteral("导入储值会员档案"));
  w.openStoredValueImport = [&] { clicked << "储值"; };
  w.openCountImport = [&] { clicked << "计次"; };
  triggerMenuItem(menuButton->menu(), QStringLiteral("导入储值会员档案"));
  triggerMenuItem(menuButton->menu(), QStringLiteral("导入计次会员档案"));
  EXPECT_EQ(clicked, QStringList({"N14", "N36", "储值", "计次"}));
}

// Menu item N64 opens the same window. A count card is issued with a referrer found by phone, then
// recharged through N63 with 5 more uses: 20 + 5 gives a balance of 25. The recharge row has 新卡 0
// and equal charge and cash, and the second text reports 25 remaining.
TEST(CardIssue, FromThePopUpMenuACountCardIsIssuedWithAReferrerThenRecharged) {
  Issue s;
  FakeGateway gateway;
  textOnRecharge(s.f.shop, gateway);
  addMember(s.f.shop, {"R001", "老会员", "13900000000"});
  ASSERT_TRUE(s.f.clickItem(QStringLiteral("N64")));
  Txinkafafang& w = s.f.app().form<Txinkafafang>();
  ASSERT_TRUE(w.isVisible());
  QApplication::setActiveWindow(&w);
  chooseItem(s.combo("ComboBox2"), QStringLiteral("计次会员"));
  s.fill(QStringLiteral("C001"), QStringLiteral("李四"), QStringLiteral("13700000000"), QStringLiteral("20"),
         QStringLiteral("500"), QStringLiteral("13900000000"));
  s.save(true);
  ASSERT_EQ(s.f.shop.printer().jobs().size(), 1u);
  const QString pdf = s.f.shop.path(QStringLiteral("issue.pdf"));
  ASSERT_TRUE(s.f.shop.printer().pdf(0, pdf));
  EXPECT_TRUE(pdfText(pdf).contains(QStringLiteral("卡号：C001")));

  // Enter on Edit2 loads card C001, and the 5 is typed key by key into Edit4. The answer no to the
  // print question is queued before BitBtn4 saves.
  s.f.dialogs().onExec<Tchongzhi>([&](Tchongzhi& r) {
    QApplication::setActiveWindow(&r);
    setText(find<QLineEdit>(&r, "Edit2"), QStringLiteral("C001"));
    pressEnter(find<QLineEdit>(&r, "Edit2"));
    typeText(find<QLineEdit>(&r, "Edit4"), QStringLiteral("5"));
    pressEnter(find<QLineEdit>(&r, "Edit4"));
    s.f.dialogs().answer(false);
    clickNamed(&r, QStringLiteral("BitBtn4"));
  });
  ASSERT_TRUE(s.f.clickItem(QStringLiteral("N63")));
  expectMessages(s.f.dialogs(), {});

  // R001's 10 points come only from the referral, which was given by phone number rather than by
  // card.
  EXPECT_EQ(
      table(s.f.shop, "select 会员卡号, 会员类型, 折扣, 卡内金额, 积分, 介绍人 from 会员信息 order by rid"),
      (std::vector<QVariantList>{{"R001", "金卡", 10.0, 0.0, 10.0, ""},
                                 {"C001", "计次会员", 10.0, 25.0, 0.0, "R001"}}));
  EXPECT_EQ(table(s.f.shop, "select 新卡, 会员卡号, 充值金额, 实收金额 from 充值记录 order by rid"),
            (std::vector<QVariantList>{{1LL, "C001", 20.0, 500.0}, {0LL, "C001", 5.0, 5.0}}));
  EXPECT_EQ(table(s.f.shop, "select 卡号, 金额, 类别 from 收款记录 order by rid"),
            (std::vector<QVariantList>{{"C001", 500.0, "充值"}, {"C001", 5.0, "充值"}}));
  EXPECT_EQ(table(s.f.shop, "select 会员卡号, 增减积分, 增减原因 from 流水记录"),
            (std::vector<QVariantList>{{"R001", 10.0, "介绍会员"}}));
  ASSERT_EQ(gateway.requests.size(), 2u);
  EXPECT_EQ(gateway.requests[1].parts.value(3),
            "尊敬的李四卡号C001于2026-12-12充值次数5次。剩余次数25次。现有积分0分。【快乐美发店】");
}

// Every hostile figure from hostileNumbers is pasted into the charge, the uses or the cash field.
// The save must refuse it with that field's message, keep the text as pasted, put focus on the
// field and write no row.
TEST(CardIssue, AFigureBeyondTheBoundIsRefusedAndNothingIsWritten) {
  struct Field {
    const char* type;
    const char* edit;
    QString message;
  };
  const std::vector<Field> fields = {{"金卡", "Edit4", "请填写正确的充值金额！"},
                                     {"计次会员", "Edit4", "请填写正确的充值次数！"},
                                     {"金卡", "Edit5", "请填写正确的实际收款金额！"}};
  for (const Field& f : fields) {
    for (const HostileNumber& n : hostileNumbers()) {
      SCOPED_TRACE(std::string(f.type) + " " + f.edit + " " + n.what);
      Issue s;
      s.open();
      chooseItem(s.combo("ComboBox2"), QString::fromUtf8(f.type));
      // 10.005 in the other fields is valid, so only the pasted field can cause the refusal.
      s.fill(QStringLiteral("A001"), QStringLiteral("张三"), QString(), QStringLiteral("10.005"),
             QStringLiteral("10.005"));
      s.edit(f.edit)->setText(n.text);  // pasted: the key filter lets digits through
      s.f.dialogs().expectError(f.message);
      clickNamed(&s.f.app().form<Txinkafafang>(), QStringLiteral("BitBtn1"));
      expectMessages(s.f.dialogs(), {f.message});
      EXPECT_TRUE(s.edit(f.edit)->hasFocus());
      EXPECT_EQ(s.edit(f.edit)->text(), n.text);
      for (const char* t : {"会员信息", "收款记录", "充值记录"}) EXPECT_EQ(count(s.f.shop, t), 0) << t;
    }
  }
}

TEST(CardIssue, MoneyIsTakenToTheFenAndStoredPrintedAndTextedAsOneFigure) {
  struct Case {
    const char* type;
    QString charge, received;
    double stored, cash;
    QString printedCharge, printedCash, sms;
  };
  const std::vector<Case> cases = {
      {"金卡", "10.005", "0.005", 10.01, 0.01, "充值/充次：10.01", "实收：0.01",
       "尊敬的张三卡号A001于2026-12-12充值10.01元。余额10.01元。现有积分0分。【快乐美发店】"},
      // Uses are no money: they keep their decimals.
      {"计次会员", "2.005", "30.125", 2.005, 30.13, "充值/充次：2.005", "实收：30.13",
       "尊敬的张三卡号A001于2026-12-12充次2.005次。剩余次数2.005次。现有积分0分。【快乐美发店】"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    Issue s;
    FakeGateway gateway;
    textOnRecharge(s.f.shop, gateway);
    s.open();
    chooseItem(s.combo("ComboBox2"), QString::fromUtf8(c.type));
    s.fill(QStringLiteral("A001"), QStringLiteral("张三"), QStringLiteral("13800000000"), c.charge,
           c.received);
    s.save(true);
    expectSaved(s);
    // Balance and 充值金额 share the same rounded figure, and 收款记录 holds only the rounded cash, so the
    // stored, printed and texted figures agree.
    EXPECT_EQ(table(s.f.shop, "select 卡内金额 from 会员信息"), (std::vector<QVariantList>{{c.stored}}));
    EXPECT_EQ(table(s.f.shop, "select 充值金额, 实收金额 from 充值记录"),
              (std::vector<QVariantList>{{c.stored, c.cash}}));
    EXPECT_EQ(table(s.f.shop, "select 金额 from 收款记录"), (std::vector<QVariantList>{{c.cash}}));
    ASSERT_EQ(s.f.shop.printer().jobs().size(), 1u);
    const QStringList printed = s.f.shop.printer().texts(0);
    EXPECT_TRUE(printed.contains(c.printedCharge)) << printed.join('|').toStdString();
    EXPECT_TRUE(printed.contains(c.printedCash)) << printed.join('|').toStdString();
    ASSERT_EQ(gateway.requests.size(), 1u);
    EXPECT_EQ(gateway.requests[0].parts.value(3), c.sms);
  }
}
