// The Braille chord keyboard's tones and voice in the running program: the wave player's
// tone channel (speech/tone.h) and the program's speech (SpeakText). The runtime gives its
// keyboard one (speech/runtime.h).
#ifndef TESSARON_SPEECH_BRAILLE_OUTPUT_H_
#define TESSARON_SPEECH_BRAILLE_OUTPUT_H_

#include <cstdint>
#include <string_view>

#include "console/braille.h"

namespace tessaron {

class SpeechBrailleOutput final : public BrailleOutput {
 public:
  void PlayTone(uint16_t hz) override;
  void StopTone() override;
  void Speak(std::string_view cp1252) override;
};

}  // namespace tessaron

#endif  // TESSARON_SPEECH_BRAILLE_OUTPUT_H_
