#include "shell/startup.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QStyle>
#include <QTest>

#include "shell/mainfrm.h"
#include "support/shop.h"

using namespace yl;
using namespace yl::test;

TEST(StartUp, AMissingOrForeignDatabaseIsRefusedWithTheMessage) {
  for (const QByteArray& content : {QByteArray(), QByteArray("this is no database at all")}) {
    Shop shop;
    shop.app().dm().close();
    const QString file = shop.app().databaseFile();
    QFile::remove(file);
    if (!content.isEmpty()) {
      QFile f(file);
      ASSERT_TRUE(f.open(QIODevice::WriteOnly));
      f.write(content);
    }
    EXPECT_FALSE(openDataModule(shop.app()));
    const std::vector<DialogCall> messages = shop.dialogs().messages();
    ASSERT_EQ(messages.size(), 1u);
    const DialogCall& m = messages[0];
    EXPECT_EQ(m.text, QStringLiteral("无法连接到指定的数据库！请重试！"));
    EXPECT_EQ(m.title, QStringLiteral("错误"));
    EXPECT_EQ(m.icon, Icon::Error);
    EXPECT_EQ(QFile::exists(file), !content.isEmpty());  // nothing created in its place
  }
}

TEST(StartUp, MainWindowCaptionCarriesTheShopName) {
  Shop shop;
  {
    TMAIN w(shop.app());
    EXPECT_EQ(w.windowTitle(), QStringLiteral("******美容美发店管理系统"));
  }
  shop.setting(QStringLiteral("店铺名称"), QStringLiteral("快乐美发店"));
  TMAIN w(shop.app());
  EXPECT_EQ(w.windowTitle(), QStringLiteral("快乐美发店管理系统"));
}

// The real program, started as an operator starts it.
TEST(StartUp, ASecondCopyOfTheProgramEndsAtOnceAndLeavesTheFirstRunning) {
  const QString exe = QStringLiteral(YL_PROGRAM_DIR "/yunlang");
  ASSERT_TRUE(QFile::exists(exe));
  Shop shop;
  const QString folder = shop.folder();
  ASSERT_TRUE(QFile::copy(exe, QDir(folder).filePath(QStringLiteral("yunlang"))));
  QFile::setPermissions(QDir(folder).filePath(QStringLiteral("yunlang")),
                        QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  shop.app().dm().close();

  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
  // The single-instance lock lives in the temp folder: give these copies their own.
  QDir(folder).mkpath(QStringLiteral("tmp"));
  const QString tmp = QDir(folder).filePath(QStringLiteral("tmp"));
  env.insert(QStringLiteral("TMPDIR"), tmp);

  // First copy keeps running on a good database.
  QProcess first;
  first.setProcessEnvironment(env);
  first.start(QDir(folder).filePath(QStringLiteral("yunlang")), {});
  ASSERT_TRUE(first.waitForStarted());
  // Running once it holds the lock in its temp folder.
  (void)QTest::qWaitFor([&] { return !QDir(tmp).entryList(QDir::Files | QDir::Hidden).isEmpty(); }, 10000);
  ASSERT_EQ(first.state(), QProcess::Running);

  QProcess second;
  second.setProcessEnvironment(env);
  second.start(QDir(folder).filePath(QStringLiteral("yunlang")), {});
  ASSERT_TRUE(second.waitForFinished(5000));
  EXPECT_EQ(second.exitCode(), 0);
  EXPECT_EQ(first.state(), QProcess::Running);
  first.kill();
  first.waitForFinished();
}

// Password edits show "*" for every character typed, as the shop's staff know them.
TEST(StartUp, PasswordEditsShowStars) {
  QLineEdit edit;
  edit.setEchoMode(QLineEdit::Password);
  EXPECT_EQ(edit.style()->styleHint(QStyle::SH_LineEdit_PasswordCharacter, nullptr, &edit), int('*'));
}
