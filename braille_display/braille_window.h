// Which part of a line a display of a few cells shows: the window that follows the cursor,
// panning along a line longer than the display, and the text position a routing key names.
// Pure: a line and a width in, positions and cells out. Positions count from 1, cells of
// the window from 0, the window's start from 0 (the first character shown is text[start]).
#ifndef TESSARON_BRAILLE_DISPLAY_BRAILLE_WINDOW_H_
#define TESSARON_BRAILLE_DISPLAY_BRAILLE_WINDOW_H_

#include <string>

namespace tessaron {

// One line for the display: cp1252 text and a cursor on it (1 to text.size() + 1), or 0
// for none.
struct BrailleLine {
  std::string text;
  int cursor = 0;

  bool operator==(const BrailleLine&) const = default;
};

// The cells a line takes: its text, and the cell after it when the cursor stands there.
int LineLength(const BrailleLine& line);

// The window's start for a display `width` cells wide (at least 1): `start` while that
// window shows the cursor, else the window of whole displays (a multiple of the width) that
// holds it; without a cursor, `start` kept inside the line.
int FollowCursor(const BrailleLine& line, int width, int start);

// Moves the window one display to the right or left along the line; false, with `start`
// unchanged, at the line's end or beginning.
bool PanRight(const BrailleLine& line, int width, int* start);
bool PanLeft(int width, int* start);

// The text position under `cell` of the window at `start`: a cell past the line's text
// names the place after its last character, where typing would go on.
int RoutedPosition(const BrailleLine& line, int start, int cell);

struct BrailleCells {
  std::string text;     // exactly the display's width; control characters shown as blanks
  int cursor_cell = 0;  // from 1; 0 when the cursor is outside the window or there is none

  bool operator==(const BrailleCells&) const = default;
};

BrailleCells CellsOf(const BrailleLine& line, int width, int start);

}  // namespace tessaron

#endif  // TESSARON_BRAILLE_DISPLAY_BRAILLE_WINDOW_H_
