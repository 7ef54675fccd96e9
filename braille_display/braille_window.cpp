/*
 * Computes which part of a line a display shows: the window's start, panning, the position under a
 * routing key, and the padded cells with the cursor cell. A line's length counts the cell after
 * its text while the cursor stands there.
 */
#include "braille_display/braille_window.h"

#include <algorithm>

namespace tessaron {

int LineLength(const BrailleLine& line) {
  return std::max(static_cast<int>(line.text.size()), line.cursor);
}

int FollowCursor(const BrailleLine& line, int width, int start) {
  width = std::max(width, 1);
  const int length = LineLength(line);
  if (line.cursor <= 0) {
    // The last whole window that still begins inside the line.
    const int last = length == 0 ? 0 : (length - 1) / width * width;
    // With 15 cells and width 5, last is 14 / 5 * 5 = 10, so a start of 99 becomes 10.
    return std::clamp(start, 0, std::max(last, 0));
  }
  const int at = line.cursor - 1;  // the cursor's cell in the line, from 0
  if (start >= 0 && at >= start && at < start + width) return start;
  // Otherwise the window holding the cursor: cursor 12 at width 4 is cell 11, so the start is 8.
  return at / width * width;
}

bool PanRight(const BrailleLine& line, int width, int* start) {
  width = std::max(width, 1);
  if (*start + width >= LineLength(line)) return false;
  *start += width;
  return true;
}

bool PanLeft(int width, int* start) {
  if (*start <= 0) return false;
  *start = std::max(0, *start - std::max(width, 1));
  return true;
}

int RoutedPosition(const BrailleLine& line, int start, int cell) {
  const int position = std::max(start, 0) + std::max(cell, 0) + 1;
  // Capped at the place after the last character: text of 11, start 8, cell 30 gives 12.
  return std::min(position, static_cast<int>(line.text.size()) + 1);
}

BrailleCells CellsOf(const BrailleLine& line, int width, int start) {
  width = std::max(width, 1);
  start = std::max(start, 0);
  BrailleCells cells;
  cells.text.assign(static_cast<size_t>(width), ' ');
  for (int i = 0; i < width && start + i < static_cast<int>(line.text.size()); ++i) {
    const unsigned char c = static_cast<unsigned char>(line.text[start + i]);
    if (c >= 32 && c != 127) cells.text[i] = static_cast<char>(c);
  }
  const int cell = line.cursor - start;
  if (line.cursor > 0 && cell >= 1 && cell <= width) cells.cursor_cell = cell;
  return cells;
}

}  // namespace tessaron
