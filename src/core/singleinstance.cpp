#include "core/singleinstance.h"

#include <QDir>

namespace yl {

QString SingleInstance::lockPath(const QString& name) {
  return QDir(QDir::tempPath()).filePath(name + QStringLiteral(".lock"));
}

SingleInstance::SingleInstance(const QString& name) : lock_(std::make_unique<QLockFile>(lockPath(name))) {
  lock_->setStaleLockTime(0);  // a lock left by a crashed copy is taken over
  acquired_ = lock_->tryLock(0);
}

}  // namespace yl
