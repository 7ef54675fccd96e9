// The count of open descriptors, from the process's own descriptor directory.
#include <filesystem>

#include "net/loopback.h"

namespace tessaron {

int OpenHandleCount() {
  int n = 0;
  for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
    (void)entry;
    ++n;
  }
  return n;
}

}  // namespace tessaron
