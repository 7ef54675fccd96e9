/*
 * Holds a blank-padded text of fixed length L with a 1-based cursor, and keeps L the same through
 * every edit. Insert drops the last character, Delete appends a blank, and Replace goes through
 * Assign, which cuts and pads. The word moves and token reads step with At, which returns a blank
 * outside 1..L, so their loops stop at both edges. IsLetter counts every byte from 128 up as a
 * letter, so cp1252 accented characters join words.
 */
#include "console_ui/edit_field.h"

#include <algorithm>

#include "base/text.h"

namespace tessaron {

EditField::EditField(std::string_view text, int length) {
  length = std::clamp(length, 0, kMaxFieldLength);
  text_.assign(text.substr(0, static_cast<size_t>(length)));
  text_.resize(static_cast<size_t>(length), ' ');
}

// AfterLastNonBlank minus 1 is the count of characters to keep: "ab  " gives 3, so "ab" is
// returned; a blank field gives 1, so the result is "".
std::string EditField::Trimmed() const { return text_.substr(0, AfterLastNonBlank() - 1); }

void EditField::set_cursor(int position) { cursor_ = std::clamp(position, 1, length() + 1); }

unsigned char EditField::At(int position) const {
  if (position < 1 || position > length()) return ' ';
  return static_cast<unsigned char>(text_[position - 1]);
}

int EditField::AfterLastNonBlank() const {
  const size_t last = text_.find_last_not_of(' ');
  // The index is 0-based: adding 1 gives the 1-based position and adding 1 more gives the one
  // after it, so for "ab " the last index is 1 and the result is 3.
  return last == std::string::npos ? 1 : static_cast<int>(last) + 2;
}

bool EditField::AnyNonBlankFrom(int position) const {
  return position <= length() && AfterLastNonBlank() > position;
}

bool EditField::Insert(unsigned char c) {
  if (cursor_ > length()) return false;
  text_.insert(text_.begin() + (cursor_ - 1), static_cast<char>(c));
  // Removing the last character keeps the length at L; whatever stood at position L is lost.
  text_.pop_back();
  ++cursor_;
  return true;
}

bool EditField::Delete(unsigned char* removed) {
  if (cursor_ > length()) return false;
  *removed = At(cursor_);
  text_.erase(text_.begin() + (cursor_ - 1));
  text_.push_back(' ');
  return true;
}

void EditField::Assign(std::string_view text) {
  const size_t length = text_.size();
  text_.assign(text.substr(0, length));
  text_.resize(length, ' ');
}

void EditField::BlankFrom(int position) {
  if (position <= length())
    std::fill(text_.begin() + (std::max(position, 1) - 1), text_.end(), ' ');
}

void EditField::Replace(int from, int to, std::string_view piece) {
  from = std::clamp(from, 1, length() + 1);
  to = std::clamp(to, from, length() + 1);
  std::string joined = text_.substr(0, from - 1);
  joined.append(piece);
  // The kept tail starts at 0-based index to - 1. For L = 5 and "abcde", Replace(2, 4, "XYZ")
  // joins "a" + "XYZ" + "de", and Assign cuts this to "aXYZd".
  joined.append(text_, to - 1);
  Assign(joined);
}

bool EditField::IsLetter(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c >= 128;
}

bool EditField::NextWord() {
  const int end = length();
  int p = cursor_;
  // The cursor leaves the run it stands on: a digit run ends at a non-digit and any other run at a
  // non-letter, so a sign is left after a single step.
  if (At(p) != ' ') {
    const bool digits = IsDigit(At(p));
    do {
      ++p;
    } while (p <= end && (digits ? IsDigit(At(p)) : IsLetter(At(p))));
  }
  while (p <= end && At(p) == ' ') ++p;
  if (p > end) {
    cursor_ = AfterLastNonBlank();
    return false;
  }
  cursor_ = p;
  return true;
}

bool EditField::PreviousWord() {
  int p = cursor_ - 1;
  while (p >= 1 && At(p) == ' ') --p;
  // From the character reached, back over the run of its kind (a sign just before a word is
  // crossed with it).
  const bool digits = IsDigit(At(p));
  do {
    --p;
  } while (p >= 1 && (digits ? IsDigit(At(p)) : IsLetter(At(p))));
  // From cursor 1, p steps from 0 to -1, so the cursor stays at 1 and the result is false. A run
  // that reaches the start stops at p = 0 and still returns true with the cursor at 1.
  if (p + 1 < 1) {
    cursor_ = 1;
    return false;
  }
  cursor_ = p + 1;
  return true;
}

bool EditField::NextToken(std::string* token) {
  int p = cursor_;
  while (p <= length() && At(p) == ' ') ++p;
  if (p > length()) return false;
  token->assign(1, static_cast<char>(At(p)));
  const unsigned char c = At(p++);
  // '-' takes the digits that follow it, as a negative number; every other sign is a token of one
  // character.
  if (IsDigit(c) || c == '-') {
    while (p <= length() && IsDigit(At(p))) token->push_back(static_cast<char>(At(p++)));
  } else if (IsLetter(c)) {
    while (p <= length() && IsLetter(At(p))) token->push_back(static_cast<char>(At(p++)));
  }
  cursor_ = p;
  return true;
}

std::string EditField::WordAtCursor() const {
  // With the cursor on a blank or at L + 1, the character before it is used, so a word that was
  // just typed still counts.
  int s = At(cursor_) != ' ' ? cursor_ : cursor_ - 1;
  if (s < 1 || At(s) == ' ') return "";
  int a = s, b = s;
  while (a > 1 && At(a - 1) != ' ') --a;
  while (b < length() && At(b + 1) != ' ') ++b;
  std::string word = text_.substr(a - 1, b - a + 1);
  // For example "(word." becomes "word", and a run made only of these signs gives "".
  static constexpr std::string_view kSigns = "\"(*-.<=>[_{";
  const size_t from = word.find_first_not_of(kSigns);
  if (from == std::string::npos) return "";
  const size_t to = word.find_last_not_of(kSigns);
  return word.substr(from, to - from + 1);
}

}  // namespace tessaron
