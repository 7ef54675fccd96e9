#include "speech/text_pieces.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tessaron {
namespace {

std::string Describe(const TextPiece& piece) {
  switch (piece.kind) {
    case TextPiece::kRecording:
      return "rec " + piece.text;
    case TextPiece::kSpell:
      return "spell " + piece.text;
    case TextPiece::kNumber:
      return "num " + std::to_string(piece.number);
    case TextPiece::kSynthesize:
      return "synth " + piece.text;
    case TextPiece::kPunctuation:
      return std::string("punct ") + static_cast<char>(piece.letter) + " " +
             std::to_string(piece.pause_ms);
    case TextPiece::kLetter:
      return std::string("letter ") + static_cast<char>(piece.letter);
    case TextPiece::kClick:
      return "click";
  }
  return "?";
}

std::vector<std::string> Cut(std::string_view text, PunctuationPauses pauses = {}) {
  TextCutter cutter(text, pauses);
  std::vector<std::string> out;
  TextPiece piece;
  while (cutter.Next(&piece)) out.push_back(Describe(piece));
  return out;
}

using Pieces = std::vector<std::string>;

TEST(TextCutterTest, Table) {
  static const struct {
    const char* text;
    Pieces pieces;
  } kCases[] = {
      {"", {}},
      {" \t ", {}},
      // Leading zeros are said one by one, then the number.
      {"007", {"rec _zero", "rec _zero", "num 7"}},
      {"0", {"rec _zero"}},
      // Six digits are one number, seven are spelled.
      {"123456", {"num 123456"}},
      {"1234567", {"spell 1234567"}},
      {"100 000", {"num 100", "rec _zero", "rec _zero", "rec _zero"}},
      // A run with a "-" is spelled whole.
      {"12-34", {"spell 12-34"}},
      {"0-5", {"rec _zero", "rec _MENOS", "num 5"}},
      {"-5", {"rec _MENOS", "num 5"}},
      {"x-5", {"synth x", "rec _MENOS", "num 5"}},
      {"1a", {"num 1", "synth a"}},
      // www is spelled, in any case; anything longer is a word.
      {"www", {"spell www"}},
      {"WwW.casa", {"spell WwW", "punct . 0", "synth casa"}},
      {"wwwx", {"synth wwwx"}},
      {"ww", {"synth ww"}},
      // Hyphenated words run on without a sound for the hyphen.
      {"guarda-chuva", {"synth guarda", "synth chuva"}},
      {"p\xE9-de-moleque", {"synth p\xE9", "synth de", "synth moleque"}},
      // A web address: colon and slashes as recordings, no pause.
      {"http://ab.com",
       {"synth http", "letter :", "letter /", "letter /", "synth ab", "punct . 0", "synth com"}},
      // Five equal signs: four recordings and a click.
      {"=====", {"letter =", "letter =", "letter =", "letter =", "click"}},
      {"======", {"letter =", "letter =", "letter =", "letter =", "click", "click"}},
      {"==-==", {"letter =", "letter =", "letter -", "letter =", "letter ="}},
      // A clicked "-" or "://" is still said after the click, with what follows it.
      {"-----", {"punct - 0", "punct - 0", "punct - 0", "punct - 0", "click", "punct - 150"}},
      {"------x",
       {"punct - 0", "punct - 0", "punct - 0", "punct - 0", "click", "punct - 0", "click",
        "letter -", "synth x"}},
      {"-----5",
       {"punct - 0", "punct - 0", "punct - 0", "punct - 0", "click", "rec _MENOS", "num 5"}},
      {"::::://",
       {"punct : 200", "punct : 200", "punct : 200", "punct : 200", "click", "letter :", "letter /",
        "letter /"}},
      {":::::", {"punct : 200", "punct : 200", "punct : 200", "punct : 200", "click"}},
      // Blanks are symbols too: a long run of them clicks; one between words does not.
      {"a     b", {"synth a", "click", "click", "synth b"}},
      {"    x", {"click", "synth x"}},
      {"a b c d e", {"synth a", "synth b", "synth c", "synth d", "synth e"}},
      // Punctuation and its pauses.
      {"Fim.", {"synth Fim", "punct . 250"}},
      {"3.14", {"num 3", "punct . 0", "num 14"}},
      {"a, b", {"synth a", "punct , 150", "synth b"}},
      {"a,b", {"synth a", "punct , 0", "synth b"}},
      {"(x)", {"punct ( 200", "synth x", "punct ) 200"}},
      {"a: b; c", {"synth a", "punct : 200", "synth b", "punct ; 200", "synth c"}},
      {"x - y", {"synth x", "punct - 150", "synth y"}},
      {"x--y", {"synth x", "punct - 0", "letter -", "synth y"}},
      {"a-", {"synth a", "punct - 150"}},
      {"-", {"punct - 150"}},
      {"-a", {"letter -", "synth a"}},
      // Other symbols are their recordings; bytes 128..255 are letters.
      {"@#?!", {"letter @", "letter #", "letter ?", "letter !"}},
      {"\x80\xFF", {"synth \x80\xFF"}},
      {"a\x01\x7F", {"synth a", "letter \x01", "letter \x7F"}},
  };
  for (const auto& c : kCases) EXPECT_EQ(Cut(c.text), c.pieces) << '"' << c.text << '"';
}

TEST(TextCutterTest, ConfiguredPauses) {
  PunctuationPauses pauses{.full_stop = 400, .comma = 50, .colon = 0};
  EXPECT_EQ(Cut("a. b, c: d - e", pauses),
            Pieces({"synth a", "punct . 400", "synth b", "punct , 50", "synth c", "punct : 0",
                    "synth d", "punct - 50", "synth e"}));
}

TEST(TextCutterTest, TextWithNulBytes) {
  EXPECT_EQ(Cut(std::string_view("a\0b", 3)),
            Pieces({"synth a", std::string("letter ") + '\0', "synth b"}));
}

TEST(TextCutterTest, LongRunsStayBounded) {
  // A run of letters is cut to what the synthesizer takes; the rest is not said.
  const std::string letters(10000, 'a');
  Pieces pieces = Cut(letters);
  ASSERT_EQ(pieces.size(), 1u);
  EXPECT_EQ(pieces[0], "synth " + std::string(kMaxSynthesizedRun, 'a'));

  const std::string digits(5000, '9');
  EXPECT_EQ(Cut(digits), Pieces({"spell " + digits}));

  // A long run of one symbol: four recordings, then only clicks.
  pieces = Cut(std::string(1000, '*'));
  ASSERT_EQ(pieces.size(), 1000u);
  EXPECT_EQ(pieces[3], "letter *");
  EXPECT_EQ(pieces[4], "click");
  EXPECT_EQ(pieces[999], "click");
}

TEST(TextCutterTest, EveryByteAndAHugeText) {
  std::string all;
  for (int c = 0; c < 256; ++c) all.push_back(static_cast<char>(c));
  // 46 control and punctuation symbols before "0" (blank and tab say nothing), "_zero",
  // "123456789" spelled, 7 symbols, A-Z, 6 symbols, a-z, 5 symbols, then 128..255 as one word.
  Pieces pieces_of_all = Cut(all);
  ASSERT_EQ(pieces_of_all.size(), 69u);
  EXPECT_EQ(pieces_of_all[46], "rec _zero");
  EXPECT_EQ(pieces_of_all[47], "spell 123456789");
  EXPECT_EQ(pieces_of_all[55], "synth ABCDEFGHIJKLMNOPQRSTUVWXYZ");
  EXPECT_EQ(pieces_of_all[68], "synth " + all.substr(128));
  TextPiece piece;

  std::string big;
  while (big.size() < 100000) big += "Ol\xE1, 12-3 www 007 - a... == (x) http://a.b ";
  size_t pieces = 0;
  TextCutter big_cutter(big, {});
  while (big_cutter.Next(&piece)) ++pieces;
  EXPECT_GT(pieces, 20000u);
}

TEST(PunctuationPauseTest, Table) {
  const PunctuationPauses pauses{.full_stop = 1, .comma = 2, .colon = 3};
  static const struct {
    const char* text;
    int ms;
  } kCases[] = {
      {". ", 1}, {".", 0},  {".x", 0}, {", ", 2}, {",", 0},  {"- ", 2}, {"-x", 0},
      {":", 3},  {": ", 3}, {";", 3},  {"(", 3},  {")x", 3}, {"?", 0},  {"", 0},
  };
  for (const auto& c : kCases) EXPECT_EQ(PunctuationPauseMs(c.text, pauses), c.ms) << c.text;
}

}  // namespace
}  // namespace tessaron
