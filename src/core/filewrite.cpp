#include "core/filewrite.h"

#include <fcntl.h>
#include <unistd.h>

#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace yl {

namespace {

QString systemError(int err) {
  return QString::fromLocal8Bit(std::strerror(err));
}

// Makes a rename in `folder` survive a power cut. A folder that cannot be synced still holds
// the renamed file, so this is best effort.
void syncFolder(const QString& folder) {
  const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

QString writeFailureText(int errorNumber) {
  switch (errorNumber) {
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
      return QStringLiteral("磁盘空间不足，文件没有写完整，请清理磁盘后重试！");
    case EACCES:
    case EPERM:
    case EROFS:
    case ETXTBSY:
      return QStringLiteral("没有权限写入该文件或文件夹，请另选位置或检查文件是否只读！");
    case ENOENT:
    case ENOTDIR:
      return QStringLiteral("保存的文件夹不存在，请另选位置！");
    default:
      break;
  }
  return QStringLiteral("写入文件时出错（错误号 %1），请重试！").arg(errorNumber);
}

WholeFileWriter::WholeFileWriter(const QString& file) : file_(file) {
  file_.setDirectWriteFallback(false);
}

WholeFileWriter::~WholeFileWriter() {
  discard();
}

bool WholeFileWriter::open() {
  failed_ = false;
  error_.clear();
  if (!file_.open(QIODevice::WriteOnly)) return fail(file_.errorString());
  return true;
}

bool WholeFileWriter::write(const char* data, qint64 size) {
  if (failed_ || !file_.isOpen()) return false;
  if (file_.write(data, size) != size) return fail(file_.errorString());
  return true;
}

bool WholeFileWriter::commit() {
  if (failed_ || !file_.isOpen()) return false;
  // QSaveFile::commit() does not notice a last buffered block that fails to reach the disk and
  // would rename the cut file over the old one: flush, check and sync here first.
  if (!file_.flush() || file_.error() != QFileDevice::NoError) return fail(file_.errorString());
  if (::fsync(file_.handle()) != 0) return fail(systemError(errno));
  if (!file_.commit()) {
    errno_ = errno;
    failed_ = true;
    error_ = file_.errorString();
    return false;
  }
  syncFolder(QFileInfo(file_.fileName()).absolutePath());
  return true;
}

void WholeFileWriter::discard() {
  if (!file_.isOpen()) return;
  file_.cancelWriting();
  file_.commit();  // after cancelWriting this only removes the temporary file
}

bool WholeFileWriter::fail(const QString& why) {
  errno_ = errno;
  failed_ = true;
  error_ = why.isEmpty() ? QStringLiteral("写入失败") : why;
  discard();
  return false;
}

bool writeFileWhole(const QString& file, const QByteArray& bytes, QString* error) {
  WholeFileWriter w(file);
  const bool ok = w.open() && w.write(bytes) && w.commit();
  if (!ok) {
    std::fprintf(stderr, "writing %s failed: %s\n", qPrintable(file), qPrintable(w.errorString()));
    if (error) *error = w.operatorText();
  }
  return ok;
}

bool copyFileWhole(const QString& source, const QString& target, QString* error) {
  // What failed goes to stderr in the system's words; the caller hears it in Chinese.
  const auto failed = [&](const QString& why, const QString& text) {
    std::fprintf(stderr, "copying %s to %s failed: %s\n", qPrintable(source), qPrintable(target),
                 qPrintable(why));
    if (error) *error = text;
    return false;
  };
  QFile in(source);
  if (!in.open(QIODevice::ReadOnly))
    return failed(in.errorString(), QStringLiteral("无法打开要复制的文件，请检查它是否存在、能否读取！"));
  WholeFileWriter w(target);
  if (!w.open()) return failed(w.errorString(), w.operatorText());
  QByteArray chunk(1 << 20, Qt::Uninitialized);
  for (;;) {
    const qint64 n = in.read(chunk.data(), chunk.size());
    if (n < 0)  // the writer discards what it holds
      return failed(in.errorString(), QStringLiteral("读取要复制的文件时出错，请检查它所在的磁盘后重试！"));
    if (n == 0) break;
    if (!w.write(chunk.constData(), n)) return failed(w.errorString(), w.operatorText());
  }
  if (!w.commit()) return failed(w.errorString(), w.operatorText());
  return true;
}

bool syncFile(const QString& file, QString* error) {
  const int fd = ::open(QFile::encodeName(file).constData(), O_RDWR | O_CLOEXEC);
  if (fd < 0 || ::fsync(fd) != 0) {
    const int err = errno;
    if (fd >= 0) ::close(fd);
    std::fprintf(stderr, "syncing %s failed: %s\n", qPrintable(file), qPrintable(systemError(err)));
    if (error) *error = writeFailureText(err);
    return false;
  }
  ::close(fd);
  return true;
}

bool renameOver(const QString& from, const QString& to, QString* error) {
  if (std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) != 0) {
    if (error) *error = systemError(errno);
    return false;
  }
  syncFolder(QFileInfo(to).absolutePath());
  return true;
}

}  // namespace yl
