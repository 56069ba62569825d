#pragma once
// What root cannot meet in a test: a full disk, and files or folders it may not write. The
// body runs in a forked child under a file size limit (a write past it fails as on a full
// disk) or as the unprivileged user nobody; its return value is the child's exit status.
// The child ends with _exit, so nothing of the parent (temporary folders above all) is undone.
#include <grp.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <functional>

#include "core/longwork.h"

namespace yl::test {

constexpr uid_t kNobody = 65534;

struct ChildLimits {
  long long fileSizeLimit = -1;  // bytes; -1 for none
  bool killedAtLimit = false;    // the default SIGXFSZ ends the child at the limit
  bool asNobody = false;
};

// The child's exit status, or 128 + the signal that ended it.
inline int runInChild(const ChildLimits& limits, const std::function<int()>& body) {
  const pid_t pid = ::fork();
  if (pid == 0) {
    // The painter's worker threads stay behind in the parent: a child that painted the
    // progress window of long work would wait for them for ever. Its work goes unseen.
    LongWork::setWatcher({});
    const rlimit noCore{0, 0};
    ::setrlimit(RLIMIT_CORE, &noCore);
    if (limits.fileSizeLimit >= 0) {
      ::signal(SIGXFSZ, limits.killedAtLimit ? SIG_DFL : SIG_IGN);
      const rlimit fsize{static_cast<rlim_t>(limits.fileSizeLimit),
                         static_cast<rlim_t>(limits.fileSizeLimit)};
      if (::setrlimit(RLIMIT_FSIZE, &fsize) != 0) ::_exit(120);
    }
    if (limits.asNobody && (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0))
      ::_exit(121);
    int rc = 122;
    try {
      rc = body();
    } catch (...) {
      rc = 123;
    }
    ::_exit(rc);
  }
  if (pid < 0) return -1;
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0)
    if (errno != EINTR) return -1;
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  return WIFSIGNALED(status) ? 128 + WTERMSIG(status) : -1;
}

}  // namespace yl::test
