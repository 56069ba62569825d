#include <gtest/gtest.h>

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

#include "core/sql.h"
#include "platform/datagrid.h"
#include "platform/radiogroup.h"
#include "reports/wanshanfrm.h"
#include "reports/yewuyilanfrm.h"
#include "support/drivers.h"
#include "support/mainwindowfixture.h"
#include "support/otherprogramlock.h"
#include "support/seed.h"

using namespace yl;
using namespace yl::test;
using namespace yl::seed;

namespace {

const QDate kLastMonth(2026, 11, 5);

// Today: a member's paid cut, an unpaid wash and an unpaid perm of a walk-in, a cancelled
// unpaid wash, a count-card cut of 3 uses, a short card topped up in cash, a goods sale.
// Last month: a paid wash, a new card and a goods sale.
void businessOfTwoMonths(Shop& shop) {
  Seed seed(shop.db());
  seed.member({.card = "V001", .balance = 100});
  seed.order({.card = "V001", .lines = {{.item = "剪发"}}});
  seed.order({.name = "散客甲", .paid = false, .lines = {{.item = "洗发"}, {.item = "烫发"}}});
  seed.order({.name = "散客乙", .paid = false, .lines = {{.item = "洗发", .cancelled = true}}});
  seed.countCard({.card = "C001", .name = "赵六", .balance = 10});
  seed.order({.card = "C001", .lines = {{.item = "剪发", .price = 3}}});
  seed.member({.card = "V002", .name = "王五", .balance = 10, .date = kLastMonth});
  seed.order({.card = "V002", .lines = {{.item = "烫发"}}});  // 50 on a card of 10: 40 in cash
  seed.order({.name = "散客丙", .lines = {{.item = "洗发"}}, .date = kLastMonth});
  seed.goods({.date = kLastMonth});
  seed.goodsSale({.lines = {{.quantity = 2}}});
  seed.goodsSale({.date = kLastMonth});
}

Tyewuyilan* openOverview(MainWindowFixture& f) {
  EXPECT_TRUE(f.clickItem("N28"));
  return f.child<Tyewuyilan>();
}

}  // namespace

TEST(BusinessOverview, OpensOnTodayWithCancelledLinesCountedAndEachChargeOnItsTab) {
  MainWindowFixture f;
  f.dialogs().setStrict(true);
  businessOfTwoMonths(f.shop);
  Tyewuyilan* w = openOverview(f);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->parentWidget()->windowTitle(), QStringLiteral("业务一览"));
  DataGrid* lines = w->lines();
  EXPECT_EQ(lines->rowCount(), 6);
  EXPECT_EQ(lines->footerText("数量"), "6");
  EXPECT_EQ(lines->footerText("总价格"), "135");  // 25 + 5 + 50 + 5 (cancelled) + 0 + 50
  EXPECT_EQ(lines->footerText("总次数"), "3");
  const int count = findRow(lines, "会员卡号", "C001");
  EXPECT_EQ(gridText(lines, count, "总价格"), "0");
  EXPECT_EQ(gridText(lines, count, "总次数"), "3");
  // The top-up taken in cash is a later charge; the count card's issue a new card's.
  EXPECT_EQ(gridColumn(w->newCards(), "会员卡号"), (QStringList{"V001", "C001"}));
  EXPECT_EQ(gridColumn(w->laterCharges(), "会员卡号"), QStringList{"V002"});
  EXPECT_EQ(w->laterCharges()->footerText("充值金额"), "40");
  EXPECT_EQ(w->newCards()->footerText("时间"), "合计金额");
  EXPECT_EQ(w->laterCharges()->footerText("时间"), "合计金额");
  EXPECT_EQ(w->goods()->rowCount(), 1);
  EXPECT_EQ(w->goods()->footerText("数量"), "2");
  EXPECT_EQ(find<QComboBox>(w, "ComboBox1")->itemText(0), "全部服务项目");
  EXPECT_EQ(find<QComboBox>(w, "ComboBox1")->count(), 4);  // 剪发, 洗发, 烫发
}

TEST(BusinessOverview, PaymentAndItemNarrowTheLinesOnlyAndShowAllIgnoresEveryChoice) {
  MainWindowFixture f;
  businessOfTwoMonths(f.shop);
  Tyewuyilan* w = openOverview(f);
  setDate(find<QDateEdit>(w, "DateTimePicker1"), kLastMonth);
  chooseRadio(find<RadioGroup>(w, "RadioGroup1"), "未付款");
  chooseItem(find<QComboBox>(w, "ComboBox1"), "洗发");
  clickNamed(w, "BitBtn1");
  EXPECT_EQ(gridColumn(w->lines(), "顾客姓名"), (QStringList{"散客甲", "散客乙"}));
  EXPECT_EQ(w->newCards()->rowCount(), 3);
  EXPECT_EQ(w->laterCharges()->rowCount(), 1);
  EXPECT_EQ(w->goods()->rowCount(), 2);

  chooseRadio(find<RadioGroup>(w, "RadioGroup1"), "已付款");
  clickNamed(w, "BitBtn1");
  EXPECT_EQ(gridColumn(w->lines(), "顾客姓名"), QStringList{"散客丙"});

  setDate(find<QDateEdit>(w, "DateTimePicker1"), QDate(2026, 12, 12));
  clickNamed(w, "BitBtn2");
  EXPECT_EQ(w->lines()->rowCount(), 7);
  EXPECT_EQ(w->newCards()->rowCount(), 3);
  EXPECT_EQ(w->goods()->rowCount(), 2);
}

// Only the first entry stands for every item: an emptied box, or the empty entry the list
// offers once, finds the lines without an item (one an older copy left without any), and an
// item typed with blanks around it is compared trimmed.
TEST(BusinessOverview, AnEmptiedItemBoxFindsTheLinesWithoutAnItem) {
  MainWindowFixture f;
  f.dialogs().setStrict(true);
  businessOfTwoMonths(f.shop);
  exec(f.shop.db(), "update 收衣明细 set 服装类型 = null where 顾客姓名 = '散客乙'");
  Tyewuyilan* w = openOverview(f);
  auto* items = find<QComboBox>(w, "ComboBox1");
  EXPECT_EQ(items->count(), 5);
  EXPECT_EQ(items->itemText(1), "");
  struct Case {
    const char* what;
    QString text;
    bool picked;
    QStringList names;
  };
  const Case cases[] = {
      {"the empty entry", "", true, {"散客乙"}},
      {"the box emptied", "", false, {"散客乙"}},
      {"an item with blanks around it", " 烫发 ", false, {"散客甲", "王五"}},
      {"the first entry", "全部服务项目", true, {"张三", "散客甲", "散客甲", "散客乙", "赵六", "王五"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.picked)
      chooseItem(items, c.text);
    else
      setText(items, c.text);
    clickNamed(w, "BitBtn1");
    EXPECT_EQ(gridColumn(w->lines(), "顾客姓名"), c.names);
  }
}

// The lines are painted before the other tabs are read; a tab brought to the front, or
// asked for, is read at once, and none is left unread for long.
TEST(BusinessOverview, TheTabsBehindTheLinesAreReadAfterThemOrWhenShown) {
  MainWindowFixture f;
  businessOfTwoMonths(f.shop);
  Tyewuyilan* w = openOverview(f);
  const auto shownRows = [&](const char* grid) {
    return find<DataGrid>(w, grid)->view()->model()->rowCount();
  };
  EXPECT_EQ(shownRows("DBGridEh1"), 6);
  EXPECT_EQ(shownRows("DBGridEh3"), 0);
  EXPECT_EQ(shownRows("DBGridEh4"), 0);
  find<QTabWidget>(w, "PageControl1")->setCurrentIndex(3);
  EXPECT_EQ(shownRows("DBGridEh4"), 1);
  EXPECT_EQ(shownRows("DBGridEh3"), 0);
  QTRY_COMPARE_WITH_TIMEOUT(shownRows("DBGridEh3"), 2, 2000);
  EXPECT_EQ(shownRows("DBGridEh5"), 1);

  // A new search reads the tab in front at once and the others after it.
  setDate(find<QDateEdit>(w, "DateTimePicker1"), kLastMonth);
  clickNamed(w, "BitBtn1");
  EXPECT_EQ(shownRows("DBGridEh4"), 2);
  EXPECT_EQ(shownRows("DBGridEh3"), 2);
  EXPECT_EQ(w->newCards()->rowCount(), 3);
  QTRY_COMPARE_WITH_TIMEOUT(shownRows("DBGridEh5"), 1, 2000);
}

TEST(BusinessOverview, TheEditChangesTheLineChosenAfterSortingAndNothingElse) {
  MainWindowFixture f;
  f.dialogs().setStrict(true);
  Seed seed(f.shop.db());
  const Order order = seed.order(
      {.name = "李四",
       .phone = "13900000000",
       .lines = {{.item = "剪发", .colour = "黑色", .brand = "甲牌", .remark = "短", .accessory = "发夹"},
                 {.item = "洗发", .remark = "温水"},
                 {.item = "烫发"}}});
  Tyewuyilan* w = openOverview(f);
  DataGrid* lines = w->lines();
  lines->sortBy("总价格", Qt::DescendingOrder);  // 烫发 50, 剪发 25, 洗发 5
  const int cut = findRow(lines, "服装类型", "剪发");
  ASSERT_EQ(cut, 1);
  lines->setCurrentRow(cut);

  QString shownItem, shownRemark;
  f.dialogs().onExec<Twanshan>([&](Twanshan& d) {
    shownItem = find<QLabel>(&d, "Label2")->text();
    shownRemark = find<QPlainTextEdit>(&d, "Memo1")->toPlainText();
    EXPECT_FALSE(find<QComboBox>(&d, "ComboBox1")->isVisible());
    find<QPlainTextEdit>(&d, "Memo1")->setPlainText("  短发，不要太薄 ");
    setText(find<QLineEdit>(&d, "Edit1"), "李四四");
    setText(find<QLineEdit>(&d, "Edit2"), " 13911112222 ");
    clickNamed(&d, "BitBtn1");
  });
  triggerMenuItem(w->menu(0), "完善/修改收件物品(顾客)信息");
  EXPECT_EQ(shownItem, "剪发");
  EXPECT_EQ(shownRemark, "短");
  const auto changed =
      rows(f.shop.db(),
           "select 服装类型, 备注, 顾客姓名, 联系电话, 服装颜色, 品牌, 附件 from 收衣明细 order by rid");
  ASSERT_EQ(changed.size(), 3u);
  const auto line = [&](int i) {
    QStringList cells;
    for (int c = 0; c < changed[i].count(); ++c) cells << changed[i].value(c).toString();
    return cells.join('|');
  };
  EXPECT_EQ(line(0), "剪发|短发，不要太薄|李四四|13911112222|黑色|甲牌|发夹");
  EXPECT_EQ(line(1), "洗发|温水|李四|13900000000|||");
  EXPECT_EQ(line(2), "烫发||李四|13900000000|||");
  EXPECT_EQ(gridText(lines, lines->currentRow(), "联系电话"), "13911112222");
  EXPECT_EQ(order.lineIds.size(), 3u);

  // Leaving with "退出" writes nothing; an empty list opens no dialog.
  f.dialogs().onExec<Twanshan>([&](Twanshan& d) {
    setText(find<QLineEdit>(&d, "Edit1"), "别人");
    clickNamed(&d, "BitBtn2");
  });
  clickNamed(w, "BitBtn4");
  EXPECT_EQ(value(f.shop.db(), "select count(*) from 收衣明细 where 顾客姓名 = '别人'").toInt(), 0);
  chooseItem(find<QComboBox>(w, "ComboBox1"), "洗发");
  chooseRadio(find<RadioGroup>(w, "RadioGroup1"), "未付款");
  clickNamed(w, "BitBtn1");
  ASSERT_EQ(lines->rowCount(), 0);
  f.dialogs().onExec<Twanshan>([&](Twanshan&) { ADD_FAILURE() << "opened on an empty list"; });
  clickNamed(w, "BitBtn4");
}

// The edit of a line that cannot be read (the file held by another program, the line deleted
// meanwhile) is never shown, so the texts of the line edited before never reach another line.
TEST(BusinessOverview, ALineThatCannotBeReadIsNeverShownForEditingNorSaved) {
  MainWindowFixture f;  // not strict: the held file's own error text is not this test's
  Seed seed(f.shop.db());
  seed.order(
      {.name = "李四", .lines = {{.item = "剪发", .colour = "黑色", .brand = "甲牌", .accessory = "发夹"}}});
  seed.order({.name = "王五", .phone = "13811112222", .lines = {{.item = "洗发", .remark = "温水"}}});
  Tyewuyilan* w = openOverview(f);
  DataGrid* lines = w->lines();
  // Line B opened and left.
  w->lines()->setCurrentRow(findRow(lines, "顾客姓名", "王五"));
  f.dialogs().onExec<Twanshan>([&](Twanshan& d) { clickNamed(&d, "BitBtn2"); });
  clickNamed(w, "BitBtn4");
  const auto lineA = [&] {
    return rows(f.shop.db(),
                "select 顾客姓名, 联系电话, 备注, 服装颜色, 品牌, 附件 from 收衣明细 where 顾客姓名 = '李四'")
        .at(0);
  };
  const QSqlRecord before = lineA();
  lines->setCurrentRow(findRow(lines, "顾客姓名", "李四"));
  f.dialogs().onExec<Twanshan>([&](Twanshan& d) {
    ADD_FAILURE() << "shown with " << find<QLineEdit>(&d, "Edit1")->text().toStdString();
    clickNamed(&d, "BitBtn1");
  });
  {
    OtherProgramLock lock(f.shop);
    clickNamed(w, "BitBtn4");
    const auto shown = f.dialogs().takeMessages();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown.front().title, "错误");
  }
  EXPECT_EQ(lineA(), before);
  // Deleted by another window meanwhile: said, and not shown.
  const QVariant rid = lines->value(QStringLiteral("rid"));
  exec(f.shop.db(), "delete from 收衣明细 where rid = ?", {rid});
  clickNamed(w, "BitBtn4");
  expectMessages(f.dialogs(), {"该营业记录已经不存在！"});
  EXPECT_EQ(value(f.shop.db(), "select count(*) from 收衣明细").toInt(), 1);
}

TEST(BusinessOverview, ExportsOfEveryTabAreTheAdministratorsOnly) {
  const QString refused = "只有系统管理员有此权限！请用系统管理员身份登陆后进行操作！";
  {
    MainWindowFixture f(QStringLiteral("0002"));
    Tyewuyilan* w = openOverview(f);
    triggerMenuItem(w->menu(0), "EXCEL1");
    triggerMenuItem(w->menu(1), "EXCEL2");
    triggerMenuItem(w->menu(2), "MenuItem2");
    emit w->goods()->doubleClicked();
    expectMessages(f.dialogs(), {refused, refused, refused, refused});
    EXPECT_EQ(f.dialogs().lastInitialName, QString());
  }
  MainWindowFixture f;
  businessOfTwoMonths(f.shop);
  Tyewuyilan* w = openOverview(f);
  f.dialogs().answerFile(std::nullopt);
  emit w->goods()->doubleClicked();
  EXPECT_EQ(f.dialogs().lastInitialName, "商品销售业务一览");
}
