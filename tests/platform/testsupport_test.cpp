// The drivers and the scripted dialogs that every window test leans on: they must act as
// the operator would and fail loudly where the operator could not act.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QMenu>
#include <QSignalSpy>

#include "core/sql.h"
#include "platform/datagrid.h"
#include "platform/radiogroup.h"
#include "support/drivers.h"
#include "support/scripteddialogs.h"
#include "support/shop.h"

using namespace yl;
using namespace yl::test;

// Each driver acts through the widget as an operator would, so the widget's own signals fire. When
// the operator could not act, the driver reports a nonfatal gtest failure naming the problem.
TEST(Drivers, ChooseComboItemsDatesRadioItemsAndCheckBoxes) {
  QWidget window;
  auto* combo = new QComboBox(&window);
  combo->setObjectName("ComboBox1");
  combo->addItems({"全部顾客", "张三", "李四"});
  QStringList activated;
  QObject::connect(combo, &QComboBox::textActivated, [&](const QString& t) { activated << t; });
  chooseItem(combo, "李四");
  EXPECT_EQ(combo->currentIndex(), 2);
  EXPECT_EQ(activated, QStringList{"李四"});
  // EXPECT_NONFATAL_FAILURE passes only if the call reports a nonfatal failure containing this
  // text, and here the text lists every item.
  EXPECT_NONFATAL_FAILURE(chooseItem(combo, "王五"), "has no item 王五; it holds: 全部顾客, 张三, 李四");

  auto* date = new QDateEdit(QDate(2026, 12, 12), &window);
  date->setObjectName("DateTimePicker1");
  date->setMinimumDate(QDate(2000, 1, 1));
  QSignalSpy changed(date, &QDateEdit::dateChanged);
  setDate(date, QDate(2026, 11, 30));
  EXPECT_EQ(date->date(), QDate(2026, 11, 30));
  // One setDate call changes the date once, so dateChanged fires exactly once.
  EXPECT_EQ(changed.count(), 1);
  // The minimum date is 2000-01-01, so this date cannot be shown and the driver fails.
  EXPECT_NONFATAL_FAILURE(setDate(date, QDate(1999, 12, 31)), "cannot show 1999-12-31");
  auto* stamp = new QDateTimeEdit(QDateTime(QDate(2026, 12, 12), QTime(9, 15)), &window);
  setDate(stamp, QDate(2026, 12, 1));
  // On a date-and-time editor only the date is replaced; the 9:15 time stays.
  EXPECT_EQ(stamp->dateTime(), QDateTime(QDate(2026, 12, 1), QTime(9, 15)));

  auto* pay = new RadioGroup(&window);
  pay->setItems({"全部", "现金", "会员卡"});
  pay->setItemIndex(0);
  QSignalSpy chosen(pay, &RadioGroup::itemIndexChanged);
  chooseRadio(pay, "会员卡");
  EXPECT_EQ(pay->itemIndex(), 2);
  chooseRadio(pay, 1);
  EXPECT_EQ(pay->itemIndex(), 1);
  // Choosing by caption and choosing by index each emit itemIndexChanged, giving two signals.
  EXPECT_EQ(chosen.count(), 2);
  EXPECT_NONFATAL_FAILURE(chooseRadio(pay, "挂账"), "has no item 挂账");
  // The group has three items, so index 3 is out of range.
  EXPECT_NONFATAL_FAILURE(chooseRadio(pay, 3), "has no item 3");

  auto* all = new QCheckBox("查询全部日期", &window);
  all->setObjectName("CheckBox1");
  QSignalSpy clicked(all, &QCheckBox::clicked);
  setChecked(all, true);
  setChecked(all, true);  // already ticked: not clicked again
  EXPECT_TRUE(all->isChecked());
  // setChecked clicks only when the state differs, so the second call adds no click.
  EXPECT_EQ(clicked.count(), 1);
  setChecked(all, false);
  EXPECT_FALSE(all->isChecked());

  // What a window has disabled (the non-administrator's pickers) cannot be changed.
  date->setEnabled(false);
  all->setEnabled(false);
  combo->setEnabled(false);
  EXPECT_NONFATAL_FAILURE(setDate(date, QDate(2026, 12, 2)), "DateTimePicker1 is disabled");
  EXPECT_NONFATAL_FAILURE(setChecked(all, true), "CheckBox1 is disabled");
  EXPECT_NONFATAL_FAILURE(chooseItem(combo, "张三"), "ComboBox1 is disabled");
  // The values set earlier remain, which shows the failed calls changed nothing.
  EXPECT_EQ(date->date(), QDate(2026, 11, 30));
  EXPECT_FALSE(all->isChecked());
  EXPECT_EQ(combo->currentIndex(), 2);
}

// Items are found by object name or by caption. Submenus are searched, and a search can start from
// the window above the menu.
TEST(Drivers, TriggerPopupMenuItemsByNameOrCaption) {
  QWidget window;
  auto* menu = new QMenu(&window);
  QStringList triggered;
  auto add = [&](QMenu* m, const QString& name, const QString& text) {
    QAction* a = m->addAction(text, [&triggered, text] { triggered << text; });
    a->setObjectName(name);
    return a;
  };
  add(menu, "N5", "删除记录(&D)");
  menu->addSeparator();
  QMenu* sub = menu->addMenu("导出");
  add(sub, "EXCEL1", "导出到EXCEL");
  QAction* locked = add(menu, "N7", "清空");
  locked->setEnabled(false);

  // The caption matches with its '&' mnemonic marker dropped.
  triggerMenuItem(menu, "删除记录(D)");
  triggerMenuItem(menu, "EXCEL1");
  triggerMenuItem(&window, "N5");
  EXPECT_EQ(triggered, (QStringList{"删除记录(&D)", "导出到EXCEL", "删除记录(&D)"}));
  EXPECT_NONFATAL_FAILURE(triggerMenuItem(menu, "N7"), "menu item N7 is disabled");
  EXPECT_NONFATAL_FAILURE(triggerMenuItem(&window, "打印"), "no menu item 打印");
  // The disabled item and the missing one triggered nothing, so the count stays at three.
  EXPECT_EQ(triggered.size(), 3);
}

// Shop provides the test database. Rows follow the query's order by 金额, so 李四 with 22.5 comes
// first.
TEST(Drivers, ReadGridCellsByFieldAndFindRows) {
  Shop shop;
  exec(shop.db(),
       "insert into 收款记录 (卡号, 姓名, 金额, 类别) values ('001', '张三', 30, '现金'), "
       "('002', '李四', 22.5, '充值')");
  DataGrid grid;
  grid.setColumns({GridColumn("姓名"), GridColumn("金额").sum()});
  grid.load(shop.db(), "select * from 收款记录 order by 金额");
  EXPECT_EQ(gridText(&grid, 0, "姓名"), "李四");
  // gridText reads any field of the loaded row, not only the shown columns.
  EXPECT_EQ(gridText(&grid, 1, "卡号"), "001");  // a field the grid does not show
  EXPECT_EQ(gridColumn(&grid, "金额"), (QStringList{"22.5", "30"}));
  EXPECT_EQ(findRow(&grid, "类别", "现金"), 1);
  // findRow returns the index of the matching row, or -1 when no row matches.
  EXPECT_EQ(findRow(&grid, "类别", "退货"), -1);
  EXPECT_NONFATAL_FAILURE(gridText(&grid, 2, "姓名"), "has no row 2 (it shows 2)");
  EXPECT_NONFATAL_FAILURE(gridText(&grid, 0, "会员姓名"), "has no field 会员姓名");
}

// expectMessages compares only what was shown since the previous check. answer(true) gives
// okCancel its reply, and questions are left out of the list.
TEST(ScriptedDialogs, ExpectMessagesChecksWhatWasShownSinceTheLastCheck) {
  ScriptedDialogs d;
  d.message(nullptr, "卡号不正确！", "提示", Icon::Error);
  d.answer(true);
  EXPECT_TRUE(d.okCancel(nullptr, "确实删除？", "提示", Icon::Question));
  d.messageAutoClose(nullptr, "删除成功！");
  expectMessages(d, {"卡号不正确！", "删除成功！"});  // questions are answered, not listed
  // The first check took both messages, so an empty expectation now passes.
  expectMessages(d, {});

  d.message(nullptr, "保存成功！", "提示", Icon::Information);
  EXPECT_NONFATAL_FAILURE(
      expectMessages(d, {"保存失败！"}),
      "expected messages:\n  保存失败！\nbut these were shown:\n  保存成功！  [提示, information]");
  // A failed check still takes the shown messages, so the next check finds none.
  EXPECT_NONFATAL_FAILURE(expectMessages(d, {"保存成功！"}), "but none was shown");
  // messages() keeps all three messages shown, whatever the checks took.
  EXPECT_EQ(d.messages().size(), 3u);  // the record itself stays
}

// In strict mode an error-icon message fails unless expectError declared it; warning and
// information messages do not fail.
TEST(ScriptedDialogs, StrictModeFailsOnAnErrorTheTestDidNotExpect) {
  ScriptedDialogs d;
  d.message(nullptr, "出错了", "错误", Icon::Error);  // not strict: recorded only
  d.setStrict(true);
  d.message(nullptr, "请输入卡号", "提示", Icon::Warning);
  d.message(nullptr, "完成", "提示", Icon::Information);
  EXPECT_NONFATAL_FAILURE(d.message(nullptr, "database is locked", "错误", Icon::Error),
                          "unexpected error message: database is locked  [错误]");

  // expectError returns the dialogs, so declarations chain, and declared errors may be shown in
  // any order.
  d.expectError("卡号不正确！").expectError("此卡号已经挂失，不能使用!");
  d.message(nullptr, "此卡号已经挂失，不能使用!", "提示", Icon::Error);
  d.message(nullptr, "卡号不正确！", "提示", Icon::Error);
  EXPECT_TRUE(d.pendingErrors().isEmpty());
  // Each declaration allows one showing.
  EXPECT_NONFATAL_FAILURE(d.message(nullptr, "卡号不正确！", "提示", Icon::Error),
                          "unexpected error message");

  // A declared error still pending when the dialogs are destroyed fails the test.
  EXPECT_NONFATAL_FAILURE(
      {
        ScriptedDialogs never;
        never.expectError("余额不足！");
      },
      "expected error never shown: 余额不足！");
}
