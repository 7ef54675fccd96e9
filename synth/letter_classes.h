// The letter classes the letter-to-phoneme translation works with. Only ASCII letters
// belong to them: accented letters have already become a plain letter and a mark.
#ifndef TESSARON_SYNTH_LETTER_CLASSES_H_
#define TESSARON_SYNTH_LETTER_CLASSES_H_

namespace tessaron::letters {

inline char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; }
inline char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; }

inline bool IsUpperVowel(char c) {
  return c == 'A' || c == 'E' || c == 'I' || c == 'O' || c == 'U';
}
inline bool IsVowel(char c) { return IsUpperVowel(Upper(c)); }
inline bool IsConsonant(char c) {
  char u = Upper(c);
  return u >= 'A' && u <= 'Z' && !IsUpperVowel(u);
}
inline bool IsLetter(char c) { return IsVowel(c) || IsConsonant(c); }
// Diacritics written after their vowel: acute ', grave `, circumflex ^, tilde ~,
// dieresis ".
inline bool IsAccentMark(char c) {
  return c == '"' || c == '\'' || c == '^' || c == '`' || c == '~';
}
inline bool IsWordChar(char c) { return IsLetter(c) || IsAccentMark(c); }
inline bool IsSpellableSign(char c) {
  return c == ' ' || c == '!' || c == ',' || c == '.' || c == ':' || c == ';' || c == '?';
}

}  // namespace tessaron::letters

#endif  // TESSARON_SYNTH_LETTER_CLASSES_H_
