#include "platform/checklistview.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QTableView>

#include "core/settingkeys.h"
#include "support/drivers.h"
#include "support/shop.h"

using namespace yl;
using namespace yl::test;

namespace {

// Three customers with numbers that sort differently as text and as numbers.
struct ListShop {
  ListShop() {
    exec(shop.db(), QStringLiteral("create table t (\"卡号\" text, \"余额\" real, \"欠\" text)"));
    exec(shop.db(), QStringLiteral("insert into t values ('A', 9, '否'), ('B', 100, '是'), ('C', 20, '否')"));
  }
  void load(CheckListView& v) {
    v.setColumns(
        {{QStringLiteral("卡号"), QStringLiteral("卡号"), 80}, {QStringLiteral("余额"), QString(), 60}});
    v.load(shop.db(), QStringLiteral("select * from t order by \"卡号\""));
  }
  QStringList cards(const CheckListView& v) {
    QStringList out;
    for (int r = 0; r < v.rowCount(); ++r) out << v.value(r, QStringLiteral("卡号")).toString();
    return out;
  }
  Shop shop;
};

const keys::SettingKey kTickAll{"测试全选", "是"};

}  // namespace

TEST(CheckListView, RowsCarryTicksThroughSortingAndTheCountFollows) {
  ListShop s;
  CheckListView v;
  s.load(v);
  EXPECT_EQ(v.rowCount(), 3);
  EXPECT_EQ(v.view()->verticalHeader()->defaultSectionSize(), 20);
  EXPECT_EQ(v.view()->model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("余额"));
  EXPECT_EQ(v.view()->model()->index(1, 1).data().toString(), "100");
  EXPECT_EQ(v.checkedCount(), 0);
  v.setChecked(0, true);  // A
  EXPECT_EQ(v.countLabel()->text(), QStringLiteral("选中1行"));
  // Numbers sort as numbers; the tick stays with its row.
  v.sortBy(QStringLiteral("余额"), Qt::DescendingOrder);
  EXPECT_EQ(s.cards(v), QStringList({"B", "C", "A"}));
  EXPECT_TRUE(v.isChecked(2));
  EXPECT_FALSE(v.isChecked(0));
  // A caller's own order: unpaid first, then by card.
  v.setSortComparison([&v](int a, int b, const QString&) {
    const auto key = [&v](int r) {
      return std::make_pair(v.value(r, QStringLiteral("欠")).toString() != QStringLiteral("是"),
                            v.value(r, QStringLiteral("卡号")).toString());
    };
    return key(a) < key(b);
  });
  v.sortBy(QStringLiteral("卡号"));
  EXPECT_EQ(s.cards(v), QStringList({"B", "A", "C"}));
  // Clicking a title sorts too; clicking it again reverses.
  v.setSortComparison(nullptr);
  QHeaderView* header = v.view()->horizontalHeader();
  emit header->sectionClicked(0);
  EXPECT_EQ(s.cards(v), QStringList({"A", "B", "C"}));
  emit header->sectionClicked(0);
  EXPECT_EQ(s.cards(v), QStringList({"C", "B", "A"}));
  // The owner colours rows.
  v.setRowColour([&v](int r) {
    return v.value(r, QStringLiteral("欠")).toString() == QStringLiteral("是") ? QColor(Qt::red) : QColor();
  });
  EXPECT_EQ(v.view()->model()->index(1, 0).data(Qt::BackgroundRole).value<QColor>(), QColor(Qt::red));
  EXPECT_FALSE(v.view()->model()->index(0, 0).data(Qt::BackgroundRole).isValid());
}

TEST(CheckListView, TickAllSwitchAndColumnWidthsAreKeptInTheSettings) {
  ListShop s;
  {
    CheckListView v;
    v.keepSettings(&s.shop.app(), QStringLiteral("测试列宽"), kTickAll);
    s.load(v);
    v.applySelectAll();  // default "是"
    EXPECT_EQ(v.checkedCount(), 3);
    EXPECT_TRUE(v.selectAllBox()->isChecked());
    setChecked(v.selectAllBox(), false);
    EXPECT_EQ(v.checkedCount(), 0);
    EXPECT_EQ(s.shop.setting(QString::fromUtf8(kTickAll.name)), QStringLiteral("否"));
    v.view()->horizontalHeader()->resizeSection(1, 133);
  }
  CheckListView v;
  s.load(v);
  v.keepSettings(&s.shop.app(), QStringLiteral("测试列宽"), kTickAll);
  v.applySelectAll();
  EXPECT_EQ(v.checkedCount(), 0);
  EXPECT_FALSE(v.selectAllBox()->isChecked());
  EXPECT_EQ(v.view()->columnWidth(1), 133);
  EXPECT_EQ(v.view()->columnWidth(0), 80);
}
