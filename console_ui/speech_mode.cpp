/*
 * Gives the widgets two facts taken from the current speech state.
 */
#include "console_ui/speech_mode.h"

#include "speech/speech_state.h"

namespace tessaron {

bool ExternalSpeechInUse() { return Speech().engine_active(); }

std::string SpeechSoundDirectory() { return Speech().sound_directory(); }

}  // namespace tessaron
