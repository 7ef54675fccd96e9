/*
 * Table-driven tests of the three setting parsers. Each case pairs a text with the value it must
 * give and, for ParseProfileNumber, whether the text is clean.
 */
#include "base/setting_number.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>

namespace tessaron {
namespace {

// Traced cases: "0x" and "0xg" read the prefix but find no digit, so they give 0 and are not
// clean. The twenty nines keep only their value modulo 2^32, read as a signed 32-bit number, and
// still count as clean.
TEST(SettingNumberTest, ProfileNumberRules) {
  static const struct {
    const char* text;
    int64_t value;
    bool clean;
  } kCases[] = {
      {"12", 12, true},
      {"  12", 12, true},
      {"+7", 7, true},
      {"-3", -3, true},
      {"$1f", 31, true},
      {"x1F", 31, true},
      {"0x10", 16, true},
      {"12ab", 12, false},
      {"12 ", 12, false},
      {"", 0, false},
      {"abc", 0, false},
      {"$", 0, false},
      {"-", 0, false},
      {"0x", 0, false},
      {"007", 7, true},
      {"0xg", 0, false},
      {"99999999999999999999", static_cast<int32_t>(uint32_t(1661992959)), true},
      {"-$10", -16, true},
      {"\t-0x1", -1, true},
  };
  for (const auto& c : kCases) {
    // clean starts out as the opposite of the expected result, so a parser that never writes it
    // fails the check.
    bool clean = !c.clean;
    EXPECT_EQ(ParseProfileNumber(c.text, &clean), c.value) << c.text;
    EXPECT_EQ(clean, c.clean) << c.text;
  }
}

// Speech settings and the network time-out: the value must be the whole text.
TEST(SettingNumberTest, DecimalSettingFillsTheText) {
  // Both 32-bit limits are accepted, and one step past either limit is refused.
  static const struct {
    const char* text;
    std::optional<int32_t> value;
  } kCases[] = {
      {"0", 0},
      {"250", 250},
      {"+5", 5},
      {"-20", -20},
      {"007", 7},
      {"2147483647", 2147483647},
      {"-2147483648", INT32_MIN},
      {"2147483648", std::nullopt},
      {"-2147483649", std::nullopt},
      {"99999999999999999999999", std::nullopt},
      {"", std::nullopt},
      {"+", std::nullopt},
      {"-", std::nullopt},
      {"+-5", std::nullopt},
      {" 5", std::nullopt},
      {"5 ", std::nullopt},
      {"12ab", std::nullopt},
      {"0x10", std::nullopt},
      {"$10", std::nullopt},
  };
  for (const auto& c : kCases) EXPECT_EQ(ParseDecimalSetting(c.text), c.value) << c.text;
}

// CORTEFON: the digits before the first non-digit.
TEST(SettingNumberTest, LeadingDecimalStopsAtTheFirstNonDigit) {
  // " 12" gives 0 because LeadingDecimal skips no blanks. "99999999999" gives 0 because it is too
  // large; the wrapped value is not returned.
  static const struct {
    const char* text;
    int32_t value;
  } kCases[] = {
      {"12abc", 12},      {"-40ms", -40}, {"+3", 3},
      {"x7", 0},          {"", 0},        {"-", 0},
      {" 12", 0},         {"12 34", 12},  {"2147483647xyz", 2147483647},
      {"99999999999", 0},
  };
  for (const auto& c : kCases) EXPECT_EQ(LeadingDecimal(c.text), c.value) << c.text;
}

}  // namespace
}  // namespace tessaron
