// The member list: filters, columns and footers, the two edits, the delete with its refund,
// and the entries only some operators may use.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>
#include <tuple>

#include "members/leibiefrm.h"
#include "members/memberfile.h"
#include "members/memberhelpers.h"
#include "members/xinhuiyuanfrm.h"
#include "members/xiugaihuiyuanfrm.h"
#include "members/xiugaijicihuiyuanfrm.h"
#include "platform/datagrid.h"
#include "shell/mainfrm.h"
#include "support/dbstate.h"
#include "support/otherprogramlock.h"

using namespace yl;
using namespace yl::test;
using yl::seed::Seed;

namespace {

// Opens the member list from the main window's menu entry and returns the window found among its
// children. EXPECT is used rather than ASSERT because gtest's fatal assertions only compile in
// functions returning void, so every caller repeats the null check with ASSERT_NE before using the
// window.
Txinhuiyuan* openList(MainWindowFixture& f) {
  EXPECT_TRUE(f.clickItem(QStringLiteral("N14")));
  auto* w = f.child<Txinhuiyuan>();
  EXPECT_NE(w, nullptr);
  return w;
}

// Makes the grid row holding the given card current, as a click in the list would, so the next
// button acts on that member.
void chooseMember(Txinhuiyuan* w, const QString& card) {
  const int r = findRow(w->DBGridEh1, QStringLiteral("会员卡号"), card);
  // A fatal failure here returns only from this helper, not from the test, so the test goes on
  // with whatever row was current before.
  ASSERT_GE(r, 0) << card.toStdString();
  w->DBGridEh1->setCurrentRow(r);
}

// Reads one column of one member straight from the database, bypassing the list. The field is
// spliced into the statement text, so it must be a real column of the member table; the card is
// bound as a parameter.
QString memberField(QSqlDatabase& db, const QString& card, const char* field) {
  return value(db, QStringLiteral("select \"%1\" from \"会员信息\" where \"会员卡号\" = ?").arg(u8(field)),
               {card})
      .toString();
}

}  // namespace

// The card-number column's footer is a caption; the count of members sits under the name column.
// The amount footer adds money and uses alike: 100 + 50.5 + 8 uses = 158.5.
TEST(MemberList, ShowsEveryMemberWithColumnsAndFootersAndFiltersByField) {
  MainWindowFixture f;
  Seed seed{f.shop.db()};
  // Three members with distinct issue dates, so the date ordering alone fixes the expected row
  // order: 120 (Jan 1), 12 (Jan 2), C1 (Jan 3).
  seed.member({.card = "12", .name = "张三", .balance = 100, .points = 5, .date = QDate(2026, 1, 2)});
  seed.member(
      {.card = "120", .name = "李四", .phone = "13900000001", .balance = 50.5, .date = QDate(2026, 1, 1)});
  seed.countCard({.card = "C1", .name = "张小", .balance = 8, .date = QDate(2026, 1, 3)});
  Txinhuiyuan* w = openList(f);
  ASSERT_NE(w, nullptr);
  DataGrid* g = w->DBGridEh1;
  EXPECT_EQ(w->windowTitle(), u8("会员卡档案管理"));
  // By issue date, then card.
  EXPECT_EQ(gridColumn(g, u8("会员卡号")), QStringList({"120", "12", "C1"}));
  EXPECT_EQ(g->title(u8("折扣")), u8("前台营业折扣"));
  EXPECT_EQ(g->title(u8("卡内金额")), u8("卡内金额/次数"));
  EXPECT_EQ(g->columnWidth(u8("地址")), 140);
  EXPECT_EQ(g->footerText(u8("会员卡号")), u8("合计会员人数"));
  EXPECT_EQ(g->footerText(u8("会员姓名")), "3");
  EXPECT_EQ(g->footerText(u8("起用日期")), u8("总金额/次数/积分"));
  EXPECT_EQ(g->footerText(u8("卡内金额")), "158.5");  // money and uses together
  EXPECT_EQ(g->footerText(u8("积分")), "5");
  EXPECT_EQ(g->hint(), u8("单击列头可实现排序"));

  // Each case picks a search field, checks the match kind shown beside it (exact for the card
  // number, contains for the others), then types the text and reads back the cards left in the
  // list.
  struct Case {
    const char* field;
    const char* text;
    const char* label;
    QStringList cards;
  };
  const Case cases[] = {
      {"会员卡号", "12", "=", {"12"}},           // exact: 120 is not 12
      {"会员卡号", "c1", "=", {"C1"}},           // card numbers ignore letter case
      {"会员姓名", "张", "包含", {"12", "C1"}},  // contains
      {"联系电话", "139", "包含", {"120"}},
      {"地址", "50%", "包含", {}},         // "%" is a character, not a wildcard
      {"会员姓名", "O'Neil", "包含", {}},  // a quote is only text
      // The text is used as typed: blanks are part of it, and no card number is empty.
      {"会员卡号", " 12", "=", {}},
      {"会员卡号", "", "=", {}},
      {"会员姓名", " 张", "包含", {}},
      {"会员姓名", "", "包含", {"120", "12", "C1"}},
  };
  // Cases run in order against one window, each replacing the previous field and text, so a case
  // must not rely on the filter of the one before it.
  for (const Case& c : cases) {
    chooseItem(w->ComboBox1, u8(c.field));
    EXPECT_EQ(w->Label1->text(), u8(c.label)) << c.field;
    setText(w->Edit1, u8(c.text));
    EXPECT_EQ(gridColumn(g, u8("会员卡号")), c.cards) << c.field << " " << c.text;
  }
  // A filter is left in place before the show-all button is pressed, so the full count of 3 proves
  // the button drops the filter rather than just matching everything.
  setText(w->Edit1, u8("张"));
  click(w->BitBtn7);  // 显示全部会员
  EXPECT_EQ(g->rowCount(), 3);
}

// A 60000-row file tests that the list opens before all rows are read and still reaches the last
// one.
TEST(MemberList, OpensOnItsFirstScreenWhileTheRestOfALargeFileIsRead) {
  MainWindowFixture f;
  // Cards are the row number padded to six digits, and issue dates cycle through 1000 days from
  // 2020-01-01, so i = 1000, 2000, … share the earliest date and i = 999, 1999, … share the
  // latest.
  exec(f.shop.db(),
       QStringLiteral(
           "with recursive n(i) as (select 1 union all select i + 1 from n where i < 60000) "
           "insert into \"会员信息\" (\"会员卡号\", \"会员姓名\", \"起用日期\") "
           "select printf('%06d', i), '会员' || i, date('2020-01-01', '+' || (i % 1000) || ' days') "
           "from n"));
  auto* w = openList(f);
  ASSERT_NE(w, nullptr);
  // the first member by date and card is current before every member has been read
  EXPECT_TRUE(w->DBGridEh1->isLoading());
  // The view's model holds only part of the file while loading, which is what the first-screen
  // promise means here.
  EXPECT_LT(w->DBGridEh1->view()->model()->rowCount(), 60000);
  EXPECT_EQ(w->DBGridEh1->currentRow(), 0);
  // Among the earliest-dated members (i % 1000 == 0), the lowest card is i = 1000, giving 001000,
  // not 000001.
  EXPECT_EQ(w->DBGridEh1->value(QStringLiteral("会员卡号")).toString(), "001000");
  // and the list still holds every member
  EXPECT_EQ(w->DBGridEh1->rowCount(), 60000);
  // The last row is the highest card among the latest-dated members (i % 1000 == 999), which is i
  // = 59999.
  EXPECT_EQ(w->DBGridEh1->value(59999, QStringLiteral("会员卡号")).toString(), "059999");
}

TEST(MemberList, ReloadsUnderItsFilterAfterAMemberChangesAnywhere) {
  MainWindowFixture f;
  Seed seed{f.shop.db()};
  seed.member({.card = "V001", .name = "张三"});
  Txinhuiyuan* w = openList(f);
  ASSERT_NE(w, nullptr);
  // A name filter that matches nothing is set first, so the reload must reapply it rather than
  // show every member.
  chooseItem(w->ComboBox1, u8("会员姓名"));
  setText(w->Edit1, u8("王"));
  EXPECT_EQ(w->DBGridEh1->rowCount(), 0);
  // The new member is written behind the list's back; only the change notice naming the member
  // table makes the list reread.
  seed.member({.card = "V002", .name = "王五"});
  f.app().notifyChanged({u8("会员信息")});
  EXPECT_EQ(gridColumn(w->DBGridEh1, u8("会员卡号")), QStringList({"V002"}));
}

// The member deleted by another window after the list was shown, or its key taken since by a
// member added in another copy of the program (keys without AUTOINCREMENT are handed out
// again): the delete says the card is gone and writes nothing (no refund, no history of the
// other member touched).
TEST(MemberList, DeletingAMemberAlreadyDeletedSaysSoAndWritesNothing) {
  // Each case names the card chosen in the list and the script run on a second connection after
  // the list was shown.
  const struct {
    const char* what;
    const char* chosen;
    const char* meanwhile;
  } cases[] = {
      {"deleted", "V001", "delete from 会员信息 where 会员卡号 = 'V001'"},
      {"key taken by another member", "V002",
       "delete from 会员信息 where 会员卡号 = 'V002'; "
       "insert into 会员信息 (会员卡号, 会员姓名, 卡内金额) values ('V003', '王五', 50)"},
  };
  // A fresh fixture per case, since the first case's deletion and the second's insert must not
  // leak into each other.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    MainWindowFixture f;
    f.dialogs().setStrict(true);
    Seed seed{f.shop.db()};
    QSqlDatabase& db = f.shop.db();
    seed.member({.card = "V001", .name = "张三", .balance = 300});
    seed.member({.card = "V002", .name = "李四", .balance = 100});
    Txinhuiyuan* w = openList(f);
    ASSERT_NE(w, nullptr);
    chooseMember(w, c.chosen);
    // The change goes through another copy's connection, so the list still shows the chosen row as
    // it was.
    execScript(f.shop.otherCopy(), u8(c.meanwhile));
    // The snapshot is taken after the other copy's change and before the delete, so any write by
    // the delete shows as a difference.
    const QStringList before = databaseState(db);
    // All three confirmations are answered yes, so the refusal must come from the member check and
    // not from a cancel.
    f.dialogs().answer(true).answer(true).answer(true);
    f.dialogs().expectError(u8("该卡号不存在！"));
    click(w->BitBtn2);
    EXPECT_EQ(databaseState(db), before);
  }
}

// Both members get a recharge, an order, a goods sale and a goods item named after their card, so
// the delete of V001 can be checked to leave V002's rows, now under V003, intact.
TEST(MemberList, DeleteBooksTheStoredBalanceAndRemovesOnlyThatMembersHistory) {
  MainWindowFixture f;
  f.dialogs().setStrict(true);
  Seed seed{f.shop.db()};
  QSqlDatabase& db = f.shop.db();
  seed.member({.card = "V001", .name = "张三", .balance = 300, .points = 20});
  seed.member({.card = "V002", .name = "李四", .balance = 100});
  for (const char* card : {"V001", "V002"}) {
    seed.recharge({.card = card, .amount = 50});
    seed.order({.card = card, .lines = {{.item = "剪发"}}});
    seed.goods({.code = QStringLiteral("G") + u8(card), .name = u8("洗发水") + u8(card)});
    seed.goodsSale({.card = card, .lines = {{.code = QStringLiteral("G") + u8(card)}}});
  }
  // V002 is replaced by V003, leaving a replacement record under the old card and history under
  // the new one.
  seed.replaceCard({.oldCard = "V002", .newCard = "V003"});
  Txinhuiyuan* w = openList(f);
  ASSERT_NE(w, nullptr);
  chooseMember(w, "V001");
  // The balance changes behind the list (another window, a direct write): the refund is what
  // the card holds when it is deleted.
  exec(db, QStringLiteral("update \"会员信息\" set \"卡内金额\" = 150 where \"会员卡号\" = 'V001'"));
  const int takingsBefore = countAll(db, "收款记录");
  // Points journal rows for V001 are counted before the delete, because they are expected to
  // survive it.
  const int pointsRows = countWhere(db, "流水记录", "会员卡号", "V001");
  // Three yes answers, one for each confirmation the delete asks.
  f.dialogs().answer(true).answer(true).answer(true);
  click(w->BitBtn2);
  const QString q =
      u8("确实要删除当前会员？该操作不可恢复，注意：该会员删除后，与该会员卡号有关的历史记录都将被删除，请仔"
         "细核对！");
  expectMessages(f.dialogs(), {u8("该会员卡信息及与之相关的历史记录删除成功！")});
  const auto asked = f.dialogs().calls();
  QStringList questions;
  // Only the yes/no questions are kept, each as title and text joined by a bar, so the three
  // prompts are compared in order.
  for (const auto& c : asked)
    if (c.kind == "okCancel") questions << c.title + "|" + c.text;
  EXPECT_EQ(questions, QStringList({u8("删除提醒|") + q, u8("删除提醒|再次核对:") + q,
                                    u8("删除提醒|为了防止错误删除，第三次核对:") + q}));

  // Exactly one takings row is added, the refund.
  ASSERT_EQ(countAll(db, "收款记录"), takingsBefore + 1);
  const QSqlRecord refund =
      rows(db, QStringLiteral("select * from \"收款记录\" order by \"rid\" desc limit 1")).front();
  EXPECT_EQ(refund.value(u8("卡号")).toString(), u8("删除：V001"));
  EXPECT_EQ(refund.value(u8("姓名")).toString(), u8("删除：张三"));
  // The refund books the balance as a negative recharge: 150 on the card becomes -150.
  EXPECT_DOUBLE_EQ(refund.value(u8("金额")).toDouble(), -150);
  EXPECT_EQ(refund.value(u8("类别")).toString(), u8("充值"));
  EXPECT_EQ(refund.value(u8("日期")).toString(), "2026-12-12");
  EXPECT_EQ(refund.value(u8("经手人")).toString(), "0001");
  // Every table that holds the card's history under the card-number column must have no V001 rows
  // left.
  for (const auto& [table, column] :
       std::vector<std::pair<const char*, const char*>>{{"会员信息", "会员卡号"},
                                                        {"充值记录", "会员卡号"},
                                                        {"会员刷卡记录", "会员卡号"},
                                                        {"商品销售记录", "会员卡号"},
                                                        {"收衣明细", "会员卡号"}}) {
    EXPECT_EQ(countWhere(db, table, column, "V001"), 0) << table;
  }
  // The points journal stays; the other member keeps everything.
  EXPECT_EQ(countWhere(db, "流水记录", "会员卡号", "V001"), pointsRows);
  // The other member's replacement card, its replacement record and its order and goods sale
  // history must all remain.
  EXPECT_EQ(countWhere(db, "会员信息", "会员卡号", "V003"), 1);
  EXPECT_EQ(countWhere(db, "挂失记录", "旧卡号", "V002"), 1);
  EXPECT_GT(countWhere(db, "收衣明细", "会员卡号", "V003"), 0);
  EXPECT_GT(countWhere(db, "商品销售记录", "会员卡号", "V003"), 0);
  // The list drops the deleted member without being reopened.
  EXPECT_EQ(findRow(w->DBGridEh1, u8("会员卡号"), "V001"), -1);
}

// A count card's balance is a number of uses, not money, and an empty stored-value card has
// nothing to return, so neither books a takings row.
TEST(MemberList, DeleteOfACountCardOrAnEmptyCardBooksNoRefund) {
  MainWindowFixture f;
  Seed seed{f.shop.db()};
  QSqlDatabase& db = f.shop.db();
  seed.countCard({.card = "C1", .balance = 5});
  seed.member({.card = "V0", .balance = 0});
  Txinhuiyuan* w = openList(f);
  ASSERT_NE(w, nullptr);
  const int takings = countAll(db, "收款记录");
  // Both deletes run in the same window one after the other; each queues its own three answers.
  for (const char* card : {"C1", "V0"}) {
    chooseMember(w, u8(card));
    f.dialogs().answer(true).answer(true).answer(true);
    click(w->BitBtn2);
    EXPECT_EQ(countWhere(db, "会员信息", "会员卡号", u8(card)), 0);
  }
  EXPECT_EQ(countAll(db, "收款记录"), takings);
}

TEST(MemberList, DeleteIsRefusedToOthersAndStopsOnAnyCancel) {
  {
    // Operator 0002 is logged in; the delete is refused with an administrator-only message before
    // any question is asked.
    MainWindowFixture f(QStringLiteral("0002"));
    Seed seed{f.shop.db()};
    seed.operatorRow({.code = "0002"});
    seed.member({.card = "V001"});
    Txinhuiyuan* w = openList(f);
    ASSERT_NE(w, nullptr);
    click(w->BitBtn2);
    expectMessages(f.dialogs(), {u8("只有系统管理员有此权限！请用系统管理员身份登陆后进行操作！")});
    EXPECT_EQ(f.dialogs().pendingAnswers(), 0u);
    EXPECT_EQ(countAll(f.shop.db(), "会员信息"), 1);
  }
  {
    MainWindowFixture f;
    Seed seed{f.shop.db()};
    seed.member({.card = "V001", .balance = 10});
    Txinhuiyuan* w = openList(f);
    ASSERT_NE(w, nullptr);
    const int takings = countAll(f.shop.db(), "收款记录");
    // The first confirmation is accepted and the second cancelled, so the third is never asked and
    // nothing is written.
    f.dialogs().answer(true).answer(false);
    click(w->BitBtn2);
    EXPECT_EQ(countAll(f.shop.db(), "会员信息"), 1);
    EXPECT_EQ(countAll(f.shop.db(), "收款记录"), takings);
  }
}

// Calls the delete routine directly by rid and card, without the list.
TEST(MemberList, DeleteOfAMemberDeletedMeanwhileWritesNothing) {
  Shop shop;
  Seed seed{shop.db()};
  seed.member({.card = "V001", .balance = 80});
  const qint64 rid = value(shop.db(), QStringLiteral("select \"rid\" from \"会员信息\"")).toLongLong();
  // The first call succeeds and reports the balance of 80 as the refund.
  const auto first = deleteMember(shop.db(), rid, "V001", "0001", Shop::defaultNow());
  ASSERT_TRUE(first);
  EXPECT_DOUBLE_EQ(first->refund, 80);
  const int takings = countAll(shop.db(), "收款记录");
  // The same rid and card a second time finds no member, returns a false result and books no
  // second refund.
  EXPECT_FALSE(deleteMember(shop.db(), rid, "V001", "0001", Shop::defaultNow()));
  EXPECT_EQ(countAll(shop.db(), "收款记录"), takings);
}

TEST(MemberEdit, StoredValueEditChecksDiscountsAndSavesTheMember) {
  MainWindowFixture f;
  f.dialogs().setStrict(true);
  Seed seed{f.shop.db()};
  QSqlDatabase& db = f.shop.db();
  // The member type 金卡 carries discounts 8 and 9.5, used later when the type is chosen in the
  // edit.
  seed.memberType({.name = "金卡", .discount = 8, .goodsDiscount = 9.5});
  seed.member({.card = "V001", .name = "张三", .balance = 100, .address = "北京路"});
  Txinhuiyuan* w = openList(f);
  ASSERT_NE(w, nullptr);

  struct Case {
    const char* discount;
    const char* goods;
    // Each case sets the front-counter and goods discounts and names the refusal expected, or none
    // when the save must succeed.
    const char* refusal;  // empty: saved
  };
  // Empty values are refused with their own message; zero, above ten and text that is not a number
  // share the range message; exactly 10 for both is accepted.
  const Case cases[] = {
      {"", "9", "前台营业折扣不能为空！"},
      {"0", "9", "前台营业折扣必须大于0或者小于等于10！"},
      {"10.5", "9", "前台营业折扣必须大于0或者小于等于10！"},
      {"-", "9", "前台营业折扣必须大于0或者小于等于10！"},
      {"9", "", "商品折扣不能为空！"},
      {"9", "0", "商品销售折扣必须大于0或者小于等于10！"},
      {"9", "1.2.3", "商品销售折扣必须大于0或者小于等于10！"},
      {"10", "10", ""},
  };
  for (const Case& c : cases) {
    // The handler runs while the edit dialog is open and is registered again before each opening
    // so it sees the current case.
    f.dialogs().onExec<Txiugaihuiyuan>([&](Txiugaihuiyuan& e) {
      EXPECT_EQ(e.Label1->text(), "V001");
      EXPECT_EQ(e.Edit1->text(), u8("张三"));
      EXPECT_EQ(e.ComboBox1->currentText(), u8("北京路"));
      // The name is typed with blanks on both sides; the saved name checked later has none.
      setText(e.Edit1, u8(" 张三丰 "));
      setText(e.Edit4, u8(c.discount));
      setText(e.Edit5, u8(c.goods));
      if (*c.refusal) f.dialogs().expectError(u8(c.refusal));
      click(e.BitBtn1);
      // A refused save keeps the edit open; an accepted one closes it.
      EXPECT_EQ(e.isVisible(), *c.refusal != 0) << c.discount << "/" << c.goods;
    });
    chooseMember(w, "V001");
    click(w->BitBtn1);
    if (*c.refusal) {
      expectMessages(f.dialogs(), {u8(c.refusal)});
      // After a refusal the stored name is still the original.
      EXPECT_EQ(memberField(db, "V001", "会员姓名"), u8("张三"));
    } else {
      expectMessages(f.dialogs(), {u8("修改会员信息成功！")});
    }
  }
  EXPECT_EQ(memberField(db, "V001", "会员姓名"), u8("张三丰"));
  EXPECT_EQ(memberField(db, "V001", "折扣"), "10");
  // The balance was never shown in the edit, and it stays at 100.
  EXPECT_EQ(memberField(db, "V001", "卡内金额"), "100");               // an edit never touches the balance
  EXPECT_EQ(gridText(w->DBGridEh1, 0, u8("会员姓名")), u8("张三丰"));  // the list follows

  // Choosing a type loads its discounts, which the operator may still change; 计次会员 is
  // refused as the type of a stored-value card.
  f.dialogs().onExec<Txiugaihuiyuan>([&](Txiugaihuiyuan& e) {
    // Choosing the type fills both discount fields from it; the goods discount is then changed by
    // hand to 9.
    chooseItem(e.ComboBox2, u8("金卡"));
    EXPECT_EQ(e.Edit4->text(), "8");
    EXPECT_EQ(e.Edit5->text(), "9.5");
    setText(e.Edit5, "9");
    // The count-card type is set as text rather than chosen from the list, and the save is
    // refused.
    e.ComboBox2->setCurrentText(u8("计次会员"));
    f.dialogs().expectError(u8("储值的会员类型不能选择“计次会员”！请重新选择"));
    click(e.BitBtn1);
    // Switching back to 金卡 the same way and saving keeps the hand-typed goods discount of 9, not
    // the type's 9.5.
    e.ComboBox2->setCurrentText(u8("金卡"));
    click(e.BitBtn1);
  });
  click(w->BitBtn1);
  EXPECT_EQ(memberField(db, "V001", "会员类型"), u8("金卡"));
  EXPECT_EQ(memberField(db, "V001", "折扣"), "8");
  EXPECT_EQ(memberField(db, "V001", "商品折扣"), "9");
}

TEST(MemberEdit, CountCardEditKeepsTypeAndAnEditOfADeletedMemberIsRefused) {
  MainWindowFixture f;
  f.dialogs().setStrict(true);
  Seed seed{f.shop.db()};
  QSqlDatabase& db = f.shop.db();
  // A count card opens its own edit dialog rather than the stored-value one.
  seed.countCard({.card = "C1", .name = "王五", .balance = 6});
  Txinhuiyuan* w = openList(f);
  ASSERT_NE(w, nullptr);
  // Set by the handler, so the check below proves the count-card edit opened at all.
  bool countEdit = false;
  f.dialogs().onExec<Txiugaijicihuiyuan>([&](Txiugaijicihuiyuan& e) {
    countEdit = true;
    // The type is fixed for a count card and there is no discount field.
    EXPECT_FALSE(e.ComboBox2->isEnabled());
    EXPECT_EQ(e.ComboBox2->currentText(), u8("计次会员"));
    EXPECT_EQ(e.Edit4, nullptr);
    setText(e.Edit3, "13700000000");
    setDate(e.DateTimePicker1, QDate(2025, 5, 6));
    click(e.BitBtn1);
  });
  chooseMember(w, "C1");
  click(w->BitBtn1);
  EXPECT_TRUE(countEdit);
  EXPECT_EQ(memberField(db, "C1", "联系电话"), "13700000000");
  EXPECT_EQ(memberField(db, "C1", "起用日期"), "2025-05-06");
  EXPECT_EQ(memberField(db, "C1", "会员类型"), u8("计次会员"));

  // The member is deleted while the edit is open: the save changes nothing and says so.
  f.dialogs().onExec<Txiugaijicihuiyuan>([&](Txiugaijicihuiyuan& e) {
    exec(db, QStringLiteral("delete from \"会员信息\""));
    setText(e.Edit1, u8("新名字"));
    f.dialogs().expectError(u8("该卡号不存在！"));
    click(e.BitBtn1);
    EXPECT_TRUE(e.isVisible());
  });
  click(w->BitBtn1);
  EXPECT_EQ(countAll(db, "会员信息"), 0);
}

// The stored-value edit of a member whose data changed while the edit was open: made a count
// card in another window (its uses would be read as yuan), deleted, or the file held by another
// program. Each is refused, nothing is written, and the edit stays open with what was typed.
TEST(MemberEdit, AnEditWhoseMemberChangedMeanwhileIsRefusedKeepingTheInput) {
  // Each case changes the member while the edit is open, by a statement or by holding the file,
  // and names the message expected; the held-file message is not compared.
  struct Case {
    const char* what;
    const char* meanwhile;  // empty: the file is held
    const char* message;    // empty: the held file's error
  } cases[] = {
      {"made a count card", "update 会员信息 set 会员类型 = '计次会员'",
       "会员卡号“V001”的会员类型已经改为“计次会员”，没有保存！请重新读卡后再操作。"},
      {"deleted", "delete from 会员信息", "该卡号不存在！"},
      {"file held", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MainWindowFixture f;
    Seed seed{f.shop.db()};
    seed.member({.card = "V001", .balance = 100});
    Txinhuiyuan* w = openList(f);
    ASSERT_NE(w, nullptr);
    QStringList before;
    bool kept = false;
    f.dialogs().onExec<Txiugaihuiyuan>([&](Txiugaihuiyuan& e) {
      // The lock lives inside the handler and is taken only in the held-file case.
      std::optional<OtherProgramLock> lock;
      if (*c.meanwhile)
        exec(f.shop.db(), u8(c.meanwhile));
      else
        lock.emplace(f.shop);
      // With no lock the snapshot is taken right after the change; with the file held it is taken
      // after the lock is released below.
      if (!lock) before = databaseState(f.shop.db());
      setText(e.Edit1, u8("张三丰"));
      click(e.BitBtn1);
      // Exactly one message, an error, whatever the cause.
      const auto shown = f.dialogs().takeMessages();
      ASSERT_EQ(shown.size(), 1u);
      EXPECT_EQ(shown[0].icon, Icon::Error);
      if (*c.message) {
        EXPECT_EQ(shown[0].text, u8(c.message));
      }
      // The edit must still be open and still show the typed name.
      kept = e.isVisible() && e.Edit1->text() == u8("张三丰");
      lock.reset();
      if (before.isEmpty()) before = databaseState(f.shop.db());
      // The edit is left without saving, so the final state must equal the snapshot.
      click(e.BitBtn2);
    });
    chooseMember(w, "V001");
    click(w->BitBtn1);
    EXPECT_TRUE(kept) << "the edit stays open with what was typed";
    EXPECT_EQ(databaseState(f.shop.db()), before);
    // The name check is skipped for the deletion case, where the row no longer exists.
    if (!QString::fromUtf8(c.meanwhile).startsWith(u8("delete"))) {
      EXPECT_EQ(memberField(f.shop.db(), "V001", "会员姓名"), u8("张三"));
    }
  }
}

// The edit of member A opened and closed; then the edit of member B opened while another
// program holds the file. B's read fails: the edit shows none of A's fields, and a save after
// the hold is refused instead of writing A's name, phone, address and date onto B. Both edits.
TEST(MemberEdit, AMemberThatCouldNotBeReadShowsNothingOfTheLastAndIsNotSaved) {
  // Both edit dialogs are run, the stored-value one and the count-card one.
  for (const bool countCard : {false, true}) {
    SCOPED_TRACE(countCard ? "count card" : "stored value");
    MainWindowFixture f;
    f.dialogs().setStrict(true);
    Seed seed{f.shop.db()};
    // A and B differ in every field, so any of A's values showing up in B's edit is detectable.
    for (const auto& [card, name, phone, address, id, date] :
         {std::tuple{"A001", "张三", "13800000001", "花园路1号", "110", QDate(2025, 3, 4)},
          std::tuple{"B001", "李四", "13800000002", "河西路2号", "220", QDate(2026, 7, 8)}})
      seed.member({.card = card,
                   .name = name,
                   .phone = phone,
                   .countCard = countCard,
                   .address = address,
                   .idCard = id,
                   .date = date});
    Txinhuiyuan* w = openList(f);
    ASSERT_NE(w, nullptr);
    // Registers the same checks for whichever dialog the member kind opens; both are handled
    // through their common member-edit base.
    auto onEdit = [&](std::function<void(MemberEditWindow&)> operate) {
      if (countCard)
        f.dialogs().onExec<Txiugaijicihuiyuan>([operate](Txiugaijicihuiyuan& e) { operate(e); });
      else
        f.dialogs().onExec<Txiugaihuiyuan>([operate](Txiugaihuiyuan& e) { operate(e); });
    };
    // A's edit is opened and closed once, so its fields are what could linger into B's.
    onEdit([&](MemberEditWindow& e) { EXPECT_EQ(e.Edit1->text(), u8("张三")); });
    chooseMember(w, "A001");
    click(w->BitBtn1);

    const QStringList before = databaseState(f.shop.db());
    const QString held = u8("数据库正被其他程序使用，请稍后再试！");
    // Declared outside the handler so the handler can release it before saving.
    std::optional<OtherProgramLock> lock;
    bool shown = false;
    onEdit([&](MemberEditWindow& e) {
      shown = true;
      // The held-file message is shown as B's edit opens, before the handler runs.
      expectMessages(f.dialogs(), {held});
      EXPECT_EQ(e.Label1->text(), "B001");
      // Name, ID number and phone must be empty, not A's values.
      for (QLineEdit* field : {e.Edit1, e.Edit2, e.Edit3})
        EXPECT_EQ(field->text(), "") << field->objectName().toStdString();
      EXPECT_EQ(e.ComboBox1->currentText(), "");
      EXPECT_NE(e.DateTimePicker1->date(), QDate(2025, 3, 4));
      // Only the stored-value edit has the discount field.
      if (e.Edit4) {
        EXPECT_EQ(e.Edit4->text(), "");
      }
      // The hold is released before saving, so the refusal comes from the failed read, not from
      // the hold.
      lock.reset();
      const QString refusal = u8("该会员信息没有读出，不能保存！请关闭本窗口后重新打开。");
      f.dialogs().expectError(refusal);
      click(e.BitBtn1);
      expectMessages(f.dialogs(), {refusal});
    });
    chooseMember(w, "B001");
    // The file is held after B is chosen and before the edit opens, so only the edit's read fails.
    lock.emplace(f.shop);
    f.dialogs().expectError(held);
    click(w->BitBtn1);
    // Released again in case the handler never ran; resetting an empty optional does nothing.
    lock.reset();
    EXPECT_TRUE(shown);
    EXPECT_EQ(databaseState(f.shop.db()), before);
    EXPECT_EQ(memberField(f.shop.db(), "B001", "会员姓名"), u8("李四"));
  }
}

TEST(MemberList, SingleMessageAndMemberTypeFollowTheOperatorsFlags) {
  MainWindowFixture f(QStringLiteral("0002"));
  Seed seed{f.shop.db()};
  // An operator without all permissions and with only column 9 set; both the single-message
  // entries and the type button in the edit must be disabled.
  seed.operatorRow({.code = "0002", .allPermissions = false});
  exec(f.shop.db(), QStringLiteral("update \"操作员\" set \"9\" = 1 where \"操作员\" = '0002'"));
  seed.member({.card = "V001"});
  Txinhuiyuan* w = openList(f);
  ASSERT_NE(w, nullptr);
  EXPECT_FALSE(w->singleSmsPopup->isEnabled());
  EXPECT_FALSE(w->singleSmsButton->isEnabled());
  // Triggering a disabled QAction does not emit triggered, so no dialog is expected.
  w->singleSmsPopup->trigger();  // does nothing: no question
  EXPECT_TRUE(f.dialogs().calls().empty());
  // Starts true so that false below proves the handler ran.
  bool typeButton = true;
  f.dialogs().onExec<Txiugaihuiyuan>([&](Txiugaihuiyuan& e) { typeButton = e.BitBtn3->isEnabled(); });
  click(w->BitBtn1);
  EXPECT_FALSE(typeButton);

  // Flags are read afresh each time the windows are shown.
  exec(f.shop.db(), QStringLiteral("update \"操作员\" set \"10\" = 1, \"34\" = 1 where \"操作员\" = '0002'"));
  closeWindow(w);
  // The closed window is deleted by a deferred event; processing it ensures the next open builds a
  // new window that reads the flags again.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  ASSERT_EQ(f.child<Txinhuiyuan>(), nullptr);
  w = openList(f);
  ASSERT_NE(w, nullptr);
  EXPECT_TRUE(w->singleSmsPopup->isEnabled());
  click(w->BitBtn1);
  // The handler registered earlier runs again on this opening and now finds the type button
  // enabled.
  EXPECT_TRUE(typeButton);
}

TEST(MemberList, ExportWritesTheWholeListUnderThePresetName) {
  MainWindowFixture f;
  Seed seed{f.shop.db()};
  seed.member({.card = "V001", .name = "张三"});
  seed.member({.card = "V002", .name = "李四"});
  Txinhuiyuan* w = openList(f);
  ASSERT_NE(w, nullptr);
  const QString file = f.shop.path(QStringLiteral("会员档案"));
  // The chosen file is given without extension and with the CSV choice; the written file gets .csv
  // added.
  f.dialogs().answerFile(FileChoice{file, 2});  // CSV
  click(w->BitBtn3);
  EXPECT_EQ(f.dialogs().lastInitialName, u8("会员档案"));
  QFile out(file + QStringLiteral(".csv"));
  ASSERT_TRUE(out.open(QIODevice::ReadOnly));
  const QString text = QString::fromUtf8(out.readAll());
  // The column title, not the field name, appears in the file.
  EXPECT_TRUE(text.contains(u8("前台营业折扣"))) << text.toStdString();
  EXPECT_TRUE(text.contains(u8("李四")));
  EXPECT_TRUE(text.contains(u8("张三")));
  expectMessages(f.dialogs(), {u8("导出数据成功！")});
}

TEST(MemberEdit, SetMemberTypeShowsTheTypeListAndLeavesTheEditWithoutSaving) {
  // An operator who may set member types in the edit (34) but not open the type menu (7).
  MainWindowFixture f;
  Seed seed{f.shop.db()};
  seed.operatorRow({.code = "0002"});
  // Column 7 is cleared for 0002, so the main window's entry below fails to open.
  exec(f.shop.db(), QStringLiteral("update \"操作员\" set \"7\" = 0 where \"操作员\" = '0002'"));
  f.login(QStringLiteral("0002"));
  ASSERT_FALSE(f.clickItem(QStringLiteral("N36")));
  seed.member({.card = "V001", .name = "张三"});
  Txinhuiyuan* w = openList(f);
  ASSERT_NE(w, nullptr);
  bool closed = false;
  int typeLists = 0;
  // Counts each opening of the type list.
  f.dialogs().onExec<Tleibie>([&](Tleibie&) { ++typeLists; });
  f.dialogs().onExec<Txiugaihuiyuan>([&](Txiugaihuiyuan& e) {
    EXPECT_TRUE(e.BitBtn3->isEnabled());
    setText(e.Edit1, u8("改了"));
    // The type button opens the type list and closes the edit; the typed name is not saved.
    click(e.BitBtn3);
    closed = !e.isVisible();
  });
  click(w->BitBtn1);
  EXPECT_EQ(typeLists, 1);
  EXPECT_TRUE(closed);
  EXPECT_EQ(memberField(f.shop.db(), "V001", "会员姓名"), u8("张三"));
}

// Both edits walk 会员姓名 → 身份证号 → 联系电话 → 地址 → 会员类型 → … → 起用日期 → 保存; the count
// card's 会员类型 is shown disabled, so Enter passes over it to 起用日期.
TEST(MemberEdit, EnterWalksTheFieldsToSave) {
  // Expected focus order by widget name; the count card's order skips the disabled type box and
  // the two discount fields.
  const QStringList storedValue = {"Edit1", "Edit2", "Edit3",           "ComboBox1", "ComboBox2",
                                   "Edit4", "Edit5", "DateTimePicker1", "BitBtn1"};
  const QStringList countCard = {"Edit1", "Edit2", "Edit3", "ComboBox1", "DateTimePicker1", "BitBtn1"};
  for (const bool count : {false, true}) {
    SCOPED_TRACE(count ? "count card" : "stored value");
    MainWindowFixture f;
    Seed seed{f.shop.db()};
    seed.member({.card = "V001", .name = "张三", .countCard = count});
    Txinhuiyuan* w = openList(f);
    ASSERT_NE(w, nullptr);
    QStringList walked;
    // The dialog is made active first so the application reports its focus widget.
    const auto walk = [&](QDialog& e) {
      QApplication::setActiveWindow(&e);
      // Twelve steps is more than the nine fields, so the loop ends even if focus cycles.
      for (int i = 0; i < 12; ++i) {
        QWidget* at = QApplication::focusWidget();
        while (at && at->objectName().isEmpty()) at = at->parentWidget();
        const QString name = at ? at->objectName() : QString();
        // Focus that did not move ends the walk instead of recording the same field again.
        if (!walked.isEmpty() && walked.last() == name) break;  // it stays
        walked << name;
        // The walk stops on the save button without pressing Enter, which would save.
        if (name == QLatin1String("BitBtn1")) break;
        pressEnter(QApplication::focusWidget());
      }
    };
    // Registered by name for both dialogs; only the one matching the member kind opens.
    f.dialogs().onExecNamed(QStringLiteral("Txiugaihuiyuan"), walk);
    f.dialogs().onExecNamed(QStringLiteral("Txiugaijicihuiyuan"), walk);
    click(w->BitBtn1);
    EXPECT_EQ(walked, count ? countCard : storedValue);
  }
}
