// Text conversion between the program's single-byte code page (Windows-1252) and UTF-8.
// All text inside the program is cp1252; these helpers are used only at the edges
// (terminal, window system, clipboard, the translation service).
#ifndef TESSARON_BASE_CP1252_H_
#define TESSARON_BASE_CP1252_H_

#include <string>
#include <string_view>

namespace tessaron {

// The Unicode code point of a cp1252 byte, or 0 for the five undefined bytes
// (0x81, 0x8D, 0x8F, 0x90, 0x9D).
char32_t Cp1252ToCodePoint(unsigned char byte);

// The cp1252 byte for a code point, or -1 when the code point has no cp1252 form.
int CodePointToCp1252(char32_t code_point);

// Undefined bytes become "?".
std::string Cp1252ToUtf8(std::string_view text);

// Malformed sequences (one "?" per bad byte) and characters without a cp1252 form become "?".
std::string Utf8ToCp1252(std::string_view text);

// Upper case of the cp1252 letters (a-z, the accented letters, š œ ž ÿ); others unchanged.
unsigned char UpperCp1252(unsigned char byte);
std::string UpperCp1252(std::string_view text);

// The typographic marks of cp1252 as the plain marks they stand for, so that a voice says
// the two texts alike: ' for \x91 \x92 \x82 \x8B \x9B (the single quotes), " for \x93 \x94
// \x84 \xAB \xBB (the double quotes and guillemets), - for \x96 \x97 (the dashes), "..." for
// \x85, a space for the non-breaking space \xA0; the soft hyphen \xAD, a hint for breaking
// lines, is dropped. Every other byte is kept.
std::string PlainMarks(std::string_view text);

}  // namespace tessaron

#endif  // TESSARON_BASE_CP1252_H_
