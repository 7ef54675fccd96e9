// Speaking the phoneme text made by TextToPhonemes: the units that PlanPhonemes asks for
// are copied out of the diphone database (or the letters directory, for recordings),
// shortened outside the stressed group, joined into wave images and played.
#ifndef TESSARON_SYNTH_SPEAK_PHONEMES_H_
#define TESSARON_SYNTH_SPEAK_PHONEMES_H_

#include <string>
#include <string_view>

#include "synth/speech_player.h"
#include "synth/synth_data.h"

namespace tessaron {

// Timing of the synthesizer for the current speed, all in samples at 11 025 Hz.
struct DiphoneTiming {
  int cut = 0;           // taken from the end of every unit spoken outside a stressed group
  int least_length = 0;  // a cut unit keeps at least this many samples
  int word_gap = 0;      // silence between words
};

// Speaks `phonemes` with the current synthesizer's data, timing and player
// (synth/synthesizer.h), and
// returns once everything has been played or a key stopped it (the rest of the text is
// then assembled but silenced by the player). Does nothing while the data is not open.
void SpeakPhonemes(std::string_view phonemes);

// The same with explicit parts. `player` may be nullptr (speech assembled and dropped).
void SpeakPhonemesWith(std::string_view phonemes, SynthData& data, const DiphoneTiming& timing,
                       SpeechPlayer* player);

// Where the fallbacks for missing units take their units from.
class UnitAppender {
 public:
  virtual ~UnitAppender() = default;
  // Appends unit `name` ("$..." as planned, or "_" + code for a recording) in `mode`,
  // scaled by `factor`; false when there is no such unit.
  virtual bool AppendUnit(const std::string& name, int mode, double factor) = 0;
  virtual void AppendNoise(int samples) = 0;
};

// Speaks one planned unit, replacing a missing one by shorter units: a name ending in a
// vowel by the rest and that vowel, a closed vowel (CIRC) by the rest and the closed vowel,
// a nasal vowel (TIL) by the closed vowel (or the plain i or u) and the nasal ending $nn,
// and a missing unit of one letter by noise; anything else is left out.
void SpeakUnitWithFallbacks(const std::string& name, int mode, double factor,
                            UnitAppender* appender);

}  // namespace tessaron

#endif  // TESSARON_SYNTH_SPEAK_PHONEMES_H_
