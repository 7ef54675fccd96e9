// Writing the generated installation data under a data root: the diphone database and
// the letters directory, recorded with espeak-ng.
#ifndef TESSARON_TOOLS_VOICE_DATA_H_
#define TESSARON_TOOLS_VOICE_DATA_H_

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "tools/espeak_voice.h"

namespace tessaron {

struct UnitReport {
  int requested = 0;  // units asked for, systematic set and words together
  size_t held = 0;    // units recorded
  // Units asked for that the database cannot hold, most used first, with their uses.
  std::vector<std::pair<std::string, int>> missing;
  int missing_uses = 0;
};

// The 8-bit 11 025 Hz samples of espeak-ng phonemes ("'" stressing what follows), checked:
// false, with *error set, when espeak-ng did not speak exactly the phonemes asked for (it
// leaves out names it does not know without a word). They are said between carrier sounds
// and cut out at espeak-ng's phoneme boundaries (tools/carrier_cut.h), so that they sound
// as inside a word; phonemes espeak-ng will not say there are recorded alone.
bool RecordPhonemes(EspeakVoice& voice, const std::vector<std::string>& phonemes,
                    std::vector<uint8_t>* samples, std::string* error);

// The 8-bit 11 025 Hz samples of one database unit (a lookup name such as "$KA"),
// recorded with `voice` and checked: false, with *error naming the unit, when espeak-ng
// did not speak exactly the phonemes asked for.
bool RecordUnit(EspeakVoice& voice, const std::string& unit, std::vector<uint8_t>* samples,
                std::string* error);

// The samples of a spoken recording of the letters directory.
bool RecordText(EspeakVoice& voice, const std::string& utf8, std::vector<uint8_t>* samples,
                std::string* error);

class VoiceDataWriter final {
 public:
  explicit VoiceDataWriter(std::string root) : root_(std::move(root)) {}

  // Starts the voice and makes the directories.
  bool Open(std::string* error);

  // som/difones/<base>.IND and .DIF: the systematic units and those the phoneme texts use.
  bool WriteDiphones(const std::string& base, const std::vector<std::string>& phoneme_texts,
                     UnitReport* report, std::string* error);
  // Every recording of som/letras/ and the telephone tones.
  bool WriteLetters(std::string* error);
  // A copy of `from` at root/<to>.
  bool CopyFile(const std::string& from, const std::string& to, std::string* error);

  size_t recordings_written() const { return recordings_; }

 private:
  bool Write(const std::string& relative, const std::string& bytes, std::string* error);

  std::string root_;
  EspeakVoice voice_;
  size_t recordings_ = 0;
};

}  // namespace tessaron

#endif  // TESSARON_TOOLS_VOICE_DATA_H_
