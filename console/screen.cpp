/*
 * Keeps the screen's character and attribute planes with a write cursor and tells the attached
 * surface, if any, what changed. Write gathers the cells it touches on the cursor row into one
 * span and draws it when the row changes or the write ends. Scrolling shifts the planes up one row
 * and reports ScrolledUp. GotoXY, CharAt and AttrAt take 1-based coordinates, while the cursor is
 * 0-based inside. Reset detaches the surface.
 */
#include "console/screen.h"

#include <algorithm>
#include <cstring>

namespace tessaron {

void Screen::Reset(uint8_t attr) {
  attr_ = attr;
  column_ = row_ = 0;
  colors_fixed_ = false;
  surface_ = nullptr;
  Blank();
}

void Screen::Blank() { BlankCells(0, kScreenCells); }

void Screen::BlankCells(int first, int count) {
  std::memset(planes_.chars + first, ' ', count);
  std::memset(planes_.attrs + first, attr_, count);
}

// An empty span (to <= from) or no surface draws nothing.
void Screen::DrawSpan(int from, int to, int row) {
  if (to > from && surface_) surface_->DrawSpan(row, from, to);
}

// [*left, *right) is the part of the cursor row still to be drawn by the running write.
void Screen::NewLine(int* left, int* right) {
  DrawSpan(*left, *right, row_);
  *left = *right = 0;
  if (++row_ < kScreenRows) return;
  row_ = kScreenRows - 1;
  // Every row but the first moves up one row, and the freed bottom row is blanked with the current
  // attribute.
  constexpr int kMoved = (kScreenRows - 1) * kScreenColumns;
  std::memmove(planes_.chars, planes_.chars + kScreenColumns, kMoved);
  std::memmove(planes_.attrs, planes_.attrs + kScreenColumns, kMoved);
  BlankCells(kMoved, kScreenColumns);
  if (surface_) surface_->ScrolledUp();
}

void Screen::Write(const char* bytes, size_t count) {
  int left = column_;
  int right = column_;
  for (size_t i = 0; i < count; ++i) {
    unsigned char b = static_cast<unsigned char>(bytes[i]);
    if (b >= 32) {
      // After the last cell of a row the column rests at kScreenColumns, and the wrap waits for
      // the next printable byte, so a full row alone never scrolls.
      if (column_ == kScreenColumns) {
        column_ = 0;
        NewLine(&left, &right);
      }
      int cell = column_ + row_ * kScreenColumns;
      planes_.chars[cell] = b;
      planes_.attrs[cell] = attr_;
      // Text written after a carriage return starts left of where the write began; the
      // span must reach back to it or those cells would stay stale on the surface.
      left = std::min(left, column_);
      ++column_;
      right = std::max(right, column_);
    } else if (b == 7) {
      if (surface_) surface_->Beep();
    } else if (b == 8) {
      // At column 0 backspace does nothing; otherwise it blanks the cell it steps back onto and
      // widens the span to cover it.
      if (column_ > 0) {
        --column_;
        BlankCells(column_ + row_ * kScreenColumns, 1);
        left = std::min(left, column_);
        right = std::max(right, column_ + 1);
      }
    } else if (b == 10) {
      NewLine(&left, &right);
      column_ = 0;
    } else if (b == 13) {
      column_ = 0;
    }
  }
  DrawSpan(left, right, row_);
}

void Screen::GotoXY(int column, int row) {
  // GotoXY(0, 99) puts the cursor in the first column of the last row.
  column_ = std::clamp(column - 1, 0, kScreenColumns - 1);
  row_ = std::clamp(row - 1, 0, kScreenRows - 1);
}

void Screen::ClrScr() {
  Blank();
  column_ = row_ = 0;
  if (surface_) surface_->Redraw();
}

void Screen::ClrEol() {
  // The column equals kScreenColumns after a full row, and then there is nothing to clear.
  if (column_ >= kScreenColumns) return;
  BlankCells(column_ + row_ * kScreenColumns, kScreenColumns - column_);
  DrawSpan(column_, kScreenColumns, row_);
}

void Screen::TextColor(uint8_t color) {
  // The low nibble is the foreground, so attr 0x17 with TextColor(14) gives 0x1E; while
  // colors_fixed_ is set, both setters do nothing.
  if (!colors_fixed_) attr_ = static_cast<uint8_t>((attr_ & 0xF0) | (color & 0x0F));
}

void Screen::TextBackground(uint8_t color) {
  if (!colors_fixed_) attr_ = static_cast<uint8_t>((attr_ & 0x0F) | (color << 4));
}

unsigned char Screen::CharAt(int column, int row) const {
  // Outside the screen reads as 0.
  if (column < 1 || column > kScreenColumns || row < 1 || row > kScreenRows) return 0;
  return planes_.CharAt(column - 1, row - 1);
}

unsigned char Screen::AttrAt(int column, int row) const {
  if (column < 1 || column > kScreenColumns || row < 1 || row > kScreenRows) return 0;
  return planes_.AttrAt(column - 1, row - 1);
}

}  // namespace tessaron
