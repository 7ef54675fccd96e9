// The seam through which the external engines' sound (espeak-ng's samples, the MBROLA
// library's) reaches the sound output.
//
// The engines (engines/) and the MBROLA front end (frontend/) make PCM samples but do not
// own the audio device; the wave player does (speech/wave_player.h) and implements this
// interface. The program hands the runtime's player to the engines it installs
// (engines/system_engines.h), so the engines build and are tested below the speech services,
// as the synthesizer is with its own seam (synth/speech_player.h).
#ifndef TESSARON_BASE_PCM_OUTPUT_H_
#define TESSARON_BASE_PCM_OUTPUT_H_

#include <cstddef>
#include <cstdint>

#include "base/pcm_format.h"

namespace tessaron {

// Main thread only. Every call serves the output's pending events as it needs to, and a key
// the user has pressed silences it.
class PcmOutput {
 public:
  virtual ~PcmOutput() = default;

  // Queues samples to be heard as they are: at their own rate and with every sample, whatever
  // speed options the program's own voice has. Cuts them into blocks of BlockBytes() and
  // returns once the last is queued, waiting for room when the queue is full. A key pending
  // before a block is queued stops all sound and answers true; false when there is no sound
  // output, so nothing of this sound can be heard. The samples are only borrowed for the call.
  virtual bool PlayPcm(const uint8_t* data, size_t length, const PcmFormat& format) = 0;
  // True while sound is queued. A pending key stops the sound and answers false.
  virtual bool Busy() = 0;
  // Stops all sound at once.
  virtual void Stop() = 0;
  // Blocks queued and not finished yet, as of the last events served: lets a producer that
  // makes sound in pieces keep the output a few blocks ahead without waiting.
  virtual int QueuedBlocks() const = 0;
  // The most bytes queued as one block.
  virtual size_t BlockBytes() const = 0;
};

}  // namespace tessaron

#endif  // TESSARON_BASE_PCM_OUTPUT_H_
