// The talking console: an 80 x 25 text screen with its key queue and event queue.
// Every operation runs on the main thread, except PostEvent/PostWaveDone, which any thread
// may call. Coordinates are 1-based (column, row). Text is cp1252.
//
// The console's state (screen planes, key queue, surface, event queue, clock) has one
// owner, a Console object; the free functions below act on the current one.
#ifndef TESSARON_CONSOLE_CONSOLE_H_
#define TESSARON_CONSOLE_CONSOLE_H_

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "base/current.h"

namespace tessaron {

class Backend;
class Clock;
struct ConsoleCore;
struct DisplaySettings;

// What a console is made of. main() leaves both empty; tests pass the headless console's
// parts (console/headless.h).
struct ConsoleParts {
  // The clock of every wait, Delay and date, fixed for the console's whole life. Null: the
  // real clock.
  std::shared_ptr<Clock> clock;
  // Makes the surface InitConsole opens and sets the display settings it opens with. Null:
  // the configured surface (ChooseBackend, console/backend.h) with the display settings of
  // the family configuration file, and the terminal when that surface does not open.
  std::function<std::unique_ptr<Backend>(DisplaySettings* settings)> surface;
};

// The owner of the console's state. Creating one makes it the current console, the one the
// free functions of this header act on; destroying it closes its surface, drops its queued
// keys and events and makes the console current before it current again. So a test that
// builds its own console starts from a blank screen and cannot leave anything behind.
// Create and destroy on the main thread, in nested order. Without any Console the free
// functions stop the process, naming the console (base/current.h).
class Console {
 public:
  explicit Console(ConsoleParts parts = {});
  ~Console();
  Console(const Console&) = delete;
  Console& operator=(const Console&) = delete;

 private:
  std::unique_ptr<ConsoleCore> core_;
  Current<ConsoleCore>::Scope current_;
};

inline constexpr int kScreenColumns = 80;
inline constexpr int kScreenRows = 25;

// Binds std::cout and std::cin to the console: output goes through a 128-byte buffer to
// WriteBuf (flushed after every output operation, then pending events are served), input
// lines come from ReadBuf. Called first thing by main; binding twice does nothing.
void BindStandardStreams();

// Screen.
void InitConsole();  // creates the surface on first use (display settings read first)
void WriteBuf(const char* bytes, uint16_t count);
void WriteString(std::string_view text);  // WriteBuf in pieces, so any length is written
void WriteChar(char c);
void GotoXY(int column, int row);
int WhereX();  // 1..81
int WhereY();  // 1..25
void ClrScr();
void ClrEol();
void TextColor(uint8_t color);
void TextBackground(uint8_t color);
uint8_t GetTextAttr();
void SetTextAttr(uint8_t attr);
unsigned char ReadScreenChar(int column, int row);
unsigned char ReadScreenAttr(int column, int row);
void SetConsoleTitle(std::string_view text);

// Plain lines. When the surface shows the program's output as a stream of text lines rather
// than as a screen (standard output is not a terminal: a pipe, a script, a reader's shell),
// text written by position reaches the reader jumbled: a widget's redrawing, its padding,
// what it puts back when it closes. Widgets then draw on the screen alone (ScreenOnly) and
// give the stream lines a reader can follow (WriteStreamText). Keys typed ahead cannot be
// told from keys pressed at the moment, so none is thrown away or taken out of its turn.
bool PlainLines();
// The text (cp1252) to the stream only, the screen unchanged; nothing unless PlainLines().
void WriteStreamText(std::string_view text);
// While one lives, what is written changes the screen and not the stream. Nests.
class ScreenOnly {
 public:
  ScreenOnly();
  ~ScreenOnly();
  ScreenOnly(const ScreenOnly&) = delete;
  ScreenOnly& operator=(const ScreenOnly&) = delete;
};

// Clipboard (cp1252 text).
// False when the clipboard could not take the text.
bool PutClipboardText(std::string_view text);
// Copies at most size - 1 characters and a NUL into buffer; size 0 leaves it untouched.
void GetClipboardText(char* buffer, size_t size);

// Keyboard.
bool KeyPressed();
unsigned char ReadKey();
// Serves pending events, then takes the first Esc key (27) out of the key queue: true when
// there was one. Other keys keep their places for whoever reads keys next. For waits the
// user may cut short with Esc. In plain lines only an Esc that is the next key counts: keys
// before it are answers to what comes first.
bool TakeEscapeKey();
// Whether Shift / Alt (the left Alt, or AltGr) was held at the last key event the console
// served: for a key just read, the modifiers it was typed with, as the widgets that mark a
// selection with Shift or give Alt a second meaning need to know.
bool ShiftKeyHeld();
bool AltKeyHeld();
// A key from a device other than the keyboard (a Braille display's routing key): 0 and
// `code`, as a function key, behind the keys already queued. False when the queue is full.
bool QueueExtendedKey(unsigned char code);
// One echoed line into buffer, ending in CR LF; returns its length (at most capacity).
uint16_t ReadBuf(char* buffer, uint16_t capacity);

// Events and time.
// Wake-up codes other modules post so that a loop sleeping in WaitMessage looks again.
inline constexpr int kSpeechWakeUp = 1123;
inline constexpr int kEngineWakeUp = 2980;
void WaitMessage();   // blocks until at least one event is pending
void PumpMessages();  // serves every pending event
void Delay(uint16_t ms);
void PostEvent(int code);  // thread-safe
// What the main thread does when it serves a PostEvent of `code`: for a device whose own
// thread reports to the main thread (the Braille display). An empty handler removes it.
void PostedEventHook(int code, std::function<void()> handler);
// The block-done handler of wave playback; PostWaveDone (thread-safe, called by the audio
// device) makes the main thread call it with both parameters the next time events are served.
using WaveDoneHandler = std::function<void(uintptr_t param1, uintptr_t param2)>;
void WaveDoneHook(WaveDoneHandler handler);
void PostWaveDone(uintptr_t param1, uintptr_t param2);
void GetDate(uint16_t* year, uint16_t* month, uint16_t* day, uint16_t* day_of_week);
void GetTime(uint16_t* hour, uint16_t* minute, uint16_t* second, uint16_t* hundredths);

// The exit code the program ends with when the window is closed, or when a key is awaited
// and standard input is at its end (DoneConsole's ending); 0 unless set. A program that has
// failed and waits only so that its message can be read sets the failure's code first.
void SetClosingExitCode(int code);

// Ends the program normally: keys drained, surface closed, exit handlers run, exit code 0.
// The close box and Alt+F4 end the program this way too, with SetClosingExitCode's code.
[[noreturn]] void DoneConsole();
// The same with another exit code, for a program whose work can fail (a batch job).
[[noreturn]] void DoneConsole(int exit_code);

}  // namespace tessaron

#endif  // TESSARON_CONSOLE_CONSOLE_H_
