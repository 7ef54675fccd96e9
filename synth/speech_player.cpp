/*
 * Holds one process-wide player pointer, nullptr until SetSpeechPlayer installs one;
 * InstalledSpeechPlayer returns it.
 */
#include "synth/speech_player.h"

namespace tessaron {
namespace {

SpeechPlayer* installed_player = nullptr;

}  // namespace

void SetSpeechPlayer(SpeechPlayer* player) { installed_player = player; }

SpeechPlayer* InstalledSpeechPlayer() { return installed_player; }

}  // namespace tessaron
