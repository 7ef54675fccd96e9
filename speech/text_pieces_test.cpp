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
      // Other symbols are their recordings, cp1252's signs among them; its letters are
      // letters.
      {"@#?!", {"letter @", "letter #", "letter ?", "letter !"}},
      {"\x80\xFF", {"letter \x80", "synth \xFF"}},
      {"10 \x80", {"num 10", "letter \x80"}},  // the euro sign's recording says "euro"
      {"\x8A"
       "koda \x9C"
       "uvre",
       {"synth \x8A"
        "koda",
        "synth \x9C"
        "uvre"}},
      {"2\xD7"
       "3",
       {"num 2", "letter \xD7", "num 3"}},
      // Typeset text sounds as its plain form.
      {"d\x92\xE1gua", {"synth d", "letter '", "synth \xE1gua"}},
      {"\x93"
       "casa\x94",
       {"letter \"", "synth casa", "letter \""}},
      {"\xAB"
       "casa\xBB",
       {"letter \"", "synth casa", "letter \""}},
      {"um\xA0mil", {"synth um", "synth mil"}},
      {"infor\xADma\xE7\xE3o", {"synth informa\xE7\xE3o"}},
      {"guarda\x96"
       "chuva",
       {"synth guarda", "synth chuva"}},
      {"x \x97 y", {"synth x", "punct - 150", "synth y"}},
      {"fim\x85", {"synth fim", "punct . 0", "punct . 0", "punct . 250"}},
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
  // "123456789" spelled, 7 symbols, A-Z, 6 symbols, a-z, 5 symbols, then from 128 on 63
  // pieces (EveryByteAbove127 says which), ending with the letters from 248 as one word.
  Pieces pieces_of_all = Cut(all);
  ASSERT_EQ(pieces_of_all.size(), 131u);
  EXPECT_EQ(pieces_of_all[46], "rec _zero");
  EXPECT_EQ(pieces_of_all[47], "spell 123456789");
  EXPECT_EQ(pieces_of_all[55], "synth ABCDEFGHIJKLMNOPQRSTUVWXYZ");
  EXPECT_EQ(pieces_of_all[68], "letter \x80");
  EXPECT_EQ(pieces_of_all[126], "synth " + all.substr(0xC0, 0xD7 - 0xC0));
  EXPECT_EQ(pieces_of_all[130], "synth " + all.substr(0xF8));
  TextPiece piece;

  std::string big;
  while (big.size() < 100000) big += "Ol\xE1, 12-3 www 007 - a... == (x) http://a.b ";
  size_t pieces = 0;
  TextCutter big_cutter(big, {});
  while (big_cutter.Next(&piece)) ++pieces;
  EXPECT_GT(pieces, 20000u);
}

// What routing does with each byte above 127, said between two letters: a letter of cp1252
// joins them into one word; a sign is said by its recording; a typographic mark is said as
// the plain mark it stands for; a byte cp1252 leaves undefined is a blank.
TEST(TextCutterTest, EveryByteAbove127) {
  enum Reading { kLetterOfWord, kSign, kPlain, kBlank };
  static const struct {
    int from, to;
    Reading reading;
    const char* plain = "";
  } kRanges[] = {
      {0x80, 0x80, kSign},          // euro
      {0x81, 0x81, kBlank},         //
      {0x82, 0x82, kPlain, "'"},    // single low quote
      {0x83, 0x83, kLetterOfWord},  // f with hook
      {0x84, 0x84, kPlain, "\""},   // double low quote
      {0x85, 0x85, kPlain, "..."},  // ellipsis
      {0x86, 0x89, kSign},          // daggers, modifier circumflex, per mille
      {0x8A, 0x8A, kLetterOfWord},  // S with caron
      {0x8B, 0x8B, kPlain, "'"},    // single left angle quote
      {0x8C, 0x8C, kLetterOfWord},  // OE
      {0x8D, 0x8D, kBlank},         //
      {0x8E, 0x8E, kLetterOfWord},  // Z with caron
      {0x8F, 0x90, kBlank},         //
      {0x91, 0x92, kPlain, "'"},    // single quotes
      {0x93, 0x94, kPlain, "\""},   // double quotes
      {0x95, 0x95, kSign},          // bullet
      {0x96, 0x97, kPlain, "-"},    // en and em dash
      {0x98, 0x99, kSign},          // small tilde, trade mark
      {0x9A, 0x9A, kLetterOfWord},  // s with caron
      {0x9B, 0x9B, kPlain, "'"},    // single right angle quote
      {0x9C, 0x9C, kLetterOfWord},  // oe
      {0x9D, 0x9D, kBlank},         //
      {0x9E, 0x9F, kLetterOfWord},  // z with caron, Y with dieresis
      {0xA0, 0xA0, kPlain, " "},    // non-breaking space
      {0xA1, 0xAA, kSign},          // inverted !, cent ... copyright, feminine ordinal
      {0xAB, 0xAB, kPlain, "\""},   // left guillemet
      {0xAC, 0xAC, kSign},          // not
      {0xAD, 0xAD, kPlain, ""},     // soft hyphen
      {0xAE, 0xBA, kSign},          // registered ... masculine ordinal
      {0xBB, 0xBB, kPlain, "\""},   // right guillemet
      {0xBC, 0xBF, kSign},          // fractions, inverted ?
      {0xC0, 0xD6, kLetterOfWord},  // accented capitals
      {0xD7, 0xD7, kSign},          // multiplication
      {0xD8, 0xF6, kLetterOfWord},  // more letters
      {0xF7, 0xF7, kSign},          // division
      {0xF8, 0xFF, kLetterOfWord},  // more letters
  };
  int next = 0x80;
  for (const auto& r : kRanges) {
    ASSERT_EQ(r.from, next) << "the table covers every byte once, in order";
    for (int b = r.from; b <= r.to; ++b) {
      const char c = static_cast<char>(b);
      const std::string text = std::string("a") + c + "e";
      Pieces expected;
      switch (r.reading) {
        case kLetterOfWord:
          expected = {"synth " + text};
          break;
        case kSign:
          expected = {"synth a", std::string("letter ") + c, "synth e"};
          break;
        case kPlain:
          expected = Cut(std::string("a") + r.plain + "e");
          break;
        case kBlank:
          expected = {"synth a", "synth e"};
          break;
      }
      EXPECT_EQ(Cut(text), expected) << b;
    }
    next = r.to + 1;
  }
  EXPECT_EQ(next, 0x100);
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
