/*
 * Reports a missing owner on standard error, flushing first so the message is out before the
 * abort.
 */
#include "base/current.h"

#include <cstdio>
#include <cstdlib>

namespace tessaron {

void MissingOwner(const char* owner) {
  std::fprintf(stderr,
               "tessaron: no %s is installed; its operations were called outside the runtime "
               "that owns it\n",
               owner);
  std::fflush(stderr);
  std::abort();
}

}  // namespace tessaron
