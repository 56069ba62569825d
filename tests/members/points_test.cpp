// Points: the parameters, the gift to one member and to all, redemption, zeroing and the
// points history with its filters, sums, delete and export.
#include "members/points.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include "core/numbers.h"
#include "memberfixtures.h"
#include "members/jifencanshufrm.h"
#include "members/pointscardfrm.h"
#include "members/songjifenfrm.h"
#include "members/xiangxijilufrm.h"
#include "platform/datagrid.h"
#include "platform/gridexport.h"
#include "platform/radiogroup.h"
#include "shell/mainfrm.h"
#include "shell/shellhelpers.h"
#include "support/dbstate.h"
#include "support/drivers.h"
#include "support/hostilenumbers.h"

using namespace yl;
using namespace yl::test;

namespace {

// This builds a shop logged in as `op` (0001 by default) and a main window with the login on first
// show switched off, so menu items can be triggered directly by name.
struct Menu {
  Shop shop;
  TMAIN main;
  explicit Menu(const QString& op = QStringLiteral("0001")) : shop(op), main(shop.app()) {
    main.setLoginOnFirstShow(false);
  }
  void click(const char* item) { main.action(QString::fromLatin1(item))->trigger(); }
};

// The fields are those of one 流水记录 row, as read by journal().
struct Journal {
  QString card, name;
  double points;
  QString why, remark, date, time, op;
};

// Rows come back ordered by rid, so tests can index them in the order they were written.
std::vector<Journal> journal(Shop& shop) {
  std::vector<Journal> out;
  for (const QSqlRecord& r : rows(shop.db(), QStringLiteral("select * from \"流水记录\" order by rid")))
    out.push_back({r.value("会员卡号").toString(), r.value("会员姓名").toString(),
                   r.value("增减积分").toDouble(), r.value("增减原因").toString(), r.value("备注").toString(),
                   r.value("日期").toString(), r.value("时间").toString(), r.value("经手人").toString()});
  return out;
}

// Each row gets the fixed name 张三, time 09:00:00 and operator 0001. Only the card, points, reason,
// remark and date vary.
void addJournal(Shop& shop, const QString& card, double points, const QString& why, const QString& date,
                const QString& remark = QString()) {
  exec(shop.db(),
       QStringLiteral("insert into \"流水记录\" (\"会员卡号\", \"会员姓名\", \"增减积分\", \"增减原因\", "
                      "\"备注\", \"日期\", "
                      "\"时间\", \"经手人\") values (?, '张三', ?, ?, ?, ?, '09:00:00', '0001')"),
       {card, points, why, remark, date});
}

double points(Shop& shop, const QString& card) {
  return memberField(shop, card, QStringLiteral("积分")).toDouble();
}

}  // namespace

// ---- settings ---------------------------------------------------------------------------

TEST(PointsSettings, RefusesBadRatiosAndStoresGoodOnesWhole) {
  // Each ratio must be a number greater than 0. The value 999999999, which the program stores when
  // points are switched off, is refused as a ratio. The referral points must be a number but may
  // be 0 or negative, and the rounding choice is stored as its index plus 1.
  struct Case {
    const char* what;
    QString ratio, countRatio, referral;
    int rounding;
    QString message;  // empty: saved
  };
  const std::vector<Case> cases = {
      {"ratio 0", "0", "1", "10", 0, "积分比例必须大于0！"},
      {"ratio -1", "-1", "1", "10", 0, "积分比例必须大于0！"},
      {"ratio empty", "", "1", "10", 0, "积分比例必须大于0！"},
      {"ratio no number", "1.2.3", "1", "10", 0, "积分比例必须大于0！"},
      {"ratio of points off", "999999999", "1", "10", 0, "请填写正确的积分比例！"},
      {"count ratio 0", "10", "0", "10", 0, "积分比例必须大于0！"},
      {"count ratio of points off", "10", "999999999", "10", 0, "请填写正确的积分比例！"},
      {"referral empty", "10", "2", "", 0, "请填写介绍会员奖励多少积分！"},
      {"referral no number", "10", "2", "-", 0, "请填写介绍会员奖励多少积分！"},
      {"saved, cut off", " 10 ", "2.5", "-5", 1, ""},
      {"saved, referral 0", "0.5", "3", "0", 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Menu m;
    // The window opens showing the parameter row the shop is delivered with: ratio 1, referral 10,
    // points on.
    m.shop.dialogs().onExec<Tjifencanshu>([&](Tjifencanshu& w) {
      EXPECT_EQ(find<QLineEdit>(&w, "Edit1")->text(), "1");
      EXPECT_EQ(find<QLineEdit>(&w, "Edit2")->text(), "10");
      EXPECT_EQ(find<RadioGroup>(&w, "RadioGroup1")->itemIndex(), 0);
      find<QLineEdit>(&w, "Edit1")->setText(c.ratio);
      find<QLineEdit>(&w, "Edit3")->setText(c.countRatio);
      find<QLineEdit>(&w, "Edit2")->setText(c.referral);
      find<RadioGroup>(&w, "RadioGroup2")->setItemIndex(c.rounding);
      clickNamed(&w, "BitBtn19");
    });
    m.click("N76");
    const auto msgs = m.shop.dialogs().messages();
    ASSERT_EQ(msgs.size(), 1u);
    const PointsParams p = readPointsParams(m.shop.app());
    if (c.message.isEmpty()) {
      EXPECT_EQ(msgs[0].kind, "autoclose");
      EXPECT_EQ(msgs[0].text, "积分比例设置成功！");
      // The ratio is compared after trimming, since " 10 " is stored as 10.
      EXPECT_EQ(p.ratio, parseNumber(c.ratio.trimmed()).value());
      EXPECT_EQ(p.countRatio, parseNumber(c.countRatio).value());
      EXPECT_EQ(p.referral, parseNumber(c.referral).value());
      EXPECT_EQ(p.mode, c.rounding + 1);
    } else {
      EXPECT_EQ(msgs[0].text, c.message);
      EXPECT_EQ(msgs[0].icon, Icon::Error);
      // After a refusal the stored row still holds ratio 1 and referral 10.
      EXPECT_EQ(p.ratio, 1);  // the delivered row is untouched
      EXPECT_EQ(p.referral, 10);
    }
    // Saving updates the single parameter row rather than adding one.
    EXPECT_EQ(countRows(m.shop, QStringLiteral("会员参数")), 1);
  }
}

// Switching points off stores the off marker for both ratios, referral 0 and mode 1, without
// checking the ratio box. On reopening, the marker shows in Edit1, so switching back on without
// new ratios is refused.
TEST(PointsSettings, SwitchingOffStoresTheOffValuesAndReopeningShowsThem) {
  Menu m;
  m.shop.dialogs().onExec<Tjifencanshu>([&](Tjifencanshu& w) {
    find<RadioGroup>(&w, "RadioGroup1")->setItemIndex(1);
    EXPECT_FALSE(find<QGroupBox>(&w, "GroupBox1")->isEnabled());
    // Because GroupBox1 is disabled, "abc" is neither read nor refused.
    find<QLineEdit>(&w, "Edit1")->setText(QStringLiteral("abc"));  // not checked when switched off
    clickNamed(&w, "BitBtn19");
  });
  m.click("N76");
  EXPECT_EQ(m.shop.dialogs().messageTexts(),
            QStringList{"会员积分功能关闭成功！关闭积分功能后您可以点菜单“会员管理”→“全部会员积"
                        "分清零”来清除关闭积分功能之前产生的积分。"});
  const PointsParams p = readPointsParams(m.shop.app());
  EXPECT_EQ(p.ratio, kPointsOff);
  EXPECT_EQ(p.countRatio, kPointsOff);
  EXPECT_EQ(p.referral, 0);
  EXPECT_EQ(p.mode, 1);
  m.shop.dialogs().onExec<Tjifencanshu>([&](Tjifencanshu& w) {
    EXPECT_EQ(find<RadioGroup>(&w, "RadioGroup1")->itemIndex(), 1);
    EXPECT_FALSE(find<QGroupBox>(&w, "GroupBox1")->isEnabled());
    EXPECT_EQ(find<QLineEdit>(&w, "Edit1")->text(), "999999999");
    // Switching on again needs new ratios.
    find<RadioGroup>(&w, "RadioGroup1")->setItemIndex(0);
    EXPECT_TRUE(find<QGroupBox>(&w, "GroupBox1")->isEnabled());
    clickNamed(&w, "BitBtn19");
  });
  m.click("N76");
  EXPECT_EQ(m.shop.dialogs().messages().back().text, "请填写正确的积分比例！");
}

// The parameter table is renamed so that reading it fails. The window then opens with its save
// button disabled and shows a database error titled 错误, so figures it could not read are never
// written back.
TEST(PointsSettings, StoredFiguresThatCannotBeReadAreNeverSavedOver) {
  Menu m;
  exec(m.shop.db(), QStringLiteral("alter table \"会员参数\" rename to \"会员参数旧\""));
  bool saveOpen = true;
  m.shop.dialogs().onExec<Tjifencanshu>(
      [&](Tjifencanshu& w) { saveOpen = find<QPushButton>(&w, "BitBtn19")->isEnabled(); });
  m.shop.dialogs().expectError(QStringLiteral("数据库操作失败（错误代码1）！"));
  m.click("N76");
  EXPECT_FALSE(saveOpen);
  ASSERT_FALSE(m.shop.dialogs().messages().empty());
  EXPECT_EQ(m.shop.dialogs().messages().front().title, QStringLiteral("错误"));
}

// ---- gift to one member -----------------------------------------------------------------

TEST(PointsGift, LoadedCardGetsThePointsAndOneJournalRow) {
  // N79 asks for confirmation and then opens the single-gift window with the finder hidden.
  // Pressing Enter in the card box loads C1's name and points and moves the focus to the points
  // box. The gift adds 20.5 to 12, giving 32.5, and writes one journal row with the trimmed
  // remark.
  Menu m;
  addMember(m.shop, {.card = "C1", .name = "王五", .points = 12});
  addMember(m.shop, {.card = "C2", .points = 3});
  m.shop.dialogs().answer(true);  // 确实对单个会员赠送积分吗？
  m.shop.dialogs().onExec<Tdangejifen>([&](Tdangejifen& w) {
    QApplication::setActiveWindow(&w);
    EXPECT_EQ(w.windowTitle(), "单个会员赠送积分");
    EXPECT_FALSE(find<QGroupBox>(&w, "GroupBox2")->isVisible());
    auto* card = find<QLineEdit>(&w, "Edit1");
    setText(card, QStringLiteral("C1"));
    pressEnter(card);
    settle();
    EXPECT_EQ(find<QLineEdit>(&w, "Edit2")->text(), "王五");
    EXPECT_EQ(find<QLineEdit>(&w, "Edit4")->text(), "12");
    EXPECT_EQ(QApplication::focusWidget(), find<QLineEdit>(&w, "Edit5"));
    // Key input keeps digits and ".", so "2-0.5x" leaves "20.5".
    typeText(find<QLineEdit>(&w, "Edit5"), QStringLiteral("2-0.5x"));  // the box keeps digits and "."
    EXPECT_EQ(find<QLineEdit>(&w, "Edit5")->text(), "20.5");
    find<QPlainTextEdit>(&w, "Memo1")->setPlainText(QStringLiteral(" 生日 "));
    clickNamed(&w, "BitBtn1");
    // After a save the window empties the card and points fields for the next member.
    EXPECT_EQ(card->text(), "");
    EXPECT_EQ(find<QLineEdit>(&w, "Edit4")->text(), "");
  });
  m.click("N79");
  EXPECT_EQ(m.shop.dialogs().calls()[0].text, "确实对单个会员赠送积分吗？");
  EXPECT_EQ(m.shop.dialogs().calls()[0].title, "询问");
  EXPECT_EQ(m.shop.dialogs().messageTexts(), QStringList{"赠送积分成功！"});
  EXPECT_EQ(points(m.shop, "C1"), 32.5);
  EXPECT_EQ(points(m.shop, "C2"), 3);
  const auto j = journal(m.shop);
  ASSERT_EQ(j.size(), 1u);
  EXPECT_EQ(j[0].card, "C1");
  EXPECT_EQ(j[0].name, "王五");
  EXPECT_EQ(j[0].points, 20.5);
  EXPECT_EQ(j[0].why, "赠送积分");
  EXPECT_EQ(j[0].remark, "生日");
  // The date and time are those the test shop runs at.
  EXPECT_EQ(j[0].date, "2026-12-12");
  EXPECT_EQ(j[0].time, "10:30:00");
  EXPECT_EQ(j[0].op, "0001");
}

// No refusal writes a journal row or changes any points. Loading an unknown card reports it once
// on loading and again on saving. A lost card is reported on loading and emptied, so the save then
// finds no card. Losing or renumbering the card after it was loaded is caught when saving.
TEST(PointsGift, RefusalsWriteNothing) {
  struct Case {
    const char* what;
    QString card, points;
    bool load;  // leave the card field first, as the operator does
    QStringList messages;
    const char* meanwhile = "";  // another window's write after the card was loaded
  };
  const std::vector<Case> cases = {
      {"empty card", "", "5", false, {"会员卡号不能为空！"}},
      {"empty points", "C1", "", true, {"本次赠送积分不能为空！"}},
      {"points no number", "C1", "1..2", true, {"本次赠送积分不能为空！"}},
      {"card typed, never loaded, unknown", "NOPE", "5", false, {"卡号不正确！"}},
      {"unknown card loaded", "NOPE", "5", true, {"卡号不正确！", "卡号不正确！"}},
      {"lost card", "L1", "5", true, {"此卡号已经挂失，不能使用!", "会员卡号不能为空！"}},
      {"lost card typed, never loaded", "L1", "5", false, {"此卡号已经挂失，不能使用!"}},
      {"card lost after loading",
       "C1",
       "5",
       true,
       {"此卡号已经挂失，不能使用!"},
       "insert into 挂失记录 (旧卡号, 新卡号) values ('C1', 'C9')"},
      {"card renumbered after loading",
       "C1",
       "5",
       true,
       {"卡号不正确！"},
       "update 会员信息 set 会员卡号 = 'C9' where 会员卡号 = 'C1'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Shop shop;
    addMember(shop, {.card = "C1", .points = 1});
    addMember(shop, {.card = "L1", .points = 1});
    addLostCard(shop, QStringLiteral("L1"));
    shop.dialogs().onExec<Tdangejifen>([&](Tdangejifen& w) {
      QApplication::setActiveWindow(&w);
      auto* card = find<QLineEdit>(&w, "Edit1");
      if (c.load) {
        setText(card, c.card);
        pressEnter(card);
        settle();
      } else {
        card->setText(c.card);
      }
      find<QLineEdit>(&w, "Edit5")->setText(c.points);
      if (*c.meanwhile) exec(shop.db(), QString::fromUtf8(c.meanwhile));
      // Calling the click handler directly skips the check the card box runs when focus leaves it.
      w.BitBtn1Click();  // the save alone, without the card field's own check on leaving
    });
    // The window is executed directly, not through the menu, so no confirmation question is
    // queued.
    shop.dialogs().exec(shop.app().form<Tdangejifen>());
    EXPECT_EQ(shop.dialogs().messageTexts(), c.messages);
    EXPECT_EQ(countRows(shop, QStringLiteral("流水记录")), 0);
    // When C1 is renumbered, points(C1) is 0 and C9 holds the 1.
    EXPECT_EQ(points(shop, "C1") + points(shop, "C9"), 1) << "C1, or C9 when renumbered";
    EXPECT_EQ(points(shop, "L1-new"), 1);
  }
}

// Points are no money: a gift keeps its decimals; a figure beyond the bound, typed or as the
// balance it makes, is refused and nothing is written.
TEST(PointsGift, KeepsTheDecimalsAndRefusesAFigureBeyondTheBound) {
  // Each hostile text is refused as empty. 9000000000000 parses, but 1 plus it is beyond the
  // bound, so it is refused as out of range. 0.125 is kept exactly, giving 1.125.
  struct Case {
    std::string what;
    QString points;
    QString message;  // empty: saved
    double after;
  };
  std::vector<Case> cases;
  for (const HostileNumber& n : hostileNumbers())
    cases.push_back({n.what, n.text, "本次赠送积分不能为空！", 1});
  cases.push_back({"balance beyond the bound", "9000000000000", "数值超出范围，没有保存！", 1});
  cases.push_back({"decimals kept", "0.125", "", 1.125});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Shop shop;
    addMember(shop, {.card = "C1", .points = 1});
    shop.dialogs().onExec<Tdangejifen>([&](Tdangejifen& w) {
      QApplication::setActiveWindow(&w);
      auto* card = find<QLineEdit>(&w, "Edit1");
      setText(card, QStringLiteral("C1"));
      pressEnter(card);
      settle();
      // setText bypasses the key filter the way a paste does.
      find<QLineEdit>(&w, "Edit5")->setText(c.points);  // pasted past the key filter
      w.BitBtn1Click();
    });
    shop.dialogs().exec(shop.app().form<Tdangejifen>());
    EXPECT_EQ(shop.dialogs().messageTexts(),
              QStringList{c.message.isEmpty() ? QStringLiteral("赠送积分成功！") : c.message});
    EXPECT_EQ(points(shop, "C1"), c.after);
    const auto j = journal(shop);
    ASSERT_EQ(j.size(), c.message.isEmpty() ? 1u : 0u);
    if (!j.empty()) {
      EXPECT_EQ(j[0].points, 0.125);
    }
  }
}

// SpeedButton1 opens a finder listing card, name and phone. The filter text matches any part of
// these: "1111" finds the phone 13811112222, "%" matches nothing, and "赵" finds the name.
// Double-clicking loads the member into the window and hides the finder.
TEST(PointsGift, FinderPicksAMemberByAnyPartOfCardNameOrPhone) {
  Shop shop;
  addMember(shop,
            {.card = "A100", .name = "赵六", .password = "secret", .points = 7, .phone = "13811112222"});
  addMember(shop, {.card = "B200", .name = "孙七", .phone = "13933334444"});
  shop.dialogs().onExec<Tduihuan>([&](Tduihuan& w) {
    QApplication::setActiveWindow(&w);
    clickNamed(&w, "SpeedButton1");
    EXPECT_TRUE(find<QGroupBox>(&w, "GroupBox2")->isVisible());
    auto* grid = find<DataGrid>(&w, "DBGrid1");
    EXPECT_EQ(grid->rowCount(), 2);
    EXPECT_EQ(grid->visibleFields(), (QStringList{"会员卡号", "会员姓名", "联系电话"}));
    setText(find<QLineEdit>(&w, "Edit6"), QStringLiteral("1111"));
    ASSERT_EQ(grid->rowCount(), 1);
    // The password column is not in the grid, so its value is invalid.
    EXPECT_FALSE(grid->value(QStringLiteral("密码")).isValid());  // never read
    setText(find<QLineEdit>(&w, "Edit6"), QStringLiteral("%"));   // no wildcard
    EXPECT_EQ(grid->rowCount(), 0);
    setText(find<QLineEdit>(&w, "Edit6"), QStringLiteral("赵"));
    ASSERT_EQ(grid->rowCount(), 1);
    grid->setCurrentRow(0);
    emit grid->doubleClicked();
    EXPECT_FALSE(find<QGroupBox>(&w, "GroupBox2")->isVisible());
    EXPECT_EQ(find<QLineEdit>(&w, "Edit1")->text(), "A100");
    EXPECT_EQ(find<QLineEdit>(&w, "Edit4")->text(), "7");
  });
  shop.dialogs().exec(shop.app().form<Tduihuan>());
  EXPECT_TRUE(shop.dialogs().messages().empty());
}

// ---- redemption -------------------------------------------------------------------------

TEST(PointsRedemption, UpToThePointsHeldNow) {
  // A redemption is checked against the points stored when it is saved, not the figure shown when
  // the card was loaded. For example, with 100 shown and 90 now held, redeeming 90 succeeds and
  // leaves 0.
  struct Case {
    const char* what;
    double stored;
    double storedLater;  // changed by another counter after the card was loaded
    QString points;
    bool done;
  };
  const std::vector<Case> cases = {
      {"exactly the points held", 100, 100, "100", true},
      {"over the points shown", 100, 100, "100.5", false},
      {"over the points held now", 100, 50, "80", false},
      {"all the points held now, fewer than shown", 100, 90, "90", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Operator 0002 is used here, and the journal row records it.
    Menu m(QStringLiteral("0002"));
    addMember(m.shop, {.card = "C1", .name = "周八", .points = c.stored});
    m.shop.dialogs().onExec<Tduihuan>([&](Tduihuan& w) {
      QApplication::setActiveWindow(&w);
      EXPECT_EQ(w.windowTitle(), "积分兑换");
      auto* card = find<QLineEdit>(&w, "Edit1");
      setText(card, QStringLiteral("C1"));
      pressEnter(card);
      settle();
      // C1 is the only member, so this sets its points to the later value.
      exec(m.shop.db(), QStringLiteral("update \"会员信息\" set \"积分\" = ?"), {c.storedLater});
      find<QLineEdit>(&w, "Edit5")->setText(c.points);
      find<QPlainTextEdit>(&w, "Memo1")->setPlainText(QStringLiteral("毛巾一条"));
      clickNamed(&w, "BitBtn1");
    });
    m.click("N81");
    const double redeemed = parseNumber(c.points).value();
    if (c.done) {
      EXPECT_EQ(m.shop.dialogs().messageTexts(), QStringList{"积分兑换成功！"});
      EXPECT_EQ(points(m.shop, "C1"), c.storedLater - redeemed);
      const auto j = journal(m.shop);
      ASSERT_EQ(j.size(), 1u);
      EXPECT_EQ(j[0].points, -redeemed);
      EXPECT_EQ(j[0].why, "兑换积分");
      EXPECT_EQ(j[0].remark, "毛巾一条");
      EXPECT_EQ(j[0].op, "0002");
    } else {
      EXPECT_EQ(m.shop.dialogs().messageTexts(), QStringList{"本次兑换积分大于现有积分，不能保存！"});
      EXPECT_EQ(points(m.shop, "C1"), c.storedLater);
      EXPECT_EQ(countRows(m.shop, QStringLiteral("流水记录")), 0);
    }
  }
}

TEST(PointsRedemption, MenuItemOpensOnlyWithItsPermission) {
  // The shared helper checks that N81 opens Tduihuan only while permission column 14 enables it.
  expectEachItemOpensOnlyWithItsFlag({{"N81", 14, "yl::Tduihuan"}});
}

// ---- all members ------------------------------------------------------------------------

TEST(PointsForAll, ThreeQuestionsThenEveryMemberWithoutJournal) {
  // Three questions come before the amount window. A no on any of them ends the operation. Every
  // member, including the count-card member K1, gets the amount added, and a negative amount
  // subtracts (10 − 2.5 = 7.5). No journal rows are written.
  struct Case {
    const char* what;
    std::vector<bool> answers;
    QString points;
    double expected;  // for a member holding 10
  };
  const std::vector<Case> cases = {
      {"cancel on the second question", {true, false}, "5", 10},
      {"cancel on the third question", {true, true, false}, "5", 10},
      {"five each", {true, true, true}, "5", 15},
      {"negative takes off", {true, true, true}, "-2.5", 7.5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Menu m;
    addMember(m.shop, {.card = "C1", .points = 10});
    addMember(m.shop, {.card = "K1", .type = "计次会员", .points = 10});
    // Answers are queued in the order the questions are asked.
    for (bool a : c.answers) m.shop.dialogs().answer(a);
    bool shown = false;
    m.shop.dialogs().onExec<Tsongjifen>([&](Tsongjifen& w) {
      shown = true;
      find<QLineEdit>(&w, "Edit1")->setText(c.points);
      clickNamed(&w, "BitBtn1");
    });
    m.click("N80");
    // In these cases a third answer that is yes means all three were yes.
    EXPECT_EQ(shown, c.answers.size() == 3 && c.answers.back());
    for (const char* card : {"C1", "K1"}) EXPECT_EQ(points(m.shop, card), c.expected) << card;
    EXPECT_EQ(countRows(m.shop, QStringLiteral("流水记录")), 0);
    const auto& calls = m.shop.dialogs().calls();
    EXPECT_EQ(calls[0].text, "确实对全部会员赠送积分吗？该操作不可恢复，所赠送的积分无法删除，请认真核对！");
    if (calls.size() > 1) {
      EXPECT_TRUE(calls[1].text.startsWith(QStringLiteral("再次询问：")));
    }
  }
}

// The window is executed directly. Empty text and "1-" are both refused, and the points stay at
// 10.
TEST(PointsForAll, EmptyOrBadPointsAreRefused) {
  for (const char* text : {"", "1-"}) {
    Shop shop;
    addMember(shop, {.card = "C1", .points = 10});
    shop.dialogs().onExec<Tsongjifen>([&](Tsongjifen& w) {
      find<QLineEdit>(&w, "Edit1")->setText(QString::fromUtf8(text));
      clickNamed(&w, "BitBtn1");
    });
    shop.dialogs().exec(shop.app().form<Tsongjifen>());
    EXPECT_EQ(shop.dialogs().messageTexts(), QStringList{"请输入赠送积分数量！"});
    EXPECT_EQ(points(shop, "C1"), 10);
  }
}

// Hostile texts are refused as no amount. 8999999999995 parses, but adding it would go beyond the
// bound, so it is refused as out of range and neither member changes. The expected message is
// chosen by text length, and 13 characters marks that last case.
TEST(PointsForAll, AFigureBeyondTheBoundIsRefusedForEveryMember) {
  std::vector<std::pair<std::string, QString>> cases;
  for (const HostileNumber& n : hostileNumbers()) cases.emplace_back(n.what, n.text);
  cases.emplace_back("a balance beyond the bound", QStringLiteral("8999999999995"));
  for (const auto& [what, text] : cases) {
    SCOPED_TRACE(what);
    Shop shop;
    addMember(shop, {.card = "C1", .points = 10});
    addMember(shop, {.card = "C2", .points = 0.5});
    shop.dialogs().onExec<Tsongjifen>([&](Tsongjifen& w) {
      find<QLineEdit>(&w, "Edit1")->setText(text);
      clickNamed(&w, "BitBtn1");
    });
    shop.dialogs().exec(shop.app().form<Tsongjifen>());
    EXPECT_EQ(shop.dialogs().messageTexts().value(0), text.size() == 13
                                                          ? QStringLiteral("数值超出范围，没有保存！")
                                                          : QStringLiteral("请输入赠送积分数量！"));
    EXPECT_EQ(points(shop, "C1"), 10);
    EXPECT_EQ(points(shop, "C2"), 0.5);
  }
}

// Only operator 0001 may zero points, and only after three yes answers. A zero covers negative
// balances too (−3 becomes 0). The journal row is kept either way. Operator 0002 is refused before
// any question is asked.
TEST(PointsZeroing, AdministratorAfterThreeQuestionsAndTheJournalStays) {
  struct Case {
    const char* what;
    const char* op;
    std::vector<bool> answers;
    bool zeroed;
  };
  const std::vector<Case> cases = {
      {"administrator", "0001", {true, true, true}, true},
      {"cancel on the third", "0001", {true, true, false}, false},
      {"other operator", "0002", {}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Menu m(QString::fromLatin1(c.op));
    addMember(m.shop, {.card = "C1", .points = 10});
    addMember(m.shop, {.card = "C2", .points = -3});
    addJournal(m.shop, "C1", 10, "赠送积分", "2026-12-01");
    for (bool a : c.answers) m.shop.dialogs().answer(a);
    m.click("N86");
    EXPECT_EQ(points(m.shop, "C1"), c.zeroed ? 0 : 10);
    EXPECT_EQ(points(m.shop, "C2"), c.zeroed ? 0 : -3);
    EXPECT_EQ(countRows(m.shop, QStringLiteral("流水记录")), 1);
    const QStringList msgs = m.shop.dialogs().messageTexts();
    if (c.zeroed) {
      EXPECT_EQ(msgs, QStringList{"全部会员积分清零成功！"});
    }
    if (std::string(c.op) == "0002") {
      EXPECT_EQ(msgs,
                QStringList{"只有系统管理员有积分清零的权限！请用系统管理员身份登陆后进行积分清零操作！"});
    }
    if (!c.answers.empty()) {
      // The third recorded call is the final check question.
      EXPECT_EQ(m.shop.dialogs().calls()[2].text,
                "为了防止错误操作，第三次进行核对：确实进行全部会员积分清零？如果进行本项操作，将要使全部会员"
                "的卡内积分"
                "都为0！该操作不可恢复！请谨慎操作！");
    }
  }
}

// ---- history ----------------------------------------------------------------------------

TEST(PointsHistory, FiltersAndSums) {
  // Rows are shown by date, then by card. The four rows sum to 20 − 30 + 20 − 15 = −5. The card
  // filter "a" matches A1, so the match ignores letter case, and "%" is matched as a literal
  // character. The date range 11-02 to 11-30 includes both end days, giving −30 + 20 − 15 = −25.
  struct Case {
    const char* what;
    bool allOther, allDates;
    QString field, text;
    QDate from, to;
    QStringList cards;  // in the order shown
    QString count, sum;
  };
  const std::vector<Case> cases = {
      {"everything, by date then card", true, true, "", "", {}, {}, {"B1", "A1", "A1", "B1"}, "4", "-5"},
      {"card contains", false, true, "会员卡号", "a", {}, {}, {"A1", "A1"}, "2", "-10"},
      {"reason contains", false, true, "增减原因", "兑换", {}, {}, {"A1"}, "1", "-30"},
      {"remark contains a percent sign literally", false, true, "备注", "%", {}, {}, {"B1"}, "1", "20"},
      {"dates, both days included",
       true,
       false,
       "",
       "",
       QDate(2026, 11, 2),
       QDate(2026, 11, 30),
       {"A1", "A1", "B1"},
       "3",
       "-25"},
      {"both", false, false, "会员卡号", "B", QDate(2026, 11, 2), QDate(2026, 11, 30), {"B1"}, "1", "-15"},
      {"nothing matches", false, true, "会员姓名", "无此人", {}, {}, {}, "0", "0"},
      // The text as typed: a blank before or after it is part of what is looked for.
      {"a blank after the text counts", false, true, "备注", "会员日 ", {}, {}, {}, "0", "0"},
      {"a lone blank finds the remarks holding one", false, true, "备注", " ", {}, {}, {"B1"}, "1", "20"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Menu m(QStringLiteral("0002"));
    addJournal(m.shop, "A1", 20, "赠送积分", "2026-11-30", "会员日");
    addJournal(m.shop, "A1", -30, "兑换积分", "2026-11-02");
    addJournal(m.shop, "B1", 20, "营业积分", "2026-11-01", "满100% 送");
    addJournal(m.shop, "B1", -15, "撤单", "2026-11-30");
    m.shop.dialogs().onExec<Txiangxijilu>([&](Txiangxijilu& w) {
      auto* grid = find<DataGrid>(&w, "DBGrid1");
      // On opening, the window shows every row, with the other-filter box ticked and the start
      // date set to the shop's current day.
      EXPECT_EQ(grid->rowCount(), 4);  // everything when shown
      EXPECT_TRUE(find<QCheckBox>(&w, "CheckBox1")->isChecked());
      EXPECT_EQ(find<QDateEdit>(&w, "DateTimePicker1")->date(), QDate(2026, 12, 12));
      find<QCheckBox>(&w, "CheckBox1")->setChecked(c.allOther);
      find<QCheckBox>(&w, "CheckBox2")->setChecked(c.allDates);
      if (!c.field.isEmpty()) find<QComboBox>(&w, "ComboBox1")->setCurrentText(c.field);
      find<QLineEdit>(&w, "Edit1")->setText(c.text);
      if (c.from.isValid()) {
        find<QDateEdit>(&w, "DateTimePicker1")->setDate(c.from);
        find<QDateEdit>(&w, "DateTimePicker2")->setDate(c.to);
      }
      clickNamed(&w, "BitBtn1");
      QStringList cards;
      for (int r = 0; r < grid->rowCount(); ++r) cards << grid->text(r, QStringLiteral("会员卡号"));
      EXPECT_EQ(cards, c.cards);
      // The footer puts a label under the card column, the row count under the name column and the
      // points sum under the points column.
      EXPECT_EQ(grid->footerText(QStringLiteral("会员卡号")), "合计次数/积分");
      EXPECT_EQ(grid->footerText(QStringLiteral("会员姓名")), c.count);
      EXPECT_EQ(grid->footerText(QStringLiteral("增减积分")), c.sum);
    });
    m.click("N83");
    EXPECT_TRUE(m.shop.dialogs().messages().empty());
  }
}

// Deleting a history row reverses its points: a −30 redemption gives 130 and a 20 gift gives 80.
// This happens only after three questions and only for operator 0001. Rows from goods sales,
// business, returns and business deletes are refused with their own texts, and the reason is
// matched after trimming (" 营业积分 ").
TEST(PointsHistory, DeleteTakesThePointsBackAfterThreeQuestions) {
  struct Case {
    const char* what;
    const char* op;
    QString why;
    double rowPoints;
    std::vector<bool> answers;
    QString message;
    double pointsAfter;  // the member holds 100 before
  };
  const std::vector<Case> cases = {
      {"redemption row gives its points back",
       "0001",
       "兑换积分",
       -30,
       {true, true, true},
       "删除成功！如果是错误录入，请重新录入！",
       130},
      {"gift row takes its points off",
       "0001",
       "赠送积分",
       20,
       {true, true, true},
       "删除成功！如果是错误录入，请重新录入！",
       80},
      {"cancel on the second", "0001", "赠送积分", 20, {true, false}, "", 100},
      {"goods sale row, administrator",
       "0001",
       "商品销售积分",
       20,
       {},
       "对不起，商品销售产生的积分记录不可以删除，您可以在商品销售历史记录里进行商品销售记录删除操作，删除后"
       "自动产生该积"
       "分的负数记录！",
       100},
      {"business row",
       "0001",
       " 营业积分 ",
       20,
       {},
       "对不起，营业产生的积分记录不可以删除，您可以在“统计报表营业→营业记录查询”里进行删除记录操作，删除后自"
       "动产生该积分"
       "的负数记录！",
       100},
      {"goods return row", "0001", "商品退货", -20, {}, "对不起，商品退货产生的积分记录不可以删除！", 100},
      {"business delete row",
       "0001",
       "营业记录删除",
       -20,
       {},
       "对不起，营业记录删除产生的积分记录不可以删除！",
       100},
      {"other operator", "0002", "赠送积分", 20, {}, "只有系统管理员有删除历史记录的权限！", 100},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Menu m(QString::fromLatin1(c.op));
    addMember(m.shop, {.card = "C1", .points = 100});
    addJournal(m.shop, "C1", c.rowPoints, c.why, "2026-12-01");
    // A second, later row is added so that row 0 is the case's row and a delete leaves exactly one
    // row.
    addJournal(m.shop, "C1", 5, "介绍会员", "2026-12-02");
    for (bool a : c.answers) m.shop.dialogs().answer(a);
    m.shop.dialogs().onExec<Txiangxijilu>([&](Txiangxijilu& w) {
      auto* grid = find<DataGrid>(&w, "DBGrid1");
      grid->setCurrentRow(0);
      find<QAction>(&w, QStringLiteral("N1"))->trigger();  // the pop-up item
      // The grid loses the deleted row straight away.
      EXPECT_EQ(grid->rowCount(), c.pointsAfter == 100 ? 2 : 1);
    });
    m.click("N83");
    EXPECT_EQ(m.shop.dialogs().messageTexts(), c.message.isEmpty() ? QStringList{} : QStringList{c.message});
    EXPECT_EQ(points(m.shop, "C1"), c.pointsAfter);
    EXPECT_EQ(countRows(m.shop, QStringLiteral("流水记录")), c.pointsAfter == 100 ? 2 : 1);
    // All three questions are OK/Cancel dialogs titled 提示, each with its own wording.
    if (c.answers.size() == 3) {
      QStringList questions;
      for (const DialogCall& call : m.shop.dialogs().calls())
        if (call.kind == "okCancel") questions << call.title + call.text;
      EXPECT_EQ(questions, (QStringList{"提示确实删除该历史记录？该操作不可恢复！请谨慎操作！",
                                        "提示再次核对：确实删除该历史记录？该操作不可恢复！请谨慎操作！",
                                        "提示第三次核对：确实删除该历史记录？该操作不可恢复！请谨慎操作！"}));
    }
  }
}

// The journal keeps the card number of the booking; a card reported lost moves its member to
// the replacement. Deleting a gift row then takes the points off the card the member holds now,
// through every replacement; with no member left at the end, nothing changes and the refusal
// names the card, never "删除成功".
TEST(PointsHistory, DeleteAfterACardReplacementReachesTheCardHeldNow) {
  // The gift row stays on card A. Deleting it takes 20 off the card held at the end of the
  // replacement chain, so 120 − 20 = 100. If no member holds that card, the row stays and the
  // refusal names each step of the chain.
  const QString done = QStringLiteral("删除成功！如果是错误录入，请重新录入！");
  const struct {
    const char* what;
    QStringList replacements;  // each card moved to the next
    bool memberDeleted;
    QString message;
    double pointsAfter;  // of the card held at the end (120 before)
  } cases[] = {
      {"replaced once", {"A", "B"}, false, done, 100},
      {"replaced twice", {"A", "B", "C"}, false, done, 100},
      {"never replaced, member deleted",
       {"A"},
       true,
       "会员卡号“A”已经不存在，积分无法扣回，该历史记录没有删除！",
       0},
      {"replaced, then the member deleted",
       {"A", "B"},
       true,
       "会员卡号“A”已经换卡为“B”，会员卡号“B”已经不存在，积分无法扣回，该历史记录没有删除！",
       0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Menu m;
    addMember(m.shop, {.card = "A", .points = 120});
    addJournal(m.shop, "A", 100, "介绍会员", "2026-12-01");
    addJournal(m.shop, "A", 20, "赠送积分", "2026-12-02");
    seed::Seed s(m.shop.db());
    // Each card is replaced by the next. For {"A", "B", "C"} that is A to B, then B to C, and the
    // card held is C.
    for (int i = 1; i < c.replacements.size(); ++i)
      s.replaceCard({.oldCard = c.replacements[i - 1], .newCard = c.replacements[i]});
    const QString held = c.replacements.back();
    if (c.memberDeleted) exec(m.shop.db(), QStringLiteral("delete from 会员信息"));
    m.shop.dialogs().answer(true).answer(true).answer(true);
    m.shop.dialogs().onExec<Txiangxijilu>([&](Txiangxijilu& w) {
      auto* grid = find<DataGrid>(&w, "DBGrid1");
      grid->setCurrentRow(findRow(grid, QStringLiteral("增减原因"), QStringLiteral("赠送积分")));
      find<QAction>(&w, QStringLiteral("N1"))->trigger();
    });
    m.click("N83");
    EXPECT_EQ(m.shop.dialogs().messageTexts(), QStringList{c.message});
    EXPECT_EQ(countRows(m.shop, QStringLiteral("流水记录")), c.memberDeleted ? 2 : 1);
    if (!c.memberDeleted) {
      EXPECT_EQ(points(m.shop, held), c.pointsAfter);
      EXPECT_EQ(m.shop.dialogs().messages().back().icon, Icon::Information);
    } else {
      EXPECT_EQ(m.shop.dialogs().messages().back().icon, Icon::Error);
    }
  }
}

// A trigger makes the row delete fail. The error is titled 错误, and the member's 100 points stay,
// so the points are not changed without the row delete.
TEST(PointsHistory, AFailedDeleteKeepsBothTheRowAndThePoints) {
  Shop shop;
  addMember(shop, {.card = "C1", .points = 100});
  addJournal(shop, "C1", 20, "赠送积分", "2026-12-01");
  exec(shop.db(), QStringLiteral("create trigger keep before delete on \"流水记录\" "
                                 "begin select raise(abort, '记录被锁定'); end"));
  shop.dialogs().answer(true).answer(true).answer(true);
  shop.dialogs().onExec<Txiangxijilu>([&](Txiangxijilu& w) {
    find<DataGrid>(&w, "DBGrid1")->setCurrentRow(0);
    clickNamed(&w, "BitBtn2");
  });
  shop.dialogs().exec(shop.app().form<Txiangxijilu>());
  ASSERT_EQ(shop.dialogs().messages().size(), 1u);
  EXPECT_EQ(shop.dialogs().messages()[0].title, "错误");
  EXPECT_EQ(points(shop, "C1"), 100);
  EXPECT_EQ(countRows(shop, QStringLiteral("流水记录")), 1);
}

// A row deleted by another window after the list was shown, or deleted with another row added
// since that took its key: the delete says so and takes no points back from anyone.
TEST(PointsHistory, ARowDeletedMeanwhileIsSaidToBeGoneAndTakesNoPoints) {
  // The key may now belong to C2's new row, but the delete takes nothing back from C2 and removes
  // nothing.
  const struct {
    const char* what;
    const char* meanwhile;
  } cases[] = {
      {"deleted", "delete from 流水记录"},
      {"key taken by another row",
       "delete from 流水记录; insert into 流水记录 (会员卡号, 增减积分, 增减原因, 日期) "
       "values ('C2', 30, '赠送积分', '2026-12-02')"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Shop shop;
    addMember(shop, {.card = "C1", .points = 100});
    addMember(shop, {.card = "C2", .points = 50});
    addJournal(shop, "C1", 20, "赠送积分", "2026-12-01");
    shop.dialogs().answer(true).answer(true).answer(true);
    QStringList before;
    shop.dialogs().onExec<Txiangxijilu>([&](Txiangxijilu& w) {
      find<DataGrid>(&w, "DBGrid1")->setCurrentRow(0);
      execScript(shop.otherCopy(), QString::fromUtf8(c.meanwhile));
      // The snapshot is taken after the other copy's change, so any later write would show up as a
      // difference.
      before = databaseState(shop.db());
      clickNamed(&w, "BitBtn2");
    });
    shop.dialogs().exec(shop.app().form<Txiangxijilu>());
    EXPECT_EQ(shop.dialogs().messageTexts(),
              QStringList{"该历史记录已经不存在或不可以删除，没有删除任何内容！"});
    EXPECT_EQ(databaseState(shop.db()), before);
    EXPECT_EQ(points(shop, "C1"), 100);
    EXPECT_EQ(points(shop, "C2"), 50);
  }
}

// The export writes the grid to the file the stub picks, under the offered initial name. It does
// not open the file afterwards. The header and values are written without the rid column.
TEST(PointsHistory, ExportWritesEveryRowAndLeavesTheFileClosed) {
  Menu m(QStringLiteral("0002"));  // no administrator test for the export
  addJournal(m.shop, "C1", 20, "赠送积分", "2026-12-01");
  addJournal(m.shop, "C2", -5, "兑换积分", "2026-12-02");
  const QString file = m.shop.path(QStringLiteral("积分.csv"));
  m.shop.dialogs().answerFile(FileChoice{file, 2});
  m.shop.dialogs().onExec<Txiangxijilu>([&](Txiangxijilu& w) { clickNamed(&w, "BitBtn3"); });
  m.click("N83");
  EXPECT_EQ(m.shop.dialogs().lastInitialName, "会员积分增减历史记录");
  EXPECT_EQ(m.shop.dialogs().messageTexts(), QStringList{"导出数据成功！"});
  EXPECT_TRUE(m.shop.dialogs().shellOpened().isEmpty());
  QFile f(file);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QString text = QString::fromUtf8(f.readAll());
  EXPECT_TRUE(text.contains(QStringLiteral("增减原因")));
  EXPECT_TRUE(text.contains(QStringLiteral("兑换积分")));
  EXPECT_FALSE(text.contains(QStringLiteral("rid")));
  // The two card numbers are the only places a Latin C appears, so each row is written once.
  EXPECT_EQ(text.count(QStringLiteral("C")), 2);
}

// The points box takes no minus sign from the keys, but a number pasted in can carry one: a
// negative gift or redemption is refused and changes no points.
TEST(PointsCard, APastedNegativeNumberIsRefusedInBothWindows) {
  // A paste can bring in a minus sign that the keys refuse. Both windows refuse a negative amount
  // without changing points. A 0.5 redemption leaves 99.5, and a gift of 0 is saved and writes one
  // journal row.
  struct Case {
    const char* what;
    const char* item;
    QString pasted;
    QString message;  // empty: saved
    double after;
  };
  const std::vector<Case> cases = {
      {"redemption of -50", "N81", "-50", "本次兑换积分不能是负数！", 100},
      {"gift of -50", "N79", "-50", "本次赠送积分不能是负数！", 100},
      {"redemption of 0.5", "N81", "0.5", "积分兑换成功！", 99.5},
      {"gift of 0", "N79", "0", "赠送积分成功！", 100},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Menu m;
    addMember(m.shop, {.card = "C1", .name = "周八", .points = 100});
    // Only the gift item asks a confirmation question first.
    if (QString::fromLatin1(c.item) == "N79") m.shop.dialogs().answer(true);  // 确实对单个会员赠送积分吗？
    // One handler is used for both windows, registered by class name, because they are different
    // types and it only needs them as QDialog.
    auto operate = [&](QDialog& w) {
      QApplication::setActiveWindow(&w);
      auto* card = find<QLineEdit>(&w, "Edit1");
      setText(card, QStringLiteral("C1"));
      pressEnter(card);
      settle();
      auto* box = find<QLineEdit>(&w, "Edit5");
      QApplication::clipboard()->setText(c.pasted);
      box->setFocus();
      box->paste();  // as the box's own pop-up menu pastes
      // The pasted minus sign is still in the box when save is pressed.
      EXPECT_EQ(box->text(), c.pasted);
      clickNamed(&w, "BitBtn1");
    };
    m.shop.dialogs().onExecNamed(QStringLiteral("Tduihuan"), operate);
    m.shop.dialogs().onExecNamed(QStringLiteral("Tdangejifen"), operate);
    m.click(c.item);
    EXPECT_EQ(m.shop.dialogs().messageTexts(), QStringList{c.message});
    EXPECT_EQ(points(m.shop, "C1"), c.after);
    EXPECT_EQ(countRows(m.shop, QStringLiteral("流水记录")), c.after == 100 && c.pasted != "0" ? 0 : 1);
  }
}
