// The character classes of phoneme text as the concatenator reads it. They differ from the
// letter classes of the letter-to-phoneme rules (synth/letter_classes.h): w and y are
// semivowels that count as vowels, h is no consonant, and only A E I O U mark stress.
#ifndef TESSARON_SYNTH_PHONEME_CLASSES_H_
#define TESSARON_SYNTH_PHONEME_CLASSES_H_

#include <string_view>

namespace tessaron::phonemes {

inline bool IsIn(std::string_view set, char c) {
  return c != '\0' && set.find(c) != std::string_view::npos;
}
inline bool IsVowel(char c) { return IsIn("AEIOUaeiouwy", c); }
inline bool IsConsonant(char c) { return IsIn("bcdfgjklmnpqrstvxz", c); }
inline bool IsSemivowel(char c) { return c == 'w' || c == 'y'; }
inline bool IsStressedVowel(char c) { return IsIn("AEIOU", c); }

}  // namespace tessaron::phonemes

#endif  // TESSARON_SYNTH_PHONEME_CLASSES_H_
