#include "synth/text_prep.h"

#include "base/cp1252.h"
#include "synth/letter_classes.h"

namespace tessaron {
namespace {

using letters::IsAccentMark;
using letters::IsLetter;
using letters::IsVowel;
using letters::IsWordChar;
using letters::Lower;

// What each character from 128 to 255 is read as, eight to a row; nullptr when it has no
// reading. The text is cp1252: an accented vowel becomes the plain vowel and its mark,
// c cedilla "ss", n tilde "nh", u dieresis (a u that is said, as in lingüiça) u", and the other
// letters their nearest plain letters. The typographic marks never reach this table (PlainMarks has
// made them plain), and signs such as the euro or the bullet have no reading: speech routing says
// them by name.
// clang-format off
constexpr const char* kHighReadings[128] = {
    nullptr, nullptr, nullptr, "f", nullptr, nullptr, nullptr, nullptr,  // 128
    nullptr, nullptr, "s", nullptr, "oe", nullptr, "z", nullptr,  // 136
    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,  // 144
    nullptr, nullptr, "s", nullptr, "oe", nullptr, "z", "i",  // 152
    nullptr, "!", nullptr, nullptr, nullptr, nullptr, nullptr, "\xA7",  // 160
    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,  // 168
    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,  // 176
    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, "?",  // 184
    "a`", "a'", "a^", "a~", "a~", "a", "ae", "ss",  // 192
    "e`", "e'", "e^", "e\"", "i`", "i'", "i^", "i\"",  // 200
    nullptr, "nh", "o`", "o'", "o^", "o~", "o`", "x",  // 208
    "0", "u`", "u'", "u^", "u\"", nullptr, nullptr, nullptr,  // 216
    "a`", "a'", "a^", "a~", "a~", "a", "ae", "ss",  // 224
    "e`", "e'", "e^", "e\"", "i`", "i'", "i^", "i\"",  // 232
    nullptr, "nh", "o`", "o'", "o^", "o~", "o`", "x",  // 240
    "0", "u`", "u'", "u^", "u\"", nullptr, nullptr, "i",  // 248
};
// clang-format on

const char* Transliteration(unsigned char c) { return c >= 128 ? kHighReadings[c - 128] : nullptr; }

}  // namespace

std::string PrepareText(std::string_view input) {
  std::string text = PlainMarks(input);
  std::string out;
  out.reserve(text.size() + text.size() / 2);
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    bool letter_before = i > 0 && IsLetter(text[i - 1]);
    bool letter_after = i + 1 < text.size() && IsLetter(text[i + 1]);
    // Replaced in place: the next position sees the u or i as a letter.
    if ((c == 'w' || c == 'W') && (letter_before || letter_after)) {
      text[i] = c = 'u';
    } else if ((c == 'y' || c == 'Y') && (letter_before || letter_after)) {
      text[i] = c = 'i';
    }
    if (c == '\'' && i > 0 && (text[i - 1] == 'd' || text[i - 1] == 'D')) continue;
    unsigned char u = static_cast<unsigned char>(c);
    const char* piece = nullptr;
    char single[2] = {c, '\0'};
    if (u < 32) continue;  // control characters are not spoken
    if (u <= 127) {
      piece = single;
    } else {
      piece = Transliteration(u);
    }
    if (piece == nullptr || piece[0] == '\0') {
      out += " \x01 ";
    } else {
      out += piece;
    }
  }
  return out;
}

bool NextWord(std::string_view text, size_t* pos, Word* word) {
  size_t p = *pos;
  while (p < text.size() && text[p] == ' ') ++p;
  if (p >= text.size()) {
    *pos = p;
    return false;
  }
  word->text.clear();
  word->vowels = 0;
  word->accent = false;
  if (!IsLetter(text[p])) {
    word->text.assign(1, text[p]);
    *pos = p + 1;
    return true;
  }
  while (p < text.size() && IsWordChar(text[p])) {
    char c = Lower(text[p++]);
    // Letters past the buffer are read and dropped, so the word is cut, not split.
    if (word->text.size() >= kWordMax) continue;
    if (IsVowel(c)) ++word->vowels;
    if (IsAccentMark(c) && c != '"') word->accent = true;
    word->text += c;
  }
  *pos = p;
  return true;
}

}  // namespace tessaron
