// Phonetic transcription of a coded word list: each word through the exceptions, its
// stress and the letter-to-sound rules; each mark to its named pause; then the liaison of
// a final r or s with a following vowel.
#ifndef TESSARON_FRONTEND_TRANSCRIBE_H_
#define TESSARON_FRONTEND_TRANSCRIBE_H_

#include <string>
#include <string_view>
#include <vector>

#include "frontend/tables.h"

namespace tessaron::frontend {

// The spelling the rules read for an upper-case word: the exception's replacement for it,
// or for it without a final run of S and M (which are put back after the replacement);
// the word itself when none applies.
std::string ApplyExceptions(std::string_view word, const std::vector<Exception>& exceptions);

// coded: lines "ddd|text" from AssignProsodyCodes. The result holds, per line, a header
// ";ddd|text", then the word's phonemes and an empty line, a pause line for a mark, or
// "__" and an empty line for a sentence boundary; it ends with "__".
std::vector<std::string> Transcribe(const std::vector<std::string>& coded, const Tables& tables);

// Turns a word-final "r2" into "r" and "s2" into "z" when the next word starts with an
// unstressed vowel or glide.
void LiaisonPass(std::vector<std::string>* lines);

}  // namespace tessaron::frontend

#endif  // TESSARON_FRONTEND_TRANSCRIBE_H_
