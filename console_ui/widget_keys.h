// One key as the widgets see it: an ordinary byte, or the code byte of a function or
// navigation key (which the console queues as 0 followed by the code).
#ifndef TESSARON_CONSOLE_UI_WIDGET_KEYS_H_
#define TESSARON_CONSOLE_UI_WIDGET_KEYS_H_

namespace tessaron {

struct WidgetKey {
  bool extended = false;
  unsigned char code = 0;

  bool Is(unsigned char byte) const { return !extended && code == byte; }
  bool IsExtended(unsigned char c) const { return extended && code == c; }
};

// Codes of the function and navigation keys the widgets use (second byte after the 0).
namespace key {
inline constexpr unsigned char kF1 = 59, kF4 = 62, kF5 = 63, kF6 = 64, kF8 = 66, kF12 = 70;
inline constexpr unsigned char kHome = 71, kUp = 72, kPageUp = 73, kLeft = 75, kRight = 77;
inline constexpr unsigned char kEnd = 79, kDown = 80, kPageDown = 81, kDelete = 83;
inline constexpr unsigned char kCtrlF1 = 94, kCtrlF4 = 97, kCtrlF5 = 98, kCtrlF8 = 101;
inline constexpr unsigned char kCtrlF9 = 102, kCtrlLeft = 115, kCtrlRight = 116;
inline constexpr unsigned char kCtrlPageDown = 118, kCtrlPageUp = 132;
inline constexpr unsigned char kShiftInsert = 254, kCtrlInsert = 255;
inline constexpr unsigned char kBackspace = 8, kTab = 9, kEnter = 13, kEsc = 27;
}  // namespace key

// Reads one key from the console: a byte, and its code when the byte is 0.
WidgetKey ReadWidgetKey();

}  // namespace tessaron

#endif  // TESSARON_CONSOLE_UI_WIDGET_KEYS_H_
