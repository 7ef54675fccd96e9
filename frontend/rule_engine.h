// Letter-to-sound rules applied to one word: at each letter the first rule of that
// letter's list whose match and contexts fit gives the phonemes and how far to move.
#ifndef TESSARON_FRONTEND_RULE_ENGINE_H_
#define TESSARON_FRONTEND_RULE_ENGINE_H_

#include <string>
#include <string_view>
#include <vector>

#include "frontend/tables.h"

namespace tessaron::frontend {

// Whether `rule` fits `word` (upper case) at the 0-based `pos`.
bool RuleFits(const Rule& rule, std::string_view word, size_t pos);

// Appends the word's phonemes to *lines, one a line, then the empty line that ends the
// word. The first phoneme produced at or after the 1-based `stress` position carries ">";
// a stress below 1 marks nothing. A letter no rule fits yields nothing. Phoneme names
// never come out empty (an "&" at either end of a result adds no empty line).
void ApplyRules(std::string_view word, int stress, const Tables& tables,
                std::vector<std::string>* lines);

}  // namespace tessaron::frontend

#endif  // TESSARON_FRONTEND_RULE_ENGINE_H_
