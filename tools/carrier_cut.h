// Cutting one unit out of a carrier recording: espeak-ng says the unit between other
// sounds, as inside running speech, and reports where each phoneme starts; the unit is the
// stretch of its own phonemes. espeak-ng counts a stop's closure (its silence) with the
// phoneme before the stop, so the cut moves it to the stop it belongs to: a unit that
// starts with a stop takes its closure, and a unit followed by a stop leaves that stop's
// closure behind, which would otherwise be a gap at every join.
#ifndef TESSARON_TOOLS_CARRIER_CUT_H_
#define TESSARON_TOOLS_CARRIER_CUT_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "tools/pcm.h"

namespace tessaron {

struct CarrierLimits {
  int quiet = 300;           // below this magnitude a sample counts as silence
  size_t max_closure = 880;  // at most this much silence is taken before a unit's stop
  size_t tail = 110;         // kept after a unit's sound when a stop's closure follows
};

// Whether an espeak-ng phoneme is a stop or affricate (the sounds that begin with a
// closure).
bool IsStopPhoneme(const std::string& phoneme);

// The samples of phonemes [first, first + count) of a recording whose phonemes start at
// `starts` (ascending, one per phoneme of `phonemes`). With first == 0 the unit starts the
// recording and the span starts at the recording's start. The span ends where the next
// phoneme starts, or at the end of the recording. {0, 0} when the range is not within the
// phonemes or the span would be empty.
SoundSpan UnitSpanInCarrier(const std::vector<int16_t>& samples,
                            const std::vector<std::string>& phonemes,
                            const std::vector<size_t>& starts, size_t first, size_t count,
                            const CarrierLimits& limits);

}  // namespace tessaron

#endif  // TESSARON_TOOLS_CARRIER_CUT_H_
