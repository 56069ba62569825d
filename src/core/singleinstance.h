#pragma once
// One running copy per machine: a lock on a file named after the program in the temp folder,
// held with flock. The system releases the lock when its process ends, however it ends, so only
// a copy that is really running can stop a start; what the file holds does not matter.
#include <QString>

namespace yl {

class SingleInstance {
 public:
  explicit SingleInstance(const QString& name);
  ~SingleInstance();
  SingleInstance(const SingleInstance&) = delete;
  SingleInstance& operator=(const SingleInstance&) = delete;

  // False only when another running copy holds the lock. Any other trouble with the lock (a
  // folder in its place, an unwritable temp folder, a file of someone else) lets the start go on.
  bool acquired() const { return acquired_; }
  static QString lockPath(const QString& name);

 private:
  int fd_ = -1;
  bool acquired_ = true;
};

}  // namespace yl
