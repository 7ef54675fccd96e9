// Stands in for the terminal surface in builds without it (Windows): the console opens its
// window or nothing.
#include "console/backend.h"

namespace tessaron {

std::unique_ptr<Backend> MakeTerminalBackend() { return nullptr; }

}  // namespace tessaron
