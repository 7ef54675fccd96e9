/*
 * Checks the text helpers against tables of inputs: every byte value, embedded NULs, the limits of
 * int, and odd line ends.
 */
#include "base/text.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace tessaron {
namespace {

using namespace std::string_view_literals;

TEST(TextTest, BlanksAreTheSpaceAndTheControlCharactersOnly) {
  for (int b = 0; b < 256; ++b) {
    const char c = static_cast<char>(b);
    // All 256 byte values are tried, so the blank and digit classes are checked on every char
    // whether char is signed or not.
    EXPECT_EQ(IsBlank(c), b <= 32) << b;
    EXPECT_EQ(IsDigit(c), b >= '0' && b <= '9') << b;
  }
}

TEST(TextTest, TrimTakesBlanksFromBothEndsOnly) {
  static const struct {
    std::string_view in, out;
  } kCases[] = {
      {"", ""},
      {"   ", ""},
      {"casa", "casa"},
      {"  casa  ", "casa"},
      {"\tcasa\r\n", "casa"},
      {"\x01\x1F"
       "a b\x0C",
       "a b"},
      {"\0x\0"sv, "x"},
      {" um  dois ", "um  dois"},
      // 0x7F and the cp1252 letters and the no-break space (0xA0) are not blanks.
      {"\x7F"
       "a\xA0",
       "\x7F"
       "a\xA0"},
      {" \xE9 ", "\xE9"},
  };
  // The "\0x\0"sv case needs its sv suffix to keep the embedded NULs; a view built from a plain
  // literal would end at the first NUL.
  for (const auto& c : kCases) EXPECT_EQ(Trim(c.in), c.out) << '"' << c.in << '"';
}

TEST(TextTest, ParseIntTakesAWholeSignedDecimalInteger) {
  static const struct {
    std::string_view in;
    bool ok;
    int value;
  } kCases[] = {
      {"0", true, 0},
      {"42", true, 42},
      {"-7", true, -7},
      {"+7", true, 7},
      {"007", true, 7},
      {"2147483647", true, 2147483647},
      {"-2147483648", true, -2147483647 - 1},
      {"", false, 0},
      {"+", false, 0},
      {"-", false, 0},
      {"++1", false, 0},
      {"+-1", true, -1},
      {" 1", false, 0},
      {"1 ", false, 0},
      {"12a", false, 0},
      {"1.5", false, 0},
      {"2147483648", false, 0},
      {"0x10", false, 0},
  };
  // The minimum is written as -2147483647 - 1 because the literal 2147483648 is not an int.
  for (const auto& c : kCases) {
    // 99 marks the untouched value, which a failed parse must leave in place.
    int value = 99;
    EXPECT_EQ(ParseInt(c.in, &value), c.ok) << '"' << c.in << '"';
    EXPECT_EQ(value, c.ok ? c.value : 99) << '"' << c.in << '"';
  }
}

TEST(TextTest, ForEachLineGivesEveryLineWithoutItsEnd) {
  static const struct {
    std::string_view in;
    std::vector<std::string> lines;
  } kCases[] = {
      {"", {}},
      {"a", {"a"}},
      {"a\n", {"a"}},
      {"a\r\nb", {"a", "b"}},
      {"\n\r\n", {"", ""}},
      {"a\r\r\nb\rc", {"a\r", "b\rc"}},
  };
  // Only the CR right before an LF is dropped; a lone CR, as in "b\rc", is neither a line end nor
  // removed.
  for (const auto& c : kCases) {
    std::vector<std::string> lines;
    ForEachLine(c.in, [&](std::string_view line) { lines.emplace_back(line); });
    EXPECT_EQ(lines, c.lines) << '"' << c.in << '"';
  }
}

TEST(TextTest, ForEachLineStopsWhenTheCallbackAnswersFalse) {
  std::vector<std::string> lines;
  ForEachLine("um\ndois\ntres\n", [&](std::string_view line) {
    lines.emplace_back(line);
    // Returning false on "dois" stops the walk, so "tres" is never seen.
    return line != "dois";
  });
  EXPECT_EQ(lines, (std::vector<std::string>{"um", "dois"}));
}

}  // namespace
}  // namespace tessaron
