// The test console: the real console code on a surface that only keeps the planes, with a
// FakeClock, a private clipboard and a script of input events. Every module's tests use it:
//
//   HeadlessConsole console;               // fresh console state, fake clock installed
//   console.TypeText("sim");
//   console.PressKey(kVkEnter);
//   RunTheWidget();                        // reads keys through ReadKey / ReadBuf
//   EXPECT_EQ(console.ScreenRow(1), ...);
//
// When scripted input arrives. A scripted event is not pending at once: it is handed to the
// program when the program waits (WaitMessage, ReadKey's wait, Delay) and nothing else can
// happen: no input or posted event is pending and no FakeClock alarm is set. While alarms
// are set (wave blocks of the capture audio device, fake servers), a wait moves the clock to
// the next alarm and runs it instead; so a scripted key behaves like a user who waits until
// the program is quiet. To press a key while something is going on, use PressKeyNow
// (pending at once) or PressKeyAt (pending when the fake time reaches a moment).
//
// When nothing can ever happen. WaitMessage with no pending event, no alarm and an empty
// script ends the program as a surface that went away would: exit code 255, after writing
// "headless console: waiting for input with an empty script" to stderr. Tests of that path
// use EXPECT_EXIT(..., testing::ExitedWithCode(255), "empty script"); any other test that
// reaches it has forgotten a key, and its death is reported by the test runner. A wait that
// runs alarms for more than 24 hours of fake time without anything else happening is treated
// the same way, so a periodic alarm cannot hang a test.
//
// One HeadlessConsole at a time. By default it owns a fresh Console (console/console.h) made
// of its parts, current until the HeadlessConsole goes away, so tests do not leak into each
// other. A test of the whole program stack lets the runtime make the console instead
// (Options::own_console false, then Runtime(console.Parts(), ...), speech/runtime.h).
//
// Linked by tests only (library console_testing), like the FakeClock.
#ifndef TESSARON_CONSOLE_HEADLESS_H_
#define TESSARON_CONSOLE_HEADLESS_H_

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/backend.h"
#include "console/console.h"
#include "console/display_settings.h"
#include "console/fake_clock.h"

namespace tessaron {

class HeadlessSurface;

class HeadlessConsole {
 public:
  struct Options {
    // What InitConsole uses instead of reading the configuration file.
    DisplaySettings settings;
    // Make and own the console; false when a runtime makes it from Parts().
    bool own_console = true;
    // The console's clock is the real one (tests against real servers); the surface's
    // script and alarms still run on clock().
    bool real_time = false;
    // The surface reports key releases on request (as a window does); false: as a terminal
    // without the keyboard protocol for it.
    bool key_releases = true;
  };
  explicit HeadlessConsole(const DisplaySettings& settings = DisplaySettings{});
  explicit HeadlessConsole(const Options& options);
  ~HeadlessConsole();
  HeadlessConsole(const HeadlessConsole&) = delete;
  HeadlessConsole& operator=(const HeadlessConsole&) = delete;

  // What a console on this headless surface is made of.
  ConsoleParts Parts() const;

  FakeClock& clock() { return *clock_; }

  // Script (see above for when each event arrives).
  void PressKey(int vk, uint8_t mods = 0);  // key down then key up
  // One key event alone, as a window reports a key held down and let go later. `position`
  // defaults to the key itself for letters and the space bar (InputEvent::position).
  void KeyDown(int vk, uint8_t mods = 0);
  void KeyUp(int vk, uint8_t mods = 0);
  // Each byte as the keyboard would bring it: CR, BS, TAB and ESC as their keys, other
  // bytes below 32 as Ctrl+letter (28..31 as Ctrl+\ ] 6 -), bytes 32..255 as character
  // events.
  void TypeText(std::string_view cp1252);
  void Script(const InputEvent& event);
  void Close();               // the user closes the window: the program ends normally, exit code 0
  void Quit();                // the surface goes away: the program ends, exit code 255
  size_t ScriptLeft() const;  // scripted events not yet handed out

  // Pending at once / when fake time reaches due_ms (FakeClock::NowMs terms).
  void PressKeyNow(int vk, uint8_t mods = 0);
  void KeyDownNow(int vk, uint8_t mods = 0);
  void KeyUpNow(int vk, uint8_t mods = 0);
  void PressKeyAt(int64_t due_ms, int vk, uint8_t mods = 0);
  void TypeTextNow(std::string_view cp1252);
  void SendNow(const InputEvent& event);

  // Screen. Rows are 1-based; a console not yet opened reads as blank.
  std::string ScreenRow(int row) const;  // exactly 80 bytes, cp1252
  // All 25 rows with trailing blanks removed, joined by "\n", trailing empty rows dropped.
  std::string ScreenText() const;
  bool IsOpen() const;  // InitConsole has run
  // Whether key releases are being reported (ReportKeyReleases on and answered true).
  bool ReportingKeyReleases() const;

  std::string Title() const;
  int Beeps() const;
  bool CaretShown() const;
  int CaretColumn() const;  // 0-based; meaningful while CaretShown()
  int CaretRow() const;

  // Surface calls since the last ClearDrawLog: changed spans and full redraws.
  struct Span {
    int row, from, to;
    bool operator==(const Span&) const = default;
  };
  std::vector<Span> DrawnSpans() const;
  // From now on keeps the bytes of every WriteBuf outside a ScreenOnly and of every
  // WriteStreamText, one entry per call (off by default, so long runs and benchmarks keep
  // nothing).
  void RecordWrites();
  // What was kept, in order: what the program wrote, whatever was later cleared or scrolled
  // away.
  std::vector<std::string> Writes() const;
  void ClearWrites();
  int Redraws() const;
  void ClearDrawLog();
  // The surface shows the text stream, as the terminal surface on a pipe does (PlainLines,
  // console/console.h): Writes() then holds what a reader of the stream gets. Off at first.
  void ShowTextStream(bool on);

  // The private clipboard.
  std::string Clipboard() const;
  void SetClipboard(std::string_view cp1252);
  void SetClipboardAvailable(bool available);  // false: it cannot be opened

 private:
  Options options_;
  std::shared_ptr<FakeClock> clock_;
  std::shared_ptr<HeadlessSurface> surface_;
  std::optional<Console> console_;
};

}  // namespace tessaron

#endif  // TESSARON_CONSOLE_HEADLESS_H_
