#include "console/sdl_font.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <mutex>

#include "base/cp1252.h"

namespace tessaron {
namespace {

// Stands in for a face that is not installed: the monospaced face every Debian desktop has.
constexpr char kFallbackFace[] = "DejaVu Sans Mono";
constexpr char kGenericMonospace[] = "monospace";

// Windows sizes a font whose height is 0 at the system's default of about 16 pixels.
constexpr int kDefaultHeight = 16;
// Beyond this a cell would not fit any screen, and FreeType is asked for absurd sizes.
constexpr int kLargestCell = 400;

bool FamilyMatches(FcPattern* match, const char* face) {
  FcChar8* family = nullptr;
  for (int i = 0; FcPatternGetString(match, FC_FAMILY, i, &family) == FcResultMatch; ++i) {
    if (FcStrCmpIgnoreCase(family, reinterpret_cast<const FcChar8*>(face)) == 0) return true;
  }
  return false;
}

// The best file fontconfig has for `face`; false when what it offers is another family
// (fontconfig always answers with something) unless any family will do.
bool MatchFace(const char* face, int weight, bool any_family, FontFile* file) {
  FcPattern* pattern = FcPatternCreate();
  if (pattern == nullptr) return false;
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(face));
  if (weight > 0) FcPatternAddInteger(pattern, FC_WEIGHT, FcWeightFromOpenType(weight));
  FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(nullptr, pattern, &result);
  FcPatternDestroy(pattern);
  if (match == nullptr) return false;

  bool found = false;
  FcChar8* path = nullptr;
  FcBool scalable = FcFalse;
  if (FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch &&
      FcPatternGetBool(match, FC_SCALABLE, 0, &scalable) == FcResultMatch && scalable &&
      (any_family || FamilyMatches(match, face))) {
    found = true;
    file->path = reinterpret_cast<const char*>(path);
    int index = 0;
    FcPatternGetInteger(match, FC_INDEX, 0, &index);
    file->index = index;
    FcChar8* family = nullptr;
    file->family = FcPatternGetString(match, FC_FAMILY, 0, &family) == FcResultMatch
                       ? reinterpret_cast<const char*>(family)
                       : face;
    int matched_weight = FC_WEIGHT_REGULAR;
    FcPatternGetInteger(match, FC_WEIGHT, 0, &matched_weight);
    file->needs_bold = weight >= 600 && matched_weight < FC_WEIGHT_DEMIBOLD;
  }
  FcPatternDestroy(match);
  return found;
}

class TtfCellFont final : public CellFont {
 public:
  TtfCellFont(TTF_Font* font, FontFile file) : font_(font), file_(std::move(file)) {}
  ~TtfCellFont() override { TTF_CloseFont(font_); }

  void Measure(const DisplaySettings& settings) {
    if (settings.font_height < 0) {
      TTF_SetFontSize(font_, std::min(-settings.font_height, kLargestCell));
    } else {
      FitHeight(settings.font_height > 0 ? std::min(settings.font_height, kLargestCell)
                                         : kDefaultHeight);
    }
    cell_height_ = std::max({TTF_FontHeight(font_), TTF_FontLineSkip(font_), 1});
    ascent_ = TTF_FontAscent(font_);
    int minx, maxx, miny, maxy, advance = 0;
    if (TTF_GlyphMetrics32(font_, 'x', &minx, &maxx, &miny, &maxy, &advance) != 0 || advance <= 0) {
      advance = std::max(1, TTF_FontHeight(font_) / 2);
    }
    cell_width_ = settings.font_width > 0 ? std::min(settings.font_width, kLargestCell) : advance;
  }

  int cell_width() const override { return cell_width_; }
  int cell_height() const override { return cell_height_; }
  int ascent() const override { return ascent_; }
  const FontFile& file() const override { return file_; }

  SDL_Surface* RenderCell(unsigned char byte) override {
    if (byte < 32 || byte == 127) return nullptr;
    const char32_t code_point = Cp1252ToCodePoint(byte);
    if (code_point == 0 || code_point == U' ' || code_point == 0xA0) return nullptr;

    SDL_Surface* glyph = TTF_RenderGlyph32_Blended(font_, code_point, {255, 255, 255, 255});
    if (glyph == nullptr) return nullptr;
    int minx = 0, maxx, miny, maxy, advance = 0;
    TTF_GlyphMetrics32(font_, code_point, &minx, &maxx, &miny, &maxy, &advance);
    // The face's own advance becomes the cell's width, as a font created with a width
    // draws every character narrower or wider.
    const double scale = advance > 0 ? static_cast<double>(cell_width_) / advance : 1.0;
    const int width = std::max(1, static_cast<int>(std::lround(glyph->w * scale)));
    if (width != glyph->w) {
      SDL_Surface* stretched =
          SDL_CreateRGBSurfaceWithFormat(0, width, glyph->h, 32, glyph->format->format);
      if (stretched != nullptr && SDL_SoftStretchLinear(glyph, nullptr, stretched, nullptr) == 0) {
        SDL_FreeSurface(glyph);
        glyph = stretched;
      } else {
        SDL_FreeSurface(stretched);
      }
    }

    SDL_Surface* cell =
        SDL_CreateRGBSurfaceWithFormat(0, cell_width_, cell_height_, 32, SDL_PIXELFORMAT_ARGB8888);
    if (cell != nullptr) {
      // The text surface starts at the glyph's left edge when it reaches left of the pen.
      const int left = minx < 0 ? static_cast<int>(std::lround(minx * scale)) : 0;
      SDL_Rect place = {left, 0, glyph->w, glyph->h};
      SDL_SetSurfaceBlendMode(glyph, SDL_BLENDMODE_NONE);
      SDL_BlitSurface(glyph, nullptr, cell, &place);
    }
    SDL_FreeSurface(glyph);
    return cell;
  }

 private:
  // The largest size whose ascent plus descent is at most `height` pixels: what a font
  // created with a positive height has.
  void FitHeight(int height) {
    int low = 1, high = 2 * height + 2;
    while (low < high) {
      const int middle = (low + high + 1) / 2;
      TTF_SetFontSize(font_, middle);
      if (TTF_FontHeight(font_) <= height) {
        low = middle;
      } else {
        high = middle - 1;
      }
    }
    TTF_SetFontSize(font_, low);
  }

  TTF_Font* font_;
  FontFile file_;
  int cell_width_ = 1;
  int cell_height_ = 1;
  int ascent_ = 0;
};

}  // namespace

bool FindFontFile(const std::string& face, int weight, FontFile* file) {
  static std::once_flag init_once;
  static bool initialised = false;
  std::call_once(init_once, [] {
    initialised = FcInit() == FcTrue;
    // Fontconfig keeps its caches until told otherwise; nothing uses it after the window.
    if (initialised) std::atexit([] { FcFini(); });
  });
  if (!initialised) return false;

  if (!face.empty() && MatchFace(face.c_str(), weight, false, file)) return true;
  if (MatchFace(kFallbackFace, weight, false, file)) return true;
  return MatchFace(kGenericMonospace, weight, true, file);
}

std::unique_ptr<CellFont> CellFont::Open(const DisplaySettings& settings) {
  FontFile file;
  if (!FindFontFile(Cp1252ToUtf8(settings.font_face), settings.font_weight, &file)) {
    return nullptr;
  }
  TTF_Font* font = TTF_OpenFontIndexDPI(file.path.c_str(), kDefaultHeight, file.index, 72, 72);
  if (font == nullptr) return nullptr;
  if (file.needs_bold) TTF_SetFontStyle(font, TTF_STYLE_BOLD);
  auto cell_font = std::make_unique<TtfCellFont>(font, std::move(file));
  cell_font->Measure(settings);
  return cell_font;
}

}  // namespace tessaron
