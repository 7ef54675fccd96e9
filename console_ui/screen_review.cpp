/*
 * A Review object holds a second cursor (row_, column_) that starts at the console cursor. Run
 * repeats one cycle per key: it moves the console cursor to the review position, shows that row on
 * Braille, reads a key, dispatches it through Handle or HandleByte, then clamps the position with
 * KeepInside. Ranges are read by review::ReadRange, and each command decides whether the review
 * position follows the reading. The search text is kept in the current WidgetState, so it survives
 * from one review to the next, and ReviewScreen wraps the loop in its buzzes and puts the cursor
 * back at the end.
 */
#include "console_ui/screen_review.h"

#include <algorithm>
#include <string>

#include "base/text.h"
#include "braille_display/focus.h"
#include "console/console.h"
#include "console_ui/review_reader.h"
#include "console_ui/speech_mode.h"
#include "console_ui/widget_keys.h"
#include "console_ui/widget_state.h"
#include "speech/routing.h"
#include "speech/speech_control.h"

namespace tessaron {
namespace {

using review::AfterLastNonBlank;
using review::CharAt;

// Kept in WidgetState rather than in Review, so it outlives each Review object.
std::string& SearchText() { return Widgets().search_text(); }

bool IsAsciiLetter(unsigned char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// The sounds of a key the review does not know.
void InvalidKey() {
  PlayBuzz();
  PlayClick();
  PlayBuzz();
}

class Review {
 public:
  Review() : row_(WhereY()), column_(WhereX()) {}

  void Run() {
    for (;;) {
      GotoXY(column_, row_);
      ShowOnBraille();
      WidgetKey k = ReadWidgetKey();
      if (k.Is(key::kEsc)) return;
      Handle(k);
      KeepInside();
    }
  }

 private:
  void KeepInside() {
    if (column_ < 1) Correct(&column_, 1);
    // Column kScreenColumns + 1 is allowed as the spot just past the last cell; any further column
    // comes back to the last one (Right at 80 goes to 81, and again to 80 with a buzz).
    if (column_ > kScreenColumns + 1) Correct(&column_, kScreenColumns);
    if (row_ < 1) Correct(&row_, 1);
    if (row_ > kScreenRows) Correct(&row_, kScreenRows);
  }
  static void Correct(int* value, int to) {
    *value = to;
    PlayBuzz();  // also throws away the keys typed ahead
  }

  // The reviewed row on the Braille display, as far as its text or the review cursor goes.
  void ShowOnBraille() {
    std::string line;
    // The row runs up to its last non-blank, stretched out to the review column so that the cursor
    // cell can be shown on blanks; e.g. row "abc" with column 10 gives max(4, 10) - 1 = 9 cells.
    const int length = std::max(AfterLastNonBlank(row_), std::min(column_, kScreenColumns + 1)) - 1;
    for (int c = 1; c <= length; ++c) line += static_cast<char>(CharAt(c, row_));
    braille_.Show(line, std::clamp(column_, 1, kScreenColumns + 1));
  }

  void ReadRow() { ReadRange(row_, 1, row_, kScreenColumns, true); }
  // Reads a range; `restore` puts the review position back afterwards.
  void ReadRange(int first_row, int first_column, int last_row, int last_column, bool restore) {
    // Works on copies, so the position where the reading stopped is taken only when restore is
    // false.
    int row = row_, column = column_;
    review::ReadRange(first_row, first_column, last_row, last_column, &row, &column);
    if (!restore) {
      row_ = row;
      column_ = column;
    }
  }

  void Handle(const WidgetKey& k) {
    if (!k.extended) return HandleByte(k.code);
    switch (k.code) {
      case key::kRight:
        // Says the character being left, then moves one to the right.
        SpeakLetter(CharAt(column_, row_));
        ++column_;
        break;
      case key::kLeft:
        MoveLeft();
        break;
      case key::kHome:
        column_ = 1;
        break;
      case key::kEnd:
        column_ = AfterLastNonBlank(row_);
        break;
      case key::kDown:
        column_ = 1;
        PlayClick();
        if (++row_ > kScreenRows) {
          PlayBuzz();
          row_ = kScreenRows;
        } else {
          ReadRow();
        }
        break;
      case key::kUp:
        column_ = 1;
        if (--row_ < 1) {
          PlayBuzz();
          row_ = 1;
        } else {
          ReadRow();
        }
        break;
      case key::kPageUp:
      case key::kPageDown:
        row_ = k.code == key::kPageUp ? 1 : kScreenRows;
        column_ = 1;
        ReadRow();
        break;
      case key::kCtrlPageUp:
      case key::kCtrlPageDown:
        ToLetter(k.code == key::kCtrlPageUp);
        break;
      case key::kF1:
        // With external speech and a key already waiting, this F1 reads nothing and the column
        // stays where it is.
        if (!(KeyPressed() && ExternalSpeechInUse())) {
          review::ReadNextWord(&column_, row_, kScreenColumns);
        }
        // A word that reaches the last column leaves the position just after the row's last
        // non-blank, with a click; e.g. "7890" ending at column 80 leaves column 81.
        if (column_ >= kScreenColumns) {
          PlayClick();
          column_ = AfterLastNonBlank(row_);
        }
        break;
      case key::kCtrlRight:
        NextWord();
        break;
      case key::kCtrlLeft:
        PreviousWord();
        break;
      case key::kCtrlF1: {
        review::Field f = review::FieldAt(column_, row_);
        ReadRange(row_, f.first, row_, f.last, true);
        break;
      }
      case key::kF5:
        if (AskSearchText()) Search();
        break;
      case key::kCtrlF5:
        Search();
        break;
      case key::kF6:
        GoTo();
        break;
      case kBrailleRouteKey:
        // A routing key of the Braille display: the review cursor goes to the cell's
        // character and says it.
        if (const int column = braille_.TakeRoute(); column != 0) {
          column_ = column;
          SpeakLetter(CharAt(column_, row_));
        }
        break;
      default:
        InvalidKey();
    }
  }

  void HandleByte(unsigned char b) {
    switch (b) {
      case key::kBackspace:
        MoveLeft();
        return;
      case key::kEnter:
        ++row_;
        column_ = 1;
        PlayClick();
        return;
      case ' ':
        ReadRow();
        return;
      case key::kTab: {
        // last + 2 steps over the field and the one cell after it; e.g. "Nome:" gives field 1..4
        // and column 6.
        const int next = review::FieldAt(column_, row_).last + 2;
        if (next > kScreenColumns) {
          column_ = AfterLastNonBlank(row_);
        } else {
          column_ = next;
          PlayClick();
        }
        return;
      }
      // Both keys speak the row, then the column.
      case 11:  // Ctrl+K
      case 12:  // Ctrl+L
        SpeakText(std::to_string(row_) + " " + std::to_string(column_));
        return;
      case 3:  // Ctrl+C
        CopyScreen();
        return;
    }
    // A letter command takes two keys; the second one is used up even when it does not match.
    const unsigned char first = AsciiUpper(b);
    if (first == 'F' || first == 'I' || first == 'L' || first == 'T') {
      WidgetKey second = ReadWidgetKey();
      const unsigned char what = second.extended ? 0 : AsciiUpper(second.code);
      if (what == 'C' || what == 'L' || what == 'T') return ReadNamedRange(first, what);
    }
    InvalidKey();
  }

  void MoveLeft() {
    if (column_ > 1) {
      SpeakLetter(CharAt(column_ - 1, row_));
    } else {
      PlayBuzz();
    }
    // This also happens at column 1; KeepInside then brings 0 back to 1 with a second buzz.
    --column_;
  }

  // Ctrl+Page Up / Down: the first or last ASCII letter of the screen.
  void ToLetter(bool first) {
    for (int i = 0; i < kScreenRows * kScreenColumns; ++i) {
      // n runs forward or backward over row-major cell numbers; e.g. with 80 columns, n = 85 is
      // row 2, column 6.
      const int n = first ? i : kScreenRows * kScreenColumns - 1 - i;
      const int row = n / kScreenColumns + 1, column = n % kScreenColumns + 1;
      if (IsAsciiLetter(CharAt(column, row))) {
        row_ = row;
        column_ = column;
        ReadRow();
        return;
      }
    }
    PlayBuzz();
  }

  void NextWord() {
    while (column_ <= kScreenColumns && !IsBlank(CharAt(column_, row_))) ++column_;
    while (column_ <= kScreenColumns && IsBlank(CharAt(column_, row_))) ++column_;
    // Running off the row buzzes and puts the position after the row's last non-blank.
    if (column_ > kScreenColumns) {
      PlayBuzz();
      column_ = AfterLastNonBlank(row_);
    } else {
      PlayClick();
    }
  }

  void PreviousWord() {
    // One step back first, so a position at the start of a word moves to the word before it.
    --column_;
    while (column_ >= 1 && IsBlank(CharAt(column_, row_))) --column_;
    while (column_ >= 1 && !IsBlank(CharAt(column_, row_))) --column_;
    if (column_ < 1) {
      // Passed column 1: no blank before the word, or no word at all.
      PlayBuzz();
      column_ = 1;
    } else {
      // column_ is on the blank before the word; this puts it on the word's first letter. E.g.
      // from "g" at column 10 of "abc  def ghi" the position reaches column 6.
      ++column_;
      PlayClick();
    }
  }

  // First letter: I from the beginning, F to the end, T or L all; second: T the screen,
  // L the row, C the field.
  void ReadNamedRange(unsigned char first, unsigned char what) {
    if (what == 'T') {
      // Screen ranges move the review position to where the reading stopped.
      if (first == 'I') return ReadRange(1, 1, row_, column_ - 1, false);
      if (first == 'F') return ReadRange(row_, column_, kScreenRows, kScreenColumns, false);
      return ReadRange(1, 1, kScreenRows, kScreenColumns, false);
    }
    int from = 1, to = kScreenColumns;
    if (what == 'C') {
      review::Field f = review::FieldAt(column_, row_);
      from = f.first;
      to = f.last;
    }
    // Ic takes in the review column but Il stops before it; e.g. on row 3, ic at column 7 reads
    // "abc  de" and IL at column 6 reads "abc  ".
    if (first == 'I') to = what == 'C' ? column_ : column_ - 1;
    if (first == 'F') from = column_;
    // Row and field ranges always put the review position back.
    ReadRange(row_, from, row_, to, true);
  }

  bool AskSearchText() {
    SpeakText("Qual texto");
    std::string& text = SearchText();
    text.clear();
    for (;;) {
      WidgetKey k = ReadWidgetKey();
      if (k.extended) continue;
      // The text was cleared above, so Esc leaves it empty.
      if (k.code == key::kEsc) return false;
      if (k.code == key::kEnter) return true;
      if (k.code == key::kBackspace) {
        if (text.empty()) continue;
        const unsigned char removed = static_cast<unsigned char>(text.back());
        text.pop_back();
        PlaySoundFile("_DEL");
        SpeakLetter(removed);
        continue;
      }
      text += static_cast<char>(k.code);
      SpeakLetter(k.code);
    }
  }

  // Looks for the search text after the review position, down to the last row.
  void Search() {
    const std::string& text = SearchText();
    if (!text.empty()) {
      for (int row = row_; row <= kScreenRows; ++row) {
        std::string line;
        for (int c = 1; c <= kScreenColumns; ++c) line += static_cast<char>(CharAt(c, row));
        // Index column_ is one past the 1-based review column, so a match at the review position
        // itself is not found again; e.g. "fi" at column 73 is skipped and the next one comes from
        // a later row.
        const size_t from =
            row == row_ ? static_cast<size_t>(std::min(column_, kScreenColumns)) : 0;
        const size_t at = line.find(text, from);
        if (at != std::string::npos) {
          row_ = row;
          column_ = static_cast<int>(at) + 1;
          PlayClick();
          return;
        }
      }
    }
    // Two buzzes both for an empty text and when nothing is found.
    PlayBuzz();
    PlayBuzz();
  }

  void GoTo() {
    SpeakText("Entre linha e coluna");
    int digits[4];
    // Exactly four digits: two for the row, then two for the column. A non-digit gives up and
    // leaves the position as it was. KeepInside corrects values off the screen, e.g. 0099 ends at
    // row 1, column 80.
    for (int& d : digits) {
      unsigned char b = ReadKey();
      if (b < '0' || b > '9') {
        PlayBuzz();
        PlayBuzz();
        return;
      }
      SpeakLetter(b);
      d = b - '0';
    }
    row_ = digits[0] * 10 + digits[1];
    column_ = digits[2] * 10 + digits[3];
  }

  void CopyScreen() {
    std::string text;
    // Each row is its cells followed by "\r\n".
    text.reserve(kScreenRows * (kScreenColumns + 2));
    for (int row = 1; row <= kScreenRows; ++row) {
      for (int c = 1; c <= kScreenColumns; ++c) text += static_cast<char>(CharAt(c, row));
      text += "\r\n";
    }
    PutClipboardText(text);
  }

  int row_, column_;
  BrailleFocus braille_{true};
};

}  // namespace

// Both give access to the one text in the current WidgetState.
const std::string& ReviewSearchText() { return SearchText(); }
void SetReviewSearchText(const std::string& text) { SearchText() = text; }

// One buzz on entry and two on leaving; Run moves the console cursor, so it is put back at the
// end.
void ReviewScreen() {
  PlayBuzz();
  const int entry_x = WhereX(), entry_y = WhereY();
  Review().Run();
  PlayBuzz();
  PlayBuzz();
  GotoXY(entry_x, entry_y);
}

}  // namespace tessaron
