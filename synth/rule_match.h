// Whether a rule applies at a position of a word: its match, then its left and right
// contexts with their class symbols.
//   left:  % start of word   # vowels and marks   ] a or o (with a mark)   _ start, or a
//          vowel (with a mark)   | n, r or s
//   right: % end of word   # vowels and marks   * a consonant but r or l (not consumed)
//          & l, m, n, r or z   + e or i (and a mark)   [ end, or a consonant but h (not
//          consumed)   \ an optional s
// Any other character must equal the upper-cased letter there.
#ifndef TESSARON_SYNTH_RULE_MATCH_H_
#define TESSARON_SYNTH_RULE_MATCH_H_

#include <cstddef>
#include <string_view>

#include "synth/rules.h"

namespace tessaron {

// i is the 0-based position in word.
bool RuleApplies(const Rule& rule, std::string_view word, size_t i);

// The first rule of the chain of word[i]'s upper case that applies, or nullptr.
const Rule* FindRule(const RuleSet& rules, std::string_view word, size_t i);

}  // namespace tessaron

#endif  // TESSARON_SYNTH_RULE_MATCH_H_
