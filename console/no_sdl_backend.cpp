// Stands in for the SDL window surface in builds without it: there is no window, so the
// console always uses the terminal.
#include "console/backend.h"

namespace tessaron {

std::unique_ptr<Backend> MakeSdlBackend() { return nullptr; }

}  // namespace tessaron
