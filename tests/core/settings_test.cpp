#include "core/settings.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "core/settingkeys.h"
#include "support/childprocess.h"

using namespace yl;

class SettingsFile : public ::testing::Test {
 protected:
  QTemporaryDir dir;
  QString file() const { return QDir(dir.path()).filePath(QStringLiteral("myini.ini")); }
};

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

  QFile f(file());
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QString text = QString::fromUtf8(f.readAll());
  EXPECT_TRUE(text.contains(QStringLiteral("[程序参数]")));
  EXPECT_TRUE(text.contains(QStringLiteral("宽度")));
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
