// Where a Portuguese word is stressed, from its spelling.
#ifndef TESSARON_FRONTEND_STRESS_H_
#define TESSARON_FRONTEND_STRESS_H_

#include <string_view>

namespace tessaron::frontend {

// Words spoken without stress of their own: at most two letters, and POR, DAS, DOS, COM,
// NÃO, SIM. `upper_word` is in upper case.
bool IsUnstressedWord(std::string_view upper_word);

// The 1-based position of the stressed letter, 0 for a word without vowels. The last
// accented vowel wins; otherwise the ending decides (paroxytones by default, oxytones for
// words ending in r, l, z, i, u, im, om, um and the like). Any letter case.
int StressedPosition(std::string_view word);

}  // namespace tessaron::frontend

#endif  // TESSARON_FRONTEND_STRESS_H_
