// Finding the stressed vowel of a written Portuguese word by the orthographic rules.
#ifndef TESSARON_SYNTH_STRESSED_VOWEL_H_
#define TESSARON_SYNTH_STRESSED_VOWEL_H_

#include <string>

namespace tessaron {

// Writes the stressed vowel of word (lower-case letters) in upper case. Nothing is marked
// when the word carried an accent mark (its rules carry the stress), or when it has fewer
// than two vowels, unless it has one vowel and ends in l.
void MarkStress(std::string* word, int vowels, bool accent);

}  // namespace tessaron

#endif  // TESSARON_SYNTH_STRESSED_VOWEL_H_
