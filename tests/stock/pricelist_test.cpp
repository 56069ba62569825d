// The price list: new item, edit, deletes, search, discount switch and export.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>

#include "platform/radiogroup.h"
#include "stock/meixieleixingfrm.h"
#include "stock/stockhelpers.h"
#include "stock/xinxiangmufrm.h"
#include "stock/xiugaileixingfrm.h"
#include "support/hostilenumbers.h"

using namespace yl;
using namespace yl::test;

namespace {

// Opens the price list via openPriceList and runs operate against the window while it is shown.
// Every test drives the window inside this callback, so the database checks made after withList
// returns see what the window left behind.
void withList(Shop& shop, std::function<void(Tmeixieleixing&)> operate) {
  shop.dialogs().whileShown<Tmeixieleixing>([&] { openPriceList(shop.app()); }, operate, true);
}

// Fills the new-item window's fields by name ("Edit1" …) and presses 保存.
void fillAndSave(QDialog& w, const std::vector<std::pair<const char*, QString>>& fields) {
  // The fields are set one after another in the order given, then the save button is pressed. When
  // a name appears twice, the later text wins. Names go through fromLatin1, so they must be plain
  // ASCII object names such as "Edit4".
  for (const auto& [name, text] : fields) setText(findControl(&w, QString::fromLatin1(name)), text);
  clickNamed(&w, QStringLiteral("BitBtn1"));
}

// Gives every test one access point to the window's grid for rows, titles, footer and the current
// row.
DataGrid* grid(Tmeixieleixing& w) {
  return w.DBGridEh1;
}

}  // namespace

// The seeded shop holds five items. The 价格 footer shows 5 under the 合计数量 caption, so it counts
// rows rather than summing prices.
TEST(PriceList, ShowsEveryItemInOrderWithItsColumnsAndFooter) {
  Shop shop;
  withList(shop, [](Tmeixieleixing& w) {
    EXPECT_EQ(w.windowTitle(), "设置服务项目-价格");
    DataGrid* g = grid(w);
    ASSERT_EQ(g->rowCount(), 5);
    EXPECT_EQ(g->text(0, u8("服装类型")), "洗发");
    EXPECT_EQ(g->text(4, u8("服装类型")), "皮肤护理");
    // The expected list fixes both which fields are shown and their order. The titles checked next
    // differ from the field names, e.g. field 服装类型 is headed 服务项目.
    EXPECT_EQ(g->visibleFields(),
              QStringList({u8("服装类型"), u8("价格"), u8("支持计次"), u8("折算次数"), u8("编号"),
                           u8("是否享受折扣"), u8("储值消费技师提成"), u8("储值消费助理提成"),
                           u8("计次消费技师提成"), u8("计次消费助理提成")}));
    EXPECT_EQ(g->title(u8("服装类型")), "服务项目");
    EXPECT_EQ(g->title(u8("价格")), "价格（元）");
    EXPECT_EQ(g->title(u8("编号")), "快捷编号");
    EXPECT_EQ(g->title(u8("计次消费助理提成")), "计次消费助理提成(元)");
    EXPECT_EQ(g->footerText(u8("服装类型")), "合计数量");
    EXPECT_EQ(g->footerText(u8("价格")), "5");
    // The stored boolean discount flag is displayed as the word 是, not as true/false.
    EXPECT_EQ(g->text(0, u8("是否享受折扣")), "是");
    EXPECT_EQ(g->hint(), "单击列头可排序！");
    // The 删除 button drops down both deletes; the pop-up offers edit, deletes and discount.
    QStringList dropDown;
    // The drop-down must hold exactly these two actions in this order. The pop-up adds 修改 in front
    // and the two discount actions after.
    for (QAction* a : w.RzMenuButton1->menu()->actions()) dropDown << a->text();
    EXPECT_EQ(dropDown, QStringList({u8("删除当前选中的服务项目--价格"), u8("删除全部服务项目--价格")}));
    QStringList popup;
    for (QAction* a : w.PopupMenu1->actions()) popup << a->text();
    EXPECT_EQ(popup, QStringList({u8("修改"), u8("删除当前选中的服务项目--价格"),
                                  u8("删除全部服务项目--价格"), u8("享受折扣"), u8("不享受折扣")}));
  });
}

// The two added items put % and ' into names. These characters are special in SQL LIKE patterns
// and string literals, so a search that pasted the text raw would match too much or fail.
TEST(PriceList, SearchFindsNamesGroupsAndInitialsButNotQuickNumbers) {
  Shop shop;
  addItem(shop, {u8("100%羊毛护理"), "88", u8("护理")});
  addItem(shop, {u8("O'Neil造型"), "89", u8("造型")});
  struct Case {
    const char* text;
    QStringList names;
  };
  // Each case lists every expected name in grid order. "TF" and "tf" both reach 烫发 through its
  // initials. "_" is LIKE's one-character wildcard, and finding nothing shows it is matched
  // literally.
  const Case cases[] = {
      {"TF", {u8("烫发")}},
      {"tf", {u8("烫发")}},  // letter case ignored
      {"护理", {u8("皮肤护理"), u8("100%羊毛护理")}},
      {"造型", {u8("O'Neil造型")}},  // by its group
      {"%", {u8("100%羊毛护理")}},   // a sign, not a wildcard
      {"'", {u8("O'Neil造型")}},
      {"_", {}},
      {"3", {}},  // quick number of 烫发: not searched
  };
  withList(shop, [&](Tmeixieleixing& w) {
    for (const Case& c : cases) {
      SCOPED_TRACE(c.text);
      // The filter applies as the text changes; no search button is pressed.
      setText(w.Edit1, u8(c.text));
      QStringList names;
      // All rows are read, so extra matches fail the comparison as well as missing ones.
      for (int r = 0; r < grid(w)->rowCount(); ++r) names << grid(w)->text(r, u8("服装类型"));
      EXPECT_EQ(names, c.names);
    }
    click(w.BitBtn5);  // 显示全部
    // Five seeded items plus the two added above give 7.
    EXPECT_EQ(grid(w)->rowCount(), 7);
  });
}

TEST(PriceList, NewItemStoresDefaultsAndStaysOpenForTheNext) {
  Shop shop;
  withList(shop, [&](Tmeixieleixing& w) {
    // The handler is registered before BitBtn1 is clicked and runs when the new-item dialog is
    // exec'd from that click.
    shop.dialogs().onExec<Txinxiangmu>([&](Txinxiangmu& n) {
      EXPECT_EQ(n.windowTitle(), "新增服务项目-物品名称-价格");
      // The defaults are radio index 0 (discount on) and CheckBox1 unchecked (no count card). The
      // stored records further down confirm this mapping.
      EXPECT_EQ(n.fields.RadioGroup1->itemIndex(), 0);
      EXPECT_FALSE(n.fields.CheckBox1->isChecked());
      EXPECT_EQ(QApplication::focusWidget(), n.fields.Edit1);
      // The initials mirror the name as typed, trailing space included. Trimming happens only at
      // save, so the record holds "VIP烫发" and "VIPTF".
      typeText(n.fields.Edit1, u8("VIP烫发 "));
      EXPECT_EQ(n.fields.Edit2->text(), "VIPTF ");  // initials follow the name, trimmed on save
      // " 66 " is stored as "66". Blank commission fields are stored as 0.
      fillAndSave(n, {{"Edit3", " 66 "}, {"Edit4", "88.5"}});
      // After a successful save the dialog stays open. It clears name, initials, quick number and
      // price, but keeps the count, and puts focus back on the name.
      EXPECT_TRUE(n.isVisible());
      EXPECT_EQ(n.fields.Edit1->text(), "");
      EXPECT_EQ(n.fields.Edit3->text(), "");
      EXPECT_EQ(n.fields.Edit4->text(), "");
      EXPECT_EQ(n.fields.Edit2->text(), "");
      EXPECT_EQ(n.fields.Edit5->text(), "1");  // kept for the next item
      EXPECT_EQ(QApplication::focusWidget(), n.fields.Edit1);
      // The second item: count card, no discount, own commissions.
      click(n.fields.CheckBox1);
      click(n.fields.RadioGroup1->button(1));
      // Edit5 feeds 折算次数. Edit6 to Edit9 feed the four commission columns in order, so 1.5 lands
      // in 储值消费技师提成 and 0.3 in 计次消费助理提成. A quick number of "0" is accepted here, unlike in the
      // edit dialog.
      fillAndSave(n, {{"Edit1", u8("刮脸")},
                      {"Edit3", "0"},
                      {"Edit4", "12"},
                      {"Edit5", "2"},
                      {"Edit6", "1.5"},
                      {"Edit9", "0.3"}});
      // The grid refreshes after each save: 5 seeded + 2 = 7 while the dialog is still open.
      EXPECT_EQ(grid(w)->rowCount(), 7);  // the list followed each save
    });
    click(w.BitBtn1);
  });
  // The seeded ids run up to 5, so id > 5 selects just the two new rows. The expectations assume
  // they come back in save order.
  const auto rs = items(shop, QStringLiteral("where \"id\" > 5"));
  ASSERT_EQ(rs.size(), 2u);
  struct Expect {
    const char* name;
    const char* initials;
    const char* number;
    double price, count, c1, c2, c3, c4;
    const char* countCard;
    bool discount;
  };
  // The checked CheckBox1 stores 支持计次 as "是" while the unchecked one stores "不支持". 服务项目 and 项目拼音
  // stay empty because no group field was filled.
  const Expect expected[] = {
      {"VIP烫发", "VIPTF", "66", 88.5, 1, 0, 0, 0, 0, "不支持", true},
      {"刮脸", "GL", "0", 12, 2, 1.5, 0, 0, 0.3, "是", false},
  };
  for (int i = 0; i < 2; ++i) {
    const QSqlRecord& r = rs[i];
    const Expect& e = expected[i];
    SCOPED_TRACE(e.name);
    EXPECT_EQ(r.value("服装类型").toString(), u8(e.name));
    EXPECT_EQ(r.value("类型拼音").toString(), u8(e.initials));
    EXPECT_EQ(r.value("编号").toString(), u8(e.number));
    EXPECT_EQ(r.value("服务项目").toString(), "");
    EXPECT_EQ(r.value("项目拼音").toString(), "");
    EXPECT_DOUBLE_EQ(r.value("价格").toDouble(), e.price);
    EXPECT_DOUBLE_EQ(r.value("折算次数").toDouble(), e.count);
    EXPECT_DOUBLE_EQ(r.value("储值消费技师提成").toDouble(), e.c1);
    EXPECT_DOUBLE_EQ(r.value("储值消费助理提成").toDouble(), e.c2);
    EXPECT_DOUBLE_EQ(r.value("计次消费技师提成").toDouble(), e.c3);
    EXPECT_DOUBLE_EQ(r.value("计次消费助理提成").toDouble(), e.c4);
    EXPECT_EQ(r.value("支持计次").toString(), u8(e.countCard));
    EXPECT_EQ(r.value("享受折扣").toBool(), e.discount);
  }
  // Two saves give two notices; only the first is checked, as an auto-closing one.
  const auto m = shop.dialogs().messages();
  ASSERT_EQ(m.size(), 2u);
  EXPECT_EQ(m[0].kind, "autoclose");
  EXPECT_EQ(m[0].text, "增加服务项目-价格成功！");
}

TEST(PriceList, NewItemRefusalsNameTheFieldAndWriteNothing) {
  struct Case {
    const char* what;
    std::vector<std::pair<const char*, QString>> fields;
    const char* message;
    const char* focus;
    const char* cleared;  // the field emptied by the refusal, or ""
  };
  // Each refusal moves focus to the offending field. Duplicates (name or quick number, compared
  // ignoring letter case and surrounding spaces) also empty that field. Missing or malformed
  // values are kept for correcting.
  const Case cases[] = {
      {"no name", {{"Edit1", "  "}, {"Edit3", "70"}, {"Edit4", "5"}}, "请填写服务项目！", "Edit1", ""},
      {"name taken",
       {{"Edit1", u8("剪发")}, {"Edit3", "70"}, {"Edit4", "5"}},
       "该服务项目名称已经存在！",
       "Edit1",
       "Edit1"},
      {"name taken in other letter case",
       {{"Edit1", "perm"}, {"Edit3", "70"}, {"Edit4", "5"}},
       "该服务项目名称已经存在！",
       "Edit1",
       "Edit1"},
      {"no quick number", {{"Edit1", u8("新项")}, {"Edit4", "5"}}, "必须输入一个快捷编号！", "Edit3", ""},
      {"quick number taken",
       {{"Edit1", u8("新项")}, {"Edit3", " 2 "}, {"Edit4", "5"}},
       "该快捷编号已经存在！",
       "Edit3",
       "Edit3"},
      {"quick number taken in other case",
       {{"Edit1", u8("新项")}, {"Edit3", "a1"}, {"Edit4", "5"}},
       "该快捷编号已经存在！",
       "Edit3",
       "Edit3"},
      {"no price", {{"Edit1", u8("新项")}, {"Edit3", "70"}}, "必须输入一个价格！", "Edit4", ""},
      {"price no number",
       {{"Edit1", u8("新项")}, {"Edit3", "70"}, {"Edit4", "1.2.3"}},
       "价格必须是数字，比如1、23或34.8！",
       "Edit4",
       ""},
      {"count no number",
       {{"Edit1", u8("新项")}, {"Edit3", "70"}, {"Edit4", "5"}, {"Edit5", "."}},
       "折算次数必须是数字，比如1、23或34.8！",
       "Edit5",
       ""},
      {"negative price pasted",
       {{"Edit1", u8("新项")}, {"Edit3", "70"}, {"Edit4", "-30"}},
       "价格必须是数字，比如1、23或34.8！",
       "Edit4",
       ""},
      {"negative commission pasted",
       {{"Edit1", u8("新项")}, {"Edit3", "70"}, {"Edit4", "30"}, {"Edit8", "-2"}},
       "计次消费技师提成必须是数字，比如1、23或34.8！",
       "Edit8",
       ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Shop shop;
    // The extra item "Perm"/"A1" lets the lowercase cases "perm" and "a1" test case-insensitive
    // duplicate checks.
    addItem(shop, {"Perm", "A1", ""});
    withList(shop, [&](Tmeixieleixing& w) {
      shop.dialogs().onExec<Txinxiangmu>([&](Txinxiangmu& n) {
        // Pasted text passes the key filter; the save still refuses it.
        for (const auto& [name, text] : c.fields)
          find<QLineEdit>(&n, QString::fromLatin1(name))->setText(text);
        clickNamed(&n, QStringLiteral("BitBtn1"));
        EXPECT_TRUE(hasFocus(&n, c.focus));
        // An empty cleared string means no field is expected to be emptied.
        if (*c.cleared) {
          EXPECT_EQ(find<QLineEdit>(&n, QString::fromLatin1(c.cleared))->text(), "");
        }
      });
      click(w.BitBtn1);
    });
    // 5 seeded + Perm = 6, so a refused save wrote no row.
    EXPECT_EQ(count(shop, "服装类型"), 6);
    const auto m = shop.dialogs().messages();
    // Exactly one message, the refusal; no success notice follows.
    ASSERT_EQ(m.size(), 1u);
    EXPECT_EQ(m[0].text, u8(c.message));
    EXPECT_EQ(m[0].title, "提示");
    EXPECT_EQ(m[0].icon, Icon::Error);
  }
}

// For each of three numeric fields, every hostile number is pasted, bypassing the key filter. The
// save must refuse with that field's own caption. When the field under test is Edit4, its pair
// comes last and overwrites the "30".
TEST(PriceList, NewItemRefusesAFigureBeyondTheBoundAndTakesMoneyToTheFen) {
  const std::vector<std::pair<const char*, const char*>> fields = {
      {"Edit4", "价格"}, {"Edit5", "折算次数"}, {"Edit6", "储值消费技师提成"}};
  for (const auto& [field, caption] : fields) {
    for (const HostileNumber& n : hostileNumbers()) {
      SCOPED_TRACE(std::string(field) + " " + n.what);
      Shop shop;
      withList(shop, [&](Tmeixieleixing& w) {
        shop.dialogs().onExec<Txinxiangmu>([&](Txinxiangmu& d) {
          for (const auto& [name, text] : std::vector<std::pair<const char*, QString>>{
                   {"Edit1", u8("新项")}, {"Edit3", "70"}, {"Edit4", "30"}, {field, n.text}})
            find<QLineEdit>(&d, QString::fromLatin1(name))->setText(text);  // pasted
          clickNamed(&d, QStringLiteral("BitBtn1"));
          EXPECT_TRUE(hasFocus(&d, field));
        });
        click(w.BitBtn1);
      });
      // Nothing is written: the count stays at the 5 seeded items.
      EXPECT_EQ(count(shop, "服装类型"), 5);
      expectMessages(shop.dialogs(), {u8(caption) + u8("必须是数字，比如1、23或34.8！")});
    }
  }

  // Money fields are rounded half up on the written decimal: 33.335 → 33.34 and 1.005 → 1.01,
  // although 1.005 as a double lies just below the half. The count is not money and keeps 1.125.
  // The exact EXPECT_EQ compares against the same double literals.
  Shop shop;
  withList(shop, [&](Tmeixieleixing& w) {
    shop.dialogs().onExec<Txinxiangmu>([&](Txinxiangmu& d) {
      fillAndSave(d, {{"Edit1", u8("新项")},
                      {"Edit3", "70"},
                      {"Edit4", "33.335"},
                      {"Edit5", "1.125"},
                      {"Edit6", "1.005"}});
    });
    click(w.BitBtn1);
  });
  const auto rs = items(shop, QStringLiteral("where \"id\" > 5"));
  ASSERT_EQ(rs.size(), 1u);
  EXPECT_EQ(rs[0].value("价格").toDouble(), 33.34);
  EXPECT_EQ(rs[0].value("折算次数").toDouble(), 1.125);  // uses, not money
  EXPECT_EQ(rs[0].value("储值消费技师提成").toDouble(), 1.01);
}

TEST(PriceList, EditLoadsTheCurrentItemAndSavesOnlyThatRow) {
  Shop shop;
  // Twins an import made: same name and number. Only the edited one changes.
  const qint64 a = addItem(shop, {u8("拉直"), "9", u8("美发"), 30});
  const qint64 b = addItem(shop, {u8("拉直"), "9", u8("美发"), 30});
  exec(shop.db(),
       QStringLiteral("update \"服装类型\" set \"享受折扣\" = 0, \"支持计次\" = '不支持 ' where \"id\" = ?"),
       {b});
  withList(shop, [&](Tmeixieleixing& w) {
    // rowWith finds the first 拉直 row, and +1 selects its twin. The ASSERT confirms the twin is b,
    // so the update must follow the id, not the name or number.
    grid(w)->setCurrentRow(rowWith(grid(w), u8("服装类型"), u8("拉直")) + 1);
    ASSERT_EQ(grid(w)->value(QStringLiteral("id")).toLongLong(), b);
    shop.dialogs().onExec<Txiugaileixing>([&](Txiugaileixing& e) {
      EXPECT_EQ(e.windowTitle(), "修改服务项目/物品名称/价格");
      ItemFields& f = e.fields;
      EXPECT_EQ(f.ComboBox1->currentText(), "拉直");
      EXPECT_GE(f.ComboBox1->findText(u8("皮肤护理")), 0);  // the existing names drop down
      EXPECT_EQ(f.Edit3->text(), "9");
      EXPECT_EQ(f.Edit4->text(), "30");
      EXPECT_EQ(f.Edit10->text(), "美发");
      // Index 1 reflects b's 享受折扣 = 0, the reverse of the new-item default.
      EXPECT_EQ(f.RadioGroup1->itemIndex(), 1);
      EXPECT_FALSE(f.CheckBox1->isChecked());  // '不支持' trimmed
      setText(f.ComboBox1, u8("离子拉直"));
      // Initials follow the combo box text just as they follow Edit1 in the new-item dialog.
      EXPECT_EQ(f.Edit2->text(), "LZLZ");
      setText(f.Edit4, QStringLiteral("35"));
      // An emptied commission is saved as 0 (see below).
      setText(f.Edit6, QStringLiteral(""));
      clickNamed(&e, QStringLiteral("BitBtn1"));
      EXPECT_FALSE(e.isVisible());
    });
    triggerNamed(&w, "N1");  // pop-up 修改
    // The grid shows the new price on the row still current after the dialog closes.
    EXPECT_EQ(grid(w)->text(grid(w)->currentRow(), u8("价格")), "35");
  });
  // rs[0] is expected to be a and rs[1] to be b.
  const auto rs = items(shop, QStringLiteral("where \"id\" in (?, ?)"), {a, b});
  EXPECT_DOUBLE_EQ(rs[0].value("价格").toDouble(), 30);
  EXPECT_DOUBLE_EQ(rs[1].value("价格").toDouble(), 35);
  EXPECT_DOUBLE_EQ(rs[1].value("储值消费技师提成").toDouble(), 0);
  // 服务项目 comes from Edit10, which was loaded with "美发".
  EXPECT_EQ(rs[1].value("服务项目").toString(), "美发");
  EXPECT_EQ(rs[1].value("服装类型").toString(), "离子拉直");
  EXPECT_EQ(rs[0].value("服装类型").toString(), "拉直");
  EXPECT_EQ(rs[1].value("类型拼音").toString(), "LZLZ");
  EXPECT_EQ(rs[1].value("项目拼音").toString(), "");  // as stored: the group is not edited here
  // The trailing space loaded from the database is trimmed on save.
  EXPECT_EQ(rs[1].value("支持计次").toString(), "不支持");
  EXPECT_FALSE(rs[1].value("享受折扣").toBool());
  ASSERT_EQ(shop.dialogs().messages().size(), 1u);
  EXPECT_EQ(shop.dialogs().messages()[0].text, "修改服务项目--价格成功！");
}

TEST(PriceList, EditRefusesTakenNamesNumbersAndZero) {
  struct Case {
    const char* what;
    const char* name;
    const char* number;
    const char* price;
    const char* message;  // "" = saved
    const char* focus;
  };
  // Unlike the new-item dialog, the edit dialog refuses quick number "0". An item's own name in
  // another letter case is no clash, but another item's name or quick number is.
  const Case cases[] = {
      {"unchanged", "剪发", "2", "25", "", ""},
      {"own name in other case", "JIANFA", "2", "25", "", ""},
      {"empty name", " ", "2", "25", "请填写一个服务项目！", "ComboBox1"},
      {"empty price", "剪发", "2", "", "请填写价格！", "Edit4"},
      {"quick number 0", "剪发", "0", "25", "请填写快捷编号！", "Edit3"},
      {"name of another item", "烫发", "2", "25", "该服务项目名称已经存在！", "ComboBox1"},
      {"number of another item", "剪发", "3", "25", "该快捷编号已经存在！", "Edit3"},
      {"price no number", "剪发", "2", "25元", "价格必须是数字，比如1、23或34.8！", "Edit4"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Shop shop;
    // Grid row 1 is taken to be the item with id 2 and quick number 2. Renaming it to lowercase
    // lets refusals be confirmed by the name staying "jianfa".
    exec(shop.db(), QStringLiteral("update \"服装类型\" set \"服装类型\" = 'jianfa' where \"编号\" = '2'"));
    withList(shop, [&](Tmeixieleixing& w) {
      grid(w)->setCurrentRow(1);
      shop.dialogs().onExec<Txiugaileixing>([&](Txiugaileixing& e) {
        e.fields.ComboBox1->setCurrentText(u8(c.name));
        e.fields.Edit3->setText(u8(c.number));
        e.fields.Edit4->setText(u8(c.price));
        clickNamed(&e, QStringLiteral("BitBtn1"));
        // The dialog stays open exactly when a message is expected.
        EXPECT_EQ(e.isVisible(), *c.message != 0);
        if (*c.focus) {
          EXPECT_TRUE(hasFocus(&e, c.focus));
        }
      });
      // BitBtn2 is a third way into the edit dialog, besides N1 and a double-click.
      click(w.BitBtn2);
    });
    const auto m = shop.dialogs().messages();
    // One message either way: the refusal, or the success notice.
    ASSERT_EQ(m.size(), 1u);
    if (*c.message) {
      EXPECT_EQ(m[0].text, u8(c.message));
      EXPECT_EQ(m[0].icon, Icon::Error);
      EXPECT_EQ(value(shop.db(), QStringLiteral("select \"服装类型\" from \"服装类型\" where \"id\" = 2"))
                    .toString(),
                "jianfa");
    } else {
      EXPECT_EQ(m[0].text, "修改服务项目--价格成功！");
    }
  }
}

TEST(PriceList, DeletingTheLastItemOfAGroupDeletesTheGroup) {
  Shop shop;
  addItem(shop, {u8("单色美甲"), "60", u8("美甲")});
  addItem(shop, {u8("彩绘美甲"), "61", u8("美甲")});
  addItem(shop, {u8("全身按摩"), "62", u8("按摩")});
  auto groups = [&] {
    QStringList g;
    for (const auto& r :
         rows(shop.db(), QStringLiteral("select \"服务项目\" from \"服务项目\" order by \"id\"")))
      g << r.value(0).toString();
    return g;
  };
  withList(shop, [&](Tmeixieleixing& w) {
    // Answers are consumed in question order: the first two deletes are confirmed, the third is
    // cancelled.
    shop.dialogs().answer(true).answer(true).answer(false);
    grid(w)->setCurrentRow(rowWith(grid(w), u8("单色美甲"), u8("单色美甲")) < 0
                               ? rowWith(grid(w), u8("服装类型"), u8("单色美甲"))
                               : 0);
    triggerNamed(&w, "N6");  // one of two in 美甲: the group stays
    grid(w)->setCurrentRow(rowWith(grid(w), u8("服装类型"), u8("全身按摩")));
    triggerNamed(&w, "N2");  // the only one in 按摩: the group goes
    grid(w)->setCurrentRow(rowWith(grid(w), u8("服装类型"), u8("彩绘美甲")));
    triggerNamed(&w, "N6");  // cancelled
    // 5 seeded + 3 added − 2 deleted = 6; the cancelled delete left 彩绘美甲.
    EXPECT_EQ(grid(w)->rowCount(), 6);
  });
  EXPECT_TRUE(items(shop, QStringLiteral("where \"服装类型\" = ?"), {u8("单色美甲")}).empty());
  EXPECT_TRUE(items(shop, QStringLiteral("where \"服装类型\" = ?"), {u8("全身按摩")}).empty());
  EXPECT_FALSE(groups().contains(u8("按摩")));
  EXPECT_TRUE(groups().contains(u8("美甲")));
  EXPECT_EQ(groups().size(), 7);
  const auto calls = shop.dialogs().calls();
  int questions = 0;
  // All three deletes asked the same question with the same title, including the cancelled one.
  for (const auto& c : calls)
    if (c.kind == "okCancel") {
      ++questions;
      EXPECT_EQ(c.text, "确实删除该服务项目-物品名称-价格？该操作不可恢复！请谨慎操作！");
      EXPECT_EQ(c.title, "提示");
    }
  EXPECT_EQ(questions, 3);
  EXPECT_TRUE(shop.dialogs().messages().empty());  // no notice follows a delete
}

TEST(PriceList, DeleteAllAsksThreeTimesAndEmptiesBothTables) {
  // cancelAt 0–2 cancels at that question; 3 confirms all three. E.g. cancelAt = 1 queues true,
  // false. cancelAt = 3 queues min(4, 3) = 3 answers, all true.
  for (int cancelAt : {0, 1, 2, 3}) {
    SCOPED_TRACE(cancelAt);
    Shop shop;
    for (int i = 0; i < std::min(cancelAt + 1, 3); ++i) shop.dialogs().answer(i != cancelAt);
    withList(shop, [&](Tmeixieleixing& w) { triggerNamed(&w, "N7"); });
    const bool done = cancelAt == 3;
    EXPECT_EQ(count(shop, "服装类型"), done ? 0 : 5);
    // The group table is emptied too; it holds 8 seeded rows.
    EXPECT_EQ(count(shop, "服务项目"), done ? 0 : 8);
    QStringList asked;
    for (const auto& c : shop.dialogs().calls())
      if (c.kind == "okCancel") asked << c.text;
    const QString q = u8("确实删除全部服务项目-物品名称-价格？该操作不可恢复！请谨慎操作！");
    const QStringList all = {q, u8("再次询问：") + q, u8("第三次询问：") + q};
    // No question follows a cancel. With cancelAt = 1 only the plain and the 再次询问 versions were
    // asked.
    EXPECT_EQ(asked, all.mid(0, std::min(cancelAt + 1, 3)));
    const auto m = shop.dialogs().messages();
    // The success notice appears only after the third confirmation.
    ASSERT_EQ(m.size(), done ? 1u : 0u);
    if (done) {
      EXPECT_EQ(m[0].text, "删除全部服务项目-物品名称-价格成功！");
    }
  }
}

TEST(PriceList, DeletesAndExportAreTheAdministratorsOnly) {
  // Opened under 0002, both deletes and the export are refused with a message each, and the item
  // count stays at 5.
  Shop shop(QStringLiteral("0002"));
  withList(shop, [&](Tmeixieleixing& w) {
    triggerNamed(&w, "N2");
    triggerNamed(&w, "N7");
    click(w.BitBtn4);
  });
  const auto m = shop.dialogs().messages();
  ASSERT_EQ(m.size(), 3u);
  EXPECT_EQ(m[0].text, "只有系统管理员有删除权限！请用系统管理员身份登陆后进行删除操作！");
  EXPECT_EQ(m[1].text, "只有系统管理员有删除权限！请用系统管理员身份登陆后进行删除操作！");
  EXPECT_EQ(m[2].text, "只有系统管理员有导出数据的权限！请用系统管理员身份登陆后进行操作！");
  EXPECT_EQ(count(shop, "服装类型"), 5);
}

TEST(PriceList, ExportProposesItsFileName) {
  Shop shop;
  // Cancelling the file dialog stops the export. The proposed file name and filter index are still
  // recorded.
  shop.dialogs().answerFile(std::nullopt);
  withList(shop, [&](Tmeixieleixing& w) { click(w.BitBtn4); });
  EXPECT_EQ(shop.dialogs().lastInitialName, "服务项目-价格列表");
  EXPECT_EQ(shop.dialogs().lastFilterIndex, 5);
}

TEST(PriceList, DiscountSwitchSetsTheCurrentItemAndAnEmptyListIgnoresEverything) {
  Shop shop;
  withList(shop, [&](Tmeixieleixing& w) {
    grid(w)->setCurrentRow(2);
    // N5 turns the discount off for row 2 and keeps that row current; N4 then N5 leave it off
    // again.
    triggerNamed(&w, "N5");
    EXPECT_EQ(grid(w)->text(2, u8("是否享受折扣")), "否");
    EXPECT_EQ(grid(w)->currentRow(), 2);
    triggerNamed(&w, "N4");
    triggerNamed(&w, "N5");
    // "nothing" matches no item, so N4, N2 and BitBtn2 have no row to act on. None of them opens a
    // question or dialog.
    setText(w.Edit1, QStringLiteral("nothing"));
    ASSERT_EQ(grid(w)->rowCount(), 0);
    triggerNamed(&w, "N4");
    triggerNamed(&w, "N2");  // no row: no question
    click(w.BitBtn2);
  });
  // One row only, id 3: the N4 on the empty list did not turn it back on.
  EXPECT_EQ(
      value(shop.db(), QStringLiteral("select count(*) from \"服装类型\" where \"享受折扣\" = 0")).toInt(),
      1);
  EXPECT_FALSE(
      value(shop.db(), QStringLiteral("select \"享受折扣\" from \"服装类型\" where \"id\" = 3")).toBool());
  EXPECT_TRUE(shop.dialogs().calls().size() == 1);  // the list's own exec only
}

TEST(PriceList, EnterWalksTheFieldsToSaveAndADoubleClickEdits) {
  Shop shop;
  withList(shop, [&](Tmeixieleixing& w) {
    shop.dialogs().onExec<Txinxiangmu>([&](Txinxiangmu& n) {
      ItemFields& f = n.fields;
      typeText(f.Edit1, u8("O'Neil%造型"));
      pressEnter(f.Edit1);
      // Enter skips Edit2, since the initials are filled automatically.
      EXPECT_EQ(QApplication::focusWidget(), f.Edit3);
      typeText(f.Edit3, QStringLiteral("k9"));
      pressEnter(f.Edit3);
      EXPECT_EQ(QApplication::focusWidget(), f.Edit4);
      // The key filter drops letters in the price. Pasted text is checked only at save, as the
      // refusal tests show.
      typeText(f.Edit4, QStringLiteral("3a0.5"));  // the letter is dropped
      EXPECT_EQ(f.Edit4->text(), "30.5");
      pressEnter(f.Edit4);
      // Enter on the price moves to the first radio button. Choosing one moves on to the count,
      // Edit5.
      EXPECT_EQ(QApplication::focusWidget(), f.RadioGroup1->button(0));
      click(f.RadioGroup1->button(1));
      EXPECT_EQ(QApplication::focusWidget(), f.Edit5);
      for (QWidget* next :
           {static_cast<QWidget*>(f.Edit6), static_cast<QWidget*>(f.Edit7), static_cast<QWidget*>(f.Edit8),
            static_cast<QWidget*>(f.Edit9), static_cast<QWidget*>(f.BitBtn1)}) {
        pressKey(QApplication::focusWidget(), Qt::Key_Return);
        EXPECT_EQ(QApplication::focusWidget(), next);
      }
      pressKey(f.BitBtn1, Qt::Key_Return);  // Enter on 保存 saves
    });
    click(w.BitBtn1);
    const int row = rowWith(grid(w), u8("服装类型"), u8("O'Neil%造型"));
    ASSERT_GE(row, 0);
    grid(w)->setCurrentRow(row);
    bool edited = false;
    shop.dialogs().onExec<Txiugaileixing>([&](Txiugaileixing& e) {
      edited = true;
      EXPECT_EQ(e.fields.ComboBox1->currentText(), "O'Neil%造型");
      EXPECT_EQ(e.fields.RadioGroup1->itemIndex(), 1);
    });
    // A double-click on the grid opens the edit dialog for the current row. Index 1 reflects the
    // radio choice made when saving.
    emit grid(w)->doubleClicked();
    EXPECT_TRUE(edited);
  });
  // "k9" was stored as "K9". The initials keep Latin letters and signs as typed and turn only 造型
  // into ZX.
  const auto rs = items(shop, QStringLiteral("where \"编号\" = 'K9'"));
  ASSERT_EQ(rs.size(), 1u);
  EXPECT_DOUBLE_EQ(rs[0].value("价格").toDouble(), 30.5);
  EXPECT_EQ(rs[0].value("类型拼音").toString(), "O'Neil%ZX");
}
