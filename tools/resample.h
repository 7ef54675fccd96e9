// Sample-rate conversion between any two whole rates, for recordings made at espeak-ng's
// rate and kept at the rate of the MBROLA-compatible voice.
#ifndef TESSARON_TOOLS_RESAMPLE_H_
#define TESSARON_TOOLS_RESAMPLE_H_

#include <cstdint>
#include <vector>

namespace tessaron {

// The samples of `in` (at `from` Hz) at `to` Hz: windowed-sinc interpolation, low-passed
// below the lower of the two Nyquist frequencies so nothing folds back. The output has
// in.size() × to / from samples, rounded down.
std::vector<int16_t> Resample(const std::vector<int16_t>& in, int from, int to);

}  // namespace tessaron

#endif  // TESSARON_TOOLS_RESAMPLE_H_
