// How the diphone concatenator reads phoneme text: which units and recordings it asks
// for, in which mode and at which duration factor, and where it pauses. A pure plan;
// the database decides later which units exist and which fallbacks are needed.
//
// Words start at "[" and end at a blank or "]"; a blank ends a group without a word gap.
// Within a word "/" is ignored until the word holds more than 8 characters. Each word is
// split into groups (a leading consonant pair, a final consonant, rr, a final semivowel
// after a vowel or a nasal or closed mark, a final s), and each group becomes units:
// "$" + its letters, with ^ and ~ closing a unit as "CIRC" and "TIL".
#ifndef TESSARON_SYNTH_UNITS_H_
#define TESSARON_SYNTH_UNITS_H_

#include <string>
#include <string_view>
#include <vector>

namespace tessaron {

struct SpeechStep {
  enum class Kind {
    kUnit,       // a database unit, name "$..." as written (looked up in upper case)
    kRecording,  // a recording of the letters directory, name "_" + decimal code
    kPause,      // silence of `samples` samples (punctuation)
    kWordGap,    // the configured silence between words
  };
  Kind kind = Kind::kUnit;
  std::string name;
  int mode = 1;         // 2 keeps a unit's full length; below 2 it is cut
  double factor = 1.0;  // share of the unit's length that is spoken
  int samples = 0;
};

// Punctuation pauses, in samples at 11 025 Hz.
inline constexpr int kCommaPause = 4000;
inline constexpr int kFullStopPause = 8000;
inline constexpr int kSemicolonPause = 6000;
inline constexpr int kColonPause = 8000;

// Words are cut at this many characters.
inline constexpr size_t kPhonemeWordMax = 40;

std::vector<SpeechStep> PlanPhonemes(std::string_view phonemes);

// The database units the plan asks for, in order and with repeats, each in the upper
// case it is looked up in ("$KA", "$EYTIL"). Recordings are not included. These are the
// units a diphone database needs so that no fallback is taken.
std::vector<std::string> UnitsForPhonemes(std::string_view phonemes);

// The name a unit is looked up by: A to Z in upper case.
std::string UnitLookupName(std::string_view name);

}  // namespace tessaron

#endif  // TESSARON_SYNTH_UNITS_H_
