#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

#include "core/sql.h"
#include "counter/shoujiantishifrm.h"
#include "counter/shouyifrm.h"
#include "counter/tags.h"
#include "counter/zhaolingfrm.h"
#include "platform/radiogroup.h"
#include "platform/stringgrid.h"
#include "support/drivers.h"
#include "support/seed.h"
#include "support/shop.h"

using namespace yl;
using namespace yl::test;

namespace {

TEST(TagState, FollowsBothFlags) {
  EXPECT_EQ(tagState(false, false), TagState::Free);
  EXPECT_EQ(tagState(true, false), TagState::Reserved);
  EXPECT_EQ(tagState(true, true), TagState::Occupied);
}

// The intake window's own tag handling: a tag left reserved by an order never saved is free
// once the window opens; a line reserves its tag and deleting the line frees it; the save frees
// every reservation, and an occupied tag stays occupied throughout.
TEST(TagState, IntakeReservationsAreReleasedOnOpenAndAfterSave) {
  Shop shop;
  seed::Seed s(shop.db());
  s.priceItem({.name = "剪发", .price = 30});
  s.tag({.tag = "A1"});
  s.tag({.tag = "A2", .state = seed::TagState::Occupied});
  s.tag({.tag = "A3", .state = seed::TagState::Reserved});  // from an order never saved
  Tshouyi& w = shop.app().form<Tshouyi>();
  w.show();
  QApplication::setActiveWindow(&w);
  settle();
  EXPECT_EQ(readTagState(shop.db(), "A3"), TagState::Free);

  chooseRadio(w.RzRadioGroup1, 1);
  setText(w.Edit7, QStringLiteral("王五"));
  auto addLine = [&] {
    w.Edit14->setText(QStringLiteral("A1"));  // the tag box the pickers fill
    setText(w.Edit10, QStringLiteral("剪发"));
    w.ComboBox2->setFocus();  // leaving the item box looks the price up
    click(w.BitBtn2);
  };
  addLine();
  EXPECT_EQ(readTagState(shop.db(), "A1"), TagState::Reserved);
  w.AdvStringGrid1->setCurrent(2, StringGrid::kFixedRows);
  shop.dialogs().answer(true);  // delete the line
  click(w.RzToolButton3);
  EXPECT_EQ(readTagState(shop.db(), "A1"), TagState::Free);

  addLine();
  EXPECT_EQ(readTagState(shop.db(), "A1"), TagState::Reserved);
  shop.dialogs().onExec<Tshoujiantishi>([](Tshoujiantishi& d) { clickNamed(&d, "BitBtn1"); });
  shop.dialogs().onExec<Tzhaoling>([](Tzhaoling& d) {
    setText(d.Edit1(), QStringLiteral("30"));
    pressEnter(d.Edit1());
  });
  shop.dialogs().answer(false);  // no receipt
  click(w.BitBtn1);
  EXPECT_EQ(value(shop.db(), "select 衣架 from 收衣明细").toString(), "A1");
  EXPECT_EQ(readTagState(shop.db(), "A1"), TagState::Free);
  EXPECT_EQ(readTagState(shop.db(), "A2"), TagState::Occupied);
  EXPECT_EQ(readTagState(shop.db(), "无此牌"), std::nullopt);
}

TEST(TagState, ATagIsFreedOnlyWhenItsLastOpenItemLeaves) {
  Shop shop;
  seed::Seed s(shop.db());
  s.tag({.tag = "A12"});
  s.tag({.tag = "B1"});
  const auto o =
      s.order({.lines = {{.price = 10, .tag = "A12", .occupyTag = true},
                         {.price = 10, .tag = "A12", .occupyTag = true},
                         {.price = 10, .tag = "B1", .factory = seed::Factory::Sent, .occupyTag = true}}});
  EXPECT_EQ(openItemsOnTag(shop.db(), "A12"), 2);
  EXPECT_FALSE(releaseTag(shop.db(), " A12 "));
  EXPECT_EQ(readTagState(shop.db(), "A12"), TagState::Occupied);
  s.handOut({.lineIds = {o.lineIds[0]}});
  EXPECT_TRUE(releaseTag(shop.db(), "A12"));
  EXPECT_EQ(readTagState(shop.db(), "A12"), TagState::Free);
  EXPECT_FALSE(releaseTag(shop.db(), "  "));  // an empty tag is skipped
  // an item at the factory still counts as open on its tag
  EXPECT_EQ(openItemsOnTag(shop.db(), "B1"), 1);

  {
    Transaction tx(shop.db());
    retagItem(tx, shop.db(), o.lineIds[1], "B1");
    tx.commit();
  }
  EXPECT_EQ(value(shop.db(), "select 衣架 from 收衣明细 where id = ?", {o.lineIds[1]}).toString(), "B1");
  EXPECT_EQ(readTagState(shop.db(), "B1"), TagState::Occupied);
}

TEST(TagState, BatchNamesKeepTheStartWidth) {
  struct Case {
    QString prefix, start, count, suffix;
    QStringList names;
  };
  const std::vector<Case> cases = {
      {"A", "008", "3", "", {"A008", "A009", "A010"}},
      {"A", "8", "3", "", {"A8", "A9", "A10"}},
      {"", "998", "3", "", {"998", "999", "1000"}},
      {" K", "01", "2", "号 ", {"K01号", "K02号"}},
      {"A", "1", "0", "", {}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(batchTagNames(c.prefix, c.start, c.count, c.suffix), c.names) << c.start.toStdString();
  EXPECT_THROW(batchTagNames("", "1a", "3", ""), std::invalid_argument);
  EXPECT_THROW(batchTagNames("", "1", "3.5", ""), std::invalid_argument);
}

TEST(TagState, ARenameCarriesItemsNotHandedOut) {
  Shop shop;
  seed::Seed s(shop.db());
  s.tag({.tag = "T"});
  const auto o = s.order({.lines = {{.price = 10, .tag = "T"},
                                    {.price = 10, .tag = "T", .cancelled = true},
                                    {.price = 10, .tag = "T", .handedOut = true}}});
  renameTag(shop.db(), "T", "U");
  const auto tagOf = [&](int id) {
    return value(shop.db(), "select 衣架 from 收衣明细 where id = ?", {id}).toString();
  };
  EXPECT_EQ(tagOf(o.lineIds[0]), "U");
  EXPECT_EQ(tagOf(o.lineIds[1]), "U");
  EXPECT_EQ(tagOf(o.lineIds[2]), "T");
  EXPECT_EQ(value(shop.db(), "select count(*) from 鞋牌 where 鞋牌 = 'U'").toInt(), 1);
}

}  // namespace
