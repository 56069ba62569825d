// Member messages: one member, many members in batches of 100, the low-balance reminder and
// its threshold, and the picker's tick-all switch.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>

#include "../shell/fakegateway.h"
#include "core/settingkeys.h"
#include "members/duanxinhuiyuanfrm.h"
#include "members/duanxinneirongfrm.h"
#include "members/memberfile.h"
#include "members/memberhelpers.h"
#include "members/tixingbiaozhunfrm.h"
#include "members/xinhuiyuanfrm.h"
#include "platform/checklistview.h"
#include "platform/datagrid.h"
#include "shell/info.h"

using namespace yl;
using namespace yl::test;
using yl::seed::Seed;

namespace {

// A main window whose SMS account points at a fake gateway.
struct SmsFixture {
  // Every SMS test starts from this state. The settings point the program at the fake gateway,
  // with a timeout of 2. The single update fills the SMS account row, and its signature 快乐店 and
  // service phone 12345 reappear in the expected message texts, such as "服务电话：12345。【快乐店】". The
  // fake is told to answer "0" to each send.
  explicit SmsFixture(const QString& op = QStringLiteral("0001")) : f(op) {
    f.shop.setting(QString::fromUtf8(kGatewayAddressKey), gateway.address());
    f.shop.setting(QString::fromUtf8(kGatewayNamespaceKey), FakeGateway::kNamespace);
    f.shop.setting(QString::fromUtf8(kGatewayTimeoutKey), QStringLiteral("2"));
    // The signature is bound as a parameter rather than written into the SQL text. The other
    // values are fixed literals.
    exec(f.shop.db(),
         QStringLiteral("update \"短信设置\" set \"用户帐户\" = 'shop01', \"用户密码\" = 'pw', \"签名\" = ?, "
                        "\"服务电话\" = '12345', \"服务微信\" = ''"),
         {u8("快乐店")});
    gateway.answerOut(QStringLiteral("0"));
  }

  // This helper uses EXPECT_TRUE rather than ASSERT_TRUE because gtest's ASSERT macros can only be
  // used in functions that return void. Each caller checks the returned pointer with ASSERT_NE
  // instead, and the pointer is null when the N14 child window did not open.
  Txinhuiyuan* list() {
    EXPECT_TRUE(f.clickItem(QStringLiteral("N14")));
    return f.child<Txinhuiyuan>();
  }
  // The text dialog answers with `text` and 确定.
  void typeMessage(const QString& text) {
    // The handler only runs later, when the program executes the text dialog. By then this
    // function has returned, so `text` is captured by value to keep it alive.
    f.dialogs().onExec<Tduanxinneirong>([text](Tduanxinneirong& d) {
      d.Memo1->setPlainText(text);
      click(d.BitBtn1);
    });
  }
  QStringList recipients() const {
    QStringList out;
    // Each request's part 2 holds the comma-joined numbers of one batch, and part 3 holds the
    // message text. The list follows the order in which the requests reached the gateway.
    for (const GatewayRequest& r : gateway.requests) out << r.parts.value(2);
    return out;
  }

  // Members are destroyed in the reverse order of their declaration. Because `gateway` is declared
  // first, the main window in `f` is torn down while the fake gateway still exists.
  FakeGateway gateway;
  MainWindowFixture f;
};

// The mass-message and reminder entries are reached through the drop-down menu of RzMenuButton1,
// looked up by their Chinese caption.
void menuEntry(Txinhuiyuan* w, const char* caption) {
  triggerMenuItem(w->RzMenuButton1->menu(), u8(caption));
}

}  // namespace

// 250 valid mobiles are seeded next to four numbers that must be filtered out. The picker lists
// all 254 rows, but only the 250 numbers go out, in batches of 100, 100 and 50.
TEST(MemberSms, MassMessageGoesToTickedMobilesInBatchesOfAHundred) {
  SmsFixture s;
  QSqlDatabase& db = s.f.shop.db();
  {
    // All 254 inserts share one transaction and are committed together before the list window
    // opens.
    Transaction tx(db);
    Seed seed{db};
    // The card is zero-padded to three digits and the phone to eight after "139". For example, i =
    // 7 gives card V007 and phone 13900000007, which is eleven digits.
    for (int i = 0; i < 250; ++i)
      seed.member({.card = QStringLiteral("V%1").arg(i, 3, 10, QLatin1Char('0')),
                   .phone = QStringLiteral("139%1").arg(i, 8, 10, QLatin1Char('0'))});
    seed.member({.card = "W1", .phone = "010-12345678"});  // a landline
    seed.member({.card = "W2", .phone = "1390000000"});    // ten digits
    seed.member({.card = "W3", .phone = "23900000000"});   // not a mobile
    // Ten digits and a character GBK lacks: twelve bytes as the gateway counts, not eleven.
    seed.member({.card = "W4", .phone = u8("1390000000𠮷")});
    tx.commit();
  }
  Txinhuiyuan* w = s.list();
  ASSERT_NE(w, nullptr);
  // This queues a yes for the question the program asks before the message text is typed.
  s.f.dialogs().answer(true);
  s.typeMessage(u8("  周末店庆，全场八折  "));
  int shownRows = 0;
  s.f.dialogs().onExec<Tduanxinhuiyuan>([&](Tduanxinhuiyuan& p) {
    shownRows = p.ListView1->rowCount();
    // Every shown row is ticked because the tick-all setting is still at its default.
    EXPECT_EQ(p.ListView1->checkedCount(), shownRows);  // 全选短信 is "是" by default
    EXPECT_EQ(p.ListView1->countLabel()->text(), u8("选中254行"));
    click(p.BitBtn1);
  });
  menuEntry(w, "多个会员群发短信");
  EXPECT_EQ(shownRows, 254);
  // 250 numbers split at 100 per request give three requests, the last one holding 50.
  ASSERT_EQ(s.gateway.requests.size(), 3u);
  const QStringList to = s.recipients();
  EXPECT_EQ(to[0].split(',').size(), 100);
  EXPECT_EQ(to[1].split(',').size(), 100);
  EXPECT_EQ(to[2].split(',').size(), 50);
  // Cards are listed in order, so V000's number 13900000000 leads the first batch.
  EXPECT_TRUE(to[0].startsWith("13900000000,13900000001,"));
  // Only the 250 mobiles: the landline, the ten-digit, the non-mobile and the rare-character
  // number stay out.
  const QStringList all = to.join(',').split(',');
  EXPECT_EQ(all.size(), 250);
  for (const QString& n : all) EXPECT_TRUE(n.size() == 11 && n.startsWith("139")) << n.toStdString();
  // The blanks around the typed text are trimmed. The text is then wrapped in the greeting for an
  // unnamed customer, the service phone and the signature.
  EXPECT_EQ(s.gateway.requests[0].parts.value(3),
            u8("尊敬的客户！周末店庆，全场八折服务电话：12345。【快乐店】"));
}

// The state of the tick-all box is written back to the setting even when the picker is cancelled.
// The next opening therefore starts with every row ticked.
TEST(MemberSms, PickerTickAllSwitchIsKeptAndCancelSendsNothing) {
  SmsFixture s;
  Seed seed{s.f.shop.db()};
  seed.member({.card = "V1", .phone = "13900000001"});
  seed.member({.card = "V2", .phone = "13900000002"});
  // A setting of "否" opens the picker with no row ticked.
  s.f.shop.setting(u8(keys::SmsSelectAll.name), u8("否"));
  Txinhuiyuan* w = s.list();
  ASSERT_NE(w, nullptr);
  s.f.dialogs().answer(true);
  s.typeMessage(u8("你好"));
  s.f.dialogs().onExec<Tduanxinhuiyuan>([&](Tduanxinhuiyuan& p) {
    EXPECT_EQ(p.ListView1->checkedCount(), 0);
    EXPECT_FALSE(p.ListView1->selectAllBox()->isChecked());
    setChecked(p.ListView1->selectAllBox(), true);
    EXPECT_EQ(p.ListView1->checkedCount(), 2);
    click(p.BitBtn2);  // 取消发送
  });
  menuEntry(w, "多个会员群发短信");
  // Ticking the box alone changed the stored setting to "是", even though nothing was sent.
  EXPECT_EQ(s.f.shop.setting(u8(keys::SmsSelectAll.name)), u8("是"));
  EXPECT_TRUE(s.gateway.requests.empty());

  // One ticked row of two goes out alone.
  s.f.dialogs().answer(true);
  // On this second opening both rows are ticked because of the setting stored above. Unticking row
  // 0 (V1) leaves only V2.
  s.f.dialogs().onExec<Tduanxinhuiyuan>([&](Tduanxinhuiyuan& p) {
    EXPECT_EQ(p.ListView1->checkedCount(), 2);
    p.ListView1->setChecked(0, false);
    click(p.BitBtn1);
  });
  menuEntry(w, "多个会员群发短信");
  EXPECT_EQ(s.recipients(), QStringList({"13900000002"}));
}

TEST(MemberSms, MassMessagesAreTheAdministratorsAndAnEmptyTextSendsNothing) {
  {
    // Operator 0002 is refused both mass entries with the same text. No dialog opens and nothing
    // is sent.
    SmsFixture s(QStringLiteral("0002"));
    Seed seed{s.f.shop.db()};
    seed.operatorRow({.code = "0002"});
    Txinhuiyuan* w = s.list();
    ASSERT_NE(w, nullptr);
    for (const char* entry : {"多个会员群发短信", "发送提醒充值短信"}) menuEntry(w, entry);
    const QString refusal = u8("只有系统管理员有群发短信的权限！请用系统管理员身份登陆后进行群发短信操作！");
    expectMessages(s.f.dialogs(), {refusal, refusal});
  }
  {
    SmsFixture s;
    Seed seed{s.f.shop.db()};
    seed.member({.card = "V1", .phone = "13900000001"});
    Txinhuiyuan* w = s.list();
    ASSERT_NE(w, nullptr);
    s.f.dialogs().answer(true);
    // A text of blanks only is empty once trimmed, so the picker never opens.
    s.typeMessage(QStringLiteral("   "));
    bool picker = false;
    s.f.dialogs().onExec<Tduanxinhuiyuan>([&](Tduanxinhuiyuan&) { picker = true; });
    menuEntry(w, "多个会员群发短信");
    EXPECT_FALSE(picker);
    EXPECT_TRUE(s.gateway.requests.empty());
  }
}

// A single message goes to the current grid row's phone. The blanks around " 13900000001 " are
// trimmed, and the greeting uses the member's name.
TEST(MemberSms, SingleMessageGoesToTheCurrentMembersPhone) {
  SmsFixture s;
  Seed seed{s.f.shop.db()};
  seed.member({.card = "V1", .name = "张三", .phone = " 13900000001 "});
  seed.member({.card = "V2", .name = "李四", .phone = ""});
  Txinhuiyuan* w = s.list();
  ASSERT_NE(w, nullptr);
  w->DBGridEh1->setCurrentRow(findRow(w->DBGridEh1, "会员卡号", "V1"));
  s.f.dialogs().answer(true);
  s.typeMessage(u8("您的衣物已洗好"));
  triggerMenuItem(w->PopupMenu1, u8("单个会员发送短信"));
  ASSERT_EQ(s.gateway.requests.size(), 1u);
  EXPECT_EQ(s.gateway.requests[0].parts.value(2), "13900000001");
  EXPECT_EQ(s.gateway.requests[0].parts.value(3),
            u8("尊敬的张三。您的衣物已洗好服务电话：12345。【快乐店】"));
  const auto asked = s.f.dialogs().calls();
  ASSERT_FALSE(asked.empty());
  // The first dialog call is the confirmation question. It is asked before the text dialog opens.
  EXPECT_EQ(asked.front().text, u8("确实对该会员发送短信吗？"));
  EXPECT_EQ(asked.front().title, u8("询问"));

  // No phone: nothing after the question.
  w->DBGridEh1->setCurrentRow(findRow(w->DBGridEh1, "会员卡号", "V2"));
  bool textAsked = false;
  s.f.dialogs().onExec<Tduanxinneirong>([&](Tduanxinneirong&) { textAsked = true; });
  s.f.dialogs().answer(true);
  menuEntry(w, "单个会员发送短信");
  EXPECT_FALSE(textAsked);
  EXPECT_EQ(s.gateway.requests.size(), 1u);
}

// parseThreshold turns typed text into a number, where empty text counts as 0 and surrounding
// blanks are dropped. Anything else that is not a plain number gives nullopt. lowBalanceQuery then
// selects the cards at or below that value, ordered by card text; at 50, for example, the result
// is C3 (3), V-10, V-5, V0 and V50, while V60 stays out.
TEST(MemberSms, ThresholdIsANumberAndListsMembersAtOrBelowIt) {
  Shop shop;
  Seed seed{shop.db()};
  const double balances[] = {60, 50, 0, -5, -10};
  for (double b : balances) {
    // The card name comes from QString::arg(double), so -5 becomes "V-5". The balance is first
    // seeded as 0 and then set to the case value by the direct update below.
    seed.member({.card = QStringLiteral("V%1").arg(b), .balance = 0});
    exec(shop.db(), QStringLiteral("update \"会员信息\" set \"卡内金额\" = ? where \"会员卡号\" = ?"),
         {b, QStringLiteral("V%1").arg(b)});
  }
  // A count card whose balance is 3 falls under the thresholds 50 and 2.5 exactly like a member.
  seed.countCard({.card = "C3", .balance = 3});  // uses compare the same way
  struct Case {
    const char* typed;
    std::optional<double> threshold;
    QStringList cards;
  };
  const Case cases[] = {
      {"50", 50, {"C3", "V-10", "V-5", "V0", "V50"}},
      {"-5", -5, {"V-10", "V-5"}},
      {"", 0, {"V-10", "V-5", "V0"}},
      {" 2.5 ", 2.5, {"V-10", "V-5", "V0"}},
      {"-", std::nullopt, {}},
      {"1.2.3", std::nullopt, {}},
      {"-5 or 1=1", std::nullopt, {}},
  };
  for (const Case& c : cases) {
    const auto t = parseThreshold(u8(c.typed));
    EXPECT_EQ(t, c.threshold) << c.typed;
    // A threshold that was not accepted runs no query at all.
    if (!t) continue;
    const BoundQuery q = lowBalanceQuery(*t);
    QStringList cards;
    for (const QSqlRecord& r : rows(shop.db(), q.sql, q.values)) cards << r.value(u8("会员卡号")).toString();
    EXPECT_EQ(cards, c.cards) << c.typed;
  }
}

// Only the reminder stays away from an empty list: the mass message opens its picker over an
// empty member file, and sending from it sends nothing.
TEST(MemberSms, MassMessageOpensThePickerOnAnEmptyMemberFile) {
  SmsFixture s;
  Txinhuiyuan* w = s.list();
  ASSERT_NE(w, nullptr);
  s.f.dialogs().setStrict(true);
  s.f.dialogs().answer(true);
  s.typeMessage(u8("你好"));
  // The value starts at -1 so that a picker that never opened cannot pass the check for 0.
  int shownRows = -1;
  s.f.dialogs().onExec<Tduanxinhuiyuan>([&](Tduanxinhuiyuan& p) {
    shownRows = p.ListView1->rowCount();
    click(p.BitBtn1);  // 确定发送
  });
  menuEntry(w, "多个会员群发短信");
  EXPECT_EQ(shownRows, 0);
  EXPECT_TRUE(s.gateway.requests.empty());
}

// The text dialog comes preset with the reminder text. An amount of "-" is refused and the
// threshold window stays open. With a threshold of 10 nobody is listed (balances 20 and 300), so
// no picker opens; with 50, only V1 is listed and messaged.
TEST(MemberSms, ReminderAsksForAThresholdAndOpensThePickerOnlyWhenSomeoneIsLow) {
  SmsFixture s;
  Seed seed{s.f.shop.db()};
  seed.member({.card = "V1", .phone = "13900000001", .balance = 20});
  seed.member({.card = "V2", .phone = "13900000002", .balance = 300});
  Txinhuiyuan* w = s.list();
  ASSERT_NE(w, nullptr);
  s.f.dialogs().setStrict(true);
  QString preset;
  s.f.dialogs().onExec<Tduanxinneirong>([&](Tduanxinneirong& d) {
    preset = d.Memo1->toPlainText();
    click(d.BitBtn1);
  });
  s.f.dialogs().onExec<Ttixingbiaozhun>([&](Ttixingbiaozhun& t) {
    EXPECT_TRUE(t.Edit1->text().isEmpty());
    setText(t.Edit1, "-");
    // The expected error is registered before the click that raises it.
    s.f.dialogs().expectError(u8("请输入正确的金额！"));
    click(t.BitBtn1);
    // After the refusal the window is still showing, so the same dialog accepts the corrected
    // amount.
    EXPECT_TRUE(t.isVisible());
    setText(t.Edit1, "10");
    click(t.BitBtn1);
  });
  bool picker = false;
  s.f.dialogs().onExec<Tduanxinhuiyuan>([&](Tduanxinhuiyuan&) { picker = true; });
  s.f.dialogs().answer(true);
  menuEntry(w, "发送提醒充值短信");
  EXPECT_EQ(preset, u8("您在本店办理的会员卡内金额已经不足，为了不影响您在本店刷卡消费，请及时充值！"));
  EXPECT_FALSE(picker);  // nobody at or below 10

  // The second round goes through the list's pop-up menu rather than the menu button, and reaches
  // the same reminder.
  s.f.dialogs().onExec<Ttixingbiaozhun>([&](Ttixingbiaozhun& t) {
    setText(t.Edit1, "50");
    click(t.BitBtn1);
  });
  s.f.dialogs().onExec<Tduanxinhuiyuan>([&](Tduanxinhuiyuan& p) {
    picker = true;
    EXPECT_EQ(p.ListView1->rowCount(), 1);
    click(p.BitBtn1);
  });
  s.f.dialogs().answer(true);
  triggerMenuItem(w->PopupMenu1, u8("发送提醒充值短信"));
  EXPECT_TRUE(picker);
  EXPECT_EQ(s.recipients(), QStringList({"13900000001"}));
  EXPECT_TRUE(
      s.gateway.requests[0].parts.value(3).startsWith(u8("尊敬的客户！您在本店办理的会员卡内金额已经不足")));
}

// The picker over a large member file shows its first screen while the rest is read; sending at
// once still goes to every ticked member, and the count then covers them all.
TEST(MemberSms, SendingBeforeEveryMemberIsListedStillReachesThemAll) {
  // With 6000 members the picker is still reading when the test sends. The sends cover all 6000
  // numbers in 60 requests of 100, and the last request ends with 13900005999 (i = 5999).
  SmsFixture s;
  QSqlDatabase& db = s.f.shop.db();
  {
    Transaction tx(db);
    Seed seed{db};
    for (int i = 0; i < 6000; ++i)
      seed.member({.card = QStringLiteral("V%1").arg(i, 4, 10, QLatin1Char('0')),
                   .phone = QStringLiteral("139%1").arg(i, 8, 10, QLatin1Char('0'))});
    tx.commit();
  }
  Txinhuiyuan* w = s.list();
  ASSERT_NE(w, nullptr);
  s.f.dialogs().answer(true);
  s.typeMessage(u8("周末店庆"));
  bool stillReading = false;
  QString count;
  s.f.dialogs().onExec<Tduanxinhuiyuan>([&](Tduanxinhuiyuan& p) {
    // The list as it stands the moment it opens: its first screen read, the rest to come.
    const BoundQuery all = allMembersByCardQuery();
    // The list is loaded here with the all-members query so the test can see it partly read at the
    // moment it opens.
    p.loadMembers(all.sql, all.values);
    stillReading = p.ListView1->isLoading() && p.ListView1->rowCount() < 6000;
    auto* tickAll = p.ListView1->selectAllBox();
    // Unticking first makes the click below always turn tick-all on, whatever the stored setting
    // is.
    tickAll->setChecked(false);
    click(tickAll);  // 全选
    click(p.BitBtn1);
    // The count is read after sending. By then it covers every member, not just the first screen
    // that was read.
    count = p.ListView1->countLabel()->text();
  });
  menuEntry(w, "多个会员群发短信");
  EXPECT_TRUE(stillReading);
  EXPECT_EQ(count, u8("选中6000行"));
  ASSERT_EQ(s.gateway.requests.size(), 60u);
  EXPECT_EQ(s.recipients().join(',').split(',').size(), 6000);
  EXPECT_TRUE(s.recipients().last().endsWith(QStringLiteral("13900005999")));
}
