/*
 * Checks the translation pipeline with a small rule set and two exceptions, end to end and step by
 * step. It covers whole phrases against expected phoneme text, the suffix handling of the
 * exception lookup, bounds on extreme input, and the context symbols of single rules matched at a
 * given position.
 */
#include "synth/text_to_phonemes.h"

#include <gtest/gtest.h>

#include <string>

#include "synth/rule_match.h"

namespace tessaron {
namespace {

// A few rules, enough to follow each step.
constexpr const char* kRules =
    "(A')=a\n(A)=a\n"
    "(C)+=s\n(C)=k\n"
    "(E')=e\n(E)%=i\n(E)=e^\n"
    "(F)=f\n(I)=i\n(J)=j\n(K)=k\n(L)=l\n(M)=m\n(N)=n\n(H)=\n"
    "(O)=o^\n(P)=p\n(R)=r\n"
    "#(S)#=z|between vowels\n(S)=s\n"
    "(U)=u\n(Z)=s\n";

// Each test gets fresh tables from kRules and the two exceptions; T uses the pure overload, so no
// installed data is read.
class TextToPhonemesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    rules_.AddText(kRules);
    // The text after | is not part of the replacement: "casas" gives "[k/A/s/a/s]", with the z of
    // kaza read by (Z)=s.
    exceptions_.Load("casa=kaza|obs\nfixo=fikso\n");
  }
  std::string T(std::string_view text) { return TextToPhonemes(text, rules_, exceptions_); }

  RuleSet rules_;
  ExceptionTable exceptions_;
};

// In "mesa" the stressed E takes (E)=e^ and is raised to E^, and the s between vowels takes
// #(S)#=z. In "ele" the final e takes (E)%=i. The empty (H) output leaves "n//a" in "rainha".
TEST_F(TextToPhonemesTest, Table) {
  static const struct {
    const char* in;
    const char* out;
  } kCases[] = {
      {"Www", "[u/U/u]"},
      {"caf\xE9", "[k/a/f/e]"},  // accented: no marking, the rule carries it
      {"mar", "[m/a/r]"},        // one vowel
      {"mal", "[m/A/l]"},        // one vowel, final l
      {"mesa", "[m/E^/z/a]"},
      {"juiz", "[j/u/I/s]"},
      {"saia", "[s/A/i/a]"},
      {"rainha", "[r/a/I/n//a]"},  // h gives nothing
      {"ele", "[E^/l/i]"},
      {"cpf", "[ /_c][ /_p][ /_f]"},
      {"CPF!", "[ /_c][ /_p][ /_f][ /_!]"},
      {"xale", "[ /_X/A/l/i]"},  // no rule for X
      {"casas", "[k/A/s/a/s]"},  // exception found without the s, s kept
      {"fixos", "[f/I/k/s/o^/s]"},
      {"a \x9D b", "[a][ /_\x01][ /_b]"},
      {"", ""},
      {"  ", ""},
  };
  for (const auto& c : kCases) EXPECT_EQ(T(c.in), c.out) << c.in;
}

TEST_F(TextToPhonemesTest, ExceptionSuffixes) {
  EXPECT_EQ(ApplyExceptions("casa", exceptions_), "kaza");
  EXPECT_EQ(ApplyExceptions("casas", exceptions_), "kazas");
  EXPECT_EQ(ApplyExceptions("casasm", exceptions_), "kazasm");
  // "mesa" also misses and ends in a, so the lookup stops and the s goes back on.
  EXPECT_EQ(ApplyExceptions("mesas", exceptions_), "mesas");
  EXPECT_EQ(ApplyExceptions("sms", exceptions_), "sms");
  ExceptionTable long_value;
  long_value.Load("a=" + std::string(250, 'b') + "\n");
  // "a" is found after nine s are stripped: 250 b and nine s make 259, which is cut to kWordMax.
  EXPECT_EQ(ApplyExceptions("asssssssss", long_value).size(), 255u);
}

TEST_F(TextToPhonemesTest, HostileInputStaysInBounds) {
  std::string all;
  for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
  EXPECT_FALSE(T(all).empty());
  std::string run(10000, 'a');
  std::string out = T(run);
  // The word is cut to the buffer: 255 units of "a", 254 slashes, one stressed.
  EXPECT_EQ(out.size(), 2u + 255u + 254u);
  std::string big;
  // i % 13 also reaches the literal's terminating NUL, so NUL bytes are mixed into the text.
  for (int i = 0; i < 100000; ++i) big += "casa mar \xE9\x01'"[i % 13];
  EXPECT_FALSE(T(big).empty());
}

// Each row holds a rule line, a word, the position of the rule's letter in it, and whether the
// rule applies there.
TEST(RuleMatchTest, ContextSymbols) {
  static const struct {
    const char* rule;
    const char* word;
    size_t pos;
    bool applies;
  } kCases[] = {
      {"%(A)=x", "ab", 0, true},      {"%(B)=x", "ab", 1, false},    {"#(S)#=x", "casa", 2, true},
      {"#(S)#=x", "cassa", 2, false}, {"#(S)=x", "a'so", 2, true},   {"#(S)=x", "paos", 3, true},
      {"%#(S)=x", "aos", 2, true},    {"%#(S)=x", "paos", 3, false}, {"](S)=x", "as", 1, true},
      {"](S)=x", "es", 1, false},     {"](S)=x", "a~s", 2, true},    {"](S)=x", "e~s", 2, false},
      {"_(S)=x", "s", 0, true},       {"_(S)=x", "is", 1, true},     {"_(S)=x", "i's", 2, true},
      {"_(S)=x", "ts", 1, false},     {"|(R)=x", "sr", 1, true},     {"|(R)=x", "tr", 1, false},
      {"(S)%=x", "as", 1, true},      {"(S)%=x", "asa", 1, false},   {"(S)#%=x", "sae'", 0, true},
      {"(N)*=x", "nt", 0, true},      {"(N)*=x", "nr", 0, false},    {"(N)*=x", "n", 0, false},
      {"(N)*T=x", "nt", 0, true},     {"(A)&=x", "am", 0, true},     {"(A)&=x", "at", 0, false},
      {"(C)+=x", "ce", 0, true},      {"(C)+=x", "ca", 0, false},    {"(C)+S=x", "ce's", 0, true},
      {"(N)[=x", "n", 0, true},       {"(N)[=x", "nt", 0, true},     {"(N)[=x", "nh", 0, false},
      {"(N)[=x", "na", 0, false},     {"(O)\\%=x", "o", 0, true},    {"(O)\\%=x", "os", 0, true},
      {"(O)\\%=x", "ot", 0, false},   {"(A~O)=x", "a~o", 0, true},   {"(A)=x", "A", 0, true},
      {"(AB)=x", "a", 0, false},      {"+(A)=x", "ba", 1, false},    {"(A)%%=x", "a", 0, true},
  };
  for (const auto& c : kCases) {
    RuleSet rules;
    rules.AddText(c.rule);
    // Each line must give exactly one rule, which First finds under the first character of its
    // match.
    ASSERT_EQ(rules.size(), 1u) << c.rule;
    const Rule& r = *rules.First(static_cast<unsigned char>(ParseRuleLine(c.rule).match[0]));
    EXPECT_EQ(RuleApplies(r, c.word, c.pos), c.applies) << c.rule << " on " << c.word;
  }
}

}  // namespace
}  // namespace tessaron
