// Long lines of a file job are sent to the translation service in pieces: the service takes
// at most kMaxPieceCharacters characters in one request, and its request line at most 8 KiB,
// so a piece is also bounded by the size of its encoded form. Cutting at the end of a
// sentence keeps each piece a whole thought, which is what the service translates best.
#ifndef TESSARON_APP_SENTENCE_PIECES_H_
#define TESSARON_APP_SENTENCE_PIECES_H_

#include <cstddef>
#include <string_view>
#include <vector>

namespace tessaron {

inline constexpr size_t kMaxPieceCharacters = 2000;
// The most bytes a piece may take once encoded for the request (UTF-8 then URL encoding):
// the request line has room for 8 192 bytes, and the marker, the path and the language
// codes need some of them.
inline constexpr size_t kMaxPieceEncodedBytes = 7800;

// Cuts a cp1252 line into pieces, in order, none longer than kMaxPieceCharacters or
// kMaxPieceEncodedBytes. A line within both bounds is one piece as it stands (an empty line
// gives none). Otherwise each piece ends after the last sentence end that fits (".", "!",
// "?" or the ellipsis character, then a blank or tab); without one, at the last blank that
// fits; without one, where the bounds fall. The blanks around a cut, and those at either end of a
// cut line, belong to no piece, and no piece of a cut line is empty. The pieces point into `line`.
std::vector<std::string_view> CutIntoPieces(std::string_view line);

}  // namespace tessaron

#endif  // TESSARON_APP_SENTENCE_PIECES_H_
