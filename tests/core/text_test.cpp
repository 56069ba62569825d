#include <gtest/gtest.h>

#include "core/dates.h"
#include "core/gbk.h"

using namespace yl;

TEST(Gbk, ChineseCountsTwoBytesEach) {
  EXPECT_EQ(gbkLength(QStringLiteral("快乐美发店")), 10);
  EXPECT_EQ(gbkLength(QStringLiteral("ab 12")), 5);
  EXPECT_EQ(gbkLength(QStringLiteral("八个汉字的签名啊")), 16);
  EXPECT_EQ(fromGbk(gbkBytes(QStringLiteral("谢谢惠顾！"))), QStringLiteral("谢谢惠顾！"));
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
