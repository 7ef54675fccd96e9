// The count of open kernel handles (sockets among them), as the system keeps it.
#include <windows.h>

#include "net/loopback.h"

namespace tessaron {

int OpenHandleCount() {
  DWORD count = 0;
  GetProcessHandleCount(GetCurrentProcess(), &count);
  return static_cast<int>(count);
}

}  // namespace tessaron
