// The window the console draws in, as the window system names it (an X11 window id): a
// Braille display's screen reader gives the display to the program whose window has the
// focus, and knows windows by these ids. Any thread may ask.
#ifndef TESSARON_CONSOLE_WINDOW_ID_H_
#define TESSARON_CONSOLE_WINDOW_ID_H_

#include <cstdint>

namespace tessaron {

// 0 while the console is in a terminal, has no surface yet, or has no console at all.
uint32_t ConsoleWindowId();

// Set by the window surface when its window opens, and back to 0 when it closes. A surface
// opened outside any console (its own tests) has nobody to tell, and tells nobody.
void SetConsoleWindowId(uint32_t id);

}  // namespace tessaron

#endif  // TESSARON_CONSOLE_WINDOW_ID_H_
