/*
 * Checks the prosody passes. BuildWordList and AssignProsodyCodes run on small inline tables, and
 * BuildPhonemeLines runs with a fixture whose durations, pitch table and diphones are parsed from
 * inline text. Whole sentences are also spoken through the voice's data files, and their ending
 * pitch is measured to see questions rise and statements fall.
 */
#include "frontend/prosody.h"

#include <gtest/gtest.h>

#include "frontend/loaders.h"
#include "frontend/phoneme_lines.h"
#include "frontend/sentence_melody.h"
#include "frontend/text_testing.h"
#include "frontend/text_to_phoneme_lines.h"

namespace tessaron::frontend {
namespace {

using Lines = std::vector<std::string>;

TEST(BuildWordListTest, Table) {
  // Keys are in word order, which the binary search needs; "QUE" has a one-character class to show
  // the padding to "Q ".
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
  // The empty line is skipped, so "a" has "--" before it and "AR" after it, and "o" sees "a" as
  // its previous word.
  Lines words = {"[--]", "[XX]a", "", "[AR]o", "[XX]b", "[..].", "[--]"};
  // "|XXX|" matches no two-character class; "||=?" matches every line, its "?" filled to "?55" and
  // then resolved to "555"; "1234" is cut to "123" for the "." that precedes "--".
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

TEST(AssignProsodyCodesTest, ClosingBracketIsLookedPast) {
  Tables t;
  ASSERT_TRUE(
      ParseProsody(C("[DURAÇÃO]\n[CHAVES]\n[PROSÓDIA]\n|XX|?? = 548\n|XX| = ?64\n"), &t, nullptr));
  EXPECT_EQ(U(AssignProsodyCodes({"[--]", "[((](", "[XX]hoje", "[))])", "[??]?", "[--]"},
                                 t.patterns, true)),
            (Lines{"555|", "555|(", "548|hoje", "555|)", "555|?", "555|"}));
}

// Durations of 100 for a, b and k keep the arithmetic plain. Pitch table entries 100, 120 and 80
// (digits 3 or 5, 6 and 1) appear in the output as 230, 276 and 184.
class PhonemeLinesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ParseProsody(C("[DURAÇÃO]\na=100\nb=100\nk=100\n_,=200\n__=300\n[CHAVES]\n[PROSÓDIA]\n"
                   "TABHERTZ=0,80,90,100,110,100,120,130,140,150\n"),
                 &tables_, nullptr);
    // Only these pairs count as diphones; s-y and r2-_ let the bridge tests pick a glide or a
    // pause.
    ParseDiphones("_ a\n_ b\n_ _\na a\na b\nb a\nb b\na _\nb _\n_ s\ns y\nr2 _\n", &tables_);
  }
  Lines Build(const Lines& in, double df = 1.0, double pf = 1.0) {
    return BuildPhonemeLines(in, tables_, df, pf);
  }
  Tables tables_;
};

// Duration 100 × lengthening 145 × factor 0.8 = 11600, printed /100 as 116. The marked first
// phoneme goes straight to the stress point at 80 %, so no first point is emitted, and the
// following a, still lengthened, takes the end point.
TEST_F(PhonemeLinesTest, StressedPhonemeIsLengthenedAndPitched) {
  EXPECT_EQ(Build({";555|aa", ">a", "a", ""}, 0.8),
            (Lines{";aa", "a 116 80 230", "a 116 50 230", ""}));
}

// In ";361", the first a takes digit 3 (230) at 50 %, the stressed b digit 6 (276) at 80 %, and
// the last a digit 1 (184) at 50 %, keeping the 145 lengthening.
TEST_F(PhonemeLinesTest, ThreePitchPointsPerWord) {
  EXPECT_EQ(Build({";361|aba", "a", ">b", "a", ""}),
            (Lines{";aba", "a 100 50 230", "b 145 80 276", "a 145 50 184", ""}));
  // an unstressed word inside a phrase gets only the first point; digit 0 of the table
  // gives none
  EXPECT_EQ(Build({";055|ab", "a", "b", "", ";555|b", "b", ""}),
            (Lines{";ab", "a 100", "b 100", "", ";b", "b 100 50 230", ""}));
  // the stressed first phoneme takes the second digit
  EXPECT_EQ(Build({";765|aba", ">a", "b", "a", ""}),
            (Lines{";aba", "a 145 80 276", "b 145", "a 145 50 230", ""}));
}

// The end point goes where it is heard: on the word's last vowel, which takes both points
// when it is also the stressed one or the only one, and a word that ends a phrase has one.
TEST_F(PhonemeLinesTest, EveryWordEndingCarriesItsEndPoint) {
  // A mark's header such as ";555|," is not a word header, so the word before it is phrase-final
  // and is stressed on its vowel; a hyphen followed by a word header is looked past, so no stress
  // comes there. A word with no vowel gets neither stress nor end point, only its first point.
  static const struct {
    const char* what;
    Lines in, out;
  } kCases[] = {
      {"stressed last phoneme",
       {";361|ba", "b", ">a", ""},
       {";ba", "b 100 50 230", "a 145 30 276 90 184", ""}},
      {"stressed one-phoneme word", {";555|a", ">a", ""}, {";a", "a 145 30 230 90 230", ""}},
      {"consonant after the stressed vowel",
       {";361|ab", ">a", "b", ""},
       {";ab", "a 145 30 276 90 184", "b 145", ""}},
      {"consonants after the last vowel",
       {";361|abab", ">a", "b", "a", "b", ""},
       {";abab", "a 145 80 276", "b 145", "a 145 50 184", "b 145", ""}},
      {"unstressed word before a mark",
       {";361|ba", "b", "a", "", ";555|,", "_,", ";555|", "__", ""},
       {";ba", "b 100 50 230", "a 145 30 276 90 184", "", ";,", "_ 200 50 230", ";", "_ 300 50 230",
        ""}},
      {"unstressed word at the end", {";361|a", "a", ""}, {";a", "a 145 30 276 90 184", ""}},
      {"unstressed word inside a phrase",
       {";361|ba", "b", "a", "", ";555|a", ">a", ""},
       {";ba", "b 100 50 230", "a 100", "", ";a", "a 145 30 230 90 230", ""}},
      {"unstressed word before a hyphen",
       {";361|ba", "b", "a", "", ";555|-", "", ";555|b", "b", ""},
       {";ba", "b 100 50 230", "a 100", "", ";-", "", ";b", "b 100 50 230", ""}},
      {"unstressed word without a vowel", {";361|b", "b", ""}, {";b", "b 100 50 230", ""}},
  };
  for (const auto& c : kCases) EXPECT_EQ(Build(c.in), c.out) << c.what;
}

// ";abcdefghijklm" is 14 characters with the ';', over 13: 100×80/100 = 80, then ×100×0.8/100 =
// 64; ten letters make 11, over 9: 90, giving 72. The marked b skips the shortening.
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
    Lines out = Build({c.header, "a", ">b", "a", ""}, 0.8);
    ASSERT_GE(out.size(), 3u);
    EXPECT_EQ(out[1], c.first) << c.header;
    EXPECT_EQ(out[2], "b 116 80 230") << c.header;  // the stressed one keeps its length
  }
}

// The lengthening set by a stressed phoneme lasts until a phoneme prefixed with byte 0xA8 or an
// empty line resets it to 100, so the next words start at 100.
TEST_F(PhonemeLinesTest, LengtheningLastsUntilTheWordEndsOrAMarkedPhoneme) {
  EXPECT_EQ(Build({";555|abab", ">a", "b",
                   "\xA8"
                   "a",
                   "b", "", ";555|a", "a", "", ";555|b", "b", ""}),
            (Lines{";abab", "a 145 80 230", "b 145", "a 100 50 230", "b 100", "", ";a",
                   "a 100 50 230", "", ";b", "b 100 50 230", ""}));
}

// With factor 0.8, "_ 300" gives 240, a bare "_" 100 gives 80, "_," and "__" use the table's 200
// and 300, and "_x", absent from the table, falls back to 100. Only the first pause takes the
// word's first point.
TEST_F(PhonemeLinesTest, Pauses) {
  EXPECT_EQ(Build({";555|", "_ 300", "_", "_,", "__", "_x", ""}, 0.8),
            (Lines{";", "_ 240 50 230", "_ 80", "_ 160", "_ 240", "_ 80", ""}));
}

TEST_F(PhonemeLinesTest, BridgesMissingDiphones) {
  // s-k is missing and s-y exists: a glide; b-k and r2-k are missing: a pause
  EXPECT_EQ(Build({";055|sk", "s", "k", ""}), (Lines{";sk", "s 100", "y 50", "k 100", ""}));
  EXPECT_EQ(Build({";055|bk", "b", "k", ""}), (Lines{";bk", "b 100", "_ 50", "k 100", ""}));
  // r2 has no diphone from the initial "_", and "_-y" is absent, so a pause comes first; after it,
  // r2-k is missing and r2-_ is present, so there is another pause, even across the empty line and
  // the next header.
  EXPECT_EQ(Build({";055|r", "r2", "", ";055|k", "k", ""}),
            (Lines{";r", "_ 50", "r2 100", "", ";k", "_ 50", "k 100", ""}));
}

// The non-digit code characters add no pitch point, an out-of-range or non-numeric pause length
// falls back to 100, a negative one is clamped to 0, and stress marks without a phoneme emit
// nothing. The huge factors clamp to a duration of 1e9 and a pitch of zero.
TEST_F(PhonemeLinesTest, HostileInputStaysBounded) {
  Lines out =
      Build({";9x|?", "_ 99999999999999", "_ -5", "_ abc", ">", ">\xA8", "a", ""}, 1e300, -1e300);
  for (const std::string& line : out) EXPECT_LT(line.size(), 60u) << line;
}

// The voice's own data: whatever the last word's ending, a question ends clearly above the
// sentence's usual pitch and a statement below it, on the last word as it is spoken.
class SentenceEndingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string d = TESSARON_FRONTEND_SOURCE_DATA;
    // A failed load of the rules, exceptions, abbreviations, prosody or diphone data stops the
    // test before any sentence is measured.
    ASSERT_TRUE(
        LoadRules(d + "/portug.nrl", &t_) && LoadExceptions(d + "/portug.exc", &t_, nullptr) &&
        LoadAbbreviations(d + "/portug.abr", &t_, nullptr) &&
        LoadProsody(d + "/portug.pro", &t_, nullptr) && LoadDiphones(TESSARON_FRONTEND_DFN, &t_));
  }
  Tables t_;
};

TEST_F(SentenceEndingTest, QuestionsRiseAndStatementsFall) {
  static const struct {
    const char* ending;
    const char* sentence;  // without its final mark, unless an abbreviation's stop ends it
    const char* last_word;
  } kCases[] = {
      {"oral vowel after the stress", "Ela comprou um bolo", "bolo"},
      {"oral vowel stressed at the end", "O menino tomou café", "café"},
      {"closed vowel stressed at the end", "Ele chamou você", "você"},
      {"nasal a at the end", "Ele volta amanhã", "amanhã"},
      {"nasal a at the end", "Ela comeu a maçã", "maçã"},
      {"nasal i at the end", "Chegamos ao fim", "fim"},
      {"nasal o at the end", "O bolo estava bom", "bom"},
      {"oral diphthong", "Ela perdeu o chapéu", "chapéu"},
      {"nasal diphthong", "Ele chamou o irmão", "irmão"},
      {"nasal diphthong", "Está tudo bem", "bem"},
      {"final l", "Ele comprou papel", "papel"},
      {"final r", "Ele quer falar", "falar"},
      {"final s or z", "Ele viu a luz", "luz"},
      {"final s after the stress", "Ela comprou os bolos", "bolos"},
      {"final x", "Ele machucou o tórax", "tórax"},
      {"word without stress", "Ele disse que não", "não"},
      {"word without stress", "Ele sabe que é", "é"},
      {"pronoun", "Quem chegou fui eu", "eu"},
      {"final number", "Ele tem 3", "três"},
      {"final number", "Ele tem 21", "um"},
      {"ordinal", "Ele chegou em 1o.", "primeiro"},
      {"abbreviation", "Ele chamou o Dr.", "Doutor"},
      {"abbreviation", "Comprei frutas, pão etc.", "etcétera"},
      {"spelled letters", "Ele tomou vitamina C", "sê"},
      {"closing bracket", "Ele volta (amanhã)", "amanhã"},
  };
  for (const auto& c : kCases) {
    std::string sentence = c.sentence;
    // A sentence that already ends in an abbreviation's stop is used as the statement as it is,
    // with no second stop added.
    bool has_stop = sentence.ends_with(".");
    for (const std::string& text : {sentence + "?", has_stop ? sentence : sentence + "."}) {
      EndingPitch pitch;
      ASSERT_TRUE(MeasureEndingPitch(TextToPhonemeLines(C(text), t_, 1.0, 1.0), &pitch)) << text;
      // The last spoken word shows how numbers, ordinals, abbreviations, spelled letters and
      // brackets end the sentence.
      EXPECT_EQ(U(pitch.last_word), c.last_word) << c.ending << ": " << text;
      if (text.ends_with("?")) {
        // A question must end at least 10 % above the ratio of 1, and a statement below it.
        EXPECT_GE(pitch.Ratio(), 1.1) << c.ending << ": " << text;
      } else {
        EXPECT_LT(pitch.Ratio(), 1.0) << c.ending << ": " << text;
      }
    }
  }
}

}  // namespace
}  // namespace tessaron::frontend
