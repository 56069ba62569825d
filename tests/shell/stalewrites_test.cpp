// Operator writes while the data changed under the open window: the operator shown was
// deleted by another copy of the program. Each write is refused, writes nothing,
// and the window keeps what was typed.
#include <QLineEdit>
#include <QSqlRecord>
#include <QTableView>
#include <functional>

#include "platform/datagrid.h"
#include "shell/caozuorenyuanfrm.h"
#include "shell/mainfrm.h"
#include "shell/xiugaicaozuoyuanfrm.h"
#include "shellhelpers.h"
#include "support/dbstate.h"
#include "support/mainwindowfixture.h"
#include "support/otherprogramlock.h"

using namespace yl;
using namespace yl::test;

namespace {

QStringList operators(Shop& shop) {
  return tableText(shop.db(), QStringLiteral("select * from \"操作员\" order by rowid"));
}

struct Case {
  const char* what;
  const char* meanwhile;  // what another copy of the program does before the button is pressed
  const char* refusal;
  // Runs with the operator list open and 0002 picked: presses the button, checks the input kept.
  std::function<void(Shop&, Tcaozuorenyuan*)> operate;
};

void editTo(Shop& shop, Tcaozuorenyuan* list, const QString& code) {
  shop.dialogs().onExec<Txiugaicaozuoyuan>([&](Txiugaicaozuoyuan& e) {
    setText(findControl(&e, QStringLiteral("Edit1")), code);
    setText(findControl(&e, QStringLiteral("Edit2")), QStringLiteral("小王"));
    EXPECT_NO_THROW(clickNamed(&e, QStringLiteral("BitBtn1")));
    EXPECT_TRUE(e.isVisible());
    EXPECT_EQ(find<QLineEdit>(&e, QStringLiteral("Edit1"))->text(), code);
    EXPECT_EQ(find<QLineEdit>(&e, QStringLiteral("Edit2"))->text(), QStringLiteral("小王"));
    e.reject();
  });
  clickNamed(list, QStringLiteral("BitBtn2"));
}

}  // namespace

TEST(StaleOperatorWrites, RefusedWithNothingWritten) {
  const std::vector<Case> cases = {
      {"delete, operator deleted", "delete from 操作员 where 操作员 = '0002'", "操作人员“0002”已经不存在！",
       [](Shop& shop, Tcaozuorenyuan* list) {
         shop.dialogs().answer(true).answer(true).answer(true);
         EXPECT_NO_THROW(clickNamed(list, QStringLiteral("BitBtn3")));
       }},
      // Another copy deleted 0002 and gave the code to someone else: the list still shows 乙.
      {"delete, code given to another person since",
       "delete from 操作员 where 操作员 = '0002'; insert into 操作员 (操作员, 姓名) values ('0002', '丁')",
       "操作人员“0002”已经不存在！",
       [](Shop& shop, Tcaozuorenyuan* list) {
         shop.dialogs().answer(true).answer(true).answer(true);
         EXPECT_NO_THROW(clickNamed(list, QStringLiteral("BitBtn3")));
       }},
      {"edit, operator deleted", "delete from 操作员 where 操作员 = '0002'", "操作人员“0002”已经不存在！",
       [](Shop& shop, Tcaozuorenyuan* list) { editTo(shop, list, QStringLiteral("0002")); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MainWindowFixture f;
    Shop& shop = f.shop;
    TMAIN& main = f.main;
    addOperator(shop, QStringLiteral("0002"), QStringLiteral("乙"), QString());
    addOperator(shop, QStringLiteral("0003"), QStringLiteral("丙"), QString());
    main.action(QStringLiteral("N2"))->trigger();
    auto* list = main.findChild<Tcaozuorenyuan*>();
    ASSERT_TRUE(list);
    QTableView* grid = find<DataGrid>(list, QStringLiteral("DBGridEh1"))->view();
    grid->setCurrentIndex(grid->model()->index(0, 0));  // 0002
    execScript(shop.otherCopy(), QString::fromUtf8(c.meanwhile));
    const QStringList before = operators(shop);
    shop.dialogs().clear();
    c.operate(shop, list);
    EXPECT_EQ(operators(shop), before) << "nothing written";
    const auto m = shop.dialogs().messages();
    ASSERT_FALSE(m.empty());
    EXPECT_EQ(m.back().icon, Icon::Error);
    EXPECT_EQ(m.back().text, QString::fromUtf8(c.refusal));
    for (const auto& call : m) EXPECT_NE(call.icon, Icon::Information) << call.text.toStdString();
  }
}

// The edit window opened while another program held the database could not read the
// operator: its empty fields (no name, no flags, an empty password) are never saved over it.
TEST(StaleOperatorWrites, AnEditThatCouldNotReadItsOperatorNeverSaves) {
  MainWindowFixture f;
  Shop& shop = f.shop;
  TMAIN& main = f.main;
  addOperator(shop, QStringLiteral("0002"), QStringLiteral("乙"), QStringLiteral("pw"), {1, 2});
  main.action(QStringLiteral("N2"))->trigger();
  auto* list = main.findChild<Tcaozuorenyuan*>();
  ASSERT_TRUE(list);
  QTableView* grid = find<DataGrid>(list, QStringLiteral("DBGridEh1"))->view();
  grid->setCurrentIndex(grid->model()->index(0, 0));
  const QStringList before = operators(shop);
  auto lock = std::make_unique<OtherProgramLock>(shop);
  shop.dialogs().onExec<Txiugaicaozuoyuan>([&](Txiugaicaozuoyuan& e) {
    lock->release();
    shop.dialogs().clear();
    EXPECT_NO_THROW(clickNamed(&e, QStringLiteral("BitBtn1")));
    const auto m = shop.dialogs().messages();
    ASSERT_EQ(m.size(), 1u);
    EXPECT_EQ(m[0].text, QStringLiteral("该操作人员没有读出，不能保存！请关闭本窗口后重新打开。"));
    e.reject();
  });
  clickNamed(list, QStringLiteral("BitBtn2"));
  EXPECT_EQ(operators(shop), before);
}
