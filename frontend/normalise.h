// Rewrites a text for the front end so that it holds only words and the punctuation the
// later passes understand: numbers become words, abbreviations are expanded, words
// without vowels are spelled and other symbols are named.
#ifndef TESSARON_FRONTEND_NORMALISE_H_
#define TESSARON_FRONTEND_NORMALISE_H_

#include <string>
#include <string_view>
#include <vector>

#include "frontend/tables.h"

namespace tessaron::frontend {

// cp1252 in and out. Typographic marks are read as the plain ones (PlainMarks,
// base/cp1252.h) and the letters S, Z and Y with caron or dieresis, OE and f with hook as
// plain letters, so typeset text sounds as its plain form does. The output grows at most by
// a fixed factor of the input. An abbreviation is expanded when its full stop is followed by
// white space, a mark (",", "?", ")" ...) or the end of the text; at the end of the text or
// of a line the stop stays to end the sentence too. A full stop before anything else (a
// letter, a digit) is read "ponto".
std::string NormaliseText(std::string_view text, const std::vector<Abbreviation>& abbreviations);

// The expansion of the first abbreviation whose key equals the upper-cased word, or nullptr.
const std::string* FindAbbreviation(std::string_view word,
                                    const std::vector<Abbreviation>& abbreviations);

}  // namespace tessaron::frontend

#endif  // TESSARON_FRONTEND_NORMALISE_H_
