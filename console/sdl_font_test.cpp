// The console's font cells, without a display.
#include "console/sdl_font.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "console/display_settings.h"

namespace tessaron {
namespace {

TEST(SdlFontTest, MissingFacesFallBackToAMonospacedFace) {
  FontFile file;
  ASSERT_TRUE(FindFontFile("No Such Face At All", 400, &file));
  EXPECT_EQ(file.family, "DejaVu Sans Mono");
  EXPECT_FALSE(file.path.empty());

  ASSERT_TRUE(FindFontFile("", 0, &file));  // the system's choice
  EXPECT_FALSE(file.path.empty());

  // Bold comes from the bold file, or is made when the face has none.
  ASSERT_TRUE(FindFontFile("DejaVu Sans Mono", 700, &file));
  EXPECT_TRUE(file.path.find("Bold") != std::string::npos || file.needs_bold) << file.path;
}

TEST(SdlFontTest, CellsHaveTheConfiguredSize) {
  ASSERT_EQ(TTF_Init(), 0);
  DisplaySettings settings;  // "Lucida Console" 13 x 28, bold: falls back when missing
  std::unique_ptr<CellFont> font = CellFont::Open(settings);
  ASSERT_NE(font, nullptr);
  EXPECT_EQ(font->cell_width(), 13);
  EXPECT_GE(font->cell_height(), 28);
  EXPECT_LE(font->cell_height(), 32);
  EXPECT_GT(font->ascent(), 14);
  EXPECT_LT(font->ascent(), 28);

  SDL_Surface* glyph = font->RenderCell('M');
  ASSERT_NE(glyph, nullptr);
  EXPECT_EQ(glyph->w, 13);
  EXPECT_EQ(glyph->h, font->cell_height());
  int inked = 0;
  for (int y = 0; y < glyph->h; ++y) {
    const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(glyph->pixels) +
                                                      y * glyph->pitch);
    for (int x = 0; x < glyph->w; ++x) inked += (row[x] >> 24) > 128;
  }
  EXPECT_GT(inked, 20);
  SDL_FreeSurface(glyph);
  EXPECT_EQ(font->RenderCell(' '), nullptr);
  EXPECT_EQ(font->RenderCell(0x81), nullptr);  // undefined in cp1252

  // Without a configured width the face's own width is the cell's; odd sizes are bounded.
  settings.font_width = 0;
  settings.font_height = 1000000;
  font = CellFont::Open(settings);
  ASSERT_NE(font, nullptr);
  EXPECT_GT(font->cell_width(), 0);
  EXPECT_LE(font->cell_height(), 480);
  font.reset();
  TTF_Quit();
}

}  // namespace
}  // namespace tessaron
