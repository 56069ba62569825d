#include "shell/startup.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPointer>
#include <QProcess>
#include <QProgressDialog>
#include <QStyle>
#include <QThread>
#include <QWindow>
#include <QtTest/QTest>
#include <vector>

#include "core/dm1.h"
#include "core/linesearch.h"
#include "core/longwork.h"
#include "core/searchtables.h"
#include "core/sql.h"
#include "counter/intakequeries.h"
#include "shell/mainfrm.h"
#include "support/childprocess.h"
#include "support/otherprogram.h"
#include "support/shop.h"

using namespace yl;
using namespace yl::test;

namespace {

// True when process `pid` holds a flock on the file with inode `inode`, as /proc/locks tells;
// looking does not touch the lock.
bool holdsFlock(qint64 pid, quint64 inode) {
  QFile locks(QStringLiteral("/proc/locks"));
  if (!locks.open(QIODevice::ReadOnly)) return false;
  for (const QByteArray& line : locks.readAll().split('\n')) {
    const QList<QByteArray> f = line.simplified().split(' ');
    if (f.size() >= 6 && f[1] == "FLOCK" && f[4].toLongLong() == pid &&
        f[5].split(':').value(2).toULongLong() == inode)
      return true;
  }
  return false;
}

}  // namespace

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
  // Running once it holds the single-instance lock.
  const QString lock = QDir(tmp).filePath(QString::fromUtf8(kMutexName));
  EXPECT_TRUE(QTest::qWaitFor(
      [&] {
        struct stat st {};
        return ::stat(QFile::encodeName(lock).constData(), &st) == 0 &&
               holdsFlock(first.processId(), st.st_ino);
      },
      15000));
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

// A database file or folder the program may not write: the connection message at start-up
// with a second line saying why, not SQLite's English text at the first save.
TEST(StartUp, ADatabaseThatCannotBeWrittenIsRefusedWithTheMessage) {
  const struct {
    const char* what;
    mode_t folder, file;
  } cases[] = {{"file read-only", 0777, 0644}, {"folder read-only", 0755, 0666}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Shop shop;
    shop.app().dm().close();
    const QString file = shop.app().databaseFile();
    ::chmod(QFile::encodeName(shop.folder()).constData(), 0755);
    ::chmod(QFile::encodeName(shop.path(QStringLiteral("database"))).constData(), c.folder);
    ::chmod(QFile::encodeName(file).constData(), c.file);
    const int rc = runInChild({.asNobody = true}, [&] {
      if (!TDM1::isShopDatabase(file)) return 3;  // readable: only writing is refused
      if (openDataModule(shop.app())) return 2;
      const auto msgs = shop.dialogs().messages();
      if (msgs.size() != 1) return 4;
      return msgs[0].text == QStringLiteral(
                                 "无法连接到指定的数据库！请重试！\n"
                                 "数据库文件或它所在的文件夹不能写入，请检查它们的权限！") &&
                     msgs[0].title == QStringLiteral("错误") && msgs[0].icon == Icon::Error
                 ? 0
                 : 1;
    });
    EXPECT_EQ(rc, 0);
  }
}

// Another program holding the shop file exclusively (inside a write of its own) keeps it from
// being read at start-up: after the usual wait the connection message says so in its second
// line; the file is no less the shop's for that.
TEST(StartUp, ADatabaseAnotherProgramHoldsIsRefusedWithTheHeldMessage) {
  Shop shop;
  shop.app().dm().close();
  const QString file = shop.app().databaseFile();
  OtherProgram other(file, OtherProgram::kExclusive);
  EXPECT_FALSE(openDataModule(shop.app()));
  const std::vector<DialogCall> messages = shop.dialogs().messages();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].text, QStringLiteral("无法连接到指定的数据库！请重试！\n") + heldFileText());
  EXPECT_EQ(messages[0].title, QStringLiteral("错误"));
  EXPECT_EQ(messages[0].icon, Icon::Error);
  EXPECT_FALSE(shop.app().dm().isOpen());
  EXPECT_EQ(other.end("ROLLBACK;\n"), QByteArray());
  EXPECT_TRUE(openDataModule(shop.app()));
}

// A lock file left behind (empty, or holding anything at all) does not stop the program: it
// starts and takes the lock.
TEST(StartUp, ALeftoverLockFileDoesNotStopTheProgram) {
  const QString exe = QStringLiteral(YL_PROGRAM_DIR "/yunlang");
  ASSERT_TRUE(QFile::exists(exe));
  for (const QByteArray& content : {QByteArray(), QByteArray("garbage\n\x01\x02 12345")}) {
    SCOPED_TRACE(content.size());
    Shop shop;
    shop.app().dm().close();
    const QDir folder(shop.folder());
    ASSERT_TRUE(folder.mkpath(QStringLiteral("tmp")));
    const QString lock = folder.filePath(QStringLiteral("tmp/") + QString::fromUtf8(kMutexName));
    {
      QFile f(lock);
      ASSERT_TRUE(f.open(QIODevice::WriteOnly));
      f.write(content);
    }
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(lock).constData(), &st), 0);

    ASSERT_TRUE(QFile::copy(exe, folder.filePath(QStringLiteral("yunlang"))));
    QFile::setPermissions(folder.filePath(QStringLiteral("yunlang")),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("TMPDIR"), folder.filePath(QStringLiteral("tmp")));
    QProcess program;
    program.setProcessEnvironment(env);
    program.start(folder.filePath(QStringLiteral("yunlang")), {});
    ASSERT_TRUE(program.waitForStarted());
    EXPECT_TRUE(QTest::qWaitFor([&] { return holdsFlock(program.processId(), st.st_ino); }, 15000));
    EXPECT_EQ(program.state(), QProcess::Running);
    program.kill();
    program.waitForFinished();
  }
}

// Password edits show "*" for every character typed, as the shop's staff know them.
TEST(StartUp, PasswordEditsShowStars) {
  QLineEdit edit;
  edit.setEchoMode(QLineEdit::Password);
  EXPECT_EQ(edit.style()->styleHint(QStyle::SH_LineEdit_PasswordCharacter, nullptr, &edit), int('*'));
}

// A shop file from before the search tables, or from before the walk-in pieces (an older
// backup restored), builds what it lacks on its first start under a progress window, which is
// gone once the counter can be used; a file that has them opens without it.
TEST(StartUp, MissingSearchTablesAreBuiltUnderAProgressWindow) {
  struct Older {
    const char* what;
    std::vector<const char*> triggers, tables;
  };
  const Older olders[] = {
      {"before the search tables",
       {"顾客索引_新增", "顾客索引_删除", "顾客索引_修改", "行检索_新增"},
       {"顾客索引", "行检索"}},
      {"before the walk-in pieces",
       {"顾客片段_新增", "顾客片段_删除", "顾客片段_修改"},
       {"顾客片段", "片段位置"}},
  };
  for (const Older& older : olders) {
    SCOPED_TRACE(older.what);
    Shop shop;
    const QSqlDatabase& db = shop.db();
    exec(db, QStringLiteral(
                 "insert into 收衣明细 (顾客姓名, 联系电话, 备注) values ('王五', '13800138000', '旧')"));
    for (const char* t : older.triggers)
      exec(db, QStringLiteral("drop trigger \"%1\"").arg(QString::fromUtf8(t)));
    for (const char* t : older.tables)
      exec(db, QStringLiteral("drop table \"%1\"").arg(QString::fromUtf8(t)));
    shop.app().dm().close();

    // Every progress window shown: its text, and whether it was still open at the end.
    struct Seen : QObject {
      QStringList texts;
      QList<QPointer<QProgressDialog>> windows;
      bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::Show)
          if (auto* p = qobject_cast<QProgressDialog*>(o)) {
            texts << p->labelText();
            windows << p;
          }
        return false;
      }
    };
    for (const bool missing : {true, false}) {
      SCOPED_TRACE(missing);
      Seen seen;
      qApp->installEventFilter(&seen);
      ASSERT_TRUE(openDataModule(shop.app()));
      qApp->removeEventFilter(&seen);
      if (missing) {
        ASSERT_EQ(seen.texts.size(), 1);
        EXPECT_EQ(seen.texts[0], QStringLiteral("第一次打开这份数据，正在建立查询索引，请稍候……"));
      } else {
        EXPECT_TRUE(seen.texts.isEmpty());
      }
      for (const auto& w : seen.windows) EXPECT_TRUE(!w || !w->isVisible());
      EXPECT_TRUE(haveSearchTables(shop.db()));
      EXPECT_TRUE(haveLineSearch(shop.db()));
      EXPECT_EQ(value(shop.db(), QStringLiteral("select 行数 from 顾客索引 where 顾客姓名 = '王五'")).toInt(),
                1);
      const BoundQuery walkIns = searchWalkIns(QStringLiteral("王"));
      EXPECT_EQ(value(shop.db(), walkIns.sql, walkIns.values).toString(), QStringLiteral("王五"));
      EXPECT_TRUE(shop.dialogs().messages().empty());
      shop.app().dm().close();
    }
  }
}

// Work cannot be stopped half-way: its window goes without the window manager's frame, so no
// manager draws a button on it, and neither the manager's close nor Esc takes it away while the
// work runs.
TEST(StartUp, TheProgressWindowHasNoButtonsAndStaysUntilTheWorkEnds) {
  installProgressWindow();
  QPointer<QProgressDialog> window;
  {
    LongWork work(QStringLiteral("正在备份数据，请稍候……"));
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w->objectName() == QStringLiteral("LongWorkProgress") && w->isVisible())
        window = qobject_cast<QProgressDialog*>(w);
    ASSERT_TRUE(window);
    const Qt::WindowFlags flags = window->windowFlags();
    EXPECT_EQ(flags & Qt::WindowType_Mask, Qt::Dialog);
    EXPECT_TRUE(flags.testFlag(Qt::FramelessWindowHint));
    EXPECT_EQ(window->windowTitle(), QString::fromUtf8(kAppTitle));  // for the task bar
    for (const Qt::WindowType button :
         {Qt::WindowSystemMenuHint, Qt::WindowMinimizeButtonHint, Qt::WindowMaximizeButtonHint,
          Qt::WindowCloseButtonHint, Qt::WindowContextHelpButtonHint})
      EXPECT_FALSE(flags.testFlag(button)) << button;

    ASSERT_TRUE(window->windowHandle());
    window->windowHandle()->close();  // what the window manager's close button or Alt+F4 does
    EXPECT_FALSE(window->close());
    QTest::keyClick(window, Qt::Key_Escape);
    QThread::msleep(LongWork::kTickMs + 5);
    LongWork::tick();  // the work goes on and the window with it
    ASSERT_TRUE(window);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->labelText(), QStringLiteral("正在备份数据，请稍候……"));
  }
  EXPECT_TRUE(!window || !window->isVisible());
}
