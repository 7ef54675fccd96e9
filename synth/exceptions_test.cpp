/*
 * Tests line splitting, loading, sorting and lookup in ExceptionTable. The cases include lines
 * without "=", blank and CRLF lines, and the caps on entry count and line length.
 */
#include "synth/exceptions.h"

#include <gtest/gtest.h>

#include <string>

namespace tessaron {
namespace {

TEST(ExceptionTableTest, ParsesKeyAndValue) {
  static const struct {
    const char* line;
    const char* key;
    const char* value;
  } kCases[] = {
      {"casa=kaza|obs", "casa", "kaza"}, {"casa=kaza", "casa", "kaza"}, {"x=", "x", ""},
      {"sem igual", "sem igual|", ""},   {"a=b=c|d", "a", "b=c"},
  };
  // "sem igual" has no "=", so the sentinel makes its key "sem igual|" with an empty value.
  // "a=b=c|d" splits at the first "=" and at the first "|" after it.
  for (const auto& c : kCases) {
    ExceptionEntry e = ParseExceptionLine(c.line);
    EXPECT_EQ(e.key, c.key) << c.line;
    EXPECT_EQ(e.value, c.value) << c.line;
  }
}

TEST(ExceptionTableTest, SortsAndFindsByKey) {
  ExceptionTable table;
  // Six lines give five entries, because the empty line is skipped.
  table.Load("zebra=ze^bra\r\n\r\ncasa=kaza|obs\nsem igual\n\xE9=e'\nabc=1\n");
  ASSERT_EQ(table.size(), 5u);
  for (size_t i = 1; i < table.size(); ++i) {
    EXPECT_LT(table.entries()[i - 1].key, table.entries()[i].key);
  }
  EXPECT_EQ(table.Find("casa").value_or("?"), "kaza");
  EXPECT_EQ(table.Find("zebra").value_or("?"), "ze^bra");
  EXPECT_EQ(table.Find("\xE9").value_or("?"), "e'");
  EXPECT_FALSE(table.Find("cas").has_value());
  // This entry is stored as "sem igual|", so the plain words are not found.
  EXPECT_FALSE(table.Find("sem igual").has_value());
  EXPECT_FALSE(table.Find("").has_value());
}

TEST(ExceptionTableTest, LongLinesAndTooManyEntriesAreCut) {
  std::string text;
  // Load stops at 15 000 entries in file order, before sorting, so k14999 is kept and k15000 is
  // dropped.
  for (int i = 0; i < 15010; ++i) text += "k" + std::to_string(i) + "=v\n";
  ExceptionTable table;
  table.Load(text);
  EXPECT_EQ(table.size(), kMaxExceptions);
  EXPECT_TRUE(table.Find("k14999").has_value());
  EXPECT_FALSE(table.Find("k15000").has_value());

  std::string long_key(300, 'a');
  // Both lines are cut to 255 characters, and the sentinel then no longer fits. Each key is the
  // whole cut line, with an empty value.
  table.Load(long_key + "=value\n" + std::string(255, 'b') + "\n");
  ASSERT_EQ(table.size(), 2u);
  EXPECT_EQ(table.entries()[0].key, std::string(255, 'a'));
  EXPECT_EQ(table.entries()[0].value, "");
  EXPECT_EQ(table.entries()[1].key, std::string(255, 'b'));
}

}  // namespace
}  // namespace tessaron
