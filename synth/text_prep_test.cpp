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
