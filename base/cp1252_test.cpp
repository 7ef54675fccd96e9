/*
 * Tests the cp1252 helpers: every byte through a UTF-8 round trip, known pairs in both directions,
 * malformed and foreign UTF-8, upper case and the plain forms of the typographic marks.
 */
#include "base/cp1252.h"

#include <gtest/gtest.h>

namespace tessaron {
namespace {

TEST(Cp1252Test, EveryDefinedByteSurvivesTheRoundTrip) {
  int undefined = 0;
  for (int b = 0; b < 256; ++b) {
    std::string one(1, static_cast<char>(b));
    // Byte 0 is left out here because it maps to code point 0, like the undefined bytes, yet is
    // kept as it is.
    if (b != 0 && Cp1252ToCodePoint(static_cast<unsigned char>(b)) == 0) {
      ++undefined;
      EXPECT_EQ(Cp1252ToUtf8(one), "?") << b;
      continue;
    }
    EXPECT_EQ(Utf8ToCp1252(Cp1252ToUtf8(one)), one) << b;
  }
  EXPECT_EQ(undefined, 5);  // 0x81 0x8D 0x8F 0x90 0x9D
}

TEST(Cp1252Test, KnownCharacters) {
  static const struct {
    const char* cp1252;
    const char* utf8;
  } kCases[] = {
      {"\x80", "\u20AC"},  // euro
      {"\x93ol\xE1\x94", "\u201Col\u00E1\u201D"},
      {"\x91\x92", "\u2018\u2019"},
      {"\x85", "\u2026"},
      {"a\xE7\xE3o", "a\u00E7\u00E3o"},
      {"\x9F", "\u0178"},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(Cp1252ToUtf8(c.cp1252), c.utf8);
    // Each pair is checked both ways, so the table must be right in both directions.
    EXPECT_EQ(Utf8ToCp1252(c.utf8), c.cp1252);
  }
}

TEST(Cp1252Test, BadOrForeignUtf8BecomesQuestionMarks) {
  // "\xC0\xAF" gives two marks: the rejected lead takes one byte, and 0xAF then fails as a lead of
  // its own.
  static const struct {
    const char* utf8;
    const char* cp1252;
  } kCases[] = {
      {"\u4E2D\u6587", "??"},       // no cp1252 form
      {"\xC3", "?"},                // truncated sequence
      {"\xC3(", "?("},              // bad continuation
      {"\xC0\xAF", "??"},           // overlong
      {"\xED\xA0\x80", "???"},      // surrogate
      {"\xF0\x9F\x98\x80!", "?!"},  // emoji
      {"\xFF", "?"},
      {"\xC2\x81", "?"},  // U+0081 is not a cp1252 character
  };
  for (const auto& c : kCases) EXPECT_EQ(Utf8ToCp1252(c.utf8), c.cp1252) << c.utf8;
}

TEST(Cp1252Test, UpperCase) {
  // The division sign, ß and µ must stay as they are, while ÿ must rise to 0x9F.
  EXPECT_EQ(UpperCp1252(std::string("a\xE7\xE3o z\xE9 \xFF\x9A\x9C\x9E \xF7\xDF\xB5 1!")),
            "A\xC7\xC3O Z\xC9 \x9F\x8A\x8C\x8E \xF7\xDF\xB5 1!");
}

TEST(Cp1252Test, TypographicMarksBecomeThePlainOnes) {
  // The literals are split where a hex escape would otherwise swallow the letter after it, as in
  // "\x91" followed by "a".
  static const struct {
    std::string in;
    std::string out;
  } kCases[] = {
      {"d\x92\xE1gua", "d'\xE1gua"},  // d'água
      {"\x91"
       "a\x92 \x82"
       "b\x91 \x8B"
       "c\x9B",
       "'a' 'b' 'c'"},
      {"\x93"
       "casa\x94 \x84x\x93 \xABy\xBB",
       "\"casa\" \"x\" \"y\""},
      {"a \x96 b \x97 c", "a - b - c"},
      {"fim\x85", "fim..."},
      {"um\xA0mil", "um mil"},
      {"infor\xADma\xE7\xE3o", "informa\xE7\xE3o"},  // the soft hyphen is dropped
      // Letters, signs and undefined bytes are kept.
      {"\x80\x83\x8A\x95\x99\x81\xB4\xE9\xFF", "\x80\x83\x8A\x95\x99\x81\xB4\xE9\xFF"},
      {std::string("a\0b", 3), std::string("a\0b", 3)},
      {"", ""},
  };
  for (const auto& c : kCases) EXPECT_EQ(PlainMarks(c.in), c.out) << c.in;
}

}  // namespace
}  // namespace tessaron
