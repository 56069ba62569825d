#include "core/singleinstance.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <cerrno>

namespace yl {

QString SingleInstance::lockPath(const QString& name) {
  return QDir(QDir::tempPath()).filePath(name);
}

SingleInstance::SingleInstance(const QString& name) {
  const QByteArray path = QFile::encodeName(lockPath(name));
  // Never follows a link nor waits on a pipe someone put in the lock's place.
  const int flags = O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK;
  fd_ = ::open(path.constData(), O_RDWR | O_CREAT | flags, 0666);
  // A lock file another user made may be readable only; flock works on it all the same.
  if (fd_ < 0) fd_ = ::open(path.constData(), O_RDONLY | flags);
  if (fd_ < 0) return;  // no lock to be had: start
  int rc;
  do {
    rc = ::flock(fd_, LOCK_EX | LOCK_NB);
  } while (rc != 0 && errno == EINTR);
  if (rc != 0 && errno == EWOULDBLOCK) acquired_ = false;
}

SingleInstance::~SingleInstance() {
  if (fd_ >= 0) ::close(fd_);
}

}  // namespace yl
