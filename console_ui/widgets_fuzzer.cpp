// Random keys and clipboard contents for the line editor and screen review on the headless
// console. After each input: the edited text is never longer than its field, and screen
// review has not changed the screen.
//
// Input: byte 0-1 the field length, byte 2 the clipboard length n, n clipboard bytes, then
// pairs (kind, value): kind even types the byte value, kind odd presses a key from the table
// with modifiers from kind's upper bits.
#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>

#include "base/files.h"
#include "console/console.h"
#include "console/headless.h"
#include "console_ui/line_editor.h"
#include "console_ui/screen_review.h"
#include "console_ui/widget_state.h"
#include "speech/launcher.h"
#include "speech/recording_launcher.h"
#include "speech/speech_control.h"
#include "speech/test_runtime.h"

namespace tessaron {
namespace {

constexpr int kKeys[] = {kVkLeft,   kVkRight,    kVkUp,     kVkDown,   kVkHome,      kVkEnd,
                         kVkPageUp, kVkPageDown, kVkInsert, kVkDelete, kVkBackspace, kVkTab,
                         kVkEnter,  kVkEscape,   kVkF1,     kVkF4,     kVkF5,        kVkF6,
                         kVkF8,     kVkF9,       kVkF12,    'A',       'C',          'D',
                         'K',       'S',         'U',       'V',       'Y',          '5'};

// The family configuration of an empty voice, written once; each input then gets a fresh
// program (console, capture device, speech started on that voice).
const std::string& EmptyVoiceRoot() {
  static const std::string root = [] {
    char dir[] = "/tmp/widgets_fuzzer.XXXXXX";
    std::string made = mkdtemp(dir);
    MakeDirectories(made + "/xdg/korval");
    MakeDirectories(made + "/letras");
    MakeDirectories(made + "/difones");
    for (const char* name : {"VOZ.IND", "VOZ.DIF", "regras.rgr", "portug.exc"}) {
      std::ofstream(made + "/difones/" + name);
    }
    std::ofstream ini(made + "/xdg/korval/KORVAL.INI", std::ios::binary);
    ini << "[TRADUTOR]\r\nDIRLETRAS=" << made << "/letras\r\nDIRDIFONES=" << made
        << "/difones\r\n[SINTETIZADOR]\r\n";
    // Every speed has its voice, so that Ctrl+F4 can start speech again at any of them.
    for (int speed = 1; speed <= 5; ++speed) ini << "DIFONES" << speed << "=VOZ\r\n";
    setenv("XDG_CONFIG_HOME", (made + "/xdg").c_str(), 1);
    return made;
  }();
  return root;
}

void Feed(HeadlessConsole& console, const uint8_t* data, size_t size, size_t from) {
  for (size_t i = from; i + 1 < size; i += 2) {
    const uint8_t kind = data[i], value = data[i + 1];
    if (kind % 2 == 0) {
      console.TypeText(std::string(1, static_cast<char>(value)));
    } else {
      console.PressKey(kKeys[value % (sizeof kKeys / sizeof kKeys[0])], (kind >> 1) & 0x0F);
    }
  }
  // Enough Esc keys to leave any nesting (editor, review, search) once the input is used up.
  for (int i = 0; i < 16; ++i) console.PressKey(kVkEscape);
}

}  // namespace
}  // namespace tessaron

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace tessaron;
  if (size < 3) return 0;
  static RecordingLauncher launcher;
  LauncherScope held(&launcher);
  const std::string& root = EmptyVoiceRoot();
  TestRuntime program;
  WidgetState widgets;  // a fresh menu, search text and echo for every input
  HeadlessConsole& console = program.console;
  if (InitSpeech(3, root + "/") != 0) abort();
  const int length = 1 + ((data[0] << 8 | data[1]) % 2100);  // also past the 2048 limit
  size_t pos = 3 + data[2];
  if (pos > size) pos = size;
  console.SetClipboard(std::string(reinterpret_cast<const char*>(data + 3), pos - 3));

  // The line editor, again and again until the keys are used up.
  const int column = 1 + data[0] % 80, row = 1 + data[1] % 25;
  Feed(console, data, size, pos);
  std::string text = "proposto";
  while (console.ScriptLeft() > 0) {
    ReadLineSpoken(&text, column, row, length);
    if (text.size() > static_cast<size_t>(std::min(length, 2048))) abort();
  }

  // Screen review over what the editor left: the screen must not change.
  const std::string before = console.ScreenText();
  GotoXY(column, row);
  Feed(console, data, size, pos);
  while (console.ScriptLeft() > 0) {
    ReviewScreen();
    if (console.ScreenText() != before) abort();
  }
  launcher.started.clear();
  return 0;
}
