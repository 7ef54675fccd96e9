#include "synth/text_prep.h"

#include <gtest/gtest.h>

#include <string>

namespace tessaron {
namespace {

TEST(PrepareTextTest, Table) {
  static const struct {
    const char* in;
    const char* out;
  } kCases[] = {
      {"Www", "uuu"},
      {"w", "w"},
      {"Yara y", "iara y"},
      {"d'\xE1gua", "da'gua"},  // d'água
      {"D'ouro", "Douro"},
      {"caf\xE9", "cafe'"},  // café
      {"cafe'", "cafe'"},
      {"a\xE7\xE3o", "assa~o"},  // ação
      {"p\xF4r \xE0 m\xE3"
       "e",
       "po^r a` ma~e"},
      {"ling\xFCi\xE7"
       "a",
       "lingu\"issa"},  // lingüiça: the dieresis says the u
      // Typeset text reads as plain text.
      {"d\x92\xE1gua", "da'gua"},  // d’água
      {"\x93"
       "casa\x94",
       "\"casa\""},                              // “casa”
      {"um\xA0mil", "um mil"},                   // with a non-breaking space
      {"infor\xADma\xE7\xE3o", "informassa~o"},  // with a soft hyphen
      {"\x8A"
       "koda \x9C"
       "uvre",
       "skoda oeuvre"},                        // Škoda, œuvre
      {"\x80\x95\x99", " \x01  \x01  \x01 "},  // euro, bullet, trade mark: signs
      {"a\tb\nc", "abc"},                      // control characters are not spoken
      {"\xA4", " \x01 "},
      {"a\x9D"
       "b",
       "a \x01 b"},  // no reading
      {"\xA6", " \x01 "},
      {"\xD7", "x"},
      {"", ""},
  };
  for (const auto& c : kCases) EXPECT_EQ(PrepareText(c.in), c.out) << c.in;
}

TEST(PrepareTextTest, EveryCharacterAbove127HasItsReading) {
  // Grouped by reading: cp1252's capital and small letter, then the marks made plain.
  static const struct {
    const char* bytes;
    const char* reading;
  } kReadings[] = {
      {"\xC7\xE7", "ss"},
      {"\xC9\xE9", "e'"},
      {"\xC2\xE2", "a^"},
      {"\xC3\xC4\xE3\xE4", "a~"},
      {"\xC0\xE0", "a`"},
      {"\xC1\xE1", "a'"},
      {"\xCA\xEA", "e^"},
      {"\xCB\xEB", "e\""},
      {"\xC8\xE8", "e`"},
      {"\xCF\xEF", "i\""},
      {"\xCE\xEE", "i^"},
      {"\xCC\xEC", "i`"},
      {"\xC6\xE6", "ae"},
      {"\xD4\xF4", "o^"},
      {"\xD5\xF5", "o~"},
      {"\xD2\xD6\xF2\xF6", "o`"},
      {"\xDB\xFB", "u^"},
      {"\xD9\xF9", "u`"},
      {"\xCD\xED", "i'"},
      {"\xD3\xF3", "o'"},
      {"\xDA\xFA", "u'"},
      {"\xD1\xF1", "nh"},
      {"\xC5\xE5", "a"},
      {"\xD7\xF7", "x"},
      {"\xD8\xF8", "0"},
      {"\xDC\xFC", "u\""},
      // The other letters of cp1252: f with hook, s and z with caron, oe, y with dieresis.
      {"\x83", "f"},
      {"\x8A\x9A", "s"},
      {"\x8E\x9E", "z"},
      {"\x8C\x9C", "oe"},
      {"\x9F\xFF", "i"},
      {"\xA7", "\xA7"},
      {"\xA1", "!"},
      {"\xBF", "?"},
      // Typographic marks read as the plain ones.
      {"\x82\x8B\x91\x92\x9B", "'"},
      {"\x84\x93\x94\xAB\xBB", "\""},
      {"\x96\x97", "-"},
      {"\x85", "..."},
      {"\xA0", " "},
      {"\xAD", ""},
  };
  std::string expected[256];
  for (int b = 128; b < 256; ++b) expected[b] = " \x01 ";  // no reading
  for (const auto& r : kReadings) {
    for (const char* b = r.bytes; *b != '\0'; ++b)
      expected[static_cast<unsigned char>(*b)] = r.reading;
  }
  for (int b = 128; b < 256; ++b) {
    EXPECT_EQ(PrepareText(std::string(1, static_cast<char>(b))), expected[b]) << b;
  }
}

TEST(PrepareTextTest, EveryByteButTheSoftHyphenGivesSomething) {
  for (int b = 32; b < 256; ++b) {
    std::string in(1, static_cast<char>(b));
    EXPECT_EQ(PrepareText(in).empty(), b == 0xAD) << b;
  }
}

TEST(NextWordTest, ReadsWordsWithTheirVowelsAndAccent) {
  std::string text = PrepareText(
      "  Casa caf\xE9 ling\xFCi\xE7"
      "a, 12");
  size_t pos = 0;
  Word w;
  static const struct {
    const char* text;
    int vowels;
    bool accent;
  } kWords[] = {
      {"casa", 2, false}, {"cafe'", 2, true}, {"lingu\"issa", 4, false},
      {",", 0, false},    {"1", 0, false},    {"2", 0, false},
  };
  for (const auto& k : kWords) {
    ASSERT_TRUE(NextWord(text, &pos, &w));
    EXPECT_EQ(w.text, k.text);
    EXPECT_EQ(w.vowels, k.vowels) << k.text;
    EXPECT_EQ(w.accent, k.accent) << k.text;
  }
  EXPECT_FALSE(NextWord(text, &pos, &w));
  EXPECT_FALSE(NextWord(text, &pos, &w));
}

TEST(NextWordTest, LongWordsAreCutNotSplit) {
  std::string text = std::string(300, 'a') + " b";
  size_t pos = 0;
  Word w;
  ASSERT_TRUE(NextWord(text, &pos, &w));
  EXPECT_EQ(w.text.size(), kWordMax);
  EXPECT_EQ(w.vowels, static_cast<int>(kWordMax));
  ASSERT_TRUE(NextWord(text, &pos, &w));
  EXPECT_EQ(w.text, "b");
}

}  // namespace
}  // namespace tessaron
