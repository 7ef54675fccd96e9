#include "braille_display/braille_window.h"

#include <gtest/gtest.h>

namespace tessaron {
namespace {

TEST(BrailleWindowTest, TheWindowFollowsTheCursorByWholeDisplays) {
  static const struct {
    const char* text;
    int cursor, width, start, want;
  } kCases[] = {
      {"casa grande", 3, 20, 0, 0},       // the line fits
      {"casa grande", 12, 4, 0, 8},       // after the last character: the third display
      {"casa grande", 5, 4, 0, 4},        // the cursor just past the first display
      {"casa grande", 6, 4, 3, 3},        // a panned window that still shows it stays
      {"casa grande", 2, 4, 8, 0},        // one that does not goes to the cursor's display
      {"casa grande", 7, 1, 0, 6},        // a display of one cell shows the cursor's cell
      {"", 1, 40, 0, 0},                  // an empty field
      {"uma frase longa", 0, 5, 99, 10},  // no cursor: kept inside the line
      {"uma frase longa", 0, 5, -3, 0},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(FollowCursor(BrailleLine{c.text, c.cursor}, c.width, c.start), c.want)
        << c.text << " cursor " << c.cursor << " width " << c.width << " from " << c.start;
  }
}

TEST(BrailleWindowTest, PanningStopsAtEitherEndOfTheLine) {
  const BrailleLine line{"uma frase mais longa que o display", 0};  // 34 characters
  int start = 0;
  EXPECT_FALSE(PanLeft(12, &start));
  EXPECT_TRUE(PanRight(line, 12, &start));
  EXPECT_EQ(start, 12);
  EXPECT_TRUE(PanRight(line, 12, &start));
  EXPECT_EQ(start, 24);
  EXPECT_FALSE(PanRight(line, 12, &start));  // 24 + 12 reaches past the end
  EXPECT_EQ(start, 24);
  EXPECT_TRUE(PanLeft(12, &start));
  EXPECT_EQ(start, 12);
  // The cell after the text counts while the cursor stands there.
  const BrailleLine full{"abcd", 5};
  start = 0;
  EXPECT_TRUE(PanRight(full, 4, &start));
  EXPECT_EQ(start, 4);
}

TEST(BrailleWindowTest, ARoutingKeyNamesThePositionUnderItNeverPastTheText) {
  const BrailleLine line{"casa grande", 1};
  static const struct {
    int start, cell, want;
  } kCases[] = {
      {0, 0, 1},   {0, 4, 5}, {8, 2, 11}, {8, 3, 12},  // the cell after the last character
      {8, 30, 12},  // cells past the text name the place after it
      {0, -1, 1},   // a key BRLTTY never sends stays inside
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(RoutedPosition(line, c.start, c.cell), c.want) << c.start << " " << c.cell;
  }
}

TEST(BrailleWindowTest, CellsHoldTheWindowPaddedAndTheCursorCell) {
  static const struct {
    const char* text;
    int cursor, width, start;
    BrailleCells want;
  } kCases[] = {
      {"casa", 2, 6, 0, {"casa  ", 2}},         {"casa grande", 12, 4, 8, {"nde ", 4}},
      {"casa grande", 2, 4, 8, {"nde ", 0}},  // the cursor outside the window
      {"a\tb\r\n", 0, 5, 0, {"a b  ", 0}},    // control characters as blanks
      {"\xe9 \xe0", 1, 3, 0, {"\xe9 \xe0", 1}},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(CellsOf(BrailleLine{c.text, c.cursor}, c.width, c.start), c.want) << c.text;
  }
}

}  // namespace
}  // namespace tessaron
