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
       "linguissa"},  // lingüiça: cp1252 ü is a plain u
      {"ling\x81i\x87"
       "a",
       "lingu\"issa"},              // the DOS ü keeps its dieresis
      {"\x80\x81\x82", "ssu\"e'"},  // the DOS letters
      {"a\tb\nc", "abc"},           // control characters are not spoken
      {"\xA4", "nh"},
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
  // Grouped by reading: the DOS letter first, then cp1252's capital and small letter.
  static const struct {
    const char* bytes;
    const char* reading;
  } kReadings[] = {
      {"\x80\x87\xC7\xE7", "ss"},
      {"\x81\x9A", "u\""},
      {"\x82\x90\xC9\xE9", "e'"},
      {"\x83\xC2\xE2", "a^"},
      {"\x84\x8E\xC3\xC4\xE3\xE4", "a~"},
      {"\x85\xC0\xE0", "a`"},
      {"\x86\x8F\xA0\xC1\xE1", "a'"},
      {"\x88\xCA\xEA", "e^"},
      {"\x89\xCB\xEB", "e\""},
      {"\x8A\xC8\xE8", "e`"},
      {"\x8B\xCF\xEF", "i\""},
      {"\x8C\xCE\xEE", "i^"},
      {"\x8D\xCC\xEC", "i`"},
      {"\x91\xC6\xE6", "ae"},
      {"\x92", "-"},
      {"\x93\xD4\xF4", "o^"},
      {"\x94\x99\xD5\xF5", "o~"},
      {"\x95\xD2\xD6\xF2\xF6", "o`"},
      {"\x96\xDB\xFB", "u^"},
      {"\x97\xD9\xF9", "u`"},
      {"\x98", "y-"},
      {"\xA1\xCD\xED", "i'"},
      {"\xA2\xD3\xF3", "o'"},
      {"\xA3\xDA\xFA", "u'"},
      {"\xA4\xA5\xD1\xF1", "nh"},
      {"\xA7", "\xA7"},
      {"\xA8\xBF", "?"},
      {"\xAB", "\xAA"},
      {"\xAD", "!"},
      {"\xAE\xAF", "\""},
      {"\xBB", "\xBA"},
      {"\xC5\xE5", "a"},
      {"\xD7\xF7", "x"},
      {"\xD8\xF8", "0"},
      {"\xDC\xFC", "u"},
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

TEST(PrepareTextTest, EveryByteGivesSomething) {
  for (int b = 32; b < 256; ++b) {
    std::string in(1, static_cast<char>(b));
    EXPECT_FALSE(PrepareText(in).empty()) << b;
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
      {"casa", 2, false}, {"cafe'", 2, true}, {"linguissa", 4, false},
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
