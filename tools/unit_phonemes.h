// How a diphone database unit is recorded: the espeak-ng phonemes for a unit name of the
// synthesizer's phoneme alphabet.
//
// The alphabet (the outputs of data/regras.rgr; the unit name is its upper-case form):
//   vowels     a e i o u; e and o are open unless closed by CIRC; a closed is the
//              reduced a; TIL makes the vowel nasal. CIRC and TIL mark the last vowel of
//              the unit, also before a final semivowel ($EYCIRC is the closed e of "lei").
//   semivowels w y
//   consonants b d f g k p t v s z m n l r; c and q are k; x is the sh sound, j the
//              zh sound; rr the strong r, nh and lh the palatal nasal and lateral, tch and
//              dj the affricates; h is silent. A lone l closes a syllable and is spoken u.
//   $NN        the nasal ending used when a nasal vowel has no unit of its own.
// The unit's first vowel is stressed: a unit is recorded once and serves in every mode.
#ifndef TESSARON_TOOLS_UNIT_PHONEMES_H_
#define TESSARON_TOOLS_UNIT_PHONEMES_H_

#include <string>
#include <string_view>
#include <vector>

namespace tessaron {

// The espeak-ng phoneme names for `unit` (a lookup name such as "$KA", "$KECIRC",
// "$AYTIL"), with "'" before the stressed vowel. False, with *why set, for a name outside
// the alphabet or a mark with no vowel to carry it.
bool EspeakPhonemesForUnit(std::string_view unit, std::vector<std::string>* phonemes,
                           std::string* why);

// Whether every letter of a unit's name belongs to the alphabet above, whatever else may
// keep it from being recorded; otherwise *stranger is the first letter that does not.
bool InPhonemeAlphabet(std::string_view unit, char* stranger);

}  // namespace tessaron

#endif  // TESSARON_TOOLS_UNIT_PHONEMES_H_
