// Stands in for the SDL audio backend in builds without SDL: there is no sound output, so
// the wave player's every open fails and speech is silent.
#include "speech/audio_device.h"

namespace tessaron {

std::unique_ptr<AudioDevice> MakeSdlAudioDevice() { return nullptr; }

}  // namespace tessaron
