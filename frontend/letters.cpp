/*
 * Classifies and case-folds single Windows-1252 bytes for the front end's word and rule passes.
 * The letter, vowel and consonant tests are set lookups over ASCII ranges plus fixed cp1252 byte
 * lists. Upper case comes from the base cp1252 helper; lower case is mapped here byte by byte.
 */
#include "frontend/letters.h"

#include <cstring>

#include "base/cp1252.h"

namespace tessaron::frontend {
namespace {

// The accented letters, upper then lower case, as cp1252 bytes.
constexpr std::string_view kAccentedLetters =
    "\xC0\xC1\xC2\xC3\xC7\xC9\xCA\xCC\xCD\xD1\xD3\xD4\xD5\xD9\xDA\xDC"
    "\xE0\xE1\xE2\xE3\xE7\xE9\xEA\xEC\xED\xF1\xF3\xF4\xF5\xF9\xFA\xFC";
constexpr std::string_view kAccentedVowels =
    "\xC0\xC1\xC2\xC3\xC9\xCA\xCC\xCD\xD3\xD4\xD5\xD9\xDA\xDC"
    "\xE0\xE1\xE2\xE3\xE9\xEA\xEC\xED\xF3\xF4\xF5\xF9\xFA\xFC";

// The byte is cast back to char so that bytes above 127 compare equal to the literal's bytes.
bool In(std::string_view set, unsigned char c) {
  return set.find(static_cast<char>(c)) != std::string_view::npos;
}

// Adds 32 to ASCII A-Z and to 0xC0-0xDE, leaving 0xD7 alone, so 0xC7 becomes 0xE7. Adds 16 to
// 0x8A, 0x8C and 0x8E. Maps 0x9F to 0xFF.
unsigned char Lower(unsigned char c) {
  if (c >= 'A' && c <= 'Z') return static_cast<unsigned char>(c + 32);
  if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return static_cast<unsigned char>(c + 32);
  if (c == 0x8A || c == 0x8C || c == 0x8E) return static_cast<unsigned char>(c + 16);
  if (c == 0x9F) return 0xFF;
  return c;
}

}  // namespace

// Accepts fewer bytes than Lower folds: 0xC8, for one, is folded but is not a letter here.
bool IsLetter(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || In(kAccentedLetters, c);
}

bool IsVowel(unsigned char c) { return In("AEIOUaeiou", c) || In(kAccentedVowels, c); }

bool IsConsonantLetter(unsigned char c) {
  return In("BCDFGHJKLMNPQRSTVWXYZbcdfghjklmnpqrstvwxyz\xC7\xD1\xE7\xF1", c);
}

std::string UpperText(std::string_view text) { return UpperCp1252(text); }

// The output has the same length as the input.
std::string LowerText(std::string_view text) {
  std::string out(text);
  for (char& ch : out) ch = static_cast<char>(Lower(static_cast<unsigned char>(ch)));
  return out;
}

}  // namespace tessaron::frontend
