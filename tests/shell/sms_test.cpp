/*
 * Tests the SMS side of the program against a fake SOAP gateway. It covers the escaping of message
 * text, the footer built from the stored account, the ten-part sendSMS request, and how each kind
 * of gateway failure becomes an operator message within the time-out. It also covers the 短信功能设置
 * window, which reads the account, queries the balance on opening and saves edits. Each test
 * builds a fresh SmsShop, so settings rows, recorded gateway requests and recorded dialog calls
 * never carry over between cases. Gateway answers are set before the call that should see them,
 * and window checks run inside the callback that openSettings hands the shown window to.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSqlRecord>
#include <QStyle>
#include <QTest>
#include <functional>
#include <memory>

#include "core/sql.h"
#include "fakegateway.h"
#include "mainmenu.h"
#include "shell/duanxinfrm.h"
#include "shell/info.h"
#include "support/drivers.h"
#include "support/otherprogramlock.h"
#include "support/shop.h"

using namespace yl;
using namespace yl::test;

namespace {

// A shop whose settings point at a fake gateway that gives up after half a second.
struct SmsShop {
  // Members are built in declaration order (shop, gateway, menu), so the menu gets a live
  // shop.app() and the body can already read the fake gateway's address.
  explicit SmsShop(const QString& op = QStringLiteral("0001")) : shop(op), menu(shop.app()) {
    shop.setting(QString::fromUtf8(kGatewayAddressKey), gateway.address());
    shop.setting(QString::fromUtf8(kGatewayNamespaceKey), FakeGateway::kNamespace);
    shop.setting(QString::fromUtf8(kGatewayTimeoutKey), QStringLiteral("0.5"));
  }

  // Writes the account and its three switches into 短信设置 with bound parameters. The update has no
  // where clause, so every row of the table gets these values. Passing QVariant() for phone or
  // wechat stores a null, and the send tests show such a part left out of the footer.
  void storeAccount(const QString& account, const QString& password, const QString& signature,
                    const QVariant& phone, const QVariant& wechat, bool consumption, bool recharge,
                    bool walkIn) {
    exec(shop.db(),
         QStringLiteral(
             "update 短信设置 set 用户帐户 = ?, 用户密码 = ?, 签名 = ?, 服务电话 = ?, 服务微信 = ?, "
             "消费发 = ?, 充值发 = ?, 散客消费发 = ?"),
         {account, password, signature, phone, wechat, consumption, recharge, walkIn});
  }

  // Reads back the first row, so tests can see what a save or a refused save left in the database.
  QSqlRecord settingsRow() { return rows(shop.db(), QStringLiteral("select * from 短信设置")).at(0); }

  // Opens 短信功能设置 from the menu and hands the shown window to `whileShown`.
  void openSettings(std::function<void(Tduanxin&)> whileShown) {
    // The handler must be registered before the click, because clicking N84 is what opens the
    // window; the handler runs while it is shown.
    shop.dialogs().onExec<Tduanxin>(std::move(whileShown));
    menu.click(QStringLiteral("N84"));
  }

  Shop shop;
  FakeGateway gateway;
  MainMenu menu;
};

// Looks up a child line edit by its object name, such as Edit7, through the shared find helper.
QLineEdit* edit(QWidget* w, const char* name) {
  return find<QLineEdit>(w, QString::fromLatin1(name));
}
QCheckBox* box(QWidget* w, const char* name) {
  return find<QCheckBox>(w, QString::fromLatin1(name));
}

// Waits until the window's balance query on opening has run.
// The query has run once the gateway was asked and the answer is shown (or the window gave
// up and closed).
void waitForOpeningQuery(SmsShop& s, Tduanxin& dlg, size_t requestsBefore = 0) {
  // Edit5 is the box that shows the balance answer.
  QLineEdit* balance = find<QLineEdit>(&dlg, QStringLiteral("Edit5"));
  EXPECT_TRUE(QTest::qWaitFor(
      [&] {
        // Both conditions are needed: the request count alone turns true before the answer reaches
        // the box. A closed window ends the wait at once, because the failing-query path closes
        // it.
        return !dlg.isVisible() || (s.gateway.requests.size() > requestsBefore && !balance->text().isEmpty());
      },
      3000));
}

}  // namespace

TEST(SmsText, EscapeSmsTextEscapesTheTenCharactersByTheirByteAndKeepsEveryOtherAsTyped) {
  // In the second case, the space becomes %20, the percent sign becomes %25, and the Chinese
  // characters pass unchanged.
  const struct {
    QString in, out;
  } cases[] = {
      {"", ""},
      {"余额 100%", "余额%20100%25"},
      {";*#%<>+ []", "%3B%2A%23%25%3C%3E%2B%20%5B%5D"},
      {"a-b_c.d,e!f", "a-b_c.d,e!f"},
      {"【快乐美发店】", "【快乐美发店】"},
      // Characters whose second GBK byte is "[" or "]" stay whole.
      {"沒有[1]揮手", "沒有%5B1%5D揮手"},
      // Characters GBK lacks (Extension A and B, later ones, an emoji) go on as typed.
      {"尊敬的𠮷田 [䶮]", "尊敬的𠮷田%20%5B䶮%5D"},
      {"𬌗㛃鿏😀+𪚥", "𬌗㛃鿏😀%2B𪚥"},
  };
  // The input is streamed on failure so the failing case can be identified.
  for (const auto& c : cases) EXPECT_EQ(Tduanxin::EscapeSmsText(c.in), c.out) << c.in.toStdString();
}

TEST(SmsText, FooterCarriesPhoneAndWeChatInEitherLabelForm) {
  // Only phone and wechat vary; the signature is fixed, so each expected footer ends in the same
  // bracketed text.
  const auto account = [](QString phone, QString wechat) {
    SmsAccount a;
    a.signature = QStringLiteral("签名");
    a.phone = phone;
    a.wechat = wechat;
    return a;
  };
  // With no phone and no wechat, only the bracketed signature remains. Plain puts the value right
  // after its label, while Colon inserts a full-width colon. Each present item ends in 。, and the
  // phone comes before the wechat.
  const struct {
    SmsAccount account;
    SmsLabels labels;
    QString footer;
  } cases[] = {
      {account("", ""), SmsLabels::Plain, "【签名】"},
      {account("", ""), SmsLabels::Colon, "【签名】"},
      {account("0571-1", ""), SmsLabels::Plain, "服务电话0571-1。【签名】"},
      {account("", "wx9"), SmsLabels::Colon, "微信：wx9。【签名】"},
      {account("0571-1", "wx9"), SmsLabels::Plain, "服务电话0571-1。微信wx9。【签名】"},
      {account("0571-1", "wx9"), SmsLabels::Colon, "服务电话：0571-1。微信：wx9。【签名】"},
  };
  for (const auto& c : cases) EXPECT_EQ(SmsFooter(c.account, c.labels), c.footer) << c.footer.toStdString();
}

TEST(Sms, SendGoesOutWithItsTenPartsAndTheBodyEscaped) {
  SmsShop s;
  // Account, password and signature carry leading or trailing spaces so that ReadSmsAccount's
  // trimming shows in the assertions below.
  s.storeAccount(QStringLiteral(" shop01 "), QStringLiteral("secret "), QStringLiteral(" 快乐美发店"),
                 QStringLiteral("13800000000"), QVariant(), true, false, true);
  const SmsAccount a = ReadSmsAccount(s.shop.app());
  EXPECT_EQ(a.account, QStringLiteral("shop01"));
  EXPECT_EQ(a.password, QStringLiteral("secret"));
  EXPECT_EQ(a.signature, QStringLiteral("快乐美发店"));
  EXPECT_TRUE(a.wechat.isEmpty());
  EXPECT_TRUE(a.consumption);
  EXPECT_FALSE(a.recharge);
  EXPECT_TRUE(a.walkIn);

  // The recipient is padded with spaces too; it is expected trimmed in part 2.
  SendSms(s.shop.app(), a, QStringLiteral(" 13912345678 "), QStringLiteral("您的余额 100% 已到账"),
          SmsLabels::Plain);

  ASSERT_EQ(s.gateway.requests.size(), 1u);
  const GatewayRequest& r = s.gateway.requests[0];
  EXPECT_EQ(r.method, "POST");
  EXPECT_EQ(r.path, "/mms/services/info");
  EXPECT_TRUE(r.headers.value("content-type").contains("text/xml"))
      << r.headers.value("content-type").toStdString();
  EXPECT_TRUE(r.headers.value("content-type").toLower().contains("utf-8"));
  EXPECT_TRUE(r.headers.contains("soapaction"));
  EXPECT_EQ(r.operation, QStringLiteral("sendSMS"));
  EXPECT_EQ(r.operationNs, FakeGateway::kNamespace);
  QStringList names;
  // The expected part names are in0 through in9, each in the fake gateway's namespace.
  for (int i = 0; i < 10; ++i) names << QStringLiteral("in%1").arg(i);
  EXPECT_EQ(r.partNames, names);
  EXPECT_EQ(r.partNamespaces, QStringList(10, FakeGateway::kNamespace));
  // Part 3 is the escaped body followed by the Plain footer. The wechat is empty, so only the
  // phone appears. The footer's 。 and 【】 are not among the ten escaped characters, so they read
  // the same escaped or not. Parts 4 to 9 are fixed values.
  EXPECT_EQ(r.parts, (QStringList{"shop01", "secret", "13912345678",
                                  "您的余额%20100%25%20已到账服务电话13800000000。【快乐美发店】", "", "1",
                                  "", "1", "", "4"}));
  // A successful send shows no dialog at all.
  EXPECT_TRUE(s.shop.dialogs().calls().empty());
}

// A name and a signature holding characters GBK lacks reach the gateway as typed.
TEST(Sms, RareCharactersOfTheBodyAndTheSignatureReachTheGatewayAsTyped) {
  SmsShop s;
  s.storeAccount(QStringLiteral("shop01"), QStringLiteral("secret"), QStringLiteral("𠮷祥美发"), QVariant(),
                 QVariant(), true, false, false);
  SendSms(s.shop.app(), ReadSmsAccount(s.shop.app()), QStringLiteral("13912345678"),
          QStringLiteral("尊敬的𠮷田䶮、𬌗㛃鿏先生：余额 5 元"), SmsLabels::Plain);
  ASSERT_EQ(s.gateway.requests.size(), 1u);
  // 𠮷 and 䶮 in both body and signature pass unchanged; only the two spaces became %20.
  EXPECT_EQ(s.gateway.requests[0].parts.value(3),
            QStringLiteral("尊敬的𠮷田䶮、𬌗㛃鿏先生：余额%205%20元【𠮷祥美发】"));
}

TEST(Sms, AGatewayGivenByItsHostAloneIsCalledAtItsServicePath) {
  // The address is cut down to scheme, host and port, with either no path or the root path. Both
  // must still reach the service path.
  for (const char* tail : {"", "/"}) {
    SCOPED_TRACE(tail);
    SmsShop s;
    QUrl host(s.gateway.address());
    host.setPath(QString::fromLatin1(tail));
    s.shop.setting(QString::fromUtf8(kGatewayAddressKey), host.toString());
    // The queued out value "8" is what getbalance should return.
    s.gateway.answerOut(QStringLiteral("8"));
    EXPECT_EQ(GetinfoPortType(s.shop.app()).getbalance(QStringLiteral("a"), QStringLiteral("b")),
              QStringLiteral("8"));
    ASSERT_EQ(s.gateway.requests.size(), 1u);
    EXPECT_EQ(s.gateway.requests[0].path, "/mms/services/info");
  }
}

TEST(Sms, NoRecipientSendsNothing) {
  SmsShop s;
  // A recipient of only spaces trims to nothing, and no request is made.
  SendSms(s.shop.app(), ReadSmsAccount(s.shop.app()), QStringLiteral("  "), QStringLiteral("x"),
          SmsLabels::Colon);
  EXPECT_TRUE(s.gateway.requests.empty());
}

// Whatever the gateway does, a call fails with a clear error, a send is swallowed, and
// neither waits past the time-out.
TEST(Sms, AFailingGatewayNeverStopsTheSender) {
  // A SOAP fault whose faultstring the expected error quotes after its prefix.
  const QByteArray fault =
      "<?xml version=\"1.0\"?><soap:Envelope "
      "xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body>"
      "<soap:Fault><faultcode>soap:Server</faultcode><faultstring>账户不存在</faultstring></soap:Fault>"
      "</soap:Body></soap:Envelope>";
  const struct {
    const char* what;
    std::function<void(SmsShop&)> arrange;
    QString error;
  } cases[] = {
      {"soap fault", [&](SmsShop& s) { s.gateway.answerStatus(500, fault); }, "短信网关报告错误：账户不存在"},
      {"http error", [](SmsShop& s) { s.gateway.answerStatus(503, "busy"); },
       "短信网关应答错误（代码503），请稍后再试！"},
      {"plain 500", [](SmsShop& s) { s.gateway.answerStatus(500, "<html>oops</html>"); },
       "短信网关应答错误（代码500），请稍后再试！"},
      {"malformed xml", [](SmsShop& s) { s.gateway.answerRaw("<soap:Envelope><unclosed>"); },
       "短信网关的应答无法识别，请稍后再试！"},
      {"no result", [](SmsShop& s) { s.gateway.answerRaw("<a/>"); },
       "短信网关的应答中没有结果，请稍后再试！"},
      {"silence", [](SmsShop& s) { s.gateway.answerNothing(); }, "短信网关没有应答（超时），请稍后再试！"},
      {"unreachable",
       [](SmsShop& s) {
         // Listening on port 0 lets the system pick a free port. Closing it again leaves a port
         // where connections are refused.
         QTcpServer closed;
         closed.listen(QHostAddress::LocalHost, 0);
         const quint16 port = closed.serverPort();
         closed.close();
         s.shop.setting(QString::fromUtf8(kGatewayAddressKey),
                        QStringLiteral("http://127.0.0.1:%1/mms/services/info").arg(port));
       },
       "无法连接到短信网关，请检查电脑是否连接到了互联网！"},
      {"not configured", [](SmsShop& s) { s.shop.setting(QString::fromUtf8(kGatewayAddressKey), QString()); },
       "没有设置"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    SmsShop s;
    c.arrange(s);
    QElapsedTimer t;
    t.start();
    try {
      GetinfoPortType(s.shop.app()).getbalance(QStringLiteral("a"), QStringLiteral("b"));
      // Reaching this line means getbalance returned instead of throwing SoapError.
      ADD_FAILURE() << "no error";
    } catch (const SoapError& e) {
      // Only the prefix is compared, so a message may carry more text after it.
      EXPECT_TRUE(e.text().startsWith(c.error)) << e.text().toStdString();
      // Nothing of Qt's or the protocol's English reaches the operator.
      EXPECT_FALSE(e.text().contains(QRegularExpression(QStringLiteral("[A-Za-z]"))))
          << e.text().toStdString();
    }
    // The same broken gateway must not make SendSms throw or show a dialog.
    SendSms(s.shop.app(), ReadSmsAccount(s.shop.app()), QStringLiteral("13912345678"), QStringLiteral("x"),
            SmsLabels::Plain);
    // The bound covers both calls together, each limited by the 0.5 second gateway time-out.
    EXPECT_LT(t.elapsed(), 3000);
    EXPECT_TRUE(s.shop.dialogs().calls().empty());
  }
}

TEST(Sms, OnlyTheAdministratorOpensTheSettings) {
  // Operator 0002 replaces the default 0001: one error message appears, and no gateway request is
  // made.
  SmsShop s(QStringLiteral("0002"));
  s.menu.click(QStringLiteral("N84"));
  ASSERT_EQ(s.shop.dialogs().calls().size(), 1u);
  const DialogCall& m = s.shop.dialogs().calls()[0];
  EXPECT_EQ(m.kind, QStringLiteral("message"));
  EXPECT_EQ(
      m.text,
      QStringLiteral("只有系统管理员有设置短信功能的权限！请用系统管理员身份登陆后进行设置短信功能操作！"));
  EXPECT_EQ(m.title, QStringLiteral("提示"));
  EXPECT_EQ(m.icon, Icon::Error);
  EXPECT_TRUE(s.gateway.requests.empty());
}

TEST(Sms, SettingsShowTheStoredAccountAndTheBalanceLeft) {
  const struct {
    QString answer, shown;
  } cases[] = {{"12", "120"}, {"0.3", "3"}, {"-1", "-1"}, {"维护中", "维护中"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.answer.toStdString());
    SmsShop s;
    // The stored account and signature are padded, and the window is expected to show them
    // trimmed.
    s.storeAccount(QStringLiteral(" shop01 "), QStringLiteral("secret"), QStringLiteral("快乐美发店 "),
                   QStringLiteral("0571-1"), QVariant(), true, false, true);
    s.gateway.answerOut(c.answer);
    bool shown = false;
    s.openSettings([&](Tduanxin& dlg) {
      shown = true;
      EXPECT_EQ(dlg.windowTitle(), QStringLiteral("短信功能设置"));
      EXPECT_EQ(edit(&dlg, "Edit7")->text(), QStringLiteral("shop01"));
      EXPECT_EQ(edit(&dlg, "Edit6")->text(), QStringLiteral("secret"));
      EXPECT_EQ(edit(&dlg, "Edit6")->echoMode(), QLineEdit::Password);
      // Besides the Password echo mode, the style's mask character is checked to be '*'.
      EXPECT_EQ(edit(&dlg, "Edit6")
                    ->style()
                    ->styleHint(QStyle::SH_LineEdit_PasswordCharacter, nullptr, edit(&dlg, "Edit6")),
                '*');
      EXPECT_EQ(edit(&dlg, "Edit8")->text(), QStringLiteral("快乐美发店"));
      EXPECT_EQ(edit(&dlg, "Edit9")->text(), QStringLiteral("0571-1"));
      EXPECT_EQ(edit(&dlg, "Edit10")->text(), QString());
      EXPECT_TRUE(box(&dlg, "CheckBox1")->isChecked());
      EXPECT_FALSE(box(&dlg, "CheckBox2")->isChecked());
      EXPECT_TRUE(box(&dlg, "CheckBox3")->isChecked());
      // These controls must exist in the window but stay hidden.
      for (const char* hidden : {"Edit1", "edit2", "Edit3", "Edit4", "Button1", "Button2"})
        EXPECT_FALSE(findControl(&dlg, QString::fromLatin1(hidden))->isVisible()) << hidden;
      // The balance query runs after the window is shown, so Edit5 is read only after waiting for
      // it.
      waitForOpeningQuery(s, dlg);
      EXPECT_TRUE(dlg.isVisible());
      EXPECT_EQ(edit(&dlg, "Edit5")->text(), c.shown);
    });
    EXPECT_TRUE(shown);
    ASSERT_EQ(s.gateway.requests.size(), 1u);
    EXPECT_EQ(s.gateway.requests[0].operation, QStringLiteral("getbalance"));
    // The query sends the trimmed account and the password as its two parts.
    EXPECT_EQ(s.gateway.requests[0].parts, (QStringList{"shop01", "secret"}));
    // None of the four answers, including -1 and a non-numeric one, produces a message.
    EXPECT_TRUE(s.shop.dialogs().messages().empty());
  }
}

TEST(Sms, SettingsCloseWithTheInternetMessageWhenTheBalanceCannotBeRead) {
  const struct {
    const char* what;
    std::function<void(SmsShop&)> arrange;
  } cases[] = {
      {"http error", [](SmsShop& s) { s.gateway.answerStatus(500, "x"); }},
      {"malformed xml", [](SmsShop& s) { s.gateway.answerRaw("not xml at all"); }},
      {"silence", [](SmsShop& s) { s.gateway.answerNothing(); }},
      {"not configured",
       [](SmsShop& s) { s.shop.setting(QString::fromUtf8(kGatewayAddressKey), QString()); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    SmsShop s;
    c.arrange(s);
    s.openSettings(
        [](Tduanxin& dlg) { EXPECT_TRUE(QTest::qWaitFor([&] { return !dlg.isVisible(); }, 3000)); });
    const auto msgs = s.shop.dialogs().messages();
    ASSERT_EQ(msgs.size(), 1u);
    // All four failures end in this same single message rather than the detailed SoapError text.
    EXPECT_EQ(msgs[0].text, QStringLiteral("请检查电脑是否连接到了互联网！"));
    EXPECT_EQ(msgs[0].title, QStringLiteral("提示"));
    EXPECT_EQ(msgs[0].icon, Icon::Error);
  }
}

// Opened while another program holds the database, the window cannot read the account: it
// says why and closes without asking the gateway, so empty boxes and cleared switches are
// never saved over the shop's account.
TEST(Sms, SettingsOpenedWhileTheDatabaseIsHeldSayWhyAndClose) {
  SmsShop s;
  s.storeAccount(QStringLiteral("acc"), QStringLiteral("pw"), QStringLiteral("芸朗"), QStringLiteral("88"),
                 QStringLiteral("wx"), true, true, true);
  // The lock is held through the whole time the window is open and is released at the reset below,
  // after the callback returns.
  auto lock = std::make_unique<OtherProgramLock>(s.shop);
  bool closed = false;
  s.openSettings([&](Tduanxin& dlg) { closed = QTest::qWaitFor([&] { return !dlg.isVisible(); }, 3000); });
  lock.reset();
  EXPECT_TRUE(closed);
  EXPECT_TRUE(s.gateway.requests.empty());
  const auto msgs = s.shop.dialogs().messages();
  ASSERT_EQ(msgs.size(), 1u);
  EXPECT_EQ(msgs[0].text, QStringLiteral("数据库正被其他程序使用，请稍后再试！"));
  EXPECT_EQ(msgs[0].icon, Icon::Error);
  // The stored account is still acc, so nothing was saved over it.
  EXPECT_EQ(s.settingsRow().value(QStringLiteral("用户帐户")).toString(), "acc");
}

TEST(Sms, SaveRefusesAMissingFieldOrASignatureOverEightChineseCharacters) {
  // The cases fit a budget of 16, where a Chinese character counts two and a Latin letter one.
  // 3×2+10 = 16 is accepted, while 3×2+11 = 17 is refused. Eight rare characters (16) are
  // accepted, but adding an A (17) is refused.
  const struct {
    const char* field;
    QString value;
    QString message;  // empty: accepted
  } cases[] = {
      {"Edit7", "  ", "请输入用户账户！"},
      {"Edit6", "", "请输入用户密码！"},
      {"Edit8", " ", "请输入发送短信时候显示的短信签名！"},
      {"Edit8", "一二三四五六七八九", "短信签名长度不要超过8个汉字！"},
      {"Edit8", "美发店ABCDEFGHIJK", "短信签名长度不要超过8个汉字！"},
      {"Edit8", "一二三四五六七八", ""},
      {"Edit8", "美发店ABCDEFGHIJ", ""},
      // A character GBK lacks is a Chinese character as well: nine are too many.
      {"Edit8", "𠮷𠮷𠮷𠮷䶮䶮䶮䶮𬌗", "短信签名长度不要超过8个汉字！"},
      {"Edit8", "𠮷祥美发䶮㛃鿏𬌗A", "短信签名长度不要超过8个汉字！"},
      {"Edit8", "𠮷祥美发䶮㛃鿏𬌗", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value.toStdString());
    SmsShop s;
    s.storeAccount(QStringLiteral("shop01"), QStringLiteral("secret"), QStringLiteral("旧签名"), QVariant(),
                   QVariant(), false, false, false);
    s.gateway.answerOut(QStringLiteral("5"));
    s.openSettings([&](Tduanxin& dlg) {
      waitForOpeningQuery(s, dlg);
      QLineEdit* field = edit(&dlg, c.field);
      setText(field, c.value);
      // BitBtn1 is the save button; each case changes one field and saves.
      clickNamed(&dlg, QStringLiteral("BitBtn1"));
      if (!c.message.isEmpty()) {
        // On a refusal, focus is expected to move to the field at fault.
        EXPECT_EQ(dlg.focusWidget(), field);
      }
    });
    const auto msgs = s.shop.dialogs().messages();
    ASSERT_FALSE(msgs.empty());
    if (c.message.isEmpty()) {
      // An accepted value produces the success message first and is stored as typed.
      EXPECT_EQ(msgs[0].text, QStringLiteral("短信功能设置成功！系统自动显示该账户剩余短信条数！"));
      EXPECT_EQ(s.settingsRow().value(QStringLiteral("签名")).toString(), c.value);
    } else {
      ASSERT_EQ(msgs.size(), 1u);
      EXPECT_EQ(msgs[0].text, c.message);
      EXPECT_EQ(msgs[0].title, QStringLiteral("提示"));
      EXPECT_EQ(msgs[0].icon, Icon::Error);
      EXPECT_EQ(s.settingsRow().value(QStringLiteral("签名")).toString(), QStringLiteral("旧签名"));
      // A refusal stops before the gateway, so only the opening query's request is recorded.
      EXPECT_EQ(s.gateway.requests.size(), 1u);  // only the query on opening
    }
  }
}

// "-1" (or no answer) means the gateway does not accept the account: the automatic
// messages are switched off in the database, while the boxes on screen stay as they were.
TEST(Sms, SaveStoresTheSettingsAndSwitchesAutomaticMessagesOffForARefusedAccount) {
  const struct {
    QString answer, shown;
    bool switchesKept;
  } cases[] = {{"30", "300", true}, {"-1", "-1", false}, {"", "-1", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.answer.toStdString());
    SmsShop s;
    // "7" answers the opening query. The line that sets c.answer replaces it before save, so the
    // save's balance query sees the case's answer.
    s.gateway.answerOut(QStringLiteral("7"));
    s.openSettings([&](Tduanxin& dlg) {
      waitForOpeningQuery(s, dlg);
      setText(edit(&dlg, "Edit7"), QStringLiteral(" shop02 "));
      setText(edit(&dlg, "Edit6"), QStringLiteral("pw2"));
      setText(edit(&dlg, "Edit8"), QStringLiteral("一二三四五六七八"));
      setText(edit(&dlg, "Edit9"), QStringLiteral("400-1"));
      setText(edit(&dlg, "Edit10"), QStringLiteral("wx1"));
      box(&dlg, "CheckBox1")->setChecked(true);
      box(&dlg, "CheckBox2")->setChecked(false);
      box(&dlg, "CheckBox3")->setChecked(true);
      s.gateway.answerOut(c.answer);
      clickNamed(&dlg, QStringLiteral("BitBtn1"));
      // The padded " shop02 " is shown trimmed after saving.
      EXPECT_EQ(edit(&dlg, "Edit7")->text(), QStringLiteral("shop02"));
      EXPECT_EQ(edit(&dlg, "Edit5")->text(), c.shown);
      // The boxes stay checked even when the database switches are turned off.
      EXPECT_TRUE(box(&dlg, "CheckBox1")->isChecked());
      EXPECT_TRUE(box(&dlg, "CheckBox3")->isChecked());
    });
    const auto msgs = s.shop.dialogs().messages();
    ASSERT_EQ(msgs.size(), 1u);
    EXPECT_EQ(msgs[0].text, QStringLiteral("短信功能设置成功！系统自动显示该账户剩余短信条数！"));
    EXPECT_EQ(msgs[0].title, QStringLiteral("提示"));
    EXPECT_EQ(msgs[0].icon, Icon::Information);
    const QSqlRecord r = s.settingsRow();
    EXPECT_EQ(r.value(QStringLiteral("用户帐户")).toString(), QStringLiteral("shop02"));
    EXPECT_EQ(r.value(QStringLiteral("用户密码")).toString(), QStringLiteral("pw2"));
    EXPECT_EQ(r.value(QStringLiteral("签名")).toString(), QStringLiteral("一二三四五六七八"));
    EXPECT_EQ(r.value(QStringLiteral("服务电话")).toString(), QStringLiteral("400-1"));
    EXPECT_EQ(r.value(QStringLiteral("服务微信")).toString(), QStringLiteral("wx1"));
    EXPECT_EQ(r.value(QStringLiteral("消费发")).toBool(), c.switchesKept);
    // CheckBox2 was unchecked, so 充值发 is false in every case.
    EXPECT_FALSE(r.value(QStringLiteral("充值发")).toBool());
    EXPECT_EQ(r.value(QStringLiteral("散客消费发")).toBool(), c.switchesKept);
    // The second request is the save's balance query, and it uses the new account.
    ASSERT_EQ(s.gateway.requests.size(), 2u);
    EXPECT_EQ(s.gateway.requests[1].operation, QStringLiteral("getbalance"));
    EXPECT_EQ(s.gateway.requests[1].parts, (QStringList{"shop02", "pw2"}));
  }
}

TEST(Sms, SaveWhileOfflineStoresTheSettingsThenShowsTheError) {
  SmsShop s;
  s.storeAccount(QStringLiteral("shop01"), QStringLiteral("secret"), QStringLiteral("签名"), QVariant(),
                 QVariant(), true, true, true);
  s.gateway.answerOut(QStringLiteral("7"));
  s.openSettings([&](Tduanxin& dlg) {
    waitForOpeningQuery(s, dlg);
    setText(edit(&dlg, "Edit8"), QStringLiteral("新签名"));
    // The gateway is silent for the save's balance query only; the opening query already had its
    // answer.
    s.gateway.answerNothing();
    clickNamed(&dlg, QStringLiteral("BitBtn1"));
    // The error leaves the window open.
    EXPECT_TRUE(dlg.isVisible());
  });
  const auto msgs = s.shop.dialogs().messages();
  // The success message comes before the time-out error, so the settings were stored before the
  // balance query failed.
  ASSERT_EQ(msgs.size(), 2u);
  EXPECT_EQ(msgs[0].text, QStringLiteral("短信功能设置成功！系统自动显示该账户剩余短信条数！"));
  EXPECT_EQ(msgs[1].icon, Icon::Error);
  EXPECT_TRUE(msgs[1].text.contains(QStringLiteral("超时"))) << msgs[1].text.toStdString();
  const QSqlRecord r = s.settingsRow();
  EXPECT_EQ(r.value(QStringLiteral("签名")).toString(), QStringLiteral("新签名"));
  EXPECT_TRUE(r.value(QStringLiteral("消费发")).toBool());  // no answer is not a refusal
}
