// The shape of PCM samples, and the rate of the sound the program makes itself.
#ifndef TESSARON_BASE_PCM_FORMAT_H_
#define TESSARON_BASE_PCM_FORMAT_H_

#include <cstdint>

namespace tessaron {

// Every recording, the synthesizer's units and the built-in sounds (click, error tone) are
// 8-bit unsigned mono at this rate.
inline constexpr uint32_t kSoundRate = 11025;

struct PcmFormat {
  uint32_t rate = 0;      // samples per second
  uint16_t bits = 0;      // 8 (unsigned, silence 128) or 16 (signed little-endian)
  uint16_t channels = 0;  // interleaved
  bool operator==(const PcmFormat&) const = default;
};

}  // namespace tessaron

#endif  // TESSARON_BASE_PCM_FORMAT_H_
