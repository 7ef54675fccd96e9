// The console's surface on Windows: a window of its own with the 80 x 25 cells drawn by
// GDI in a fixed-pitch font, keys from the window's keyboard messages, and the Windows
// clipboard (console/win32_window.cpp).
#ifndef TESSARON_CONSOLE_WIN32_WINDOW_H_
#define TESSARON_CONSOLE_WIN32_WINDOW_H_

#include <memory>

#include "console/backend.h"

namespace tessaron {

std::unique_ptr<Backend> MakeWin32Backend();

}  // namespace tessaron

#endif  // TESSARON_CONSOLE_WIN32_WINDOW_H_
