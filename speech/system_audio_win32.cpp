// Windows' sound output is waveOut, the default device through the wave mapper.
#include "speech/audio_device.h"

namespace tessaron {

std::unique_ptr<AudioDevice> MakeSystemAudioDevice() { return MakeWaveOutAudioDevice(); }

}  // namespace tessaron
