/*
 * Lowers the process's soft RLIMIT_FSIZE to `bytes` and ignores SIGXFSZ, so a write past the limit
 * fails instead of ending the process; the destructor restores the saved limit, then the saved
 * handler.
 */
#include <signal.h>
#include <sys/resource.h>

#include "app/file_size_limit_testing.h"

namespace tessaron {

struct FileSizeLimit::Saved {
  rlimit limit;
  struct sigaction action;
};

FileSizeLimit::FileSizeLimit(const std::string& /*path*/, uint64_t bytes)
    : saved_(std::make_unique<Saved>()) {
  struct sigaction ignore = {};
  ignore.sa_handler = SIG_IGN;
  sigaction(SIGXFSZ, &ignore, &saved_->action);
  getrlimit(RLIMIT_FSIZE, &saved_->limit);
  rlimit lower = saved_->limit;
  lower.rlim_cur = bytes;
  setrlimit(RLIMIT_FSIZE, &lower);
}

FileSizeLimit::~FileSizeLimit() {
  setrlimit(RLIMIT_FSIZE, &saved_->limit);
  sigaction(SIGXFSZ, &saved_->action, nullptr);
}

}  // namespace tessaron
