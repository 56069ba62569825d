// Writes that rely on a member card read it again inside their transaction: a card lost,
// deleted or changed in kind under an open window is refused with what changed, and nothing is
// written.
#include <gtest/gtest.h>

#include "memberfixtures.h"
#include "members/cardrules.h"

using namespace yl;
using namespace yl::test;

namespace {

// Reads the row id the test shop stored for the card, so a case can demand exactly the row that
// was read or a different one.
qlonglong ridOf(Shop& shop, const QString& card) {
  return memberField(shop, card, QStringLiteral("rid")).toLongLong();
}

}  // namespace

// Each case sets only the fields of CardRecheck it tests. A case with no expected change must get
// the member record back. Any other case must end in CardChanged with the expected kind and
// message.
TEST(CardRecheck, ACardChangedSinceItWasReadIsRefusedNamingWhatChanged) {
  Shop shop;
  addMember(shop, {.card = QStringLiteral("V001")});
  addMember(shop, {.card = QStringLiteral("C001"), .type = QStringLiteral("计次会员")});
  addMember(shop, {.card = QStringLiteral("L001")});
  addLostCard(shop, QStringLiteral("L001"));
  // V001's real rid is taken here. The "another row now" case then asks for v001 + 100, so the
  // card number still exists but under a different rid, and that is reported as Gone.
  const qlonglong v001 = ridOf(shop, QStringLiteral("V001"));
  struct Case {
    const char* what;
    CardRecheck expected;
    std::optional<CardChange> change;
    QString text;
  } cases[] = {
      {"as read", {.card = QStringLiteral("V001"), .rid = v001, .countCard = false}, std::nullopt, {}},
      {"any kind", {.card = QStringLiteral("C001")}, std::nullopt, {}},
      {"lost",
       {.card = QStringLiteral("L001")},
       CardChange::Lost,
       QStringLiteral("会员卡号“L001”已经挂失，不能使用！")},
      {"lost but allowed",
       {.card = QStringLiteral("L001"), .lostRefused = false},
       CardChange::Gone,
       QStringLiteral("会员卡号“L001”已经不存在，没有保存！")},
      {"deleted",
       {.card = QStringLiteral("X009")},
       CardChange::Gone,
       QStringLiteral("会员卡号“X009”已经不存在，没有保存！")},
      {"another row now",
       {.card = QStringLiteral("V001"), .rid = v001 + 100},
       CardChange::Gone,
       QStringLiteral("会员卡号“V001”已经不存在，没有保存！")},
      {"now a count card",
       {.card = QStringLiteral("C001"), .countCard = false},
       CardChange::Kind,
       QStringLiteral("会员卡号“C001”的会员类型已经改为“计次会员”，没有保存！请重新读卡后再操作。")},
      {"now stored value",
       {.card = QStringLiteral("V001"), .countCard = true},
       CardChange::Kind,
       QStringLiteral("会员卡号“V001”的会员类型已经改为“金卡”，没有保存！请重新读卡后再操作。")},
      {"own text",
       {.card = QStringLiteral("X009"), .goneText = QStringLiteral("不存在")},
       CardChange::Gone,
       QStringLiteral("不存在")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case opens its own transaction, because requireCard reads the card again inside the
    // caller's transaction.
    Transaction tx(shop.db());
    try {
      const QSqlRecord m = requireCard(shop.db(), tx, c.expected);
      EXPECT_FALSE(c.change);
      EXPECT_EQ(m.value(QStringLiteral("会员卡号")).toString(), c.expected.card);
    } catch (const CardChanged& e) {
      // This is an ASSERT rather than an EXPECT so that a case expecting no change stops here
      // before dereferencing its empty optional.
      ASSERT_TRUE(c.change);
      EXPECT_EQ(e.change, *c.change);
      EXPECT_EQ(e.text(), c.text);
    }
  }
}
