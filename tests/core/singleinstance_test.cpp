#include "core/singleinstance.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "support/childprocess.h"

using namespace yl;
using namespace yl::test;

namespace {

const QString kName = QStringLiteral("yunlangxiyidianguanlixt");

// A temp folder of the test's own: test programs run side by side.
class SingleInstanceLock : public ::testing::Test {
 protected:
  QTemporaryDir dir;
  QByteArray savedTmp = qgetenv("TMPDIR");
  void SetUp() override { useTemp(dir.path()); }
  void TearDown() override { qputenv("TMPDIR", savedTmp); }
  void useTemp(const QString& folder) { qputenv("TMPDIR", QFile::encodeName(folder)); }
  QString lockFile() const { return QDir(dir.path()).filePath(kName); }
};

// A child that holds the lock until it is killed, as a running copy of the program does.
class RunningCopy {
 public:
  RunningCopy() {
    int ready[2];
    if (::pipe(ready) != 0) return;
    pid_ = ::fork();
    if (pid_ == 0) {
      ::close(ready[0]);
      SingleInstance held(kName);
      const char ok = held.acquired() ? '1' : '0';
      (void)!::write(ready[1], &ok, 1);
      for (;;) ::pause();
    }
    ::close(ready[1]);
    char ok = 0;
    held_ = ::read(ready[0], &ok, 1) == 1 && ok == '1';
    ::close(ready[0]);
  }
  ~RunningCopy() { kill(); }
  bool held() const { return held_; }
  void kill() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
    pid_ = -1;
  }

 private:
  pid_t pid_ = -1;
  bool held_ = false;
};

}  // namespace

TEST_F(SingleInstanceLock, OnlyARunningCopyStopsAStartAndItsDeathFreesTheLock) {
  {
    SingleInstance first(kName);
    EXPECT_TRUE(first.acquired());
    EXPECT_EQ(SingleInstance::lockPath(kName), lockFile());
    EXPECT_FALSE(SingleInstance(kName).acquired());
  }
  EXPECT_TRUE(SingleInstance(kName).acquired());  // ended normally

  RunningCopy running;
  ASSERT_TRUE(running.held());
  EXPECT_FALSE(SingleInstance(kName).acquired());
  running.kill();  // ended without a word: the system frees the lock
  EXPECT_TRUE(SingleInstance(kName).acquired());
}

// What a crashed copy, another program or a user may leave in the lock's place never stops
// a start.
TEST_F(SingleInstanceLock, StaleOrStrangeLocksDoNotStopAStart) {
  const struct {
    const char* what;
    std::function<void(const QString&)> make;
  } cases[] = {
      {"empty file",
       [](const QString& f) {
         QFile o(f);
         o.open(QIODevice::WriteOnly);
       }},
      {"garbage",
       [](const QString& f) {
         QFile o(f);
         o.open(QIODevice::WriteOnly);
         o.write("\x01\xff not a process id\n99999999\n");
       }},
      {"folder", [](const QString& f) { QDir().mkpath(f + QStringLiteral("/inside")); }},
      {"link to nowhere", [](const QString& f) { QFile::link(f + QStringLiteral(".missing/x"), f); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    QTemporaryDir temp;
    useTemp(temp.path());
    c.make(QDir(temp.path()).filePath(kName));
    EXPECT_TRUE(SingleInstance(kName).acquired());
  }
  // The temp folder is a file.
  useTemp(lockFile() + QStringLiteral("-file"));
  QFile(lockFile() + QStringLiteral("-file")).open(QIODevice::WriteOnly);
  EXPECT_TRUE(SingleInstance(kName).acquired());
}

// A temp folder the user may not write, and a lock file of another user: the start goes on,
// and a running copy of the other user still stops it.
TEST_F(SingleInstanceLock, AnUnwritableTempFolderOrAForeignLockFileDoesNotStopAStart) {
  ::chmod(QFile::encodeName(dir.path()).constData(), 0755);  // root's, readable by all
  EXPECT_EQ(runInChild({.asNobody = true}, [] { return SingleInstance(kName).acquired() ? 0 : 1; }), 0);
  EXPECT_FALSE(QFile::exists(lockFile()));

  QFile(lockFile()).open(QIODevice::WriteOnly);  // root's lock file, 0644
  ::chmod(QFile::encodeName(lockFile()).constData(), 0644);
  EXPECT_EQ(runInChild({.asNobody = true}, [] { return SingleInstance(kName).acquired() ? 0 : 1; }), 0);
  RunningCopy running;
  ASSERT_TRUE(running.held());
  EXPECT_EQ(runInChild({.asNobody = true}, [] { return SingleInstance(kName).acquired() ? 0 : 1; }), 1);
}
