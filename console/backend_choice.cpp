/*
 * Picks the SDL window only when DISPLAY or WAYLAND_DISPLAY is non-empty and the terminal was not
 * asked for; a null window also falls back to the terminal.
 */
#include <cstdlib>

#include "console/backend.h"

namespace tessaron {
namespace {

bool HasDisplay() {
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"}) {
    const char* value = std::getenv(name);
    if (value && *value) return true;
  }
  return false;
}

}  // namespace

std::unique_ptr<Backend> ChooseBackend(bool terminal_requested) {
  if (!terminal_requested && HasDisplay()) {
    if (std::unique_ptr<Backend> window = MakeSdlBackend()) return window;
  }
  return MakeTerminalBackend();
}

}  // namespace tessaron
