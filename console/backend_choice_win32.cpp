#include "console/backend.h"
#include "console/win32_window.h"

namespace tessaron {

// Windows always has its desktop: the console is the program's own window.
std::unique_ptr<Backend> ChooseBackend(bool terminal_requested) {
  (void)terminal_requested;
  return MakeWin32Backend();
}

}  // namespace tessaron
