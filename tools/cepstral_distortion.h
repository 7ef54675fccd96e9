// Mel-cepstral distortion between two renderings of one sentence, after dynamic time
// warping, so that two voices speaking at different speeds are compared sound by sound.
#ifndef TESSARON_TOOLS_CEPSTRAL_DISTORTION_H_
#define TESSARON_TOOLS_CEPSTRAL_DISTORTION_H_

#include <vector>

#include "tools/mel_cepstrum.h"

namespace tessaron {

// The distortion in dB of one pair of frames over coefficients 1 .. N (c0, the level, is
// left out): 10/ln10 · √(2 Σ (a_n − b_n)²). N is the shorter of the two.
double FrameDistortion(const Cepstrum& a, const Cepstrum& b);

// The frames of `a` and `b` paired by dynamic time warping (steps of one frame in either or
// both, from the first pair to the last) to the least total distortion, and that distortion
// averaged over the pairs of the path. 0 when either has no frames.
double WarpedDistortion(const std::vector<Cepstrum>& a, const std::vector<Cepstrum>& b);

}  // namespace tessaron

#endif  // TESSARON_TOOLS_CEPSTRAL_DISTORTION_H_
