#include <gtest/gtest.h>

#include "core/characters.h"
#include "core/dates.h"
#include "core/gbk.h"

using namespace yl;

TEST(Gbk, ChineseCountsTwoBytesEach) {
  EXPECT_EQ(gbkLength(QStringLiteral("快乐美发店")), 10);
  EXPECT_EQ(gbkLength(QStringLiteral("ab 12")), 5);
  EXPECT_EQ(gbkLength(QStringLiteral("八个汉字的签名啊")), 16);
  EXPECT_EQ(fromGbk(gbkBytes(QStringLiteral("谢谢惠顾！"))), QStringLiteral("谢谢惠顾！"));
  // A character GBK lacks counts as the Chinese character it is, never as one '?'.
  EXPECT_EQ(gbkLength(QStringLiteral("𠮷祥")), 4);
  EXPECT_EQ(gbkLength(QStringLiteral("a䶮㛃鿏𬌗")), 9);
}

// Lengths and cuts by characters: one beyond U+FFFF counts once and is never halved.
TEST(Characters, CountAndCutWholeCharacters) {
  const QString name = QStringLiteral("王𬌗𪚥a");  // 4 characters, 6 UTF-16 units
  EXPECT_EQ(characterCount(name), 4);
  EXPECT_EQ(characterCount(QString()), 0);
  const struct {
    qsizetype n;
    QString characters, withinUnits;
  } cases[] = {
      {0, "", ""},
      {1, "王", "王"},
      {2, "王𬌗", "王"},  // two units would hold half of 𬌗
      {3, "王𬌗𪚥", "王𬌗"},
      {4, "王𬌗𪚥a", "王𬌗"},
      {5, "王𬌗𪚥a", "王𬌗𪚥"},
      {9, "王𬌗𪚥a", "王𬌗𪚥a"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.n);
    EXPECT_EQ(leftCharacters(name, c.n), c.characters);
    EXPECT_EQ(leftWithinUnits(name, c.n), c.withinUnits);
  }
}

TEST(Dates, TextForms) {
  const QDateTime t(QDate(2026, 3, 5), QTime(9, 7, 4, 12));
  EXPECT_EQ(isoDate(t.date()), QStringLiteral("2026-03-05"));
  EXPECT_EQ(dateText(t.date()), QStringLiteral("2026-3-5"));
  EXPECT_EQ(timeText(t.time()), QStringLiteral("09:07:04"));
  EXPECT_EQ(stampText(t), QStringLiteral("2026-3-5 9:7:4"));
  EXPECT_EQ(daySerial(t.date()), QStringLiteral("260305"));
  EXPECT_EQ(photoKey(t), QStringLiteral("2635974012"));
  EXPECT_EQ(parseIsoDate(QStringLiteral("2026-3-5")), t.date());
  EXPECT_EQ(parseIsoDate(QStringLiteral("2026-03-05")), t.date());
  EXPECT_FALSE(parseIsoDate(QStringLiteral("5.3.2026")).isValid());
}
