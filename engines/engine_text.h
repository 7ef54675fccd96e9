// The text an external engine is given: the program's cp1252 text made plain UTF-8 that no
// engine can take for markup or commands, and cut to what an engine accepts at once.
#ifndef TESSARON_ENGINES_ENGINE_TEXT_H_
#define TESSARON_ENGINES_ENGINE_TEXT_H_

#include <cstddef>
#include <string>
#include <string_view>

namespace tessaron {

// The most characters an engine is given in one speak; longer texts are cut there.
inline constexpr size_t kEngineTextLimit = 64000;

// At most `limit` characters of `text`, converted to UTF-8. Typographic marks become the
// plain ones (PlainMarks, base/cp1252.h), so an engine says typeset text as it says its
// plain form. Control characters (line ends, tabs, NUL, DEL) become spaces, so the text is
// one line of plain words that neither a C string nor a line-based protocol can end early;
// undefined cp1252 bytes become "?".
// "<", "&" and the like stay as they are: engines are told the text is not markup.
std::string EngineText(std::string_view cp1252, size_t limit = kEngineTextLimit);

// The text an engine that reads words speaks for `cp1252`: trimmed, a lone digit followed by
// "." (so it is read as a number), then made EngineText. Empty when nothing is left to say.
std::string EngineSpokenText(std::string_view cp1252);

// Splits UTF-8 text into the pieces one engine call synthesizes: the first piece of at most
// `max_bytes` bytes, ending after a sentence or clause mark or else at a space when one of
// those lies in its second half, and never inside a character. Returns the length of the
// first piece (all of `utf8` when it fits; at least one character when utf8 is not empty).
size_t EnginePieceLength(std::string_view utf8, size_t max_bytes);

// Splits UTF-8 text into pieces made of whole sentences, for an engine that ends every call's
// text as a sentence (a falling tone and a pause). Returns the length of the first piece:
// all of `utf8` when it fits in `max_bytes`, else everything up to the blank after the last
// sentence end that fits. A sentence end is ".", "!" or "?" (not an ellipsis), perhaps
// followed by closing quotes or brackets, then a blank, then a word that does not begin with
// a small letter (engines read "etc. e" on as one sentence). Only a first sentence longer
// than `max_bytes` is cut inside it, where EnginePieceLength cuts.
size_t EngineSentencesLength(std::string_view utf8, size_t max_bytes);

}  // namespace tessaron

#endif  // TESSARON_ENGINES_ENGINE_TEXT_H_
