// Member types: the list, new types, the discount edit that carries over to the members of
// the type, and the delete.
#include "members/membertypes.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>

#include "memberfixtures.h"
#include "members/kaleibiexiugaifrm.h"
#include "members/leibiefrm.h"
#include "members/xinleibiefrm.h"
#include "platform/datagrid.h"
#include "shell/mainfrm.h"
#include "support/dbstate.h"
#include "support/drivers.h"

using namespace yl;
using namespace yl::test;

namespace {

// Types are inserted directly with a name, a business discount (d) and a goods discount (g),
// without going through the new-type window.
void addType(Shop& shop, const QString& name, double d, double g) {
  exec(shop.db(),
       QStringLiteral("insert into \"会员类型\" (\"会员类型\", \"折扣\", \"商品折扣\") values (?, ?, ?)"),
       {name, d, g});
}

QVariant typeField(Shop& shop, const QString& name, const QString& field) {
  // A column name cannot be bound as a parameter, so the field is spliced into the SQL text. The
  // type name is bound.
  return value(shop.db(), QStringLiteral("select \"%1\" from \"会员类型\" where \"会员类型\" = ?").arg(field),
               {name});
}

// Opens the list as the menu does and runs `operate` while it shows.
void withList(Shop& shop, std::function<void(Tleibie&)> operate) {
  // The list is opened through the same call the menu item uses. `operate` runs on the Tleibie
  // while it is shown.
  shop.dialogs().whileShown<Tleibie>([&] { openMemberTypes(shop.app()); }, operate, true);
}

// This scans DBGrid1 row by row for the first 会员类型 equal to `name` and makes that row current. It
// returns false if no row matches.
bool selectType(Tleibie& w, const QString& name) {
  DataGrid* grid = find<DataGrid>(&w, "DBGrid1");
  for (int r = 0; r < grid->rowCount(); ++r)
    if (grid->value(r, QStringLiteral("会员类型")).toString() == name) {
      grid->setCurrentRow(r);
      return true;
    }
  return false;
}

}  // namespace

// The list recreates the 计次会员 type when it is missing, with both discounts set to 10. When the
// type is already present, a second opening leaves the row count at 2.
TEST(MemberTypes, ListRecreatesTheCountCardTypeWithNoDiscount) {
  Shop shop;
  exec(shop.db(), QStringLiteral("delete from \"会员类型\""));
  addType(shop, QStringLiteral("金卡"), 9, 9.5);
  withList(shop, [&](Tleibie& w) {
    DataGrid* grid = find<DataGrid>(&w, "DBGrid1");
    // The two rows are 金卡 and the recreated count-card type.
    ASSERT_EQ(grid->rowCount(), 2);
    EXPECT_EQ(grid->title(QStringLiteral("折扣")), "营业折扣");
    EXPECT_EQ(grid->title(QStringLiteral("商品折扣")), "商品销售折扣");
    EXPECT_EQ(grid->columnWidth(QStringLiteral("会员类型")), 195);
    EXPECT_TRUE(selectType(w, QStringLiteral("计次会员")));
  });
  EXPECT_EQ(typeField(shop, QStringLiteral("计次会员"), QStringLiteral("折扣")).toDouble(), 10);
  EXPECT_EQ(typeField(shop, QStringLiteral("计次会员"), QStringLiteral("商品折扣")).toDouble(), 10);
  // Present already: not added twice.
  withList(shop, [](Tleibie&) {});
  EXPECT_EQ(countRows(shop, QStringLiteral("会员类型")), 2);
}

// The name is trimmed and compared with existing names regardless of letter case, so "vip" clashes
// with VIP. Both discounts must lie in (0, 10], and text that is not a number fails the same
// check. The bounds 0.5 and 10 are both saved.
TEST(MemberTypes, NewTypeChecksNameAndDiscounts) {
  struct Case {
    const char* what;
    QString name, discount, goods;
    QString message;  // empty: saved
  };
  const std::vector<Case> cases = {
      {"empty name", "  ", "9", "9", "会员类型名称不能为空！"},
      {"existing name in other letter case", "vip", "9", "9",
       "该会员类型已经存在！请重新设定一个新的会员类型名称！"},
      {"discount 0", "银卡", "0", "9", "前台营业折扣必须大于0或者小于等于10！"},
      {"discount 11", "银卡", "11", "9", "前台营业折扣必须大于0或者小于等于10！"},
      {"discount not a number", "银卡", "九", "9", "前台营业折扣必须大于0或者小于等于10！"},
      {"goods discount 0", "银卡", "9", "0", "商品销售折扣必须大于0或者小于等于10！"},
      {"goods discount 10.5", "银卡", "9", "10.5", "商品销售折扣必须大于0或者小于等于10！"},
      {"lowest and highest", " 银卡 ", "0.5", "10", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Shop shop;
    // With VIP and the count-card type present, a refused save leaves the row count at 2.
    addType(shop, QStringLiteral("VIP"), 8, 8);
    shop.dialogs().onExec<Txinleibie>([&](Txinleibie& w) {
      QLineEdit* name = find<QLineEdit>(&w, "Edit1");
      name->setText(c.name);  // set, not typed: the leaving check is tested on its own
      find<QComboBox>(&w, "ComboBox1")->setEditText(c.discount);
      find<QComboBox>(&w, "ComboBox2")->setEditText(c.goods);
      clickNamed(&w, "BitBtn1");
      if (c.message.isEmpty()) {
        // Ready for the next type.
        EXPECT_EQ(name->text(), "");
        EXPECT_EQ(find<QComboBox>(&w, "ComboBox1")->currentText(), "10");
      }
    });
    // The list's BitBtn1 opens the new-type window handled above.
    withList(shop, [](Tleibie& w) { clickNamed(&w, "BitBtn1"); });
    const auto msgs = shop.dialogs().messages();
    ASSERT_EQ(msgs.size(), 1u);
    if (c.message.isEmpty()) {
      // A save is reported with an auto-closing message. Refusals come as error messages titled
      // 提示.
      EXPECT_EQ(msgs[0].kind, "autoclose");
      EXPECT_EQ(msgs[0].text, "新增会员类型成功！");
      EXPECT_EQ(typeField(shop, QStringLiteral("银卡"), QStringLiteral("折扣")).toDouble(), 0.5);
      EXPECT_EQ(typeField(shop, QStringLiteral("银卡"), QStringLiteral("商品折扣")).toDouble(), 10);
    } else {
      EXPECT_EQ(msgs[0].text, c.message);
      EXPECT_EQ(msgs[0].title, "提示");
      EXPECT_EQ(msgs[0].icon, Icon::Error);
      EXPECT_EQ(countRows(shop, QStringLiteral("会员类型")), 2);
    }
  }
}

// Pressing Enter to leave the name box when it holds an existing name empties the box and keeps
// the focus on it. The message wording differs from the one the save check uses.
TEST(MemberTypes, LeavingAnExistingNameClearsIt) {
  Shop shop;
  addType(shop, QStringLiteral("金卡"), 9, 9);
  shop.dialogs().onExec<Txinleibie>([&](Txinleibie& w) {
    QLineEdit* name = find<QLineEdit>(&w, "Edit1");
    typeText(name, QStringLiteral("金卡"));
    pressEnter(name);
    EXPECT_EQ(name->text(), "");
    EXPECT_EQ(QApplication::focusWidget(), name);
    // The list of twenty choices, 10 first.
    QComboBox* box = find<QComboBox>(&w, "ComboBox1");
    // The items run from 10 down to 0.5 in steps of 0.5, giving (10 − 0.5) / 0.5 + 1 = 20 choices.
    ASSERT_EQ(box->count(), 20);
    EXPECT_EQ(box->itemText(0), "10");
    EXPECT_EQ(box->itemText(1), "9.5");
    EXPECT_EQ(box->itemText(19), "0.5");
  });
  // The dialog is built and executed directly, without the list, so only the check on leaving the
  // name box produces a message.
  Txinleibie dlg(shop.app());
  shop.dialogs().exec(dlg);
  EXPECT_EQ(shop.dialogs().messageTexts(),
            QStringList{"该会员类型名称已经存在！请重新设定一个新的会员类型名称！"});
}

// Changing a type's discounts rewrites the business and goods discounts of every member of that
// type. This includes A2, whose own discount was 7, and leaves B1 of 银卡 untouched. The goods
// discount " 9.5 " is trimmed before it is stored.
TEST(MemberTypes, EditCarriesTheDiscountsToEveryMemberOfTheType) {
  Shop shop;
  addType(shop, QStringLiteral("金卡"), 9, 9);
  addType(shop, QStringLiteral("银卡"), 9.5, 9.5);
  addMember(shop, {.card = "A1", .type = "金卡"});
  addMember(shop, {.card = "A2", .type = "金卡", .discount = 7});  // a member with a special discount
  addMember(shop, {.card = "B1", .type = "银卡", .discount = 9.5, .goodsDiscount = 9.5});
  shop.dialogs().onExec<Tkaleibiexiugai>([&](Tkaleibiexiugai& w) {
    EXPECT_EQ(find<QLineEdit>(&w, "Edit1")->text(), "金卡");
    // The type name is shown but cannot be edited in this window.
    EXPECT_TRUE(find<QLineEdit>(&w, "Edit1")->isReadOnly());
    EXPECT_EQ(find<QComboBox>(&w, "ComboBox1")->currentText(), "9");
    find<QComboBox>(&w, "ComboBox1")->setEditText(QStringLiteral("8.5"));
    find<QComboBox>(&w, "ComboBox2")->setEditText(QStringLiteral(" 9.5 "));
    clickNamed(&w, "BitBtn1");
  });
  withList(shop, [&](Tleibie& w) {
    ASSERT_TRUE(selectType(w, QStringLiteral("金卡")));
    // The list's BitBtn2 opens the change window for the current row.
    clickNamed(&w, "BitBtn2");
    // The list shows the change at once.
    ASSERT_TRUE(selectType(w, QStringLiteral("金卡")));
    EXPECT_EQ(find<DataGrid>(&w, "DBGrid1")->value(QStringLiteral("折扣")).toDouble(), 8.5);
  });
  EXPECT_EQ(
      shop.dialogs().messageTexts(),
      QStringList{"修改会员类型成功！该类型的会员折扣全部修改完毕，如果有特殊会员折扣，请打开会员档案管理找到"
                  "会员后进行单独修改！"});
  EXPECT_EQ(typeField(shop, QStringLiteral("金卡"), QStringLiteral("折扣")).toDouble(), 8.5);
  for (const char* card : {"A1", "A2"}) {
    EXPECT_EQ(memberField(shop, card, QStringLiteral("折扣")).toDouble(), 8.5) << card;
    EXPECT_EQ(memberField(shop, card, QStringLiteral("商品折扣")).toDouble(), 9.5) << card;
  }
  EXPECT_EQ(memberField(shop, QStringLiteral("B1"), QStringLiteral("折扣")).toDouble(), 9.5);
}

// A trigger makes the update of A2 fail. The error comes titled 错误 and carries the database text.
// Neither the type nor A1 keeps the new discount, so the type row and the member rows are written
// as one unit.
TEST(MemberTypes, AFailedEditChangesNeitherTheTypeNorAnyMember) {
  Shop shop;
  addType(shop, QStringLiteral("金卡"), 9, 9);
  addMember(shop, {.card = "A1", .type = "金卡"});
  addMember(shop, {.card = "A2", .type = "金卡"});
  exec(shop.db(),
       QStringLiteral("create trigger stop_a2 before update on \"会员信息\" when old.\"会员卡号\" = 'A2' "
                      "begin select raise(abort, '磁盘已满'); end"));
  // Only `type.name` is used below.
  TypeInput type{QStringLiteral("金卡"), 5, 5};
  // form<> gives the application's instance of the window. setType fills it before the stub
  // executes it.
  Tkaleibiexiugai& w = shop.app().form<Tkaleibiexiugai>();
  shop.dialogs().onExec<Tkaleibiexiugai>([&](Tkaleibiexiugai& dlg) {
    find<QComboBox>(&dlg, "ComboBox1")->setEditText(QStringLiteral("5"));
    clickNamed(&dlg, "BitBtn1");
  });
  w.setType(type.name, QStringLiteral("9"), QStringLiteral("9"));
  shop.dialogs().exec(w);
  const auto msgs = shop.dialogs().messages();
  ASSERT_EQ(msgs.size(), 1u);
  EXPECT_EQ(msgs[0].title, "错误");
  EXPECT_TRUE(msgs[0].text.contains(QStringLiteral("磁盘已满"))) << msgs[0].text.toStdString();
  EXPECT_EQ(typeField(shop, QStringLiteral("金卡"), QStringLiteral("折扣")).toDouble(), 9);
  EXPECT_EQ(memberField(shop, QStringLiteral("A1"), QStringLiteral("折扣")).toDouble(), 9);
  // A type that is gone is not "changed" either.
  exec(shop.db(), QStringLiteral("drop trigger stop_a2"));
  Transaction tx(shop.db());
  EXPECT_THROW(changeMemberType(shop.app(), tx, {QStringLiteral("铜卡"), 8, 8}), DbError);
}

// The type deleted by another window, or the database held, while its change is open: refused
// with a Chinese message, nothing written, the window open with what was typed.
TEST(MemberTypes, AChangeWhoseTypeChangedMeanwhileIsRefusedKeepingTheInput) {
  // Each case's `meanwhile` statement runs while the change window is open, after it was filled
  // and before save is pressed.
  struct Case {
    const char* what;
    const char* meanwhile;
    const char* says;
  };
  const Case cases[] = {
      {"type deleted", "delete from 会员类型 where 会员类型 = '金卡'",
       "会员类型“金卡”不存在，没有修改任何内容！"},
      {"database held",
       "create trigger held before update on 会员类型 begin select raise(abort, 'database is locked'); end",
       "database is locked"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Shop shop;
    addType(shop, QStringLiteral("金卡"), 9, 9);
    addMember(shop, {.card = "A1", .type = "金卡"});
    Tkaleibiexiugai& w = shop.app().form<Tkaleibiexiugai>();
    QStringList before;
    shop.dialogs().onExec<Tkaleibiexiugai>([&](Tkaleibiexiugai& dlg) {
      find<QComboBox>(&dlg, "ComboBox1")->setEditText(QStringLiteral("5"));
      exec(shop.db(), QString::fromUtf8(c.meanwhile));
      // The snapshot is taken after the meanwhile statement, so comparing against it shows that
      // the refused save wrote nothing.
      before = databaseState(shop.db());
      clickNamed(&dlg, "BitBtn1");
      EXPECT_TRUE(dlg.isVisible()) << "the window stays open";
      EXPECT_EQ(find<QComboBox>(&dlg, "ComboBox1")->currentText(), "5");
      // The window stays open after the refusal, so it is closed here to let exec return.
      dlg.reject();
    });
    w.setType(QStringLiteral("金卡"), QStringLiteral("9"), QStringLiteral("9"));
    shop.dialogs().exec(w);
    const auto msgs = shop.dialogs().messages();
    ASSERT_EQ(msgs.size(), 1u);
    EXPECT_EQ(msgs[0].title, "错误");
    EXPECT_TRUE(msgs[0].text.contains(QString::fromUtf8(c.says))) << msgs[0].text.toStdString();
    EXPECT_EQ(databaseState(shop.db()), before);
    EXPECT_EQ(memberField(shop, QStringLiteral("A1"), QStringLiteral("折扣")).toDouble(), 9);
  }
}

// The count-card type refuses both change (BitBtn2) and delete (BitBtn3). A fresh shop holds only
// that type, so the count stays at 1.
TEST(MemberTypes, CountCardTypeCannotBeChangedOrDeleted) {
  struct Case {
    const char* button;
    QString message;
  };
  for (const Case& c : {Case{"BitBtn2", "对不起！计次会员类型不可以修改。"},
                        Case{"BitBtn3", "对不起！计次会员类型不可以删除。"}}) {
    Shop shop;
    withList(shop, [&](Tleibie& w) {
      ASSERT_TRUE(selectType(w, QStringLiteral("计次会员")));
      clickNamed(&w, QString::fromLatin1(c.button));
    });
    EXPECT_EQ(shop.dialogs().messageTexts(), QStringList{c.message});
    EXPECT_EQ(countRows(shop, QStringLiteral("会员类型")), 1);
  }
}

// The delete asks first. A no keeps the type, and a yes deletes it and reports success. The
// members keep the type name as text either way, so A1 still says 金卡.
TEST(MemberTypes, DeleteAsksAndMembersKeepTheTypeName) {
  for (bool ok : {false, true}) {
    Shop shop;
    addType(shop, QStringLiteral("金卡"), 9, 9);
    addMember(shop, {.card = "A1", .type = "金卡"});
    shop.dialogs().answer(ok);
    withList(shop, [&](Tleibie& w) {
      ASSERT_TRUE(selectType(w, QStringLiteral("金卡")));
      // The pop-up item does what the button does.
      find<QAction>(&w, QStringLiteral("N2"))->trigger();
      // The 2 counts the count-card type and 金卡. After a delete only one of them remains.
      EXPECT_EQ(find<DataGrid>(&w, "DBGrid1")->rowCount(), ok ? 1 : 2);
    });
    const auto& calls = shop.dialogs().calls();
    ASSERT_GE(calls.size(), 2u);
    // The delete question is the second recorded call.
    EXPECT_EQ(calls[1].title, "删除提示");
    EXPECT_EQ(calls[1].text, "确实删除当前会员类型？该操作不可恢复！");
    EXPECT_EQ(memberTypeExists(shop.app(), QStringLiteral("金卡")), !ok);
    EXPECT_EQ(shop.dialogs().messageTexts(), ok ? QStringList{"删除当前会员类型成功！"} : QStringList{});
    EXPECT_EQ(memberField(shop, QStringLiteral("A1"), QStringLiteral("会员类型")).toString(), "金卡");
  }
}

// Another copy of the program deleted the type after the list was shown and added another,
// which took its key: the delete says the type is gone and the other type stays.
TEST(MemberTypes, DeleteOfATypeWhoseKeyWentToAnotherDeletesNothing) {
  // Another copy of the program deletes 金卡 and inserts 银卡 between the list being shown and the
  // delete. The delete reports the type as gone, and 银卡, which may hold the old key, is still
  // there.
  Shop shop;
  addType(shop, QStringLiteral("金卡"), 9, 9);
  shop.dialogs().answer(true);
  withList(shop, [&](Tleibie& w) {
    ASSERT_TRUE(selectType(w, QStringLiteral("金卡")));
    execScript(shop.otherCopy(),
               QStringLiteral("delete from 会员类型 where 会员类型 = '金卡'; "
                              "insert into 会员类型 (会员类型, 折扣, 商品折扣) values ('银卡', 8, 8)"));
    find<QAction>(&w, QStringLiteral("N2"))->trigger();
  });
  EXPECT_EQ(shop.dialogs().messageTexts(), QStringList{"该会员类型已经不存在，没有删除任何内容！"});
  EXPECT_TRUE(memberTypeExists(shop.app(), QStringLiteral("银卡")));
}

// With N36 disabled, triggering it does not show the type list.
TEST(MemberTypes, MenuItemOpensTheListUnlessDisabled) {
  for (bool enabled : {true, false}) {
    Shop shop;
    TMAIN main(shop.app());
    main.setLoginOnFirstShow(false);
    bool shown = false;
    shop.dialogs().onExec<Tleibie>([&](Tleibie&) { shown = true; });
    main.action(QStringLiteral("N36"))->setEnabled(enabled);
    main.action(QStringLiteral("N36"))->trigger();
    EXPECT_EQ(shown, enabled);
  }
}
