// The text of the line editor without any sound or screen: a field of exactly L characters
// (blanks at the end are not part of the result) with a cursor 1..L + 1, and the rules for
// inserting, deleting and moving by words. Positions count from 1.
#ifndef TESSARON_CONSOLE_UI_EDIT_FIELD_H_
#define TESSARON_CONSOLE_UI_EDIT_FIELD_H_

#include <string>
#include <string_view>

namespace tessaron {

inline constexpr int kMaxFieldLength = 2048;

class EditField {
 public:
  // The text cut to `length` (0 to kMaxFieldLength) and filled with blanks.
  EditField(std::string_view text, int length);

  int length() const { return static_cast<int>(text_.size()); }
  const std::string& text() const { return text_; }
  // The text without its trailing blanks.
  std::string Trimmed() const;
  int cursor() const { return cursor_; }
  void set_cursor(int position);  // kept within 1..L + 1

  // The character at a position; a blank outside 1..L.
  unsigned char At(int position) const;
  // The column after the last non-blank (1 for a blank field).
  int AfterLastNonBlank() const;
  bool AnyNonBlankFrom(int position) const;

  // Inserts at the cursor (the last character falls off) and moves right; false past L.
  bool Insert(unsigned char c);
  // Removes the character at the cursor (a blank enters at L); false at L + 1.
  bool Delete(unsigned char* removed);
  // Replaces the field, keeping its length.
  void Assign(std::string_view text);
  // Blanks from the position to the end.
  void BlankFrom(int position);
  // Puts `piece` in place of positions [from, to) and cuts the result to L.
  void Replace(int from, int to, std::string_view piece);

  // Word moves; false (with the cursor at the limit) when there is no further word.
  bool NextWord();
  bool PreviousWord();
  // The next word, number or sign after the cursor, skipping blanks; the cursor moves past
  // it. False, with the cursor unchanged, when only blanks follow.
  bool NextToken(std::string* token);
  // The run of non-blanks that holds the cursor or ends just before it, with the signs
  // " ( * - . < = > [ _ { taken off both ends.
  std::string WordAtCursor() const;

  static bool IsLetter(unsigned char c);

 private:
  std::string text_;
  int cursor_ = 1;
};

}  // namespace tessaron

#endif  // TESSARON_CONSOLE_UI_EDIT_FIELD_H_
