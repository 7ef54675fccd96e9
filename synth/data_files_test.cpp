// The installed rules and exceptions read real Portuguese as intended.
#include <gtest/gtest.h>

#include <string>

#include "base/files.h"
#include "base/text.h"
#include "synth/exceptions.h"
#include "synth/rules.h"
#include "synth/text_to_phonemes.h"
#include "synth/units.h"

namespace tessaron {
namespace {

class DataFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string text;
    ASSERT_TRUE(ReadWholeFile(TESSARON_SOURCE_DATA "/regras.rgr", &text));
    rules_.AddText(text);
    ASSERT_TRUE(ReadWholeFile(TESSARON_SOURCE_DATA "/portug.exc", &text));
    exceptions_.Load(text);
  }
  RuleSet rules_;
  ExceptionTable exceptions_;
};

TEST_F(DataFilesTest, RulesFitTheirFields) {
  // A field longer than its limit is cut silently when loaded; in our own file that is
  // always a mistake.
  std::string text;
  ASSERT_TRUE(ReadWholeFile(TESSARON_SOURCE_DATA "/regras.rgr", &text));
  ForEachLine(text, [](std::string_view line) {
    size_t open = line.find('(');
    if (open == std::string_view::npos) return;
    size_t close = line.find(')', open);
    size_t eq = line.find('=', close);
    ASSERT_NE(close, std::string_view::npos) << line;
    ASSERT_NE(eq, std::string_view::npos) << line;
    size_t bar = line.find('|', eq);
    if (bar == std::string_view::npos) bar = line.size();
    EXPECT_LE(open, kRuleContextMax) << line;
    EXPECT_LE(close - open - 1, kRuleContextMax) << line;
    EXPECT_LE(eq - close - 1, kRuleContextMax) << line;
    EXPECT_LE(bar - eq - 1, kRuleOutputMax) << line;
    EXPECT_FALSE(ParseRuleLine(line).match.empty()) << line;
  });
}

TEST_F(DataFilesTest, ReadsRegularSpelling) {
  // Words in cp1252, as speech routing hands them over.
  static const struct {
    const char* word;
    const char* phonemes;
  } kCases[] = {
      {"casa", "[ k/A/ z/a]"},
      {"ca\xE7"
       "a",
       "[ k/A/ s/a]"},
      {"chave", "[ x/A/ v/i]"},
      {"gente", "[ j/E~/ tch/i]"},
      {"guerra", "[ g/E/ rr/a]"},
      {"\xE1gua", "[A/ gw/a]"},
      {"quando", "[ kw/A~/ d/u]"},
      {"assado", "[a/ s/A/ d/u]"},
      {"mesmo", "[ m/E^/z/ m/u]"},
      {"enxame", "[e~/ x/A/ m/i]"},
      {"caixa", "[ k/A/y/ x/a]"},
      {"exame", "[e^/ z/A/ m/i]"},
      {"texto", "[ t/E^/s/ t/u]"},
      {"t\xE1xi", "[ t/A/ ks/i]"},
      {"caro", "[ k/A/ r/u]"},
      {"carro", "[ k/A/ rr/u]"},
      {"rato", "[rr/A/ t/u]"},
      {"honra", "[/O~/ rr/a]"},
      {"alto", "[A/w/ t/u]"},
      {"campo", "[ k/A~/ p/u]"},
      {"filho", "[ f/I/ lh/u]"},
      {"vinho", "[ v/I/ nh/u]"},
      {"tarde", "[ t/A/r/ dj/i]"},
      {"tio", "[ tch/I/ u]"},
      {"hoje", "[/O^/ j/i]"},
      {"caf\xE9", "[ k/a/ f/E]"},
      {"voc\xEA", "[ v/o^/ s/E^]"},
      {"p\xE3o", "[ p/A~w]"},
      {"m\xE3"
       "e",
       "[ m/A~y]"},
      {"bem", "[ b/e~y]"},
      {"sangue", "[ s/A~/ g/i]"},
      {"aqui", "[a/ k/I]"},
      {"falam", "[ f/A/ l/a~w]"},
      {"rainha", "[rr/a/ I/ nh/a]"},
      {"saia", "[ s/A/y/ a]"},
      {"juiz", "[ j/u/ I/s]"},
      {"casas", "[ k/A/ z/a/s]"},
      {"isto", "[/I/s/ t/u]"},
      {"pr\xF3ximo", "[ p/r/O/ s/i/ m/u]"},
      // Stressed e and o by the class of the ending, and the said u of ü.
      {"bebeste", "[ b/e^/ b/E^/s/ tch/i]"},
      {"merecera", "[ m/e^/ r/e^/ s/E^/ r/a]"},
      {"vier", "[ v/i/ E/r]"},
      {"cresce", "[ k/r/E/ s/i]"},
      {"curiosos", "[ k/u/ r/i/ O/ z/u/s]"},
      {"rodam", "[rr/O/ d/a~w]"},
      {"ling\xFCi\xE7"
       "a",
       "[ l/i~/ gw/I/ s/a]"},
      {"cres\xE7"
       "a",
       "[ k/r/E^/ s/a]"},  // s and c cedilla are one s
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(TextToPhonemes(c.word, rules_, exceptions_), c.phonemes) << c.word;
  }
}

TEST_F(DataFilesTest, UnitsFitTheDatabase) {
  // Every unit the rules make for ordinary text has a name the index can hold.
  std::string text =
      "o rato roeu a roupa do rei de roma; a casa da m\xE3"
      "e tem p\xE3o, "
      "caf\xE9 e queijo. quando chove, a crian\xE7"
      "a fica em casa com o irm\xE3o";
  for (const std::string& unit : UnitsForPhonemes(TextToPhonemes(text, rules_, exceptions_))) {
    EXPECT_LE(unit.size(), 8u) << unit;
  }
}

}  // namespace
}  // namespace tessaron
