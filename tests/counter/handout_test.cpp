/*
 * Drives the hand-out window Tquyi end to end through a MainWindowFixture: searching open items by
 * order, card, name, phone and tag, handing them out, cancelling orders, re-tagging and editing
 * customer details from the popup menu, showing details and photos, reprinting and sending
 * reminders. The HandOut helper bundles the fixture, a seed writer on the same database and the
 * window pointer, which stays null until open triggers the menu action. Dialog answers are queued
 * on the scripted dialogs before the click that asks, in asking order; tests then read back
 * messages, 收衣明细 rows and tag states. Several tests change the database behind the open window, by
 * trigger, direct update or OtherProgramLock, to check that refused writes leave both the data and
 * the list as shown.
 */
#include <gtest/gtest.h>

#include <QAbstractItemModel>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>

#include "core/numbers.h"
#include "core/sql.h"
#include "counter/fujianxinxifrm.h"
#include "counter/handoutqueries.h"
#include "counter/intakereceipt.h"
#include "counter/pickers.h"
#include "counter/qiankuantishifrm.h"
#include "counter/quyifrm.h"
#include "counter/tags.h"
#include "members/duanxinneirongfrm.h"
#include "platform/checklistview.h"
#include "platform/radiogroup.h"
#include "shell/fakegateway.h"
#include "shell/info.h"
#include "shell/printslip.h"
#include "support/dbstate.h"
#include "support/drivers.h"
#include "support/mainwindowfixture.h"
#include "support/otherprogramlock.h"
#include "support/recordingprinter.h"
#include "support/seed.h"

using namespace yl;
using namespace yl::test;

namespace {

// A shop with the hand-out window opened through its hidden menu item.
struct HandOut {
  // The operator code defaults to 0001, which these tests use as the administrator; 0002 needs its
  // own operator row and is refused administrator-only actions.
  explicit HandOut(const QString& op = QStringLiteral("0001")) : f(op), s(f.shop.db()) {}
  // The item stays hidden (so a click from code is refused) but enabled: triggering it opens.
  Tquyi* open() {
    f.main.action(QStringLiteral("N18"))->trigger();
    // Stores the window so the other helpers can use it; they dereference w and must only be
    // called after open.
    w = f.child<Tquyi>();
    return w;
  }
  // Exact search: picks the mode, types the text and presses BitBtn1. The fuzzy search is BitBtn2,
  // clicked directly by the tests.
  void search(int mode, const QString& text) {
    chooseRadio(w->RadioGroup1, mode);
    setText(w->Edit1, text);
    click(w->BitBtn1);
  }
  // Reads one field from every listed row, in display order.
  QStringList column(const QString& field) const {
    QStringList out;
    for (int r = 0; r < w->ListView1->rowCount(); ++r) out << w->ListView1->text(r, field);
    return out;
  }
  QStringList ids(const std::vector<int>& lineIds) const {
    QStringList out;
    for (int id : lineIds) out << QString::number(id);
    return out;
  }
  // The field name is pasted into the SQL text, so only literal column names from the tests are
  // passed here.
  QVariant line(int id, const char* field) {
    return value(f.shop.db(),
                 QStringLiteral("select %1 from 收衣明细 where id = ?").arg(QString::fromUtf8(field)), {id});
  }
  // Row -1 clears the current row, which the popup tests use to act with nothing selected.
  void select(int row) { w->ListView1->setCurrentRow(row); }
  ScriptedDialogs& dialogs() { return f.dialogs(); }

  MainWindowFixture f;
  seed::Seed s;
  Tquyi* w = nullptr;
};

// Sorts a copy, for comparisons where the search order is not what is tested.
QStringList sorted(QStringList l) {
  l.sort();
  return l;
}

TEST(HandOutWindow, OpensAtTheTopLeftWithTheLastSearchModeAndAnEmptyList) {
  HandOut h(QStringLiteral("0002"));
  h.s.operatorRow({.code = "0002"});
  // 顺序 holds the search mode to start with; L9 is a saved width the test expects on the 联系电话
  // column.
  h.f.shop.setting(QStringLiteral("顺序"), QStringLiteral("3"));
  h.f.shop.setting(QStringLiteral("L9"), QStringLiteral("123"));
  Tquyi* w = h.open();
  ASSERT_NE(w, nullptr);
  auto* sub = qobject_cast<QMdiSubWindow*>(w->parentWidget());
  ASSERT_NE(sub, nullptr);
  EXPECT_EQ(sub->pos(), QPoint(0, 0));
  EXPECT_EQ(sub->windowTitle(), QStringLiteral("付件(修改牌号)"));
  EXPECT_EQ(w->RadioGroup1->itemIndex(), 3);
  EXPECT_EQ(w->ListView1->rowCount(), 0);
  EXPECT_EQ(w->ListView1->countLabel()->text(), QStringLiteral("选中0行"));
  EXPECT_EQ(w->Label5->text(), QStringLiteral("未付款金额/次数为：0"));
  EXPECT_EQ(w->DateTimePicker1->date(), QDate(2026, 12, 12));
  // Disabled for operator 0002.
  EXPECT_FALSE(w->DateTimePicker1->isEnabled());  // only the administrator books another day
  EXPECT_EQ(w->ListView1->columnWidth(QStringLiteral("联系电话")), 123);
  // The 照片 column opens hidden, with width 0.
  EXPECT_EQ(w->ListView1->columnWidth(QStringLiteral("照片")), 0);
  // a second click brings the same window forward
  h.f.main.action(QStringLiteral("N18"))->trigger();
  EXPECT_FALSE(h.f.main.action(QStringLiteral("N18"))->isVisible());
  // Still one Tquyi after the second trigger.
  EXPECT_EQ(h.f.main.findChildren<Tquyi*>().size(), 1);
  // The mode chosen last, 4, is what closing saves as 顺序.
  chooseRadio(w->RadioGroup1, 4);
  sub->close();
  settle();
  EXPECT_EQ(h.f.shop.setting(QStringLiteral("顺序")), QStringLiteral("4"));
}

TEST(HandOutWindow, EachSearchModeListsTheOpenItemsOfItsKey) {
  HandOut h;
  h.s.member({.card = "V001", .name = "张三", .phone = "13800000001", .balance = 500});
  // A member order with a tag on one line, and a walk-in order with its own tag.
  const auto a = h.s.order({.card = "V001", .lines = {{.price = 10, .tag = "A1"}, {.price = 20}}});
  const auto b = h.s.order({.name = "李四", .phone = "13900000002", .lines = {{.price = 30, .tag = "B2"}}});
  // neither handed-out, cancelled nor factory items are listed
  h.s.order({.card = "V001",
             .lines = {{.price = 5, .handedOut = true},
                       {.price = 5, .cancelled = true},
                       {.price = 5, .factory = seed::Factory::Sent}}});
  // A line returned from the factory is open again, so name searches must list it.
  const auto back = h.s.order(
      {.name = "李四", .phone = "13900000002", .lines = {{.price = 7, .factory = seed::Factory::Returned}}});
  h.open();
  struct Case {
    int mode;
    QString text;
    std::vector<int> ids;
  };
  // Mode 0 matches the order number or its serial, mode 1 the card without regard to case, 2 the
  // name, 3 the phone, 4 the tag.
  const std::vector<Case> cases = {
      {0, QString::number(a.number), a.lineIds},
      {0, b.serial, b.lineIds},
      {0, QStringLiteral("没有这个单"), {}},  // not a number: the serial alone, no error
      {1, QStringLiteral("v001"), a.lineIds},
      {2, QStringLiteral("李四"), {b.lineIds[0], back.lineIds[0]}},
      {3, QStringLiteral("13800000001"), a.lineIds},
      {4, QStringLiteral("B2"), b.lineIds},
  };
  h.dialogs().setStrict(true);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text.toStdString());
    h.search(c.mode, c.text);
    EXPECT_EQ(sorted(h.column("id")), sorted(h.ids(c.ids)));
    // 全选 is 是 by default, so every found row arrives ticked.
    EXPECT_EQ(h.w->ListView1->checkedCount(), int(c.ids.size()));  // 全选 "是"
  }
  // a count line shows its uses, the price columns as stored; the time as hh:mm:ss however
  // it was stored
  h.search(1, QStringLiteral("V001"));
  // Seeded intake times are 10:30:00.
  EXPECT_EQ(h.column("收衣时间").first(), QStringLiteral("10:30:00"));
  EXPECT_EQ(sorted(h.column("总价格次数")), QStringList({"10", "20"}));
  // Stores an unpadded time and a text that is no time: the first is shown zero-padded, the second
  // unchanged.
  exec(h.f.shop.db(), QStringLiteral("update 收衣明细 set 收衣时间 = ? where id = ?"),
       {QStringLiteral("9:5:3"), a.lineIds[0]});
  exec(h.f.shop.db(), QStringLiteral("update 收衣明细 set 收衣时间 = ? where id = ?"),
       {QStringLiteral("不详"), a.lineIds[1]});
  h.search(1, QStringLiteral("V001"));
  QStringList shown;
  const QAbstractItemModel* m = h.w->ListView1->view()->model();
  // Column 8 of the model is read directly, so the check covers the text drawn in the view, not
  // only the row value.
  for (int r = 0; r < m->rowCount(); ++r) shown << m->index(r, 8).data().toString();
  EXPECT_EQ(sorted(shown), QStringList({"09:05:03", "不详"}));
  EXPECT_EQ(sorted(h.column("收衣时间")), QStringList({"09:05:03", "不详"}));
}

TEST(HandOutWindow, SearchNoticesTellHandedOutItemsAndArrears) {
  HandOut h;
  // Three unpaid lines; two are then handed out, leaving 30 + 25.5 = 55.5 in arrears and 8 still
  // open.
  const auto o =
      h.s.order({.name = "王五", .paid = false, .lines = {{.price = 30}, {.price = 25.5}, {.price = 8}}});
  h.s.handOut({.lineIds = {o.lineIds[0], o.lineIds[1]}});
  const auto gone = h.s.order({.name = "赵六", .lines = {{.price = 9, .handedOut = true}}});
  h.open();
  h.search(0, QString::number(o.number));
  expectMessages(h.dialogs(),
                 {"该单号下的服装已经取走：2件！",
                  "该单号下的服装已经取走未付款（即欠款）的金额为：55.5元！请打开“欠款统一结账”进行补收！"});
  // The name search repeats only the arrears notice, not the handed-out count.
  h.search(2, QStringLiteral("王五"));
  expectMessages(
      h.dialogs(),
      {"该顾客姓名下的服装已经取走未付款（即欠款）的金额为：55.5元！请打开“欠款统一结账”进行补收！"});
  // Label5 sums the unpaid amount of the ticked open rows, here the single 8 line.
  EXPECT_EQ(h.w->Label5->text(), QStringLiteral("未付款金额/次数为：8"));
  // every item handed out: an empty list and no notice
  h.search(0, QString::number(gone.number));
  EXPECT_EQ(h.w->ListView1->rowCount(), 0);
  expectMessages(h.dialogs(), {});
  // an empty search text is refused, in the fuzzy search of mode 0 too
  h.search(0, QStringLiteral("  "));
  chooseRadio(h.w->RadioGroup1, 0);
  click(h.w->BitBtn2);
  expectMessages(h.dialogs(), {"请输入检索信息后再检索！", "请输入检索信息后再检索！"});
}

TEST(HandOutWindow, FuzzyQuickDateAndShowAllSearches) {
  HandOut h;
  h.s.member({.card = "V001", .name = "张三", .phone = "13800000001", .balance = 500});
  const auto m = h.s.order({.card = "V001", .lines = {{.price = 10, .tag = "K7"}}});
  const auto w1 = h.s.order(
      {.name = "张小明", .phone = "13900000002", .lines = {{.price = 30}}, .date = QDate(2026, 12, 1)});
  h.open();
  h.f.dialogs().setStrict(true);
  // A fuzzy name search for 张 matches both the member and the walk-in.
  chooseRadio(h.w->RadioGroup1, 2);
  setText(h.w->Edit1, QStringLiteral("张"));
  click(h.w->BitBtn2);
  EXPECT_EQ(h.w->ListView1->rowCount(), 2);
  // an empty text in mode 1 lists every open item whose card column is filled (walk-ins
  // carry an empty card)
  chooseRadio(h.w->RadioGroup1, 1);
  setText(h.w->Edit1, QString());
  click(h.w->BitBtn2);
  EXPECT_EQ(h.w->ListView1->rowCount(), 2);
  // Typing in Edit2 narrows the listed rows at once, without case: k7 finds K7.
  setText(h.w->Edit2, QStringLiteral("k7"));
  EXPECT_EQ(h.column("id"), h.ids(m.lineIds));
  // BitBtn3 lists every open item.
  click(h.w->BitBtn3);
  EXPECT_EQ(h.column("id"), h.ids({w1.lineIds[0], m.lineIds[0]}));  // by order number, newest first
  // BitBtn4 opens the date-range group; BitBtn10 searches by intake date and hides the group
  // again.
  click(h.w->BitBtn4);
  EXPECT_TRUE(h.w->GroupBox3->isVisible());
  setDate(h.w->DateTimePicker2, QDate(2026, 11, 30));
  setDate(h.w->DateTimePicker3, QDate(2026, 12, 2));
  click(h.w->BitBtn10);
  EXPECT_EQ(h.column("id"), h.ids(w1.lineIds));
  EXPECT_FALSE(h.w->GroupBox3->isVisible());
  // Opened again (after a search, or after 关闭), the group starts from today once more.
  for (QPushButton* close : {static_cast<QPushButton*>(nullptr), h.w->BitBtn11}) {
    if (close) {
      setDate(h.w->DateTimePicker2, QDate(2026, 11, 1));
      click(close);
      EXPECT_FALSE(h.w->GroupBox3->isVisible());
    }
    click(h.w->BitBtn4);
    EXPECT_TRUE(h.w->GroupBox3->isVisible());
    EXPECT_EQ(h.w->DateTimePicker2->date(), QDate(2026, 12, 12));
    EXPECT_EQ(h.w->DateTimePicker3->date(), QDate(2026, 12, 12));
    EXPECT_EQ(h.w->focusWidget(), h.w->BitBtn10);
  }
}

// A typed "%" or "_" is a character to find, in the fuzzy search and in the quick find alike.
TEST(HandOutWindow, TypedPercentAndUnderscoreAreSearchedLiterally) {
  HandOut h;
  const auto plain = h.s.order({.name = "张小明", .phone = "139", .lines = {{.price = 10, .tag = "K17"}}});
  const auto under = h.s.order({.name = "张_明", .phone = "138", .lines = {{.price = 20, .tag = "K_7"}}});
  const auto percent = h.s.order({.name = "张%明", .phone = "137", .lines = {{.price = 30, .tag = "K%7"}}});
  h.open();
  h.f.dialogs().setStrict(true);
  struct Case {
    const char* typed;
    int mode;  // 2 name, 4 tag
    QStringList expected;
  };
  // Each typed wildcard must match only the row that holds that character: 张_明 must not find 张小明,
  // and K% must not find K17 or K_7.
  const Case cases[] = {
      {"张_明", 2, h.ids(under.lineIds)}, {"张%明", 2, h.ids(percent.lineIds)},
      {"K_7", 4, h.ids(under.lineIds)},   {"K%", 4, h.ids(percent.lineIds)},
      {"小", 2, h.ids(plain.lineIds)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    chooseRadio(h.w->RadioGroup1, c.mode);
    setText(h.w->Edit1, QString::fromUtf8(c.typed));
    click(h.w->BitBtn2);
    EXPECT_EQ(h.column("id"), c.expected) << "fuzzy search";
    setText(h.w->Edit2, QString::fromUtf8(c.typed));
    EXPECT_EQ(h.column("id"), c.expected) << "quick find";
    // Clears the quick find so the next case starts from an unfiltered list.
    setText(h.w->Edit2, QString());
  }
}

TEST(HandOutWindow, HandsOutTickedItemsTogetherAndFreesATagWithItsLastItem) {
  HandOut h;
  h.s.tag({.tag = "A12"});
  h.s.tag({.tag = "F1"});
  // Three lines share A12 and one holds F1; all four are handed out together.
  const auto o = h.s.order({.name = "王五",
                            .lines = {{.price = 10, .tag = "A12", .occupyTag = true},
                                      {.price = 10, .tag = "A12", .occupyTag = true},
                                      {.price = 10, .tag = "A12", .occupyTag = true},
                                      {.price = 10, .tag = "F1", .occupyTag = true}}});
  // F1 also holds an item at the factory
  h.s.order({.name = "王五", .lines = {{.price = 10, .tag = "F1", .factory = seed::Factory::Sent}}});
  h.open();
  h.dialogs().setStrict(true);
  // The hand-out date is the picker's date; the time comes from the clock.
  setDate(h.w->DateTimePicker1, QDate(2026, 12, 13));
  h.search(2, QStringLiteral("王五"));
  ASSERT_EQ(h.w->ListView1->rowCount(), 4);
  h.dialogs().answer(true);
  click(h.w->BitBtn5);
  expectMessages(h.dialogs(), {"付件成功！"});
  for (int id : o.lineIds) {
    EXPECT_EQ(h.line(id, "取走").toInt(), 1);
    EXPECT_EQ(h.line(id, "取衣日期").toString(), "2026-12-13");
    EXPECT_EQ(h.line(id, "取衣时间").toString(), "10:30:00");
    EXPECT_EQ(h.line(id, "取衣经手人").toString(), "0001");
  }
  // A12 is freed because its last item left; F1 stays occupied through the factory item.
  EXPECT_EQ(readTagState(h.f.shop.db(), "A12"), TagState::Free);
  EXPECT_EQ(readTagState(h.f.shop.db(), "F1"), TagState::Occupied);
  EXPECT_EQ(h.w->ListView1->rowCount(), 0);
  // A successful hand-out clears the search text and the list.
  EXPECT_TRUE(h.w->Edit1->text().isEmpty());
}

// A quick find with more matches than its first screen shows them at once and reads the rest
// later; handing out with every row ticked before they are all listed still takes every one.
TEST(HandOutWindow, HandingOutBeforeEveryFoundItemIsListedTakesThemAll) {
  HandOut h;
  {
    // Seeds all 750 lines, 30 orders of 25, in one committed transaction.
    Transaction tx(h.f.shop.db());
    for (int i = 0; i < 30; ++i)
      h.s.order({.name = "王五", .lines = std::vector<seed::LineOpts>(25, seed::LineOpts{.price = 10})});
    tx.commit();
  }
  h.open();
  h.dialogs().setStrict(true);
  setText(h.w->Edit2, QStringLiteral("王五"));
  // The quick find is still reading, so fewer than the 750 matches are listed.
  EXPECT_TRUE(h.w->ListView1->isLoading());
  EXPECT_LT(h.w->ListView1->rowCount(), 750);
  EXPECT_GT(h.w->ListView1->rowCount(), 0);
  // Unticks the box without a click first, so the click below ticks it as a user would.
  h.w->ListView1->selectAllBox()->setChecked(false);
  click(h.w->ListView1->selectAllBox());  // 全选
  h.dialogs().answer(true);
  click(h.w->BitBtn5);
  expectMessages(h.dialogs(), {"付件成功！"});
  // Every match is handed out, including rows not yet listed when the button was pressed.
  EXPECT_EQ(value(h.f.shop.db(), QStringLiteral("select count(*) from 收衣明细 where 取走 = 1")).toInt(),
            750);
  EXPECT_EQ(h.w->ListView1->rowCount(), 0);
}

TEST(HandOutWindow, ATagOfThreeItemsStaysOccupiedUntilTheLastLeaves) {
  HandOut h;
  h.s.tag({.tag = "A12"});
  const auto o = h.s.order({.name = "王五",
                            .lines = {{.price = 10, .tag = "A12", .occupyTag = true},
                                      {.price = 10, .tag = "A12", .occupyTag = true},
                                      {.price = 10, .tag = "A12", .occupyTag = true}}});
  h.open();
  // Hands out one item per round: A12 stays occupied while any of its items remain.
  for (int left = 3; left >= 1; --left) {
    SCOPED_TRACE(left);
    h.search(4, QStringLiteral("A12"));
    ASSERT_EQ(h.w->ListView1->rowCount(), left);
    // Leaves only the first row ticked, since 全选 ticks every found row.
    h.w->ListView1->setAllChecked(false);
    h.w->ListView1->setChecked(0, true);
    h.dialogs().answer(true);
    click(h.w->BitBtn5);
    EXPECT_EQ(readTagState(h.f.shop.db(), "A12"), left > 1 ? TagState::Occupied : TagState::Free);
  }
  expectMessages(h.dialogs(), {"付件成功！", "付件成功！", "付件成功！"});
  EXPECT_EQ(value(h.f.shop.db(), "select count(*) from 收衣明细 where 取走 = 1").toInt(),
            int(o.lineIds.size()));
}

TEST(HandOutWindow, AFailedHandOutKeepsEveryItemAndTheList) {
  HandOut h;
  const auto o = h.s.order({.name = "王五", .lines = {{.price = 10}, {.price = 10}}});
  h.open();
  h.search(2, QStringLiteral("王五"));
  // The trigger aborts the update of the second line only, with a disk-full message.
  exec(h.f.shop.db(), "create trigger no_second before update of 取走 on 收衣明细 when new.id = " +
                          QString::number(o.lineIds[1]) + " begin select raise(abort, '磁盘已满'); end");
  h.dialogs().answer(true);
  h.dialogs().expectError(QStringLiteral("磁盘已满"));
  click(h.w->BitBtn5);
  // The first line's write is undone too, so the hand-out is all or nothing.
  EXPECT_EQ(h.line(o.lineIds[0], "取走").toInt(), 0);
  // The list keeps both rows after the failure.
  EXPECT_EQ(h.w->ListView1->rowCount(), 2);
}

TEST(HandOutWindow, UnpaidTickedItemsAskWhetherToCollect) {
  HandOut h;
  const auto o = h.s.order({.name = "王五", .paid = false, .lines = {{.price = 30}, {.price = 20}}});
  h.open();
  h.search(2, QStringLiteral("王五"));
  // Unticking the 20 line leaves 30 unpaid in Label5 and one ticked row.
  h.w->ListView1->setChecked(1, false);
  EXPECT_EQ(h.w->Label5->text(), QStringLiteral("未付款金额/次数为：30"));
  EXPECT_EQ(h.w->ListView1->countLabel()->text(), QStringLiteral("选中1行"));
  h.w->ListView1->setChecked(1, true);

  // nothing ticked
  h.w->ListView1->setAllChecked(false);
  click(h.w->BitBtn5);
  expectMessages(
      h.dialogs(),
      {"对不起！您没有选择任何要付件的物品，因此无法付件，请把要付件的物品前的勾选选中，然后进行付件操作！"});
  h.w->ListView1->setAllChecked(true);

  // the question left by "退出"
  h.dialogs().onExec<Tqiankuantishi>([](Tqiankuantishi& d) { click(d.BitBtn2); });
  h.dialogs().answer(true);
  click(h.w->BitBtn5);
  expectMessages(
      h.dialogs(),
      {"对不起！欠款提示界面您直接点了“退出”或者直接关闭了，因此本操作中止，请选择是否补收欠款后点“确定”！"});

  // "收取欠款": the arrears panel opens with the first unpaid row, nothing handed out
  QSignalSpy panel(h.w, &Tquyi::arrearsPanelRequested);
  h.dialogs().onExec<Tqiankuantishi>([](Tqiankuantishi& d) { click(d.BitBtn1); });
  h.dialogs().answer(true);
  click(h.w->BitBtn5);
  EXPECT_EQ(panel.count(), 1);
  EXPECT_EQ(h.w->unpaidOrder, QString::number(o.number));
  EXPECT_EQ(h.w->unpaidName, QStringLiteral("王五"));
  EXPECT_EQ(h.line(o.lineIds[0], "取走").toInt(), 0);

  // "不收": handed out unpaid
  h.dialogs().onExec<Tqiankuantishi>([](Tqiankuantishi& d) {
    chooseRadio(d.RadioGroup1, 1);
    click(d.BitBtn1);
  });
  h.dialogs().answer(true);
  click(h.w->BitBtn5);
  expectMessages(h.dialogs(), {"付件成功！"});
  EXPECT_EQ(h.line(o.lineIds[0], "取走").toInt(), 1);
  EXPECT_EQ(h.line(o.lineIds[0], "付款情况").toString(), "未付款");
}

TEST(HandOutWindow, CancelsTickedItemsOnlyForTheAdministrator) {
  {
    HandOut h(QStringLiteral("0002"));
    h.s.operatorRow({.code = "0002"});
    const auto o = h.s.order({.name = "王五", .lines = {{.price = 30}}});
    h.open();
    h.search(2, QStringLiteral("王五"));
    // A non-administrator is refused before any question is asked.
    click(h.w->BitBtn7);  // refused before any question
    expectMessages(h.dialogs(), {"只有系统管理员有撤单权限！请用系统管理员身份登陆后进行撤单操作！"});
    EXPECT_EQ(h.line(o.lineIds[0], "撤单标志").toString(), "否");
  }
  HandOut h;
  h.s.member({.card = "V001", .balance = 100});
  h.s.tag({.tag = "A1"});
  // A member order of 50 with 5 points on tag A1 and 20 with 2 points, plus a walk-in order paid
  // in cash.
  const auto o = h.s.order(
      {.card = "V001",
       .lines = {{.price = 50, .tag = "A1", .points = 5, .occupyTag = true}, {.price = 20, .points = 2}}});
  const auto cash = h.s.order({.name = "王五", .lines = {{.price = 30}}});
  h.open();
  // The cash refund row is dated from this picker.
  setDate(h.w->DateTimePicker1, QDate(2026, 12, 11));
  // BitBtn3 lists all three open lines.
  click(h.w->BitBtn3);
  ASSERT_EQ(h.w->ListView1->rowCount(), 3);
  // a Cancel on the second question changes nothing
  h.dialogs().answer(true).answer(false);
  click(h.w->BitBtn7);
  EXPECT_EQ(h.line(o.lineIds[0], "撤单标志").toString(), "否");
  const auto asked = h.dialogs().calls();
  EXPECT_EQ(asked[asked.size() - 1].title, QStringLiteral("再次提示"));

  h.dialogs().answer(true).answer(true).answer(true);
  click(h.w->BitBtn7);
  expectMessages(h.dialogs(), {"撤消单子成功！请您检索信息重新开始付件工作！"});
  for (int id : {o.lineIds[0], o.lineIds[1], cash.lineIds[0]})
    EXPECT_EQ(h.line(id, "撤单标志").toString(), "是");
  // The card balance returns to what it was before the order, and the points to 0.
  EXPECT_DOUBLE_EQ(value(h.f.shop.db(), "select 卡内金额 from 会员信息 where 会员卡号 = 'V001'").toDouble(),
                   100);
  EXPECT_DOUBLE_EQ(value(h.f.shop.db(), "select 积分 from 会员信息 where 会员卡号 = 'V001'").toDouble(), 0);
  EXPECT_EQ(value(h.f.shop.db(), "select 日期 from 收款记录 where 类别 = '现金-撤单'").toString(),
            "2026-12-11");
  // The tag held by the cancelled line is freed.
  EXPECT_EQ(readTagState(h.f.shop.db(), "A1"), TagState::Free);
  EXPECT_EQ(h.w->ListView1->rowCount(), 0);
}

// A cancellation whose data changed after the list was shown: the paying card deleted or of
// the other kind now, the customer's card gone, a ticked line cancelled by another window. Each
// is refused with what changed; nothing is written and the list stays as it was.
TEST(HandOutWindow, ACancellationWhoseDataChangedIsRefusedAndWritesNothing) {
  // An empty message means the standard refusal naming the order number.
  struct Case {
    const char* what;
    const char* sql;
    QString message;
  } cases[] = {
      {"paying card deleted", "delete from 会员信息 where 会员卡号 = 'V001'",
       "会员卡号“V001”已经不存在，不能撤消该单子！"},
      {"paying card now a count card", "update 会员信息 set 会员类型 = '计次会员' where 会员卡号 = 'V001'",
       "会员卡号“V001”的会员类型已经改变，不能退回到该卡，不能撤消该单子！"},
      {"line cancelled meanwhile", "update 收衣明细 set 撤单标志 = '是' where 会员卡号 = 'V001'", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    HandOut h;
    h.s.member({.card = "V001", .balance = 100});
    const auto o = h.s.order({.card = "V001", .lines = {{.price = 50, .points = 5}}});
    h.open();
    h.search(2, QStringLiteral("张三"));
    ASSERT_EQ(h.w->ListView1->rowCount(), 1);
    h.w->ListView1->setChecked(0, true);
    // The change happens after the list was shown, behind the open window.
    exec(h.f.shop.db(), QString::fromUtf8(c.sql));
    // A snapshot of every table, compared after the refusal to prove nothing was written.
    const QStringList before = databaseState(h.f.shop.db());
    const QString message =
        c.message.isEmpty()
            ? QStringLiteral("收衣单号“%1”的物品已经撤单或已经不存在，没有撤消任何单子！").arg(o.number)
            : c.message;
    h.dialogs().answer(true).answer(true).answer(true);
    click(h.w->BitBtn7);
    expectMessages(h.dialogs(), {message});
    EXPECT_EQ(databaseState(h.f.shop.db()), before);
    EXPECT_EQ(h.w->ListView1->rowCount(), 1) << "the list is kept";
  }
}

// A count card's uses come back with their decimals. A customer's card deleted since the order
// stops only a refund owed to it: its unpaid line, and its line whose arrears were collected in
// cash, are cancelled (the points update changes no row), and the cash goes back as cash.
TEST(HandOutWindow, CancellationGivesUsesBackWholeAndNeedsAGoneCardOnlyForItsRefund) {
  HandOut h;
  h.dialogs().setStrict(true);
  // A count card with 1 use; the 0.333 order leaves 0.667.
  h.s.countCard({.card = "C001", .name = "赵六", .balance = 1});
  h.s.member({.card = "V002", .name = "钱七", .balance = 100});
  h.s.member({.card = "V003", .name = "孙八", .balance = 100});
  const auto uses = h.s.order({.card = "C001", .lines = {{.price = 0.333}}});
  const auto unpaid = h.s.order({.card = "V002", .paid = false, .lines = {{.price = 30, .points = 3}}});
  const auto cash = h.s.order({.card = "V003", .paid = false, .lines = {{.price = 20, .points = 2}}});
  // The arrears of this unpaid order are collected in cash before its card is deleted.
  h.s.collectArrears({.lineIds = cash.lineIds});
  ASSERT_EQ(numText(h.s.lookUp("C001")->balance), "0.667");
  // Both money cards are deleted after their orders, so no card is left to refund.
  exec(h.f.shop.db(), "delete from 会员信息 where 会员卡号 in ('V002', 'V003')");
  h.open();
  setDate(h.w->DateTimePicker1, QDate(2026, 12, 11));
  click(h.w->BitBtn3);
  ASSERT_EQ(h.w->ListView1->rowCount(), 3);
  h.w->ListView1->setAllChecked(true);
  h.dialogs().answer(true).answer(true).answer(true);
  click(h.w->BitBtn7);
  expectMessages(h.dialogs(), {"撤消单子成功！请您检索信息重新开始付件工作！"});
  for (int id : {uses.lineIds[0], unpaid.lineIds[0], cash.lineIds[0]})
    EXPECT_EQ(h.line(id, "撤单标志").toString(), "是") << id;
  // Uses come back in full: 0.667 + 0.333 = 1.
  EXPECT_EQ(numText(h.s.lookUp("C001")->balance), "1");
  // The swipe record of the cancellation carries the uses as a negative amount.
  EXPECT_EQ(
      numText(value(h.f.shop.db(), "select 总金额 from 会员刷卡记录 where 说明 = '撤单操作'").toDouble()),
      "-0.333");
  // The collected arrears go back as cash: -20.
  EXPECT_EQ(numText(value(h.f.shop.db(), "select 金额 from 收款记录 where 类别 = '现金-撤单'").toDouble()),
            "-20");
  EXPECT_EQ(value(h.f.shop.db(), "select count(*) from 流水记录 where 增减原因 = '撤单'").toInt(), 3)
      << "the points journal is written as for any member line";
}

// A line written before replacements renumbered the paying card (a shop of an earlier version)
// still carries the lost number: its cancellation gives the money and takes the points back on
// the card the member holds now, never on a number nobody holds.
TEST(HandOutWindow, ACancellationAfterACardReplacementReachesTheCardHeldNow) {
  HandOut h;
  h.dialogs().setStrict(true);
  h.s.member({.card = "V001", .name = "钱七", .balance = 100});
  const auto o = h.s.order({.card = "V001", .lines = {{.price = 30, .points = 3}}});
  // The replacement moves the member to V009; the lines are then set back to the old number.
  h.s.replaceCard({.oldCard = "V001", .newCard = "V009"});
  exec(h.f.shop.db(), "update 收衣明细 set 会员卡号 = 'V001', 付款卡号 = 'V001'");
  const double balance = h.s.lookUp("V009")->balance;
  const double points = value(h.f.shop.db(), "select 积分 from 会员信息 where 会员卡号 = 'V009'").toDouble();
  h.open();
  click(h.w->BitBtn3);
  ASSERT_EQ(h.w->ListView1->rowCount(), 1);
  h.w->ListView1->setAllChecked(true);
  h.dialogs().answer(true).answer(true).answer(true);
  click(h.w->BitBtn7);
  expectMessages(h.dialogs(), {"撤消单子成功！请您检索信息重新开始付件工作！"});
  EXPECT_EQ(h.line(o.lineIds[0], "撤单标志").toString(), "是");
  // Money and points move on V009: balance + 30 and points - 3.
  EXPECT_DOUBLE_EQ(h.s.lookUp("V009")->balance, balance + 30);
  EXPECT_DOUBLE_EQ(value(h.f.shop.db(), "select 积分 from 会员信息 where 会员卡号 = 'V009'").toDouble(),
                   points - 3);
  EXPECT_EQ(value(h.f.shop.db(), "select 会员卡号 from 会员刷卡记录 where 说明 = '撤单操作'").toString(),
            "V009");
  EXPECT_EQ(value(h.f.shop.db(), "select 会员卡号 from 流水记录 where 增减原因 = '撤单'").toString(), "V009");
}

TEST(HandOutWindow, TagsOfAListedItemChangeFromThePopupMenu) {
  HandOut h;
  h.s.tag({.tag = "A1"});
  h.s.tag({.tag = "A2"});
  const auto o = h.s.order({.name = "王五", .lines = {{.price = 10, .tag = "A1", .occupyTag = true}}});
  h.open();
  // without a selected row: the picker is shown first, then the operator is told to select a
  // row, and no tag changes
  bool pickerShown = false;
  // The hook clicks the picker's first item, which chooses that tag.
  h.dialogs().onExec<Txuanxiepai>([&](Txuanxiepai& p) {
    pickerShown = true;
    p.ListView1->itemClicked(p.ListView1->item(0));
  });
  triggerMenuItem(h.w->PopupMenu1, QStringLiteral("选择或修改牌号"));
  EXPECT_TRUE(pickerShown);
  expectMessages(h.dialogs(), {"请选中要操作的记录，然后按提示操作！"});
  // With no row selected no tag changes: A2 stays free and the item keeps A1.
  EXPECT_EQ(readTagState(h.f.shop.db(), "A2"), TagState::Free);
  EXPECT_EQ(h.line(o.lineIds[0], "衣架").toString(), "A1");

  h.search(2, QStringLiteral("王五"));
  h.select(0);
  h.dialogs().onExec<Txuanxiepai>([](Txuanxiepai& p) {
    ASSERT_EQ(p.ListView1->count(), 1);  // the free tags only
    p.ListView1->itemClicked(p.ListView1->item(0));
  });
  // Moves the item from A1 to A2: A1 is freed and A2 occupied.
  triggerMenuItem(h.w->PopupMenu1, QStringLiteral("选择或修改牌号"));
  expectMessages(h.dialogs(), {"牌号选择或修改成功！"});
  EXPECT_EQ(h.line(o.lineIds[0], "衣架").toString(), "A2");
  EXPECT_EQ(h.column("衣架"), QStringList{"A2"});
  EXPECT_EQ(readTagState(h.f.shop.db(), "A1"), TagState::Free);
  EXPECT_EQ(readTagState(h.f.shop.db(), "A2"), TagState::Occupied);

  // closing the picker without a choice takes the item off its tag
  h.dialogs().onExec<Txuanxiepai>([](Txuanxiepai&) {});
  triggerMenuItem(h.w->PopupMenu1, QStringLiteral("选择或修改牌号"));
  expectMessages(h.dialogs(), {"牌号选择或修改成功！"});
  EXPECT_EQ(h.line(o.lineIds[0], "衣架").toString(), "");
  EXPECT_EQ(readTagState(h.f.shop.db(), "A2"), TagState::Free);

  // a typed tag that is not in the list is stored all the same
  h.dialogs().answerText(QStringLiteral("X9"));
  // Typed tags skip the picker.
  triggerMenuItem(h.w->PopupMenu1, QStringLiteral("直接增加到已经存放物品的牌号上"));
  expectMessages(h.dialogs(), {"直接增加到已经存放物品的牌号上成功！"});
  EXPECT_EQ(h.line(o.lineIds[0], "衣架").toString(), "X9");

  // no tags at all: said before anything else, a row selected or none
  exec(h.f.shop.db(), "delete from 鞋牌");
  for (int row : {0, -1}) {
    SCOPED_TRACE(row);
    h.select(row);
    triggerMenuItem(h.w->PopupMenu1, QStringLiteral("选择或修改牌号"));
    expectMessages(h.dialogs(), {"您还没有设置“牌号”，请点“系统设置”→“牌号管理”来设置牌号！"});
  }
}

// Re-tagging frees the old tag, occupies the new one and moves the item in one transaction: a
// failure at the move leaves both tags and the item as they were.
TEST(HandOutWindow, ReTaggingIsWholeOrAbsent) {
  // Runs the picked route and the typed route; both must roll back as one.
  for (bool typed : {false, true}) {
    SCOPED_TRACE(typed ? "typed onto an occupied tag" : "picked");
    HandOut h;
    h.s.tag({.tag = "A1"});
    h.s.tag({.tag = "A2"});
    const auto o = h.s.order({.name = "王五", .lines = {{.price = 10, .tag = "A1", .occupyTag = true}}});
    h.open();
    h.search(2, QStringLiteral("王五"));
    h.select(0);
    // The trigger aborts any update of 衣架, so the item's move fails after the tag changes are
    // queued.
    exec(h.f.shop.db(),
         "create trigger no_move before update of 衣架 on 收衣明细 begin select raise(abort, '磁盘已满'); "
         "end");
    h.dialogs().setStrict(true);
    h.dialogs().expectError(QStringLiteral("磁盘已满"));
    if (typed) {
      h.dialogs().answerText(QStringLiteral("A2"));
      triggerMenuItem(h.w->PopupMenu1, QStringLiteral("直接增加到已经存放物品的牌号上"));
    } else {
      h.dialogs().onExec<Txuanxiepai>([](Txuanxiepai& p) {
        ASSERT_EQ(p.ListView1->count(), 1);
        p.ListView1->itemClicked(p.ListView1->item(0));
      });
      triggerMenuItem(h.w->PopupMenu1, QStringLiteral("选择或修改牌号"));
    }
    expectMessages(h.dialogs(), {"磁盘已满"});
    // Item, both tags and the listed tag are as before.
    EXPECT_EQ(h.line(o.lineIds[0], "衣架").toString(), "A1");
    EXPECT_EQ(readTagState(h.f.shop.db(), "A1"), TagState::Occupied);
    EXPECT_EQ(readTagState(h.f.shop.db(), "A2"), TagState::Free);
    EXPECT_EQ(h.column("衣架"), QStringList{"A1"});
  }
}

// The writes of the hand-out window on an item another window handed out, cancelled or deleted
// after the list was shown, or while another program holds the file: each is refused with what
// changed (or the file's error), nothing is written, and the list keeps what it showed.
TEST(HandOutWindow, WritesOnAnItemThatChangedOrAHeldFileAreRefused) {
  struct Case {
    const char* what;
    const char* meanwhile;  // empty: the file is held
    std::function<void(HandOut&)> act;
    const char* message;  // empty: the held file's error
  };
  // Each action queues its own answer before triggering, so a case only names the action.
  const auto handOut = [](HandOut& h) {
    h.dialogs().answer(true);
    click(h.w->BitBtn5);
  };
  const auto retag = [](HandOut& h) {
    h.dialogs().answerText(QStringLiteral("A2"));
    triggerMenuItem(h.w->PopupMenu1, QStringLiteral("直接增加到已经存放物品的牌号上"));
  };
  const auto storage = [](HandOut& h) {
    h.dialogs().answerText(QStringLiteral("二号架"));
    triggerMenuItem(h.w->PopupMenu1, QStringLiteral("录入/修改存放位置"));
  };
  const auto name = [](HandOut& h) {
    h.dialogs().answerText(QStringLiteral("赵六"));
    triggerMenuItem(h.w->PopupMenu1, QStringLiteral("修改顾客姓名"));
  };
  // Applied to every line; with one seeded line it changes the listed item.
  const char* const handedOut = "update 收衣明细 set 取走 = 1";
  const char* const deleted = "delete from 收衣明细";
  const Case cases[] = {
      {"hand-out of an item handed out", handedOut, handOut, "的物品已经付件、撤单或已经不存在，没有付件！"},
      {"hand-out of a cancelled item", "update 收衣明细 set 撤单标志 = '是'", handOut,
       "的物品已经付件、撤单或已经不存在，没有付件！"},
      {"hand-out, file held", "", handOut, ""},
      {"re-tag of an item handed out", handedOut, retag, "该物品已经付件、撤单或已经不存在，牌号没有修改！"},
      {"re-tag, file held", "", retag, ""},
      {"storage of a deleted line", deleted, storage, "该营业记录已经不存在，存放位置没有修改！"},
      {"storage, file held", "", storage, ""},
      {"name of a deleted order", deleted, name, "该营业记录已经不存在，没有修改！"},
      {"name, file held", "", name, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    HandOut h;
    h.s.tag({.tag = "A1"});
    h.s.tag({.tag = "A2"});
    const auto o = h.s.order({.name = "王五", .lines = {{.price = 10, .tag = "A1", .occupyTag = true}}});
    h.open();
    h.search(2, QStringLiteral("王五"));
    h.select(0);
    h.w->ListView1->setChecked(0, true);
    // The lock holds the file through the action and is released before reading back.
    std::optional<OtherProgramLock> lock;
    if (*c.meanwhile)
      exec(h.f.shop.db(), QString::fromUtf8(c.meanwhile));
    else
      lock.emplace(h.f.shop);
    // With the file held no snapshot is taken; fixed columns are checked after the lock is
    // released.
    const QStringList before = lock ? QStringList() : databaseState(h.f.shop.db());
    c.act(h);
    const auto shown = h.dialogs().takeMessages();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].icon, Icon::Error);
    if (*c.message) {
      // Messages are compared as suffixes because the hand-out refusal starts with the order's
      // identity.
      EXPECT_TRUE(shown[0].text.endsWith(QString::fromUtf8(c.message))) << shown[0].text.toStdString();
    }
    lock.reset();
    if (!*c.meanwhile) {
      EXPECT_EQ(h.line(o.lineIds[0], "取走").toInt(), 0);
      EXPECT_EQ(h.line(o.lineIds[0], "衣架").toString(), "A1");
      EXPECT_EQ(h.line(o.lineIds[0], "存放位置").toString(), "");
      EXPECT_EQ(h.line(o.lineIds[0], "顾客姓名").toString(), "王五");
      EXPECT_EQ(readTagState(h.f.shop.db(), "A2"), TagState::Free);
    } else {
      EXPECT_EQ(databaseState(h.f.shop.db()), before);
    }
    ASSERT_EQ(h.w->ListView1->rowCount(), 1) << "the list is kept";
    EXPECT_EQ(h.column("衣架"), QStringList{"A1"});
    EXPECT_EQ(h.column("顾客姓名"), QStringList{"王五"});
  }
}

TEST(HandOutWindow, CustomerEditsChangeEveryLineOfTheOrder) {
  HandOut h;
  h.s.member({.card = "V001", .name = "张三", .balance = 88.5});
  const auto o = h.s.order({.card = "V001", .lines = {{.price = 10}, {.price = 10}, {.price = 10}}});
  const auto other = h.s.order({.card = "V001", .lines = {{.price = 10}}});
  h.open();
  h.search(0, QString::number(o.number));
  // Selecting the second line still renames every line of its order.
  h.select(1);
  h.dialogs().answerText(QStringLiteral("张三丰"));
  triggerMenuItem(h.w->PopupMenu1, QStringLiteral("修改顾客姓名"));
  expectMessages(h.dialogs(), {"顾客姓名修改成功！"});
  EXPECT_EQ(h.column("顾客姓名"), QStringList({"张三丰", "张三丰", "张三丰"}));
  EXPECT_EQ(value(h.f.shop.db(), "select count(*) from 收衣明细 where 顾客姓名 = '张三丰'").toInt(), 3);
  // Another order on the same card and the member record keep the old name.
  EXPECT_EQ(h.line(other.lineIds[0], "顾客姓名").toString(), "张三");
  EXPECT_EQ(value(h.f.shop.db(), "select 会员姓名 from 会员信息").toString(), "张三");
  const auto input = h.dialogs().calls();

  h.dialogs().answerText(QStringLiteral("13700000000"));
  triggerMenuItem(h.w->PopupMenu1, QStringLiteral("修改顾客电话"));
  expectMessages(h.dialogs(), {"联系电话修改成功！"});
  triggerMenuItem(h.w->PopupMenu1, QStringLiteral("复制电话"));
  EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("13700000000"));

  // An empty answer is written as an empty storage place rather than skipped.
  h.dialogs().answerText(QString());  // an empty storage place is written too
  triggerMenuItem(h.w->PopupMenu1, QStringLiteral("录入/修改存放位置"));
  EXPECT_EQ(h.line(o.lineIds[1], "存放位置").toString(), "");
  h.dialogs().answerText(QStringLiteral("三号架"));
  triggerMenuItem(h.w->PopupMenu1, QStringLiteral("录入/修改存放位置"));
  EXPECT_EQ(h.line(o.lineIds[1], "存放位置").toString(), "三号架");
  // Storage edits show no message on success.
  expectMessages(h.dialogs(), {});

  triggerMenuItem(h.w->PopupMenu1, QStringLiteral("查看卡内余额"));
  // 88.5 less 40 spent on the two orders leaves 48.5.
  expectMessages(h.dialogs(), {"卡号：V001。卡内余额为：48.5元！"});
}

TEST(HandOutWindow, DetailAndPhotoOfTheSelectedItem) {
  HandOut h;
  const auto o = h.s.order(
      {.name = "王五",
       .paid = false,
       .lines = {{.price = 30, .colour = "红", .remark = "掉扣", .tag = "A3", .photo = "2612121030"}}});
  h.open();
  h.search(2, QStringLiteral("王五"));
  // Without a selected row only a notice is shown.
  triggerMenuItem(h.w->PopupMenu1, QStringLiteral("查看照片"));
  expectMessages(h.dialogs(), {"请先点选要查看照片的物品，然后点“查看照片”查看！"});
  h.select(0);
  QStringList shown;
  h.dialogs().onExec<Tfujianxinxi>([&shown](Tfujianxinxi& d) {
    for (auto* e : d.edits) shown << e->text();
    EXPECT_TRUE(d.edit(QStringLiteral("牌号"))->hasFocus());
    EXPECT_TRUE(d.edit(QStringLiteral("付款情况"))->styleSheet().contains(QStringLiteral("red")));
  });
  // A double click opens the detail dialog with 20 edits; the focus starts on 牌号 and an unpaid
  // 付款情况 is drawn red.
  emit h.w->ListView1->doubleClicked();
  ASSERT_EQ(shown.size(), 20);
  EXPECT_EQ(shown[1], "未付款");
  EXPECT_EQ(shown[2], QString::number(o.number));
  EXPECT_EQ(shown[3], "A3");
  EXPECT_EQ(shown[8], "红");
  EXPECT_EQ(shown[16], "30");
  EXPECT_EQ(shown[19], "掉扣");

  // no photo: nothing opens
  click(h.w->BitBtn9);
  EXPECT_TRUE(h.dialogs().shellOpened().isEmpty());
  // The photo folder is named by the line's photo key; the jpg inside is what BitBtn9 opens.
  QDir(h.f.shop.folder()).mkpath(QStringLiteral("photo/2612121030"));
  QFile jpg(h.f.shop.path(QStringLiteral("photo/2612121030/1.jpg")));
  ASSERT_TRUE(jpg.open(QIODevice::WriteOnly));
  jpg.close();
  click(h.w->BitBtn9);
  EXPECT_EQ(h.dialogs().shellOpened(), QStringList{h.f.shop.path(QStringLiteral("photo/2612121030/1.jpg"))});
}

TEST(HandOutWindow, TheReprintIsTheMoneySlipOfThisOrderWithItsOwnTitleOnWidePaper) {
  HandOut h;
  exec(h.f.shop.db(), "update 小票 set 店铺 = '快乐美发店'");
  h.s.countCard({.card = "C001", .name = "计次客", .balance = 10});
  h.s.order({.name = "王五", .lines = {{.price = 30, .remark = "别人的备注"}}});
  const auto count = h.s.order({.card = "C001", .lines = {{.price = 2, .remark = "袖口起球"}, {.price = 1}}});
  h.open();
  h.dialogs().setStrict(true);
  struct Case {
    const char* width;
    const char* margin;
  };
  // Three paper widths with their margins; only 120 gets the wide title, the shop name from 小票
  // followed by 收件单.
  for (const Case& c : {Case{"58", "4"}, Case{"80", "2"}, Case{"120", "4"}}) {
    SCOPED_TRACE(c.width);
    h.f.shop.setting(QStringLiteral("宽度"), QString::fromLatin1(c.width));
    h.f.shop.setting(QStringLiteral("左边距"), QString::fromLatin1(c.margin));
    h.f.shop.printer().clear();
    h.search(1, QStringLiteral("C001"));
    h.select(0);
    triggerMenuItem(h.w->PopupMenu1, QStringLiteral("补打印小票"));
    ASSERT_EQ(h.f.shop.printer().jobs().size(), 1u);
    EXPECT_EQ(h.f.shop.printer().job(0).kind, PrintJob::Preview);  // preview unless told otherwise
    // The expected text is rebuilt with the same template chooser and receipt builder for this
    // order alone.
    const SlipTemplate t =
        *chooseSlipTemplate(QString::fromLatin1(c.width), QString::fromLatin1(c.margin), true);
    const QString width = QString::fromLatin1(c.width);
    IntakeReceiptOptions money{.family = ReceiptFamily::Money};
    if (width == QStringLiteral("120")) money.wideTitle = QStringLiteral("快乐美发店收件单");
    EXPECT_EQ(h.f.shop.printer().texts(0), intakeReceipt(h.f.shop.db(), t, count.number, money).texts());
    const QString all = h.f.shop.printer().texts(0).join('|');
    EXPECT_TRUE(all.contains(QStringLiteral("袖口起球")));
    // Another order's remark must not appear on this order's slip.
    EXPECT_FALSE(all.contains(QStringLiteral("别人的备注")));
    EXPECT_EQ(all.contains(QStringLiteral("快乐美发店收件单")), width == QStringLiteral("120"));
  }
  // no questions were asked (the copies come from 份数)
  for (const auto& call : h.dialogs().calls()) EXPECT_NE(call.kind, QStringLiteral("input"));
  // printed without a preview when the settings say so
  h.f.shop.setting(QStringLiteral("预览"), QStringLiteral("否"));
  // 份数 sets the copies printed when no preview is shown.
  h.f.shop.setting(QStringLiteral("份数"), QStringLiteral("2"));
  h.f.shop.printer().clear();
  triggerMenuItem(h.w->PopupMenu1, QStringLiteral("补打印小票"));
  EXPECT_EQ(h.f.shop.printer().printedCopies(), 2);
}

TEST(HandOutWindow, PickUpReminderGoesThroughTheTextDialog) {
  HandOut h;
  FakeGateway gateway;
  h.f.shop.setting(QString::fromUtf8(kGatewayAddressKey), gateway.address());
  h.f.shop.setting(QString::fromUtf8(kGatewayNamespaceKey), FakeGateway::kNamespace);
  h.f.shop.setting(QString::fromUtf8(kGatewayTimeoutKey), QStringLiteral("2"));
  // Sets the fake gateway's reply before any send.
  gateway.answerOut(QStringLiteral("0"));
  exec(h.f.shop.db(),
       "update 短信设置 set 用户帐户 = 'shop', 用户密码 = 'pw', 签名 = '快乐美发店', 服务电话 = '8888'");
  h.s.order({.name = "王五", .phone = "13900000009", .lines = {{.item = "剪发", .price = 30}}});
  h.open();
  h.search(2, QStringLiteral("王五"));
  h.select(0);
  QString preset;
  h.dialogs().onExec<Tduanxinneirong>([&preset](Tduanxinneirong& d) {
    preset = d.Memo1->toPlainText();
    click(d.BitBtn1);
  });
  h.dialogs().answer(true);
  triggerMenuItem(h.w->PopupMenu1, QStringLiteral("给顾客发送短信提醒来取走物品"));
  // The preset names the customer and the item of the selected line.
  EXPECT_EQ(preset, QStringLiteral("尊敬的王五！您的“剪发”已经处理完毕，请及时取走！谢谢！"));
  ASSERT_EQ(gateway.requests.size(), 1u);
  EXPECT_TRUE(gateway.requests[0].parts.contains(QStringLiteral("13900000009")));
  // The sent text appends the service phone and the signature from 短信设置.
  EXPECT_TRUE(gateway.requests[0].parts.join(QString()).contains(QStringLiteral(
      "尊敬的王五！您的“剪发”已经处理完毕，请及时取走！谢谢！服务电话：8888。【快乐美发店】")));

  // the dialog closed without "确定": nothing is sent
  h.dialogs().onExec<Tduanxinneirong>([](Tduanxinneirong&) {});
  h.dialogs().answer(true);
  triggerMenuItem(h.w->PopupMenu1, QStringLiteral("给顾客发送短信提醒来取走物品"));
  // No new request after the dialog closes without 确定.
  EXPECT_EQ(gateway.requests.size(), 1u);
}

}  // namespace

// Rewriting an order's customer names only its name or phone column.
TEST(HandOutStatements, TheCustomerRewriteNamesOnlyNameOrPhone) {
  // 联系电话 is accepted; any other column, a column list with extra text, or an empty name throws
  // invalid_argument.
  EXPECT_NO_THROW(setOrderCustomer(QStringLiteral("联系电话"), QStringLiteral("1"), QStringLiteral("2")));
  for (const char* name : {"付款情况", "顾客姓名 = ?, 总价格", ""})
    EXPECT_THROW(setOrderCustomer(QString::fromUtf8(name), QStringLiteral("1"), QStringLiteral("2")),
                 std::invalid_argument)
        << name;
}
