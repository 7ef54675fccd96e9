// The spoken name of each character, used to spell words without vowels and to speak
// symbols the other passes do not understand.
#ifndef TESSARON_FRONTEND_CHAR_NAMES_H_
#define TESSARON_FRONTEND_CHAR_NAMES_H_

#include <string>

namespace tessaron::frontend {

// The cp1252 name of a character; empty for the characters that have none (controls,
// 127 to 160 but for the signs among them, such as the euro, 221 to 223, 253 to 255). Small
// accented letters share the name of their capital. Several names start with a space or carry an
// accent that steers the pronunciation (" sê", "zéro").
const std::string& CharName(unsigned char c);

}  // namespace tessaron::frontend

#endif  // TESSARON_FRONTEND_CHAR_NAMES_H_
