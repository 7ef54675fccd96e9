#include "engines/engine_text.h"

#include <gtest/gtest.h>

#include <string>

namespace tessaron {
namespace {

TEST(EngineTextTest, PlainUtf8WithMarkupKeptAndControlsBlanked) {
  const struct {
    std::string in;
    std::string out;
  } kCases[] = {
      {"", ""},
      {"a < b & c", "a < b & c"},
      {"<speak>x</speak>", "<speak>x</speak>"},
      {"\xE7\xE3o", "\xC3\xA7\xC3\xA3o"},  // ção
      {"\x80", "\xE2\x82\xAC"},            // euro sign
      {"a\x81"
       "b",
       "a?b"},                             // undefined byte
      {"um\r\n.\r\ndois", "um  .  dois"},  // no line can end a protocol's message
      {std::string("a\0b\tc\x7F", 6), "a b c "},
      // Typeset text is given as its plain form.
      {"d\x92\xE1gua", "d'\xC3\xA1gua"},
      {"\x93"
       "casa\x94 \xAB"
       "x\xBB",
       "\"casa\" \"x\""},
      {"a \x96 b\x97"
       "c",
       "a - b-c"},
      {"um\xA0mil\x85", "um mil..."},
      {"infor\xAD"
       "ma",
       "informa"},
      {"\x8A\x9C", "\xC5\xA0\xC5\x93"},  // letters stay letters
  };
  for (const auto& c : kCases) EXPECT_EQ(EngineText(c.in), c.out) << c.in;
}

TEST(EngineTextTest, CutsAtTheLimitInCharactersNotBytes) {
  const std::string accents(70000, '\xE9');  // é, two bytes each in UTF-8
  const std::string text = EngineText(accents);
  EXPECT_EQ(text.size(), 2 * kEngineTextLimit);
  EXPECT_EQ(EngineText("abcdef", 3), "abc");
  EXPECT_EQ(EngineText(std::string(kEngineTextLimit, 'a')).size(), kEngineTextLimit);
}

TEST(EngineTextTest, SpokenTextLosesBlanksAndControlsAtBothEnds) {
  EXPECT_EQ(EngineSpokenText("  \t7\r\n"), "7.");
  EXPECT_EQ(EngineSpokenText(" \x01 "), "");
  EXPECT_EQ(EngineSpokenText("\x01"
                             "a b\x7F"),
            "a b ");
}

TEST(EngineTextTest, SpokenTextReadsALoneDigitAsANumber) {
  const struct {
    const char* in;
    const char* out;
  } kCases[] = {{"7", "7."}, {" 7\r\n", "7."}, {"77", "77"}, {"x", "x"},
                {"", ""},    {" \t ", ""},     {"7.", "7."}, {" a < b ", "a < b"}};
  for (const auto& c : kCases) EXPECT_EQ(EngineSpokenText(c.in), c.out) << c.in;
}

TEST(EngineTextTest, PiecesEndAtSentencesThenClausesThenSpaces) {
  const struct {
    std::string text;
    size_t max;
    size_t length;
  } kCases[] = {
      {"short", 80, 5},
      {"one two three. four five, six seven", 20, 15},  // after "three. "
      {"one two three, four five six seven", 20, 15},   // after "three, "
      {"one two three four five six seven", 20, 19},    // after "five "
      {"abcdefghijklmnopqrstuvwxyz", 10, 10},           // nowhere better: at the limit
      {"x. abcdefghijklmnopqrstuvwxyz", 20, 20},        // a mark in the first half is too early
  };
  for (const auto& c : kCases) EXPECT_EQ(EnginePieceLength(c.text, c.max), c.length) << c.text;
}

TEST(EngineTextTest, SentencePiecesHoldWholeSentences) {
  const struct {
    std::string text;
    size_t max;
    size_t length;
  } kCases[] = {
      {"One. Two three four.", 80, 20},                         // fits: all of it
      {"One. Two three four five six seven eight.", 30, 5},     // a mark in the first half
      {"One two. Three four. Five six seven eight.", 30, 21},   // the last end that fits
      {"Is it? Yes! No more text here at all.", 20, 12},        // "?" and "!" end sentences
      {"He said \"no.\" Then more and more text.", 25, 14},     // closing quotes go with it
      {"(as said.) Then more and more text here.", 25, 11},     // and closing brackets
      {"Wait... Then more and more text here.", 25, 22},        // an ellipsis goes on
      {"Uma etc. e mais algumas palavras aqui.", 25, 24},       // a small letter goes on
      {"Uma etc. \xC3\xA9 mais algumas palavras.", 25, 25},     // "é" is a small letter
      {"Uma frase. \xC3\x89 outra frase longa aqui.", 25, 11},  // "É" begins a sentence
      {"Fim. 7 mais palavras para cortar aqui.", 25, 5},        // so does a number
      {"one two three, four five six seven", 20, 15},  // no sentence end: as pieces are cut
      {"abcdefghijklmnopqrstuvwxyz", 10, 10},
  };
  for (const auto& c : kCases) EXPECT_EQ(EngineSentencesLength(c.text, c.max), c.length) << c.text;
}

TEST(EngineTextTest, PiecesNeverSplitACharacter) {
  const std::string text = EngineText(std::string(50, '\xE7'));  // ç, two bytes each
  for (size_t max = 4; max < 30; ++max) {
    const size_t length = EnginePieceLength(text, max);
    EXPECT_LE(length, max);
    EXPECT_GT(length, 0u);
    EXPECT_EQ(length % 2, 0u) << max;
  }
}

}  // namespace
}  // namespace tessaron
