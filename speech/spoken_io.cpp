// Console output that is also spoken, and key reading that speaks the key.
#include <algorithm>
#include <cstdint>

#include "braille_display/focus.h"
#include "console/console.h"
#include "speech/numbers.h"
#include "speech/routing.h"
#include "speech/speech_control.h"

namespace tessaron {
namespace {

constexpr unsigned char kF8 = 66;

}  // namespace

void WriteSpoken(std::string_view text) {
  WriteString(text);
  ShowSpokenOnBraille(text);
  SpeakText(text);
}

void WriteLnSpoken(std::string_view text) {
  WriteSpoken(text);
  WriteString("\r\n");
}

unsigned char ReadKeyEcho() {
  const unsigned char key = ReadKey();
  StopSpeech();
  SpeakLetter(key);
  return key;
}

void ReadKeySpoken(unsigned char* key, unsigned char* extended) {
  for (;;) {
    WaitWhileSpeaking();
    *extended = ' ';
    *key = ReadKey();
    if (*key == 0) {
      *extended = ReadKey();
      // Shift, Ctrl and Alt alone come as 0 and their code; the key they modify follows.
      if (*extended == 16 || *extended == 17 || *extended == 18) *key = ReadKey();
    }
    if (*key == 0 && *extended == kF8) {
      SpeakTime();
      continue;
    }
    break;
  }
  if (*key >= 32 && *key != 222 && *key != 223) {
    SpeakLetter(*key);
    const char c = static_cast<char>(*key);
    WriteBuf(&c, 1);
  }
}

}  // namespace tessaron
