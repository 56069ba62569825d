// The operator windows.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <functional>

#include "platform/datagrid.h"
#include "shell/caozuorenyuanfrm.h"
#include "shell/mainfrm.h"
#include "shell/xinzengcaozuorenyuanfrm.h"
#include "shell/xiugaicaozuoyuanfrm.h"
#include "shellhelpers.h"

using namespace yl;
using namespace yl::test;

namespace {

// Fixture for one test: a Shop built for the operator code op ("0001" unless given) and a main
// window on that shop's app. shop is declared before main, so it is constructed first and main can
// take shop.app(); swapping the two members would hand main an unbuilt app. list stays null until
// open() runs, and grid() and openNew() use it without checking.
struct Operators {
  Shop shop;
  TMAIN main;
  Tcaozuorenyuan* list = nullptr;
  explicit Operators(const QString& op = QStringLiteral("0001")) : shop(op), main(shop.app()) {
    // Switched off before show(), which is the call that setting concerns.
    main.setLoginOnFirstShow(false);
    main.show();
  }
  // Triggers N2 and expects a Tcaozuorenyuan to appear among main's children. ASSERT_TRUE in a
  // void helper returns only from open(), not from the test, so a failing test can go on with list
  // still null.
  void open() {
    main.action(QStringLiteral("N2"))->trigger();
    list = main.findChild<Tcaozuorenyuan*>();
    ASSERT_TRUE(list);
  }
  // Reaches the Qt view inside the DataGrid named DBGridEh1, which is what rowCount, cell and the
  // click signals work on.
  QTableView* grid() { return find<DataGrid>(list, QStringLiteral("DBGridEh1"))->view(); }
  // Binds code as a parameter and counts matching rows of 操作员, so 0 means absent and 1 means
  // present; the tests use it to prove that nothing was saved, deleted or duplicated.
  int count(const QString& code) {
    return value(shop.db(), QStringLiteral("select count(*) from \"操作员\" where \"操作员\" = ?"), {code})
        .toInt();
  }
  // Looks for the new window under main, not under list. The result is null when clicking BitBtn1
  // opened nothing, so each caller asserts on it.
  Txinzengcaozuorenyuan* openNew() {
    clickNamed(list, QStringLiteral("BitBtn1"));
    return main.findChild<Txinzengcaozuorenyuan*>();
  }
};

// Edit1 to Edit4 take the code, the name, the password and its repeat; the same object names serve
// both the new window and the edit window.
void fill(QWidget* w, const QString& code, const QString& name, const QString& pw, const QString& pw2) {
  setText(findControl(w, QStringLiteral("Edit1")), code);
  setText(findControl(w, QStringLiteral("Edit2")), name);
  setText(findControl(w, QStringLiteral("Edit3")), pw);
  setText(findControl(w, QStringLiteral("Edit4")), pw2);
}

// Boxes are found only by the name RzCheckBox followed by n; the tests use n from 1 to 35.
QCheckBox* box(QWidget* w, int n) {
  return find<QCheckBox>(w, QStringLiteral("RzCheckBox%1").arg(n));
}

}  // namespace

// The logged-in 0001 row exists (count is 1) but the grid shows no rows. With nothing selected,
// BitBtn2 and BitBtn3 open no dialog and delete nothing.
TEST(Operators, AdministratorIsNeverListedSoEditAndDeleteDoNothing) {
  Operators o;
  o.open();
  EXPECT_EQ(rowCount(o.grid()), 0);
  clickNamed(o.list, QStringLiteral("BitBtn2"));
  clickNamed(o.list, QStringLiteral("BitBtn3"));
  EXPECT_TRUE(o.shop.dialogs().calls().empty());
  EXPECT_EQ(o.count(QStringLiteral("0001")), 1);
  // No row is selected, so no flags are shown.
  for (int n = 1; n <= 35; ++n) EXPECT_FALSE(box(o.list, n)->isChecked());
  // The list's caption for box 25 differs from the one in the other two windows.
  EXPECT_EQ(box(o.list, 25)->text(), QStringLiteral("用料支出记查询录"));
}

TEST(Operators, ThirtyFiveBoxesInColumnOrder) {
  const QStringList captions = {"操作人员及权限设置",
                                "小票打印及店铺名称设置",
                                "服务项目-价格设置",
                                "技师、助理档案管理",
                                "业务员档案管理",
                                "数据备份",
                                "会员类型设置",
                                "新增会员",
                                "会员档案管理",
                                "单个会员发送特殊短信",
                                "会员充值",
                                "会员卡挂失/换卡",
                                "会员密码修改",
                                "会员积分兑换",
                                "前台营业",
                                "欠款统一结账",
                                "日常收入/支出管理",
                                "商品库存管理",
                                "商品销售",
                                "商品入库记录查询",
                                "商品销售记录查询",
                                "用料库存管理",
                                "用料支出",
                                "用料入库记录查询",
                                "用料支出记录查询",
                                "操作人员收款报表/结账单",
                                "会员充值历史记录",
                                "会员卡刷卡记录",
                                "营业记录查询",
                                "会员卡挂失/换卡历史记录",
                                "业务一览",
                                "技师、助理提成统计",
                                "业务员业绩汇总",
                                "日常收入/支出报表",
                                "会员积分增减历史记录"};
  Operators o;
  o.open();
  Txinzengcaozuorenyuan* w = o.openNew();
  ASSERT_TRUE(w);
  // The edit window is taken from the app's form<> without being executed, so its boxes can be
  // read as built.
  Txiugaicaozuoyuan& edit = o.shop.app().form<Txiugaicaozuoyuan>();
  for (int n = 1; n <= 35; ++n) {
    const QString caption = captions[n - 1];
    // Only the list words column 25 with its letters out of order.
    EXPECT_EQ(box(o.list, n)->text(), n == 25 ? QStringLiteral("用料支出记查询录") : caption) << n;
    // The new window and the edit window use the caption list as written, box n taking captions[n
    // - 1].
    EXPECT_EQ(box(w, n)->text(), caption) << n;
    EXPECT_EQ(box(&edit, n)->text(), caption) << n;
  }
  // Box 35 is the last one on the list.
  EXPECT_FALSE(lookup<QCheckBox>(o.list, QStringLiteral("RzCheckBox36")));
}

// 0003 is added before 0002, yet row 0 is 0002, so the grid is ordered by code rather than by
// insertion. On opening, the boxes show the flags of the first row, here {1, 35}.
TEST(Operators, ListShowsTheFlagsOfTheClickedRow) {
  Operators o;
  addOperator(o.shop, QStringLiteral("0003"), QStringLiteral("丙"), QString(), {3});
  addOperator(o.shop, QStringLiteral("0002"), QStringLiteral("乙"), QString(), {1, 35});
  o.open();
  ASSERT_EQ(rowCount(o.grid()), 2);
  EXPECT_EQ(cell(o.grid(), 0, 0), QStringLiteral("0002"));
  EXPECT_EQ(o.grid()->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("操作人员编号"));
  EXPECT_EQ(o.grid()->model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("操作人员姓名"));
  EXPECT_TRUE(box(o.list, 1)->isChecked());
  EXPECT_TRUE(box(o.list, 35)->isChecked());
  EXPECT_FALSE(box(o.list, 3)->isChecked());
  const QModelIndex second = o.grid()->model()->index(1, 0);
  // Sets the current index and emits clicked, as a real click would. Afterwards the boxes show row
  // 1's flags: {3} replaces {1, 35}.
  o.grid()->setCurrentIndex(second);
  emit o.grid()->clicked(second);
  EXPECT_TRUE(box(o.list, 3)->isChecked());
  EXPECT_FALSE(box(o.list, 1)->isChecked());
}

// Each refused save adds one message, so three attempts leave exactly three messages, in order.
TEST(Operators, NewOperatorRefusesAnEmptyOrDuplicateCodeAndMismatchedPasswords) {
  Operators o;
  addOperator(o.shop, QStringLiteral("0002"), QStringLiteral("乙"), QString());
  o.open();
  Txinzengcaozuorenyuan* w = o.openNew();
  ASSERT_TRUE(w);
  // The title is read from the widget that wraps the form, not from the form itself.
  EXPECT_EQ(w->parentWidget()->windowTitle(), QStringLiteral("新增操作人员"));
  // A code of only spaces counts as empty.
  fill(w, QStringLiteral("  "), QStringLiteral("甲"), QString(), QString());
  clickNamed(w, QStringLiteral("BitBtn1"));
  // The code is trimmed before the duplicate check, so " 0002 " clashes with 0002. The refusal
  // also clears Edit1.
  fill(w, QStringLiteral(" 0002 "), QStringLiteral("甲"), QString(), QString());
  clickNamed(w, QStringLiteral("BitBtn1"));
  EXPECT_TRUE(find<QLineEdit>(w, QStringLiteral("Edit1"))->text().isEmpty());
  // On a password mismatch, both password fields are cleared and the code is kept; no row is
  // written.
  fill(w, QStringLiteral("0005"), QStringLiteral("甲"), QStringLiteral("a"), QStringLiteral("b"));
  clickNamed(w, QStringLiteral("BitBtn1"));
  EXPECT_TRUE(find<QLineEdit>(w, QStringLiteral("Edit3"))->text().isEmpty());
  EXPECT_TRUE(find<QLineEdit>(w, QStringLiteral("Edit4"))->text().isEmpty());
  const auto m = o.shop.dialogs().messages();
  ASSERT_EQ(m.size(), 3u);
  EXPECT_EQ(m[0].text, QStringLiteral("编号不能为空！"));
  EXPECT_EQ(m[0].title, QStringLiteral("提示"));
  EXPECT_EQ(m[0].icon, Icon::Error);
  EXPECT_EQ(m[1].text, QStringLiteral("此编号已经存在！"));
  EXPECT_EQ(m[2].text, QStringLiteral("两次密码不一致！"));
  EXPECT_EQ(o.count(QStringLiteral("0005")), 0);
  EXPECT_EQ(o.count(QStringLiteral("0002")), 1);
}

// A successful save reports through a message of kind autoclose and writes one row.
TEST(Operators, NewOperatorIsSavedWithAHashedPasswordAndTheFormResets) {
  Operators o;
  o.open();
  Txinzengcaozuorenyuan* w = o.openNew();
  ASSERT_TRUE(w);
  fill(w, QStringLiteral("0005"), QStringLiteral("小李"), QStringLiteral("Pass1"), QStringLiteral("Pass1"));
  box(w, 15)->setChecked(true);
  box(w, 26)->setChecked(true);
  clickNamed(w, QStringLiteral("BitBtn1"));
  ASSERT_EQ(o.shop.dialogs().messages().size(), 1u);
  EXPECT_EQ(o.shop.dialogs().messages()[0].kind, QStringLiteral("autoclose"));
  EXPECT_EQ(o.shop.dialogs().messages()[0].text, QStringLiteral("新增操作人员成功！"));
  const auto rs = rows(o.shop.db(), QStringLiteral("select * from \"操作员\" where \"操作员\" = '0005'"));
  ASSERT_EQ(rs.size(), 1u);
  EXPECT_EQ(rs[0].value(QStringLiteral("姓名")).toString(), QStringLiteral("小李"));
  const QString stored = rs[0].value(QStringLiteral("密码")).toString();
  // The plain password must not appear in the stored value, in any case.
  EXPECT_FALSE(stored.contains(QStringLiteral("Pass1"), Qt::CaseInsensitive));
  // Checked with the case inverted, so verifyPassword accepts pASS1 for Pass1.
  EXPECT_TRUE(verifyPassword(QStringLiteral("pASS1"), stored));
  // The table has flag columns 1 to 40, five more than there are boxes. Only the ticked boxes 15
  // and 26 are stored as 1; every other column, 36 to 40 included, is stored as 0.
  for (int n = 1; n <= 40; ++n)
    EXPECT_EQ(rs[0].value(QString::number(n)).toInt(), (n == 15 || n == 26) ? 1 : 0) << n;
  // After the save, every box is unticked and Edit1 is empty, ready for the next operator.
  for (int n = 1; n <= 35; ++n) EXPECT_FALSE(box(w, n)->isChecked());
  EXPECT_TRUE(find<QLineEdit>(w, QStringLiteral("Edit1"))->text().isEmpty());
  EXPECT_EQ(rowCount(o.grid()), 1);  // the open list follows
  // The reloaded list shows the new row's flags without a click.
  EXPECT_TRUE(box(o.list, 15)->isChecked());
}

// BitBtn3 toggles between ticking and clearing all boxes, and its caption names the next action.
TEST(Operators, SelectAllTwiceLeavesAllUnticked) {
  Operators o;
  o.open();
  Txinzengcaozuorenyuan* w = o.openNew();
  ASSERT_TRUE(w);
  auto* b = find<QPushButton>(w, QStringLiteral("BitBtn3"));
  EXPECT_EQ(b->text(), QStringLiteral("全选"));
  click(b);
  EXPECT_EQ(b->text(), QStringLiteral("全清"));
  for (int n = 1; n <= 35; ++n) EXPECT_TRUE(box(w, n)->isChecked());
  click(b);
  EXPECT_EQ(b->text(), QStringLiteral("全选"));
  for (int n = 1; n <= 35; ++n) EXPECT_FALSE(box(w, n)->isChecked());
}

// Stores "keep" for 0002 and keeps the stored value, so the later comparison is with exactly that
// string.
TEST(Operators, EditKeepsThePasswordUnlessTyped) {
  Operators o;
  addOperator(o.shop, QStringLiteral("0002"), QStringLiteral("乙"), QStringLiteral("keep"), {2, 9});
  const QString before =
      value(o.shop.db(), QStringLiteral("select \"密码\" from \"操作员\" where \"操作员\" = '0002'"))
          .toString();
  o.open();
  // The hook runs when the list executes the edit window, so it has to be registered before
  // BitBtn2 is clicked. Inside it, the window shows the first row, 0002.
  o.shop.dialogs().onExec<Txiugaicaozuoyuan>([](Txiugaicaozuoyuan& e) {
    EXPECT_EQ(e.windowTitle(), QStringLiteral("修改操作人员"));
    EXPECT_EQ(find<QLineEdit>(&e, QStringLiteral("Edit1"))->text(), QStringLiteral("0002"));
    EXPECT_TRUE(find<QLineEdit>(&e, QStringLiteral("Edit1"))->isReadOnly());
    EXPECT_EQ(find<QLineEdit>(&e, QStringLiteral("Edit2"))->text(), QStringLiteral("乙"));
    // A stand-in, the same in both fields; the stored password never leaves the database.
    const QString standIn = find<QLineEdit>(&e, QStringLiteral("Edit3"))->text();
    EXPECT_FALSE(standIn.isEmpty());
    EXPECT_EQ(find<QLineEdit>(&e, QStringLiteral("Edit4"))->text(), standIn);
    EXPECT_FALSE(standIn.contains(QStringLiteral("keep")));
    EXPECT_TRUE(box(&e, 2)->isChecked());
    EXPECT_TRUE(box(&e, 9)->isChecked());
    setText(findControl(&e, QStringLiteral("Edit2")), QStringLiteral("乙二"));
    box(&e, 2)->setChecked(false);
    clickNamed(&e, QStringLiteral("BitBtn1"));
    // A successful save hides the edit window, which ends the exec.
    EXPECT_FALSE(e.isVisible());
  });
  clickNamed(o.list, QStringLiteral("BitBtn2"));
  auto rs = rows(o.shop.db(), QStringLiteral("select * from \"操作员\" where \"操作员\" = '0002'"));
  ASSERT_EQ(rs.size(), 1u);
  EXPECT_EQ(rs[0].value(QStringLiteral("姓名")).toString(), QStringLiteral("乙二"));
  // The untouched password fields leave the stored value byte for byte as before.
  EXPECT_EQ(rs[0].value(QStringLiteral("密码")).toString(), before);
  EXPECT_EQ(rs[0].value(QStringLiteral("2")).toInt(), 0);
  EXPECT_EQ(rs[0].value(QStringLiteral("9")).toInt(), 1);
  ASSERT_EQ(o.shop.dialogs().messages().size(), 1u);
  EXPECT_EQ(o.shop.dialogs().messages()[0].text,
            QStringLiteral("修改操作人员成功！请操作人员牢记编号和密码！"));

  // Typed passwords must match, then replace the stored one.
  o.shop.dialogs().clear();
  o.shop.dialogs().onExec<Txiugaicaozuoyuan>([](Txiugaicaozuoyuan& e) {
    setText(findControl(&e, QStringLiteral("Edit3")), QStringLiteral("new"));
    setText(findControl(&e, QStringLiteral("Edit4")), QStringLiteral("nex"));
    clickNamed(&e, QStringLiteral("BitBtn1"));
    // After the mismatch the window stays open, and the second attempt in the same exec can save.
    EXPECT_TRUE(e.isVisible());
    setText(findControl(&e, QStringLiteral("Edit3")), QStringLiteral("new"));
    setText(findControl(&e, QStringLiteral("Edit4")), QStringLiteral("new"));
    clickNamed(&e, QStringLiteral("BitBtn1"));
  });
  clickNamed(o.list, QStringLiteral("BitBtn2"));
  EXPECT_EQ(o.shop.dialogs().messages()[0].text, QStringLiteral("两次密码不一致！"));
  const QString after =
      value(o.shop.db(), QStringLiteral("select \"密码\" from \"操作员\" where \"操作员\" = '0002'"))
          .toString();
  EXPECT_TRUE(verifyPassword(QStringLiteral("new"), after));
  EXPECT_FALSE(verifyPassword(QStringLiteral("keep"), after));
}

// The inner block logs in as 0002, who holds flag 1. That operator gets a refusal for deleting,
// and nothing is removed. The block ends before the second fixture is built, destroying the first
// shop and window.
TEST(Operators, DeleteIsForTheAdministratorAfterThreeQuestions) {
  {
    Operators o(QStringLiteral("0002"));
    addOperator(o.shop, QStringLiteral("0002"), QStringLiteral("乙"), QString(), {1});
    addOperator(o.shop, QStringLiteral("0003"), QStringLiteral("丙"), QString());
    o.open();
    clickNamed(o.list, QStringLiteral("BitBtn3"));
    ASSERT_EQ(o.shop.dialogs().messages().size(), 1u);
    EXPECT_EQ(o.shop.dialogs().messages()[0].text,
              QStringLiteral(
                  "只有系统管理员有删除其他操作人员的权限！请用系统管理员重新登录进行删除其他操作人员！"));
    EXPECT_EQ(o.count(QStringLiteral("0002")), 1);
  }
  Operators o;
  addOperator(o.shop, QStringLiteral("0002"), QStringLiteral("乙"), QString());
  addOperator(o.shop, QStringLiteral("0003"), QStringLiteral("丙"), QString());
  o.open();
  o.grid()->setCurrentIndex(o.grid()->model()->index(1, 0));  // 0003
  // Queued answers are used in order. Refusing the second of the three questions stops the delete.
  o.shop.dialogs().answer(true).answer(false);                // Cancel on the second
  clickNamed(o.list, QStringLiteral("BitBtn3"));
  EXPECT_EQ(o.count(QStringLiteral("0003")), 1);
  EXPECT_EQ(o.count(QStringLiteral("0002")), 1);
  o.shop.dialogs().clear();
  // Three acceptances lead to the success message, so the log holds four texts.
  o.shop.dialogs().answer(true).answer(true).answer(true);
  clickNamed(o.list, QStringLiteral("BitBtn3"));
  const QStringList t = o.shop.dialogs().texts();
  ASSERT_EQ(t.size(), 4);
  EXPECT_EQ(t[0], QStringLiteral("确实删除该操作人员？该操作不可恢复！请谨慎删除！"));
  EXPECT_EQ(t[1], QStringLiteral("再次核对：确实删除该操作人员？该操作不可恢复！请谨慎删除！"));
  EXPECT_EQ(t[2], QStringLiteral("第三次核对：确实删除该操作人员？该操作不可恢复！请谨慎删除！"));
  EXPECT_EQ(t[3], QStringLiteral("删除操作人员成功！"));
  // The title belongs to the first of the calls.
  EXPECT_EQ(o.shop.dialogs().calls()[0].title, QStringLiteral("删除操作人员"));
  EXPECT_EQ(o.count(QStringLiteral("0003")), 0);
  EXPECT_EQ(o.count(QStringLiteral("0002")), 1);
  // The grid reloads and drops 0003.
  EXPECT_EQ(rowCount(o.grid()), 1);
}

TEST(Operators, ForgottenPasswordLink) {
  Operators o;
  o.open();
  // A label has no click() of its own, so a mouse press is sent to it.
  QTest::mouseClick(findControl(o.list, QStringLiteral("Label1")), Qt::LeftButton);
  ASSERT_EQ(o.shop.dialogs().messages().size(), 1u);
  EXPECT_TRUE(o.shop.dialogs().messages()[0].text.startsWith(QStringLiteral("如果系统管理员密码忘记")));
}

// Walks the focus chain by pressing Enter in the new operator window.
TEST(Operators, NewOperatorWindowEnterChain) {
  Operators o;
  o.open();
  Txinzengcaozuorenyuan* w = o.openNew();
  ASSERT_TRUE(w);
  // The main window is made active and events are settled first; without an active window,
  // focusWidget() would be null and the typing would go nowhere.
  QApplication::setActiveWindow(&o.main);
  settle();
  findControl(w, QStringLiteral("Edit1"))->setFocus();
  // Each Enter moves focus one step: Edit1, Edit2, Edit3, Edit4, and then the save button BitBtn1.
  for (const char* typed : {"0007", "ding", "pw", "pw"}) {
    typeText(QApplication::focusWidget(), QString::fromLatin1(typed));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  }
  EXPECT_EQ(QApplication::focusWidget(), findControl(w, QStringLiteral("BitBtn1")));
  EXPECT_TRUE(o.shop.dialogs().calls().empty());                 // moved to 保存, not pressed
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);  // the next Enter saves
  EXPECT_EQ(o.count(QStringLiteral("0007")), 1);
}

// What the two password fields hold at 保存 decides the stored password.
TEST(Operators, EditPasswordFieldsDecideThePassword) {
  // Kept and Refused both leave "keep" stored; Emptied stores an empty password; Replaced stores
  // "new".
  enum Outcome { Kept, Emptied, Replaced, Refused };
  struct Case {
    const char* what;
    std::function<void(QWidget*)> act;
    Outcome outcome;
  };
  // Looks up one of the edit window's controls by name.
  const auto edit = [](QWidget* e, const char* name) { return findControl(e, QString::fromLatin1(name)); };
  const std::vector<Case> cases = {
      {"untouched", [](QWidget*) {}, Kept},
      {"a character typed and erased",
       [&](QWidget* e) {
         // Typing and erasing one character brings the field back to its opening text, and that
         // counts as untouched.
         typeText(edit(e, "Edit3"), QStringLiteral("x"));
         pressKey(edit(e, "Edit3"), Qt::Key_Backspace);
       },
       Kept},
      {"both emptied",
       [&](QWidget* e) {
         setText(edit(e, "Edit3"), QString());
         setText(edit(e, "Edit4"), QString());
       },
       Emptied},
      {"a new text typed twice",
       [&](QWidget* e) {
         setText(edit(e, "Edit3"), QStringLiteral("new"));
         setText(edit(e, "Edit4"), QStringLiteral("new"));
       },
       Replaced},
      {"only the first emptied", [&](QWidget* e) { setText(edit(e, "Edit3"), QString()); }, Refused},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case gets a fresh shop and a fresh row with "keep", so no case sees another case's
    // result.
    Operators o;
    addOperator(o.shop, QStringLiteral("0002"), QStringLiteral("乙"), QStringLiteral("keep"));
    o.open();
    o.shop.dialogs().onExec<Txiugaicaozuoyuan>([&](Txiugaicaozuoyuan& e) {
      c.act(&e);
      clickNamed(&e, QStringLiteral("BitBtn1"));
    });
    clickNamed(o.list, QStringLiteral("BitBtn2"));
    const QString stored =
        value(o.shop.db(), QStringLiteral("select \"密码\" from \"操作员\" where \"操作员\" = '0002'"))
            .toString();
    EXPECT_EQ(verifyPassword(QStringLiteral("keep"), stored), c.outcome == Kept || c.outcome == Refused);
    EXPECT_EQ(verifyPassword(QString(), stored), c.outcome == Emptied);
    EXPECT_EQ(verifyPassword(QStringLiteral("new"), stored), c.outcome == Replaced);
    // Each case shows one message: either the mismatch message or the success message.
    ASSERT_EQ(o.shop.dialogs().messages().size(), 1u);
    EXPECT_EQ(o.shop.dialogs().messages()[0].text,
              c.outcome == Refused ? QStringLiteral("两次密码不一致！")
                                   : QStringLiteral("修改操作人员成功！请操作人员牢记编号和密码！"));
  }
  // An operator without a password opens with both fields empty.
  Operators o;
  // An empty password makes the edit window open with both fields blank.
  addOperator(o.shop, QStringLiteral("0002"), QStringLiteral("乙"), QString());
  o.open();
  o.shop.dialogs().onExec<Txiugaicaozuoyuan>([](Txiugaicaozuoyuan& e) {
    EXPECT_TRUE(find<QLineEdit>(&e, QStringLiteral("Edit3"))->text().isEmpty());
    EXPECT_TRUE(find<QLineEdit>(&e, QStringLiteral("Edit4"))->text().isEmpty());
  });
  clickNamed(o.list, QStringLiteral("BitBtn2"));
}

// The list reloads on the notice of its table, and stops listening once it is closed.
TEST(Operators, OpenListFollowsCommitsAndAClosedOneStopsListening) {
  Operators o;
  o.open();
  EXPECT_EQ(rowCount(o.grid()), 0);
  // The row is written through another copy of the shop's database, so the open list only learns
  // of it from a change notice.
  addOperator(o.shop.otherCopy(), QStringLiteral("0002"), QStringLiteral("乙"), QString(), {5});
  o.shop.app().notifyChanged({QStringLiteral("会员信息")});
  EXPECT_EQ(rowCount(o.grid()), 0);  // not its table
  // A notice that names several tables reloads the list when one of them is 操作员.
  o.shop.app().notifyChanged({QStringLiteral("会员信息"), QStringLiteral("操作员")});
  EXPECT_EQ(rowCount(o.grid()), 1);
  EXPECT_TRUE(box(o.list, 5)->isChecked());
  clickNamed(o.list, QStringLiteral("BitBtn4"));
  // qWaitFor processes events until no Tcaozuorenyuan is left under main, and fails if that does
  // not happen within its timeout.
  ASSERT_TRUE(QTest::qWaitFor([&] { return !o.main.findChild<Tcaozuorenyuan*>(); }));
  // The test passes if this notice, sent after the list is gone, causes no crash.
  o.shop.app().notifyChanged({QStringLiteral("操作员")});  // nobody left to reload
}
