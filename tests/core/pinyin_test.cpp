#include "core/pinyin.h"

#include <gtest/gtest.h>

#include "core/gbk.h"

using namespace yl;

TEST(PinyinInitials, TakesTheInitialOfEveryCommonCharacterAndKeepsTheRest) {
  struct Case {
    const char* text;
    const char* initials;
  };
  const Case cases[] = {
      {"", ""},
      {"皮肤护理", "PFHL"},
      {"VIP烫发", "VIPTF"},  // ASCII letters keep their case and place
      {"T恤", "TX"},
      {"a1洗", "a1X"},
      {"vip 洗-剪.吹", "vip X-J.C"},
      // 焗 lies outside the common block: it is copied, and 油 still gives Y.
      {"焗油", "焗Y"},
      // The first and last character of the block, and band edges on both sides.
      {"啊座", "AZ"},
      {"澳芭怖擦", "ABBC"},
      {"哦沤啪", "OOP"},
      {"塌唾挖", "TTW"},
      {"孕匝", "YZ"},
      // Full-width signs are kept.
      {"（洗）", "（X）"},
      // Characters GBK lacks (Extension B, E and A, a newer one, an emoji) stay as they are.
      {"𠮷祥烫发", "𠮷XTF"},
      {"洗𬌗剪䶮吹", "X𬌗J䶮C"},
      {"鿏😀a", "鿏😀a"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(PinyinInitials(QString::fromUtf8(c.text)), QString::fromUtf8(c.initials));
  }
}

TEST(PinyinInitials, ARareCharacterWhoseSecondByteStartsAPairIsCutThere) {
  // 0x81B0 lies outside the common block; its second byte B0 read with the first byte of 啊
  // (B0A1) gives B0B0, inside the band of A: those two bytes become "A".
  const QByteArray a = gbkBytes(QStringLiteral("啊"));
  ASSERT_EQ(a, QByteArray("\xB0\xA1"));
  EXPECT_EQ(PinyinInitialsOfGbk(QByteArray("\x81\xB0", 2) + a), QByteArray("\x81"
                                                                           "A"
                                                                           "\xA1"));
  // A lone lead byte at the end is read with a NUL and kept.
  EXPECT_EQ(PinyinInitialsOfGbk(QByteArray("x\xB0", 2)), QByteArray("x\xB0", 2));
}
