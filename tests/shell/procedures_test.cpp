// The shared window procedures and the password hashing of the operators.
#include "shell/procedures.h"

#include <gtest/gtest.h>

#include "core/sql.h"
#include "shell/passwords.h"
#include "support/shop.h"

using namespace yl;
using namespace yl::test;

// The default shop's operator passes without any dialog, so its text is never shown. Operator 0002
// is refused with one error message per call: the text passed in, titled 提示 unless a title is
// given, as the second refusal shows with 错误.
TEST(Procedures, RequireAdministratorShowsTheCallersTextAndTitle) {
  Shop admin;
  EXPECT_TRUE(RequireAdministrator(admin.app(), nullptr, QStringLiteral("不该出现")));
  EXPECT_TRUE(admin.dialogs().calls().empty());
  Shop other(QStringLiteral("0002"));
  EXPECT_FALSE(RequireAdministrator(other.app(), nullptr, QStringLiteral("只有系统管理员有此权限！")));
  EXPECT_FALSE(RequireAdministrator(other.app(), nullptr, QStringLiteral("乙"), QStringLiteral("错误")));
  const auto m = other.dialogs().messages();
  ASSERT_EQ(m.size(), 2u);
  EXPECT_EQ(m[0].text, QStringLiteral("只有系统管理员有此权限！"));
  EXPECT_EQ(m[0].title, QStringLiteral("提示"));
  EXPECT_EQ(m[0].icon, Icon::Error);
  EXPECT_EQ(m[1].title, QStringLiteral("错误"));
  Shop lower(QStringLiteral("0001 "));  // the code is compared exactly
  EXPECT_FALSE(RequireAdministrator(lower.app(), nullptr, QStringLiteral("x")));
}

// Exactly one dialog call is recorded, of kind autoclose rather than a plain message, and it
// carries the caller's text unchanged.
TEST(Procedures, ShowInfoAutoCloseIsANoticeTitledTip) {
  Shop shop;
  ShowInfoAutoClose(shop.app(), nullptr, QStringLiteral("删除成功！"));
  ASSERT_EQ(shop.dialogs().calls().size(), 1u);
  EXPECT_EQ(shop.dialogs().calls()[0].kind, QStringLiteral("autoclose"));
  EXPECT_EQ(shop.dialogs().calls()[0].title, QStringLiteral("提示"));
  EXPECT_EQ(shop.dialogs().calls()[0].text, QStringLiteral("删除成功！"));
}

// Each prefix family is checked the same way. The first round shows the question bare, and the
// second and third rounds put that family's second and third prefix in front of it. The
// member-deletion family ends its prefixes with ASCII colons, where the others use full-width
// ones.
TEST(Procedures, ConfirmThreeTimesPrefixFamilies) {
  struct Case {
    const ConfirmPrefixes* prefixes;
    const char* second;
    const char* third;
  };
  const Case cases[] = {
      {&kCheckPrefixes, "再次核对：", "为了防止错误操作，第三次进行核对："},
      {&kCheckShortPrefixes, "再次核对：", "第三次核对："},
      {&kPreventPrefixes, "为了防止错误操作，第二次进行核对：", "为了防止错误操作，第三次进行核对："},
      {&kAskPrefixes, "再次询问：", "第三次询问："},
      {&kDeleteMemberPrefixes, "再次核对:", "为了防止错误删除，第三次核对:"},
  };
  for (const Case& c : cases) {
    Shop shop;
    // Three queued OK answers let all three rounds run, so every prefix gets shown.
    shop.dialogs().answer(true).answer(true).answer(true);
    EXPECT_TRUE(ConfirmThreeTimes(shop.app(), nullptr, QStringLiteral("确实删除？"), QStringLiteral("删除"),
                                  *c.prefixes));
    const auto& calls = shop.dialogs().calls();
    // Every round is an OK/Cancel question with the caller's title, so exactly three calls are
    // recorded when all are accepted.
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0].text, QStringLiteral("确实删除？"));
    EXPECT_EQ(calls[1].text, QString::fromUtf8(c.second) + QStringLiteral("确实删除？"));
    EXPECT_EQ(calls[2].text, QString::fromUtf8(c.third) + QStringLiteral("确实删除？"));
    for (const auto& call : calls) {
      EXPECT_EQ(call.title, QStringLiteral("删除"));
      EXPECT_EQ(call.kind, QStringLiteral("okCancel"));
      EXPECT_EQ(call.icon, Icon::Question);
    }
  }
}

// For each round that could be cancelled, the loop queues that many OK answers and then one
// Cancel. For example, cancelAt 1 queues OK then Cancel, so the result is false and exactly two
// dialogs were shown. No round follows a cancel.
TEST(Procedures, ConfirmThreeTimesStopsAtTheFirstCancel) {
  for (int cancelAt = 0; cancelAt < 3; ++cancelAt) {
    Shop shop;
    for (int i = 0; i <= cancelAt; ++i) shop.dialogs().answer(i != cancelAt);
    EXPECT_FALSE(
        ConfirmThreeTimes(shop.app(), nullptr, QStringLiteral("问"), QStringLiteral("题"), kCheckPrefixes));
    EXPECT_EQ(shop.dialogs().calls().size(), static_cast<size_t>(cancelAt + 1));
  }
}

// The titled variant takes one title per round instead of one shared title, while the prefixes
// still come from the family passed in.
TEST(Procedures, ConfirmThreeTimesVariants) {
  Shop shop;
  shop.dialogs().answer(true).answer(true).answer(true);
  EXPECT_TRUE(ConfirmThreeTimesTitled(
      shop.app(), nullptr, QStringLiteral("确实撤单？"),
      {QStringLiteral("提示"), QStringLiteral("再次提示"), QStringLiteral("第三次提示")}, kCheckPrefixes));
  ASSERT_EQ(shop.dialogs().calls().size(), 3u);
  EXPECT_EQ(shop.dialogs().calls()[1].title, QStringLiteral("再次提示"));
  EXPECT_EQ(shop.dialogs().calls()[2].title, QStringLiteral("第三次提示"));
  EXPECT_EQ(shop.dialogs().calls()[2].text, QStringLiteral("为了防止错误操作，第三次进行核对：确实撤单？"));
  // Clearing the recorded calls lets the second check index its calls from zero.
  shop.dialogs().clear();
  // The goods family repeats the question with 要 added.
  shop.dialogs().answer(true).answer(true).answer(true);
  // The extra last argument is the question for the later rounds: the second round shows it after
  // the second prefix instead of the first question.
  EXPECT_TRUE(ConfirmThreeTimes(shop.app(), nullptr,
                                QStringLiteral("确实删除该条商品销售历史记录？该操作不可恢复！"),
                                QStringLiteral("删除"), kPreventPrefixes,
                                QStringLiteral("确实要删除该条商品销售历史记录？该操作不可恢复！")));
  EXPECT_EQ(
      shop.dialogs().calls()[1].text,
      QStringLiteral("为了防止错误操作，第二次进行核对：确实要删除该条商品销售历史记录？该操作不可恢复！"));
}

// The stored card number holds a quote and a percent sign, characters that matter in SQL literals
// and patterns. The lookup must match it exactly: a prefix of it and an empty number both report
// not lost.
TEST(Procedures, IsCardLostLooksUpTheOldCardNumber) {
  Shop shop;
  exec(shop.db(), QStringLiteral("insert into \"挂失记录\" (\"旧卡号\") values (?)"),
       {QStringLiteral("A'100%")});
  EXPECT_TRUE(IsCardLost(shop.app(), QStringLiteral("A'100%")));
  EXPECT_FALSE(IsCardLost(shop.app(), QStringLiteral("A'100")));
  EXPECT_FALSE(IsCardLost(shop.app(), QString()));
}

// The stored form starts with the pbkdf2-sha256$ scheme and does not contain the plain password.
// Two hashes of the same password differ because of the salt. Verification ignores case for ASCII
// letters only: aBC matches Abc, but ä does not match Ä. A different character (碼 for 码) or a
// trailing space fails.
TEST(Passwords, HashIgnoresAsciiCaseOnly) {
  const QString h = hashPassword(QStringLiteral("Abc密码Ä"));
  EXPECT_TRUE(h.startsWith(QStringLiteral("pbkdf2-sha256$")));
  EXPECT_FALSE(h.contains(QStringLiteral("Abc")));
  EXPECT_NE(h, hashPassword(QStringLiteral("Abc密码Ä")));  // salted
  EXPECT_TRUE(verifyPassword(QStringLiteral("aBC密码Ä"), h));
  EXPECT_FALSE(verifyPassword(QStringLiteral("abc密码ä"), h));  // not an ASCII letter
  EXPECT_FALSE(verifyPassword(QStringLiteral("abc密碼Ä"), h));
  EXPECT_FALSE(verifyPassword(QStringLiteral("abc密码Ä "), h));
}

// An empty stored value matches only an empty password. A stored value without the scheme prefix
// is compared as plain text without regard to case, so OLD matches old. A malformed value that
// carries the prefix fails.
TEST(Passwords, EmptyAndOlderStoredValues) {
  EXPECT_TRUE(verifyPassword(QString(), QString()));
  EXPECT_FALSE(verifyPassword(QStringLiteral("x"), QString()));
  EXPECT_TRUE(verifyPassword(QString(), hashPassword(QString())));
  EXPECT_FALSE(verifyPassword(QStringLiteral("a"), hashPassword(QString())));
  EXPECT_TRUE(verifyPassword(QStringLiteral("OLD"), QStringLiteral("old")));  // stored before hashing
  EXPECT_FALSE(verifyPassword(QStringLiteral("x"), QStringLiteral("pbkdf2-sha256$0$zz$zz")));
}
