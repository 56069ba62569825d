// Every list of order lines draws an unpaid line (付款情况 "未付款") in red and the others in
// the grid's own colour, however the window reached its lines.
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

template <class W>
void withDialog(MainWindowFixture& f, const std::function<void(W&)>& look) {
  f.dialogs().whileShown<W>([&] { f.shop.app().dialogs().exec(f.shop.app().form<W>()); }, look);
}

}  // namespace

TEST(UnpaidLines, AreRedInEveryListOfLines) {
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
  withDialog<Tweifutongji>(f, [](Tweifutongji& w) { expectUnpaidInRed("未付款统计", w.grid(), 2, 0); });
  withDialog<Ttichengtongji>(f, [](Ttichengtongji& w) { expectUnpaidInRed("提成统计", w.DBGridEh3, 1, 1); });
  Tshouhuomingxi detail(f.shop.app(), resultLines(QueryFilter()));
  bool shown = false;
  f.dialogs().onExec<Tshouhuomingxi>([&](Tshouhuomingxi& w) {
    shown = true;
    expectUnpaidInRed("营业业绩明细", w.DBGridEh1, 1, 1);
  });
  f.shop.app().dialogs().exec(detail);
  EXPECT_TRUE(shown);
}
