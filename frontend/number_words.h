// Portuguese number words for the front end: cardinals up to fifteen digits, ordinals,
// and the reading of one number from a text.
#ifndef TESSARON_FRONTEND_NUMBER_WORDS_H_
#define TESSARON_FRONTEND_NUMBER_WORDS_H_

#include <cstdint>
#include <string>
#include <string_view>

namespace tessaron::frontend {

// Words of a value from 0 to 999 999 999 999 999 (larger values are read modulo 10^15).
// Whole millions and larger keep the space that follows their scale word ("dois milhões ").
std::string CardinalWords(uint64_t value);

// Ordinal words, masculine for 'm' and feminine for any other gender; values of 2000 and
// more are read as cardinals.
std::string OrdinalWords(char gender, uint64_t value);

// The words of the number that starts at text[*pos] (a digit), moving *pos past what was
// read: a run of digits and hyphens is spelled digit by digit, at most fifteen digits make
// one value, "." before exactly three digits separates thousands, and º ª o. a. os. as.
// after the digits make it an ordinal. The full stop of an ordinal that ends the text or a
// line is left unread: it ends the sentence too.
std::string NumberAt(std::string_view text, size_t* pos);

// The end of the run of digits and hyphens that starts at pos, and whether it holds a
// hyphen. With it a caller reading a long run in pieces of fifteen digits looks at the run
// once, instead of once per piece.
size_t DigitRunEnd(std::string_view text, size_t pos, bool* has_hyphen);
std::string NumberAt(std::string_view text, size_t* pos, bool run_has_hyphen);

}  // namespace tessaron::frontend

#endif  // TESSARON_FRONTEND_NUMBER_WORDS_H_
