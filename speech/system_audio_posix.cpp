// Linux's sound output is SDL's (a build without SDL has none).
#include "speech/audio_device.h"

namespace tessaron {

std::unique_ptr<AudioDevice> MakeSystemAudioDevice() { return MakeSdlAudioDevice(); }

}  // namespace tessaron
