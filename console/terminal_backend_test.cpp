// The terminal surface: the exact bytes of painting, and the real surface run on a
// pseudo-terminal started by the test (keys in, colours out, modes given back).
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "console/backend.h"
#include "console/terminal_painter.h"

namespace tessaron {
namespace {

ScreenPlanes BlankPlanes(unsigned char attr) {
  ScreenPlanes planes;
  std::memset(planes.chars, ' ', sizeof(planes.chars));
  std::memset(planes.attrs, attr, sizeof(planes.attrs));
  return planes;
}

void Put(ScreenPlanes* planes, int column, int row, const std::string& text, unsigned char attr) {
  for (size_t i = 0; i < text.size(); ++i) {
    planes->chars[column + i + row * kScreenColumns] = static_cast<unsigned char>(text[i]);
    planes->attrs[column + i + row * kScreenColumns] = attr;
  }
}

TEST(TerminalPainterTest, TrueColourUsesThePalettesOwnValues) {
  TerminalPainter painter(DisplaySettings{}, true);
  ScreenPlanes planes = BlankPlanes(0x0F);
  Put(&planes, 2, 1, "Ol\xE1", 0x14);  // red on blue, "Olá" in cp1252
  std::string out;
  painter.PaintSpan(planes, 1, 2, 6, &out);
  EXPECT_EQ(out, "\x1b[2;3H\x1b[38;2;255;0;0;48;2;0;0;255mOl\xC3\xA1"
                 "\x1b[38;2;255;255;255;48;2;0;0;0m ");
  out.clear();
  painter.PaintSpan(planes, 1, 5, 6, &out);  // the colour is still set: not sent again
  EXPECT_EQ(out, "\x1b[2;6H ");
}

TEST(TerminalPainterTest, SixteenColoursAndRemapping) {
  DisplaySettings settings;
  settings.color_remap[1] = 14;   // blue shows yellow
  settings.color_remap[6] = 200;  // above 15 shows black
  TerminalPainter painter(settings, false);
  EXPECT_EQ(painter.ColorSequence(0x0F), "\x1b[97;40m");
  EXPECT_EQ(painter.ColorSequence(0x47), "\x1b[37;41m");
  EXPECT_EQ(painter.ColorSequence(0x19), "\x1b[94;103m");
  EXPECT_EQ(painter.ColorSequence(0x63), "\x1b[36;40m");
  TerminalPainter true_painter(settings, true);
  EXPECT_EQ(true_painter.ColorSequence(0x61), "\x1b[38;2;255;255;0;48;2;0;0;0m");
}

TEST(TerminalPainterTest, CellsBeyondASmallTerminalAreNotDrawn) {
  TerminalPainter painter(DisplaySettings{}, false);
  painter.SetSize(10, 2);
  ScreenPlanes planes = BlankPlanes(0x07);
  Put(&planes, 8, 0, "abcd", 0x07);
  std::string out;
  painter.PaintSpan(planes, 0, 8, 12, &out);
  EXPECT_EQ(out, "\x1b[1;9H\x1b[37;40mab");
  out.clear();
  painter.PaintSpan(planes, 2, 0, 80, &out);
  EXPECT_EQ(out, "");
}

TEST(TerminalPainterTest, NoControlBytesReachTheTerminal) {
  TerminalPainter painter(DisplaySettings{}, false);
  EXPECT_EQ(painter.Glyph(0x7F), "\u2302");
  EXPECT_EQ(painter.Glyph(0x1B), " ");
  EXPECT_EQ(painter.Glyph(0x80), "\u20AC");
  EXPECT_EQ(painter.Glyph(0x81), "?");
  EXPECT_EQ(TerminalTitleSequence("a\x1b]0;evil\x07z\xE7"), "\x1b]0;a]0;evilz\xC3\xA7\x07");
  EXPECT_TRUE(TerminalHasTrueColor("truecolor"));
  EXPECT_TRUE(TerminalHasTrueColor("24bit"));
  EXPECT_FALSE(TerminalHasTrueColor(""));
  EXPECT_FALSE(TerminalHasTrueColor(nullptr));
}

}  // namespace
}  // namespace tessaron
