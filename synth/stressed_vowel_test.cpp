/*
 * Checks MarkStress against a table of plain words and their expected markings, counting vowels
 * the way a caller would, then checks that an accented word and an empty word come back unchanged.
 */
#include "synth/stressed_vowel.h"

#include <gtest/gtest.h>

#include <string>

namespace tessaron {
namespace {

// Counts only the plain lower-case vowels a, e, i, o and u, so a dieresis sign is not counted:
// "argu\"i" gives 3.
int Vowels(const std::string& w) {
  int n = 0;
  for (char c : w) n += std::string("aeiou").find(c) != std::string::npos;
  return n;
}

// Each row is a word and its expected marking; a row whose output equals its input, such as mar,
// bom or io, expects nothing to be marked.
TEST(MarkStressTest, Table) {
  static const struct {
    const char* in;
    const char* out;
  } kCases[] = {
      {"casa", "cAsa"},
      {"juiz", "juIz"},
      {"saia", "sAia"},
      {"rainha", "raInha"},
      {"guia", "guIa"},
      {"ele", "Ele"},
      {"mar", "mar"},
      {"mal", "mAl"},
      {"falar", "falAr"},
      {"homem", "hOmem"},
      {"bom", "bom"},
      {"jardim", "jardIm"},
      {"casas", "cAsas"},
      {"tatu", "tatU"},
      {"pai", "pAi"},
      {"caqui", "caquI"},
      {"aqui", "aquI"},
      {"seguiu", "seguIu"},
      {"ainda", "aInda"},
      {"cantam", "cAntam"},
      {"falam", "fAlam"},
      {"lapis", "lapIs"},
      {"io", "io"},
      {"ua", "ua"},
      {"feliz", "felIz"},
      {"ruim", "rUim"},
      {"uruguai", "uruguAi"},
      {"parque", "pArque"},
      {"sangue", "sAngue"},
      {"clique", "clIque"},
      {"ataques", "atAques"},
      {"seguem", "sEguem"},
      {"isto", "isto"},
      // A u with a dieresis is said as w; the vowel after it is the stressed one.
      {"lingu\"issa", "lingu\"Issa"},
      {"tranqu\"ilo", "tranqu\"Ilo"},
      {"argu\"i", "argu\"I"},
  };
  for (const auto& c : kCases) {
    std::string w = c.in;
    MarkStress(&w, Vowels(w), false);
    EXPECT_EQ(w, c.out) << c.in;
  }
}

TEST(MarkStressTest, AccentedWordsAreLeftToTheirRules) {
  std::string w = "cafe'";
  MarkStress(&w, 2, true);
  EXPECT_EQ(w, "cafe'");
  // An empty word with no vowels returns before any letter is read and stays empty.
  std::string empty;
  MarkStress(&empty, 0, false);
  EXPECT_EQ(empty, "");
}

}  // namespace
}  // namespace tessaron
