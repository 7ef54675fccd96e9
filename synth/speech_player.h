// The seam through which the synthesizer's assembled speech reaches the sound output.
//
// The synthesizer builds wave images but does not own the audio device; speech control
// hands it a player (NativeSynthesizer::SetPlayer, synth/synthesizer.h). Keeping this interface
// here lets the synthesizer build and be tested without the speech services.
#ifndef TESSARON_SYNTH_SPEECH_PLAYER_H_
#define TESSARON_SYNTH_SPEECH_PLAYER_H_

#include <cstddef>
#include <cstdint>

namespace tessaron {

class SpeechPlayer {
 public:
  virtual ~SpeechPlayer() = default;
  // Plays an in-memory wave image (44-byte header, then 8-bit mono samples) and returns
  // when it has been heard or a key stopped it. The image is only borrowed for the call.
  virtual void PlayWaveAndWait(const uint8_t* image, size_t size) = 0;
  // True while sound is still playing; false at once when a key is pending.
  virtual bool IsSpeaking() = 0;
};

}  // namespace tessaron

#endif  // TESSARON_SYNTH_SPEECH_PLAYER_H_
