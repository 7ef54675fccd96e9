// The first two prosody passes: the normalised text cut into words and marks, each with
// a two-character class from the key table, then a three-digit prosody code for each from
// the classes of its neighbours.
#ifndef TESSARON_FRONTEND_PROSODY_H_
#define TESSARON_FRONTEND_PROSODY_H_

#include <string>
#include <string_view>
#include <vector>

#include "frontend/tables.h"

namespace tessaron::frontend {

// Lines "[cl]text": "[--]" first and after every "!", "." or "?"; a mark's class is the
// mark twice (",,"), "..." and longer runs of dots give the class ".-"; a word's class
// comes from `keys` (sorted by word), "XX" when it is not there.
std::vector<std::string> BuildWordList(std::string_view text, const std::vector<TChave>& keys);

// Lines "ddd|text", one per non-empty word-list line. With matching off, or when no
// pattern fits, the code is "555"; a code "?xy" takes as its first digit the last digit
// of the previous code. A code of another length is cut or filled with "5" to three
// characters. The next line's class is that of the first line after it that is not a
// closing bracket.
std::vector<std::string> AssignProsodyCodes(const std::vector<std::string>& word_list,
                                            const std::vector<TProsodia>& patterns, bool matching);

}  // namespace tessaron::frontend

#endif  // TESSARON_FRONTEND_PROSODY_H_
