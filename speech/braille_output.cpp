/*
 * Forwards each BrailleOutput call to the program's tone channel or speech, one direct call per
 * method.
 */
#include "speech/braille_output.h"

#include "speech/routing.h"
#include "speech/tone.h"

namespace tessaron {

void SpeechBrailleOutput::PlayTone(uint16_t hz) { tessaron::PlayTone(hz); }

void SpeechBrailleOutput::StopTone() { tessaron::StopTone(); }

void SpeechBrailleOutput::Speak(std::string_view cp1252) { SpeakText(cp1252); }

}  // namespace tessaron
