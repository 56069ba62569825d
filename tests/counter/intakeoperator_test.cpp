// The intake window as a new operator meets it: the window minimised and called up again from
// the menu, and a save while another program holds the shop database.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTest>

#include "core/sql.h"
#include "counter/intakesave.h"
#include "counter/mimafrm.h"
#include "counter/shoujiantishifrm.h"
#include "counter/shouyifrm.h"
#include "platform/stringgrid.h"
#include "support/drivers.h"
#include "support/mainwindowfixture.h"
#include "support/otherprogramlock.h"
#include "support/seed.h"
#include "support/shop.h"

using namespace yl;
using namespace yl::test;

namespace {

void seedShop(Shop& shop) {
  seed::Seed s(shop.db());
  exec(shop.db(), "delete from 服装类型");
  s.priceItem({.name = "剪发", .price = 30, .usesPerPiece = 1});
  s.member({.card = "V001", .name = "张三", .phone = "13800000001", .balance = 500, .password = "abc"});
}

// The intake window over the seeded shop, strict about error boxes, in front and settled.
Tshouyi* openIntake(Shop& shop) {
  seedShop(shop);
  shop.dialogs().setStrict(true);
  Tshouyi* w = &shop.app().form<Tshouyi>();
  w->show();
  QApplication::setActiveWindow(w);
  settle();
  return w;
}

void answerSave(Shop& shop) {
  shop.dialogs().onExec<Tshoujiantishi>([](Tshoujiantishi& d) { clickNamed(&d, "BitBtn1"); });
  shop.dialogs().onExec<Tmima>([](Tmima& d) {
    typeText(d.Edit1(), "abc");
    pressEnter(d.Edit1());
  });
}

void addLine(Tshouyi* w, const QString& item) {
  QApplication::setActiveWindow(w);
  setText(w->Edit10, item);
  w->ComboBox2->setFocus();  // leaving the item box looks the price up
  click(w->BitBtn2);
}

int count(Shop& shop, const char* table) {
  return value(shop.db(), QStringLiteral("select count(*) from %1").arg(QString::fromUtf8(table))).toInt();
}

}  // namespace

// The operator minimises the half-entered order and calls the window up again from the menu:
// the window comes back as it was, the order still on it.
TEST(IntakeOperator, MenuBringsBackAMinimisedWindowWithItsOrder) {
  MainWindowFixture f;
  seedShop(f.shop);
  ASSERT_TRUE(f.clickItem("N17"));
  Tshouyi* w = &f.shop.app().form<Tshouyi>();
  ASSERT_TRUE(w->isVisible());
  setText(w->Edit1, "V001");
  pressEnter(w->Edit1);
  addLine(w, "剪发");
  ASSERT_EQ(w->AdvStringGrid1->cells(2, StringGrid::kFixedRows), "剪发");

  w->showMinimized();
  settle();
  ASSERT_TRUE(f.clickItem("N17"));
  settle();
  EXPECT_FALSE(w->isMinimized()) << "the menu item must bring the window back";
  EXPECT_TRUE(w->isVisible());
  EXPECT_EQ(w->AdvStringGrid1->cells(2, StringGrid::kFixedRows), "剪发");
  EXPECT_EQ(w->Edit1->text(), "V001");
}

// Another program holds the shop database while the operator saves: the error box says so,
// nothing is written, the order stays on screen, and saving again once it is free books it once.
TEST(IntakeOperator, ASaveWhileTheDatabaseIsHeldKeepsTheOrderForTheNextSave) {
  MainWindowFixture f;
  Shop& shop = f.shop;
  seedShop(shop);
  ASSERT_TRUE(f.clickItem("N17"));
  Tshouyi* w = &shop.app().form<Tshouyi>();
  settle();
  setText(w->Edit1, "V001");
  pressEnter(w->Edit1);
  addLine(w, "剪发");
  answerSave(shop);
  {
    OtherProgramLock lock(shop);
    shop.dialogs().clear();
    QTest::mouseClick(w->BitBtn1, Qt::LeftButton);
    // The card cannot be read before the transaction: the window says so itself.
    const auto m = shop.dialogs().messages();
    ASSERT_EQ(m.size(), 1u);
    EXPECT_EQ(m[0].title, "错误");
    EXPECT_EQ(m[0].text, "营业单没有保存，营业单仍在窗口中！\n数据库正被其他程序使用，请稍后再试！");
    lock.release();
  }
  EXPECT_EQ(count(shop, "收衣单"), 0);
  EXPECT_EQ(count(shop, "收衣明细"), 0);
  EXPECT_EQ(value(shop.db(), "select 卡内金额 from 会员信息 where 会员卡号 = 'V001'").toDouble(), 500);
  EXPECT_EQ(w->AdvStringGrid1->cells(2, StringGrid::kFixedRows), "剪发") << "the order stays on screen";
  EXPECT_EQ(w->Edit1->text(), "V001");

  shop.dialogs().clear();
  shop.dialogs().answer(false);  // no receipt
  click(w->BitBtn1);
  EXPECT_EQ(count(shop, "收衣单"), 1);
  EXPECT_EQ(count(shop, "收衣明细"), 1);
  EXPECT_EQ(value(shop.db(), "select 卡内金额 from 会员信息 where 会员卡号 = 'V001'").toDouble(), 470);
}

// The window opened again while another program holds the shop database: the abandoned order
// (card, lines, total) is gone from the screen, the window says what it could not read, and the
// tag the abandoned order reserved is freed with the next line once the database is free.
TEST(IntakeOperator, OpeningWhileTheDatabaseIsHeldStartsAnEmptyOrderAndSaysSo) {
  MainWindowFixture f;
  Shop& shop = f.shop;
  seedShop(shop);
  exec(shop.db(), "insert into 鞋牌 (鞋牌, 状态1, 状态2) values ('A1', 0, 0), ('A2', 0, 0), ('A3', 1, 1)");
  ASSERT_TRUE(f.clickItem("N17"));
  Tshouyi* w = &shop.app().form<Tshouyi>();
  settle();
  setText(w->Edit1, "V001");
  pressEnter(w->Edit1);
  w->Edit14->setText("A1");
  addLine(w, "剪发");
  ASSERT_EQ(value(shop.db(), "select 状态1 from 鞋牌 where 鞋牌 = 'A1'").toInt(), 1);
  w->close();
  settle();

  {
    OtherProgramLock lock(shop);
    shop.dialogs().clear();
    ASSERT_TRUE(f.clickItem("N17"));
    settle();
    const auto m = shop.dialogs().messages();
    ASSERT_EQ(m.size(), 1u);
    EXPECT_EQ(m[0].title, "错误");
    EXPECT_TRUE(m[0].text.startsWith("读取数据库失败，已清空为一张空白营业单")) << m[0].text.toStdString();
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->AdvStringGrid1->cells(2, StringGrid::kFixedRows), "") << "the abandoned lines are gone";
    EXPECT_FALSE(hasLines(w->lines()));
    EXPECT_EQ(w->Edit1->text(), "");
    EXPECT_EQ(w->Edit2->text(), "");
    EXPECT_EQ(w->Edit4->text(), "");
    EXPECT_EQ(w->Label8->text(), "");
    lock.release();
  }
  EXPECT_EQ(value(shop.db(), "select 状态1 from 鞋牌 where 鞋牌 = 'A1'").toInt(), 1) << "held: not freed yet";

  shop.dialogs().clear();
  setText(w->Edit1, "V001");
  pressEnter(w->Edit1);
  w->Edit14->setText("A2");
  addLine(w, "剪发");
  EXPECT_TRUE(shop.dialogs().messages().empty());
  EXPECT_EQ(value(shop.db(), "select 状态1 from 鞋牌 where 鞋牌 = 'A1'").toInt(), 0)
      << "the abandoned order's tag is free again";
  EXPECT_EQ(value(shop.db(), "select 状态1 from 鞋牌 where 鞋牌 = 'A2'").toInt(), 1);
  EXPECT_EQ(value(shop.db(), "select 状态2 from 鞋牌 where 鞋牌 = 'A3'").toInt(), 1)
      << "an occupied tag stays";
}

// A number cell edited in the grid into no number ("1.2.3", ".", letters, a lone "-") is
// refused before the confirmation, the change or the card password are asked for: the
// operator takes no money for an order that cannot be saved, and nothing is written.
TEST(IntakeOperator, ANumberCellThatIsNoNumberStopsTheSaveBeforeAnyQuestion) {
  struct Case {
    LineCol col;
    const char* typed;
  };
  const Case cases[] = {{LineCol::Discount, "1.2.3"}, {LineCol::Price, "."},       {LineCol::Quantity, "abc"},
                        {LineCol::Total, "-"},        {LineCol::UnitPrice, "1,5"}, {LineCol::Points, "1e"}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.typed);
    Shop shop;
    Tshouyi* w = openIntake(shop);
    setText(w->Edit1, "V001");
    pressEnter(w->Edit1);
    addLine(w, "剪发");
    w->lines()[0][k.col] = QString::fromUtf8(k.typed);
    w->showLines();
    bool asked = false;
    shop.dialogs().onExec<Tshoujiantishi>([&asked](Tshoujiantishi& d) {
      asked = true;
      clickNamed(&d, "BitBtn2");
    });
    shop.dialogs().expectError(QStringLiteral("第1行的“%1”不是正确的数字！").arg(QString::fromUtf8(k.typed)));
    click(w->BitBtn1);
    EXPECT_FALSE(asked) << "the confirmation came before the refusal";
    EXPECT_EQ(count(shop, "收衣单"), 0);
    EXPECT_EQ(count(shop, "收衣明细"), 0);
    EXPECT_EQ(w->AdvStringGrid1->col(), static_cast<int>(k.col)) << "the cursor goes to the cell";
    EXPECT_EQ(w->AdvStringGrid1->cells(2, StringGrid::kFixedRows), "剪发") << "the order stays";
    EXPECT_TRUE(shop.dialogs().pendingErrors().isEmpty());
  }
}

// A card typed in the other letter case is the same card: the order is booked on the card as
// 会员信息 holds it.
TEST(IntakeOperator, ACardTypedInTheOtherCaseIsTheSameCard) {
  Shop shop;
  Tshouyi* w = openIntake(shop);
  setText(w->Edit1, "v001");
  pressEnter(w->Edit1);
  EXPECT_EQ(w->Edit2->text(), "张三");
  addLine(w, "剪发");
  answerSave(shop);
  shop.dialogs().answer(false);  // no receipt
  click(w->BitBtn1);
  EXPECT_EQ(value(shop.db(), "select 卡内金额 from 会员信息 where 会员卡号 = 'V001'").toDouble(), 470);
  QStringList cards;
  for (const auto& r : rows(shop.db(),
                            "select 会员卡号 from 收衣明细 union all select 付款卡号 from 收衣明细 union all "
                            "select 会员卡号 from 会员刷卡记录"))
    cards << r.value(0).toString();
  EXPECT_EQ(cards, QStringList({"V001", "V001", "V001"}));
}

// The 1001st line: the order is full. The operator is told so and what was typed stays in the
// boxes; it used to be emptied without a word.
TEST(IntakeOperator, TheThousandAndFirstLineIsRefusedAndTheTypedLineStays) {
  Shop shop;
  Tshouyi* w = openIntake(shop);
  setText(w->Edit1, "V001");
  pressEnter(w->Edit1);
  for (int i = 0; i < kLineRows; ++i) w->lines()[i][LineCol::Item] = QStringLiteral("剪发");
  shop.dialogs().expectError("营业单已满1000行，不能再添加！请先保存本单。");
  QApplication::setActiveWindow(w);
  setText(w->Edit10, "剪发");
  w->ComboBox2->setFocus();
  setText(w->Edit12, "28");
  click(w->BitBtn2);
  EXPECT_TRUE(shop.dialogs().pendingErrors().isEmpty());
  EXPECT_EQ(w->Edit10->text(), "剪发");
  EXPECT_EQ(w->Edit12->text(), "28");
  EXPECT_EQ(w->lines()[kLineRows - 1][LineCol::Price], "") << "no line was written over";
}
