/*
 * Exercises CheckListView, a table widget filled from an SQL query that keeps a tick on each row,
 * a "选中N行" count label and a checkedChanged signal. The tests cover sorting by field or by a real
 * heading click, with an optional caller comparison, and row and text colours. They also cover
 * column widths and the tick-all switch kept in the shop settings, reading values exactly as the
 * driver returns them, in-place edits, and incremental loading. The fixtures ListShop and
 * HandOutList build small tables in a Shop database and declare the columns before each load.
 */
#include "platform/checklistview.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QTableView>
#include <QTest>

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
  // Each column is given as field, heading and width. The 余额 heading is left empty and the test
  // then expects "余额", so an empty heading falls back to the field name. The 欠 field is not a
  // column, yet value() still reads it.
  void load(CheckListView& v) {
    v.setColumns(
        {{QStringLiteral("卡号"), QStringLiteral("卡号"), 80}, {QStringLiteral("余额"), QString(), 60}});
    v.load(shop.db(), QStringLiteral("select * from t order by \"卡号\""));
  }
  // Collects the card of each row in the order currently shown.
  QStringList cards(const CheckListView& v) {
    QStringList out;
    for (int r = 0; r < v.rowCount(); ++r) out << v.value(r, QStringLiteral("卡号")).toString();
    return out;
  }
  Shop shop;
};

// The tick-all switch defaults to "是". Widths of columns without a key of their own are kept under
// the 测试列宽 family.
const keys::SettingKey kTickAll{"测试全选", "是"};
constexpr keys::Family kWidths{"测试列宽"};

// A real mouse click on a column heading, as the operator gives it.
void clickHeading(CheckListView& v, int section) {
  QHeaderView* header = v.view()->horizontalHeader();
  // A hidden view has no laid-out header, so section positions would mean nothing. The view is
  // therefore shown once at 400 by 200 and events are processed before the click.
  if (!v.isVisible()) {
    v.resize(400, 200);
    v.show();
    QApplication::processEvents();
  }
  // The click lands at the middle of the section's width and the header's height.
  const int x = header->sectionViewportPosition(section) + header->sectionSize(section) / 2;
  QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(x, header->height() / 2));
}

}  // namespace

TEST(CheckListView, RowsCarryTicksThroughSortingAndTheCountFollows) {
  ListShop s;
  CheckListView v;
  s.load(v);
  EXPECT_EQ(v.rowCount(), 3);
  // Rows are expected to be 20 pixels high.
  EXPECT_EQ(v.view()->verticalHeader()->defaultSectionSize(), 20);
  EXPECT_EQ(v.view()->model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("余额"));
  // The real value 100 is displayed as "100", not "100.0".
  EXPECT_EQ(v.view()->model()->index(1, 1).data().toString(), "100");
  EXPECT_EQ(v.checkedCount(), 0);
  v.setChecked(0, true);  // A
  EXPECT_EQ(v.countLabel()->text(), QStringLiteral("选中1行"));
  // Numbers sort as numbers; the tick stays with its row.
  v.sortBy(QStringLiteral("余额"), Qt::DescendingOrder);
  // Sorting by balance, descending as numbers, gives B 100, C 20, A 9. The tick set on A at row 0
  // moves with it to row 2.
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
  // Clicking a title sorts ascending, every time it is clicked.
  v.setSortComparison(nullptr);
  // Section 0 sorts by card. Section 1 sorts by balance as numbers: 9, 20, 100 gives A, C, B. A
  // second click on the same heading does not reverse the order.
  for (const auto& [section, cards] : std::vector<std::pair<int, QStringList>>{
           {0, {"A", "B", "C"}}, {0, {"A", "B", "C"}}, {1, {"A", "C", "B"}}, {1, {"A", "C", "B"}}}) {
    SCOPED_TRACE(section);
    clickHeading(v, section);
    EXPECT_EQ(s.cards(v), cards);
  }
  // The owner colours rows.
  v.setRowColour([&v](int r) {
    return v.value(r, QStringLiteral("欠")).toString() == QStringLiteral("是") ? QColor(Qt::red) : QColor();
  });
  EXPECT_EQ(v.view()->model()->index(2, 0).data(Qt::BackgroundRole).value<QColor>(), QColor(Qt::red));
  EXPECT_FALSE(v.view()->model()->index(0, 0).data(Qt::BackgroundRole).isValid());
}

// A window sums its ticked rows each time the count is announced (thousands of rows in the
// settlement list): ticking all or none announces it once, also on an empty list.
TEST(CheckListView, TickingAllOrNoneAnnouncesTheCountOnce) {
  ListShop s;
  CheckListView v;
  QSignalSpy counts(&v, &CheckListView::checkedChanged);
  // The first pass runs on the loaded list and the second after clear(). Both ticking all and
  // ticking none must emit exactly one signal, carrying 3 when all are ticked on the loaded list
  // and 0 otherwise, including tick-all on the empty list.
  for (const bool loaded : {true, false}) {
    SCOPED_TRACE(loaded);
    if (loaded)
      s.load(v);
    else
      v.clear();
    for (const bool on : {true, false}) {
      counts.clear();
      v.setAllChecked(on);
      ASSERT_EQ(counts.size(), 1);
      EXPECT_EQ(counts.front().front().toInt(), on && loaded ? 3 : 0);
    }
  }
}

TEST(CheckListView, TickAllSwitchAndColumnWidthsAreKeptInTheSettings) {
  ListShop s;
  {
    CheckListView v;
    v.keepSettings(&s.shop.app(), kWidths, kTickAll);
    s.load(v);
    v.applySelectAll();  // default "是"
    EXPECT_EQ(v.checkedCount(), 3);
    EXPECT_TRUE(v.selectAllBox()->isChecked());
    // Unticking the switch unticks every row and stores "否" under the switch's key.
    setChecked(v.selectAllBox(), false);
    EXPECT_EQ(v.checkedCount(), 0);
    EXPECT_EQ(s.shop.setting(QString::fromUtf8(kTickAll.name)), QStringLiteral("否"));
    // Only column 1 is resized. The next view must restore 133 for it while column 0 keeps its
    // declared 80.
    v.view()->horizontalHeader()->resizeSection(1, 133);
  }
  CheckListView v;
  s.load(v);
  v.keepSettings(&s.shop.app(), kWidths, kTickAll);
  v.applySelectAll();
  EXPECT_EQ(v.checkedCount(), 0);
  EXPECT_FALSE(v.selectAllBox()->isChecked());
  EXPECT_EQ(v.view()->columnWidth(1), 133);
  EXPECT_EQ(v.view()->columnWidth(0), 80);
}

// The hand-out list: widths under keys of their own with hidden columns, red text for
// unpaid rows, text sorting, cells edited in place.
namespace {

struct HandOutList {
  HandOutList() {
    exec(shop.db(),
         QStringLiteral("create table h (\"id\" integer, \"付款情况\" text, \"数量\" real, \"照片\" text)"));
    exec(shop.db(), QStringLiteral("insert into h values (1, '未付款', 2, 'p1'), (2, '已付款', 10, ''), "
                                   "(3, '未付款', 9, '')"));
    // A fourth entry gives a column its own width key, which the next test stores under L0 and L1.
    // A fifth entry of true hides the column.
    v.setColumns(
        {{QStringLiteral("id"), QStringLiteral("编号"), 40, keys::HandOutColumnWidth.at(0)},
         {QStringLiteral("付款情况"), QStringLiteral("付款情况"), 60, keys::HandOutColumnWidth.at(1)},
         {QStringLiteral("照片"), QStringLiteral("照片"), 0, std::nullopt, true},
         {QStringLiteral("数量"), QStringLiteral("数量"), 40}});
    v.setTextColour([this](int r) {
      return v.text(r, QStringLiteral("付款情况")) == QStringLiteral("未付款") ? QColor(Qt::red)
                                                                               : QColor(Qt::blue);
    });
    // Every column compares as text, ignoring case, on the field of the heading clicked. This
    // means 数量 sorts "10", "2", "9".
    v.setSortComparison([this](int a, int b, const QString& f) {
      return v.text(a, f).compare(v.text(b, f), Qt::CaseInsensitive) < 0;
    });
  }
  void load() { v.load(shop.db(), QStringLiteral("select * from h order by id")); }
  QStringList column(const QString& field) const {
    QStringList out;
    for (int r = 0; r < v.rowCount(); ++r) out << v.text(r, field);
    return out;
  }
  Shop shop;
  CheckListView v;
};

}  // namespace

TEST(CheckListView, HandOutColumnsKeepTheirOwnKeysAndHiddenOnesStayHidden) {
  HandOutList h;
  // L1's 99 is applied to 付款情况, while L0's "abc" leaves id at its declared 40.
  h.shop.setting(QStringLiteral("L1"), QStringLiteral("99"));
  h.shop.setting(QStringLiteral("L0"), QStringLiteral("abc"));  // not a number: the default holds
  // With no width family and no tick-all key, only columns that have a key of their own keep their
  // widths.
  h.v.keepSettings(&h.shop.app(), std::nullopt, std::nullopt);
  h.load();
  EXPECT_EQ(h.v.columnWidth(QStringLiteral("id")), 40);
  EXPECT_EQ(h.v.columnWidth(QStringLiteral("付款情况")), 99);
  EXPECT_EQ(h.v.columnWidth(QStringLiteral("照片")), 0);
  EXPECT_TRUE(h.v.view()->isColumnHidden(2));
  EXPECT_FALSE(h.v.widthKey(2));
  EXPECT_FALSE(h.v.widthKey(3));                         // no family, no key of its own
  EXPECT_EQ(h.v.text(0, QStringLiteral("照片")), "p1");  // hidden, still read
  // Resizing id writes "55" under L0. Resizing 数量, which has no key, must write nothing.
  h.v.view()->horizontalHeader()->resizeSection(0, 55);
  h.v.view()->horizontalHeader()->resizeSection(3, 77);
  EXPECT_EQ(h.shop.setting(QStringLiteral("L0")), "55");
  EXPECT_FALSE(h.shop.hasSetting(QStringLiteral("数量")));
}

TEST(CheckListView, UnpaidTextIsRedAndTextSortsWithoutReversing) {
  HandOutList h;
  h.load();
  auto* m = h.v.view()->model();
  EXPECT_EQ(m->index(0, 1).data(Qt::ForegroundRole).value<QColor>(), QColor(Qt::red));
  EXPECT_EQ(m->index(1, 1).data(Qt::ForegroundRole).value<QColor>(), QColor(Qt::blue));
  // Row 1 is id 2. The check at the end shows the tick followed that row through every sort.
  h.v.setChecked(1, true);
  // As text, ascending on every click; the hidden 照片 column takes no place among the headings.
  const struct {
    int section;
    QStringList ids;
  } clicks[] = {{3, {"2", "1", "3"}},
                {3, {"2", "1", "3"}},
                {1, {"2", "1", "3"}},
                {0, {"1", "2", "3"}},
                {1, {"2", "1", "3"}}};
  for (const auto& c : clicks) {
    SCOPED_TRACE(c.section);
    clickHeading(h.v, c.section);
    EXPECT_EQ(h.column(QStringLiteral("id")), c.ids);
  }
  EXPECT_EQ(h.column(QStringLiteral("数量")), QStringList({"10", "2", "9"}));
  EXPECT_EQ(h.v.checkedValues(QStringLiteral("id")), QStringList{"2"});
}

TEST(CheckListView, CellsChangeInPlaceAndClearEmptiesTheList) {
  HandOutList h;
  h.load();
  h.v.setAllChecked(true);
  h.v.setValue(2, QStringLiteral("付款情况"), QStringLiteral("已付款"));
  EXPECT_EQ(h.v.text(2, QStringLiteral("付款情况")), "已付款");
  h.v.setCurrentRow(1);
  EXPECT_EQ(h.v.currentRow(), 1);
  // clear() empties the rows and resets the label to 0, even though every row was ticked.
  h.v.clear();
  EXPECT_EQ(h.v.rowCount(), 0);
  EXPECT_EQ(h.v.countLabel()->text(), QStringLiteral("选中0行"));
}

// The list keeps each distinct value of a column once; callers still get every value as the
// database driver hands it over, and an edit after a sort changes the row shown.
TEST(CheckListView, ValuesComeAsTheDriverGivesThemAndEditsFollowTheRowShown) {
  Shop shop;
  exec(shop.db(),
       QStringLiteral("create table v (\"id\" integer, \"名\" text, \"额\" real, \"备\", \"图\" blob)"));
  exec(shop.db(),
       QStringLiteral("insert into v values (3, '张三', 2.5, null, x'00ff'), (1, '', 10.0, 7, null), "
                      "(2, '张三', -0.1, 'x', x''), (4, null, null, 1.25, x'00ff')"));
  // SQLite orders the null name first, so the rows read are ids 4, 1, 2, 3. The 备 column has no
  // declared type, so it yields an integer, text, a real and a null.
  const QString sql = QStringLiteral("select * from v order by \"名\", id");
  CheckListView v;
  v.setColumns(
      {{QStringLiteral("名"), QStringLiteral("名"), 60}, {QStringLiteral("额"), QStringLiteral("额"), 60}});
  v.load(shop.db(), sql);
  QSqlQuery q = query(shop.db(), sql);
  int r = 0;
  for (; q.next(); ++r)
    for (const QString f : {"id", "名", "额", "备", "图"}) {
      SCOPED_TRACE(QStringLiteral("row %1 %2").arg(r).arg(f).toStdString());
      // Each value must match the direct query in type, nullness and value, blobs included.
      const QVariant want = q.value(f), got = v.value(r, f);
      EXPECT_EQ(got.typeId(), want.typeId());
      EXPECT_EQ(got.isNull(), want.isNull());
      EXPECT_EQ(got, want);
    }
  EXPECT_EQ(r, v.rowCount());
  EXPECT_EQ(v.text(0, QStringLiteral("额")), "");  // null
  EXPECT_EQ(v.text(2, QStringLiteral("额")), "-0.1");
  EXPECT_EQ(v.text(3, QStringLiteral("额")), "2.5");
  EXPECT_EQ(v.view()->model()->index(1, 1).data().toString(), "10");
  // An unknown field gives an invalid QVariant rather than an empty string.
  EXPECT_FALSE(v.value(0, QStringLiteral("无此列")).isValid());
  // sorted by id, highest first, then the row shown second (id 3) edited
  v.sortBy(QStringLiteral("id"), Qt::DescendingOrder);
  v.setValue(1, QStringLiteral("名"), QStringLiteral("李四"));
  QStringList names;
  for (int i = 0; i < v.rowCount(); ++i) names << v.text(i, QStringLiteral("名"));
  EXPECT_EQ(names, QStringList({"", "李四", "张三", ""}));
  EXPECT_EQ(v.view()->model()->index(1, 0).data().toString(), "李四");
  // Ascending by id puts id 3 at row 2, which shows the edit stayed with the row, not the
  // position.
  v.sortBy(QStringLiteral("id"));
  EXPECT_EQ(v.value(2, QStringLiteral("名")).toString(), "李四");
}

TEST(CheckListView, AnIncrementalLoadShowsTheFirstRowsAndTicksTheRestAsTheyCome) {
  Shop shop;
  exec(shop.db(), QStringLiteral("create table n (\"k\" integer)"));
  exec(shop.db(),
       QStringLiteral("with recursive c(x) as (select 1 union all select x + 1 from c where x < 1200) "
                      "insert into n select x from c"));
  CheckListView v;
  v.setColumns({{QStringLiteral("k"), QStringLiteral("k"), 60}});
  v.setIncremental(true);
  // In incremental mode load returns before all 1200 rows are read, so rowCount is still short.
  v.load(shop.db(), QStringLiteral("select * from n order by k"));
  EXPECT_TRUE(v.isLoading());
  EXPECT_LT(v.rowCount(), 1200);
  // Tick-all while loading must also tick the rows that arrive later. The wait allows up to ten
  // seconds for loading to finish.
  v.setAllChecked(true);
  QTRY_VERIFY_WITH_TIMEOUT(!v.isLoading(), 10000);
  EXPECT_EQ(v.rowCount(), 1200);
  EXPECT_EQ(v.checkedCount(), 1200);
  EXPECT_EQ(v.countLabel()->text(), QStringLiteral("选中1200行"));
  // a new load drops what the last one had not read yet
  v.load(shop.db(), QStringLiteral("select * from n order by k desc"));
  // clear() stops the load that has just been started.
  v.clear();
  EXPECT_FALSE(v.isLoading());
  v.load(shop.db(), QStringLiteral("select * from n order by k desc"));
  // Once every row is read, the ascending sort puts k = 1 first, even though the query ran
  // descending.
  v.sortBy(QStringLiteral("k"));  // sorting reads every row first
  EXPECT_EQ(v.rowCount(), 1200);
  EXPECT_EQ(v.value(0, QStringLiteral("k")).toInt(), 1);
}
