// Pitch analysis of speech recorded at one constant pitch: its period, and a mark at every
// period for pitch-synchronous overlap-add.
#ifndef TESSARON_TOOLS_PITCH_MARKS_H_
#define TESSARON_TOOLS_PITCH_MARKS_H_

#include <cstdint>
#include <vector>

namespace tessaron {

// The period, in samples (with a fraction), of the strongest periodicity between
// `min_period` and `max_period` samples; 0 when the samples are too short or silent.
double EstimatePeriod(const std::vector<int16_t>& samples, int min_period, int max_period);

// Marks `period` apart over all of `samples`, each drawn to the strongest peak near it where
// the sound is loud enough to have one, so that marks sit on the same point of every cycle.
// Strictly increasing, all inside the samples; none for an empty input.
std::vector<uint32_t> PlacePitchMarks(const std::vector<int16_t>& samples, double period);

}  // namespace tessaron

#endif  // TESSARON_TOOLS_PITCH_MARKS_H_
