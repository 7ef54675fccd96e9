// The bytes that show screen cells on a terminal: cursor positioning, colours (24-bit with
// the palette's own RGB values, or the 16 standard colours) and cp1252 as UTF-8. Pure, so
// the exact escape sequences are tested without a terminal.
#ifndef TESSARON_CONSOLE_TERMINAL_PAINTER_H_
#define TESSARON_CONSOLE_TERMINAL_PAINTER_H_

#include <array>
#include <string>

#include "console/backend.h"
#include "console/display_settings.h"

namespace tessaron {

class TerminalPainter {
 public:
  TerminalPainter(const DisplaySettings& settings, bool truecolor);

  // The terminal's size; cells beyond it are not drawn (drawing them would scroll it).
  void SetSize(int columns, int rows);
  // Appends what draws cells [from, to) of `row` (0-based).
  void PaintSpan(const ScreenPlanes& planes, int row, int from, int to, std::string* out);
  void PaintAll(const ScreenPlanes& planes, std::string* out);
  // After the planes scrolled up one row: the terminal scrolls the 25 rows itself and only
  // the new bottom row is drawn (everything, when the terminal has fewer rows).
  void PaintScrolledUp(const ScreenPlanes& planes, std::string* out);
  // The terminal's colour state is unknown (after something else wrote to it).
  void Forget() { current_attr_ = -1; }

  // The SGR sequence that selects attribute `attr`.
  std::string ColorSequence(unsigned char attr) const;
  // The UTF-8 text shown for a cp1252 byte of the screen.
  const std::string& Glyph(unsigned char ch) const { return glyphs_[ch]; }

  static std::string MoveTo(int column, int row);  // 0-based

 private:
  DisplaySettings settings_;
  bool truecolor_;
  int columns_ = kScreenColumns;
  int rows_ = kScreenRows;
  int current_attr_ = -1;
  std::array<std::string, 256> glyphs_;
};

// Whether the terminal described by COLORTERM takes 24-bit colours.
bool TerminalHasTrueColor(const char* colorterm);

// A window title as an OSC sequence, with control characters removed so that text from
// outside cannot smuggle in escape sequences.
std::string TerminalTitleSequence(std::string_view title_cp1252);

}  // namespace tessaron

#endif  // TESSARON_CONSOLE_TERMINAL_PAINTER_H_
