// The console's state and the seams its own files share (console.cpp, console_input.cpp,
// console_events.cpp, streams.cpp, headless.cpp). Not for other subsystems: they use
// console.h, and their tests use headless.h.
#ifndef TESSARON_CONSOLE_CONSOLE_CORE_H_
#define TESSARON_CONSOLE_CONSOLE_CORE_H_

#include <deque>
#include <functional>
#include <memory>
#include <string>

#include "console/backend.h"
#include "console/braille_hook.h"
#include "console/console.h"
#include "console/display_settings.h"
#include "console/key_queue.h"
#include "console/screen.h"

namespace tessaron {

struct ConsoleCore {
  Screen screen;
  KeyQueue keys;
  std::unique_ptr<Backend> surface;  // set while the console is open
  DisplaySettings settings;
  std::string title;                 // the title the surface opens with
  std::deque<InputEvent> input;      // taken from the surface, not served yet
  bool ending = false;               // the program is on its way out: no new surface
  bool has_focus = true;
  bool waiting_for_key = false;
  bool input_ended = false;  // the surface will never bring another key
  bool discarding_keys = false;  // DoneConsole empties the queue: no new keys are taken
  bool caret_shown = false;
  BrailleKeyboard* braille = nullptr;
  // Test seams; empty in the program.
  std::function<std::unique_ptr<Backend>()> surface_factory;
  std::function<DisplaySettings(WorkArea)> settings_source;
};

// The one console of the process. Never destroyed, so output flushed while the process
// exits still finds it.
ConsoleCore& Core();

// Back to the state at program start: surface closed, planes blank, queues empty, hooks
// and seams removed.
void ResetConsole();

// Ends the program: caret removed, surface closed (terminal modes restored), exit handlers
// run, exit code `code`.
[[noreturn]] void EndProgram(int code);

// Serves one input event (keys into the queue, focus, close, quit).
void HandleInput(const InputEvent& event);

// Posted events (console_events.cpp).
bool PostedPending();
void ServePosted();
void ClearPosted();
void SetWakeTarget(Backend* surface);

// Caret while a key is awaited.
void UpdateCaret();

// Undoes BindStandardStreams (tests).
void UnbindStandardStreams();

}  // namespace tessaron

#endif  // TESSARON_CONSOLE_CONSOLE_CORE_H_
