// Preparing text for the letter-to-phoneme rules and cutting it into words.
#ifndef TESSARON_SYNTH_TEXT_PREP_H_
#define TESSARON_SYNTH_TEXT_PREP_H_

#include <cstddef>
#include <string>
#include <string_view>

namespace tessaron {

// Longest word the translation handles; the rest of a longer word is dropped.
inline constexpr size_t kWordMax = 255;

// The character code that stands for something that has no spelling.
inline constexpr char kUnspellable = '\x01';

// Text (cp1252) in the form the rules read: typographic marks become the plain ones
// (PlainMarks, base/cp1252.h), a w or y next to a letter becomes u or i, an apostrophe
// after d is dropped, accented letters become a plain lower-case vowel followed by its
// mark (' ` ^ ~ "), c cedilla becomes ss, the other letters of cp1252 their nearest plain
// letters (s, z, oe, i, f), control characters vanish, and characters without a spelling
// become " \x01 ".
std::string PrepareText(std::string_view text);

struct Word {
  std::string text;     // lower-case letters and marks, or one other character
  int vowels = 0;       // vowels read into the word
  bool accent = false;  // a mark other than the dieresis was read
};

// Takes the next word from prepared text at *pos (0-based), skipping blanks. False at the
// end of the text.
bool NextWord(std::string_view prepared, size_t* pos, Word* word);

}  // namespace tessaron

#endif  // TESSARON_SYNTH_TEXT_PREP_H_
