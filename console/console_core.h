// The console's state, owned by a Console (console/console.h), and what its own files share
// (console.cpp, console_input.cpp, console_events.cpp, streams.cpp). Not for other
// subsystems: they use console.h, and their tests use headless.h.
#ifndef TESSARON_CONSOLE_CONSOLE_CORE_H_
#define TESSARON_CONSOLE_CONSOLE_CORE_H_

#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "console/backend.h"
#include "console/braille_hook.h"
#include "console/clock.h"
#include "console/console.h"
#include "console/display_settings.h"
#include "console/key_queue.h"
#include "console/screen.h"

namespace tessaron {

// Events other threads post (PostEvent, PostWaveDone), served on the main thread.
struct PostedEvents {
  struct Posted {
    bool wave_done;
    int code;
    uintptr_t param1, param2;
  };
  std::mutex mu;
  std::deque<Posted> events;
  Backend* wake_target = nullptr;  // guarded by mu, so a post never wakes a closed surface
};

struct ConsoleCore {
  explicit ConsoleCore(ConsoleParts parts);
  ConsoleCore(const ConsoleCore&) = delete;
  ConsoleCore& operator=(const ConsoleCore&) = delete;

  const std::shared_ptr<Clock> clock;  // never replaced: GetClock's reference stays good
  const std::function<std::unique_ptr<Backend>(DisplaySettings*)> make_surface;
  Screen screen;
  KeyQueue keys;
  std::unique_ptr<Backend> surface;  // set while the console is open
  DisplaySettings settings;
  std::string title;             // the title the surface opens with
  std::deque<InputEvent> input;  // taken from the surface, not served yet
  bool ending = false;           // the program is on its way out: no new surface
  bool has_focus = true;
  bool waiting_for_key = false;
  bool input_ended = false;      // the surface will never bring another key
  bool discarding_keys = false;  // DoneConsole empties the queue: no new keys are taken
  bool caret_shown = false;
  uint8_t held_mods = 0;      // KeyMod bits of the last key or character event
  bool closing = false;       // DoneConsole has begun: a second close request changes nothing
  int closing_exit_code = 0;  // the code of an end by the close box or the input's end
  int screen_only = 0;        // ScreenOnly objects alive: writes leave the stream alone
  BrailleKeyboard* braille = nullptr;
  PostedEvents posted;
  WaveDoneHandler wave_done;                          // the wave player's block-done handler
  std::map<int, std::function<void()>> posted_hooks;  // PostedEventHook's, by code
  std::atomic<uint32_t> window_id{0};                 // console/window_id.h
};

// The current console's state (see Console). Safe from any thread while that console
// lives; the process stops when there is none (base/current.h).
ConsoleCore& Core();

// Closes the surface of `c` (caret removed, terminal modes restored).
void CloseSurface(ConsoleCore& c);

// Ends the program: caret removed, surface closed (terminal modes restored), exit handlers
// run, exit code `code`.
[[noreturn]] void EndProgram(int code);

// Serves one input event (keys into the queue, focus, close, quit).
void HandleInput(const InputEvent& event);

// Posted events (console_events.cpp).
bool PostedPending();
void ServePosted();

// Caret while a key is awaited.
void UpdateCaret();

// Undoes BindStandardStreams (tests).
void UnbindStandardStreams();

}  // namespace tessaron

#endif  // TESSARON_CONSOLE_CONSOLE_CORE_H_
