// These tests run espeak-ng itself: the generator depends on what it really does.
#include "tools/voice_data.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace tessaron {
namespace {

class VoiceDataTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    voice_ = new EspeakVoice;
    std::string error;
    ASSERT_TRUE(voice_->Open(&error)) << error;
  }
  static void TearDownTestSuite() {
    delete voice_;
    voice_ = nullptr;
  }
  static EspeakVoice* voice_;
};

EspeakVoice* VoiceDataTest::voice_ = nullptr;

// espeak-ng carries its voice's pitch wobble over from one utterance to the next, so the
// same unit recorded twice in one run differs slightly; a whole run is repeatable, which
// the generator's own test checks.
TEST_F(VoiceDataTest, RecordsAUnitAsOneTrimmedSyllable) {
  std::vector<uint8_t> ka, s;
  std::string error;
  ASSERT_TRUE(RecordUnit(*voice_, "$KA", &ka, &error)) << error;
  // A stressed syllable: between a tenth and half a second at 11 025 Hz, ending silent.
  EXPECT_GT(ka.size(), 1100u);
  EXPECT_LT(ka.size(), 5500u);
  EXPECT_EQ(ka.back(), 128);
  EXPECT_GT(*std::max_element(ka.begin(), ka.end()), 200);
  // The stop keeps its closure: silence first, then the burst.
  EXPECT_TRUE(
      std::all_of(ka.begin(), ka.begin() + 200, [](uint8_t v) { return v > 120 && v < 136; }));
  ASSERT_TRUE(RecordUnit(*voice_, "$S", &s, &error)) << error;
  EXPECT_LT(s.size(), ka.size());
}

TEST_F(VoiceDataTest, FailsWhenEspeakSpeaksSomethingElse) {
  std::vector<uint8_t> samples;
  std::string error;
  // espeak-ng has no "a~" in Brazilian Portuguese (its nasal a is "&~") and would say "a".
  EXPECT_FALSE(RecordPhonemes(*voice_, {"k", "'", "a~"}, &samples, &error));
  EXPECT_NE(error.find("[k a~]"), std::string::npos) << error;
  EXPECT_TRUE(RecordPhonemes(*voice_, {"k", "'", "&~"}, &samples, &error)) << error;
  EXPECT_FALSE(RecordUnit(*voice_, "$K1", &samples, &error));
  EXPECT_NE(error.find("$K1"), std::string::npos) << error;
}

TEST_F(VoiceDataTest, EveryMappedSoundIsOneEspeakKnows) {
  std::string error;
  std::vector<uint8_t> samples;
  for (const char* unit :
       {"$BA",    "$DE",    "$FI",    "$GO",    "$KU", "$LA",    "$MECIRC", "$NOCIRC", "$PATIL",
        "$RETIL", "$SITIL", "$TOTIL", "$VUTIL", "$XA", "$JA",    "$ZA",     "$RRA",    "$NHA",
        "$LHA",   "$TCHA",  "$DJA",   "$KWA",   "$AW", "$AYTIL", "$EYCIRC", "$OYTIL",  "$UYTIL",
        "$NN",    "$L",     "$R",     "$S",     "$W",  "$Y",     "$KSI"}) {
    EXPECT_TRUE(RecordUnit(*voice_, unit, &samples, &error)) << error;
  }
}

TEST_F(VoiceDataTest, RecordsWords) {
  std::vector<uint8_t> samples;
  std::string error;
  ASSERT_TRUE(RecordText(*voice_, "vírgula", &samples, &error)) << error;
  EXPECT_GT(samples.size(), 2000u);
}

}  // namespace
}  // namespace tessaron
