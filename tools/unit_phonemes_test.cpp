#include "tools/unit_phonemes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tessaron {
namespace {

std::string Phonemes(const char* unit) {
  std::vector<std::string> phonemes;
  std::string why;
  if (!EspeakPhonemesForUnit(unit, &phonemes, &why)) return "error: " + why;
  std::string s;
  for (const auto& p : phonemes) s += (s.empty() ? "" : " ") + p;
  return s;
}

TEST(UnitPhonemesTest, MapsTheAlphabet) {
  static const struct {
    const char* unit;
    const char* phonemes;
  } kCases[] = {
      {"$KA", "k ' a"},     {"$KE", "k ' E"},  // e and o are open unless closed
      {"$KECIRC", "k ' e"}, {"$KOCIRC", "k ' o"},
      {"$KACIRC", "k ' &"},  // a closed is the reduced a
      {"$KATIL", "k ' &~"}, {"$PITIL", "p ' i~"},
      {"$AWTIL", "' &~ w"},  // the mark goes to the vowel before a final semivowel
      {"$EYCIRC", "' e j"}, {"$OYTIL", "' o~ j"},
      {"$TCHA", "tS ' a"},  {"$DJI", "dZ ' i"},
      {"$NHA", "n^ ' a"},   {"$LHO", "l^ ' O"},
      {"$RRA", "x ' a"},    {"$RA", "* ' a"},
      {"$XA", "S ' a"},     {"$JA", "Z ' a"},
      {"$KWA", "k w ' a"},  {"$QUA", "k ' u a"},  // only the first vowel is stressed
      {"$KSI", "k s ' i"},  {"$HA", "' a"},       // h is silent
      {"$NN", "N"},         {"$L", "w"},          // alone, l closes a syllable
      {"$R", "r"},          {"$S", "s"},
      {"$Y", "j"},
  };
  for (const auto& c : kCases) EXPECT_EQ(Phonemes(c.unit), c.phonemes) << c.unit;
}

TEST(UnitPhonemesTest, RejectsWhatItCannotRecord) {
  for (const char* unit : {"KA", "$", "$KCIRC", "$TIL", "$K1", "$K'A", "$KAWYTIL"}) {
    EXPECT_EQ(Phonemes(unit).rfind("error: ", 0), 0u) << unit;
  }
}

TEST(UnitPhonemesTest, TellsALetterOutsideTheAlphabet) {
  char stranger = 0;
  EXPECT_TRUE(InPhonemeAlphabet("$TCHAYTIL", &stranger));
  EXPECT_TRUE(InPhonemeAlphabet("$KCIRC", &stranger));  // not recordable, but all ours
  EXPECT_FALSE(InPhonemeAlphabet("$K'A", &stranger));
  EXPECT_EQ(stranger, '\'');
  EXPECT_FALSE(
      InPhonemeAlphabet("$K\xC7"
                        "A",
                        &stranger));
  EXPECT_EQ(stranger, '\xC7');
}

}  // namespace
}  // namespace tessaron
