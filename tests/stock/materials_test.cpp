// Materials: the list with its editors and delete, the two journal queries with their
// reversing deletes, and the document numbers of issues.
#include "stock/materials.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>

#include "core/numbers.h"
#include "core/sql.h"
#include "platform/datagrid.h"
#include "platform/filter.h"
#include "stock/documentnumber.h"
#include "stock/goodsqueries.h"
#include "stock/stockhelpers.h"
#include "stock/xinyongliaofrm.h"
#include "stock/xiugaiyongliaofrm.h"
#include "stock/yongliaochaxunfrm.h"
#include "stock/yongliaokucunfrm.h"
#include "stock/zengjiayongliaofrm.h"
#include "support/drivers.h"
#include "support/hostilenumbers.h"
#include "support/seed.h"
#include "support/shop.h"

using namespace yl;
using namespace yl::test;

namespace {

// The refusal shown when a new or edited material would take a name and unit pair that another
// material already has. Its text is compared whole.
const char* const kDuplicate =
    "该用料名称已经存在！如果要对已有用料增加库存数量，请选择用料后点“已有用料增加库存数量”按钮！或者直接在商"
    "品表格里用右键菜单点“已有用料增加库存数量”！";

// Shows a pre-created window modally and runs `operate` while it is up.
template <class T>
void withWindow(Shop& shop, std::function<void(T&)> operate) {
  shop.dialogs().whileShown<T>([&] { shop.app().dialogs().exec(shop.app().form<T>()); }, operate);
}

// One row of 用料管理 as the tests compare it. The defaulted == compares all five fields exactly, the
// doubles included.
struct Stock {
  QString name, unit;
  double cost = 0, quantity = 0;
  QString remark;
  bool operator==(const Stock&) const = default;
};

// Lets gtest print both sides when two Stock vectors differ.
std::ostream& operator<<(std::ostream& o, const Stock& s) {
  return o << s.name.toStdString() << "/" << s.unit.toStdString() << " " << s.cost << " x " << s.quantity
           << " " << s.remark.toStdString();
}

// Reads every material in 编号 order, so the expected vectors list materials in the order they were
// created.
std::vector<Stock> stock(Shop& shop) {
  std::vector<Stock> out;
  for (const auto& r : rows(
           shop.db(), QStringLiteral("select 用料名称, 单位, 进价, 数量, 备注1 from 用料管理 order by 编号")))
    out.push_back({r.value(0).toString(), r.value(1).toString(), r.value(2).toDouble(), r.value(3).toDouble(),
                   r.value(4).toString()});
  return out;
}

// Fills the new-material dialog. The unit goes in as the combo's text and the remark as its edit
// text, and an empty quantity stays empty rather than becoming 0.
void fillNew(Txinyongliao& d, const char* name, const char* unit, const char* cost, const char* quantity,
             const char* remark = "") {
  setText(d.Edit1, u8(name));
  setText(d.ComboBox1, u8(unit));
  setText(d.Edit2, u8(cost));
  setText(d.Edit3, u8(quantity));
  d.ComboBox2->setEditText(u8(remark));
}

}  // namespace

// The next number is one more than the largest stored, zero-padded to ten digits. With 41 and 7
// stored it is 42, not 8.
TEST(MaterialRules, DocumentNumbersFollowTheLargestStoredNumber) {
  struct Case {
    QStringList stored;
    QString next;
  } cases[] = {
      {{}, QStringLiteral("0000000001")},
      {{QStringLiteral("0000000041"), QStringLiteral("0000000007")}, QStringLiteral("0000000042")},
      {{QStringLiteral("0000000099")}, QStringLiteral("0000000100")},
  };
  for (const Case& c : cases) {
    Shop shop;
    for (const QString& n : c.stored)
      exec(shop.db(), QStringLiteral("insert into 用料支出记录 (编号) values (?)"), {n});
    EXPECT_EQ(NextDocumentNumber(shop.db(), QStringLiteral("用料支出记录")), c.next)
        << c.stored.join(',').toStdString();
  }
  // After 9999999999 the next number would need eleven digits, so the call throws instead of
  // wrapping.
  Shop shop;
  exec(shop.db(), QStringLiteral("insert into 用料支出记录 (编号) values ('9999999999')"));
  EXPECT_THROW(NextDocumentNumber(shop.db(), QStringLiteral("用料支出记录")), DbError);
  EXPECT_THROW(NextDocumentNumber(shop.db(), QStringLiteral("会员信息")), DbError);
}

TEST(MaterialRules, AnIssueBooksEveryLineUnderOneNumberAndTwoLinesOfOneMaterialMoveItTwice) {
  Shop shop;
  seed::Seed seed{shop.db()};
  seed.material({.name = u8("染发膏"), .unit = u8("支"), .cost = 15, .quantity = 20});
  seed.material({.name = u8("毛巾"), .unit = u8("条"), .cost = 2.5, .quantity = 10});
  // Four lines: a name padded with blanks, the same material again, 毛巾, and a name no material
  // has.
  const QString number =
      issueMaterials(shop.db(),
                     {{u8(" 染发膏 "), u8("支"), 3, u8(" 一号位 ")},
                      {u8("染发膏"), u8("支"), 2, QString()},
                      {u8("毛巾"), u8("条"), 1.5, QString()},
                      {u8("未知"), u8("个"), 4, QString()}},
                     QDate(2026, 12, 12), QDateTime(QDate(2026, 12, 12), QTime(9, 5, 7)), u8("0002"));
  EXPECT_EQ(number, "0000000001");
  // The padded name still finds 染发膏, so both of its lines lower it: 20 − 3 − 2 = 15. 毛巾 goes 10 −
  // 1.5 = 8.5.
  EXPECT_DOUBLE_EQ(materialQuantity(shop, "染发膏"), 15);
  EXPECT_DOUBLE_EQ(materialQuantity(shop, "毛巾"), 8.5);
  const auto lines = rows(
      shop.db(), QStringLiteral("select 编号, 用料名称, 进价, 数量, 总进价, 日期, 时间, 备注, 备注3, 经手人 "
                                "from 用料支出记录 order by rid"));
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0].value(1).toString(), u8(" 染发膏 "));  // written as the line holds it
  // Totals are quantity times cost: 3 × 15 = 45 here, and 1.5 × 2.5 = 3.75 for 毛巾 below.
  EXPECT_DOUBLE_EQ(lines[0].value(4).toDouble(), 45);
  // 日期 and 时间 are stored zero-padded, while 备注3 holds the entry time with unpadded fields (9:5:7).
  // 经手人 is the operator passed in.
  EXPECT_EQ(lines[0].value(5).toString(), "2026-12-12");
  EXPECT_EQ(lines[0].value(6).toString(), "09:05:07");
  EXPECT_EQ(lines[0].value(7).toString(), u8("一号位"));
  EXPECT_EQ(lines[0].value(8).toString(), "2026-12-12 9:5:7");
  EXPECT_EQ(lines[0].value(9).toString(), "0002");
  EXPECT_DOUBLE_EQ(lines[2].value(4).toDouble(), 3.75);
  EXPECT_DOUBLE_EQ(lines[3].value(2).toDouble(), 0);  // no such material: cost 0, no stock moved
  for (const auto& l : lines) EXPECT_EQ(l.value(0).toString(), number);
  // A second call books under the number after the first.
  EXPECT_EQ(issueMaterials(shop.db(), {{u8("毛巾"), u8("条"), 1, QString()}}, QDate(2026, 12, 12),
                           QDateTime(QDate(2026, 12, 12), QTime(9, 6, 0)), u8("0001")),
            "0000000002");
  // Deleting the line of the name typed with blanks gives the stock back to the material it
  // was taken from; the line of no material goes without moving any.
  const auto rid = [&](int line) {
    // Builds the ShownRow of the nth journal row in rid order, keyed on its rid.
    return ShownRow{
        QStringLiteral("rid"),
        value(shop.db(), QStringLiteral("select rid from 用料支出记录 order by rid limit 1 offset ?"),
              {line}),
        {}};
  };
  const ShownRow padded = rid(0), unknown = rid(3);
  // Deleting the padded line returns true and gives 3 back to 染发膏: 15 + 3 = 18.
  EXPECT_TRUE(deleteMaterialIssueRecord(shop.db(), padded));
  EXPECT_DOUBLE_EQ(materialQuantity(shop, "染发膏"), 18);
  // Deleting the line of no material returns false, yet the row is still removed: five rows less
  // two leaves three.
  EXPECT_FALSE(deleteMaterialIssueRecord(shop.db(), unknown));
  EXPECT_EQ(count(shop, "用料支出记录"), 3);
}

TEST(Materials, ListShowsEveryMaterialByNameWithTheStockValueAndSearchesNameOrUnit) {
  Shop shop;
  seed::Seed seed{shop.db()};
  seed.material({.name = u8("烫发水"), .unit = u8("瓶"), .cost = 12.5, .quantity = 4, .remark = u8("新到")});
  seed.material({.name = u8("染发膏"), .unit = u8("支"), .cost = 15, .quantity = 2});
  seed.material({.name = u8("Gel"), .unit = u8("支"), .cost = 0.1, .quantity = 3});
  // The stock value is the sum of cost × quantity: 12.5 × 4 + 15 × 2 + 0.1 × 3 = 80.3. The 数量
  // footer is 4 + 2 + 3 = 9.
  withWindow<Tyongliaokucun>(shop, [&](Tyongliaokucun& w) {
    EXPECT_EQ(w.windowTitle(), u8("用料库存管理"));
    EXPECT_EQ(w.DBGridEh1->visibleFields(),
              QStringList({u8("用料名称"), u8("单位"), u8("进价"), u8("数量"), u8("备注1")}));
    EXPECT_EQ(w.DBGridEh1->title(u8("备注1")), u8("备注"));
    // Rows come in name order.
    EXPECT_EQ(gridColumn(w.DBGridEh1, u8("用料名称")), QStringList({u8("Gel"), u8("染发膏"), u8("烫发水")}));
    EXPECT_EQ(w.DBGridEh1->footerText(u8("用料名称")), u8("合计"));
    EXPECT_EQ(w.DBGridEh1->footerText(u8("数量")), "9");
    EXPECT_EQ(w.Edit2->text(), "80.3");
    // The search text matches the unit as well. 支 keeps Gel and 染发膏, and the value drops to 15 × 2
    // + 0.1 × 3 = 30.3.
    typeText(w.Edit1, u8("支"));
    EXPECT_EQ(gridColumn(w.DBGridEh1, u8("用料名称")), QStringList({u8("Gel"), u8("染发膏")}));
    EXPECT_EQ(w.Edit2->text(), "30.3");
    // Lower-case gel still finds Gel, so letter case is ignored.
    setText(w.Edit1, u8("gel"));
    EXPECT_EQ(gridColumn(w.DBGridEh1, u8("用料名称")), QStringList({u8("Gel")}));
    // No match leaves an empty grid and a value of 0.
    setText(w.Edit1, u8("无此用料"));
    EXPECT_EQ(w.DBGridEh1->rowCount(), 0);
    EXPECT_EQ(w.Edit2->text(), "0");
    // BitBtn1 clears the search and lists all three materials again.
    click(w.BitBtn1);
    EXPECT_EQ(w.Edit1->text(), "");
    EXPECT_EQ(w.DBGridEh1->rowCount(), 3);
  });
}

TEST(Materials, NewMaterialChecksNameUnitAndPairThenBooksItsFirstStockInAndStaysOpen) {
  Shop shop;
  shop.dialogs().setStrict(true);
  seed::Seed seed{shop.db()};
  // Seeding this material also writes one stock-in journal row, counted below.
  seed.material({.name = u8("Gel"), .unit = u8("支"), .cost = 1, .quantity = 1});
  withWindow<Tyongliaokucun>(shop, [&](Tyongliaokucun& list) {
    shop.dialogs().onExec<Txinyongliao>([&](Txinyongliao& d) {
      EXPECT_EQ(d.windowTitle(), u8("增加新用料"));
      EXPECT_EQ(d.DateTimePicker1->date(), QDate(2026, 12, 12));
      // The unit box offers the units already in use.
      EXPECT_EQ(d.ComboBox1->itemText(0), u8("支"));
      struct Refusal {
        const char *name, *unit, *cost, *text;
      } refusals[] = {
          {"  ", "支", "1", "请填写用料名称！"},
          {"发蜡", " ", "1", "请填写用料单位！"},
          {" gel ", "支", "1", kDuplicate},  // letter case ignored
          {"发蜡", "盒", "1.2.3", "进价“1.2.3”不是有效的数字！"},
          {"发蜡", "盒", "-", "进价“-”不是有效的数字！"},
      };
      // Each refusal keeps the dialog open with its fields as typed, and the next case types over
      // them. The blanks around " gel " are trimmed before the duplicate check.
      for (const Refusal& r : refusals) {
        shop.dialogs().expectError(u8(r.text));
        fillNew(d, r.name, r.unit, r.cost, "5");
        click(d.BitBtn1);
        expectMessages(shop.dialogs(), {u8(r.text)});
      }
      EXPECT_EQ(d.Edit1->text(), u8("发蜡"));  // a refused number keeps the fields
      // No refusal wrote anything: the shop still has only the seeded material and its one journal
      // row.
      EXPECT_EQ(count(shop, "用料管理"), 1);
      EXPECT_EQ(count(shop, "用料入库记录"), 1);

      // Name, unit and remark are padded with blanks and the quantity is left out. They are saved
      // trimmed, and the empty quantity is saved as 0.
      fillNew(d, " 发蜡 ", " 盒 ", "12.5", "", " 供货商甲 ");
      // Enter moves from field to field in this order.
      pressEnter(d.Edit1);
      pressEnter(d.ComboBox1);
      pressEnter(d.Edit2);
      pressEnter(d.Edit3);
      pressEnter(d.ComboBox2);  // the last Enter saves
      // After a save the dialog stays open for the next material, with its fields cleared and the
      // date kept. The list behind it already shows the new material.
      EXPECT_TRUE(d.isVisible());
      EXPECT_EQ(d.Edit1->text(), "");
      EXPECT_EQ(d.ComboBox1->currentText(), "");
      EXPECT_EQ(d.DateTimePicker1->date(), QDate(2026, 12, 12));
      EXPECT_EQ(gridColumn(list.DBGridEh1, u8("用料名称")), QStringList({u8("Gel"), u8("发蜡")}));
      // A pair that differs only in its unit is accepted.
      fillNew(d, "Gel", "瓶", "2", "3");  // the same name with another unit is another material
      click(d.BitBtn1);
    });
    // BitBtn2 opens the new-material dialog, and the handler registered above runs while it is up.
    click(list.BitBtn2);
    // After the dialog closes, the value is 1 × 1 + 12.5 × 0 + 2 × 3 = 7.
    EXPECT_EQ(list.Edit2->text(), "7");
  });
  EXPECT_EQ(stock(shop), (std::vector<Stock>{{u8("Gel"), u8("支"), 1, 1, ""},
                                             {u8("发蜡"), u8("盒"), 12.5, 0, u8("供货商甲")},
                                             {u8("Gel"), u8("瓶"), 2, 3, ""}}));
  const auto journal =
      rows(shop.db(),
           QStringLiteral("select 用料名称, 单位, 进价, 数量, 总进价, 日期, 经手人, 备注 from 用料入库记录 "
                          "where 用料名称 = ? and 单位 = ?"),
           {u8("发蜡"), u8("盒")});
  ASSERT_EQ(journal.size(), 1u);
  // The first stock-in of 发蜡 has quantity 0, so its total is 0. The typed remark also lands in the
  // journal's 备注.
  EXPECT_DOUBLE_EQ(journal[0].value(4).toDouble(), 0);
  EXPECT_EQ(journal[0].value(5).toString(), "2026-12-12");
  // The default shop's operator is recorded as 经手人.
  EXPECT_EQ(journal[0].value(6).toString(), "0001");
  EXPECT_EQ(journal[0].value(7).toString(), u8("供货商甲"));
}

TEST(Materials, StockInActsOnThePickedRowAndReplacesCostAndRemark) {
  Shop shop;
  shop.dialogs().setStrict(true);
  seed::Seed seed{shop.db()};
  seed.material({.name = u8("毛巾"), .unit = u8("条"), .cost = 2, .quantity = 10, .remark = u8("旧")});
  seed.material({.name = u8("染发膏"), .unit = u8("支"), .cost = 15, .quantity = 20});
  withWindow<Tyongliaokucun>(shop, [&](Tyongliaokucun& list) {
    int calls = 0;
    shop.dialogs().onExec<Tzengjiayongliao>([&](Tzengjiayongliao& d) {
      ++calls;
      // The dialog opens on the picked row with name, unit, stock and cost filled, the quantity
      // empty and the group box disabled.
      EXPECT_EQ(d.Edit1->text(), u8("毛巾"));
      EXPECT_EQ(d.Edit2->text(), u8("条"));
      EXPECT_EQ(d.Edit3->text(), "10");
      EXPECT_EQ(d.Edit4->text(), "2");
      EXPECT_EQ(d.Edit5->text(), "");
      EXPECT_FALSE(d.GroupBox1->isEnabled());
      setText(d.Edit4, u8("2.4"));
      d.ComboBox1->setEditText(u8(" 二批 "));
      if (calls == 1) {
        setText(d.Edit5, u8("5"));
        click(d.BitBtn1);
      } else {
        click(d.BitBtn1);  // no quantity: a journal row of 0, cost and remark still replaced
      }
      EXPECT_FALSE(d.isVisible());
    });
    // Picks 毛巾 and opens the stock-in on it.
    list.DBGridEh1->setCurrentRow(findRow(list.DBGridEh1, u8("用料名称"), u8("毛巾")));
    click(list.BitBtn3);
    // The list keeps the picked row after it refreshes.
    EXPECT_EQ(list.DBGridEh1->value(u8("用料名称")).toString(), u8("毛巾"));  // still the picked one
    // 2.4 × 15 + 15 × 20 = 336, so the new cost values the whole stock, old units included.
    EXPECT_EQ(list.Edit2->text(), "336");
  });
  // The cost is replaced rather than averaged, and the remark is replaced, trimmed.
  EXPECT_EQ(stock(shop), (std::vector<Stock>{{u8("毛巾"), u8("条"), 2.4, 15, u8("二批")},
                                             {u8("染发膏"), u8("支"), 15, 20, ""}}));
  EXPECT_EQ(count(shop, "用料入库记录"), 3);
  // The new journal row totals 5 × 2.4 = 12.
  EXPECT_DOUBLE_EQ(
      value(shop.db(), QStringLiteral("select 总进价 from 用料入库记录 order by rid desc")).toDouble(), 12);
}

// A stock-in whose total overflowed was stored with 总进价 0: a figure out of range is refused
// whether typed, computed as the total or as the stock it leaves.
// 进价 is money: a typed cost is kept to the fen and the box then shows that figure, and 总进价
// is the fen-rounded product, in the new material, the stock-in and the edit alike.
TEST(Materials, CostsAreKeptToTheFen) {
  Shop shop;
  shop.dialogs().setStrict(true);
  seed::Seed seed{shop.db()};
  seed.material({.name = u8("毛巾"), .unit = u8("条"), .cost = 2, .quantity = 10});
  withWindow<Tyongliaokucun>(shop, [&](Tyongliaokucun& list) {
    shop.dialogs().onExec<Txinyongliao>([&](Txinyongliao& d) {
      // 0.005 is kept as 0.01, and the total is 3 × 0.01 = 0.03.
      fillNew(d, "发蜡", "盒", "0.005", "3");
      click(d.BitBtn1);
      // The dialog stays open after a save, so the test closes it.
      d.reject();
    });
    click(list.BitBtn2);
    shop.dialogs().onExec<Tzengjiayongliao>([&](Tzengjiayongliao& d) {
      // 1.333 is kept as 1.33, and the total is 3 × 1.33 = 3.99. 毛巾 rises to 10 + 3 = 13.
      setText(d.Edit4, "1.333");
      setText(d.Edit5, "3");
      click(d.BitBtn1);
      EXPECT_EQ(d.Edit4->text(), "1.33");
    });
    list.DBGridEh1->setCurrentRow(findRow(list.DBGridEh1, u8("用料名称"), u8("毛巾")));
    click(list.BitBtn3);
    // This handler is registered before BitBtn4 opens the edit on 发蜡. Half a fen rounds up, so
    // 2.675 becomes 2.68, and the edit writes no journal row.
    shop.dialogs().onExec<Txiugaiyongliao>([&](Txiugaiyongliao& d) {
      setText(d.Edit2, "2.675");
      click(d.BitBtn1);
      EXPECT_EQ(d.Edit2->text(), "2.68");
    });
    list.DBGridEh1->setCurrentRow(findRow(list.DBGridEh1, u8("用料名称"), u8("发蜡")));
    click(list.BitBtn4);
  });
  EXPECT_EQ(stock(shop),
            (std::vector<Stock>{{u8("毛巾"), u8("条"), 1.33, 13, ""}, {u8("发蜡"), u8("盒"), 2.68, 3, ""}}));
  QStringList journal;
  for (const QSqlRecord& r :
       rows(shop.db(), QStringLiteral("select 用料名称, 进价, 数量, 总进价 from 用料入库记录 order by rid")))
    journal << QStringList{r.value(0).toString(), numText(r.value(1).toDouble()),
                           numText(r.value(2).toDouble()), numText(r.value(3).toDouble())}
                   .join("|");
  // In rid order: the seeded 毛巾 row, then the new 发蜡, then the stock-in of 毛巾.
  EXPECT_EQ(journal, QStringList({u8("毛巾|2|10|20"), u8("发蜡|0.01|3|0.03"), u8("毛巾|1.33|3|3.99")}));
}

TEST(Materials, StockInRefusesAFigureBeyondTheBoundAndWritesNothing) {
  struct Case {
    std::string what;
    QString cost, quantity, message;
  };
  std::vector<Case> cases;
  // Each hostile text is tried once as the cost and once as the quantity, with the other figure
  // valid.
  for (const HostileNumber& n : hostileNumbers()) {
    cases.push_back(
        {std::string("cost ") + n.what, n.text, u8("1"), u8("进价“") + n.text + u8("”不是有效的数字！")});
    cases.push_back({std::string("quantity ") + n.what, u8("2"), n.text,
                     u8("入库数量“") + n.text + u8("”不是有效的数字！")});
  }
  // A total of 9000000 × 9000000 = 8.1e13 gets its own message.
  cases.push_back(
      {"total beyond the bound", u8("9000000"), u8("9000000"), u8("入库数量太大，总进价超出范围！")});
  // A cost of 0 keeps the total at 0, but the stock would become 10 + 8999999999999 =
  // 9000000000009.
  cases.push_back({"stock beyond the bound", u8("0"), u8("8999999999999"), u8("数值超出范围，没有保存！")});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Shop shop;
    shop.dialogs().setStrict(true);
    seed::Seed{shop.db()}.material({.name = u8("毛巾"), .unit = u8("条"), .cost = 2, .quantity = 10});
    withWindow<Tyongliaokucun>(shop, [&](Tyongliaokucun& list) {
      shop.dialogs().onExec<Tzengjiayongliao>([&](Tzengjiayongliao& d) {
        d.Edit4->setText(c.cost);  // pasted: the key filter lets digits through
        d.Edit5->setText(c.quantity);
        shop.dialogs().expectError(c.message);
        click(d.BitBtn1);
        expectMessages(shop.dialogs(), {c.message});
        // A refusal leaves the dialog open; BitBtn2 then closes it without saving.
        EXPECT_TRUE(d.isVisible());
        click(d.BitBtn2);
      });
      // The handler runs when the stock-in is opened on the only row.
      list.DBGridEh1->setCurrentRow(0);
      click(list.BitBtn3);
    });
    // The cost, the stock and the one seeded journal row are all unchanged.
    EXPECT_EQ(stock(shop), (std::vector<Stock>{{u8("毛巾"), u8("条"), 2, 10, ""}}));
    EXPECT_EQ(count(shop, "用料入库记录"), 1);
  }
}

// The edit refuses only a name and unit another material has; an emptied name is saved as typed.
TEST(Materials, EditRefusesAnotherMaterialsPairAndSavesThePickedRowEvenWithAnEmptiedName) {
  struct Case {
    const char *typed, *saved;
  } cases[] = {{" 染发膏(黑) ", "染发膏(黑)"}, {" ", ""}};
  // A padded new name is saved trimmed, and a name of one blank is saved empty.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    Shop shop;
    shop.dialogs().setStrict(true);
    seed::Seed seed{shop.db()};
    seed.material({.name = u8("毛巾"), .unit = u8("条"), .cost = 2, .quantity = 10});
    seed.material({.name = u8("染发膏"), .unit = u8("支"), .cost = 15, .quantity = 20});
    withWindow<Tyongliaokucun>(shop, [&](Tyongliaokucun& list) {
      shop.dialogs().onExec<Txiugaiyongliao>([&](Txiugaiyongliao& d) {
        EXPECT_EQ(d.windowTitle(), u8("修改库存用料信息"));
        EXPECT_EQ(d.Edit1->text(), u8("染发膏"));
        EXPECT_EQ(d.ComboBox1->currentText(), u8("支"));
        EXPECT_EQ(d.Edit2->text(), "15");
        // The first try uses 毛巾 with " 条 ". Trimmed, that is 毛巾's own pair, so it is refused and
        // the dialog stays open.
        shop.dialogs().expectError(u8(kDuplicate));
        setText(d.Edit1, u8("毛巾"));
        d.ComboBox1->setEditText(u8(" 条 "));
        click(d.BitBtn1);
        expectMessages(shop.dialogs(), {u8(kDuplicate)});
        EXPECT_TRUE(d.isVisible());
        setText(d.Edit1, u8(c.typed));
        d.ComboBox1->setEditText(u8("支"));
        setText(d.Edit2, u8("16"));
        // Enter in the cost box saves and closes the dialog.
        pressEnter(d.Edit2);
        EXPECT_FALSE(d.isVisible());
      });
      list.DBGridEh1->setCurrentRow(findRow(list.DBGridEh1, u8("用料名称"), u8("染发膏")));
      click(list.BitBtn4);
    });
    // The quantity and the position in 编号 order stay the same; only the name, unit and cost
    // change.
    EXPECT_EQ(stock(shop),
              (std::vector<Stock>{{u8("毛巾"), u8("条"), 2, 10, ""}, {u8(c.saved), u8("支"), 16, 20, ""}}));
  }
}

TEST(Materials, DeleteAsksThreeTimesAndRemovesThePickedMaterialOnly) {
  Shop shop("0002");  // anyone may delete materials
  shop.dialogs().setStrict(true);
  seed::Seed seed{shop.db()};
  seed.material({.name = u8("毛巾"), .unit = u8("条"), .cost = 2, .quantity = 10});
  seed.material({.name = u8("染发膏"), .unit = u8("支"), .cost = 15, .quantity = 20});
  withWindow<Tyongliaokucun>(shop, [&](Tyongliaokucun& list) {
    list.DBGridEh1->setCurrentRow(findRow(list.DBGridEh1, u8("用料名称"), u8("毛巾")));
    // The second confirmation is declined, so nothing is deleted.
    shop.dialogs().answer(true).answer(false);
    click(list.BitBtn5);
    EXPECT_EQ(count(shop, "用料管理"), 2);
    // Three yeses delete 毛巾, and the value left is 15 × 20 = 300.
    shop.dialogs().answer(true).answer(true).answer(true);
    click(list.BitBtn5);
    EXPECT_EQ(gridColumn(list.DBGridEh1, u8("用料名称")), QStringList({u8("染发膏")}));
    EXPECT_EQ(list.Edit2->text(), "300");
  });
  QStringList asked, titles;
  // Gathers the text and title of each confirmation. The first two come from the declined attempt,
  // which is why mid(2) skips them.
  for (const auto& c : shop.dialogs().calls())
    if (c.kind == "okCancel") {
      asked << c.text;
      titles << c.title;
    }
  EXPECT_EQ(asked.mid(2),
            QStringList({u8("确实要删除该用料的库存？该操作不可恢复！"),
                         u8("为了防止错误操作，第二次进行核对：确实要删除该用料的库存？该操作不可恢复！"),
                         u8("为了防止错误操作，第三次进行核对：确实要删除该用料的库存？该操作不可恢复！")}));
  EXPECT_EQ(titles.mid(2), QStringList({u8("提示"), u8("再次核对"), u8("第三次核对")}));
  EXPECT_EQ(shop.dialogs().messages().back().text, u8("库存用料删除成功！"));
  EXPECT_EQ(stock(shop), (std::vector<Stock>{{u8("染发膏"), u8("支"), 15, 20, ""}}));
  EXPECT_EQ(count(shop, "用料入库记录"), 2);  // the journal stays
}

TEST(MaterialJournals, QueriesFilterByDatesAndMaterialAndSum) {
  Shop shop;
  seed::Seed seed{shop.db()};
  // 毛巾 is dated over a month back, so a date range can leave it out.
  seed.material(
      {.name = u8("毛巾"), .unit = u8("条"), .cost = 2, .quantity = 10, .date = QDate(2026, 11, 3)});
  seed.material({.name = u8("染发膏"), .unit = u8("支"), .cost = 15, .quantity = 20});
  seed.materialStockIn({.name = u8("毛巾"), .unit = u8("条"), .cost = 3, .quantity = 5});
  // With all dates checked there are three rows: 10 + 20 + 5 = 35 units and 2 × 10 + 15 × 20 + 3 ×
  // 5 = 335 of cost.
  withWindow<Tyongliaorukuchaxun>(shop, [&](Tyongliaorukuchaxun& w) {
    EXPECT_EQ(w.windowTitle(), u8("用料入库记录查询"));
    EXPECT_TRUE(w.CheckBox1->isChecked());
    EXPECT_EQ(w.ComboBox1->currentText(), u8("全部用料名称"));
    // The name list holds the all-names entry and the two names.
    EXPECT_EQ(w.ComboBox1->count(), 3);
    EXPECT_EQ(w.DBGridEh1->rowCount(), 3);
    EXPECT_EQ(w.DBGridEh1->footerText(u8("数量")), "35");
    EXPECT_EQ(w.DBGridEh1->footerText(u8("总进价")), "335");
    // Only 毛巾 is counted: 10 + 5 = 15.
    chooseItem(w.ComboBox1, u8("毛巾"));
    click(w.BitBtn1);
    EXPECT_EQ(w.DBGridEh1->footerText(u8("数量")), "15");
    // Only the stock-in of 毛巾 booked today still matches, with a total of 3 × 5 = 15.
    setChecked(w.CheckBox1, false);  // today only
    click(w.BitBtn1);
    EXPECT_EQ(w.DBGridEh1->rowCount(), 1);
    EXPECT_EQ(w.DBGridEh1->footerText(u8("总进价")), "15");
    // Starting on the earlier date takes in the seeded 毛巾 again, and with all names that makes
    // three rows.
    setDate(w.DateTimePicker1, QDate(2026, 11, 3));
    chooseItem(w.ComboBox1, u8("全部用料名称"));
    click(w.BitBtn1);
    EXPECT_EQ(w.DBGridEh1->rowCount(), 3);
  });
  // A material whose name was emptied is listed under its own, empty, name.
  seed.material({.name = QString(), .unit = u8("瓶"), .cost = 1, .quantity = 2});
  withWindow<Tyongliaorukuchaxun>(shop, [&](Tyongliaorukuchaxun& w) {
    // Picking the empty name matches that very name rather than standing for all names.
    ASSERT_EQ(w.ComboBox1->itemText(1), "");
    w.ComboBox1->setCurrentIndex(1);
    click(w.BitBtn1);
    EXPECT_EQ(gridColumn(w.DBGridEh1, u8("单位")), QStringList{u8("瓶")});
  });
}

TEST(MaterialJournals, DeletingAJournalRowReversesItsStockOnceAndOnlyForTheAdministrator) {
  Shop shop;
  shop.dialogs().setStrict(true);
  seed::Seed seed{shop.db()};
  seed.material({.name = u8("毛巾"), .unit = u8("条"), .cost = 2, .quantity = 10});
  seed.materialStockIn({.name = u8("毛巾"), .unit = u8("条"), .cost = 2, .quantity = 4});
  seed.materialIssue({.lines = {{.name = u8("毛巾"), .unit = u8("条"), .quantity = 3},
                                {.name = u8("毛巾"), .unit = u8("条"), .quantity = 1}}});
  // Seeding moves stock: 10 + 4 − 3 − 1 leaves 10.
  EXPECT_DOUBLE_EQ(materialQuantity(shop, "毛巾"), 10);
  // A date range chosen but not yet queried, and a stock-in another copy of the program booked
  // meanwhile: after a delete the stock-in journal shows the rows it showed less the one deleted,
  // without a new query, while the issue journal queries again under the range.
  const QDate yesterday = shop.app().clock().today().addDays(-1);
  withWindow<Tyongliaorukuchaxun>(shop, [&](Tyongliaorukuchaxun& w) {
    // Another copy books a stock-in of 7 while the journal is shown, which raises the stock to 17.
    seed::Seed(shop.otherCopy())
        .materialStockIn({.name = u8("毛巾"), .unit = u8("条"), .cost = 2, .quantity = 7});
    setChecked(w.CheckBox1, false);
    setDate(w.DateTimePicker1, yesterday);
    setDate(w.DateTimePicker2, yesterday);
    // Deleting the stock-in of 4 takes the stock to 17 − 4 = 13.
    w.DBGridEh1->setCurrentRow(findRow(w.DBGridEh1, u8("数量"), "4"));
    shop.dialogs().answer(true).answer(true).answer(true);
    triggerMenuItem(w.PopupMenu1, u8("删除商品入库记录"));
    expectMessages(shop.dialogs(), {u8("用料入库记录删除成功！该用料库存相应改动成功！")});
    // The grid keeps the rows it showed, less the deleted one, so the other copy's 7 does not
    // appear. Only 10 is left, with a cost of 10 × 2 = 20.
    EXPECT_EQ(gridColumn(w.DBGridEh1, u8("数量")), QStringList({"10"}));
    EXPECT_EQ(w.DBGridEh1->footerText(u8("数量")), "10");
    EXPECT_EQ(w.DBGridEh1->footerText(u8("总进价")), "20");
  });
  EXPECT_DOUBLE_EQ(materialQuantity(shop, "毛巾"), 13);
  withWindow<Tyongliaozhichuchaxun>(shop, [&](Tyongliaozhichuchaxun& w) {
    EXPECT_EQ(w.DBGridEh1->title(u8("备注3")), u8("录入时间"));
    setChecked(w.CheckBox1, false);
    setDate(w.DateTimePicker1, yesterday);
    setDate(w.DateTimePicker2, yesterday);
    // Deleting the issue line of 3 gives it back: 13 + 3 = 16.
    w.DBGridEh1->setCurrentRow(findRow(w.DBGridEh1, u8("数量"), "3"));
    shop.dialogs().answer(true).answer(true).answer(true);
    click(w.BitBtn2);
    expectMessages(shop.dialogs(), {u8("用料支出记录删除成功！")});
    EXPECT_EQ(w.DBGridEh1->rowCount(), 0);  // queried again: nothing was issued yesterday
    setChecked(w.CheckBox1, true);
    click(w.BitBtn1);
    EXPECT_EQ(gridColumn(w.DBGridEh1, u8("数量")), QStringList({"1"}));  // the other line of the issue stays
  });
  EXPECT_DOUBLE_EQ(materialQuantity(shop, "毛巾"), 16);
  // The three confirmations of the issue delete, in order.
  const QStringList asked = shop.dialogs().texts().filter(u8("用料支出历史记录"));
  EXPECT_EQ(asked,
            QStringList(
                {u8("确实删除该条用料支出历史记录？该操作不可恢复！"),
                 u8("为了防止错误操作，第二次进行核对：确实要删除该条用料支出历史记录？该操作不可恢复！"),
                 u8("为了防止错误操作，第三次进行核对：确实要删除该条用料支出历史记录？该操作不可恢复！")}));

  // Clerk 0002 is refused both the delete and the export, and no confirmation is asked.
  Shop clerk("0002");
  clerk.dialogs().setStrict(true);
  seed::Seed other{clerk.db()};
  other.material({.name = u8("毛巾"), .unit = u8("条"), .cost = 2, .quantity = 10});
  withWindow<Tyongliaorukuchaxun>(clerk, [&](Tyongliaorukuchaxun& w) {
    const QString del = u8("只有系统管理员有删除权限！请用系统管理员身份登陆后进行删除操作！");
    const QString exp = u8("只有系统管理员有导出数据的权限！请用系统管理员身份登陆后进行操作！");
    clerk.dialogs().expectError(del).expectError(exp);
    click(w.BitBtn2);
    click(w.BitBtn3);
    expectMessages(clerk.dialogs(), {del, exp});
  });
  // The clerk's shop keeps its one seeded journal row and its stock.
  EXPECT_EQ(count(clerk, "用料入库记录"), 1);
  EXPECT_DOUBLE_EQ(materialQuantity(clerk, "毛巾"), 10);
}

TEST(MaterialJournals, AFailedDeleteChangesNothingAndSaysWhy) {
  Shop shop;
  shop.dialogs().setStrict(true);
  seed::Seed seed{shop.db()};
  seed.material({.name = u8("毛巾"), .unit = u8("条"), .cost = 2, .quantity = 10});
  // The trigger aborts any delete from the stock-in journal, and its text must reach the error
  // dialog.
  exec(shop.db(), QStringLiteral("create trigger refuse before delete on 用料入库记录 "
                                 "begin select raise(abort, '磁盘已满'); end"));
  withWindow<Tyongliaorukuchaxun>(shop, [&](Tyongliaorukuchaxun& w) {
    w.DBGridEh1->setCurrentRow(0);
    shop.dialogs().answer(true).answer(true).answer(true);
    shop.dialogs().expectError(u8("磁盘已满"));
    click(w.BitBtn2);
    expectMessages(shop.dialogs(), {u8("磁盘已满")});
  });
  // The failed delete moves no stock.
  EXPECT_DOUBLE_EQ(materialQuantity(shop, "毛巾"), 10);
  EXPECT_EQ(count(shop, "用料入库记录"), 1);
}

// Rows deleted by another copy of the program after the list was shown: a journal row gone, a
// material gone. Each delete says what no longer exists instead of success, and neither the
// journals nor the stock change.
TEST(MaterialJournals, DeletingARowAlreadyGoneSaysSoAndChangesNothing) {
  struct Case {
    const char* what;
    const char* meanwhile;
    int window;  // 0 stock-in journal, 1 issue journal, 2 material list
    QString message;
  } cases[] = {
      {"stock-in row", "delete from 用料入库记录", 0, u8("这条用料入库记录已经不存在！")},
      {"issue row", "delete from 用料支出记录", 1, u8("这条用料支出记录已经不存在！")},
      {"material", "delete from 用料管理", 2, u8("该用料已经不存在！")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Shop shop;
    shop.dialogs().setStrict(true);
    seed::Seed seed{shop.db()};
    seed.material({.name = u8("毛巾"), .unit = u8("条"), .cost = 2, .quantity = 10});
    seed.materialIssue({.lines = {{.name = u8("毛巾"), .unit = u8("条"), .quantity = 3}}});
    // Picks the first row while it still exists, then removes rows behind the window's back
    // through the other copy.
    const auto arrange = [&](DataGrid* grid) {
      grid->setCurrentRow(0);
      exec(shop.otherCopy(), u8(c.meanwhile));
    };
    // Journal rows counted before the delete.
    const int journals = count(shop, "用料入库记录") + count(shop, "用料支出记录");
    // The confirmations and the expected message are queued before the window opens.
    shop.dialogs().answer(true).answer(true).answer(true).expectError(c.message);
    if (c.window == 0)
      withWindow<Tyongliaorukuchaxun>(shop, [&](Tyongliaorukuchaxun& w) {
        arrange(w.DBGridEh1);
        click(w.BitBtn2);
      });
    else if (c.window == 1)
      withWindow<Tyongliaozhichuchaxun>(shop, [&](Tyongliaozhichuchaxun& w) {
        arrange(w.DBGridEh1);
        click(w.BitBtn2);
      });
    else
      withWindow<Tyongliaokucun>(shop, [&](Tyongliaokucun& w) {
        arrange(w.DBGridEh1);
        click(w.BitBtn5);
      });
    expectMessages(shop.dialogs(), {c.message});
    // Deleting the material removes no journal row, while deleting a journal row removes one, so
    // the total is one less only in the journal cases.
    const bool materialGone = QString::fromUtf8(c.meanwhile).contains(u8("用料管理"));
    EXPECT_EQ(count(shop, "用料入库记录") + count(shop, "用料支出记录"),
              materialGone ? journals : journals - 1);
    if (!materialGone) {
      // The seeded issue left 10 − 3 = 7, and a delete of a row already gone gives nothing back.
      EXPECT_DOUBLE_EQ(materialQuantity(shop, "毛巾"), 7);
    }
  }
}

// A material deleted from the list leaves its journal rows; each can still be deleted: the row
// goes, no stock changes, and the stock-in journal says so instead of claiming a stock change.
TEST(MaterialJournals, ARowOfADeletedMaterialIsRemovedWithoutMovingAnyStock) {
  Shop shop;
  shop.dialogs().setStrict(true);
  seed::Seed seed{shop.db()};
  seed.material({.name = u8("毛巾"), .unit = u8("条"), .cost = 2, .quantity = 10});
  seed.material({.name = u8("染发膏"), .unit = u8("支"), .cost = 15, .quantity = 20});
  seed.materialIssue({.lines = {{.name = u8("毛巾"), .unit = u8("条"), .quantity = 3}}});
  // 毛巾 is deleted from the list first.
  withWindow<Tyongliaokucun>(shop, [&](Tyongliaokucun& w) {
    w.DBGridEh1->setCurrentRow(findRow(w.DBGridEh1, u8("用料名称"), u8("毛巾")));
    shop.dialogs().answer(true).answer(true).answer(true);
    click(w.BitBtn5);
  });
  // Deletes the 毛巾 row from a journal window and checks that the grid no longer shows it.
  const auto removeTowels = [&](DataGrid* grid, QPushButton* del) {
    grid->setCurrentRow(findRow(grid, u8("用料名称"), u8("毛巾")));
    shop.dialogs().answer(true).answer(true).answer(true);
    click(del);
    EXPECT_EQ(findRow(grid, u8("用料名称"), u8("毛巾")), -1);
  };
  withWindow<Tyongliaorukuchaxun>(shop,
                                  [&](Tyongliaorukuchaxun& w) { removeTowels(w.DBGridEh1, w.BitBtn2); });
  withWindow<Tyongliaozhichuchaxun>(shop,
                                    [&](Tyongliaozhichuchaxun& w) { removeTowels(w.DBGridEh1, w.BitBtn2); });
  const QStringList said = shop.dialogs().texts().filter(u8("成功"));
  EXPECT_EQ(said, QStringList({u8("库存用料删除成功！"),
                               u8("用料入库记录删除成功！该用料已经不存在，库存没有改动！"),
                               u8("用料支出记录删除成功！")}));
  EXPECT_EQ(stock(shop), (std::vector<Stock>{{u8("染发膏"), u8("支"), 15, 20, ""}}));
  // Only 染发膏's seeded stock-in is left, and no issue rows.
  EXPECT_EQ(count(shop, "用料入库记录"), 1);
  EXPECT_EQ(count(shop, "用料支出记录"), 0);
}

// The journal statements are written out whole, one per journal; what the operator typed or
// picked reaches them only as bound values, matched as typed however it is quoted.
TEST(JournalStatements, EachReadsItsOwnJournalAndBindsWhatTheOperatorTyped) {
  Shop shop;
  seed::Seed seed(shop.db());
  // A name that carries quotes, so a statement built by pasting text would match more than it
  // should.
  const QString odd = QStringLiteral("毛巾' or '1'='1");
  seed.material({.name = QStringLiteral("染发膏")});
  seed.material({.name = odd});
  seed.materialIssue({});
  seed.goods({});
  const auto names = [&](const BoundQuery& q) {
    QStringList out;
    for (const QSqlRecord& r : rows(shop.db(), q)) out << r.value(0).toString();
    return out;
  };
  // Each journal's names come from that journal only.
  EXPECT_EQ(names(materialNamesIn(MaterialJournalKind::StockIns)),
            (QStringList{QStringLiteral("染发膏"), odd}));
  EXPECT_EQ(names(materialNamesIn(MaterialJournalKind::Issues)), QStringList{QStringLiteral("染发膏")});
  EXPECT_EQ(names(goodsNamesIn(GoodsJournal::StockIns)), QStringList{QStringLiteral("洗发水")});
  EXPECT_TRUE(names(goodsNamesIn(GoodsJournal::Sales)).isEmpty());

  // Tried with the odd name exactly, and with its quoted fragment alone.
  for (const QString& typed : {odd, QStringLiteral("' or '1'='1")}) {
    SCOPED_TRACE(typed.toStdString());
    QueryFilter f;
    f.pickEntryOrText(QStringLiteral("用料名称"), typed, QStringLiteral("全部用料名称"));
    QueryFilter g;
    g.pickEntryOrText(QStringLiteral("商品名称"), typed, QStringLiteral("全部商品名称"));
    // The four statements: both material journals under the filter, the material finder, and the
    // goods stock-in lines.
    const std::vector<BoundQuery> statements{materialJournalRows(MaterialJournalKind::StockIns, f),
                                             materialJournalRows(MaterialJournalKind::Issues, f),
                                             materialsByName(typed), goodsStockInLines(g)};
    for (const BoundQuery& q : statements) {
      // The typed text never appears in the statement itself; it travels among the bound values,
      // either as typed or as a contains pattern.
      EXPECT_FALSE(q.sql.contains(QStringLiteral("'1'='1"))) << q.sql.toStdString();
      EXPECT_TRUE(q.values.contains(typed) || q.values.contains(QueryFilter::containsPattern(typed)));
    }
    // The pick finds only the material of that very name, the finder the one whose name
    // contains the text as typed; nothing else comes back.
    const qsizetype found = typed == odd ? 1 : 0;
    // The pick finds the odd material's seeded stock-in only when the text is that material's very
    // name.
    EXPECT_EQ(qsizetype(rows(shop.db(), statements[0]).size()), found);
    EXPECT_TRUE(rows(shop.db(), statements[1]).empty());
    // The finder returns one row in both cases, because the odd name contains both texts.
    EXPECT_EQ(rows(shop.db(), statements[2]).size(), 1u);
    EXPECT_TRUE(rows(shop.db(), statements[3]).empty());
  }
}
