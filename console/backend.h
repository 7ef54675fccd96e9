// The surface the console draws on and reads keys from: an SDL window, a terminal, or the
// headless test surface. The console owns the screen planes and all key logic; a surface
// only shows cells, reports raw input and holds the clipboard.
//
// Threads: every method runs on the main thread except Wake(), which any thread may call.
#ifndef TESSARON_CONSOLE_BACKEND_H_
#define TESSARON_CONSOLE_BACKEND_H_

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "console/console.h"
#include "console/display_settings.h"

namespace tessaron {

inline constexpr int kScreenCells = kScreenColumns * kScreenRows;

// The two planes of the 80 x 25 screen, row-major (index = column + row * 80, 0-based).
// Owned by the console; a surface reads them to draw and must not write them.
struct ScreenPlanes {
  unsigned char chars[kScreenCells];  // cp1252
  unsigned char attrs[kScreenCells];  // low nibble foreground, high nibble background
  unsigned char CharAt(int column, int row) const { return chars[column + row * kScreenColumns]; }
  unsigned char AttrAt(int column, int row) const { return attrs[column + row * kScreenColumns]; }
};

// Virtual keys: the PC keyboard codes the key tables are written against. Letters and
// digits are their upper-case ASCII codes ('A'..'Z', '0'..'9').
enum VirtualKey : int {
  kVkNone = 0,
  kVkBreak = 3,  // Ctrl+Pause/Break (ends the program)
  kVkBackspace = 8,
  kVkTab = 9,
  kVkEnter = 13,
  kVkShift = 16,
  kVkControl = 17,
  kVkAlt = 18,
  kVkPause = 19,  // Pause without Ctrl: no code
  kVkEscape = 27,
  kVkSpace = 32,
  kVkPageUp = 33,
  kVkPageDown = 34,
  kVkEnd = 35,
  kVkHome = 36,
  kVkLeft = 37,
  kVkUp = 38,
  kVkRight = 39,
  kVkDown = 40,
  kVkInsert = 45,
  kVkDelete = 46,
  kVk0 = '0',  // .. kVk9 = '9'
  kVkA = 'A',  // .. kVkZ = 'Z'
  kVkF1 = 112,
  kVkF2,
  kVkF3,
  kVkF4,
  kVkF5,
  kVkF6,
  kVkF7,
  kVkF8,
  kVkF9,
  kVkF10,
  kVkF11,
  kVkF12 = 123,
  // Keys the console gives no code; the surfaces still report them, since the Braille
  // keyboard watches every key.
  kVkClear = 12,
  kVkCapsLock = 20,
  kVkPrintScreen = 44,
  kVkLeftWindows = 91,
  kVkRightWindows = 92,
  kVkApplications = 93,
  kVkNumpad0 = 96,  // .. kVkNumpad9 = 105
  kVkMultiply = 106,
  kVkAdd = 107,
  kVkSeparator = 108,
  kVkSubtract = 109,
  kVkDecimal = 110,
  kVkDivide = 111,
  kVkF13 = 124,  // .. kVkF24 = 135
  kVkNumLock = 144,
  kVkScrollLock = 145,
  // Punctuation keys that make a control character with Ctrl, named as the PC keyboard names
  // them (VK_OEM_*) after the character the layout types on them unshifted.
  kVkMinus = 189,         // Ctrl+- and Ctrl+_: 31
  kVkBackslash = 220,     // Ctrl+\ (28)
  kVkCloseBracket = 221,  // Ctrl+] (29)
};

// Modifier state at the moment of an input event (a bit set).
enum KeyMod : uint8_t {
  kModShift = 1,
  kModCtrl = 2,
  kModAlt = 4,    // the left Alt key only
  kModAltGr = 8,  // right Alt / AltGr; the key tables treat it as Ctrl+Alt held together
};

enum class InputType : uint8_t {
  kKeyDown,    // vk, mods
  kKeyUp,      // vk, mods
  kCharacter,  // ch, mods: one cp1252 byte of text the keyboard layout typed
  kFocusGained,
  kFocusLost,
  kCloseRequest,  // close box, Alt+F4: the program ends normally (DoneConsole)
  kQuit,          // the surface is gone (window destroyed, terminal hung up, output
                  // closed): the program ends with exit code 255
  kExpose,        // (part of) the surface must be drawn again: the console calls Redraw()
  kInputEnded,    // no key can ever come again (standard input at its end): once the
                  // program waits for a key and none is queued, it ends as on kCloseRequest
};

// Rules for a surface's key events, so every surface gives the same codes:
//  - a kKeyDown for every key pressed, including Enter, Backspace, Tab, Esc and letters with
//    Ctrl: the console turns those into their bytes (13/10, 8/127, 9, 27, 1..26);
//  - a kCharacter only for text the layout types (bytes 32..255, cp1252), as a text-input
//    event would: never for Enter, Backspace, Tab, Esc or Ctrl+letter, never for keys held
//    with the left Alt alone; an AltGr character follows its kKeyDown;
//  - Ctrl+Pause/Break comes as kKeyDown of kVkBreak.
struct InputEvent {
  InputType type = InputType::kKeyDown;
  int vk = kVkNone;
  uint8_t mods = 0;
  unsigned char ch = 0;
  // For key events whose surface knows where the key sits: the letter key ('A'..'Z') or the
  // space bar at that place on a PC (US) keyboard, whatever the layout types there;
  // kVkNone otherwise. The Braille chord keyboard goes by place.
  int position = kVkNone;
};

class Backend {
 public:
  Backend() = default;
  Backend(const Backend&) = delete;
  Backend& operator=(const Backend&) = delete;
  virtual ~Backend() = default;

  // The desktop area the default font size is computed from. Called before Open.
  virtual WorkArea GetWorkArea() { return WorkArea{}; }

  // Creates the surface and shows the planes. `planes` is owned by the console and stays
  // valid until Close(). `title` is cp1252. False when the surface cannot be created; the
  // console then falls back to another surface.
  virtual bool Open(const DisplaySettings& settings, std::string_view title,
                    const ScreenPlanes* planes) = 0;
  // Removes the surface and gives back whatever it took (terminal modes, window). Also
  // called at every program end, including exit code 255; must be safe to call twice.
  virtual void Close() = 0;

  // Cells [from, to) of `row` (0-based, to <= 80) changed; draw them now.
  virtual void DrawSpan(int row, int from, int to) = 0;
  // Every cell may have changed (clear screen, scroll, expose).
  virtual void Redraw() = 0;
  // Rows 1..24 moved up one row and row 24 was blanked. A surface may copy pixels instead of
  // drawing everything again (DisplaySettings::slow_scroll); by default it redraws.
  virtual void ScrolledUp() { Redraw(); }

  // The bytes given to WriteBuf, before the planes take them. A surface that shows a text
  // stream rather than cells (the terminal surface writing to a pipe) uses them.
  virtual void WriteText(std::string_view bytes) { (void)bytes; }
  // Whether what reaches the user is the text stream of WriteText, read line by line, rather
  // than the cells drawn: the terminal surface writing to a pipe, a file or a reader's shell.
  virtual bool ShowsTextStream() const { return false; }

  virtual void Beep() = 0;
  virtual void SetTitle(std::string_view title) = 0;  // cp1252

  // The caret stands on cell (column, row), 0-based; column may be 80 (past the last cell).
  virtual void ShowCaret(int column, int row) = 0;
  virtual void HideCaret() = 0;

  // Clipboard text, cp1252. Put answers false when the clipboard cannot be opened. Get gives
  // nullopt when it cannot be opened, "" when it holds no text.
  virtual bool PutClipboard(std::string_view text) = 0;
  virtual std::optional<std::string> GetClipboard() = 0;

  // How many more key bytes the console's queue can take now; the console says so before
  // every PollEvent and WaitForEvent. A surface whose input can wait outside the program (a
  // terminal or a pipe: the kernel keeps what is not read) gives key events only while room
  // for a two-byte key is left and reads no input meanwhile, so keys typed, pasted or piped
  // ahead of the program are never dropped; its other events still come at once. A window
  // ignores this: its keys come as the window system brings them, within the queue's limits.
  virtual void SetKeyRoom(int bytes) { (void)bytes; }

  // Asks for key-up events at the moment each key goes up (on), or for the surface's usual
  // keys again (off). True when the surface reports releases so; a window always does. A
  // surface whose key ups only come paired with their key downs (a terminal without the
  // keyboard protocol that reports releases) answers false.
  virtual bool ReportKeyReleases(bool on) {
    (void)on;
    return false;
  }

  // Takes the next pending input event without waiting; false when none is pending.
  virtual bool PollEvent(InputEvent* event) = 0;
  // Returns when an input event is pending, Wake() was called, or timeout_ms passed
  // (timeout_ms < 0: no time limit). May return early for no reason; callers loop.
  virtual void WaitForEvent(int64_t timeout_ms) = 0;
  // Makes a running or the next WaitForEvent return. Thread-safe (a mutex and a condition
  // variable, a pipe, or SDL_PushEvent are all enough).
  virtual void Wake() = 0;
};

// The SDL window surface (console/sdl_backend.cpp). Returns nullptr when SDL cannot show a
// window here (no display, SDL built without video, or the SDL surface is not linked in).
std::unique_ptr<Backend> MakeSdlBackend();

// The terminal surface (console/terminal_backend.cpp): a full screen on a terminal, or plain
// lines when standard output is not a terminal.
std::unique_ptr<Backend> MakeTerminalBackend();

// The surface InitConsole opens: the SDL window when a display exists (DISPLAY or
// WAYLAND_DISPLAY) and the terminal was not requested (VIDEO/TERMINAL=S), else the terminal.
// InitConsole falls back to the terminal when the window's Open fails.
std::unique_ptr<Backend> ChooseBackend(bool terminal_requested);

}  // namespace tessaron

#endif  // TESSARON_CONSOLE_BACKEND_H_
