// Sample processing for the generated recordings: from espeak-ng's 16-bit 22 050 Hz
// output to the family's 8-bit unsigned mono 11 025 Hz.
#ifndef TESSARON_TOOLS_PCM_H_
#define TESSARON_TOOLS_PCM_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "base/pcm_format.h"

namespace tessaron {

// Halves the sample rate. A low-pass filter first removes what the new rate cannot carry,
// so nothing folds back as a whistle.
std::vector<int16_t> HalveRate(const std::vector<int16_t>& in);

// Where the sound is: first and one past the last sample whose magnitude reaches
// `threshold`. An all-quiet input gives {0, 0}.
struct SoundSpan {
  size_t begin = 0;
  size_t end = 0;
};
SoundSpan FindSound(const std::vector<int16_t>& in, int threshold);

// The samples of `span`, widened by up to `lead` quiet samples before and `tail` after.
std::vector<int16_t> CutAround(const std::vector<int16_t>& in, SoundSpan span, size_t lead,
                               size_t tail);

// 8-bit unsigned samples (silence 128): scaled by `gain`, rounded, clipped; the last
// `fade_out` samples fade linearly to silence so the sound ends without a click.
std::vector<uint8_t> ToUnsigned8(const std::vector<int16_t>& in, double gain, size_t fade_out);

// A wave file of 8-bit mono 11 025 Hz samples with the 44-byte header the program reads.
std::string WaveFileBytes(const std::vector<uint8_t>& samples);

// The standard telephone tone pair of key 0-9, "*" or "#" (others give no samples): both
// sines together, `ms` long, with short ramps at both ends.
std::vector<uint8_t> DtmfTone(char key, int ms);

}  // namespace tessaron

#endif  // TESSARON_TOOLS_PCM_H_
