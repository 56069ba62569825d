// Saving an order at the intake window: the rows of a stored-value order with a cash top-up,
// a count-card order, a walk-in's cash order and an unpaid member order; the checks of the
// lines; a save that fails half-way; and the rules behind them.
#include "counter/intakesave.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QSqlRecord>
#include <functional>

#include "core/numbers.h"
#include "core/sql.h"
#include "counter/buxianjinfrm.h"
#include "counter/mimafrm.h"
#include "counter/shoujiantishifrm.h"
#include "counter/shouyifrm.h"
#include "counter/zhaolingfrm.h"
#include "platform/radiogroup.h"
#include "platform/stringgrid.h"
#include "shell/dayinfenshufrm.h"
#include "shell/fakegateway.h"
#include "shell/info.h"
#include "support/drivers.h"
#include "support/seed.h"
#include "support/shop.h"

using namespace yl;
using namespace yl::test;

namespace {

const QString kSaved = QStringLiteral("保存成功！打印小票吗？点“是”打印；点“否”不打印！");
const QString kMoneyShort = QStringLiteral(
    "该会员卡内金额不足以支付本次消费，请先补足现金！如果您想设置会员卡透支，可以点“会员管理”→“会员密码验证、"
    "卡内金额透支设置”来设置会员卡可以透支。");

// The intake window over a shop with a stored-value member V001 (balance 50, password "abc"),
// a count card C001 (5 uses), the items 烫发 (80 yuan, 2 uses) and 剪发 (30 yuan, 1 use), one
// point per 10 yuan or per use, and two tags, one reserved on the screen, one occupied.
struct Counter {
  Counter() {
    seed::Seed s(shop.db());
    exec(shop.db(), "delete from 服装类型");
    s.priceItem({.name = "烫发", .price = 80, .usesPerPiece = 2});
    s.priceItem({.name = "剪发", .price = 30, .usesPerPiece = 1});
    s.pointsRatio(10, 1);
    s.member({.card = "V001", .name = "张三", .phone = "13800000001", .balance = 50, .password = "abc"});
    s.countCard({.card = "C001", .name = "李四", .phone = "13800000002", .balance = 5});
    exec(shop.db(), "insert into 鞋牌 (鞋牌, 状态1, 状态2) values ('A1', 1, 0), ('A2', 1, 1)");
    shop.dialogs().setStrict(true);
    w = &shop.app().form<Tshouyi>();
    w->show();
    QApplication::setActiveWindow(w);
    settle();
  }

  void card(const QString& number) {
    setText(w->Edit1, number);
    pressEnter(w->Edit1);
  }
  void walkIn(const QString& name, const QString& phone) {
    chooseRadio(w->RzRadioGroup1, 1);
    setText(w->Edit7, name);
    setText(w->Edit9, phone);
  }
  void unpaid() { chooseRadio(w->RzRadioGroup2, 1); }
  void add(const QString& item, int quantity = 1) {
    QApplication::setActiveWindow(w);  // back from the dialogs of a save
    setText(w->Edit10, item);
    w->ComboBox2->setFocus();  // leaving the item box looks the price up
    w->AdvSpinEdit1->setValue(quantity);
    click(w->BitBtn2);
  }
  // Answers the confirmation, the password (when asked) and the print question, and saves.
  void save(bool confirm = true, const QString& password = QStringLiteral("abc")) {
    shop.dialogs().onExec<Tshoujiantishi>(
        [confirm](Tshoujiantishi& d) { clickNamed(&d, confirm ? "BitBtn1" : "BitBtn2"); });
    shop.dialogs().onExec<Tmima>([password](Tmima& d) {
      typeText(d.Edit1(), password);
      pressEnter(d.Edit1());
    });
    click(w->BitBtn1);
  }
  // Consumption texts, members' and walk-ins', go to `gateway`, which accepts them.
  void textsTo(FakeGateway& gateway) {
    shop.setting(QString::fromUtf8(kGatewayAddressKey), gateway.address());
    shop.setting(QString::fromUtf8(kGatewayNamespaceKey), FakeGateway::kNamespace);
    shop.setting(QString::fromUtf8(kGatewayTimeoutKey), QStringLiteral("2"));
    gateway.answerOut(QStringLiteral("0"));
    exec(
        shop.db(),
        "update 短信设置 set 用户帐户 = 'shop', 用户密码 = 'pw', 签名 = '快乐美发店', 服务电话 = '88886666', "
        "消费发 = 1, 散客消费发 = 1");
  }
  QSqlRecord line(int n = 1) {
    return rows(shop.db(), "select * from 收衣明细 order by id").at(static_cast<size_t>(n - 1));
  }
  double balance(const char* card) {
    return value(shop.db(), "select 卡内金额 from 会员信息 where 会员卡号 = ?", {QString::fromLatin1(card)})
        .toDouble();
  }
  int count(const char* table) {
    return value(shop.db(), QStringLiteral("select count(*) from %1").arg(QString::fromUtf8(table))).toInt();
  }
  // Every row of the tables a save writes, for comparing the database before and after.
  QStringList state() {
    QStringList out;
    for (const char* t :
         {"会员信息", "收衣单", "收衣明细", "充值记录", "收款记录", "会员刷卡记录", "流水记录", "鞋牌"})
      for (const QSqlRecord& r :
           rows(shop.db(), QStringLiteral("select * from %1").arg(QString::fromUtf8(t)))) {
        QStringList f;
        for (int i = 0; i < r.count(); ++i) f << r.value(i).toString();
        out << QString::fromUtf8(t) + ":" + f.join('|');
      }
    return out;
  }

  Shop shop;
  Tshouyi* w = nullptr;
};

// Whether the save asked `text` (a question or a message) at any point.
bool asked(Counter& c, const QString& text) {
  const auto calls = c.shop.dialogs().calls();
  return std::any_of(calls.begin(), calls.end(), [&text](const DialogCall& d) { return d.text == text; });
}

// Saves and prints the receipt, asking for the copies; returns 卡内余额 as the window shows it
// while the receipt is printed.
QString savePrinted(Counter& c) {
  c.shop.setting(QStringLiteral("打印份数提示"), QStringLiteral("是"));
  c.shop.dialogs().answer(true);  // print the receipt
  QString shown;
  c.shop.dialogs().onExec<Tdayinfenshu>([&](Tdayinfenshu& d) {
    shown = c.w->Edit26->text();
    clickNamed(&d, "BitBtn1");
  });
  c.save();
  return shown;
}

}  // namespace

TEST(IntakeSave, StoredValueOrderWithCashTopUp) {
  Counter c;
  c.card("V001");
  c.add("烫发");
  c.shop.dialogs().expectError(kMoneyShort);
  c.shop.dialogs().onExec<Tbuxianjin>([](Tbuxianjin& d) {
    EXPECT_EQ(d.Edit1()->text(), "30");
    setText(d.Edit1(), "40");
    clickNamed(&d, "BitBtn1");
  });
  c.shop.dialogs().answer(false);  // no receipt
  const QString number = c.w->Label8->text();
  c.save();
  expectMessages(c.shop.dialogs(), {kMoneyShort});
  ASSERT_EQ(c.shop.dialogs().last()->text, kSaved);

  EXPECT_EQ(c.balance("V001"), 10);  // 50 + 40 - 80
  EXPECT_EQ(value(c.shop.db(), "select 积分 from 会员信息 where 会员卡号 = 'V001'").toDouble(), 8);
  const QSqlRecord l = c.line();
  EXPECT_EQ(l.value("收衣单号").toString(), number);
  EXPECT_EQ(l.value("付款卡号").toString(), "V001");
  EXPECT_EQ(l.value("付款姓名").toString(), "张三");
  EXPECT_EQ(l.value("付款情况").toString(), "已付款");
  EXPECT_EQ(l.value("备注4").toString(), "80");
  EXPECT_EQ(l.value("备注5").toString(), "10") << "the balance after the order, top-up included";
  EXPECT_EQ(l.value("顾客类型").toString(), "会员");
  EXPECT_EQ(l.value("总价格").toDouble(), 80);
  EXPECT_EQ(l.value("总折前价格").toDouble(), 80);
  EXPECT_EQ(l.value("次数").toDouble(), 0);
  EXPECT_EQ(l.value("优惠").toDouble(), 8);
  EXPECT_EQ(l.value("备注2").toString(), "未转出");
  EXPECT_EQ(l.value("撤单标志").toString(), "否");
  EXPECT_EQ(l.value("打印序号").toInt(), 1);
  EXPECT_EQ(l.value("收衣日期").toString(), "2026-12-12");
  EXPECT_EQ(l.value("流水号").toString(), "261212001");
  EXPECT_EQ(l.value("id").toInt(), 1);
  EXPECT_EQ(c.count("收衣单"), 1);
  EXPECT_EQ(
      rows(c.shop.db(), "select 类别, 金额 from 收款记录 where 日期 = '2026-12-12' and 金额 = 40").size(),
      1u);
  const auto swipe = rows(c.shop.db(), "select 说明, 收衣单号, 总金额 from 会员刷卡记录");
  ASSERT_EQ(swipe.size(), 1u);
  EXPECT_EQ(swipe[0].value(0).toString(), "前台营业数量:1");
  EXPECT_EQ(swipe[0].value(1).toString(), number);
  EXPECT_EQ(swipe[0].value(2).toDouble(), 80);
  const auto points =
      rows(c.shop.db(), "select 增减积分, 增减原因 from 流水记录 where 增减原因 = '营业积分'");
  ASSERT_EQ(points.size(), 1u);
  EXPECT_EQ(points[0].value(0).toDouble(), 8);
  // The reserved tag is free again, the occupied one stays.
  EXPECT_EQ(value(c.shop.db(), "select 状态1 from 鞋牌 where 鞋牌 = 'A1'").toInt(), 0);
  EXPECT_EQ(value(c.shop.db(), "select 状态2 from 鞋牌 where 鞋牌 = 'A2'").toInt(), 1);
  // A fresh order.
  EXPECT_EQ(c.w->Edit1->text(), "");
  EXPECT_EQ(c.w->Edit4->text(), "");
  EXPECT_EQ(c.w->Label8->text(), QString::number(number.toInt() + 1));
  EXPECT_EQ(c.w->Label4->text(), "261212002");
  EXPECT_EQ(c.w->AdvStringGrid1->cells(2, StringGrid::kFixedRows), "");
}

TEST(IntakeSave, CountCardOrderTakesUses) {
  Counter c;
  c.card("C001");
  c.add("剪发", 3);
  c.shop.dialogs().answer(false);
  c.save(true, "");
  EXPECT_EQ(c.balance("C001"), 2);
  const QSqlRecord l = c.line();
  EXPECT_EQ(l.value("次数").toDouble(), 1);
  EXPECT_EQ(l.value("总次数").toDouble(), 3);
  for (const char* zero : {"总折前价格", "折前价格", "总价格", "价格"})
    EXPECT_EQ(l.value(zero).toDouble(), 0) << zero;
  EXPECT_EQ(l.value("会员类型").toString(), "计次会员");
  EXPECT_EQ(l.value("备注5").toString(), "2");
  EXPECT_EQ(c.count("收款记录"), 2) << "only the two card issues' takings";
}

TEST(IntakeSave, WalkInPaysCashWithChange) {
  Counter c;
  c.walkIn("  王五 ", "13900000009");
  c.add("剪发");
  c.add("烫发");
  c.w->lines()[1][LineCol::Remark] = " 加急 ";
  c.w->showLines();
  QString change;
  c.shop.dialogs().onExec<Tzhaoling>([&](Tzhaoling& d) {
    EXPECT_EQ(d.Label4()->text(), "110");
    setText(d.Edit1(), "200");
    change = d.Label5()->text();
    pressEnter(d.Edit1());
  });
  c.shop.dialogs().answer(false);
  const QString number = c.w->Label8->text();
  c.save();
  EXPECT_EQ(change, "90");
  EXPECT_EQ(c.count("收衣明细"), 2);
  const QSqlRecord l = c.line(2);
  EXPECT_EQ(l.value("付款卡号").toString(), "现金");
  EXPECT_EQ(l.value("付款姓名").toString(), "王五");
  EXPECT_EQ(l.value("备注5").toString(), "0");
  EXPECT_EQ(l.value("顾客类型").toString(), "散客");
  EXPECT_EQ(l.value("打印序号").toInt(), 2);
  EXPECT_EQ(l.value("打印").toString(), "2：加急。");
  EXPECT_EQ(l.value("备注").toString(), "加急");
  // The shop has no salesperson: the lines hold the empty name, not NULL.
  for (const QSqlRecord& r : {c.line(1), l}) {
    EXPECT_FALSE(r.value("业务员").isNull());
    EXPECT_EQ(r.value("业务员").toString(), "");
  }
  EXPECT_EQ(c.line(1).value("打印").toString(), "");
  EXPECT_EQ(l.value("id").toInt(), 2);
  const auto takings =
      rows(c.shop.db(), "select 优惠, 姓名, 金额, 类别, 卡号 from 收款记录 where 类别 = '现金'");
  ASSERT_EQ(takings.size(), 1u);
  EXPECT_EQ(takings[0].value(0).toString(), number);
  EXPECT_EQ(takings[0].value(1).toString(), "王五");
  EXPECT_EQ(takings[0].value(2).toDouble(), 110);
  EXPECT_TRUE(takings[0].value(4).isNull());
  EXPECT_EQ(c.count("会员刷卡记录"), 0);
  EXPECT_EQ(c.count("流水记录"), 0) << "walk-ins earn no points";
}

TEST(IntakeSave, OrdersPastTheThousandthOfADayKeepUniqueSerials) {
  Counter c;
  exec(c.shop.db(), "insert into 收衣明细 (id, 流水号) values (1, '261212999')");
  QStringList serials;
  for (int i = 0; i < 2; ++i) {
    c.walkIn("王五", "");
    c.add("剪发");
    c.shop.dialogs().onExec<Tzhaoling>([](Tzhaoling& d) { pressEnter(d.Edit1()); });
    c.shop.dialogs().answer(false);
    c.save();
    serials << value(c.shop.db(), "select 流水号 from 收衣明细 order by id desc limit 1").toString();
  }
  EXPECT_EQ(serials, (QStringList{"2612121000", "2612121001"}));
}

TEST(IntakeSave, UnpaidMemberOrderAsksNoPasswordAndDebitsNothing) {
  Counter c;
  c.card("V001");
  c.unpaid();
  c.add("烫发");
  c.shop.dialogs().answer(false);
  c.save();
  EXPECT_TRUE(std::none_of(c.shop.dialogs().calls().begin(), c.shop.dialogs().calls().end(),
                           [](const DialogCall& d) { return d.text.endsWith("Tmima"); }));
  EXPECT_EQ(c.balance("V001"), 50);
  const QSqlRecord l = c.line();
  EXPECT_EQ(l.value("付款情况").toString(), "未付款");
  EXPECT_EQ(l.value("付款卡号").toString(), "");
  EXPECT_EQ(l.value("付款姓名").toString(), "");
  EXPECT_EQ(l.value("备注5").toString(), "50");
  EXPECT_EQ(value(c.shop.db(), "select 积分 from 会员信息 where 会员卡号 = 'V001'").toDouble(), 8);
  EXPECT_EQ(c.count("会员刷卡记录"), 0);
}

TEST(IntakeSave, NothingToPayIsAskedAboutFirst) {
  const QString question = QStringLiteral(
      "请您认真核对，本次消费：0元！消费金额为0或者负数。正确吗？是否继续？继续请点“确定”，否则点“取消”退出后"
      "重新检查核"
      "对！");
  for (const bool go : {false, true}) {
    SCOPED_TRACE(go);
    Counter c;
    seed::Seed(c.shop.db()).priceItem({.name = "复查", .price = 0});
    c.walkIn("王五", "");
    c.add("复查");
    c.shop.dialogs().onExec<Tzhaoling>([](Tzhaoling& d) { pressEnter(d.Edit1()); });
    c.shop.dialogs().answer(go);
    if (go) c.shop.dialogs().answer(false);  // no receipt
    c.save();
    ASSERT_GE(c.shop.dialogs().calls().size(), 1u);
    EXPECT_EQ(c.shop.dialogs().calls()[0].text, question);
    EXPECT_EQ(c.shop.dialogs().calls()[0].title, "询问");
    EXPECT_EQ(c.count("收衣明细"), go ? 1 : 0);
  }
}

TEST(IntakeSave, RefusalsKeepTheOrder) {
  Counter c;
  c.card("V001");
  c.add("剪发");
  // Declined at the confirmation: nothing asked further, nothing written.
  const QStringList before = c.state();
  c.save(false);
  EXPECT_EQ(c.state(), before);
  EXPECT_EQ(c.w->AdvStringGrid1->cells(2, StringGrid::kFixedRows), "剪发");
  // A wrong password.
  c.shop.dialogs().expectError("密码不正确，无法使用！请重新点“保存”，输入正确的密码！");
  c.save(true, "ABC");
  EXPECT_EQ(c.state(), before);
  // A line with only its item.
  c.w->lines()[1][LineCol::Item] = "洗发";
  c.w->showLines();
  c.shop.dialogs().expectError("请将营业单表格填写完整！");
  c.save();
  EXPECT_EQ(c.w->AdvStringGrid1->row(), 1 + StringGrid::kFixedRows);
  EXPECT_EQ(c.state(), before);
}

// A cell of a line made blank in the grid — the item typed over with a space, a price or a
// quantity pasted as one — leaves a line the save cannot store: the save refuses it, and
// charges, credits and prints nothing. Without that line the order books the figure of the
// lines it stores, and 卡内余额 shows what the card holds while the slip is printed.
TEST(IntakeSave, ABlankCellIsRefusedAndTheOrderBooksOnlyTheLinesStored) {
  const struct {
    const char* what;
    int col;
    bool paste;
  } cases[] = {
      {"item typed over with a space", 2, false},
      {"price pasted as a space", 5, true},
      {"quantity pasted as a space", 8, true},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.what);
    Counter c;
    seed::Seed(c.shop.db())
        .member({.card = "V005", .name = "赵六", .phone = "13800000005", .balance = 500, .password = "abc"});
    c.card("V005");
    c.add("烫发");
    c.add("剪发");
    StringGrid* g = c.w->AdvStringGrid1;
    auto* edit = qobject_cast<QLineEdit*>(g->openEditor(k.col, StringGrid::kFixedRows));
    ASSERT_NE(edit, nullptr);
    edit->selectAll();
    if (k.paste) {
      QGuiApplication::clipboard()->setText(QStringLiteral(" "));
      edit->paste();
    } else {
      typeText(edit, QStringLiteral(" "));
    }
    ASSERT_EQ(g->cells(k.col, StringGrid::kFixedRows), " ");
    g->setCurrent(2, StringGrid::kFixedRows + 1);
    const QStringList before = c.state();
    c.shop.dialogs().expectError("请将营业单表格填写完整！");
    click(c.w->BitBtn1);
    expectMessages(c.shop.dialogs(), {"请将营业单表格填写完整！"});
    EXPECT_EQ(g->row(), StringGrid::kFixedRows) << "the blank line is shown";
    EXPECT_EQ(c.state(), before) << "nothing charged, credited or written";

    // Line 1 deleted: the total and the points on screen are those of 剪发 alone, and so is
    // everything booked and printed.
    g->setCurrent(2, StringGrid::kFixedRows);
    c.shop.dialogs().answer(true);
    click(c.w->RzToolButton3);
    EXPECT_EQ(c.w->Edit4->text(), "30");
    EXPECT_EQ(c.w->Edit30->text(), "3");
    const QString balanceWhilePrinted = savePrinted(c);
    ASSERT_TRUE(asked(c, kSaved));
    EXPECT_EQ(balanceWhilePrinted, "470");
    EXPECT_EQ(c.balance("V005"), 470);
    EXPECT_EQ(c.count("收衣明细"), 1);
    EXPECT_EQ(c.line().value("服装类型").toString(), "剪发");
    EXPECT_EQ(c.line().value("备注4").toString(), "30");
    EXPECT_EQ(value(c.shop.db(), "select 总金额 from 会员刷卡记录").toDouble(), 30);
    EXPECT_EQ(value(c.shop.db(), "select 积分 from 会员信息 where 会员卡号 = 'V005'").toDouble(), 3);
    EXPECT_EQ(value(c.shop.db(), "select 增减积分 from 流水记录 where 会员卡号 = 'V005'").toDouble(), 3);
    const QStringList printed = c.shop.printer().texts(0);
    EXPECT_TRUE(printed.contains("合计折后价：30")) << printed.join('|').toStdString();
    EXPECT_TRUE(printed.contains("卡内余额：470")) << printed.join('|').toStdString();
  }
}

// 卡内余额 while the slip is printed is what the card holds after the save: the top-up in, and
// the order out only when it was paid.
TEST(IntakeSave, TheBalanceShownAfterTheSaveIsWhatTheCardHolds) {
  const struct {
    const char* what;
    double balance;
    bool unpaid;
    const char* topUp;
    const char* shown;
  } cases[] = {
      {"paid with a cash top-up", 50, false, "40", "10"},
      {"saved unpaid", 500, true, nullptr, "500"},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.what);
    Counter c;
    seed::Seed(c.shop.db())
        .member({.card = "V005",
                 .name = "赵六",
                 .phone = "13800000005",
                 .balance = k.balance,
                 .password = "abc"});
    c.card("V005");
    if (k.unpaid) c.unpaid();
    c.add("烫发");
    if (k.topUp) {
      c.shop.dialogs().expectError(kMoneyShort);
      c.shop.dialogs().onExec<Tbuxianjin>([&k](Tbuxianjin& d) {
        setText(d.Edit1(), QString::fromLatin1(k.topUp));
        clickNamed(&d, "BitBtn1");
      });
    }
    const QString shown = savePrinted(c);
    ASSERT_TRUE(asked(c, kSaved));
    EXPECT_EQ(shown, QString::fromLatin1(k.shown));
    EXPECT_EQ(numText(c.balance("V005")), QString::fromLatin1(k.shown));
    const QStringList printed = c.shop.printer().texts(0);
    EXPECT_TRUE(printed.contains(QStringLiteral("卡内余额：") + k.shown)) << printed.join('|').toStdString();
  }
}

TEST(IntakeSave, FailingHalfWayLeavesTheDatabaseAsItWas) {
  Counter c;
  c.card("V001");
  c.add("烫发");
  c.shop.dialogs().expectError(kMoneyShort);
  c.shop.dialogs().onExec<Tbuxianjin>([](Tbuxianjin& d) { clickNamed(&d, "BitBtn1"); });
  exec(c.shop.db(),
       "create trigger fail_line before insert on 收衣明细 begin select raise(abort, '磁盘已满'); end");
  const QStringList before = c.state();
  c.shop.dialogs().expectError("营业单没有保存，营业单仍在窗口中！\n磁盘已满");
  c.save();
  EXPECT_EQ(c.state(), before);
  EXPECT_EQ(c.w->AdvStringGrid1->cells(2, StringGrid::kFixedRows), "烫发") << "the order stays on screen";
  EXPECT_EQ(c.w->Edit1->text(), "V001");
}

TEST(IntakeSave, ConsumptionTextsReachTheGateway) {
  struct Case {
    const char* what;
    std::function<void(Counter&)> enter;
    QString recipient;  // empty: nothing is sent
    QString text;       // as the gateway receives it: spaces escaped
  };
  const std::vector<Case> cases = {
      {"stored-value card",
       [](Counter& c) {
         c.card("V001");
         c.add("剪发");
       },
       "13800000001",
       "尊敬的张三您卡号V001%20于2026-12-12%20"
       "10:30:0消费30元。余额20元。卡内积分3分。服务电话88886666。【快乐美发店】"},
      {"count card",
       [](Counter& c) {
         c.card("C001");
         c.add("剪发", 2);
       },
       "13800000002",
       "尊敬的李四您卡号C001%20于2026-12-12%20"
       "10:30:0消费2次。剩余次数3次。卡内积分2分。服务电话88886666。【快乐美发店】"},
      {"walk-in",
       [](Counter& c) {
         c.walkIn(" 王五 ", "13900000009");
         c.add("剪发");
       },
       "13900000009", "尊敬的王五您于2026-12-12在本店消费30元。服务电话88886666。【快乐美发店】"},
      {"unpaid member order",
       [](Counter& c) {
         c.card("V001");
         c.unpaid();
         c.add("剪发");
       },
       "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Counter k;
    FakeGateway gateway;
    k.textsTo(gateway);
    c.enter(k);
    k.shop.dialogs().onExec<Tzhaoling>([](Tzhaoling& d) { pressEnter(d.Edit1()); });
    k.shop.dialogs().answer(false);
    k.save(true, c.recipient == "13800000002" ? "" : "abc");
    if (c.recipient.isEmpty()) {
      EXPECT_TRUE(gateway.requests.empty());
      continue;
    }
    ASSERT_EQ(gateway.requests.size(), 1u);
    EXPECT_EQ(gateway.requests[0].parts.value(2), c.recipient);
    EXPECT_EQ(gateway.requests[0].parts.value(3), c.text);
  }
}

// A gold card at discount 8 with 护理 33.33 x 3 and an amount of 80 typed straight in: the
// lines are 79.99 and 64, and 143.99 is what the card pays, the swipe row, 备注4, the slip and
// the text say.
TEST(IntakeSave, OneFigureInWholeFenFromTheLinesToTheSlipAndTheText) {
  Counter c;
  FakeGateway gateway;
  c.textsTo(gateway);
  seed::Seed s(c.shop.db());
  s.priceItem({.name = "护理", .price = 33.33});
  s.memberType({.name = "金卡", .discount = 8});
  s.member({.card = "V005",
            .name = "赵六",
            .phone = "13800000005",
            .balance = 500,
            .type = "金卡",
            .password = "abc"});
  c.card("V005");
  ASSERT_EQ(c.w->ComboBox2->currentText(), "8");
  c.add("护理", 3);
  setText(c.w->Edit31, "80");
  click(c.w->BitBtn4);
  auto cell = [&c](int col, int line) {
    return c.w->AdvStringGrid1->cells(col, line + StringGrid::kFixedRows);
  };
  EXPECT_EQ(cell(7, 0), "26.664") << "the unit price keeps its decimals";
  EXPECT_EQ(cell(9, 0), "79.99");
  EXPECT_EQ(cell(9, 1), "64");
  EXPECT_EQ(c.w->Edit4->text(), "143.99");

  c.shop.dialogs().answer(true);  // print the receipt
  c.save();
  ASSERT_EQ(c.shop.dialogs().last()->text, kSaved);
  EXPECT_EQ(numText(c.balance("V005")), "356.01");
  EXPECT_EQ(numText(c.line(1).value("总价格").toDouble()), "79.99");
  EXPECT_EQ(numText(c.line(2).value("总价格").toDouble()), "64");
  for (int n : {1, 2}) {
    EXPECT_EQ(c.line(n).value("备注4").toString(), "143.99");
    EXPECT_EQ(c.line(n).value("备注5").toString(), "356.01");
  }
  EXPECT_EQ(numText(value(c.shop.db(), "select 总金额 from 会员刷卡记录 where 会员卡号 = 'V005'").toDouble()),
            "143.99");
  ASSERT_EQ(c.shop.printer().jobs().size(), 1u);
  const QStringList printed = c.shop.printer().texts(0);
  EXPECT_TRUE(printed.contains("合计折后价：143.99")) << printed.join('|').toStdString();
  EXPECT_TRUE(printed.contains("卡内余额：356.01")) << printed.join('|').toStdString();
  ASSERT_EQ(gateway.requests.size(), 1u);
  EXPECT_TRUE(gateway.requests[0].parts.value(3).contains("消费143.99元。余额356.01元。"))
      << gateway.requests[0].parts.value(3).toStdString();
}

// A price typed below the fen is taken to the fen: the line shows it, the takings and the line
// store it.
TEST(IntakeSave, APriceBelowTheFenIsTakenToTheFen) {
  Counter c;
  c.walkIn("王五", "");
  setText(c.w->Edit10, "补色");
  c.w->ComboBox2->setFocus();
  setText(c.w->Edit12, "0.005");
  click(c.w->BitBtn2);
  EXPECT_EQ(c.w->AdvStringGrid1->cells(5, StringGrid::kFixedRows), "0.01");
  EXPECT_EQ(c.w->AdvStringGrid1->cells(9, StringGrid::kFixedRows), "0.01");
  EXPECT_EQ(c.w->Edit4->text(), "0.01");
  c.shop.dialogs().onExec<Tzhaoling>([](Tzhaoling& d) {
    EXPECT_EQ(d.Label4()->text(), "0.01");
    pressEnter(d.Edit1());
  });
  c.shop.dialogs().answer(false);
  c.save();
  ASSERT_EQ(c.shop.dialogs().last()->text, kSaved);
  for (const char* f : {"折前价格", "总折前价格", "总价格"})
    EXPECT_EQ(numText(c.line().value(f).toDouble()), "0.01") << f;
  EXPECT_EQ(c.line().value("备注4").toString(), "0.01");
  EXPECT_EQ(numText(value(c.shop.db(), "select 金额 from 收款记录 where 类别 = '现金'").toDouble()), "0.01");
}

// Uses of a count card are no money: an order of 0.125 uses debits 0.125, and the card, its
// journal, the balance after the order on the line (备注5) and the slip all keep the decimals.
TEST(IntakeSave, FractionalUsesAreDebitedJournalledAndPrintedWhole) {
  Counter c;
  seed::Seed s(c.shop.db());
  s.priceItem({.name = "挑染", .price = 50, .usesPerPiece = 0.125});
  s.countCard({.card = "C002", .name = "周七", .phone = "13800000007", .balance = 2});
  c.card("C002");
  c.add("挑染");
  ASSERT_EQ(c.w->Edit4->text(), "0.125");
  c.shop.dialogs().answer(true);  // print the receipt
  c.save(true, "");
  ASSERT_EQ(c.shop.dialogs().last()->text, kSaved);
  EXPECT_EQ(numText(c.balance("C002")), "1.875");
  EXPECT_EQ(numText(c.line().value("总次数").toDouble()), "0.125");
  EXPECT_EQ(c.line().value("备注4").toString(), "0.125");
  EXPECT_EQ(c.line().value("备注5").toString(), "1.875");
  EXPECT_EQ(numText(value(c.shop.db(), "select 总金额 from 会员刷卡记录 where 会员卡号 = 'C002'").toDouble()),
            "0.125");
  ASSERT_EQ(c.shop.printer().jobs().size(), 1u);
  const QStringList printed = c.shop.printer().texts(0);
  EXPECT_TRUE(printed.contains("卡内剩余次数：1.875")) << printed.join('|').toStdString();
}

TEST(IntakeSaveRules, LinesTotalsPointsAndTexts) {
  OrderLines lines;
  auto fill = [](OrderLine& l, std::initializer_list<std::pair<LineCol, const char*>> cells) {
    for (const auto& [c, t] : cells) l[c] = QString::fromUtf8(t);
  };
  fill(lines[0], {{LineCol::Item, "剪发"},
                  {LineCol::Price, "30"},
                  {LineCol::Discount, "10"},
                  {LineCol::UnitPrice, "30"},
                  {LineCol::Quantity, "1"},
                  {LineCol::Total, "30"}});
  EXPECT_EQ(completeLines(lines), -1);
  EXPECT_EQ(lines[0][LineCol::Points], "0");
  EXPECT_EQ(lines[0][LineCol::TechCommission], "0");
  EXPECT_EQ(lines[0][LineCol::AssistantCommission], "0");
  fill(lines[3], {{LineCol::Item, "烫发"}});
  EXPECT_EQ(completeLines(lines), 3);
  // Blanks count as empty, in the check as in the write: a whole line with a blank item or
  // quantity is no line to store, and a line of blanks alone is empty.
  lines[3] = lines[0];
  lines[3][LineCol::Item] = " ";
  EXPECT_EQ(completeLines(lines), 3);
  lines[3] = lines[0];
  lines[3][LineCol::Quantity] = " ";
  EXPECT_EQ(completeLines(lines), 3);
  EXPECT_EQ(orderTotal(lines, false), std::optional<double>(30)) << "only lines written are charged";
  lines[3].clear();
  lines[3][LineCol::Total] = " ";
  EXPECT_EQ(completeLines(lines), -1);
  lines[3].clear();

  EXPECT_TRUE(hasLines(lines));
  OrderLines below;
  below[11][LineCol::Item] = "剪发";
  EXPECT_FALSE(hasLines(below)) << "only the first eleven lines count";

  lines[1] = lines[0];
  lines[1][LineCol::Total] = "0.3";
  lines[1][LineCol::Points] = "5";
  lines[2][LineCol::Points] = "7";  // a line deleted but for its points
  EXPECT_EQ(orderTotal(lines, false), std::optional<double>(30.3));
  EXPECT_EQ(orderPoints(lines), 5);
  lines[1][LineCol::Total] = "3x";
  EXPECT_EQ(orderTotal(lines, false), std::nullopt);

  const QDateTime now(QDate(2026, 12, 12), QTime(9, 5, 7));
  EXPECT_EQ(memberSmsBody("张三", "V001", now, "80", "10", "8", false),
            "尊敬的张三您卡号V001 于2026-12-12 9:5:7消费80元。余额10元。卡内积分8分。");
  EXPECT_EQ(memberSmsBody("李四", "C001", now, "3", "2", "3", true),
            "尊敬的李四您卡号C001 于2026-12-12 9:5:7消费3次。剩余次数2次。卡内积分3分。");
  EXPECT_EQ(walkInSmsBody("王五", now.date(), "110"), "尊敬的王五您于2026-12-12在本店消费110元。");
}

TEST(IntakeSaveRules, TotalsInFenAndDiscountsInRange) {
  OrderLines lines;
  auto line = [&lines](int i, const char* discount, const char* total) {
    OrderLine& l = lines[i];
    l[LineCol::Item] = "护理";
    l[LineCol::Price] = "33.33";
    l[LineCol::Discount] = QString::fromUtf8(discount);
    l[LineCol::UnitPrice] = "26.664";
    l[LineCol::Quantity] = "3";
    l[LineCol::Total] = QString::fromUtf8(total);
    l[LineCol::Points] = "0.5";
  };
  line(0, "8", "79.99");
  line(1, "8", "64");
  EXPECT_EQ(orderTotal(lines, false), std::optional<double>(143.99));
  EXPECT_EQ(firstBadNumber(lines, false), std::nullopt);
  EXPECT_EQ(orderPoints(lines), 1);
  // A total of uses is summed as written; one in money is counted in whole fen.
  line(1, "8", "0.333");
  EXPECT_EQ(orderTotal(lines, true), std::optional<double>(80.323));
  EXPECT_EQ(orderTotal(lines, false), std::optional<double>(80.32));
  // A sum beyond what the program stores is no total.
  line(0, "10", "9000000000000");
  line(1, "10", "9000000000000");
  EXPECT_EQ(orderTotal(lines, false), std::nullopt);
  // A discount edited in the grid outside 0 < d <= 10 stops the save at its cell.
  for (const char* d : {"100", "-5", "0"}) {
    line(1, d, "64");
    const auto bad = firstBadNumber(lines, false);
    ASSERT_TRUE(bad.has_value()) << d;
    EXPECT_EQ(bad->line, 1);
    EXPECT_EQ(bad->col, LineCol::Discount);
    EXPECT_EQ(bad->message, "前台营业折扣必须大于0或者小于等于10！");
  }
}

// The lines are priced in the unit of the card as it was loaded. A type changed in another
// window meanwhile (a count card made stored-value, or the reverse with overdraft allowed) is
// refused at the save: nothing written, the order kept for the operator to read the card again.
TEST(IntakeSave, ACardThatChangedKindSinceItWasLoadedIsRefused) {
  struct Case {
    const char* card;
    const char* typeNow;
    QString refusal;
  } cases[] = {
      {"C001", "普通会员",
       "会员卡号“C001”现在不是计次会员卡，营业单是按次数计价的，没有保存！请重新读卡后再添加服务项目。"},
      {"V001", "计次会员",
       "会员卡号“V001”现在是计次会员卡，营业单是按金额计价的，没有保存！请重新读卡后再添加服务项目。"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.card);
    Counter c;
    c.shop.setting("透支", "是");
    c.card(k.card);
    c.add("烫发");
    exec(c.shop.db(), "update 会员信息 set 会员类型 = ? where 会员卡号 = ?",
         {QString::fromUtf8(k.typeNow), QString::fromLatin1(k.card)});
    const QStringList before = c.state();
    c.shop.dialogs().expectError(k.refusal);
    c.save();
    EXPECT_EQ(c.state(), before);
    EXPECT_EQ(c.w->AdvStringGrid1->cells(2, StringGrid::kFixedRows), "烫发") << "the order stays on screen";
    EXPECT_EQ(c.w->Edit1->text(), k.card);
  }
}

// A card deleted while its password is asked is refused as the card it is now, not as a wrong
// password; nothing is written and the lines stay.
TEST(IntakeSave, ACardDeletedWhileItsPasswordIsAskedIsRefusedAsUnknown) {
  Counter c;
  c.card("V001");
  c.add("剪发");
  const QStringList before = c.state();
  c.shop.dialogs().onExec<Tshoujiantishi>([](Tshoujiantishi& d) { clickNamed(&d, "BitBtn1"); });
  c.shop.dialogs().onExec<Tmima>([&](Tmima& d) {
    exec(c.shop.db(), "delete from 会员信息 where 会员卡号 = 'V001'");
    typeText(d.Edit1(), "abc");
    pressEnter(d.Edit1());
  });
  const QString unknown = "卡号不正确！请用刷卡机直接刷卡或者用键盘输入正确的卡号后敲一下回车键！";
  c.shop.dialogs().expectError(unknown);
  click(c.w->BitBtn1);
  expectMessages(c.shop.dialogs(), {unknown});
  QStringList expected = before;
  expected.removeIf([](const QString& row) { return row.startsWith("会员信息:") && row.contains("|V001|"); });
  ASSERT_EQ(expected.size(), before.size() - 1);
  EXPECT_EQ(c.state(), expected) << "nothing written but the other window's delete";
  EXPECT_EQ(c.w->AdvStringGrid1->cells(2, StringGrid::kFixedRows), "剪发");
}
