#include "core/settings.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QTemporaryDir>

#include "core/settingkeys.h"
#include "support/childprocess.h"

using namespace yl;

class SettingsFile : public ::testing::Test {
 protected:
  QTemporaryDir dir;
  QString file() const { return QDir(dir.path()).filePath(QStringLiteral("myini.ini")); }
  void put(const QByteArray& bytes) const {
    QFile f(file());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_EQ(f.write(bytes), bytes.size());
  }
  QByteArray bytes() const {
    QFile f(file());
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }
};

namespace {

QByteArray gbk(const QString& text) {
  QStringEncoder enc("GBK");
  QByteArray out = enc.encode(text);
  EXPECT_FALSE(enc.hasError()) << text.toStdString();
  return out;
}

// The text of GBK bytes; fails the test on bytes that are no GBK.
QString fromStrictGbk(const QByteArray& bytes) {
  QStringDecoder dec("GBK", QStringDecoder::Flag::Stateless);
  QString out = dec.decode(bytes);
  EXPECT_FALSE(dec.hasError());
  return out;
}

bool validUtf8(const QByteArray& bytes) {
  return QString::fromUtf8(bytes).toUtf8() == bytes;
}

// A shop's own file as a Windows program keeps it: GBK, CRLF, a comment, another section, and
// keys whose letters differ in case from this program's names.
const QString kShopFile = QStringLiteral(
    "; 芸朗 settings\r\n"
    "[程序参数]\r\n"
    "店铺名称=快乐美发店\r\n"
    "分辨率提示=已\r\n"
    "; 小票\r\n"
    "宽度=80\r\n"
    "小票尾=谢谢惠顾\r\n"
    "A1=120\r\n"
    "\r\n"
    "[打印机]\r\n"
    "名称=收银机\r\n");

}  // namespace

TEST_F(SettingsFile, MissingFileReadsTheReadersDefault) {
  Settings s(file());
  EXPECT_EQ(s.read(keys::Width, QStringLiteral("58")), QStringLiteral("58"));
  EXPECT_EQ(s.read(keys::ShopName), QString());
  EXPECT_FALSE(QFile::exists(file()));  // reading never creates the file
}

TEST_F(SettingsFile, ChineseKeysAndValuesRoundTripAndEachReadSeesTheLastWrite) {
  Settings a(file()), b(file());
  a.write(keys::ShopName, QStringLiteral("快乐美发店 \"50%\" C:\\图片\\1.jpg，；"));
  a.write(keys::Width, QStringLiteral("80"));
  EXPECT_EQ(b.read(keys::ShopName), QStringLiteral("快乐美发店 \"50%\" C:\\图片\\1.jpg，；"));
  b.write(keys::Width, QStringLiteral("120"));
  EXPECT_EQ(a.read(keys::Width, QStringLiteral("58")), QStringLiteral("120"));
  // An empty stored value is a value: only an absent key takes the default.
  a.write(keys::Advert, QString());
  EXPECT_EQ(a.read(keys::Advert, QStringLiteral("x")), QString());
  EXPECT_TRUE(a.contains(keys::Advert));

  const QString text = fromStrictGbk(bytes());
  EXPECT_TRUE(text.contains(QStringLiteral("[程序参数]")));
  EXPECT_TRUE(text.contains(QStringLiteral("宽度=120\r\n")));
}

// The file a shop already has, the UTF-8 ones earlier versions of this program wrote, with or
// without the UTF-8 mark: each reads with its values, keys matched without letter case.
TEST_F(SettingsFile, ReadsAShopsGbkFileAndTheUtf8FilesOfEarlierVersions) {
  const QString earlier = QStringLiteral(
      "[程序参数]\n店铺名称 = 快乐美发店\n分辨率提示 = 已\n宽度 = 80\n小票尾 = 谢谢惠顾\na1 = 120\n");
  const struct {
    const char* what;
    QByteArray bytes;
  } cases[] = {
      {"GBK", gbk(kShopFile)},
      {"UTF-8 of an earlier version", earlier.toUtf8()},
      {"UTF-8 with its mark", "\xEF\xBB\xBF" + earlier.toUtf8()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    put(c.bytes);
    const Settings s(file());
    EXPECT_EQ(s.read(keys::ShopName), QStringLiteral("快乐美发店"));
    EXPECT_EQ(s.read(keys::ResolutionHint), QStringLiteral("已"));
    EXPECT_EQ(s.read(keys::Width), QStringLiteral("80"));
    EXPECT_EQ(s.read(keys::ReceiptFooter), QStringLiteral("谢谢惠顾"));
    EXPECT_EQ(s.read(keys::SettingKey{"a1", ""}), QStringLiteral("120"));
    EXPECT_EQ(s.read(keys::SettingKey{"A1", ""}), QStringLiteral("120"));
    EXPECT_EQ(s.read(keys::Copies), QStringLiteral("1"));  // absent: the default
  }
}

// A write keeps the shop's file a GBK profile file: its one section takes the new values in
// key=value lines, other sections and comments stay. A file of an earlier version becomes one
// with CRLF line ends.
TEST_F(SettingsFile, AWriteLeavesOneGbkSectionOfKeyEqualsValueLines) {
  const struct {
    const char* what;
    QByteArray bytes;
  } cases[] = {
      {"GBK", gbk(kShopFile)},
      {"UTF-8 of an earlier version",
       QStringLiteral("[程序参数]\n店铺名称 = 快乐美发店\n宽度 = 80\na1 = 120\n\n[打印机]\n名称 = 收银机\n")
           .toUtf8()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    put(c.bytes);
    const Settings s(file());
    s.write({{keys::ShopName, QStringLiteral("新潮美发·烫染")}, {keys::Copies, QStringLiteral("2")}});
    s.write(keys::SettingKey{"a1", ""}, QStringLiteral("90"));

    const QByteArray written = bytes();
    EXPECT_FALSE(validUtf8(written));
    const QString text = fromStrictGbk(written);
    EXPECT_EQ(text.count(QStringLiteral("[程序参数]")), 1);
    EXPECT_EQ(text.count(QStringLiteral("店铺名称")), 1);
    EXPECT_TRUE(text.contains(QStringLiteral("\r\n店铺名称=新潮美发·烫染\r\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("\r\n份数=2\r\n")));
    // Keys the write does not touch keep their lines (an earlier version's "宽度 = 80" too).
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("\r\n宽度( = |=)80\r\n"))));
    EXPECT_TRUE(text.contains(QStringLiteral("1=90\r\n")));
    EXPECT_FALSE(text.contains(QStringLiteral("a1=")) && text.contains(QStringLiteral("A1=")));
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("\\[打印机\\]\r\n名称( = |=)收银机\r\n"))));
    EXPECT_FALSE(text.contains(QRegularExpression(QStringLiteral("[^\r]\n"))));
    EXPECT_EQ(s.read(keys::ShopName), QStringLiteral("新潮美发·烫染"));
    EXPECT_EQ(s.read(keys::SettingKey{"A1", ""}), QStringLiteral("90"));
  }
  put(gbk(kShopFile));
  Settings(file()).write(keys::Copies, QStringLiteral("3"));
  const QString text = fromStrictGbk(bytes());
  EXPECT_TRUE(text.contains(QStringLiteral("; 小票\r\n")));  // a comment before a key stays
}

// The bytes of `text` in UTF-16 behind its byte-order mark, as Notepad saves "Unicode" (LE)
// and "Unicode big endian".
QByteArray utf16(const QString& text, bool littleEndian) {
  QStringEncoder enc(littleEndian ? QStringEncoder::Utf16LE : QStringEncoder::Utf16BE);
  return QByteArray(littleEndian ? "\xFF\xFE" : "\xFE\xFF") + QByteArray(enc.encode(text));
}

// The shop file saved by its editor in each encoding the platform's profile reader reads: every
// key reads, and the next write leaves the shop's GBK file with every key and only the written
// ones changed.
TEST_F(SettingsFile, AFileSavedAsUnicodeReadsAndIsWrittenBackGbkKeepingEveryKey) {
  QString after = kShopFile;
  after.replace(QStringLiteral("宽度=80\r\n"), QStringLiteral("宽度=76\r\n"))
      .replace(QStringLiteral("A1=120\r\n"), QStringLiteral("A1=120\r\n份数=2\r\n"));
  const struct {
    const char* what;
    QByteArray bytes;
  } cases[] = {
      {"GBK with CRLF", gbk(kShopFile)},
      {"UTF-8 with its mark", "\xEF\xBB\xBF" + kShopFile.toUtf8()},
      {"UTF-16LE with its mark (Notepad's Unicode)", utf16(kShopFile, true)},
      {"UTF-16BE with its mark", utf16(kShopFile, false)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    put(c.bytes);
    const Settings s(file());
    EXPECT_EQ(s.read(keys::ShopName), QStringLiteral("快乐美发店"));
    EXPECT_EQ(s.read(keys::ResolutionHint), QStringLiteral("已"));
    EXPECT_EQ(s.read(keys::Width), QStringLiteral("80"));
    EXPECT_EQ(s.read(keys::ReceiptFooter), QStringLiteral("谢谢惠顾"));
    EXPECT_EQ(s.read(keys::SettingKey{"a1", ""}), QStringLiteral("120"));
    EXPECT_EQ(s.read(keys::Copies), QStringLiteral("1"));

    s.write({{keys::Width, QStringLiteral("76")}, {keys::Copies, QStringLiteral("2")}});
    EXPECT_EQ(bytes(), gbk(after));
    EXPECT_EQ(s.read(keys::Width), QStringLiteral("76"));
    EXPECT_EQ(s.read(keys::ShopName), QStringLiteral("快乐美发店"));
  }

  // A Unicode file holding text GBK lacks stays in its own encoding: nothing of it is lost.
  for (const bool le : {true, false}) {
    SCOPED_TRACE(le ? "UTF-16LE" : "UTF-16BE");
    put(utf16(QStringLiteral("[程序参数]\r\n广告语=办卡送礼😀\r\n宽度=80\r\n"), le));
    const Settings s(file());
    EXPECT_EQ(s.read(keys::Advert), QStringLiteral("办卡送礼😀"));
    s.write(keys::Width, QStringLiteral("58"));
    EXPECT_EQ(bytes(), utf16(QStringLiteral("[程序参数]\r\n广告语=办卡送礼😀\r\n宽度=58\r\n"), le));
  }
}

// A NUL byte (a crash's zeros in the middle of the file, or one in place of a line break) ends
// the text of its line; the keys after it read, and a write keeps them and the NULs.
TEST_F(SettingsFile, ANulByteLeavesTheKeysAfterItReadAndKept) {
  const QByteArray nuls("\0\0\0\0", 4);
  const auto shop = [&](const QString& width, const QString& copies, const QString& added) {
    return gbk(QStringLiteral("[程序参数]\r\n店铺名称=快乐美发店\r\n")) + nuls +
           gbk(QStringLiteral("\r\n宽度=%1").arg(width)) + QByteArray(1, '\0') +
           gbk(QStringLiteral("份数=%1\r\n小票尾=谢谢惠顾\r\n%2[打印机]\r\n名称=收银机\r\n")
                   .arg(copies, added));
  };
  const QByteArray gbkFile = shop(QStringLiteral("80"), QStringLiteral("2"), {});
  const QString unicodeText = fromStrictGbk(gbkFile);
  const struct {
    const char* what;
    QByteArray bytes;
  } cases[] = {
      {"GBK", gbkFile},
      {"UTF-16LE", utf16(unicodeText, true)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    put(c.bytes);
    const Settings s(file());
    EXPECT_EQ(s.read(keys::ShopName), QStringLiteral("快乐美发店"));
    EXPECT_EQ(s.read(keys::Width), QStringLiteral("80"));
    EXPECT_EQ(s.read(keys::Copies), QStringLiteral("2"));
    EXPECT_EQ(s.read(keys::ReceiptFooter), QStringLiteral("谢谢惠顾"));

    s.write({{keys::Copies, QStringLiteral("3")}, {keys::Preview, QStringLiteral("是")}});
    EXPECT_EQ(bytes(), shop(QStringLiteral("80"), QStringLiteral("3"), QStringLiteral("预览=是\r\n")));
    EXPECT_EQ(s.read(keys::Width), QStringLiteral("80"));
    EXPECT_EQ(s.read(keys::Copies), QStringLiteral("3"));
    EXPECT_EQ(s.read(keys::Preview), QStringLiteral("是"));
  }
}

// A key given twice, or again in a second 程序参数 section: the first copy reads, as the
// platform's profile reader takes it; a write changes that copy alone and keeps the others.
TEST_F(SettingsFile, DuplicateKeysReadTheFirstCopyAndAWriteKeepsTheOthers) {
  const QString before = QStringLiteral(
      "[程序参数]\r\n宽度=80\r\n份数=2\r\n宽度=120\r\n\r\n"
      "[打印机]\r\n宽度=999\r\n\r\n"
      "[程序参数]\r\n份数=5\r\n左边距=2\r\n预览=是\r\n");
  put(gbk(before));
  const Settings s(file());
  EXPECT_EQ(s.read(keys::Width), QStringLiteral("80"));
  EXPECT_EQ(s.read(keys::Copies), QStringLiteral("2"));
  EXPECT_EQ(s.read(keys::LeftMargin), QStringLiteral("2"));  // only in the second section
  EXPECT_EQ(s.read(keys::Preview), QStringLiteral("是"));

  s.write({{keys::Width, QStringLiteral("76")},
           {keys::LeftMargin, QStringLiteral("4")},
           {keys::AskCopies, QStringLiteral("是")}});
  EXPECT_EQ(bytes(),
            gbk(QStringLiteral("[程序参数]\r\n宽度=76\r\n份数=2\r\n宽度=120\r\n打印份数提示=是\r\n\r\n"
                               "[打印机]\r\n宽度=999\r\n\r\n"
                               "[程序参数]\r\n份数=5\r\n左边距=4\r\n预览=是\r\n")));
  EXPECT_EQ(s.read(keys::Width), QStringLiteral("76"));
  EXPECT_EQ(s.read(keys::Copies), QStringLiteral("2"));
  EXPECT_EQ(s.read(keys::LeftMargin), QStringLiteral("4"));
  EXPECT_EQ(s.read(keys::AskCopies), QStringLiteral("是"));
}

// A write changes the bytes of the key it writes and no others: a byte of another key that is
// no GBK, blanks, a key's letter case, comments and a last line without its line end stay.
TEST_F(SettingsFile, AWriteChangesOnlyTheBytesOfTheKeyItWrites) {
  const QByteArray head =
      gbk(QStringLiteral("; 设置\r\n[打印机]\r\n名称=收银机\r\n\r\n[程序参数]\r\n店铺名称=快乐")) + "\xFF" +
      gbk(QStringLiteral("美发\r\n"));
  const auto shop = [&](const QString& width, const QString& a1, const QString& tail) {
    return head + gbk(QStringLiteral("%1\r\nA1=%2\r\n广告语=办卡八折%3").arg(width, a1, tail));
  };
  put(shop(QStringLiteral("\t 宽度 = 80  "), QStringLiteral("120"), {}));
  const Settings s(file());
  EXPECT_EQ(s.read(keys::Width), QStringLiteral("80"));
  EXPECT_EQ(s.read(keys::SettingKey{"a1", ""}), QStringLiteral("120"));
  EXPECT_EQ(s.read(keys::Advert), QStringLiteral("办卡八折"));
  EXPECT_TRUE(s.read(keys::ShopName).startsWith(QStringLiteral("快乐")));

  s.write(keys::SettingKey{"a1", ""}, QStringLiteral("90"));
  EXPECT_EQ(bytes(), shop(QStringLiteral("\t 宽度 = 80  "), QStringLiteral("90"), {}));
  s.write(keys::Width, QStringLiteral("58"));
  EXPECT_EQ(bytes(), shop(QStringLiteral("宽度=58"), QStringLiteral("90"), {}));
  s.write(keys::Copies, QStringLiteral("2"));
  EXPECT_EQ(bytes(), shop(QStringLiteral("宽度=58"), QStringLiteral("90"), QStringLiteral("\r\n份数=2\r\n")));
  EXPECT_EQ(s.read(keys::Advert), QStringLiteral("办卡八折"));
  EXPECT_EQ(s.read(keys::Copies), QStringLiteral("2"));
}

// GBK has no emoji and not every rare character: such a value is refused with the operator's
// message, nothing of that write is stored, and the file stays byte for byte.
TEST_F(SettingsFile, AValueGbkCannotHoldIsRefusedAndTheFileStaysAsItWas) {
  const struct {
    const char* what;
    keys::Key key;
    QString value, message;
  } cases[] = {
      {"an emoji", keys::ShopName, QStringLiteral("快乐😀美发"),
       QStringLiteral("“店铺名称”中的“😀”（U+1F600）无法保存到设置文件，请删去或换成其他字符！")},
      {"a rare character", keys::Advert, QStringLiteral("办卡送\U00020000"),
       QStringLiteral("“广告语”中的“\U00020000”（U+20000）无法保存到设置文件，请删去或换成其他字符！")},
      {"a sign outside GBK", keys::Background, QStringLiteral("C:/图片/•门面.jpg"),
       QStringLiteral("“背景”中的“•”（U+2022）无法保存到设置文件，请删去或换成其他字符！")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    for (const bool exists : {true, false}) {
      SCOPED_TRACE(exists);
      QFile::remove(file());
      if (exists) put(gbk(kShopFile));
      const QByteArray before = bytes();
      const Settings s(file());
      try {
        s.write({{keys::Copies, QStringLiteral("2")}, {c.key, c.value}});
        ADD_FAILURE() << "stored";
      } catch (const SettingsRefused& e) {
        EXPECT_EQ(QString::fromUtf8(e.what()), c.message);
        EXPECT_EQ(e.key(), c.key.name());
      }
      EXPECT_EQ(QFile::exists(file()), exists);
      EXPECT_EQ(bytes(), before);
      EXPECT_EQ(s.read(keys::Copies), QStringLiteral("1"));
    }
  }
}

// An earlier version stored text GBK lacks: a later write of another key keeps it, in UTF-8.
TEST_F(SettingsFile, AnEarlierUtf8FileHoldingTextGbkLacksKeepsIt) {
  put(QStringLiteral("[程序参数]\n店铺名称 = 快乐😀美发\n").toUtf8());
  const Settings s(file());
  s.write(keys::Width, QStringLiteral("80"));
  EXPECT_TRUE(validUtf8(bytes()));
  EXPECT_EQ(s.read(keys::ShopName), QStringLiteral("快乐😀美发"));
  EXPECT_EQ(s.read(keys::Width), QStringLiteral("80"));
  s.write(keys::ShopName, QStringLiteral("快乐美发"));  // the text is gone: the file is GBK again
  EXPECT_EQ(fromStrictGbk(bytes()), QStringLiteral("[程序参数]\r\n店铺名称=快乐美发\r\n宽度=80\r\n"));
}

TEST_F(SettingsFile, DeletedFileRestoresEveryDefault) {
  Settings s(file());
  s.write(keys::LoginHint, QStringLiteral("否"));
  ASSERT_TRUE(QFile::remove(file()));
  EXPECT_EQ(s.read(keys::LoginHint, QStringLiteral("是")), QStringLiteral("是"));
}

TEST_F(SettingsFile, AFailedWriteRaisesAndLeavesTheFileWhole) {
  Settings s(file());
  s.write(keys::Copies, QStringLiteral("2"));
  Settings bad(QDir(dir.path()).filePath(QStringLiteral("no-such-folder/myini.ini")));
  EXPECT_THROW(bad.write(keys::Copies, QStringLiteral("3")), SettingsError);
  EXPECT_EQ(s.read(keys::Copies), QStringLiteral("2"));
}

TEST_F(SettingsFile, KeysReadWithTheirOwnDefaultOrTheWindowsOwn) {
  Settings s(file());
  EXPECT_EQ(s.read(keys::Width), QStringLiteral("58"));
  EXPECT_EQ(s.read(keys::Preview), QStringLiteral("否"));
  EXPECT_EQ(s.read(keys::Preview, QStringLiteral("是")), QStringLiteral("是"));  // the hand-out reprint
  s.write(keys::Preview, QStringLiteral("否"));
  EXPECT_EQ(s.read(keys::Preview, QStringLiteral("是")), QStringLiteral("否"));
  EXPECT_EQ(s.read(keys::SettingKey{"预览", ""}), QStringLiteral("否"));  // the same key by its name
}

// A full disk: the write is reported and myini.ini keeps every earlier value.
TEST_F(SettingsFile, AFullDiskKeepsTheOldFileWholeAndReportsTheFailure) {
  Settings s(file());
  s.write(keys::ShopName, QStringLiteral("快乐美发店"));
  s.write(keys::Copies, QStringLiteral("2"));
  QFile f(file());
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QByteArray before = f.readAll();
  f.close();

  const int rc = yl::test::runInChild({.fileSizeLimit = before.size() + 64}, [&] {
    try {
      s.write(keys::Advert, QString(2000, QChar(0x6B22)));  // more than the disk takes
    } catch (const SettingsError&) {
      return 1;
    }
    return 0;
  });
  EXPECT_EQ(rc, 1);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll(), before);
  EXPECT_EQ(s.read(keys::ShopName), QStringLiteral("快乐美发店"));
  EXPECT_EQ(s.read(keys::Copies), QStringLiteral("2"));
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("myini.ini")});
}
