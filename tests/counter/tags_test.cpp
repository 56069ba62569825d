#include "counter/tags.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>

#include "core/sql.h"
#include "counter/shouyifrm.h"
#include "counter/xiepaifrm.h"
#include "platform/datagrid.h"
#include "platform/radiogroup.h"
#include "platform/stringgrid.h"
#include "support/drivers.h"
#include "support/mainwindowfixture.h"
#include "support/seed.h"

using namespace yl;
using namespace yl::test;

namespace {

// The tag management opened through its hidden menu item N5; `whileShown` drives it.
struct Tags {
  explicit Tags(const QString& op = QStringLiteral("0001")) : f(op), s(f.shop.db()) {}
  void open(std::function<void(Txiepai&)> whileShown) {
    f.dialogs().onExec<Txiepai>(std::move(whileShown));
    f.main.action(QStringLiteral("N5"))->trigger();
  }
  QStringList names() {
    QStringList out;
    for (const auto& r : rows(f.shop.db(), "select 鞋牌 from 鞋牌 order by id")) out << r.value(0).toString();
    return out;
  }
  ScriptedDialogs& dialogs() { return f.dialogs(); }
  MainWindowFixture f;
  seed::Seed s;
};

void batch(Tpiliangfaka& d, const QString& prefix, const QString& start, const QString& count,
           const QString& suffix = QString()) {
  setText(d.Edit1, prefix);
  setText(d.Edit2, suffix);
  setText(d.Edit4, start);
  setText(d.Edit5, count);
  click(d.BitBtn1);
}

TEST(TagWindows, ABatchOfTagsWithPrefixAndPadding) {
  struct Batch {
    const char *prefix, *start, *count, *suffix;
    QStringList names;  // the tags it adds
  };
  const std::vector<Batch> batches = {
      {"A", "008", "3", "", {"A008", "A009", "A010"}},           // the start's width is kept
      {"B", "998", "3", "号", {"B998号", "B999号", "B1000号"}},  // and outgrown
      {"C", "8", "2", "", {"C8", "C9"}},                         // no padding asked
      {" K", "01", "2", "号 ", {"K01号", "K02号"}},              // prefix and suffix trimmed
      {"D", "1", "0", "", {}},                                   // nothing, still the notice
  };
  Tags t;
  t.dialogs().setStrict(true);
  QString footer;
  t.dialogs().onExec<Tpiliangfaka>([&](Tpiliangfaka& d) {
    EXPECT_TRUE(d.Edit1->hasFocus());
    for (const Batch& b : batches) {
      batch(d, QString::fromUtf8(b.prefix), QString::fromUtf8(b.start), QString::fromUtf8(b.count),
            QString::fromUtf8(b.suffix));
      EXPECT_TRUE(d.Edit4->text().isEmpty()) << b.start;  // cleared for the next batch
    }
  });
  t.open([&footer](Txiepai& w) {
    click(w.BitBtn1);
    footer = w.DBGridEh1->footerText(QStringLiteral("鞋牌"));
  });
  QStringList all;
  for (const Batch& b : batches) all << b.names;
  EXPECT_EQ(t.names(), all);
  EXPECT_EQ(footer, QString::number(all.size()));  // the open list reloaded after each batch
  expectMessages(t.dialogs(),
                 QStringList(static_cast<qsizetype>(batches.size()), QStringLiteral("批量新增牌号完成！")));
  EXPECT_EQ(readTagState(t.f.shop.db(), "A009"), TagState::Free);
}

TEST(TagWindows, ABatchRefusesMissingAndBadNumbersBeforeWriting) {
  Tags t;
  t.dialogs().onExec<Tpiliangfaka>([](Tpiliangfaka& d) {
    batch(d, QStringLiteral("A"), QString(), QStringLiteral("3"));
    EXPECT_TRUE(d.Edit4->hasFocus());
    batch(d, QStringLiteral("A"), QStringLiteral("1"), QString());
    EXPECT_TRUE(d.Edit5->hasFocus());
    setText(d.Edit5, QStringLiteral("-"));
    EXPECT_TRUE(d.Edit5->text().isEmpty());
    batch(d, QStringLiteral("A"), QStringLiteral("1"), QStringLiteral("2.5"));
    setText(d.Edit4, QStringLiteral("1x2"));  // the start takes digits only
    EXPECT_EQ(d.Edit4->text(), QStringLiteral("12"));
  });
  t.open([](Txiepai& w) { click(w.BitBtn1); });
  expectMessages(t.dialogs(), {"请输入起始牌号！", "请输入新增牌号数量！", "新增牌号数量不能为负！",
                               "新增牌号数量必须是整数！"});
  EXPECT_TRUE(t.names().isEmpty());
}

// A number beyond 32 bits, or a count too large to hold at once, writes nothing.
TEST(TagWindows, ABatchBeyondItsBoundsWritesNothing) {
  struct Case {
    const char* start;
    const char* count;
    const char* message;
  };
  const Case cases[] = {
      {"9223372036854775806", "3", "起始牌号不能大于2147483647！"},
      {"99999999999999999999", "1", "起始牌号不能大于2147483647！"},
      {"2147483648", "1", "起始牌号不能大于2147483647！"},
      {"2147483646", "3", "最后一个牌号不能大于2147483647！请减少新增牌号数量。"},
      {"1", "2147483648", "新增牌号数量不能大于1000000！"},
      {"1", "1000001", "新增牌号数量不能大于1000000！"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.start);
    Tags t;
    t.dialogs().onExec<Tpiliangfaka>([&c](Tpiliangfaka& d) {
      batch(d, QStringLiteral("A"), QString::fromLatin1(c.start), QString::fromLatin1(c.count));
    });
    t.open([](Txiepai& w) { click(w.BitBtn1); });
    expectMessages(t.dialogs(), {QString::fromUtf8(c.message)});
    EXPECT_TRUE(t.names().isEmpty());
  }
  // The largest number itself is a tag.
  Tags t;
  t.dialogs().onExec<Tpiliangfaka>(
      [](Tpiliangfaka& d) { batch(d, QString(), QStringLiteral("2147483646"), QStringLiteral("2")); });
  t.open([](Txiepai& w) { click(w.BitBtn1); });
  EXPECT_EQ(t.names(), QStringList({"2147483646", "2147483647"}));
}

TEST(TagWindows, ARenameCarriesItemsNotYetHandedOut) {
  Tags t;
  t.s.tag({.tag = "T1"});
  t.s.tag({.tag = "T2"});
  const auto o = t.s.order({.lines = {{.price = 10, .tag = "T1"},
                                      {.price = 10, .tag = "T1", .cancelled = true},
                                      {.price = 10, .tag = "T1", .handedOut = true}}});
  t.dialogs().answer(true).answerText(QStringLiteral("T2"));    // taken
  t.dialogs().answer(true).answerText(QStringLiteral(" U1 "));  // trimmed
  t.open([](Txiepai& w) {
    w.DBGridEh1->setCurrentRow(0);
    triggerMenuItem(w.PopupMenu2, QStringLiteral("修改牌号"));
    triggerMenuItem(w.PopupMenu2, QStringLiteral("修改牌号"));
  });
  expectMessages(t.dialogs(), {"该牌号已经存在！", "牌号修改完成！"});
  EXPECT_EQ(t.names(), QStringList({"U1", "T2"}));
  // Items still in the shop, cancelled ones too, carry the new name; handed-out ones keep theirs.
  const std::vector<std::pair<int, const char*>> tags = {
      {o.lineIds[0], "U1"}, {o.lineIds[1], "U1"}, {o.lineIds[2], "T1"}};
  for (const auto& [id, tag] : tags)
    EXPECT_EQ(value(t.f.shop.db(), "select 衣架 from 收衣明细 where id = ?", {id}).toString(), tag) << id;
}

TEST(TagWindows, ResetAndDeletionsAreTheAdministratorsOnly) {
  {
    Tags t(QStringLiteral("0002"));
    t.s.operatorRow({.code = "0002"});
    t.s.tag({.tag = "A1", .state = seed::TagState::Occupied});
    t.dialogs().answer(true);  // the reset question comes before the check
    t.open([](Txiepai& w) {
      w.DBGridEh1->setCurrentRow(0);
      click(w.BitBtn3);
      triggerMenuItem(w.PopupMenu1, QStringLiteral("删除选中牌号"));
      triggerMenuItem(w.PopupMenu1, QStringLiteral("删除全部牌号"));
      triggerMenuItem(w.PopupMenu2, QStringLiteral("修改牌号"));
    });
    expectMessages(t.dialogs(), {"只有系统管理员有复位权限！请用系统管理员身份登陆后进行复位操作！",
                                 "只有系统管理员有删除权限！请用系统管理员身份登陆后进行删除操作！",
                                 "只有系统管理员有删除权限！请用系统管理员身份登陆后进行删除操作！",
                                 "只有系统管理员有修改权限！请用系统管理员身份登陆后进行修改操作！"});
    EXPECT_EQ(readTagState(t.f.shop.db(), "A1"), TagState::Occupied);
    EXPECT_EQ(t.names().size(), 1);
  }
  Tags t;
  t.s.tag({.tag = "A1", .state = seed::TagState::Occupied});
  t.s.tag({.tag = "A2"});
  t.s.tag({.tag = "A3"});
  t.dialogs().answer(true);                             // reset
  t.dialogs().answer(true);                             // delete the selected one
  t.dialogs().answer(true).answer(true).answer(false);  // delete all: stopped at the third
  t.dialogs().answer(true).answer(true).answer(true);   // delete all
  t.open([](Txiepai& w) {
    w.DBGridEh1->setCurrentRow(0);
    click(w.BitBtn3);
    w.DBGridEh1->setCurrentRow(1);
    triggerMenuItem(w.PopupMenu1, QStringLiteral("删除选中牌号"));
    EXPECT_EQ(w.DBGridEh1->rowCount(), 2);
    triggerMenuItem(w.PopupMenu1, QStringLiteral("删除全部牌号"));
    EXPECT_EQ(w.DBGridEh1->rowCount(), 2);
    triggerMenuItem(w.PopupMenu1, QStringLiteral("删除全部牌号"));
    EXPECT_EQ(w.DBGridEh1->rowCount(), 0);
  });
  expectMessages(t.dialogs(),
                 {"牌号复位完成！该牌号的现在状态是：未占用！", "单个牌号删除完成！", "全部牌号删除完成！"});
  const auto& calls = t.dialogs().calls();
  QStringList asked;
  for (const auto& c : calls)
    if (c.kind == QStringLiteral("okCancel")) asked << c.text;
  ASSERT_EQ(asked.size(), 8);
  EXPECT_EQ(asked[3], QStringLiteral("再次询问：确实要把全部牌号删除？此操作不可恢复，请谨慎操作！"));
  EXPECT_TRUE(t.names().isEmpty());
}

// The open list of tags follows every change of a tag, the intake's reservations and the
// deletion of every tag included.
TEST(TagWindows, TheOpenListFollowsTheIntakesReservations) {
  Tags t;
  t.s.priceItem({.name = "剪发", .price = 30});
  t.s.tag({.tag = "A1"});
  Tshouyi& intake = t.f.app().form<Tshouyi>();
  intake.show();
  settle();
  chooseRadio(intake.RzRadioGroup1, 1);
  setText(intake.Edit7, QStringLiteral("王五"));
  t.dialogs().answer(true);                            // delete the line
  t.dialogs().answer(true).answer(true).answer(true);  // delete all
  t.open([&](Txiepai& w) {
    const auto reserved = [&] { return w.DBGridEh1->value(0, QStringLiteral("状态1")).toBool(); };
    EXPECT_FALSE(reserved());
    QApplication::setActiveWindow(&intake);        // the operator turns to the intake meanwhile
    intake.Edit14->setText(QStringLiteral("A1"));  // the tag box the pickers fill
    setText(intake.Edit10, QStringLiteral("剪发"));
    intake.ComboBox2->setFocus();  // leaving the item box looks the price up
    click(intake.BitBtn2);
    EXPECT_TRUE(reserved());
    intake.AdvStringGrid1->setCurrent(2, StringGrid::kFixedRows);
    click(intake.RzToolButton3);
    EXPECT_FALSE(reserved());
    triggerMenuItem(w.PopupMenu1, QStringLiteral("删除全部牌号"));
    EXPECT_EQ(w.DBGridEh1->rowCount(), 0);
  });
  EXPECT_TRUE(t.names().isEmpty());
}

}  // namespace

// A tag deleted by another copy of the program after the list was shown: its delete and its
// rename say it is gone instead of success, and change nothing else; so does a reset of a tag
// already gone.
TEST(TagWindows, ADeleteRenameOrResetOfATagAlreadyGoneSaysSo) {
  Tags t;
  t.f.dialogs().setStrict(true);
  t.s.tag({.tag = "A1"});
  t.s.tag({.tag = "A2"});
  t.s.tag({.tag = "A3"});
  const auto o = t.s.order({.lines = {{.price = 10, .tag = "A2"}}});
  t.dialogs().answer(true);                                   // delete the selected one
  t.dialogs().answer(true).answerText(QStringLiteral("B1"));  // rename
  t.dialogs().answer(true);                                   // reset
  t.dialogs()
      .expectError("该牌号已经不存在！")
      .expectError("牌号“A2”已经不存在，没有修改！")
      .expectError("该牌号已经不存在！");
  t.open([&](Txiepai& w) {
    w.DBGridEh1->setCurrentRow(0);
    exec(t.f.shop.otherCopy(), "delete from 鞋牌 where 鞋牌 = 'A1'");
    triggerMenuItem(w.PopupMenu1, QStringLiteral("删除选中牌号"));
    w.DBGridEh1->setCurrentRow(0);  // A2, the list read again after the refusal
    exec(t.f.shop.otherCopy(), "delete from 鞋牌 where 鞋牌 = 'A2'");
    triggerMenuItem(w.PopupMenu2, QStringLiteral("修改牌号"));
    w.DBGridEh1->setCurrentRow(0);  // A3
    exec(t.f.shop.otherCopy(), "delete from 鞋牌 where 鞋牌 = 'A3'");
    click(w.BitBtn3);
  });
  EXPECT_TRUE(t.names().isEmpty());
  EXPECT_EQ(value(t.f.shop.db(), "select 衣架 from 收衣明细 where id = ?", {o.lineIds[0]}).toString(), "A2")
      << "the items keep their tag";
}

// A number may stand on two rows (a batch repeats what exists): the reset frees both and the
// rename renames both, with their success notices.
TEST(TagWindows, ATagNumberCarriedTwiceIsResetAndRenamedWhole) {
  Tags t;
  t.f.dialogs().setStrict(true);
  exec(t.f.shop.db(),
       "insert into 鞋牌 (鞋牌, 状态1, 状态2) values ('A1', 1, 1), ('A1', 1, 1), ('A2', 1, 1)");
  const auto o = t.s.order({.lines = {{.price = 10, .tag = "A1"}}});
  t.dialogs().answer(true);                                   // reset
  t.dialogs().answer(true).answerText(QStringLiteral("B1"));  // rename
  t.open([&](Txiepai& w) {
    w.DBGridEh1->setCurrentRow(0);
    click(w.BitBtn3);
    w.DBGridEh1->setCurrentRow(1);
    triggerMenuItem(w.PopupMenu2, QStringLiteral("修改牌号"));
  });
  expectMessages(t.dialogs(), {"牌号复位完成！该牌号的现在状态是：未占用！", "牌号修改完成！"});
  EXPECT_EQ(t.names(), QStringList({"B1", "B1", "A2"}));
  QStringList states;
  for (const auto& r : rows(t.f.shop.db(), "select 状态1, 状态2 from 鞋牌 order by id"))
    states << r.value(0).toString() + "|" + r.value(1).toString();
  EXPECT_EQ(states, QStringList({"0|0", "0|0", "1|1"}));
  EXPECT_EQ(value(t.f.shop.db(), "select 衣架 from 收衣明细 where id = ?", {o.lineIds[0]}).toString(), "B1");
}
