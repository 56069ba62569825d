#include "platform/checklistview.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QHeaderView>
#include <QMenu>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>

#include "gridfixture.h"
#include "support/drivers.h"

using namespace yl;
using namespace yl::test;

namespace {

const QString kSelect = QStringLiteral("select * from 收衣明细 where 收衣日期 = ? order by rid");

struct ShownList {
  Shop shop;
  QCheckBox box;
  CheckListView list;
  ShownList() {
    list.setColumns({
        CheckColumn(QStringLiteral("流水号"), QStringLiteral("单号"), 80),
        CheckColumn(QStringLiteral("顾客姓名"), QStringLiteral("姓名"), 60),
        CheckColumn(QStringLiteral("付款情况"), QStringLiteral("付款情况"), 60),
        CheckColumn(QStringLiteral("备注"), QStringLiteral("备注"), 0).hidden(),
        CheckColumn(QStringLiteral("数量"), QStringLiteral("数量"), 40).unkept(),
        CheckColumn(QStringLiteral("总价格"), QStringLiteral("总价格"), 90),
    });
    list.setWidthKeys(shop.app().settings(), QStringLiteral("L"));
    list.setTickAllBox(&box, shop.app().settings(), keys::HandOutSelectAll);
    list.resize(700, 300);
    list.show();
    addLines(shop, {{"S1", "张三", "未付款", 2, 30, "破损"},
                    {"S2", "李四", "已付款", 10, 25.5},
                    {"S3", "王五", "未付款", 9, 8}});
  }
  QStringList shown(const QString& field) const {
    QStringList out;
    for (int r = 0; r < list.rowCount(); ++r) out << list.text(r, field);
    return out;
  }
};

TEST(CheckListView, LoadsBoundRowsAsTextAndTicksByTheSwitch) {
  ShownList f;
  EXPECT_EQ(f.list.load(f.shop.db(), kSelect, {QStringLiteral("2026-12-12")}), 3);
  EXPECT_EQ(f.shown("流水号"), (QStringList{"S1", "S2", "S3"}));
  EXPECT_EQ(f.shown("总价格"), (QStringList{"30", "25.5", "8"}));
  EXPECT_EQ(f.list.text(0, "备注"), "破损");  // hidden columns still read
  // 全选 defaults to "是": every row ticked after a load, and the box checked
  EXPECT_EQ(f.list.tickedCountText(), "选中3行");
  EXPECT_TRUE(f.box.isChecked());

  f.shop.app().settings().write(keys::HandOutSelectAll, "否");
  f.list.load(f.shop.db(), kSelect, {QStringLiteral("2026-12-12")});
  EXPECT_EQ(f.list.tickedCountText(), "选中0行");
  EXPECT_FALSE(f.box.isChecked());

  // a click on the box ticks all and remembers it
  QSignalSpy ticks(&f.list, &CheckListView::ticksChanged);
  f.box.click();
  EXPECT_EQ(f.list.tickedCount(), 3);
  EXPECT_EQ(f.shop.app().settings().read(keys::HandOutSelectAll), "是");
  f.box.click();
  EXPECT_EQ(f.list.tickedCount(), 0);
  EXPECT_EQ(f.shop.app().settings().read(keys::HandOutSelectAll), "否");
  EXPECT_EQ(ticks.count(), 2);
}

TEST(CheckListView, AFailingSelectKeepsTheRowsShown) {
  ShownList f;
  f.list.load(f.shop.db(), kSelect, {QStringLiteral("2026-12-12")});
  EXPECT_THROW(f.list.load(f.shop.db(), "select * from 没有这个表"), DbError);
  EXPECT_EQ(f.list.rowCount(), 3);
}

TEST(CheckListView, TicksFollowTheirRowsThroughSortingAndClicks) {
  ShownList f;
  f.shop.app().settings().write(keys::HandOutSelectAll, "否");
  f.list.load(f.shop.db(), kSelect, {QStringLiteral("2026-12-12")});
  // a click on the check box of the second row ticks it
  QTableView* v = f.list.view();
  const QRect cell = v->visualRect(v->model()->index(1, 0));
  QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, QPoint(cell.left() + 10, cell.center().y()));
  EXPECT_EQ(f.list.tickedValues("流水号"), QStringList{"S2"});

  // sorting compares text, so 10 goes before 2 and 9; the tick moves with S2
  f.list.sortBy("数量");
  EXPECT_EQ(f.shown("数量"), (QStringList{"10", "2", "9"}));
  EXPECT_TRUE(f.list.isTicked(0));
  EXPECT_EQ(f.list.tickedValues("流水号"), QStringList{"S2"});

  // a heading click sorts with the caller's comparison
  f.list.setSortComparison([](const QString& a, const QString& b, const QString&) { return a > b; });
  QHeaderView* h = v->horizontalHeader();
  QTest::mouseClick(h->viewport(), Qt::LeftButton, {},
                    QPoint(h->sectionViewportPosition(0) + 5, h->height() / 2));
  EXPECT_EQ(f.shown("流水号"), (QStringList{"S3", "S2", "S1"}));
}

TEST(CheckListView, UnpaidRowsAreRedOnTwentyPixelRows) {
  ShownList f;
  f.list.load(f.shop.db(), kSelect, {QStringLiteral("2026-12-12")});
  auto* m = f.list.view()->model();
  EXPECT_EQ(m->index(0, 1).data(Qt::ForegroundRole).value<QColor>(), QColor(Qt::red));
  EXPECT_EQ(m->index(1, 1).data(Qt::ForegroundRole).value<QColor>(), QColor(Qt::blue));
  EXPECT_EQ(f.list.view()->rowHeight(0), 20);
}

TEST(CheckListView, KeepsWidthsOfKeptColumnsOnly) {
  ShownList f;
  f.shop.app().settings().write("L1", "120");
  f.shop.app().settings().write("L5", "abc");  // not a number: the default holds
  f.list.restoreWidths();
  EXPECT_EQ(f.list.columnWidth("流水号"), 80);
  EXPECT_EQ(f.list.columnWidth("顾客姓名"), 120);
  EXPECT_EQ(f.list.columnWidth("总价格"), 90);
  EXPECT_EQ(f.list.columnWidth("备注"), 0);
  EXPECT_EQ(f.list.widthKey(3), "");  // hidden
  EXPECT_EQ(f.list.widthKey(4), "");  // shown, not kept

  f.list.setColumnWidth("流水号", 99);
  f.list.setColumnWidth("数量", 77);
  f.list.saveWidths();
  const Settings s = f.shop.app().settings();
  EXPECT_EQ(s.read("L0"), "99");
  EXPECT_EQ(s.read("L5"), "90");
  EXPECT_FALSE(s.contains("L3"));
  EXPECT_FALSE(s.contains("L4"));
}

TEST(CheckListView, EditsCellsInPlaceAndClears) {
  ShownList f;
  f.list.load(f.shop.db(), kSelect, {QStringLiteral("2026-12-12")});
  f.list.setText(2, "顾客姓名", "赵六");
  EXPECT_EQ(f.list.text(2, "顾客姓名"), "赵六");
  f.list.clear();
  EXPECT_EQ(f.list.rowCount(), 0);
  EXPECT_EQ(f.list.tickedCountText(), "选中0行");
  EXPECT_FALSE(f.box.isChecked());
}

}  // namespace
