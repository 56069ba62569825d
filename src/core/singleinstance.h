#pragma once
// One running copy per machine: a lock file named after the program in the temp folder.
#include <QLockFile>
#include <QString>
#include <memory>

namespace yl {

class SingleInstance {
 public:
  explicit SingleInstance(const QString& name);
  // False when another running copy holds the lock.
  bool acquired() const { return acquired_; }
  static QString lockPath(const QString& name);

 private:
  std::unique_ptr<QLockFile> lock_;
  bool acquired_ = false;
};

}  // namespace yl
