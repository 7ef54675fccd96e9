// Character classes of the front end, on Windows-1252 bytes.
#ifndef TESSARON_FRONTEND_LETTERS_H_
#define TESSARON_FRONTEND_LETTERS_H_

#include <string>
#include <string_view>

namespace tessaron::frontend {

// Letters the passes read as part of a word: A-Z, a-z and the accented letters of
// Portuguese, Spanish and French in common use (ÀÁÂÃÇÉÊÌÍÑÓÔÕÙÚÜ and their small forms).
bool IsLetter(unsigned char c);

// Letters that are not vowels: BCDFGHJKLMNPQRSTVWXYZ, their small forms, ÇÑçñ.
bool IsConsonantLetter(unsigned char c);

// Vowels for the rule contexts: AEIOU, aeiou and the accented vowels.
bool IsVowel(unsigned char c);

// Upper and lower case over the cp1252 letters; other bytes unchanged.
std::string UpperText(std::string_view text);
std::string LowerText(std::string_view text);

}  // namespace tessaron::frontend

#endif  // TESSARON_FRONTEND_LETTERS_H_
