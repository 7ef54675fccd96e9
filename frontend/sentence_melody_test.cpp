#include "frontend/sentence_melody.h"

#include <gtest/gtest.h>

namespace tessaron::frontend {
namespace {

using Lines = std::vector<std::string>;

TEST(MeasureEndingPitchTest, JoinsThePointsAndComparesTheEndWithTheBody) {
  static const struct {
    const char* what;
    Lines lines;
    double end_hz, body_hz;
    const char* last_word;
  } kCases[] = {
      // the end is halfway between the last vowel's point and the pause's
      {"pause after the end",
       {";x", "a 100 50 200", "", ";y", "a 100 50 100", "_ 100 50 200"},
       150,
       200,
       "y"},
      // consonants carry no melody; the body is the median of the earlier words' vowels
      {"consonant at the end",
       {";x", "a 100 50 100", ";x", "e 100 50 200", ";x", "i 100 50 300", ";y", "k 50",
        "o 100 30 200 90 400", "s 100 50 100"},
       400 - 300.0 * 10 / 60,
       200,
       "y"},
      // one word: its vowels before the last make the body; the pitch is held after the
      // last point
      {"one word", {";x", "w 100 50 100", "y 100"}, 100, 100, "x"},
  };
  for (const auto& c : kCases) {
    EndingPitch pitch;
    ASSERT_TRUE(MeasureEndingPitch(c.lines, &pitch)) << c.what;
    EXPECT_NEAR(pitch.end_hz, c.end_hz, 0.01) << c.what;
    EXPECT_NEAR(pitch.body_median_hz, c.body_hz, 0.01) << c.what;
    EXPECT_EQ(pitch.last_word, c.last_word) << c.what;
  }
}

TEST(MeasureEndingPitchTest, NothingToMeasure) {
  EndingPitch pitch;
  EXPECT_FALSE(MeasureEndingPitch({";x", "a 100"}, &pitch));         // no pitch point
  EXPECT_FALSE(MeasureEndingPitch({";x", "k 100 50 200"}, &pitch));  // no vowel
  EXPECT_FALSE(MeasureEndingPitch({}, &pitch));
}

}  // namespace
}  // namespace tessaron::frontend
