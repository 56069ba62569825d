/*
 * Tests the factory transfer feature at three levels: the helpers that build one note line and
 * read the detail switches from settings, the batch send run inside a Transaction the caller
 * commits, and the Tzhuanchu window driven through the main window fixture. Window tests go
 * through withWindow, which registers an onExec hook before clicking the menu item, so all window
 * assertions run while the modal window is shown. Scripted answers are queued before the click
 * that asks for them, in asking order. Results are read back afterwards from 收衣明细 rows and the
 * recording printer.
 */
#include "counter/factory.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include "core/dates.h"
#include "core/sql.h"
#include "counter/zhuanchufrm.h"
#include "platform/checklistview.h"
#include "platform/radiogroup.h"
#include "shell/mainfrm.h"
#include "support/drivers.h"
#include "support/mainwindowfixture.h"
#include "support/seed.h"

using namespace yl;
using namespace yl::test;

namespace {

// Reads the factory state column of one line; the tests compare it with 未转出, 已经转出 and 已经转回.
QString factoryState(Shop& shop, int id) {
  return value(shop.db(), QStringLiteral("select 备注2 from 收衣明细 where id = ?"), {id}).toString();
}

// Opens the window through its menu item (shown once the shop appearance settings switched the
// factory on) and runs `operate` while it is shown.
void withWindow(MainWindowFixture& f, std::function<void(Tzhuanchu&)> operate) {
  // Without this the menu click below would land on a hidden item.
  f.main.setFactoryVisible(true);
  // The hook has to be in place before the click: the window runs modally, so operate can only run
  // from inside its exec.
  f.dialogs().onExec<Tzhuanchu>([&](Tzhuanchu& w) {
    // Makes the window active so QTest events and keyboard focus reach it.
    QApplication::setActiveWindow(&w);
    operate(w);
  });
  f.clickItem(QStringLiteral("N74"));
}

// Keeps list order, so a comparison checks the order of rows as well as which rows are listed.
QStringList listedIds(Tzhuanchu& w) {
  QStringList ids;
  for (int r = 0; r < w.DBAdvListView1->rowCount(); ++r)
    ids << w.DBAdvListView1->value(r, QStringLiteral("id")).toString();
  return ids;
}

}  // namespace

// Each case runs transferNoteLine with number k and compares the whole line, separators included,
// against the expected text.
TEST(TransferNote, LineCarriesOnlyTheDetailsThatAreSetAndSwitchedOn) {
  struct Case {
    const char* what;
    int k;
    TransferItem item;
    // Default-constructed switches leave every detail on, as the first two cases show.
    TransferSwitches on;
    const char* line;
  };
  // Fills every optional detail, so switching one off shows exactly which part drops out of the
  // line.
  const TransferItem full{7, "西装", "干洗", "V001", "张三", "黑", "某牌", "袖口破", "腰带", "2"};
  const std::vector<Case> cases = {
      {"bare item", 1, {1, "X", "Y", "", " ", "", "", "", "", "1"}, {}, "1：物品：X；服务：Y；数量：1；"},
      {"everything",
       3,
       full,
       {},
       "3：物品：西装；服务：干洗；会员卡号：V001；顾客姓名：张三；颜色：黑；品牌：某牌；瑕疵：袖口破；附件："
       "腰带；数量：2；"},
      {"names switched off",
       3,
       full,
       {.name = false},
       "3：物品：西装；服务：干洗；会员卡号：V001；颜色：黑；品牌：某牌；瑕疵：袖口破；附件：腰带；数量：2"
       "；"},
      {"only the fixed parts",
       3,
       full,
       {false, false, false, false, false, false},
       "3：物品：西装；服务：干洗；数量：2；"},
      {"quotes kept as typed",
       3,
       {1, "O'Neil's \"衫\"", "", "", "", "", "", "", "", "1"},
       {},
       "3：物品：O'Neil's \"衫\"；数量：1；"},
  };
  // The case label is streamed into the failure message to tell which row failed.
  for (const Case& c : cases) {
    EXPECT_EQ(transferNoteLine(c.k, c.item, c.on), QString::fromUtf8(c.line)) << c.what;
  }
}

// Only 转顾客姓名 is written, as 否; the other switches are absent from settings and must still read as
// on.
TEST(TransferNote, SwitchesComeFromTheSettingsFile) {
  Shop shop;
  shop.setting(QStringLiteral("转顾客姓名"), QStringLiteral("否"));
  const TransferSwitches on = readTransferSwitches(shop.app().settings());
  EXPECT_FALSE(on.name);
  EXPECT_TRUE(on.card && on.colour && on.brand && on.flaw && on.accessory);
}

// Both sends run without advancing the fake clock, so both would take the same clock-derived code;
// the second must differ.
TEST(FactoryBatch, TwoSendsInTheSameMillisecondGetDifferentCodes) {
  Shop shop;
  seed::Seed seed(shop.db());
  const auto order = seed.order({.lines = {{}, {}}});
  TransferItem a{order.lineIds[0], "剪发", "", "", "", "", "", "", "", "1"};
  TransferItem b{order.lineIds[1], "剪发", "", "", "", "", "", "", "", "1"};
  QString first, second;
  {
    // Each send is committed before the next starts, so the clash is against a code already
    // stored.
    Transaction tx(shop.db());
    first = sendToFactory(shop.app(), tx, {a}, {});
    tx.commit();
  }
  {
    Transaction tx(shop.db());
    second = sendToFactory(shop.app(), tx, {b}, {});
    tx.commit();
  }
  // The first batch gets the clock's photoKey unchanged; only the later clash is altered.
  EXPECT_EQ(first, photoKey(shop.clock().now()));
  EXPECT_NE(first, second);
  // The batch code lives in 备注3; exactly one line carries the first code, so the second send did
  // not reuse it.
  EXPECT_EQ(
      value(shop.db(), QStringLiteral("select count(*) from 收衣明细 where 备注3 = ?"), {first}).toInt(), 1);
}

TEST(FactoryBatch, AnItemNoLongerInTheShopSpoilsTheWholeBatch) {
  Shop shop;
  seed::Seed seed(shop.db());
  // The second line is already handed out, so the batch as a whole must be refused.
  const auto order = seed.order({.lines = {{}, {.handedOut = true}}});
  std::vector<TransferItem> items = {{order.lineIds[0], "剪发", "", "", "", "", "", "", "", "1"},
                                     {order.lineIds[1], "剪发", "", "", "", "", "", "", "", "1"}};
  // sendToFactory must throw DbError before commit; the Transaction then goes out of scope
  // uncommitted.
  try {
    Transaction tx(shop.db());
    sendToFactory(shop.app(), tx, items, {});
    tx.commit();
    // Reached only when no exception was thrown, which means the handed-out item was accepted.
    FAIL() << "a handed-out item was sent";
  } catch (const DbError&) {
  }
  // The first line's write is rolled back with the rest of the batch.
  EXPECT_EQ(factoryState(shop, order.lineIds[0]), QStringLiteral("未转出"));
}

TEST(FactoryWindow, SendsTheTickedItemsPrintsTheirNoteAndTakesThemBack) {
  MainWindowFixture f;
  f.dialogs().setStrict(true);
  // With 转出全选 set to 否 the list opens with no row ticked.
  f.shop.setting(QStringLiteral("转出全选"), QStringLiteral("否"));
  seed::Seed seed(f.shop.db());
  // Today's order: a line with colour and a remark holding quotes, a priced line, and a cancelled
  // line that is never listed.
  const auto order = seed.order({.lines = {{.item = "剪发", .colour = "黑", .remark = "O'Neil \"破\""},
                                           {.item = "烫发", .price = 50},
                                           {.item = "染发", .price = 80, .cancelled = true}}});
  // An older order, listed only after 显示全部.
  const auto old = seed.order({.lines = {{.item = "护理", .price = 40}}, .date = QDate(2026, 11, 1)});
  const int cut = order.lineIds[0], perm = order.lineIds[1];

  f.dialogs().answer(true).answer(true);  // 核对, 打印
  withWindow(f, [&](Tzhuanchu& w) {
    EXPECT_EQ(w.BitBtn1->text(), QStringLiteral("确定送工厂"));
    // The date picker starts at the fixture clock's today.
    EXPECT_EQ(w.DateTimePicker1->date(), QDate(2026, 12, 12));
    // Today's open items only; nothing ticked while 转出全选 is "否".
    EXPECT_EQ(listedIds(w), (QStringList{QString::number(cut), QString::number(perm)}));
    EXPECT_EQ(w.DBAdvListView1->checkedCount(), 0);
    click(w.BitBtn3);  // 显示全部
    // Three rows: cut, perm and the older order's line; the cancelled line stays out.
    EXPECT_EQ(w.DBAdvListView1->rowCount(), 3);
    // Ticks every row except perm, so cut and the older line are the ones sent.
    for (int r = 0; r < w.DBAdvListView1->rowCount(); ++r)
      w.DBAdvListView1->setChecked(r, w.DBAdvListView1->value(r, QStringLiteral("id")).toInt() != perm);
    click(w.BitBtn1);
    // The list is searched again: only the item left behind is still in the shop.
    EXPECT_EQ(listedIds(w), QStringList{QString::number(perm)});
  });
  // An empty list means the send showed no message box at all.
  expectMessages(f.dialogs(), {});
  EXPECT_EQ(factoryState(f.shop, cut), QStringLiteral("已经转出"));
  // The older line went out in the same batch as cut.
  EXPECT_EQ(factoryState(f.shop, old.lineIds[0]), QStringLiteral("已经转出"));
  EXPECT_EQ(factoryState(f.shop, perm), QStringLiteral("未转出"));
  // The clock has not moved, so the batch code is photoKey of the current time.
  const QString batch = photoKey(f.shop.clock().now());
  EXPECT_EQ(value(f.shop.db(), QStringLiteral("select 备注3 from 收衣明细 where id = ?"), {cut}).toString(),
            batch);

  // One job, because the 打印 question was answered yes.
  ASSERT_EQ(f.shop.printer().jobs().size(), 1u);
  const QStringList note = f.shop.printer().texts(0);
  EXPECT_TRUE(note.contains(QStringLiteral("物品转出单"))) << note.join('|').toStdString();
  // In the order they were listed (by intake date): the older order first.
  const int first = int(note.indexOf(QStringLiteral("1：物品：护理；服务：无；顾客姓名：李四；数量：1；")));
  const int second = int(note.indexOf(
      QStringLiteral("2：物品：剪发；服务：无；顾客姓名：李四；颜色：黑；瑕疵：O'Neil \"破\"；数量：1；")));
  EXPECT_GE(first, 0) << note.join('|').toStdString();
  EXPECT_GT(second, first) << note.join('|').toStdString();
  // 合计数量 adds the quantities of the two sent lines: 1 + 1 = 2.
  EXPECT_TRUE(note.contains(QStringLiteral("合计数量：2"))) << note.join('|').toStdString();
  // The same job must also render to a PDF file in the shop folder.
  EXPECT_TRUE(f.shop.printer().pdf(0, f.shop.path(QStringLiteral("note.pdf"))));

  // Return mode lists what is at the workshop; returning makes the items ready for hand-out.
  f.dialogs().answer(true);
  withWindow(f, [&](Tzhuanchu& w) {
    // Radio index 1 is return mode: the button text changes and only items at the factory are
    // listed.
    chooseRadio(w.RadioGroup1, 1);
    EXPECT_EQ(w.BitBtn1->text(), QStringLiteral("确定返回"));
    EXPECT_EQ(listedIds(w), QStringList{QString::number(cut)});
    w.DBAdvListView1->setAllChecked(true);
    click(w.BitBtn1);
    // Returned items leave the return list once it is searched again.
    EXPECT_EQ(w.DBAdvListView1->rowCount(), 0);
  });
  expectMessages(f.dialogs(), {QStringLiteral("物品返回成功！返回后的物品可以付件给顾客。")});
  EXPECT_EQ(factoryState(f.shop, cut), QStringLiteral("已经转回"));
  // Returning clears the note text stored with the line but keeps its batch code.
  EXPECT_TRUE(
      value(f.shop.db(), QStringLiteral("select 转出打印 from 收衣明细 where id = ?"), {cut}).isNull());
  EXPECT_EQ(value(f.shop.db(), QStringLiteral("select 备注3 from 收衣明细 where id = ?"), {cut}).toString(),
            batch);
}

TEST(FactoryWindow, RefusesWhenNothingIsTickedAndStopsOnCancel) {
  MainWindowFixture f;
  f.dialogs().setStrict(true);
  seed::Seed seed(f.shop.db());
  const auto order = seed.order({});
  const QString refusal = QStringLiteral(
      "对不起！您没有选择任何要送工厂或返回的物品，因此无法保存，请把要送工厂或返回的物品前的勾选选中，然后进"
      "行送工厂或"
      "返回操作！");
  // Registered as an expected error so the strict dialogs accept it.
  f.dialogs().expectError(refusal);
  // Two 核对 answers: yes for the attempt with nothing ticked, no for the second attempt.
  f.dialogs().answer(true).answer(false);
  withWindow(f, [&](Tzhuanchu& w) {
    // 转出全选 defaults to 是, so the single listed row opens ticked.
    EXPECT_EQ(w.DBAdvListView1->checkedCount(), 1);  // 转出全选 "是" by default
    EXPECT_TRUE(w.DBAdvListView1->selectAllBox()->isChecked());
    // Unticking the select-all box unticks every row.
    setChecked(w.DBAdvListView1->selectAllBox(), false);
    click(w.BitBtn1);  // 核对 OK, nothing ticked
    w.DBAdvListView1->setAllChecked(true);
    click(w.BitBtn1);  // 核对 Cancel
  });
  expectMessages(f.dialogs(), {refusal});
  // The select-all box's last state is saved back as 转出全选 for the next opening.
  EXPECT_EQ(f.shop.setting(QStringLiteral("转出全选")), QStringLiteral("否"));
  EXPECT_EQ(factoryState(f.shop, order.lineIds[0]), QStringLiteral("未转出"));
  // Cancel at 核对 stops before anything is written or printed.
  EXPECT_TRUE(f.shop.printer().jobs().empty());
}

TEST(FactoryWindow, AClickOnAnItemTogglesItsTickAndAnEmptyQuantityStaysOffTheNote) {
  MainWindowFixture f;
  f.dialogs().setStrict(true);
  f.shop.setting(QStringLiteral("转出全选"), QStringLiteral("否"));
  seed::Seed seed(f.shop.db());
  const auto order = seed.order({.lines = {{.item = "剪发"}, {.item = "烫发", .price = 50}}});
  const int blank = order.lineIds[0];
  // A null quantity: the stored note line for this item has no 数量 part.
  exec(f.shop.db(), QStringLiteral("update 收衣明细 set 数量 = null where id = ?"), {blank});
  // Renumbers the second line to 12 so the narrow 编号 column holds a two-digit value.
  exec(f.shop.db(), QStringLiteral("update 收衣明细 set id = 12 where id = ?"), {order.lineIds[1]});
  f.dialogs().answer(true).answer(false);  // 核对, no note printed
  withWindow(f, [&](Tzhuanchu& w) {
    QTableView* view = w.DBAdvListView1->view();
    // Resizes so the columns are laid out and visualRect gives on-screen rectangles to click.
    view->resize(900, 300);
    // Two-digit numbers in the narrow 编号 column are clipped, never shown as "…".
    EXPECT_EQ(view->textElideMode(), Qt::ElideNone);
    // Maps a model cell to its rectangle in the viewport, where the mouse clicks are sent.
    const auto at = [view](int row, int col) { return view->visualRect(view->model()->index(row, col)); };
    ASSERT_EQ(listedIds(w), (QStringList{QString::number(blank), "12"}));
    // Anywhere on the row ticks it, a second click unticks it; the box itself ticks once.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at(1, 6).center());
    EXPECT_TRUE(w.DBAdvListView1->isChecked(1));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at(1, 2).center());
    EXPECT_FALSE(w.DBAdvListView1->isChecked(1));
    const QRect box = at(0, 0);
    // Clicks near the left of column 0, where the tick box is drawn, rather than at the cell
    // centre.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, QPoint(box.left() + 10, box.center().y()));
    EXPECT_TRUE(w.DBAdvListView1->isChecked(0));
    EXPECT_EQ(w.DBAdvListView1->checkedCount(), 1);
    click(w.BitBtn1);
  });
  EXPECT_EQ(factoryState(f.shop, blank), QStringLiteral("已经转出"));
  // The note text saved with the line ends after the customer part because its quantity is null.
  EXPECT_EQ(
      value(f.shop.db(), QStringLiteral("select 转出打印 from 收衣明细 where id = ?"), {blank}).toString(),
      QStringLiteral("1：物品：剪发；服务：无；顾客姓名：李四；"));
}

TEST(FactoryWindow, KeepsColumnWidthsByPosition) {
  MainWindowFixture f;
  // A saved width key is Z followed by the column index: Z1 sets column 1 to 111.
  f.shop.setting(QStringLiteral("Z1"), QStringLiteral("111"));
  f.shop.setting(QStringLiteral("Z12"), QStringLiteral("99"));  // never read: hidden
  withWindow(f, [&](Tzhuanchu& w) {
    QTableView* view = w.DBAdvListView1->view();
    // Column 0 keeps 40 whatever the settings say; column 15 shows 60 with nothing saved.
    EXPECT_EQ(view->columnWidth(0), 40);
    EXPECT_EQ(view->columnWidth(1), 111);
    // Column 12 is hidden, so its saved 99 is never applied.
    EXPECT_EQ(view->columnWidth(12), 0);
    EXPECT_EQ(view->columnWidth(15), 60);
    // A width changed while the window is open must be saved when it closes.
    view->setColumnWidth(6, 150);
  });
  // On closing, widths are written back by position, hidden columns as 0.
  EXPECT_EQ(f.shop.setting(QStringLiteral("Z6")), QStringLiteral("150"));
  EXPECT_EQ(f.shop.setting(QStringLiteral("Z12")), QStringLiteral("0"));
  EXPECT_EQ(f.shop.setting(QStringLiteral("Z16")), QStringLiteral("0"));
}
