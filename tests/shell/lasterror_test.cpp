// The shop database held by another program (a backup tool, a second copy) must not end the
// program: the operator's own paths show it in the error box from their own handlers, and an
// error nothing foresaw reaches the last-resort catch, which shows it in the same box.
#include <QComboBox>
#include <QLineEdit>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTableView>
#include <QTest>

#include "platform/datagrid.h"
#include "platform/errors.h"
#include "shell/caozuorenyuanfrm.h"
#include "shellhelpers.h"
#include "support/mainwindowfixture.h"
#include "support/otherprogramlock.h"

using namespace yl;
using namespace yl::test;

namespace {

// The one error box the last-resort catch showed, checked and cleared: the engine's own
// English text never reaches it.
void expectLockedBox(Shop& shop) {
  const auto m = shop.dialogs().messages();
  ASSERT_EQ(m.size(), 1u);
  EXPECT_EQ(m[0].title, QStringLiteral("错误"));
  EXPECT_EQ(m[0].icon, Icon::Error);
  EXPECT_TRUE(m[0].text.endsWith(QStringLiteral("数据库正被其他程序使用，请稍后再试！")))
      << m[0].text.toStdString();
  EXPECT_FALSE(m[0].text.contains(QRegularExpression(QStringLiteral("[A-Za-z]")))) << m[0].text.toStdString();
  shop.dialogs().clear();
}

// While it lives, an error that escapes a handler to the last-resort catch shows no box, so a
// box seen comes from the window's own handler (the catch cannot carry an error through Qt's
// frames without leaking what they held).
class WithoutLastResort {
 public:
  explicit WithoutLastResort(Shop& shop) : dialogs_(shop.dialogs()) { removeLastResortDialogs(&dialogs_); }
  ~WithoutLastResort() { addLastResortDialogs(&dialogs_); }
  WithoutLastResort(const WithoutLastResort&) = delete;
  WithoutLastResort& operator=(const WithoutLastResort&) = delete;

 private:
  Dialogs& dialogs_;
};

void clickRow(DataGrid* grid, int row) {
  QTableView* view = grid->view();
  const QRect r = view->visualRect(view->model()->index(row, 0));
  QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, r.center());
}

}  // namespace

TEST(HeldDatabase, ClickingTheOperatorListShowsTheErrorAndGoesOn) {
  MainWindowFixture f;
  const WithoutLastResort handlersOnly(f.shop);
  addOperator(f.shop, QStringLiteral("0002"), QStringLiteral("乙"), QString(), {1});
  addOperator(f.shop, QStringLiteral("0003"), QStringLiteral("丙"), QString(), {3});
  auto* list = f.open<Tcaozuorenyuan>();
  ASSERT_TRUE(list);
  auto* grid = find<DataGrid>(list, QStringLiteral("DBGridEh1"));
  ASSERT_EQ(grid->rowCount(), 2);

  OtherProgramLock lock(f.shop);
  clickRow(grid, 1);
  expectLockedBox(f.shop);
  EXPECT_TRUE(list->isVisible());

  lock.release();
  clickRow(grid, 1);
  EXPECT_TRUE(f.dialogs().messages().empty());
  EXPECT_TRUE(find<QCheckBox>(list, QStringLiteral("RzCheckBox3"))->isChecked());
  EXPECT_FALSE(find<QCheckBox>(list, QStringLiteral("RzCheckBox1"))->isChecked());
}

TEST(HeldDatabase, PickingInTheLoginListShowsTheErrorAndTheLoginGoesOn) {
  Shop shop{QString()};
  const WithoutLastResort handlersOnly(shop);
  TMAIN main(shop.app());
  addOperator(shop, QStringLiteral("0002"), QStringLiteral("小王"), QString(), {15});
  std::unique_ptr<OtherProgramLock> lock;
  shop.dialogs().onExec<Tloginform>([&](Tloginform& login) {
    auto* combo = find<QComboBox>(&login, QStringLiteral("cbusername"));
    ASSERT_EQ(combo->itemText(1), QStringLiteral("0002"));
    lock = std::make_unique<OtherProgramLock>(shop);
    QTest::keyClick(combo, Qt::Key_Down);  // picks 0002; its name cannot be read
    expectLockedBox(shop);
    QTest::keyClick(combo->lineEdit(), Qt::Key_Backspace);  // typing reads the name again
    expectLockedBox(shop);
    EXPECT_TRUE(login.isVisible());

    lock->release();
    QTest::keyClick(combo, Qt::Key_Up);
    QTest::keyClick(combo, Qt::Key_Down);
    EXPECT_EQ(find<QLineEdit>(&login, QStringLiteral("Edit1"))->text(), QStringLiteral("小王"));
    clickNamed(&login, QStringLiteral("button1"));
  });
  main.Timer1Timer();
  EXPECT_EQ(shop.app().currentOperator(), QStringLiteral("0002"));
  EXPECT_TRUE(main.action(QStringLiteral("N17"))->isEnabled());
  EXPECT_FALSE(main.action(QStringLiteral("N2"))->isEnabled());
}

// A login whose flags cannot be read leaves nobody logged in, rather than an operator with
// whatever the menus showed before.
TEST(HeldDatabase, ALoginThatCannotReadTheFlagsLogsNobodyIn) {
  Shop shop{QString()};
  const WithoutLastResort handlersOnly(shop);
  TMAIN main(shop.app());
  shop.dialogs().onExec<Tloginform>([&](Tloginform& login) {
    OtherProgramLock lock(shop);
    QTest::keyClick(findControl(&login, QStringLiteral("edtpassword")), Qt::Key_Return);  // presses 登陆
    expectLockedBox(shop);
    EXPECT_TRUE(login.isVisible());
    EXPECT_TRUE(shop.app().currentOperator().isEmpty());
  });
  main.Timer1Timer();
  EXPECT_TRUE(shop.app().currentOperator().isEmpty());
}

TEST(LastResort, AnyErrorOutOfAHandlerShowsItsTextTitledError) {
  MainWindowFixture f;
  QPushButton button;
  QObject::connect(&button, &QPushButton::clicked,
                   [] { throw SettingsError("无法写入设置文件：myini.ini"); });
  button.show();
  QTest::mouseClick(&button, Qt::LeftButton);
  const auto m = f.dialogs().messages();
  ASSERT_EQ(m.size(), 1u);
  EXPECT_EQ(m[0].title, QStringLiteral("错误"));
  EXPECT_EQ(m[0].text, QStringLiteral("无法写入设置文件：myini.ini"));
  EXPECT_TRUE(button.isVisible());
}
