// How screen review reads the screen: cells (blank outside the screen), the character
// classes, fields, word-by-word reading and ranges. Used by the review's key loop.
#ifndef TESSARON_CONSOLE_UI_REVIEW_READER_H_
#define TESSARON_CONSOLE_UI_REVIEW_READER_H_

namespace tessaron {
namespace review {

// The character and attribute at (column, row); a blank and 0 outside the screen.
unsigned char CharAt(int column, int row);
unsigned char AttrAt(int column, int row);
bool IsWordChar(unsigned char c);
// The column after the row's last non-blank (1 for a blank row).
int AfterLastNonBlank(int row);

// The field (run of one attribute without separators) around (column, row).
struct Field {
  int first, last;  // first > last when the position is itself a separator
};
Field FieldAt(int column, int row);

// Reads the next word from *column on, going no further than column `last`, and moves
// *column past it. Returns false when only blanks were left.
bool ReadNextWord(int* column, int row, int last);

// Reads the range (first_row, first_column) .. (last_row, last_column) and moves the review
// position to where the reading stopped.
void ReadRange(int first_row, int first_column, int last_row, int last_column, int* row,
               int* column);

}  // namespace review
}  // namespace tessaron

#endif  // TESSARON_CONSOLE_UI_REVIEW_READER_H_
