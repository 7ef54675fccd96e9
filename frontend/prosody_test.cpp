#include "frontend/prosody.h"

#include <gtest/gtest.h>

#include "frontend/loaders.h"
#include "frontend/phoneme_lines.h"
#include "frontend/text_testing.h"

namespace tessaron::frontend {
namespace {

using Lines = std::vector<std::string>;

TEST(BuildWordListTest, Table) {
  std::vector<TChave> keys = {{"DE", "PR"}, {"O", "AR"}, {"QUE", "Q"}};
  static const struct {
    const char* text;
    Lines list;
  } kCases[] = {
      {"Olá, mundo.", {"[--]", "[XX]Olá", "[,,],", "[XX]mundo", "[..].", "[--]"}},
      {"Ah...", {"[--]", "[XX]Ah", "[.-].", "[--]"}},
      {"o amor de mãe", {"[--]", "[AR]o", "[XX]amor", "[PR]de", "[XX]mãe"}},
      {"Sim? Não! ", {"[--]", "[XX]Sim", "[??]?", "[--]", "[XX]Não", "[!!]!", "[--]"}},
      {"que", {"[--]", "[Q ]que"}},
      {"   ", {"[--]"}},
      {"a-b", {"[--]", "[XX]a", "[--]-", "[XX]b"}},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(U(BuildWordList(C(c.text), keys)), c.list) << c.text;
  }
}

TEST(AssignProsodyCodesTest, Table) {
  Lines words = {"[--]", "[XX]a", "", "[AR]o", "[XX]b", "[..].", "[--]"};
  static const struct {
    const char* patterns;
    bool matching;
    Lines coded;
  } kCases[] = {
      {"", true, {"555|", "555|a", "555|o", "555|b", "555|.", "555|"}},
      {"|XX| = ?37", true, {"555|", "537|a", "555|o", "537|b", "555|.", "555|"}},
      {"|XX| = ?37", false, {"555|", "555|a", "555|o", "555|b", "555|.", "555|"}},
      {"XX||=?12\n|XX|=?37", true, {"555|", "537|a", "712|o", "237|b", "712|.", "555|"}},
      {"|XXX|=111", true, {"555|", "555|a", "555|o", "555|b", "555|.", "555|"}},
      {"--|XX|AR=123\n|XX|=999", true, {"555|", "123|a", "555|o", "999|b", "555|.", "555|"}},
      {"||=?", true, {"555|", "555|a", "555|o", "555|b", "555|.", "555|"}},
      {"|..|--=1234", true, {"555|", "555|a", "555|o", "555|b", "123|.", "555|"}},
  };
  for (const auto& c : kCases) {
    Tables t;
    ASSERT_TRUE(
        ParseProsody(C(std::string("[DURAÇÃO]\n[CHAVES]\n[PROSÓDIA]\n") + c.patterns), &t, nullptr))
        << c.patterns;
    EXPECT_EQ(AssignProsodyCodes(words, t.patterns, c.matching), c.coded) << c.patterns;
  }
}

class PhonemeLinesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ParseProsody(C("[DURAÇÃO]\na=100\nb=100\nk=100\n_,=200\n__=300\n[CHAVES]\n[PROSÓDIA]\n"
                   "TABHERTZ=0,80,90,100,110,100,120,130,140,150\n"),
                 &tables_, nullptr);
    ParseDiphones("_ a\n_ b\n_ _\na a\na b\nb a\nb b\na _\nb _\n_ s\ns y\nr2 _\n", &tables_);
  }
  Lines Build(const Lines& in, double df = 1.0, double pf = 1.0) {
    return BuildPhonemeLines(in, tables_, df, pf);
  }
  Tables tables_;
};

TEST_F(PhonemeLinesTest, StressedPhonemeIsLengthenedAndPitched) {
  EXPECT_EQ(Build({";555|a", ">a", ""}, 0.8), (Lines{";a", "a 116 80 230", ""}));
}

TEST_F(PhonemeLinesTest, ThreePitchPointsPerWord) {
  EXPECT_EQ(Build({";361|aba", "a", ">b", "a", ""}),
            (Lines{";aba", "a 100 50 230", "b 145 80 276", "a 145 50 184", ""}));
  // an unstressed word gets only the first point; digit 0 of the table gives none
  EXPECT_EQ(Build({";055|ab", "a", "b", ""}), (Lines{";ab", "a 100", "b 100", ""}));
  // the stressed first phoneme takes the second digit
  EXPECT_EQ(Build({";765|ab", ">a", "b", ""}), (Lines{";ab", "a 145 80 276", "b 145 50 230", ""}));
}

TEST_F(PhonemeLinesTest, LongWordsAreShortenedBeforeTheStress) {
  static const struct {
    const char* header;
    const char* first;
  } kCases[] = {
      {";555|abcdefghijklm", "a 64 50 230"},  // 13 letters: 80 %
      {";555|abcdefgh", "a 80 50 230"},       // 8 letters, a header of 9: as it is
      {";555|abcdefghij", "a 72 50 230"},     // 10 letters: 90 %
  };
  for (const auto& c : kCases) {
    Lines out = Build({c.header, "a", ">b", ""}, 0.8);
    ASSERT_GE(out.size(), 3u);
    EXPECT_EQ(out[1], c.first) << c.header;
    EXPECT_EQ(out[2], "b 116 80 230") << c.header;  // the stressed one keeps its length
  }
}

TEST_F(PhonemeLinesTest, LengtheningLastsUntilTheWordEndsOrAMarkedPhoneme) {
  EXPECT_EQ(Build({";555|abab", ">a", "b",
                   "\xA8"
                   "a",
                   "b", "", ";555|a", "a", ""}),
            (Lines{";abab", "a 145 80 230", "b 145", "a 100", "b 100 50 230", "", ";a",
                   "a 100 50 230", ""}));
}

TEST_F(PhonemeLinesTest, Pauses) {
  EXPECT_EQ(Build({";555|", "_ 300", "_", "_,", "__", "_x", ""}, 0.8),
            (Lines{";", "_ 240 50 230", "_ 80", "_ 160", "_ 240", "_ 80", ""}));
}

TEST_F(PhonemeLinesTest, BridgesMissingDiphones) {
  // s-k is missing and s-y exists: a glide; b-k and r2-k are missing: a pause
  EXPECT_EQ(Build({";055|sk", "s", "k", ""}), (Lines{";sk", "s 100", "y 50", "k 100", ""}));
  EXPECT_EQ(Build({";055|bk", "b", "k", ""}), (Lines{";bk", "b 100", "_ 50", "k 100", ""}));
  EXPECT_EQ(Build({";055|r", "r2", "", ";055|k", "k", ""}),
            (Lines{";r", "_ 50", "r2 100", "", ";k", "_ 50", "k 100", ""}));
}

TEST_F(PhonemeLinesTest, HostileInputStaysBounded) {
  Lines out =
      Build({";9x|?", "_ 99999999999999", "_ -5", "_ abc", ">", ">\xA8", "a", ""}, 1e300, -1e300);
  for (const std::string& line : out) EXPECT_LT(line.size(), 60u) << line;
}

}  // namespace
}  // namespace tessaron::frontend
