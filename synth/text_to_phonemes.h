// Portuguese letter-to-phoneme translation.
//
// Phoneme text, per word: "[" then the unit of each letter group separated by "/", then
// "]". A unit is the output of the rule that matched, or " /_" and the upper-case letter
// (a recording of that letter) when none did. Words without vowels are spelled: each
// character c gives "[ /_c]". The stressed vowel is the one upper-case vowel of a word.
#ifndef TESSARON_SYNTH_TEXT_TO_PHONEMES_H_
#define TESSARON_SYNTH_TEXT_TO_PHONEMES_H_

#include <string>
#include <string_view>

#include "synth/exceptions.h"
#include "synth/rules.h"

namespace tessaron {

// Translation over given tables; pure.
std::string TextToPhonemes(std::string_view text, const RuleSet& rules,
                           const ExceptionTable& exceptions);

// Translation with the program's open synthesizer data.
std::string TextToPhonemes(std::string_view text);

// The steps, for tests and tools.
// The exceptions lookup: a word ending in s or m that is not found is tried again without
// those letters, which are put back after the replacement (casas finds casa).
std::string ApplyExceptions(std::string word, const ExceptionTable& exceptions);
// Rule translation of one stress-marked word, "[...]".
std::string TranslateWord(std::string_view word, const RuleSet& rules);

}  // namespace tessaron

#endif  // TESSARON_SYNTH_TEXT_TO_PHONEMES_H_
