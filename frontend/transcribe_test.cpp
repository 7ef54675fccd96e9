/*
 * Checks the transcription pass and what it relies on: stress positions, the unstressed-word list,
 * exception lookup with stripped endings, rule contexts one rule at a time, and Transcribe over a
 * small hand-written rule set. Every test parses its own rules, so no case depends on the real
 * data files. Accented spellings are cp1252 bytes, written as escapes or converted from UTF-8 by
 * C.
 */
#include "frontend/transcribe.h"

#include <gtest/gtest.h>

#include "frontend/loaders.h"
#include "frontend/rule_engine.h"
#include "frontend/stress.h"
#include "frontend/text_testing.h"

namespace tessaron::frontend {
namespace {

using Lines = std::vector<std::string>;

TEST(StressedPositionTest, Table) {
  static const struct {
    const char* word;
    int position;
  } kCases[] = {
      {"casa", 2},
      {"falar", 4},
      {"jardim", 5},
      {"pequeno", 5},
      {"água", 1},
      {"CASA", 2},
      {"café", 4},
      {"útil", 1},
      {"quero", 3},
      {"guerra", 3},
      {"papel", 4},
      {"rapaz", 4},
      {"tatu", 4},
      {"saci", 4},
      {"homem", 2},
      {"trem", 3},
      {"qual", 3},
      {"aquele", 4},
      {"órgão", 4},
      {"casas", 2},
      {"rrr", 0},
      {"", 0},
      {"tênis", 2},
      {"lingüiça", 6},
      {"pneu", 3},
      {"averigua", 5},
      {"quase", 3},
      {"item", 1},
      // An i between vowels closes the syllable of the vowel before it; a final i after a
      // vowel is that vowel's glide.
      {"praia", 3},
      {"passeia", 5},
      {"passeiam", 5},
      {"meio", 2},
      {"pleiteie", 6},
      {"pareai", 5},
      {"passeei", 6},
      {"arpoei", 5},
      {"uruguai", 6},
      {"saci", 4},
      // -ns as -m; an i before nh after a vowel.
      {"homens", 2},
      {"viagens", 3},
      {"jardins", 5},
      {"atuns", 3},
      {"rainha", 3},
      {"moinho", 3},
      {"prainha", 4},
      {"sozinha", 4},
  };
  // C makes each accented letter one cp1252 byte, so água is stressed at 1. For praia, the final a
  // sets 5, then the i between two vowels moves the stress to the a before it, 3.
  for (const auto& c : kCases) EXPECT_EQ(StressedPosition(C(c.word)), c.position) << c.word;
}

TEST(IsUnstressedWordTest, Table) {
  static const struct {
    const char* word;
    bool unstressed;
  } kCases[] = {
      {"A", true},     {"DE", true},     {"\xC9", true}, {"P\xC1", true}, {"POR", true},
      {"DAS", true},   {"N\xC3O", true}, {"SIM", true},  {"COM", true},   {"DOS", true},
      {"PARA", false}, {"MAR", false},   {"SOL", false},
  };
  // Words of at most two bytes are unstressed whatever they are, which covers É and PÁ; MAR and
  // SOL are not listed.
  for (const auto& c : kCases) EXPECT_EQ(IsUnstressedWord(c.word), c.unstressed) << c.word;
}

TEST(ApplyExceptionsTest, StripsFinalSAndM) {
  Tables t;
  // The expected results show the entries stored in upper case: casa=kaza matches CASA and gives
  // KAZA.
  ParseExceptions("casa=kaza\nsi=ci\nbom=b\xd4M\nok=oqu\xc9i\n", &t, nullptr);
  static const struct {
    const char* word;
    const char* spelling;
  } kCases[] = {
      {"CASA", "KAZA"}, {"CASAS", "KAZAS"}, {"SIMS", "CIMS"}, {"BOM", "B\xD4M"},
      {"BONS", "BONS"}, {"OK", "OQU\xC9I"}, {"SSS", "SSS"},   {"MESA", "MESA"},
  };
  for (const auto& c : kCases) EXPECT_EQ(ApplyExceptions(c.word, t.exceptions), c.spelling);
}

TEST(RuleFitsTest, ContextSymbols) {
  static const struct {
    const char* rule;
    const char* word;
    size_t pos;
    bool fits;
  } kCases[] = {
      {"(S)\\#=z", "CASA", 2, true},   // backslash: no S, then a vowel
      {"(S)\\#=z", "CASSA", 2, true},  // backslash takes the S
      {"(S)\\#=z", "CAS", 2, false},   // past the end no vowel
      {"(S)\\=z", "CAS", 2, true},     // optional S fits past the end
      {"(A)%=a", "CASA", 3, true},
      {"(A)%=a", "CASA", 1, false},
      {"%(C)=k", "CASA", 0, true},
      {"%(A)=a", "CASA", 1, false},
      {"#(S)#=z", "CASA", 2, true},
      {"#(S)#=z", "CASTA", 2, false},
      {"(M)&=m", "AMNA", 1, true},
      {"(M)&=m", "AMPA", 1, false},
      {"(N)*=n", "ANTA", 1, true},
      {"(N)*=n", "ANRA", 1, false},
      {"(N)*=n", "AN", 1, false},     // no consonant past the end
      {"(N)*A=n", "ANTA", 1, false},  // "*" does not move: A is compared with T
      {"(G)+=zh", "GENTE", 0, true},
      {"(G)+=zh", "GATO", 0, false},
      {"(G)+=zh", "G\xCDRIA", 0, true},  // í is E or I
      {"(M)[=n", "BOM", 2, true},
      {"(M)[=n", "AMPLO", 1, true},
      {"(N)[=n", "UNHA", 1, false},  // H is not in the class
      {"(N)[=n", "ANA", 1, false},
      {"](S)=z", "CASA", 2, true},
      {"](S)=z", "MESA", 2, false},
      {"](S)=z", "\xC1S", 1, true},  // Á is A or O
      {"_(S)=z", "SE", 0, true},
      {"_(S)=z", "ASE", 1, true},
      {"_(S)=z", "TSE", 1, false},
      {"|(S)=s", "ANSA", 2, true},
      {"|(S)=s", "ATSA", 2, false},
      {"P(H)=f", "PH", 1, true},
      {"P(H)=f", "TH", 1, false},
      {"p(H)=f", "PH", 1, true},  // literals compare in upper case
      {"#(R)&=r", "ARMA", 1, true},
      {"(CH)=sh", "CHA", 0, true},
      {"(CH)=sh", "CA", 0, false},
      {"(AN)%=an", "LAN", 1, true},
      {"(AN)%=an", "LANA", 1, false},
  };
  for (const auto& c : kCases) {
    Tables t;
    ParseRules(c.rule, &t);
    const Rule* rule = nullptr;
    // Each rule string holds one rule; taking any non-empty list finds it without relying on its
    // key.
    for (const auto& list : t.rules) {
      if (!list.empty()) rule = &list[0];
    }
    ASSERT_NE(rule, nullptr) << c.rule;
    EXPECT_EQ(RuleFits(*rule, c.word, c.pos), c.fits) << c.rule << " " << c.word << " " << c.pos;
  }
}

class TranscribeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The %-rules come before the plain ones for their letter, so a word-final R or S gives r2 or
    // s2; % fits only at a word edge.
    ParseRules(
        "(AN)%=an\n(A)=a\n(L)=l\n(N)=n\n(M)=m\n(R)%=r2\n(R)=r\n(Z)=z\n(U)=u\n(S)%=s2\n(S)=s\n"
        "(E)=e\n(O)=o\n(X)=k&s\n(\xC1)=a\n(C)=k\n",
        &tables_);
  }
  Tables tables_;
};

TEST_F(TranscribeTest, RuleOrderDecidesAndAdvancesByTheMatch) {
  Lines out;
  // Under A, (AN)% is tried first and fits at the word's end, so AN is one match and the N is not
  // read again.
  ApplyRules("LAN", 0, tables_, &out);
  EXPECT_EQ(out, (Lines{"l", "an", ""}));
}

TEST_F(TranscribeTest, StressMarksTheFirstPhonemeAtOrAfterIt) {
  static const struct {
    const char* word;
    int stress;
    Lines lines;
  } kCases[] = {
      {"AXA", 2, {"a", ">k", "s", "a", ""}},
      {"AXA", 3, {"a", "k", "s", ">a", ""}},
      {"MAR", 2, {"m", ">a", "r2", ""}},
      {"QAR", 1, {">a", "r2", ""}},  // Q yields nothing: the mark moves on
      {"MAR", 0, {"m", "a", "r2", ""}},
      {"MAR", 9, {"m", "a", "r2", ""}},
  };
  // The stress is a 1-based letter position; '>' goes on the first phoneme from that letter or a
  // later one, and 0 or a position past the word marks nothing.
  for (const auto& c : kCases) {
    Lines out;
    ApplyRules(c.word, c.stress, tables_, &out);
    EXPECT_EQ(out, c.lines) << c.word << " " << c.stress;
  }
  Tables t;
  ParseRules("(AM)=a&n\n(B)=&b&\n", &t);
  Lines out;
  // AM gives two phonemes from one match, and only the first carries the mark.
  ApplyRules("AM", 1, t, &out);
  EXPECT_EQ(out, (Lines{">a", "n", ""}));
  out.clear();
  // Empty pieces beside the & separators produce no lines.
  ApplyRules("B", 0, t, &out);
  EXPECT_EQ(out, (Lines{"b", ""}));
}

TEST_F(TranscribeTest, WordsMarksAndBoundaries) {
  Lines coded = {"555|", "123|Casa", "456|,", "555| ", "555|Mar", "555|.", "555|"};
  Lines expected = {";555|", "__",     "",   ";123|Casa", "k",        ">a", "s",  "a",
                    "",      ";456|,", "_,", ";555| ",    ";555|Mar", "m",  ">a", "r2",
                    "",      ";555|.", "_.", ";555|",     "__",       "",   "__"};
  // Casa is upper-cased and stressed at 2, hence >a; Mar keeps r2 because the pause _. follows;
  // the last empty word gives __ and an empty line before the closing __.
  EXPECT_EQ(Transcribe(coded, tables_), expected);
}

TEST_F(TranscribeTest, TwoLetterWordsAreNeverStressed) {
  // ÁS has two letters, so its stress is 0 and no '>' appears though Á is accented; its final S
  // gives s2 with no next word to join.
  Lines out = Transcribe({"555|\xC1S"}, tables_);
  EXPECT_EQ(out, (Lines{";555|\xC1S", "a", "s2", "", "__"}));
}

TEST_F(TranscribeTest, LiaisonJoinsFinalRAndSToAVowel) {
  EXPECT_EQ(Transcribe({"555|mar", "555|azul"}, tables_),
            (Lines{";555|mar", "m", ">a", "r", "", ";555|azul", "a", "z", ">u", "l", "", "__"}));
  // a stressed first vowel, a consonant or a pause keeps r2 and s2
  EXPECT_EQ(Transcribe({"555|mas", "555|\xE1rea"}, tables_)[3], "s2");
  EXPECT_EQ(Transcribe({"555|mar", "555|mar"}, tables_)[3], "r2");
  EXPECT_EQ(Transcribe({"555|mar", "555|,", "555|azul"}, tables_)[3], "r2");
  // Built by hand so the next word's first line starts with byte \xA8, which LiaisonPass skips.
  Lines marked = {";555|a",
                  "a",
                  "r2",
                  "",
                  ";555|b",
                  "\xA8"
                  "e",
                  "",
                  "__"};
  LiaisonPass(&marked);
  EXPECT_EQ(marked[2], "r");
}

TEST_F(TranscribeTest, BoundedOnHostileWords) {
  Lines coded;
  std::string all;
  for (int c = 1; c < 256; ++c) all += static_cast<char>(c);
  // Every byte from 1 to 255 in one word, then 100000 X at two phonemes each, a line shorter than
  // the code prefix and an empty line.
  coded.push_back("555|" + all);
  coded.push_back("555|" + std::string(100000, 'X'));
  coded.push_back("5");
  coded.push_back("");
  Lines out = Transcribe(coded, tables_);
  EXPECT_LE(out.size(), 300000u);
  EXPECT_EQ(out.back(), "__");
}

}  // namespace
}  // namespace tessaron::frontend
