// The screen model: two planes, the cursor and the text attribute, with the byte rules of
// WriteBuf. It knows nothing of windows or terminals; every change is reported to the
// attached surface as the span of cells that changed, a scroll, a full redraw or a beep.
#ifndef TESSARON_CONSOLE_SCREEN_H_
#define TESSARON_CONSOLE_SCREEN_H_

#include <cstddef>
#include <cstdint>

#include "console/backend.h"

namespace tessaron {

class Screen {
 public:
  Screen() { Reset(0x0F); }

  // Blank planes in `attr`, cursor home, colours changeable, no surface.
  void Reset(uint8_t attr);
  // Every later change is reported to `surface` (not owned; nullptr reports nothing).
  void Attach(Backend* surface) { surface_ = surface; }
  // Fills both planes with blanks in the current attribute (a new surface's first look).
  void Blank();

  void Write(const char* bytes, size_t count);
  void GotoXY(int column, int row);  // 1-based, clamped
  int WhereX() const { return column_ + 1; }
  int WhereY() const { return row_ + 1; }
  int column() const { return column_; }  // 0-based, 0..80
  int row() const { return row_; }        // 0-based, 0..24
  void ClrScr();
  void ClrEol();

  void TextColor(uint8_t color);
  void TextBackground(uint8_t color);
  void set_colors_fixed(bool fixed) { colors_fixed_ = fixed; }
  uint8_t attr() const { return attr_; }
  void set_attr(uint8_t attr) { attr_ = attr; }

  // 1-based; 0 outside the screen.
  unsigned char CharAt(int column, int row) const;
  unsigned char AttrAt(int column, int row) const;
  const ScreenPlanes& planes() const { return planes_; }

 private:
  void NewLine(int* left, int* right);
  void DrawSpan(int from, int to, int row);
  void BlankCells(int first, int count);

  ScreenPlanes planes_;
  int column_ = 0;
  int row_ = 0;
  uint8_t attr_ = 0x0F;
  bool colors_fixed_ = false;
  Backend* surface_ = nullptr;
};

}  // namespace tessaron

#endif  // TESSARON_CONSOLE_SCREEN_H_
