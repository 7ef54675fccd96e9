// The console window's font: the face the display settings name, found with fontconfig,
// sized so that a cell has the configured width and height, and drawn one cell per glyph.
// Only console/sdl_font.cpp includes fontconfig and SDL_ttf; the window (sdl_backend.cpp)
// takes finished cell images from here.
#ifndef TESSARON_CONSOLE_SDL_FONT_H_
#define TESSARON_CONSOLE_SDL_FONT_H_

#include <memory>
#include <string>

#include "console/display_settings.h"

struct SDL_Surface;

namespace tessaron {

// A font file fontconfig chose for a face name.
struct FontFile {
  std::string path;
  int index = 0;            // face inside the file
  std::string family;       // the family it belongs to (UTF-8)
  bool needs_bold = false;  // the weight asked for is bold but the file is not
};

// The file for `face` (UTF-8; empty lets the system choose a monospaced font) at Windows
// `weight` (0 = default, 700 = bold). A face that is not installed falls back to
// "DejaVu Sans Mono", then to whatever fontconfig gives for "monospace". False only when
// fontconfig knows no scalable font at all.
bool FindFontFile(const std::string& face, int weight, FontFile* file);

class CellFont {
 public:
  // Opens the face of `settings` (FONTE, LARGURALETRA, ALTURALETRA, PESOLETRA). Null when no
  // font could be opened; SDL_ttf must have been initialised (TTF_Init) by the caller and
  // stay so while the result lives.
  static std::unique_ptr<CellFont> Open(const DisplaySettings& settings);
  virtual ~CellFont() = default;

  // Cell metrics in pixels: the configured character width (the face's own average width
  // when none is configured), the line height with its leading, and the baseline's distance
  // from the cell's top.
  virtual int cell_width() const = 0;
  virtual int cell_height() const = 0;
  virtual int ascent() const = 0;
  virtual const FontFile& file() const = 0;

  // The glyph of a cp1252 byte in white on a transparent cell_width() x cell_height() ARGB
  // surface, stretched to the cell's width; the caller owns it (SDL_FreeSurface). Null for
  // bytes that show nothing (blanks, control bytes, the bytes cp1252 leaves undefined).
  virtual SDL_Surface* RenderCell(unsigned char byte) = 0;
};

}  // namespace tessaron

#endif  // TESSARON_CONSOLE_SDL_FONT_H_
