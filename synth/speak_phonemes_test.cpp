#include "synth/speak_phonemes.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <numbers>
#include <string>
#include <vector>

#include "base/pcm_fade.h"
#include "base/pcm_format.h"
#include "base/wave_header.h"
#include "synth/diphone_index.h"

namespace tessaron {
namespace {

// A database written to a temporary directory: every unit is a run of one sample value,
// so what was played can be read back as "NAME:count" runs.
class TinyDatabase {
 public:
  // Units get the values 1, 2, 3... in the order they are added; length in samples.
  void Add(const std::string& name, uint16_t length) {
    uint8_t value = static_cast<uint8_t>(units_.size() + 1);
    units_[name] = {value, length, {}};
    names_by_value_[value] = name;
  }
  // A unit with samples of its own.
  void AddSamples(const std::string& name, const std::vector<uint8_t>& samples) {
    units_[name] = {0, static_cast<uint16_t>(samples.size()), samples};
  }
  std::string NameOfValue(uint8_t v) const {
    auto it = names_by_value_.find(v);
    return it == names_by_value_.end() ? "?" : it->second;
  }
  // Writes BASE.IND (sorted, as std::map orders names by bytes), BASE.DIF and empty rules.
  void Write(const std::filesystem::path& dir) const {
    std::string index, samples;
    for (const auto& [name, unit] : units_) {
      index += EncodeIndexRecord(name, {static_cast<uint32_t>(samples.size()), unit.length});
      if (unit.samples.empty()) {
        samples.append(unit.length, static_cast<char>(unit.value));
      } else {
        samples.append(unit.samples.begin(), unit.samples.end());
      }
    }
    WriteFile(dir / "BASE.IND", index);
    WriteFile(dir / "BASE.DIF", samples);
    WriteFile(dir / "regras.rgr", "");
    WriteFile(dir / "portug.exc", "");
  }
  static void WriteFile(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary).write(bytes.data(), bytes.size());
  }

 private:
  struct Unit {
    uint8_t value;
    uint16_t length;
    std::vector<uint8_t> samples;
  };
  std::map<std::string, Unit> units_;
  std::map<uint8_t, std::string> names_by_value_;
};

class RecordingPlayer final : public SpeechPlayer {
 public:
  void PlayWaveAndWait(const uint8_t* image, size_t size) override {
    images.emplace_back(image, image + size);
  }
  bool IsSpeaking() override {
    ++speaking_asked;
    return true;  // were it polled, a speaker that never falls silent would hang the test
  }
  std::vector<std::vector<uint8_t>> images;
  int speaking_asked = 0;
};

uint32_t Le32(const std::vector<uint8_t>& b, size_t at) {
  return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<uint32_t>(b[at + 3]) << 24;
}

class SpeakPhonemesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() /
           ("speak_phonemes_test_" + std::to_string(::getpid()));
    letters_ = dir_ / "letras";
    std::filesystem::create_directories(letters_);
    for (const char* name : {"$KA", "$ZA", "$A", "$KECIRC", "$KACIRC", "$NN", "$PACIRC", "$AWTIL",
                             "$S", "$ATIL", "$KR"}) {
      units_.Add(name, 1000);
    }
    Reopen();
  }
  void TearDown() override {
    data_.Close();
    std::filesystem::remove_all(dir_);
  }

  void Reopen() {
    units_.Write(dir_);
    ASSERT_EQ(data_.Open(letters_.string(), dir_.string(), "BASE"), kSynthOk);
  }

  // Everything played, in order, as samples.
  std::vector<uint8_t> Played(const std::string& phonemes) {
    player_.images.clear();
    SpeakPhonemesWith(phonemes, data_, timing_, &player_);
    std::vector<uint8_t> all;
    for (const auto& image : player_.images) all.insert(all.end(), image.begin() + 44, image.end());
    return all;
  }

  // Everything played, in order, as runs: "KA:1000", ".:200" for silence, "noise:300". The
  // fade that ends a shortened unit counts as part of it.
  std::string Speak(const std::string& phonemes) {
    const std::vector<uint8_t> all = Played(phonemes);
    std::string out;
    size_t i = 0;
    while (i < all.size()) {
      size_t j = i;
      std::string name;
      auto silence_at = [&all](size_t k) {
        return k + 50 <= all.size() && std::all_of(all.begin() + k, all.begin() + k + 50,
                                                   [](uint8_t v) { return v == 128; });
      };
      if (all[i] >= 88 && all[i] <= 167 && !silence_at(i)) {
        while (j < all.size() && all[j] >= 88 && all[j] <= 167 && !silence_at(j)) ++j;
        name = "noise";
      } else {
        while (j < all.size() && all[j] == all[i]) ++j;
        if (all[i] != 128) j = PastFade(all, j, all[i]);
        name = all[i] == 128 ? "." : all[i] > 200 ? "rec" : units_.NameOfValue(all[i]).substr(1);
      }
      out += (out.empty() ? "" : " ") + name + ":" + std::to_string(j - i);
      i = j;
    }
    return out;
  }

  // Past the fade that ends a shortened unit of one `value`, when one starts at `from`.
  static size_t PastFade(const std::vector<uint8_t>& all, size_t from, uint8_t value) {
    std::vector<uint8_t> fade(kCutFadeSamples, value);
    FadeOutEnd(fade.data(), fade.size());
    const bool faded = from + fade.size() <= all.size() &&
                       std::equal(fade.begin(), fade.end(), all.begin() + from);
    return faded ? from + fade.size() : from;
  }

  void WriteRecording(const std::string& name, size_t samples, uint8_t value) {
    std::vector<uint8_t> file(kWaveHeaderSize + samples, value);
    MakeWaveHeader(file.data(), static_cast<uint32_t>(samples), kSoundRate, 8, 1);
    std::ofstream(letters_ / (name + ".wav"), std::ios::binary)
        .write(reinterpret_cast<const char*>(file.data()), file.size());
  }

  std::filesystem::path dir_;
  std::filesystem::path letters_;
  TinyDatabase units_;
  SynthData data_;
  DiphoneTiming timing_;
  RecordingPlayer player_;
};

TEST_F(SpeakPhonemesTest, WordsGroupsAndUnits) {
  static const struct {
    const char* phonemes;
    DiphoneTiming timing;
    const char* played;
  } kCases[] = {
      // Blanks separate groups of one word; "]" ends a word and brings the word gap, but
      // none follows the last word.
      {"[ka /za][ka /za]", {0, 0, 300}, "KA:1000 ZA:1000 .:300 KA:1000 ZA:1000"},
      // The stressed unit keeps its length; before and after it the cut applies.
      {"[kA /za]", {100, 0, 0}, "KA:1000 ZA:900"},
      {"[za /kA /za]", {100, 0, 0}, "ZA:900 KA:1000 ZA:900"},
      // Never below the least length.
      {"[ka /za]", {600, 700, 0}, "KA:700 ZA:700"},
      // A word gap of 250 gives two blocks of 100 samples.
      {"[ka][ka]", {0, 0, 250}, "KA:1000 .:200 KA:1000"},
      // Within a word the slashes join rule outputs into one group: $kaza is missing, so
      // $kaz (missing, dropped) and $a.
      {"[ka/za]", {0, 0, 0}, "A:1000"},
      {"[ke^]", {0, 0, 0}, "KECIRC:1000"},
      // $kaTIL is missing: the closed vowel at 0.9 in full, then the nasal ending at 0.9.
      {"[ka~]", {100, 0, 0}, "KACIRC:900 NN:810"},
      // Nasal diphthong: the closed vowel at 0.6, then the diphthong with its mark.
      {"[pa~w]", {0, 0, 0}, "PACIRC:600 AWTIL:1000"},
      // $kra is missing: $kr at 0.9, then $a.
      {"[a~kra]", {0, 0, 0}, "ATIL:1000 KR:900 A:1000"},
      // A plural s after a short word.
      {"[as]", {0, 0, 0}, "A:700 S:1000"},
      // A leading consonant pair is split; a missing one-letter unit is noise.
      {"[kka]", {0, 0, 0}, "noise:300 KA:1000"},
      // The punctuation words are pauses.
      {"[ /_,]", {0, 0, 0}, ".:4000"},
      {"[ka][ /_.][ka]", {0, 0, 0}, "KA:1000 .:8000 KA:1000"},
      // Long words are spoken in pieces at a "/" after the eighth character, with a gap.
      // ("kazakazak" ends in a consonant: $kazakaza and its fallbacks, then $k.)
      {"[kazakazak/a]", {0, 0, 100}, "A:1000 noise:300 .:100 A:1000"},
  };
  for (const auto& c : kCases) {
    timing_ = c.timing;
    EXPECT_EQ(Speak(c.phonemes), c.played) << c.phonemes;
  }
}

TEST_F(SpeakPhonemesTest, RecordingsComeFromTheLettersDirectory) {
  WriteRecording("_75", 500, 222);
  EXPECT_EQ(Speak("[ /_K]"), "rec:500");
  // A missing recording of a three-character name is dropped; "_" plus code 1 is noise.
  EXPECT_EQ(Speak("[ /_Q]"), "");
  EXPECT_EQ(Speak(std::string("[ /_\x01]")), "noise:300");
}

TEST_F(SpeakPhonemesTest, LongSpeechIsPlayedInSeveralImages) {
  units_.Add("$LO", 30000);
  Reopen();
  EXPECT_EQ(Speak("[lo /lo /lo]"), "LO:90000");
  ASSERT_EQ(player_.images.size(), 2u);
  EXPECT_EQ(player_.images[0].size(), 44u + 60000);
  EXPECT_EQ(player_.images[1].size(), 44u + 30000);
  // Each image was heard before the buffer was filled again: the player's own wait is the
  // only one, and nothing spins on IsSpeaking after it.
  EXPECT_EQ(player_.speaking_asked, 0);
  for (const auto& image : player_.images) {
    ASSERT_EQ(std::memcmp(image.data(), "RIFF", 4), 0);
    EXPECT_EQ(Le32(image, 4), image.size() - 8);
    EXPECT_EQ(std::memcmp(image.data() + 8, "WAVEfmt ", 8), 0);
    EXPECT_EQ(Le32(image, 24), 11025u);
    EXPECT_EQ(image[34], 8);
    EXPECT_EQ(Le32(image, 40), image.size() - 44);
  }
}

TEST_F(SpeakPhonemesTest, NothingToSayPlaysNothing) {
  EXPECT_EQ(Speak(""), "");
  EXPECT_EQ(Speak("[]"), "");
  EXPECT_TRUE(player_.images.empty());
}

TEST_F(SpeakPhonemesTest, AShortenedUnitFadesOutInsteadOfClicking) {
  // Both units: a sine of 100 levels around silence, 160 samples a period, starting at 128.
  // Its own steps are at most 4 levels.
  std::vector<uint8_t> sine(1000);
  for (size_t i = 0; i < sine.size(); ++i) {
    sine[i] =
        static_cast<uint8_t>(std::lround(128 + 100 * std::sin(2 * std::numbers::pi * i / 160.0)));
  }
  units_.AddSamples("$KI", sine);
  units_.AddSamples("$ZI", sine);
  Reopen();
  auto largest_step = [](const std::vector<uint8_t>& s) {
    int largest = 0;
    for (size_t i = 1; i < s.size(); ++i) largest = std::max(largest, std::abs(s[i] - s[i - 1]));
    return largest;
  };
  // Cuts that stop the first unit on its slopes, near its peak and near its trough; without
  // the fade the next unit's first sample would lie 38 to 98 levels away.
  for (int cut : {130, 30, 155, 60}) {
    timing_ = {cut, 0, 0};
    const std::vector<uint8_t> played = Played("[ki /zi]");
    ASSERT_EQ(played.size(), 2 * (1000u - cut)) << cut;
    EXPECT_LE(largest_step(played), 12) << cut;
    // Only the tail is touched: the rest of the unit is as recorded.
    const size_t kept = 1000 - cut - kCutFadeSamples;
    EXPECT_TRUE(std::equal(played.begin(), played.begin() + kept, sine.begin())) << cut;
  }
  // A fallback's factor shortens a unit too: $kia is missing, so $ki at 0.9, then $a.
  units_.AddSamples("$A", sine);
  Reopen();
  timing_ = {0, 0, 0};
  const std::vector<uint8_t> fallback = Played("[kia]");
  EXPECT_EQ(fallback.size(), 900u + 1000);
  EXPECT_LE(largest_step(fallback), 12);
  // A unit spoken whole ends as it was recorded.
  EXPECT_EQ(Played("[kI]"), sine);
}

}  // namespace
}  // namespace tessaron
