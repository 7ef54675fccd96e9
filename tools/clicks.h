// Clicks in a recording: single-sample jumps that the waveform's own slope around them does
// not explain, as left by a badly placed join or window in concatenated speech.
#ifndef TESSARON_TOOLS_CLICKS_H_
#define TESSARON_TOOLS_CLICKS_H_

#include <cstddef>
#include <vector>

namespace tessaron {

// Where the clicks in `samples` are: the index of the first sample after each jump, in
// order. `samples` are at `rate` Hz, any scale. A sample step counts when it departs from the
// mean of the steps on either side of it by more than ten times the typical step (mean
// magnitude) of the 2.5 ms before it and ten times that of the 2.5 ms after it, and by more
// than 2% of the recording's peak, so that quantisation noise in silence is not counted.
// What the sound on one side explains is no click: a stop's burst after its silent closure
// has noise after it. A jump inside a smooth sound, or from silence into one, is. Clicks
// closer than 5 ms count once.
std::vector<size_t> FindClicks(const std::vector<float>& samples, int rate);

}  // namespace tessaron

#endif  // TESSARON_TOOLS_CLICKS_H_
