/*
 * Checks ParsePhonemeLine on tables of lines: what a phoneme line yields field by field, how
 * comments, flush marks and blank lines are told apart, which lines are refused with a reason, and
 * that ten thousand pitch points parse and come out sorted.
 */
#include "mbrola/phoneme_line.h"

#include <gtest/gtest.h>

namespace tessaron::mbrola {
namespace {

TEST(PhonemeLineTest, ReadsPhonemesWithTheirPitchPoints) {
  static const struct {
    const char* line;
    const char* name;
    double ms;
    std::vector<PitchPoint> points;
  } kCases[] = {
      {"a 120", "a", 120, {}},
      {"a 120 50 230\r", "a", 120, {{50, 230}}},
      {"  eh\t80.5   0 100 100 200 ", "eh", 80.5, {{0, 100}, {100, 200}}},
      {"_ 0", "_", 0, {}},
      {"r2 60 90 180 10 150", "r2", 60, {{10, 150}, {90, 180}}},    // put in order
      {"o 100 -20 150 140 190", "o", 100, {{0, 150}, {100, 190}}},  // brought inside
      {"s 90 ; the rest is a comment 1", "s", 90, {}},
  };
  // SCOPED_TRACE tags each failure with its line. ASSERT_EQ on the kind ends the test at the first
  // line that is not a phone and prints the parser's error, before its fields are read.
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.line);
    ParsedLine p = ParsePhonemeLine(c.line);
    ASSERT_EQ(p.kind, LineKind::kPhone) << p.error;
    EXPECT_EQ(p.phone.name, c.name);
    EXPECT_DOUBLE_EQ(p.phone.duration_ms, c.ms);
    ASSERT_EQ(p.phone.points.size(), c.points.size());
    for (size_t i = 0; i < c.points.size(); ++i) {
      EXPECT_DOUBLE_EQ(p.phone.points[i].percent, c.points[i].percent);
      EXPECT_DOUBLE_EQ(p.phone.points[i].hz, c.points[i].hz);
    }
  }
}

// Only the first non-blank character decides, and nothing after ';' or '#' is read, so "  ; a 100"
// stays a comment.
TEST(PhonemeLineTest, TellsCommentsFlushAndEmptyLines) {
  static const struct {
    const char* line;
    LineKind kind;
  } kCases[] = {
      {"", LineKind::kEmpty},        {" \t\r", LineKind::kEmpty},
      {";casa", LineKind::kComment}, {"  ; a 100", LineKind::kComment},
      {"#", LineKind::kFlush},       {" # anything", LineKind::kFlush},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(ParsePhonemeLine(c.line).kind, c.kind) << c.line;
  }
}

// Each line must be refused and must carry a non-empty reason.
TEST(PhonemeLineTest, RefusesWhatCannotBeSpoken) {
  static const char* const kLines[] = {
      "a",               // no duration
      "a x",             // not a number
      "a 10x",           // trailing letters
      "a -5",            // negative
      "a 100000",        // longer than any phoneme may be
      "a nan",           // not finite
      "a 100 50",        // a position without its pitch
      "a 100 50 0",      // pitch 0
      "a 100 50 -120",   // negative pitch
      "a 100 50 1e999",  // overflows
      "a;100",           // the duration is inside the comment
  };
  for (const char* line : kLines) {
    ParsedLine p = ParsePhonemeLine(line);
    EXPECT_EQ(p.kind, LineKind::kError) << line;
    EXPECT_FALSE(p.error.empty()) << line;
  }
}

// Positions cycle 0 to 100 and repeat, so the parser must sort 10 000 points. A pitch of 50 000 Hz
// passes because only pitches at or below 0 are refused.
TEST(PhonemeLineTest, TakesTenThousandPointsAndHighPitches) {
  std::string line = "a 200";
  for (int i = 0; i < 10000; ++i) line += " " + std::to_string(i % 101) + " 50000";
  ParsedLine p = ParsePhonemeLine(line);
  ASSERT_EQ(p.kind, LineKind::kPhone);
  EXPECT_EQ(p.phone.points.size(), 10000u);
  EXPECT_TRUE(std::is_sorted(p.phone.points.begin(), p.phone.points.end(),
                             [](auto& a, auto& b) { return a.percent < b.percent; }));
}

}  // namespace
}  // namespace tessaron::mbrola
