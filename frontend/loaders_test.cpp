/*
 * Tests the data-file readers on small in-memory contents. They cover rule splitting and length
 * cuts, exception sorting and capacities, abbreviation order, prosody sections, messages and pitch
 * settings, diphone names and lookup, and missing files, binary noise and very long lines.
 * RecordingMessages captures what is shown, so tests can compare the first message and count them.
 */
#include "frontend/loaders.h"

#include <gtest/gtest.h>

#include "frontend/text_testing.h"

namespace tessaron::frontend {
namespace {

class RecordingMessages final : public MessageBox {
 public:
  // Each message is converted with U before it is stored.
  void Show(const std::string& text) override { shown.push_back(U(text)); }
  std::vector<std::string> shown;
};

TEST(ParseRulesTest, SplitsLinesIntoTheirParts) {
  static const struct {
    const char* line;
    // The index of the rule list where the line should land: its match's first byte.
    unsigned char list;
    const char* left;
    const char* match;
    const char* right;
    const char* result;
  } kCases[] = {
      {"#(A)%=a|final a", 'A', "#", "A", "%", "a"},
      {"ABCDEFG(B)=b", 'B', "ABCDE", "B", "", "b"},
      {"(CHXYZW)=sh", 'C', "", "CHXYZ", "", "sh"},
      {"(D)=123456789012345678901234", 'D', "", "D", "", "12345678901234567890"},
      {"(E)+", 'E', "", "E", "+", ""},  // no "=": empty result
      {"(FG", 'F', "", "FG", "", ""},   // no ")": empty right context and result
      {"(\xC7)=s", 0xC7, "", "\xC7", "", "s"},
  };
  for (const auto& c : kCases) {
    Tables t;
    // "\r\n" is appended so that every case also covers CR LF line ends.
    ParseRules(std::string(c.line) + "\r\n", &t);
    ASSERT_EQ(t.rules[c.list].size(), 1u) << c.line;
    const Rule& r = t.rules[c.list][0];
    EXPECT_EQ(r.left, c.left) << c.line;
    EXPECT_EQ(r.match, c.match) << c.line;
    EXPECT_EQ(r.right, c.right) << c.line;
    EXPECT_EQ(r.result, c.result) << c.line;
  }
}

TEST(ParseRulesTest, SkipsCommentsEmptyMatchesAndKeepsFileOrder) {
  Tables t;
  // The comment line, the blank line and the line without "(" are skipped. So are the empty match
  // "()" and the tab match. The two "A" rules remain, in file order.
  ParseRules(";(A)=x\n\nno match here\n()=loop\n(A)=1\n(AN)%=2\n(\t)=tab\n", &t);
  ASSERT_EQ(t.rules['A'].size(), 2u);
  EXPECT_EQ(t.rules['A'][0].result, "1");
  EXPECT_EQ(t.rules['A'][1].result, "2");
  size_t total = 0;
  for (const auto& list : t.rules) total += list.size();
  EXPECT_EQ(total, 2u);
}

TEST(ParseExceptionsTest, UpperCasesSortsAndCutsAtTheBar) {
  Tables t;
  RecordingMessages m;
  // The empty line is skipped. "solo" has no "=", and "ABC2=X|Y" is cut at the bar. The order
  // after sorting is ABC, ABC2, SOLO, ZEBRA, then the accented word.
  ParseExceptions("zebra=z\nabc=xyz\n\nABC2=X|Y\nsolo\n\xE1gua=\xC1GUA\n", &t, &m);
  ASSERT_EQ(t.exceptions.size(), 5u);
  EXPECT_EQ(t.exceptions[0].word, "ABC");
  EXPECT_EQ(t.exceptions[0].replacement, "XYZ");
  EXPECT_EQ(t.exceptions[1].word, "ABC2");
  EXPECT_EQ(t.exceptions[1].replacement, "X");
  EXPECT_EQ(t.exceptions[2].word, "SOLO");
  EXPECT_EQ(t.exceptions[2].replacement, "");
  EXPECT_EQ(t.exceptions[4].word, "\xC1GUA");  // bytes above 127 sort last
  EXPECT_TRUE(m.shown.empty());
}

TEST(ParseExceptionsTest, StopsAtCapacityWithOneMessage) {
  std::string contents;
  // 20000 lines exceed the capacity; reading stops at the first line past it, so there is one
  // message.
  for (int i = 0; i < 20000; ++i) contents += "W" + std::to_string(i) + "=X\n";
  Tables t;
  RecordingMessages m;
  ParseExceptions(contents, &t, &m);
  EXPECT_EQ(t.exceptions.size(), kMaxExceptions);
  EXPECT_EQ(m.shown.size(), 1u);
}

TEST(ParseExceptionsTest, ReadsAtMost255CharactersOfALine) {
  Tables t;
  // A null message box is accepted.
  ParseExceptions(std::string(100000, 'a') + "=b\n", &t, nullptr);
  ASSERT_EQ(t.exceptions.size(), 1u);
  EXPECT_EQ(t.exceptions[0].word.size(), 255u);
}

TEST(ParseAbbreviationsTest, TrimsUpperCasesKeysKeepsOrder) {
  Tables t;
  // "sem igual" has no "=" and is skipped. Both DR keys are kept, in file order.
  ParseAbbreviations("; comment\n  dr = Doutor \n\nsem igual\nDr=Doctor\n", &t, nullptr);
  ASSERT_EQ(t.abbreviations.size(), 2u);
  EXPECT_EQ(t.abbreviations[0].key, "DR");
  EXPECT_EQ(t.abbreviations[0].expansion, "Doutor");
  EXPECT_EQ(t.abbreviations[1].expansion, "Doctor");
}

TEST(ParseAbbreviationsTest, StopsAtCapacity) {
  std::string contents;
  for (int i = 0; i < 20000; ++i) contents += "K" + std::to_string(i) + "=x\n";
  Tables t;
  RecordingMessages m;
  ParseAbbreviations(contents, &t, &m);
  EXPECT_EQ(t.abbreviations.size(), kMaxAbbreviations);
  EXPECT_EQ(m.shown.size(), 1u);
}

// The "*" line before the first header is ignored. "abc" becomes "ab", and "prx" becomes "PR". The
// keys sort to A, DE, O. In "ABCD|E|F|G", F is the third field and G is dropped.
const char* kProsody =
    "* durations\n"
    "  [DURAÇÃO]  \n"
    "a = 120\n"
    "_, = 200\n"
    "abc = 90\n"
    "[CHAVES]\n"
    "; articles\n"
    "o = ar\n"
    "de = prx\n"
    "A = AR\n"
    "[PROSÓDIA]\n"
    "hertz=200\n"
    "TABHERTZ= 0,10,20,30,40,50,60,70,80,90\n"
    "|xx| = ?37\n"
    "--|XX = 581\n"
    "ABCD|E|F|G = 111\n";

TEST(ParseProsodyTest, ReadsTheThreeSections) {
  Tables t;
  RecordingMessages m;
  ASSERT_TRUE(ParseProsody(C(kProsody), &t, &m));
  EXPECT_TRUE(m.shown.empty());
  ASSERT_EQ(t.durations.size(), 3u);
  EXPECT_EQ(t.durations[0].phoneme, "a");
  EXPECT_EQ(t.durations[0].milliseconds, 120);
  EXPECT_EQ(t.durations[1].phoneme, "_,");
  EXPECT_EQ(t.durations[2].phoneme, "ab");
  ASSERT_EQ(t.keys.size(), 3u);
  EXPECT_EQ(t.keys[0].word, "A");
  EXPECT_EQ(t.keys[0].klass, "AR");
  EXPECT_EQ(t.keys[1].word, "DE");
  EXPECT_EQ(t.keys[1].klass, "PR");
  EXPECT_EQ(t.keys[2].word, "O");
  EXPECT_EQ(t.base_pitch, 200);
  EXPECT_EQ(t.pitch_table[9], 90);
  ASSERT_EQ(t.patterns.size(), 3u);
  EXPECT_EQ(t.patterns[0].previous, "");
  EXPECT_EQ(t.patterns[0].current, "XX");
  EXPECT_EQ(t.patterns[0].next, "");
  EXPECT_EQ(t.patterns[0].code, "?37");
  EXPECT_EQ(t.patterns[1].previous, "--");
  EXPECT_EQ(t.patterns[1].next, "");
  EXPECT_EQ(t.patterns[2].previous, "ABC");
  EXPECT_EQ(t.patterns[2].next, "F");
}

// Case two fails because the lower-case header does not match. "a = x" still succeeds, with only a
// message. The last case shows that the sections may come in any order.
TEST(ParseProsodyTest, Faults) {
  static const struct {
    const char* contents;
    bool ok;
    const char* message;  // the first shown, "" for none
  } kCases[] = {
      {"", false, "Duração dos difones errada ou ausente"},
      {"[duração]\na=1\n[CHAVES]\n[PROSÓDIA]\n", false, "Duração dos difones errada ou ausente"},
      {"[DURAÇÃO]\na=1\n", false, "Prosódia: palavras chaves ausentes"},
      {"[DURAÇÃO]\na 1\n[CHAVES]\n[PROSÓDIA]\n", false,
       "Configuração da prosódia: fonema errado: a 1"},
      {"[DURAÇÃO]\na = x\n[CHAVES]\n[PROSÓDIA]\n", true,
       "Configuração da prosódia: fonema errado: a = x"},
      {"[DURAÇÃO]\n[CHAVES]\nsem igual\n[PROSÓDIA]\n", false,
       "Configuração da prosódia: chave errada: sem igual"},
      {"[DURAÇÃO]\n[CHAVES]\n", false, "Prosódia: especificações ausentes"},
      {"[DURAÇÃO]\n[CHAVES]\n[PROSÓDIA]\n|XX|\n", false,
       "Configuração da prosódia: chave errada: |XX|"},
      {"[DURAÇÃO]\n[CHAVES]\n[PROSÓDIA]\nHERTZ=abc\n", false,
       "Configuração da prosódia: chave errada: HERTZ=abc"},
      {"[DURAÇÃO]\n[CHAVES]\n[PROSÓDIA]\nTABHERTZ=1,2,3\n", false,
       "Configuração da prosódia: chave errada: TABHERTZ=1,2,3"},
      {"[DURAÇÃO]\n[CHAVES]\n[PROSÓDIA]\nTABHERTZ=1,2,3,4,5,6,7,8,9,10,11\n", false,
       "Configuração da prosódia: chave errada: TABHERTZ=1,2,3,4,5,6,7,8,9,10,11"},
      {"[PROSÓDIA]\n[CHAVES]\n[DURAÇÃO]\n", true, ""},  // order of sections is free
  };
  for (const auto& c : kCases) {
    Tables t;
    RecordingMessages m;
    EXPECT_EQ(ParseProsody(C(c.contents), &t, &m), c.ok) << c.contents;
    if (*c.message == '\0') {
      EXPECT_TRUE(m.shown.empty()) << c.contents;
    } else {
      ASSERT_FALSE(m.shown.empty()) << c.contents;
      EXPECT_EQ(m.shown[0], c.message) << c.contents;
    }
  }
}

TEST(ParseProsodyTest, DurationThatIsNotANumberBecomes100) {
  Tables t;
  RecordingMessages m;
  ASSERT_TRUE(ParseProsody(C("[DURAÇÃO]\na = x\nb=7\n[CHAVES]\n[PROSÓDIA]\n"), &t, &m));
  ASSERT_EQ(t.durations.size(), 2u);
  EXPECT_EQ(t.durations[0].milliseconds, 100);
  EXPECT_EQ(t.durations[1].milliseconds, 7);
  // Without a HERTZ line, base_pitch is the default.
  EXPECT_EQ(t.base_pitch, 230);
}

TEST(ParseProsodyTest, DurationsStayLoadedWhenKeysAreMissing) {
  Tables t;
  RecordingMessages m;
  // Reading stops at the missing keys section, and the durations already read stay loaded.
  EXPECT_FALSE(ParseProsody(C("[DURAÇÃO]\na=5\n"), &t, &m));
  ASSERT_EQ(t.durations.size(), 1u);
  EXPECT_EQ(t.durations[0].milliseconds, 5);
}

TEST(ParseProsodyTest, TablesStopAtTheirCapacities) {
  std::string contents = C("[DURAÇÃO]\n");
  for (int i = 0; i < 20000; ++i) contents += "p" + std::to_string(i) + "=1\n";
  contents += "[CHAVES]\n";
  for (int i = 0; i < 20000; ++i) contents += "w" + std::to_string(i) + "=XX\n";
  contents += C("[PROSÓDIA]\n");
  for (int i = 0; i < 20000; ++i) contents += "|XX|=555\n";
  Tables t;
  RecordingMessages m;
  // Dropped entries are not faults: the file is still read, with one message for each of the three
  // sections.
  EXPECT_TRUE(ParseProsody(contents, &t, &m));
  EXPECT_EQ(t.durations.size(), kMaxDurations);
  EXPECT_EQ(t.keys.size(), kMaxKeys);
  EXPECT_EQ(t.patterns.size(), kMaxPatterns);
  EXPECT_EQ(m.shown.size(), 3u);
}

TEST(ParseDiphonesTest, TakesTwoNamesPerLine) {
  Tables t;
  // Reads as "a b", "a~ b", "r2 _", "S2-@" and the trimmed "E y". The commented "x y" line is not
  // stored. The case-insensitive sort puts "E-y" between "a-b" and "r2-_".
  ParseDiphones("a b 120\r\n! comment\n* x y\n; z w\n\na~ b\nr2 _ 50 1 2\nS2-@\n\n  E y  \n", &t);
  std::vector<std::string> expected = {"a-b", "a-b", "E-y", "r2-_", "S2-@"};
  EXPECT_EQ(t.diphones, expected);
  EXPECT_TRUE(HasDiphone(t, "e-Y"));
  EXPECT_TRUE(HasDiphone(t, "s2-@"));
  EXPECT_FALSE(HasDiphone(t, "a-c"));
  EXPECT_FALSE(HasDiphone(t, "x-y"));
}

TEST(LoadersTest, MissingFilesFail) {
  Tables t;
  RecordingMessages m;
  const std::string missing = "/nonexistent/portug.x";
  EXPECT_FALSE(LoadRules(missing, &t));
  EXPECT_FALSE(LoadExceptions(missing, &t, &m));
  EXPECT_FALSE(LoadAbbreviations(missing, &t, &m));
  EXPECT_FALSE(LoadDiphones(missing, &t));
  // Of the loaders, only LoadProsody shows a message for a missing file.
  EXPECT_TRUE(m.shown.empty());
  EXPECT_FALSE(LoadProsody(missing, &t, &m));
  ASSERT_EQ(m.shown.size(), 1u);
  EXPECT_EQ(m.shown[0], "Configuração da prosódia não foi achada");
}

TEST(LoadersTest, BinaryAndTruncatedInputStaysBounded) {
  std::string binary;
  // Because 131 is odd, the stride covers every byte value, 16 times over 4096 steps.
  for (int i = 0; i < 4096; ++i) binary += static_cast<char>((i * 131 + 7) & 0xFF);
  Tables t;
  RecordingMessages m;
  ParseRules(binary, &t);
  for (const auto& list : t.rules) {
    for (const Rule& r : list) {
      EXPECT_LE(r.left.size(), 5u);
      EXPECT_GE(r.match.size(), 1u);
      EXPECT_LE(r.match.size(), 5u);
      EXPECT_LE(r.right.size(), 5u);
      EXPECT_LE(r.result.size(), 20u);
    }
  }
  ParseExceptions(binary, &t, &m);
  ParseAbbreviations(binary, &t, &m);
  ParseDiphones(binary, &t);
  EXPECT_FALSE(ParseProsody(binary, &t, &m));
  // Truncated before the keys header, so the keys section is missing.
  EXPECT_FALSE(ParseProsody(C("[DURAÇÃO]\na=1\n[CHA"), &t, &m));
}

TEST(LoadersTest, HugeLinesAndManyEntries) {
  const std::string huge(100000, 'a');
  std::string many_rules, many_diphones;
  for (int i = 0; i < 20000; ++i) {
    many_rules += "(A)=a\n";
    many_diphones += "a b\n";
  }
  Tables t;
  RecordingMessages m;
  // The match, right context and result are cut to 5, 5 and 20 bytes; the match's first byte puts
  // the rule in list 'a'.
  ParseRules("(" + huge + ")" + huge + "=" + huge + "\n" + many_rules, &t);
  EXPECT_EQ(t.rules['a'].size(), 1u);
  EXPECT_EQ(t.rules['a'][0].match.size(), 5u);
  EXPECT_EQ(t.rules['a'][0].result.size(), 20u);
  EXPECT_EQ(t.rules['A'].size(), 20000u);  // the rule lists have no capacity
  ParseAbbreviations(huge + "=" + huge + "\n", &t, &m);
  ASSERT_EQ(t.abbreviations.size(), 1u);
  ParseDiphones(huge + " " + huge + "\n" + many_diphones, &t);
  // 20000 duplicate lines plus the long one; duplicates are not removed.
  EXPECT_EQ(t.diphones.size(), 20001u);
  EXPECT_TRUE(ParseProsody(C("[DURAÇÃO]\n" + huge + "=1\n[CHAVES]\n" + huge + "=" + huge +
                             "\n[PROSÓDIA]\n" + huge + "|" + huge + "=" + huge + "\n"),
                           &t, &m));
  // Upper-casing turns the pattern's first field into "AAA", while the phoneme keeps its case.
  EXPECT_EQ(t.durations[0].phoneme, "aa");
  EXPECT_EQ(t.keys[0].klass, "AA");
  EXPECT_EQ(t.patterns[0].previous, "AAA");
  EXPECT_TRUE(m.shown.empty());
}

}  // namespace
}  // namespace tessaron::frontend
