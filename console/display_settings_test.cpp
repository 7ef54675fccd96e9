/*
 * Table-driven checks of ParseDisplaySettings and NibbleColor. Each case builds profile text in
 * memory, so no file is read. The cases pin down the defaults for empty text, the font size scaled
 * from the work area, TABCORES parsing, the colour attribute and yes/no flags, zoom and braille
 * mode, font face and weight, and the black shown for remap entries above 15.
 */
#include "console/display_settings.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace tessaron {
namespace {

// Puts the video lines under [VIDEO] and the braille lines under [BRAILLE]. The work area is fixed
// at 1024x734, so a computed font is exactly 13x28.
DisplaySettings Parse(const std::string& video, const std::string& braille = "") {
  std::string text = "[VIDEO]\n" + video + "\n[BRAILLE]\n" + braille + "\n";
  return ParseDisplaySettings(text, WorkArea{1024, 734});
}

TEST(DisplaySettingsTest, DefaultsWithoutAFile) {
  DisplaySettings s = ParseDisplaySettings("", WorkArea{1024, 734});
  EXPECT_EQ(s.font_width, 13);
  EXPECT_EQ(s.font_height, 28);
  EXPECT_EQ(s.font_weight, 700);
  EXPECT_EQ(s.font_face, "Lucida Console");
  EXPECT_EQ(s.default_attr, 0x0F);
  EXPECT_FALSE(s.maximised);
  EXPECT_FALSE(s.colors_fixed);
  EXPECT_FALSE(s.slow_scroll);
  EXPECT_FALSE(s.terminal);
  EXPECT_EQ(s.zoom, 2);
  EXPECT_EQ(s.braille_mode, 0);
  for (int i = 0; i < 16; ++i) EXPECT_EQ(s.color_remap[i], i);
}

TEST(DisplaySettingsTest, FontSizeFollowsTheWorkArea) {
  DisplaySettings s = ParseDisplaySettings("", WorkArea{1920, 1050});
  // Integer arithmetic: 1920*13/1024 = 24960/1024 truncates to 24, and 1050*28/734 = 29400/734
  // truncates to 40.
  EXPECT_EQ(s.font_width, 24);   // 1920 / 1024 * 13 = 24.4
  EXPECT_EQ(s.font_height, 40);  // 1050 / 734 * 28 = 40.05
  // Truncation rather than rounding: 1023*13/1024 = 13299/1024 gives 12, and 733*28/734 =
  // 20524/734 gives 27, so one pixel less of work area costs a whole font pixel.
  s = ParseDisplaySettings("", WorkArea{1023, 733});
  EXPECT_EQ(s.font_width, 12);
  EXPECT_EQ(s.font_height, 27);
  s = Parse("LARGURALETRA=\nALTURALETRA=");  // empty values: computed too
  EXPECT_EQ(s.font_width, 13);
  EXPECT_EQ(s.font_height, 28);
  // These cases expect the number parser to stop at trailing text ("20px" gives 20) and to read a
  // 0x prefix as hex after a leading space (" 0x20" gives 32).
  s = Parse("LARGURALETRA=20px\nALTURALETRA= 0x20");
  EXPECT_EQ(s.font_width, 20);
  EXPECT_EQ(s.font_height, 32);
}

// Entries are written in order until a field does not parse cleanly. The failing field is still
// stored before reading stops: "abc" gives 0, an empty field gives 0, and "9x" gives 9. Values
// wrap to a byte: 300 becomes 44 and -1 becomes 255. Only 16 entries are read, so a trailing 99 is
// ignored. Entries not reached keep their identity values.
TEST(DisplaySettingsTest, ColorTable) {
  using Remap = std::array<uint8_t, 16>;
  static const struct {
    const char* value;
    Remap want;
  } kCases[] = {
      {"1,2", {1, 2, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}},
      {"1, 2, 3", {1, 2, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}},
      {"15,14,13,12,11,10,9,8,7,6,5,4,3,2,1,0,99",
       {15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0}},
      {"  $F,x10,0x2,300,-1", {15, 16, 2, 44, 255, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}},
      {"7 ,8", {7, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}},
      {"abc,5", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}},
      {"4,,6", {4, 0, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}},
      {"9x,1", {9, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}},
  };
  for (const auto& c : kCases) {
    // The streamed value names the failing case in the test output.
    EXPECT_EQ(Parse(std::string("TABCORES=") + c.value).color_remap, c.want) << c.value;
  }
}

// An empty CORLETRA falls back to the initial foreground of 7, so the attribute is 0x07.
// CORLETRA=18 with CORFUNDO=1 gives (1<<4)|18 = 0x12, because the foreground is OR-ed in unmasked.
// An empty CANTOTELA leaves maximised false, while NAO sets it.
TEST(DisplaySettingsTest, ColoursAndFlags) {
  static const struct {
    const char* video;
    uint8_t attr;
    bool fixed, slow, maximised, terminal;
  } kCases[] = {
      {"", 0x0F, false, false, false, false},
      {"CORLETRA=", 0x07, false, false, false, false},
      {"CORFUNDO=\nCORLETRA=14", 0x0E, false, false, false, false},
      {"CORFUNDO=1\nCORLETRA=18", 0x12, false, false, false, false},  // spills into background
      {"CORFUNDO=$F\nCORLETRA=x0", 0xF0, false, false, false, false},
      {"CORESFIXAS=Sim\nLENTO=s", 0x0F, true, true, false, false},
      {"CORESFIXAS=N\nLENTO=", 0x0F, false, false, false, false},
      {"CANTOTELA=NAO", 0x0F, false, false, true, false},
      {"CANTOTELA=", 0x0F, false, false, false, false},
      {"CANTOTELA=sim\nTERMINAL=S", 0x0F, false, false, false, true},
  };
  for (const auto& c : kCases) {
    DisplaySettings s = Parse(c.video);
    EXPECT_EQ(s.default_attr, c.attr) << c.video;
    EXPECT_EQ(s.colors_fixed, c.fixed) << c.video;
    EXPECT_EQ(s.slow_scroll, c.slow) << c.video;
    EXPECT_EQ(s.maximised, c.maximised) << c.video;
    EXPECT_EQ(s.terminal, c.terminal) << c.video;
  }
}

// Zoom and mode come from the low bits of the first character's code. '8' (0x38) & 7 is 0, which
// is raised to 1. '9' & 7 is 1. For MODO, '7' & 3 is 3, '4' & 3 is 0, and 'A' & 3 is 1. An empty
// value keeps the preset 2 and 0.
TEST(DisplaySettingsTest, ZoomBrailleFontFaceAndWeight) {
  static const struct {
    const char* video;
    const char* braille;
    int zoom, mode;
  } kCases[] = {
      {"AMPLIF=4", "MODO=1", 4, 1},  {"AMPLIF=7", "MODO=2", 7, 2}, {"AMPLIF=8", "MODO=3", 1, 3},
      {"AMPLIF=0", "MODO=7", 1, 3},  {"AMPLIF=9", "MODO=", 1, 0},  {"AMPLIF=", "MODO=4", 2, 0},
      {"AMPLIF=34", "MODO=A", 3, 1},  // only the first character counts
  };
  for (const auto& c : kCases) {
    DisplaySettings s = Parse(c.video, c.braille);
    EXPECT_EQ(s.zoom, c.zoom) << c.video;
    EXPECT_EQ(s.braille_mode, c.mode) << c.braille;
  }
  EXPECT_EQ(Parse("FONTE=").font_face, "");
  EXPECT_EQ(Parse("FONTE=Courier New").font_face, "Courier New");
  // The 80-byte value buffer keeps 79 characters.
  EXPECT_EQ(Parse("FONTE=" + std::string(100, 'x')).font_face, std::string(79, 'x'));
  // An empty PESOLETRA skips the assignment, so the weight stays at the 0 set just before reading,
  // not at the 700 default.
  EXPECT_EQ(Parse("PESOLETRA=").font_weight, 0);
  EXPECT_EQ(Parse("PESOLETRA=400").font_weight, 400);
}

// Nibble 0 maps to palette index 4, which is {255,0,0}. Nibble 1 maps to 200, which is above 15
// and so shows black. Nibble 5 keeps its own index, 5, which is {142,0,142}.
TEST(DisplaySettingsTest, RemappedColoursAboveFifteenShowBlack) {
  DisplaySettings s = Parse("TABCORES=4,200");
  Rgb red = NibbleColor(s, 0);
  EXPECT_EQ(red.red, 255);
  EXPECT_EQ(red.green, 0);
  Rgb black = NibbleColor(s, 1);
  EXPECT_EQ(black.red + black.green + black.blue, 0);
  Rgb magenta = NibbleColor(s, 5);
  EXPECT_EQ(magenta.red, 142);
}

}  // namespace
}  // namespace tessaron
