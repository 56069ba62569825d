#include "core/filewrite.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "support/childprocess.h"
#include "support/drivers.h"

using namespace yl;
using namespace yl::test;

namespace {

constexpr long long kDiskRoom = 4096;  // what the full disk of these tests still takes

}  // namespace

// A disk that fills up while the program writes keeps the old file whole and says so, whether
// the disk fills during a write or on the last buffered block that only the final flush sends.
TEST(WholeFile, AFullDiskKeepsTheOldFileAndReportsTheFailure) {
  const struct {
    const char* what;
    qsizetype size;
    bool fits;
  } cases[] = {
      {"fits", 1000, true},
      {"last buffered block", 10000, false},
      {"during the writes", 300000, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    QTemporaryDir dir;
    const QString file = QDir(dir.path()).filePath(QStringLiteral("导出.txt"));
    const QByteArray old("the old file, whole");
    ASSERT_TRUE(writeFileWhole(file, old));
    const QByteArray fresh(c.size, 'n');
    const int rc = runInChild({.fileSizeLimit = kDiskRoom}, [&] {
      QString error;
      const bool ok = writeFileWhole(file, fresh, &error);
      if (ok) return 0;
      return error.isEmpty() ? 2 : 1;  // a failure always carries its reason
    });
    EXPECT_EQ(rc, c.fits ? 0 : 1);
    EXPECT_TRUE(fileBytes(file) == (c.fits ? fresh : old));
    // No temporary file is left beside it.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("导出.txt")});
  }
}

TEST(WholeFile, CopyReplacesTheTargetOnlyWhenAllOfTheSourceIsWritten) {
  QTemporaryDir dir;
  const QDir d(dir.path());
  const QString source = d.filePath(QStringLiteral("source")), target = d.filePath(QStringLiteral("target"));
  QByteArray big(3 * 1024 * 1024 + 17, Qt::Uninitialized);
  for (qsizetype i = 0; i < big.size(); ++i) big[i] = static_cast<char>(i * 7);
  ASSERT_TRUE(writeFileWhole(source, big));
  ASSERT_TRUE(writeFileWhole(target, "old"));

  EXPECT_EQ(runInChild({.fileSizeLimit = 1024 * 1024}, [&] { return copyFileWhole(source, target) ? 0 : 1; }),
            1);
  EXPECT_EQ(fileBytes(target), QByteArray("old"));

  QString error;
  EXPECT_TRUE(copyFileWhole(source, target, &error)) << error.toStdString();
  EXPECT_TRUE(fileBytes(target) == big);
  EXPECT_FALSE(copyFileWhole(d.filePath(QStringLiteral("missing")), target, &error));
  EXPECT_FALSE(error.isEmpty());
  EXPECT_TRUE(fileBytes(target) == big);
}

TEST(WholeFile, RenameReplacesAnExistingFileInOneStep) {
  QTemporaryDir dir;
  const QDir d(dir.path());
  ASSERT_TRUE(writeFileWhole(d.filePath(QStringLiteral("new")), "new"));
  ASSERT_TRUE(writeFileWhole(d.filePath(QStringLiteral("old")), "old"));
  QFile reader(d.filePath(QStringLiteral("old")));
  ASSERT_TRUE(reader.open(QIODevice::ReadOnly));  // whoever reads the old file keeps reading it
  EXPECT_TRUE(renameOver(d.filePath(QStringLiteral("new")), d.filePath(QStringLiteral("old"))));
  EXPECT_EQ(reader.readAll(), QByteArray("old"));
  EXPECT_EQ(fileBytes(d.filePath(QStringLiteral("old"))), QByteArray("new"));
  EXPECT_FALSE(QFile::exists(d.filePath(QStringLiteral("new"))));
}
