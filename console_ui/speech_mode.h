// What the widgets need to know of the running speech beyond its public operations: whether
// an external engine speaks (screen review then hands it whole rows) and the sound directory
// speech was started with (the line editor restarts speech at a new speed).
#ifndef TESSARON_CONSOLE_UI_SPEECH_MODE_H_
#define TESSARON_CONSOLE_UI_SPEECH_MODE_H_

#include <string>

namespace tessaron {

bool ExternalSpeechInUse();
std::string SpeechSoundDirectory();

}  // namespace tessaron

#endif  // TESSARON_CONSOLE_UI_SPEECH_MODE_H_
