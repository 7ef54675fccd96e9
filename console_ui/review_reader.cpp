/*
 * Reads screen text back to the user for review. Cells off the screen read as a blank with
 * attribute 0, so every scan can step past an edge. A field is a run of cells sharing one
 * attribute, broken by separators. ReadRange walks rows and hands each to ReadNextWord, which
 * speaks one word or sign and moves the cursor after it. ReadRange reports through its row and
 * column pointers where reading stopped, so a key press leaves the position at the word it
 * interrupted.
 */
#include "console_ui/review_reader.h"

#include <string>

#include "base/text.h"
#include "console/console.h"
#include "console_ui/speech_mode.h"
#include "speech/routing.h"
#include "speech/speech_control.h"

namespace tessaron {
namespace review {
namespace {

bool Inside(int column, int row) {
  return column >= 1 && column <= kScreenColumns && row >= 1 && row <= kScreenRows;
}

// The line-drawing characters of the DOS code page, and a few signs, end a field.
bool IsSeparator(unsigned char c) {
  return c == '!' || c == ':' || c == '?' || c == '|' || (c >= 176 && c <= 223);
}

bool IsConsonant(unsigned char c) {
  if (c >= 'a' && c <= 'z') c = static_cast<unsigned char>(c - 32);
  // 'Y' counts as a consonant; digits and accented letters do not, so a word holding any of them
  // is spoken.
  return c >= 'B' && c <= 'Z' && c != 'E' && c != 'I' && c != 'O' && c != 'U';
}

// A word of consonants only (an abbreviation) is spelled; anything else is spoken.
void SayWord(const std::string& word) {
  for (unsigned char c : word) {
    if (!IsConsonant(c)) {
      SpeakText(word);
      return;
    }
  }
  SpellText(word);
}

}  // namespace

unsigned char CharAt(int column, int row) {
  return Inside(column, row) ? ReadScreenChar(column, row) : ' ';
}

unsigned char AttrAt(int column, int row) {
  return Inside(column, row) ? ReadScreenAttr(column, row) : 0;
}

bool IsWordChar(unsigned char c) {
  if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) return true;
  // à á â ã ç é ê í ñ ó ô õ ú and their upper-case forms (32 below).
  static constexpr unsigned char kAccented[] = {0xE0, 0xE1, 0xE2, 0xE3, 0xE7, 0xE9, 0xEA,
                                                0xED, 0xF1, 0xF3, 0xF4, 0xF5, 0xFA};
  for (unsigned char a : kAccented) {
    if (c == a || c == a - 32) return true;
  }
  return false;
}

// The column after the row's last non-blank: text ending at 40 gives 41, and a blank row gives 1.
int AfterLastNonBlank(int row) {
  for (int column = kScreenColumns; column >= 1; --column) {
    if (!IsBlank(CharAt(column, row))) return column + 1;
  }
  return 1;
}

Field FieldAt(int column, int row) {
  const unsigned char attr = AttrAt(column, row);
  // Every cell is compared with the attribute of the starting cell; a separator there gives an
  // empty field with first one past last.
  auto in_field = [&](int c) { return AttrAt(c, row) == attr && !IsSeparator(CharAt(c, row)); };
  int first = column;
  while (first >= 1 && in_field(first)) --first;
  int last = column;
  while (last <= kScreenColumns && in_field(last)) ++last;
  // Both scans overshoot by one cell: a run over columns 10 to 20, started at 15, stops at 9 and
  // 21 and gives {10, 20}.
  return Field{first + 1, last - 1};
}

bool ReadNextWord(int* column, int row, int last) {
  while (*column < last && IsBlank(CharAt(*column, row))) ++*column;
  // False when only blanks remain up to last; *column is then left on the last cell checked.
  if (*column > last || IsBlank(CharAt(*column, row))) return false;
  std::string word(1, static_cast<char>(CharAt(*column, row)));
  ++*column;
  while (*column <= last && IsWordChar(CharAt(*column, row))) {
    word += static_cast<char>(CharAt(*column, row));
    ++*column;
  }
  GotoXY(*column, row);
  if (word.size() > 1) {
    SayWord(word);
    return true;
  }
  // A sign: a run of it is said at most three times, and three clicks tell it was longer.
  int run = 1;
  // Only a single-character word reaches this loop, so "-----" is said as "---" with three clicks
  // and the column moves past all five.
  while (*column <= last && CharAt(*column, row) == static_cast<unsigned char>(word[0])) {
    if (++run <= 3) word += word[0];
    ++*column;
  }
  GotoXY(*column, row);
  SpeakText(word);
  if (run > 3) {
    for (int i = 0; i < 3; ++i) PlayClick();
  }
  return true;
}

void ReadRange(int first_row, int first_column, int last_row, int last_column, int* row,
               int* column) {
  // A range that is empty within one row only buzzes and leaves row and column untouched.
  if (first_row == last_row && last_column < first_column) {
    PlayBuzz();
    return;
  }
  const bool external = ExternalSpeechInUse();
  bool stopped = false;
  for (int r = first_row; r <= last_row && !stopped; ++r) {
    const int from = r == first_row ? first_column : 1;
    const int to = r == last_row ? last_column : kScreenColumns;
    *row = r;
    *column = from;
    if (external) {
      // External speech gets the whole row span in one call, blanks included.
      std::string text;
      for (int c = from; c <= to; ++c) text += static_cast<char>(CharAt(c, r));
      if (!text.empty()) SpeakText(text);
      *column = to + 1;
    } else {
      // A key is checked between words, so a press stops reading at the word boundary that *column
      // then holds.
      while (*column <= to && !KeyPressed()) {
        if (!ReadNextWord(column, r, to)) break;
      }
    }
    if (KeyPressed()) {
      stopped = true;
    } else {
      *column = 1;
      PlayClick();
    }
  }
  IsSpeaking();
  // After a full read to the right edge, the column rests just past the last row's text, not
  // beyond the screen.
  if (!stopped && last_column >= kScreenColumns) *column = AfterLastNonBlank(*row);
}

}  // namespace review
}  // namespace tessaron
