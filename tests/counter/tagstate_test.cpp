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

// A tag's state as read from its stored row: both flags clear is free, 状态1 alone reserved,
// both set occupied; a tag 鞋牌 does not hold has none.
TEST(TagState, IsReadFromTheFlagsOfItsRow) {
  Shop shop;
  seed::Seed s(shop.db());
  struct Case {
    const char* tag;
    std::optional<seed::TagState> stored;  // nullopt: no row
    std::optional<TagState> read;
  };
  const std::vector<Case> cases = {
      {"F1", seed::TagState::Free, TagState::Free},
      {"R1", seed::TagState::Reserved, TagState::Reserved},
      {"O1", seed::TagState::Occupied, TagState::Occupied},
      {"无此牌", std::nullopt, std::nullopt},
  };
  for (const Case& c : cases)
    if (c.stored) s.tag({.tag = c.tag, .state = *c.stored});
  for (const Case& c : cases) EXPECT_EQ(readTagState(shop.db(), QString::fromUtf8(c.tag)), c.read) << c.tag;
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

}  // namespace
