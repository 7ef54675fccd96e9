#include "tools/diphone_recorder.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "base/files.h"

namespace tessaron {
namespace {

TEST(DiphoneRecorderNamesTest, EveryPhonemeOfTheVoiceHasAnEspeakName) {
  std::string text;
  ASSERT_TRUE(ReadWholeFile(TESSARON_SOURCE_DATA "/ondinatts/phonemes.txt", &text));
  size_t start = 0, names = 0;
  while (start < text.size()) {
    size_t end = std::min(text.find('\n', start), text.size());
    std::string line = text.substr(start, end - start);
    start = end + 1;
    if (line.empty() || line[0] == ';') continue;
    std::string name = line.substr(0, line.find_first_of(" \t"));
    ++names;
    std::string espeak;
    if (name == "_") {
      EXPECT_FALSE(EspeakNameForPhoneme(name, &espeak));  // a pause is silence
    } else {
      EXPECT_TRUE(EspeakNameForPhoneme(name, &espeak)) << name;
    }
  }
  EXPECT_GT(names, 30u);
}

class DiphoneRecorderTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    recorder_ = new DiphoneRecorder;
    std::string error;
    ASSERT_TRUE(recorder_->Open(&error)) << error;
  }
  static void TearDownTestSuite() {
    delete recorder_;
    recorder_ = nullptr;
  }
  void SetUp() override { ASSERT_NE(recorder_, nullptr); }
  static DiphoneRecorder* recorder_;
};

DiphoneRecorder* DiphoneRecorderTest::recorder_ = nullptr;

bool AllZero(const std::vector<int16_t>& s, size_t from, size_t to) {
  return std::all_of(s.begin() + static_cast<long>(from), s.begin() + static_cast<long>(to),
                     [](int16_t v) { return v == 0; });
}

TEST_F(DiphoneRecorderTest, CutsEachUnitBetweenTheMiddlesOfItsPhonemes) {
  EXPECT_GT(recorder_->pitch_hz(), 100);
  EXPECT_LT(recorder_->pitch_hz(), 250);
  static const struct {
    const char* first;
    const char* second;
  } kPairs[] = {
      {"a", "t"}, {"t", "s"},  // espeak-ng would read "t" "s" as one sound without a break
      {"l", "p"}, {"_", "a"}, {"a", "_"}, {"_", "_"}, {"nh", "an"}, {"_", "s"}, {"s", "_"},
  };
  for (const auto& p : kPairs) {
    SCOPED_TRACE(std::string(p.first) + "-" + p.second);
    mbrola::Unit u;
    std::string error;
    ASSERT_TRUE(recorder_->Record(p.first, p.second, &u, &error)) << error;
    // Both halves have length and a margin of sound beyond the cut on either side.
    EXPECT_GE(u.cut_begin, 320u);
    EXPECT_LT(u.cut_begin, u.boundary);
    EXPECT_LT(u.boundary, u.cut_end);
    EXPECT_GE(u.samples.size(), u.cut_end + 320u);
    ASSERT_FALSE(u.marks.empty());
    EXPECT_LT(u.marks.back(), u.samples.size());
    // A pause half is silence; a spoken half is not.
    const bool first_pause = std::string(p.first) == "_";
    const bool second_pause = std::string(p.second) == "_";
    EXPECT_EQ(AllZero(u.samples, 0, u.boundary), first_pause);
    EXPECT_EQ(AllZero(u.samples, u.boundary, u.samples.size()), second_pause);
    // Sound meets a pause faded, not at full strength: the samples beside the silence are
    // nearly silent themselves.
    if (first_pause != second_pause) {
      const int16_t peak =
          *std::max_element(u.samples.begin(), u.samples.end(),
                            [](int16_t a, int16_t b) { return std::abs(a) < std::abs(b); });
      const size_t edge = first_pause ? u.boundary : u.boundary - 4;
      for (size_t i = edge; i < edge + 4; ++i) {
        EXPECT_LT(std::abs(u.samples[i]), std::abs(peak) / 100 + 1) << "sample " << i;
      }
    }
  }
}

TEST(CutBeforeBurstTest, MovesTheCutOfAStopIntoItsClosure) {
  // A closure of silence from 0, a burst (one sharp step) at 1000, noise-free after it.
  std::vector<int16_t> s(2000, 0);
  for (size_t i = 1000; i < s.size(); ++i) s[i] = static_cast<int16_t>(4000 - (i - 1000) * 2);
  static const struct {
    const char* phoneme;
    long begin, end, middle;
    long cut;
  } kCases[] = {
      {"t", 0, 2000, 1000, 1000 - kBurstLead},  // the middle at the burst: moved before it
      {"k", 0, 2000, 900, 1000 - kBurstLead},   // too close before it
      {"p", 0, 2000, 700, 700},                 // far enough before it: kept
      {"d", 0, 2000, 1500, 1000 - kBurstLead},  // after it
      {"t", 950, 2000, 1000, 950 + 25},         // a short closure: halfway to the burst
      {"a", 0, 2000, 1000, 1000},               // not a stop
      {"s", 0, 2000, 1000, 1000},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(std::string(c.phoneme) + " middle " + std::to_string(c.middle));
    EXPECT_EQ(CutBeforeBurst(c.phoneme, s, c.begin, c.end, c.middle), c.cut);
  }
}

TEST_F(DiphoneRecorderTest, RefusesAPhonemeWithoutAnEspeakName) {
  mbrola::Unit u;
  std::string error;
  EXPECT_FALSE(recorder_->Record("a", "q9", &u, &error));
  EXPECT_NE(error.find("q9"), std::string::npos) << error;
}

}  // namespace
}  // namespace tessaron
