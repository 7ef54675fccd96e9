/*
 * Turns the console's character and attribute planes into terminal output: cursor moves, colour
 * sequences and UTF-8 glyphs appended to a string. The painter remembers the last attribute it
 * sent in current_attr_, so a run of cells with the same attribute gets one colour sequence, even
 * across spans and rows. Glyphs for all 256 bytes are built once, at construction. SetSize clips
 * painting to the terminal's size, and scrolling on a full-size terminal moves the lines and
 * repaints only the bottom row.
 */
#include "console/terminal_painter.h"

#include <algorithm>
#include <cstring>

#include "base/cp1252.h"

namespace tessaron {
namespace {

// ANSI colour number of the PC colours 0..7 (blue and red, cyan and brown swap places).
constexpr int kAnsiOfPc[8] = {0, 4, 2, 6, 1, 5, 3, 7};

// A cell's byte shown as something harmless: control bytes never reach the terminal.
std::string GlyphOf(unsigned char ch) {
  if (ch < 0x20) return " ";
  if (ch == 0x7F) return "\u2302";  // the glyph PC fonts show for 127
  return Cp1252ToUtf8(std::string(1, static_cast<char>(ch)));
}

std::string Sgr16(int fg_index, int bg_index) {
  // Indexes above 15 fall back to 0, keeping kAnsiOfPc in range. For example, PC colour 12 gives
  // 90 + kAnsiOfPc[4] = 91, bright red.
  int fg = fg_index > 15 ? 0 : fg_index;
  int bg = bg_index > 15 ? 0 : bg_index;
  int fg_code = (fg >= 8 ? 90 : 30) + kAnsiOfPc[fg & 7];
  int bg_code = (bg >= 8 ? 100 : 40) + kAnsiOfPc[bg & 7];
  return "\x1b[" + std::to_string(fg_code) + ";" + std::to_string(bg_code) + "m";
}

}  // namespace

TerminalPainter::TerminalPainter(const DisplaySettings& settings, bool truecolor)
    : settings_(settings), truecolor_(truecolor) {
  for (int c = 0; c < 256; ++c) glyphs_[c] = GlyphOf(static_cast<unsigned char>(c));
}

void TerminalPainter::SetSize(int columns, int rows) {
  columns_ = std::clamp(columns, 0, kScreenColumns);
  rows_ = std::clamp(rows, 0, kScreenRows);
}

std::string TerminalPainter::MoveTo(int column, int row) {
  // Terminal rows and columns count from 1, so cell (0,0) becomes ESC[1;1H.
  return "\x1b[" + std::to_string(row + 1) + ";" + std::to_string(column + 1) + "H";
}

std::string TerminalPainter::ColorSequence(unsigned char attr) const {
  if (!truecolor_) {
    // The low nibble is the foreground and the high nibble the background, each passed through the
    // settings' remap.
    return Sgr16(settings_.color_remap[attr & 0x0F], settings_.color_remap[attr >> 4]);
  }
  Rgb fg = NibbleColor(settings_, attr & 0x0F);
  Rgb bg = NibbleColor(settings_, attr >> 4);
  std::string s = "\x1b[38;2;";
  s += std::to_string(fg.red) + ";" + std::to_string(fg.green) + ";" + std::to_string(fg.blue);
  s += ";48;2;";
  s += std::to_string(bg.red) + ";" + std::to_string(bg.green) + ";" + std::to_string(bg.blue);
  s += "m";
  return s;
}

void TerminalPainter::PaintSpan(const ScreenPlanes& planes, int row, int from, int to,
                                std::string* out) {
  // Columns past the terminal's width and rows past its height are not painted.
  to = std::min(to, columns_);
  if (row >= rows_ || from >= to) return;
  *out += MoveTo(from, row);
  for (int col = from; col < to; ++col) {
    unsigned char attr = planes.AttrAt(col, row);
    if (attr != current_attr_) {
      *out += ColorSequence(attr);
      current_attr_ = attr;
    }
    *out += glyphs_[planes.CharAt(col, row)];
  }
}

void TerminalPainter::PaintAll(const ScreenPlanes& planes, std::string* out) {
  for (int row = 0; row < kScreenRows; ++row) PaintSpan(planes, row, 0, kScreenColumns, out);
}

void TerminalPainter::PaintScrolledUp(const ScreenPlanes& planes, std::string* out) {
  // A terminal shorter than the screen cannot scroll in step with it, so everything is repainted.
  if (rows_ < kScreenRows) return PaintAll(planes, out);
  *out += "\x1b[1;" + std::to_string(kScreenRows) + "r\x1b[S\x1b[r";
  PaintSpan(planes, kScreenRows - 1, 0, kScreenColumns, out);
}

bool TerminalHasTrueColor(const char* colorterm) {
  return colorterm &&
         (std::strcmp(colorterm, "truecolor") == 0 || std::strcmp(colorterm, "24bit") == 0);
}

std::string TerminalTitleSequence(std::string_view title_cp1252) {
  std::string clean;
  for (char c : title_cp1252) {
    unsigned char b = static_cast<unsigned char>(c);
    // Control bytes are dropped so the title cannot end the sequence early, for example with the
    // BEL that closes it.
    if (b >= 0x20 && b != 0x7F) clean += c;
  }
  return "\x1b]0;" + Cp1252ToUtf8(clean) + "\x07";
}

}  // namespace tessaron
