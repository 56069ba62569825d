#include <QDir>
#include <QFile>
#include <QProcess>
#include <QThread>
#include <gtest/gtest.h>

#include "shell/mainfrm.h"
#include "shell/startup.h"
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
    ASSERT_EQ(shop.dialogs().messages().size(), 1u);
    const DialogCall& m = shop.dialogs().messages()[0];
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
  env.insert(QStringLiteral("TMPDIR"), QDir(folder).filePath(QStringLiteral("tmp")));

  // First copy keeps running on a good database.
  QProcess first;
  first.setProcessEnvironment(env);
  first.start(QDir(folder).filePath(QStringLiteral("yunlang")), {});
  ASSERT_TRUE(first.waitForStarted());
  QThread::msleep(1500);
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
