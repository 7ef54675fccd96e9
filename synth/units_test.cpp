/*
 * Checks the plan of phoneme text through a compact text form of its steps. It covers word and
 * group delimiters, stress modes, punctuation pauses, recordings, each splitting rule of a word,
 * the unit list in lookup case, and bounds on odd input.
 */
#include "synth/units.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tessaron {
namespace {

// The plan as text: units as "name@mode*factor", recordings as "name", pauses as
// "pause:N", word gaps as "gap".
std::string Plan(std::string_view phonemes) {
  std::string out;
  for (const SpeechStep& s : PlanPhonemes(phonemes)) {
    if (!out.empty()) out += ' ';
    switch (s.kind) {
      case SpeechStep::Kind::kUnit: {
        out += s.name + "@" + std::to_string(s.mode);
        // Only factors other than 1 are shown, as the first three characters of std::to_string:
        // 0.6 prints as "0.600000" and shows as "0.6".
        if (s.factor != 1.0) {
          std::string f = std::to_string(s.factor);
          out += "*" + f.substr(0, 3);
        }
        break;
      }
      case SpeechStep::Kind::kRecording:
        out += s.name;
        break;
      case SpeechStep::Kind::kPause:
        out += "pause:" + std::to_string(s.samples);
        break;
      case SpeechStep::Kind::kWordGap:
        out += "gap";
        break;
    }
  }
  return out;
}

// In "[m/A~w]" the "~" before the semivowel becomes "^" in the head "mA^", which is spoken at 0.6,
// and the group "Aw~" follows. Both groups hold the stressed A, hence mode 2.
TEST(PlanPhonemesTest, Table) {
  static const struct {
    const char* in;
    const char* plan;
  } kCases[] = {
      {"[ka /za][ka /za]", "$ka@1 $za@1 gap $ka@1 $za@1"},
      {"[kA /za]", "$kA@2 $za@0"},
      {"[ka/za]", "$kaza@1"},
      {"[ke^]", "$keCIRC@1"},
      {"[ka~]", "$kaTIL@1"},
      {"[ /_,]", "pause:4000"},
      {"[ /_.][ /_;][ /_:]", "pause:8000 gap pause:6000 gap pause:8000"},
      {"[ /_k]", "_107"},
      {"[p/r/a]", "$p@1 $ra@1"},
      {"[m/A~w]", "$mACIRC@2*0.6 $AwTIL@2"},
      {"[m/A/r]", "$mA@2 $r@0"},
      {"[k/a/s/ t/a]", "$ka@1 $s@1 $ta@1"},
      {"[tchi]", "$tchi@1"},
      {"[dji]", "$dji@1"},
      {"[nha]", "$nha@1"},
      {"[rra]", "$rra@1"},
      {"[ksi]", "$ksi@1"},
      {"[barr]", "$ba@1 $rr@1"},
      {"[pay]", "$pa@1*0.6 $ay@1"},
      {"[pe^y]", "$peCIRC@1*0.6 $eyCIRC@1"},
      {"[ka~y]", "$kaCIRC@1*0.6 $ayTIL@1"},
      {"[kas]", "$ka@1 $s@1"},
      {"[ /_s]", "_115"},
      {"[s/t/r/a~]", "$s@1 $t@1 $raTIL@1"},
      {"[a/b/c/d/e/f/g/h/i/j]", "$abcdefghi@1 gap $j@1"},  // long words break at "/"
      {"", ""},
  };
  for (const auto& c : kCases) EXPECT_EQ(Plan(c.in), c.plan) << c.in;
}

TEST(UnitsForPhonemesTest, ListsDatabaseUnitsInLookupCase) {
  // The recording "_k" is left out, while "pa~w" gives "paCIRC" and "awTIL", raised to lookup
  // case.
  EXPECT_EQ(UnitsForPhonemes("[kA /za][ /_k][pa~w]"),
            (std::vector<std::string>{"$KA", "$ZA", "$PACIRC", "$AWTIL"}));
}

TEST(UnitsForPhonemesTest, OddTextStaysInBounds) {
  std::string all;
  for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
  PlanPhonemes(all);
  // "[" and "_" alone end the text at once: an empty word and a lone "_" both add no step.
  PlanPhonemes("[");
  PlanPhonemes("_");
  PlanPhonemes("[~y][^w][a~y]");
  // Words are cut at 40 characters: 38 single consonants and "$KK".
  EXPECT_EQ(UnitsForPhonemes(std::string(100, 'k')).size(), 39u);
}

}  // namespace
}  // namespace tessaron
