// Records the units of the MBROLA-compatible voice with espeak-ng's Brazilian Portuguese
// voice at one flat pitch: each diphone is spoken alone (a pause on either side is silence),
// cut from the middle of its first phoneme to the middle of its second at the phoneme
// positions espeak-ng reports, brought to 16 000 Hz and given a pitch mark every period.
#ifndef TESSARON_TOOLS_DIPHONE_RECORDER_H_
#define TESSARON_TOOLS_DIPHONE_RECORDER_H_

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "mbrola/database.h"
#include "tools/espeak_voice.h"

namespace tessaron {

// espeak-ng's name for one of the voice's phonemes (the names of
// data/ondinatts/phonemes.txt); false for a name it does not know. "_" is a pause and has none.
bool EspeakNameForPhoneme(const std::string& ours, std::string* espeak);

// Where a unit is cut in `phoneme`, whose sound is samples[begin, end) and whose middle is
// `middle`. That middle, unless the phoneme is a stop (p t k b d g) whose burst (its largest
// step from one sample to the next) comes less than kBurstLead samples after it; then
// kBurstLead samples before the burst, or halfway to it from `begin` for a shorter closure.
// A cut at the burst would leave it in the margins of both units that meet there, and the
// library would play it twice, or in part.
constexpr long kBurstLead = 160;
long CutBeforeBurst(const std::string& phoneme, const std::vector<int16_t>& samples, long begin,
                    long end, long middle);

class DiphoneRecorder final {
 public:
  // Starts espeak-ng, sets the flat pitch and measures it. False, with *error set, when
  // espeak-ng or its voice is missing or no steady pitch is found.
  bool Open(std::string* error);
  double pitch_hz() const { return pitch_hz_; }

  // The unit of the pair, its phoneme indexes left for the caller. False, with *error naming
  // the pair, when a phoneme has no espeak-ng name or espeak-ng did not speak exactly the
  // phonemes asked for.
  bool Record(const std::string& first, const std::string& second, mbrola::Unit* unit,
              std::string* error);

 private:
  struct Spoken {
    std::vector<int16_t> samples;  // at 16 000 Hz
    std::vector<size_t> starts;    // of each phoneme asked for
    size_t end = 0;                // where the sound stops
  };
  bool Speak(const std::vector<std::string>& ours, Spoken* out, std::string* error);
  bool SpeakOnce(const std::vector<std::string>& ours, bool separate, Spoken* out,
                 std::string* error);
  void Finish(mbrola::Unit* unit) const;

  EspeakVoice voice_;
  double period_ = 0;
  double pitch_hz_ = 0;
};

// Every unit of `pairs` (first and second phoneme names), recorded into a database whose
// phonemes are the names in order of first appearance. False, with *error listing the pairs
// that failed, when any did.
bool RecordDiphoneDatabase(const std::vector<std::pair<std::string, std::string>>& pairs,
                           mbrola::Database* db, std::string* error);

}  // namespace tessaron

#endif  // TESSARON_TOOLS_DIPHONE_RECORDER_H_
