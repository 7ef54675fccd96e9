/*
 * Checks that equivalent notations of one word normalize to the same phones, and that CompareWord
 * counts phone errors and stress as the header describes.
 */
#include "tools/g2p_compare.h"

#include <gtest/gtest.h>

namespace tessaron {
namespace {

TEST(G2pCompareTest, EquivalentTranscriptionsAgree) {
  // Each case pairs our text with espeak's and the expected common phones; an empty common string
  // marks a pair that must be scored wrong.
  static const struct {
    const char* ours;
    const char* espeak;
    const char* common;
  } kCases[] = {
      {"[k/A/ z/a]", "k'az&", "k 'a z a"},
      {"[p/A~w]", "p'&U~", "p 'a~ u"},
      {"[b/e~y]", "b'eIN", "b 'e~ i"},          // one syllable: stress not counted
      {"[t/E~/ p/u]", "t'eImpU", "t 'e~ p u"},  // e~ i before a consonant is e~
      {"[k/a~/ t/A/r]", "k&~Nt'ar", "k a~ t 'a r"},
      {"[s/O/w]", "s'Ol", "s 'O u"},  // coda l
      {"[f/I/ lh/u]", "f'iljU", "f 'i l i u"},
      {"[lh/i]", "l^'y", "l i 'i"},
      {"[k/A~/ m/a]", "k'&~m&", "k 'a m a"},  // nasal before a nasal onset
      {"[rr/A/ tch/i]", "x'atSy", "rr 'a tS i"},
      {"[dji/ z/E^/r]", "dZiz'er", "dZ i z 'e r"},
      {"[x/A/ v/i]", "S'avy", "S 'a v i"},
      {"[p/O/r/ t/a]", "p'O*@-t&", "p 'O r t a"},
      {"[t/A/ ks/i]", "t'aksi", "t 'a k s i"},
      {"[j/o^/ v/E~/y/s]", "Z'OveINs#", ""},  // differs: open o
  };
  for (const auto& c : kCases) {
    Transcription ours = FromPhonemeText(c.ours);
    Transcription ref = FromEspeak(c.espeak);
    if (c.common[0] == '\0') {
      EXPECT_FALSE(CompareWord(ours, ref).correct) << c.ours;
      continue;
    }
    // The reference's normalized text is checked first, so a failure here points at FromEspeak
    // rather than at the comparison.
    EXPECT_EQ(PhonesText(ref.phones), c.common) << c.espeak;
    WordScore s = CompareWord(ours, ref);
    EXPECT_TRUE(s.correct) << c.ours << " vs " << c.espeak << ": " << PhonesText(ours.phones);
    EXPECT_EQ(s.errors, 0);
  }
}

TEST(G2pCompareTest, CountsErrorsAndStress) {
  // Same phones with stress on the wrong vowel of a two-syllable word: zero errors, yet not
  // correct.
  WordScore wrong_stress = CompareWord(FromPhonemeText("[k/a/ z/A]"), FromEspeak("k'az&"));
  EXPECT_FALSE(wrong_stress.correct);
  EXPECT_EQ(wrong_stress.errors, 0);  // the phones agree
  WordScore one_off = CompareWord(FromPhonemeText("[k/A/ s/a]"), FromEspeak("k'az&"));
  EXPECT_FALSE(one_off.correct);
  EXPECT_EQ(one_off.errors, 1);
  EXPECT_EQ(one_off.reference_phones, 4);
  // Underscores give the unknown phones "?_c" and "?_p", two substitutions against s e.
  WordScore spelled = CompareWord(FromPhonemeText("[ /_c][ /_p]"), FromEspeak("se"));
  EXPECT_EQ(spelled.errors, 2);
  // One syllable: stress is not counted.
  EXPECT_TRUE(CompareWord(FromPhonemeText("[m/a/r]"), FromEspeak("m'ar")).correct);
}

}  // namespace
}  // namespace tessaron
