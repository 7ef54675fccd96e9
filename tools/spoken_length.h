// How long a recording speaks, and how two renderings of one sentence compare in length.
#ifndef TESSARON_TOOLS_SPOKEN_LENGTH_H_
#define TESSARON_TOOLS_SPOKEN_LENGTH_H_

#include <vector>

namespace tessaron {

// Seconds from the start of the first 10 ms frame to the end of the last whose level is
// within 40 dB of the loudest frame's: the length of what is said, without the silence
// around it.
double SpokenSeconds(const std::vector<float>& samples, int rate);

// SpokenSeconds of `a` over SpokenSeconds of `b`; 0 when `b` is silent.
double DurationRatio(const std::vector<float>& a, int rate_a, const std::vector<float>& b,
                     int rate_b);

}  // namespace tessaron

#endif  // TESSARON_TOOLS_SPOKEN_LENGTH_H_
