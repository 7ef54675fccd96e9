// For tests: a small diphone database made in memory, and pitch measurement.
#ifndef TESSARON_MBROLA_TESTING_VOICE_H_
#define TESSARON_MBROLA_TESTING_VOICE_H_

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "mbrola/database.h"

namespace tessaron::mbrola {

constexpr double kTestPitchHz = 100;  // a period of 160 samples at 16 000 Hz
constexpr uint32_t kTestHalf = 800;   // samples in each half of a unit's cut

// Every ordered pair of `phonemes` but those in `missing`. A unit is a train of pulses at
// kTestPitchHz with a mark on each pulse; a pause "_" is silent.
Database MakeTestDatabase(const std::vector<std::string>& phonemes,
                          const std::vector<std::pair<std::string, std::string>>& missing = {});

// The pitch of `count` samples, in Hz, found by autocorrelation between 35 and 1100 Hz; 0 for
// silence.
double MeasurePitch(const int16_t* samples, size_t count);

// Whether every one of `count` samples is zero.
bool Silent(const int16_t* samples, size_t count);

}  // namespace tessaron::mbrola

#endif  // TESSARON_MBROLA_TESTING_VOICE_H_
