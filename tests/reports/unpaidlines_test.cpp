// The consumption history, the cancellations and the business overview draw an unpaid line
// (付款情况 "未付款") in red and the others in the grid's own colour; the unpaid statistics,
// the salesperson's line details and the commission details colour no line.
#include <gtest/gtest.h>

#include <QAbstractItemModel>
#include <QBrush>
#include <QTableView>

#include "core/sql.h"
#include "platform/datagrid.h"
#include "platform/filter.h"
#include "reports/chedanlishifrm.h"
#include "reports/danlishifrm.h"
#include "reports/results.h"
#include "reports/tichengtongjifrm.h"
#include "reports/weifutongjifrm.h"
#include "reports/yewuyilanfrm.h"
#include "reports/yijimingxifrm.h"
#include "support/drivers.h"
#include "support/mainwindowfixture.h"
#include "support/seed.h"

using namespace yl;
using namespace yl::test;
using namespace yl::seed;

namespace {

// Each row's colour against its payment; `unpaid` and `paid` are how many rows of each the
// grid must hold.
void expectUnpaidInRed(const char* window, const DataGrid* grid, int unpaid, int paid) {
  SCOPED_TRACE(window);
  ASSERT_NE(grid, nullptr);
  const QAbstractItemModel* shown = grid->view()->model();
  int red = 0, plain = 0;
  for (int r = 0; r < grid->rowCount(); ++r) {
    const QVariant colour = shown->index(r, 0).data(Qt::ForegroundRole);
    if (grid->text(r, QStringLiteral("付款情况")) == QStringLiteral("未付款")) {
      EXPECT_EQ(colour.value<QBrush>().color(), QColor(Qt::red)) << "row " << r;
      ++red;
    } else {
      EXPECT_FALSE(colour.isValid()) << "row " << r;
      ++plain;
    }
  }
  EXPECT_EQ(red, unpaid);
  EXPECT_EQ(plain, paid);
}

// No row of the grid takes a colour of its own.
void expectNoColour(const char* window, const DataGrid* grid, int rows) {
  SCOPED_TRACE(window);
  ASSERT_NE(grid, nullptr);
  EXPECT_EQ(grid->rowCount(), rows);
  const QAbstractItemModel* shown = grid->view()->model();
  for (int r = 0; r < grid->rowCount(); ++r)
    for (int c = 0; c < shown->columnCount(); ++c)
      EXPECT_FALSE(shown->index(r, c).data(Qt::ForegroundRole).isValid()) << "row " << r << " column " << c;
}

template <class W>
void withDialog(MainWindowFixture& f, const std::function<void(W&)>& look) {
  f.dialogs().whileShown<W>([&] { f.shop.app().dialogs().exec(f.shop.app().form<W>()); }, look);
}

}  // namespace

TEST(UnpaidLines, AreRedOnlyInTheListsThatColourThem) {
  MainWindowFixture f;
  Seed seed(f.shop.db());
  seed.order({.name = "李四", .paid = false, .lines = {{.item = "烫发"}}});
  seed.order({.name = "王五", .lines = {{.item = "洗发"}}});
  seed.order({.name = "赵六", .paid = false, .lines = {{.item = "剪发", .cancelled = true}}});
  seed.order({.name = "钱七", .lines = {{.item = "焗油", .cancelled = true}}});

  ASSERT_TRUE(f.clickItem("N23"));
  expectUnpaidInRed("消费记录", f.child<Tdanlishi>()->grid(), 1, 1);
  ASSERT_TRUE(f.clickItem("N24"));
  expectUnpaidInRed("撤单记录", f.child<Tchedanlishi>()->grid(), 1, 1);
  ASSERT_TRUE(f.clickItem("N28"));
  expectUnpaidInRed("业务一览", find<DataGrid>(f.child<Tyewuyilan>(), "DBGridEh1"), 2, 2);
  withDialog<Tweifutongji>(f, [](Tweifutongji& w) { expectNoColour("未付款统计", w.grid(), 2); });
  withDialog<Ttichengtongji>(f, [](Ttichengtongji& w) { expectNoColour("提成明细", w.DBGridEh3, 2); });
  Tshouhuomingxi detail(f.shop.app(), resultLines(QueryFilter()));
  bool shown = false;
  f.dialogs().onExec<Tshouhuomingxi>([&](Tshouhuomingxi& w) {
    shown = true;
    expectNoColour("营业业绩明细", w.DBGridEh1, 2);
  });
  f.shop.app().dialogs().exec(detail);
  EXPECT_TRUE(shown);
}
