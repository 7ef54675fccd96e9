/*
 * Checks the stream format by example: Deformat's escapes and blocks, that Reformat gives back
 * what Deformat was given, and that StripUnknownMarks drops only the bare generator marks.
 */
#include "service/stream_format.h"

#include <gtest/gtest.h>

namespace tessaron {
namespace {

TEST(StreamFormatTest, DeformatEscapesReservedAndWrapsControls) {
  static const struct {
    std::string in, out;
  } kCases[] = {
      {"a casa.", "a casa.[]"},
      {"a/b <c> {d} [e] ^f$ @g \\h ~i", "a\\/b \\<c\\> \\{d\\} \\[e\\] \\^f\\$ \\@g \\\\h [~]i[]"},
      {"um\ndois\tx", "um[\n]dois[\t]x[]"},
      {std::string("a\0b", 3), "ab[]"},
      {"olá # *", "olá [#] [*][]"},
      {"", "[]"},
  };
  for (const auto& c : kCases) EXPECT_EQ(Deformat(c.in), c.out) << c.in;
}

TEST(StreamFormatTest, ReformatUndoesDeformat) {
  for (std::string text : {"a/b <c> {d} [e] ^f$ @g \\h ~i", "um\ndois\tx", "ação # *x", ""}) {
    EXPECT_EQ(Reformat(Deformat(text)), text);
  }
  // A lone empty format block, such as the one Deformat ends every text with, opens to nothing.
  EXPECT_EQ(Reformat("La casa[]"), "La casa");
  EXPECT_EQ(Reformat("fim\\"), "fim\\");  // a lone trailing backslash is kept
}

// Output of the generator in its marking mode, and the same output unmarked.
TEST(StreamFormatTest, StripUnknownMarksKeepsTheTextsOwnMarks) {
  // In "[\\]*]*z" the escaped "]" does not close the block, so the "*" after it stays and only the
  // "*" before "z" is removed.
  static const struct {
    std::string in, out;
  } kCases[] = {
      {"El *dogx come.[]", "El dogx come.[]"},
      {"un[*]*b [#]*d y [#]casa[]", "un[*]b [#]d y [#]casa[]"},
      {"#hacer \\*x \\#y [a*b]", "hacer \\*x \\#y [a*b]"},
      {"[\\]*]*z", "[\\]*]z"},
      {"", ""},
  };
  for (const auto& c : kCases) EXPECT_EQ(StripUnknownMarks(c.in), c.out) << c.in;
  // Deformat puts the text's own "*" and "#" in format blocks, so stripping after it keeps both.
  EXPECT_EQ(Reformat(StripUnknownMarks(Deformat("5 * 3 # ok"))), "5 * 3 # ok");
}

}  // namespace
}  // namespace tessaron
