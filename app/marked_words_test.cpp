/*
 * Checks SplitMarkedWords against a table of translations and checks that UnmarkedText drops the
 * stars while RunColours gives one colour byte per remaining character. It also checks that the
 * untranslated-word sound is a short wave image that starts and ends at silence.
 */
#include "app/marked_words.h"

#include <gtest/gtest.h>

namespace tessaron {
namespace {

TEST(MarkedWordsTest, MarksAreFoundOnlyAtTheStartOfAWord) {
  using R = std::vector<TextRun>;
  static const struct {
    const char* translation;
    R runs;
  } kCases[] = {
      {"", {}},
      {"the house", {{"the house", false}}},
      {"the *gato sat", {{"the ", false}, {"gato", true}, {" sat", false}}},
      {"*casa", {{"casa", true}}},
      {"(*gato).", {{"(", false}, {"gato", true}, {").", false}}},
      {"*ol\xe1 *p\xe9-de-moleque's",
       {{"ol\xe1", true}, {" ", false}, {"p\xe9-de-moleque's", true}}},
      {"2 * 3", {{"2 * 3", false}}},
      {"a*b", {{"a*b", false}}},
      {"*", {{"*", false}}},
      {"x *", {{"x *", false}}},
      {"**gato", {{"*", false}, {"gato", true}}},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(SplitMarkedWords(c.translation), c.runs) << c.translation;
  }
}

TEST(MarkedWordsTest, TextAndColoursWithoutTheMarks) {
  const std::vector<TextRun> runs = SplitMarkedWords("a *bc d");
  EXPECT_EQ(UnmarkedText(runs), "a bc d");
  // Once the star is gone, six characters remain, and colour 14 falls only on the two letters of
  // "bc".
  EXPECT_EQ(RunColours(runs), std::string("\0\0\x0e\x0e\0\0", 6));
}

TEST(MarkedWordsTest, TheSoundIsAShortWaveOfItsOwn) {
  const std::vector<uint8_t>& sound = UntranslatedWordSound();
  ASSERT_GT(sound.size(), 44u);
  EXPECT_EQ(std::string(sound.begin(), sound.begin() + 4), "RIFF");
  const size_t samples = sound.size() - 44;
  // These bounds take the header as 44 bytes and the rate as 11025 samples a second, so the
  // samples must number 551 to 2205.
  EXPECT_GE(samples, 11025u / 20);  // long enough to be heard: at least 50 ms
  EXPECT_LE(samples, 11025u / 5);   // short enough not to hold the reading up
  // Silent at both ends, so it does not click.
  EXPECT_NEAR(sound[44], 128, 2);
  EXPECT_NEAR(sound.back(), 128, 2);
}

}  // namespace
}  // namespace tessaron
