// Staff files: technicians and assistants, salespersons.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QGroupBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>

#include "core/sql.h"
#include "platform/datagrid.h"
#include "reports/jishizhulifrm.h"
#include "reports/xinjishifrm.h"
#include "reports/yewuyuanfrm.h"
#include "support/drivers.h"
#include "support/shop.h"

using namespace yl;
using namespace yl::test;

namespace {

// Execs the form instance the app returns from form<Tjishizhuli>() and hands it to operate while
// it is shown.
void withStaff(Shop& shop, std::function<void(Tjishizhuli&)> operate) {
  shop.dialogs().whileShown<Tjishizhuli>([&] { shop.app().dialogs().exec(shop.app().form<Tjishizhuli>()); },
                                         operate);
}

// Opens Tyewuyuan through openSalespersons and hands it to operate while it is shown.
void withSalespersons(Shop& shop, std::function<void(Tyewuyuan&)> operate) {
  shop.dialogs().whileShown<Tyewuyuan>([&] { openSalespersons(shop.app()); }, operate);
}

// Inserts a person straight into the table, so the lists start with known rows without going
// through the add dialogs.
void addStaff(Shop& shop, const char* name, const char* kind) {
  exec(shop.db(), QStringLiteral("insert into \"技师助理\" (\"姓名\", \"类别\") values (?, ?)"),
       {u8(name), u8(kind)});
}

// Reads the grid's displayed texts row by row, so the checks see what the window shows rather than
// what is stored.
QStringList names(DataGrid* g, const char* field) {
  QStringList out;
  for (int r = 0; r < g->rowCount(); ++r) out << g->text(r, u8(field));
  return out;
}

// Reads the stored names of one kind in rid order, so the result follows insertion order and does
// not depend on how the grids sort.
QStringList stored(Shop& shop, const char* kind) {
  QStringList out;
  for (const auto& r : rows(
           shop.db(), QStringLiteral("select \"姓名\" from \"技师助理\" where \"类别\" = ? order by \"rid\""),
           {u8(kind)}))
    out << r.value(0).toString();
  return out;
}

}  // namespace

TEST(Staff, ListsShowTechniciansAndAssistantsByName) {
  Shop shop;
  addStaff(shop, "王五", "技师");
  addStaff(shop, "Amy", "技师");
  addStaff(shop, "小李", "助理");
  withStaff(shop, [](Tjishizhuli& w) {
    EXPECT_EQ(w.windowTitle(), "技师、助理档案管理");
    EXPECT_EQ(w.GroupBox1->title(), "技师档案管理");
    EXPECT_EQ(w.GroupBox2->title(), "助理档案管理");
    // Amy comes before 王五 although inserted after, so the grid orders by name, not by insertion;
    // the assistant stays in its own grid.
    EXPECT_EQ(names(w.DBGridEh1, "姓名"), QStringList({u8("Amy"), u8("王五")}));
    EXPECT_EQ(names(w.DBGridEh2, "姓名"), QStringList({u8("小李")}));
    EXPECT_EQ(w.DBGridEh1->visibleFields(), QStringList({u8("姓名")}));
    EXPECT_EQ(w.DBGridEh1->title(u8("姓名")), "技师");
    EXPECT_EQ(w.DBGridEh2->title(u8("姓名")), "助理");
    EXPECT_EQ(w.DBGridEh1->hint(), "单击列头可实现排序");
  });
}

TEST(Staff, EnterInTheNameSavesTrimmedAndTheDialogStaysForTheNext) {
  Shop shop;
  withStaff(shop, [&](Tjishizhuli& w) {
    shop.dialogs().onExec<Txinjishi>([&](Txinjishi& d) {
      EXPECT_EQ(d.windowTitle(), "新增技师");
      EXPECT_EQ(d.GroupBox1->title(), "助理信息");
      EXPECT_TRUE(d.Edit2->isHidden());
      EXPECT_TRUE(d.Edit3->isHidden());
      // Leading and trailing spaces must be dropped before saving.
      setText(d.Edit1, u8("  张三 "));
      pressEnter(d.Edit1);
      // After a save the dialog stays open with an emptied name box, ready for the next person,
      // and the list behind it has already refreshed.
      EXPECT_TRUE(d.isVisible());
      EXPECT_EQ(d.Edit1->text(), "");
      EXPECT_EQ(names(w.DBGridEh1, "姓名"), QStringList({u8("张三")}));  // the list followed
      // The same name again is refused as a duplicate; the box is still emptied and focus goes
      // back to it.
      setText(d.Edit1, u8("张三"));
      pressEnter(d.Edit1);
      EXPECT_EQ(d.Edit1->text(), "");
      EXPECT_EQ(QApplication::focusWidget(), d.Edit1);
    });
    click(w.BitBtn1);
  });
  // Only one 张三 was stored despite two attempts.
  EXPECT_EQ(stored(shop, "技师"), QStringList({u8("张三")}));
  // A new technician starts with both commission percentages at zero, so their sum is 0.
  EXPECT_DOUBLE_EQ(
      value(shop.db(),
            QStringLiteral("select \"储值消费提成百分比\" + \"计次消费提成百分比\" from \"技师助理\""))
          .toDouble(),
      0);
  const auto m = shop.dialogs().messages();
  ASSERT_EQ(m.size(), 2u);
  EXPECT_EQ(m[0].kind, "message");  // stays until closed
  EXPECT_EQ(m[0].text, "新增技师成功！");
  EXPECT_EQ(m[0].icon, Icon::Information);
  // The duplicate is reported as an error, after the informational success message.
  EXPECT_EQ(m[1].text, "此姓名的技师已经存在！");
  EXPECT_EQ(m[1].icon, Icon::Error);
}

TEST(Staff, NamesAreRefusedWithinAndAcrossTheKinds) {
  struct Case {
    const char* what;
    bool technician;  // which dialog
    const char* name;
    const char* message;
  };
  // Each case expects one specific refusal: blanks after trimming, a repeated name in the same
  // kind ignoring letter case, and a name already used by the other kind, whose message suggests a
  // prefix.
  const Case cases[] = {
      {"empty technician", true, "  ", "请填写技师姓名！"},
      {"empty assistant", false, "", "请填写助理姓名！"},
      {"technician again, other case", true, "amy", "此姓名的技师已经存在！"},
      {"assistant again", false, "小李", "此姓名的助理已经存在！"},
      {"technician who is an assistant", true, "小李",
       "此姓名的助理已经存在！如果有重名或者一个人同时是技师和助理的，请在姓名之前加个标记，比如“技师-"
       "张三”。"},
      {"assistant who is a technician", false, " Amy ",
       "此姓名的技师已经存在！如果有重名或者一个人同时是技师和助理的，请在姓名之前加个标记，比如“助理-"
       "张三”。"},
  };
  // A fresh shop per case, so one case's refusal leaves nothing behind for the next.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Shop shop;
    addStaff(shop, "Amy", "技师");
    addStaff(shop, "小李", "助理");
    // Takes StaffAddDialog& so one handler serves both Txinjishi and Txinzhuli; whichever dialog
    // the button opens runs it.
    auto operate = [&](StaffAddDialog& d) {
      if (!c.technician) {
        EXPECT_EQ(d.windowTitle(), "新增助理");
        EXPECT_EQ(d.GroupBox1->title(), "助理信息");
      }
      setText(d.Edit1, u8(c.name));
      clickNamed(&d, QStringLiteral("BitBtn1"));
      // After a refusal the name box is emptied and focused, the same as after a save.
      EXPECT_EQ(d.Edit1->text(), "");
      EXPECT_EQ(QApplication::focusWidget(), d.Edit1);
    };
    shop.dialogs().onExec<Txinjishi>(operate);
    shop.dialogs().onExec<Txinzhuli>(operate);
    withStaff(shop, [&](Tjishizhuli& w) {
      // BitBtn1 opens the technician dialog, BitBtn3 the assistant one.
      clickNamed(&w, QString::fromLatin1(c.technician ? "BitBtn1" : "BitBtn3"));
    });
    // The stored rows are exactly the two seeded ones, so nothing was written.
    EXPECT_EQ(stored(shop, "技师"), QStringList({u8("Amy")}));
    EXPECT_EQ(stored(shop, "助理"), QStringList({u8("小李")}));
    const auto m = shop.dialogs().messages();
    ASSERT_EQ(m.size(), 1u);
    EXPECT_EQ(m[0].text, u8(c.message));
    EXPECT_EQ(m[0].title, "提示");
    EXPECT_EQ(m[0].icon, Icon::Error);
  }
}

TEST(Staff, DeleteAsksAndRemovesTheCurrentPerson) {
  struct Case {
    const char* what;
    bool technician, popup, ok;
  };
  const Case cases[] = {
      {"technician by button", true, false, true},
      {"assistant by pop-up", false, true, true},
      {"technician cancelled", true, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Shop shop;
    addStaff(shop, "甲", "技师");
    addStaff(shop, "乙", "技师");
    addStaff(shop, "丙", "助理");
    // answer(c.ok) sets the reply to the delete question: true confirms, false cancels.
    shop.dialogs().answer(c.ok);
    withStaff(shop, [&](Tjishizhuli& w) {
      DataGrid* g = c.technician ? w.DBGridEh1 : w.DBGridEh2;
      g->setCurrentRow(0);
      // The pop-up path uses the first action of the grid's own menu.
      if (c.popup)
        (c.technician ? w.PopupMenu1 : w.PopupMenu2)->actions().first()->trigger();
      else
        clickNamed(&w, QString::fromLatin1(c.technician ? "BitBtn2" : "BitBtn4"));
      // The technician grid holds two people and the assistant grid one, so a confirmed delete
      // leaves 1 or 0, and a cancel leaves 2.
      EXPECT_EQ(g->rowCount(), c.ok ? (c.technician ? 1 : 0) : 2);
    });
    const auto& calls = shop.dialogs().calls();
    const DialogCall* question = nullptr;
    // The last okCancel call is taken as the delete question.
    for (const auto& k : calls)
      if (k.kind == "okCancel") question = &k;
    ASSERT_NE(question, nullptr);
    EXPECT_EQ(question->text,
              c.technician ? u8("确实删除该技师？该操作不可恢复！") : u8("确实删除该助理？该操作不可恢复！"));
    EXPECT_EQ(question->title, "删除询问");
    EXPECT_EQ(question->icon, Icon::Question);
    const auto m = shop.dialogs().messages();
    if (c.ok) {
      ASSERT_EQ(m.size(), 1u);
      EXPECT_EQ(m[0].kind, "message");
      EXPECT_EQ(m[0].text, "删除成功！");
      EXPECT_EQ(m[0].icon, Icon::Information);
    } else {
      EXPECT_TRUE(m.empty());
    }
    // Three seeded rows: two remain after a confirmed delete, all three after a cancel.
    const int left = value(shop.db(), QStringLiteral("select count(*) from \"技师助理\"")).toInt();
    EXPECT_EQ(left, c.ok ? 2 : 3);
  }
}

// An empty technician or assistant list still asks; answered with OK it deletes nothing and
// claims nothing. An empty salesperson list asks nothing.
TEST(Staff, EmptyListsDeleteNothingAndOnlyTheSalespersonsAskNothing) {
  Shop shop;
  // Lists each non-exec dialog call as kind:text, so opening windows is ignored and only questions
  // and messages are compared.
  const auto questions = [&] {
    QStringList asked;
    for (const auto& c : shop.dialogs().calls())
      if (c.kind != "exec") asked << c.kind + ":" + c.text;
    return asked;
  };
  addStaff(shop, "丙", "助理");
  shop.dialogs().answer(true);
  withStaff(shop, [&](Tjishizhuli& w) {
    ASSERT_EQ(w.DBGridEh1->rowCount(), 0);
    // The technician grid is empty, yet the delete still asks; with OK it must leave 丙 in the
    // other grid alone and report no success.
    click(w.BitBtn2);
    EXPECT_EQ(names(w.DBGridEh2, "姓名"), QStringList({u8("丙")}));
  });
  EXPECT_EQ(questions(), QStringList({u8("okCancel:确实删除该技师？该操作不可恢复！")}));
  EXPECT_EQ(stored(shop, "助理"), QStringList({u8("丙")}));

  shop.dialogs().clear();
  // With every row gone, the assistant pop-up delete is checked the same way.
  exec(shop.db(), QStringLiteral("delete from \"技师助理\""));
  shop.dialogs().answer(true);
  withStaff(shop, [&](Tjishizhuli& w) { w.PopupMenu2->actions().first()->trigger(); });
  EXPECT_EQ(questions(), QStringList({u8("okCancel:确实删除该助理？该操作不可恢复！")}));

  shop.dialogs().clear();
  withSalespersons(shop, [&](Tyewuyuan& w) {
    // Both salesperson delete routes, button and pop-up, on an empty list must produce no call
    // other than exec.
    click(w.BitBtn2);
    w.PopupMenu1->actions().first()->trigger();
  });
  EXPECT_TRUE(questions().isEmpty());
}

TEST(Staff, SalespersonsAreAddedOnceAndEnterOnlyMovesToSave) {
  Shop shop;
  withSalespersons(shop, [&](Tyewuyuan& w) {
    EXPECT_EQ(w.windowTitle(), "业务员档案管理");
    shop.dialogs().onExec<Txinyewu>([&](Txinyewu& d) {
      EXPECT_EQ(d.windowTitle(), "新增业务员");
      setText(d.Edit1, u8(" 小张 "));
      // Enter in the name box moves focus to BitBtn1 instead of saving.
      pressEnter(d.Edit1);
      EXPECT_EQ(QApplication::focusWidget(), d.BitBtn1);
      EXPECT_EQ(w.DBGridEh1->rowCount(), 0);  // not saved by Enter
      pressEnter(d.BitBtn1);                  // Enter on 保存 saves
      // The save trimmed the spaces and cleared the box for the next entry.
      EXPECT_EQ(names(w.DBGridEh1, "业务员"), QStringList({u8("小张")}));
      EXPECT_EQ(d.Edit1->text(), "");
      setText(d.Edit1, u8("小张"));
      click(d.BitBtn1);
      EXPECT_EQ(d.Edit1->text(), "");
      // Blanks only are refused with the empty-name message.
      setText(d.Edit1, u8("   "));
      click(d.BitBtn1);
      // A quote and a percent sign must be stored exactly as typed.
      setText(d.Edit1, u8("O'Brien%"));
      click(d.BitBtn1);
    });
    click(w.BitBtn1);
  });
  QStringList all;
  for (const auto& r : rows(shop.db(), QStringLiteral("select \"业务员\" from \"业务员\" order by \"rid\"")))
    all << r.value(0).toString();
  // Two rows only: the duplicate and the blank attempts wrote nothing.
  EXPECT_EQ(all, QStringList({u8("小张"), u8("O'Brien%")}));
  const auto m = shop.dialogs().messages();
  // Four notices in order: success, duplicate, empty name, success; the successes close themselves
  // (autoclose), unlike the technician dialog's.
  ASSERT_EQ(m.size(), 4u);
  EXPECT_EQ(m[0].kind, "autoclose");
  EXPECT_EQ(m[0].text, "新增业务员成功！");
  EXPECT_EQ(m[1].text, "此业务员已经存在！");
  EXPECT_EQ(m[1].icon, Icon::Error);
  EXPECT_EQ(m[2].text, "业务员不能为空！");
  EXPECT_EQ(m[3].kind, "autoclose");
}

TEST(Staff, SalespersonDeleteAsksThenSaysSoInANoticeThatCloses) {
  Shop shop;
  exec(shop.db(), QStringLiteral("insert into \"业务员\" (\"业务员\") values ('甲'), ('乙')"));
  shop.dialogs().answer(true);
  withSalespersons(shop, [&](Tyewuyuan& w) {
    // Row 1 is selected, and 甲 is what remains.
    w.DBGridEh1->setCurrentRow(1);
    w.PopupMenu1->actions().first()->trigger();
    EXPECT_EQ(names(w.DBGridEh1, "业务员"), QStringList({u8("甲")}));
  });
  EXPECT_EQ(shop.dialogs().calls()[1].text, "确实删除该业务员？该操作不可恢复！");
  EXPECT_EQ(shop.dialogs().calls()[1].title, "删除询问");
  const auto m = shop.dialogs().messages();
  ASSERT_EQ(m.size(), 1u);
  // Deleting a salesperson confirms with a self-closing notice.
  EXPECT_EQ(m[0].kind, "autoclose");
  EXPECT_EQ(m[0].text, "删除成功！");
}

// A person deleted by another copy of the program after the list was shown: the delete says the record no
// longer exists instead of success, and removes no one else.
TEST(Staff, DeletingSomeoneAlreadyDeletedSaysTheRecordIsGone) {
  struct Case {
    const char* what;
    int grid;  // 1 technicians, 2 assistants, 3 salespersons
    QString message;
  } cases[] = {
      {"technician", 1, u8("这条技师记录已经不存在！")},
      {"assistant", 2, u8("这条助理记录已经不存在！")},
      {"salesperson", 3, u8("这条业务员记录已经不存在！")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Shop shop;
    shop.dialogs().setStrict(true);
    addStaff(shop, "甲", "技师");
    addStaff(shop, "丙", "助理");
    exec(shop.db(), QStringLiteral("insert into \"业务员\" (\"业务员\") values ('甲'), ('乙')"));
    // Deletes the table's lowest-rid row through the second connection, the first row added; for
    // 业务员 that is 甲.
    const auto remove = [&](const char* table) {
      exec(shop.otherCopy(),
           QStringLiteral("delete from \"%1\" where rid = (select min(rid) from \"%1\")").arg(u8(table)));
    };
    // The OK answer goes to the delete question; the refusal is then the only message expected.
    shop.dialogs().answer(true).expectError(c.message);
    if (c.grid == 3) {
      withSalespersons(shop, [&](Tyewuyuan& w) {
        w.DBGridEh1->setCurrentRow(0);
        // The row goes away after it was selected and before the delete button is pressed, as
        // another copy would do it.
        remove("业务员");
        click(w.BitBtn2);
      });
    } else {
      withStaff(shop, [&](Tjishizhuli& w) {
        (c.grid == 1 ? w.DBGridEh1 : w.DBGridEh2)->setCurrentRow(0);
        // The other copy removes every row of the kind shown in the selected grid, here the single
        // seeded person.
        exec(shop.otherCopy(), QStringLiteral("delete from \"技师助理\" where \"类别\" = ?"),
             {c.grid == 1 ? u8("技师") : u8("助理")});
        clickNamed(&w, QString::fromLatin1(c.grid == 1 ? "BitBtn2" : "BitBtn4"));
      });
    }
    expectMessages(shop.dialogs(), {c.message});
    // Counts after: only the other copy's deletion. Technician or assistant case: 2 - 1 = 1 in
    // 技师助理, both salespersons kept; salesperson case: 技师助理 untouched at 2, 业务员 down to 1 with 乙
    // surviving.
    EXPECT_EQ(value(shop.db(), QStringLiteral("select count(*) from \"技师助理\"")).toInt(),
              c.grid == 3 ? 2 : 1);
    EXPECT_EQ(value(shop.db(), QStringLiteral("select count(*) from \"业务员\"")).toInt(),
              c.grid == 3 ? 1 : 2);
  }
}
