/*
 * Table-driven checks of the number spelling: CardinalWords and OrdinalWords against expected
 * words, NumberAt for both its words and where it leaves the position, a long digit run read in
 * pieces, and CharName against expected names. Results pass through U, and NumberAt's input
 * through C, before comparing.
 */
#include "frontend/number_words.h"

#include <gtest/gtest.h>

#include "frontend/char_names.h"
#include "frontend/text_testing.h"

namespace tessaron::frontend {
namespace {

// The cases reach each branch of the group spelling: teens, "cem" against "cento", the dropped
// "um" before "mil", singular and plural scale words, the joining "e " before only the last group,
// and the trailing space after a final scale word.
TEST(CardinalWordsTest, Table) {
  static const struct {
    uint64_t value;
    const char* words;
  } kCases[] = {
      {0, "zero"},
      {7, "sete"},
      {15, "quinze"},
      {20, "vinte"},
      {25, "vinte e cinco"},
      {55, "cinqüenta e cinco"},
      {100, "cem"},
      {101, "cento e um"},
      {110, "cento e dez"},
      {200, "duzentos"},
      {999, "novecentos e noventa e nove"},
      {1000, "mil "},
      {1001, "mil e um"},
      {1999, "mil e novecentos e noventa e nove"},
      {2000, "dois mil "},
      {21000, "vinte e um mil "},
      {100000, "cem mil "},
      {1000000, "um milhão "},
      {2000000, "dois milhões "},
      {1000500, "um milhão e quinhentos"},
      {1001000, "um milhão e um mil "},
      {3000000000, "três bilhões "},
      {999999999999999,
       "novecentos e noventa e nove trilhões novecentos e noventa e nove "
       "bilhões novecentos e noventa e nove milhões novecentos e noventa e "
       "nove mil e novecentos e noventa e nove"},
  };
  for (const auto& c : kCases) EXPECT_EQ(U(CardinalWords(c.value)), c.words) << c.value;
}

// 0 and 2000 check the two early returns; 1999 is the largest ordinal built from the tables, with
// every part made feminine.
TEST(OrdinalWordsTest, Table) {
  static const struct {
    char gender;
    uint64_t value;
    const char* words;
  } kCases[] = {
      {'m', 1, "primeiro"},
      {'f', 2, "segunda"},
      {'f', 70, "septuagésima"},
      {'m', 111, "centésimo décimo primeiro"},
      {'f', 1999, "milésima nongentésima nonagésima nona"},
      {'m', 0, "zero"},
      {'m', 2000, "dois mil "},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(U(OrdinalWords(c.gender, c.value)), c.words) << c.value;
  }
}

// Each case checks both the words and the end position, since a caller resumes reading at pos; the
// position shows what was left unread, such as a final stop or a comma.
TEST(NumberAtTest, ReadsOneNumberAndMovesPast) {
  static const struct {
    const char* text;
    const char* words;
    size_t end;
  } kCases[] = {
      {"25", "vinte e cinco", 2},
      {"1.000", "mil ", 5},
      {"1.000 reais", "mil ", 5},
      {"1.0000", "um", 1},  // four digits after the dot: not a separator
      {"007", "zero zero sete", 3},
      {"3,5", "três", 1},
      {"555-1234", " cinco cinco cinco traço um dois três quatro", 8},
      {"1º", "primeiro", 2},
      {"2ª", "segunda", 2},
      {"3os.", "terceiros", 3},  // the text's last full stop is left to end the sentence
      {"3o.\r\n", "terceiro", 2},
      {"4as. x", "quartas", 4},
      {"5o. andar", "quinto", 3},
      {"70ª", "septuagésima", 3},
      {"111º", "centésimo décimo primeiro", 4},
      {"01º", "primeiro", 3},  // the ordinal drops the spoken zeros
      {"10h30", "dez", 2},
      {"1234567890123456",
       "cento e vinte e três trilhões quatrocentos e cinqüenta e seis "
       "bilhões setecentos e oitenta e nove milhões doze mil e trezentos "
       "e quarenta e cinco",
       15},
  };
  for (const auto& c : kCases) {
    std::string text = C(c.text);
    size_t pos = 0;
    EXPECT_EQ(U(NumberAt(text, &pos)), c.words) << c.text;
    EXPECT_EQ(pos, c.end) << c.text;
  }
}

// Forty nines are read at most fifteen digits per call, which splits them as 15, 15 and 10, so
// three numbers result, none of them empty.
TEST(NumberAtTest, FortyDigitsStayWithinFifteenPerNumber) {
  std::string text(40, '9');
  size_t pos = 0;
  int numbers = 0;
  while (pos < text.size()) {
    std::string words = NumberAt(text, &pos);
    EXPECT_FALSE(words.empty());
    ++numbers;
  }
  EXPECT_EQ(numbers, 3);
}

// Bytes 0, 31 and 127 and several other values expect an empty name; some letters get a different
// name in upper and lower case, others the same one.
TEST(CharNameTest, Table) {
  static const struct {
    unsigned char c;
    const char* name;
  } kCases[] = {
      {' ', "espaço"},
      {'?', "interrogação"},
      {'C', " sê"},
      {'c', " sê"},
      {'J', "jóta"},
      {'j', "jota"},
      {'N', "êne"},
      {'n', "ene"},
      {'0', "zéro"},
      {'~', "til"},
      {0xA1, "exclamação reversa"},
      {0xBF, "interrogação reversa"},
      {0xC0, "A grave"},
      {0xE0, "A grave"},
      {0xD7, "vezes"},
      {0x80, "euro"},
      {0x95, "marcador"},
      {0x99, "marca comercial"},
      {0xDC, "U com trema"},
      {0xFC, "U com trema"},
      {0, ""},
      {31, ""},
      {127, ""},
      {0x81, ""},
      {0xA0, ""},
      {0xDD, ""},
      {0xDF, ""},
      {0xFD, ""},
      {0xFF, ""},
  };
  for (const auto& c : kCases) EXPECT_EQ(U(CharName(c.c)), c.name) << int{c.c};
}

}  // namespace
}  // namespace tessaron::frontend
