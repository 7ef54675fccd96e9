// One looping sound on an output stream of its own: the samples are queued twice on their
// device and each block is queued again as it finishes, until Stop. Its device is not the
// wave player's, so speech playing at the same time goes on under the sound (the sound
// server mixes the two streams). The wave player owns the channel and hands it the
// block-done events of its device (IsToneTag). Main thread only.
#ifndef TESSARON_SPEECH_TONE_CHANNEL_H_
#define TESSARON_SPEECH_TONE_CHANNEL_H_

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "base/pcm_format.h"
#include "speech/audio_device.h"

namespace tessaron {

class ToneChannel {
 public:
  // The low three bits of every tag the channel gives its blocks; the wave player's own
  // tags carry a slot number (1 to 4) there, so the two never meet.
  static constexpr uintptr_t kTagMark = 7;
  static constexpr uintptr_t kTagMarkBits = 3;
  static bool IsToneTag(uintptr_t tag) { return (tag & kTagMark) == kTagMark; }

  // `device` nullptr: no tone output, Play fails.
  explicit ToneChannel(std::unique_ptr<AudioDevice> device);
  ~ToneChannel();
  ToneChannel(const ToneChannel&) = delete;
  ToneChannel& operator=(const ToneChannel&) = delete;

  // Stops what is playing, then loops a copy of the samples. False when nothing can play
  // (no device, it does not open, or no samples).
  bool Play(const uint8_t* samples, size_t size, const PcmFormat& format);
  // Silence at once; the device closes.
  void Stop();
  bool playing() const { return open_; }

  // A block of the channel finished (its tag IsToneTag): queued again while playing.
  void BlockDone(uintptr_t tag);

 private:
  static constexpr int kBlocks = 2;  // one playing, one waiting: no gap between loops
  uintptr_t Tag(int block) const;

  std::unique_ptr<AudioDevice> device_;
  std::vector<uint8_t> samples_;
  bool open_ = false;
  uint32_t session_ = 0;  // tags of an earlier Play are not this one's
};

}  // namespace tessaron

#endif  // TESSARON_SPEECH_TONE_CHANNEL_H_
