/*
 * Tests QueryFilter, which gathers conditions into one where-clause text that starts with " where
 * ", plus the list of values bound to its "?" marks in order. Each builder call adds one
 * condition, and the calls chain. Two or more conditions are joined with "and", each in
 * parentheses, and a condition over several columns becomes one or-group. The tests check the
 * built text and values directly and confirm that column names are checked even when a condition
 * is left out. They also read the same choices from Qt controls, then run the clause against a
 * Shop database and a DataGrid to show it picks the expected rows.
 */
#include "platform/filter.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <functional>

#include "core/sql.h"
#include "platform/datagrid.h"
#include "support/drivers.h"
#include "support/shop.h"

using namespace yl;
using namespace yl::test;

namespace {

// The two days bound a twelve-day period; several cases pass them reversed to show the earlier day
// is always bound first.
const QDate kFirst(2026, 12, 1);
const QDate kLast(2026, 12, 12);

// One row of the build table: a label for SCOPED_TRACE, a callback that applies builder calls to a
// fresh filter, and the exact where-text and values expected afterwards.
struct BuildCase {
  const char* name;
  std::function<void(QueryFilter&)> build;
  QString where;
  Values values;
};

}  // namespace

// A single plain condition gets no parentheses ("where 会员类型 = ?"), while a lone or-group is still
// wrapped, giving "((a) or (b))". In the "window's own condition" case, the quoted '?' is not
// counted as a marker, so one value is enough.
TEST(QueryFilter, BuildsOneWhereClauseAndItsValues) {
  const std::vector<BuildCase> cases = {
      {"nothing chosen", [](QueryFilter&) {}, "", {}},
      {"period, both days included",
       [](QueryFilter& f) { f.dateRange("日期", kFirst, kLast); },
       " where 日期 between ? and ?",
       {"2026-12-01", "2026-12-12"}},
      {"查询全部日期 drops the period",
       [](QueryFilter& f) { f.dateRange("日期", kFirst, kLast, true); },
       "",
       {}},
      {"a period picked the other way round covers the days between its dates",
       [](QueryFilter& f) { f.dateRange("日期", kLast, kFirst); },
       " where 日期 between ? and ?",
       {"2026-12-01", "2026-12-12"}},
      {"taken in or handed out in the period",
       [](QueryFilter& f) {
         // Each column gets its own between test, so one day is bound four times: two values per
         // column, in column order.
         f.dateRange(QStringList{"收衣日期", "取衣日期"}, kLast, kLast);
       },
       " where ((收衣日期 between ? and ?) or (取衣日期 between ? and ?))",
       {"2026-12-12", "2026-12-12", "2026-12-12", "2026-12-12"}},
      {"the first entry",
       [](QueryFilter& f) { f.pickEntryOrText("会员类型", "查询全部", kAllEntries); },
       "",
       {}},
      {"picked entry, trimmed",
       [](QueryFilter& f) { f.pickEntryOrText("会员类型", " 金卡 ", "全部类型"); },
       " where 会员类型 = ?",
       {"金卡"}},
      {"picked entry, as typed",
       [](QueryFilter& f) { f.pickEntryOrText("会员类型", " 金卡 ", "全部类型", PickText::AsTyped); },
       " where 会员类型 = ?",
       {" 金卡 "}},
      {"an emptied pick list finds what is empty or missing",
       [](QueryFilter& f) { f.pickEntryOrText("支出说明", "  ", kAllEntries); },
       " where coalesce(支出说明, '') = ?",
       {""}},
      {"blanks typed are a text of their own",
       [](QueryFilter& f) { f.pickEntryOrText("会员类型", "  ", "全部类型", PickText::AsTyped); },
       " where 会员类型 = ?",
       {"  "}},
      {"card number or name",
       [](QueryFilter& f) {
         // One picked text is bound once for every column of the or-group.
         f.pickEntryOrText(QStringList{"会员卡号", "会员姓名"}, "张三", "全部顾客");
       },
       " where ((会员卡号 = ?) or (会员姓名 = ?))",
       {"张三", "张三"}},
      {"an empty card number or name",
       [](QueryFilter& f) {
         // An empty text is compared through coalesce, so a NULL column matches as well as an
         // empty string.
         f.pickEntryOrText(QStringList{"会员卡号", "会员姓名"}, "", "全部顾客", PickText::AsTyped);
       },
       " where ((coalesce(会员卡号, '') = ?) or (coalesce(会员姓名, '') = ?))",
       {"", ""}},
      {"several conditions are each in parentheses, the or-group kept whole",
       [](QueryFilter& f) {
         // Values follow the order of the calls: the two days, the goods text twice, the empty
         // description, then the payment method.
         f.dateRange("日期", kFirst, kLast)
             .pickEntryOrText({"商品编号", "商品名称"}, "洗发水", "全部商品名称")
             .pickEntryOrText("支出说明", "", kAllEntries)
             .equals("付款方式", "散客");
       },
       " where (日期 between ? and ?) and ((商品编号 = ?) or (商品名称 = ?)) "
       "and (coalesce(支出说明, '') = ?) and (付款方式 = ?)",
       {"2026-12-01", "2026-12-12", "洗发水", "洗发水", "", "散客"}},
      {"paid by card",
       [](QueryFilter& f) { f.notEquals("付款卡号", "现金"); },
       " where 付款卡号 <> ?",
       {"现金"}},
      {"typed text matches itself, wildcards included",
       [](QueryFilter& f) { f.contains("备注", " 50%_off\\ "); },
       " where 备注 like ? escape '\\'",
       {"%50\\%\\_off\\\\%"}},
      {"part of a serial number, name or phone",
       [](QueryFilter& f) {
         // The text is wrapped in "%" on both sides, and every column carries its own escape
         // clause.
         f.contains(QStringList{"流水号", "顾客姓名", "联系电话"}, "138");
       },
       " where ((流水号 like ? escape '\\') or (顾客姓名 like ? escape '\\') or (联系电话 like ? escape "
       "'\\'))",
       {"%138%", "%138%", "%138%"}},
      {"an empty search box lists everything",
       [](QueryFilter& f) {
         // A blank search text is trimmed to empty and adds no condition, unlike pickEntryOrText,
         // where an empty text matches empty values.
         f.contains({"流水号", "顾客姓名"}, " ");
       },
       "",
       {}},
      {"typed number",
       [](QueryFilter& f) { EXPECT_TRUE(f.compareTyped("金额", Compare::GreaterOrEqual, " 12.5 ")); },
       " where 金额 >= ?",
       {12.5}},
      {"typed text that is no number adds nothing",
       [](QueryFilter& f) { EXPECT_FALSE(f.compareTyped("收衣单号", Compare::Equal, "12a")); },
       "",
       {}},
      {"the window's own condition",
       [](QueryFilter& f) { f.equals("撤单标志", "否").condition("类别 <> ? and 备注 <> '?'", {"充值"}); },
       " where (撤单标志 = ?) and (类别 <> ? and 备注 <> '?')",
       {"否", "充值"}},
      {"numbered column",
       [](QueryFilter& f) { f.compare("\"1\"", Compare::Less, 3); },
       " where \"1\" < ?",
       {3}},
  };
  // Every case starts from a new filter so no condition carries over; isEmpty must be true exactly
  // when the where-text is empty.
  for (const BuildCase& c : cases) {
    SCOPED_TRACE(c.name);
    QueryFilter f;
    c.build(f);
    EXPECT_EQ(f.where(), c.where);
    EXPECT_EQ(f.values(), c.values);
    EXPECT_EQ(f.isEmpty(), c.where.isEmpty());
  }
}

// A bad column name throws std::invalid_argument before anything is appended, so the filter is
// still empty after every rejected call.
TEST(QueryFilter, ColumnNamesMustComeFromTheCode) {
  for (const QString bad :
       {"", "金额; drop table 会员信息", "会员姓名 or 1", "x'", "1abc", "a.b.c", "\"a\"b\"", "a-b"}) {
    SCOPED_TRACE(bad.toStdString());
    QueryFilter f;
    EXPECT_THROW(f.equals(bad, 1), std::invalid_argument);
    EXPECT_THROW(f.contains(bad, "x"), std::invalid_argument);
    // Even a condition left out ("查询全部日期", an empty box) checks its column.
    EXPECT_THROW(f.dateRange(bad, kFirst, kLast, true), std::invalid_argument);
    EXPECT_THROW(f.pickEntryOrText(bad, "查询全部", kAllEntries), std::invalid_argument);
    EXPECT_TRUE(f.isEmpty());
  }
  QueryFilter f;
  // The accepted forms: one dot between table and column, letters followed by digits, and a
  // leading underscore.
  EXPECT_NO_THROW(f.equals("会员信息.会员卡号", 1).equals("备注2", 2).equals("_x", 3));

  // The history's field box offers four columns; nothing else reaches the statement.
  const QStringList offered = {"会员卡号", "会员姓名", "增减原因", "备注"};
  // allowedColumn trims the name and returns it only if it is one of the offered names; anything
  // else throws, so free text from a field box never becomes part of the statement.
  EXPECT_EQ(QueryFilter::allowedColumn(" 会员姓名", offered), "会员姓名");
  EXPECT_THROW(QueryFilter::allowedColumn("会员姓名 like '%' or 1", offered), std::invalid_argument);
  EXPECT_THROW(QueryFilter::allowedColumn("密码", offered), std::invalid_argument);

  // The number of "?" marks must match the number of values given, and a blank condition is
  // refused.
  EXPECT_THROW(f.condition("金额 > ?"), std::invalid_argument);
  EXPECT_THROW(f.condition("金额 > 1", {1}), std::invalid_argument);
  EXPECT_THROW(f.condition(" "), std::invalid_argument);
}

TEST(QueryFilter, ReadsTheWindowsControls) {
  // The start date is later than the end date, so the period must come out reordered.
  QDateEdit from(kLast), to(kFirst);
  QCheckBox all;
  QComboBox goods;
  goods.setEditable(true);
  goods.addItems({"全部商品名称", "洗发水", "护发素"});

  QueryFilter both;
  // With the check box unchecked and the list on its first entry, only the period applies.
  both.dateRange("日期", &from, &to, &all).pickEntryOrText({"商品编号", "商品名称"}, &goods);
  EXPECT_EQ(both.where(), " where 日期 between ? and ?");
  EXPECT_EQ(both.values(), (Values{"2026-12-01", "2026-12-12"}));  // picked the other way round

  // Checking the box drops the period; index 2 picks "护发素", which is bound for both columns.
  all.setChecked(true);
  goods.setCurrentIndex(2);
  QueryFilter picked;
  picked.dateRange("日期", &from, &to, &all).pickEntryOrText({"商品编号", "商品名称"}, &goods);
  EXPECT_EQ(picked.where(), " where ((商品编号 = ?) or (商品名称 = ?))");
  EXPECT_EQ(picked.values(), (Values{"护发素", "护发素"}));

  // A code typed rather than picked is compared trimmed, or as typed where the window says so.
  goods.setEditText(" 6901234 ");
  QueryFilter typed;
  typed.pickEntryOrText({"商品编号"}, &goods);
  // The edit text " 6901234 " is bound trimmed by default, and as typed with PickText::AsTyped.
  EXPECT_EQ(typed.values(), (Values{"6901234"}));
  QueryFilter asTyped;
  asTyped.pickEntryOrText({"商品编号"}, &goods, PickText::AsTyped);
  EXPECT_EQ(asTyped.values(), (Values{" 6901234 "}));

  // Where only the first entry stands for all goods, an emptied box is a text like any other.
  struct EntryOrText {
    QString shown;
    QString where;
    Values values;
  };
  // The match against the first entry happens before trimming. " 全部商品名称" is therefore a real
  // search, yet its value is bound trimmed to "全部商品名称". An empty edit text matches empty or NULL
  // values.
  for (const EntryOrText& c :
       {EntryOrText{"全部商品名称", "", {}},
        EntryOrText{
            " 全部商品名称", " where ((商品编号 = ?) or (商品名称 = ?))", {"全部商品名称", "全部商品名称"}},
        EntryOrText{"", " where ((coalesce(商品编号, '') = ?) or (coalesce(商品名称, '') = ?))", {"", ""}}}) {
    SCOPED_TRACE(c.shown.toStdString());
    goods.setEditText(c.shown);
    QueryFilter f;
    f.pickEntryOrText({"商品编号", "商品名称"}, &goods);
    EXPECT_EQ(f.where(), c.where);
    EXPECT_EQ(f.values(), c.values);
  }

  // Without a date check box the period is in force.
  QueryFilter period;
  // Passing no check box pointer keeps the period in force.
  period.dateRange("日期", &from, &to);
  EXPECT_EQ(period.where(), " where 日期 between ? and ?");
}

// The empty entry of a pick list finds the rows whose column is empty and those holding nothing;
// the list shows the two as one entry after the first.
TEST(QueryFilter, TheEmptyEntryFindsEmptyAndMissingValuesAndIsListedOnce) {
  Shop shop;
  // The four descriptions are: an empty string, NULL, a word, and a single blank.
  exec(shop.db(),
       "insert into 日常支出记录 (支出金额, 提款人, 支出说明) values (1, '张三', ''), (2, '李四', null), "
       "(3, '王五', '房租'), (4, '赵六', ' ')");
  // Runs the filter's clause and values against the table, ordered by rid, and returns the amounts
  // as text.
  const auto amounts = [&](const QueryFilter& f) {
    QStringList out;
    for (const QSqlRecord& r :
         rows(shop.db(), "select 支出金额 from 日常支出记录" + f.where() + " order by rid", f.values()))
      out << r.value(0).toString();
    return out;
  };
  QueryFilter empty;
  // The empty text taken as typed finds both the '' row and the NULL row, amounts 1 and 2.
  empty.pickEntryOrText("支出说明", "", kAllEntries, PickText::AsTyped);
  EXPECT_EQ(amounts(empty), (QStringList{"1", "2"}));
  QueryFilter blank;
  // A single blank taken as typed finds only the ' ' row, not the empty or NULL ones.
  blank.pickEntryOrText("支出说明", " ", kAllEntries, PickText::AsTyped);
  EXPECT_EQ(amounts(blank), QStringList{"4"});

  QComboBox list;
  // The first entry comes first, and the '' and NULL rows of "select distinct" appear as one ""
  // entry; the list is left on index 0.
  fillPickList(&list, kAllEntries, rows(shop.db(), "select distinct 支出说明 from 日常支出记录"));
  QStringList entries;
  for (int i = 0; i < list.count(); ++i) entries << list.itemText(i);
  EXPECT_EQ(entries, (QStringList{kAllEntries, "", "房租", " "}));
  EXPECT_EQ(list.currentIndex(), 0);
}

namespace {

// Points journal rows whose remarks hold the characters LIKE and SQL text treat specially.
struct JournalShop {
  // The six rows hold "%", "_", a backslash, a quote in a name, and one NULL note. Rows 001
  // (11-30) and 005 (12-13) fall just outside kFirst..kLast.
  Shop shop;

  JournalShop() {
    struct Row {
      const char* card;
      const char* name;
      double points;
      const char* reason;
      QVariant note;
      const char* day;
    };
    const Row rows[] = {
        {"001", "O'Brien", 10, "赠送积分", "50%折扣", "2026-11-30"},
        {"002", "张三", 20, "兑换礼品", "500折扣", "2026-12-01"},
        {"003", "李四", 30, "赠送积分", "a_b", "2026-12-05"},
        {"004", "王五", 40, "兑换礼品", "axb", "2026-12-12"},
        {"005", "O'Brien", 50, "赠送积分", "C:\\备份", "2026-12-13"},
        {"006", "赵六", 60, "赠送积分", QVariant(), "2026-12-12"},
    };
    // All six inserts run inside one transaction and are committed together at the end.
    Transaction tx(shop.db());
    for (const Row& r : rows)
      exec(shop.db(),
           "insert into 流水记录 (会员卡号, 会员姓名, 增减积分, 增减原因, 备注, 日期) values (?, ?, ?, ?, ?, "
           "?)",
           {r.card, r.name, r.points, r.reason, r.note, r.day});
    tx.commit();
  }

  // Returns the card numbers the filter selects, sorted so the expected lists are stable.
  QStringList cards(const QueryFilter& f) {
    QStringList out;
    for (const QSqlRecord& r :
         rows(shop.db(), "select 会员卡号 from 流水记录" + f.where() + " order by 会员卡号", f.values()))
      out << r.value(0).toString();
    return out;
  }
  // coalesce makes a filter that matches no rows sum to 0 rather than NULL.
  double points(const QueryFilter& f) {
    return value(shop.db(), "select coalesce(sum(增减积分), 0) from 流水记录" + f.where(), f.values())
        .toDouble();
  }
};

}  // namespace

TEST(QueryFilter, TypedTextIsMatchedLiterallyInTheDatabase) {
  JournalShop j;
  struct Case {
    QString typed;
    QStringList cards;
  };
  // With "%" and "_" escaped, "50%" cannot match "500折扣" and "a_b" cannot match "axb". The empty
  // text adds no condition, so row 006 with a NULL note is listed too.
  const std::vector<Case> cases = {
      {"50%", {"001"}},                                  // not 500折扣
      {"a_b", {"003"}},                                  // not axb
      {"\\", {"005"}},                                   //
      {"%", {"001"}},                                    //
      {"折扣", {"001", "002"}},                          //
      {"", {"001", "002", "003", "004", "005", "006"}},  // empty remarks too
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed.toStdString());
    QueryFilter f;
    f.contains("备注", c.typed);
    EXPECT_EQ(j.cards(f), c.cards);
  }
  // Searched as typed, blanks are part of the text; the empty text still finds every row.
  for (const Case& c : std::vector<Case>{
           {" 折扣", {}}, {"折扣", {"001", "002"}}, {"", {"001", "002", "003", "004", "005", "006"}}}) {
    SCOPED_TRACE(c.typed.toStdString());
    QueryFilter f;
    // No note has a blank before "折扣", so " 折扣" taken as typed finds nothing.
    f.containsAsTyped("备注", c.typed);
    EXPECT_EQ(j.cards(f), c.cards);
  }

  QueryFilter quote;
  // The quote in "O'Brien" travels only as a bound value; both O'Brien rows, 001 and 005, are
  // expected.
  quote.pickEntryOrText("会员姓名", "O'Brien", kAllEntries).contains({"会员姓名", "备注"}, "'b");
  EXPECT_EQ(j.cards(quote), (QStringList{"001", "005"}));

  // A statement may go on after the where-clause without splitting an or-group.
  QueryFilter either;
  // Because the or-group is parenthesised, the appended "and 日期 >= ?" applies to the whole group.
  // "折扣" matches 001 (11-30) and 002 (12-01), and only 002 passes the date test, giving 1 row.
  either.contains({"备注", "会员姓名"}, "折扣");
  Values values = either.values();
  values << "2026-12-01";
  EXPECT_EQ(
      rows(j.shop.db(), "select 会员卡号 from 流水记录" + either.where() + " and 日期 >= ?", values).size(),
      1u);
}

TEST(QueryFilter, TheListAndItsSumsShareOneFilter) {
  JournalShop j;
  QueryFilter f;
  f.dateRange("日期", kFirst, kLast);
  // The rows kept are 002 (12-01), 003, 004 and 006 (12-12); their points 20+30+40+60 sum to 150.
  EXPECT_EQ(j.cards(f), (QStringList{"002", "003", "004", "006"}));  // both ends included

  // The grid runs the list with the same where-clause as the sums under it.
  DataGrid grid;
  grid.load(j.shop.db(), "select * from 流水记录" + f.where() + " order by 日期, 会员卡号", f.values());
  EXPECT_EQ(gridColumn(&grid, "会员卡号"), (QStringList{"002", "003", "004", "006"}));
  EXPECT_DOUBLE_EQ(j.points(f), 150);

  // One sum takes a further condition on a copy; the list's filter stays as it was.
  QueryFilter gifts = f;
  gifts.equals("增减原因", "赠送积分");
  QueryFilter others = f;
  others.notEquals("增减原因", "赠送积分");
  EXPECT_DOUBLE_EQ(j.points(gifts), 90);
  EXPECT_DOUBLE_EQ(j.points(others), 60);
  EXPECT_EQ(f.values().size(), 2);

  QueryFilter all;
  all.dateRange("日期", kFirst, kLast, true);
  // Dropping the period sums all six rows, 10 through 60, to 210; a period with no rows sums to 0.
  EXPECT_DOUBLE_EQ(j.points(all), 210);
  QueryFilter none;
  none.dateRange("日期", QDate(2020, 1, 1), QDate(2020, 1, 2));
  EXPECT_DOUBLE_EQ(j.points(none), 0);
}
