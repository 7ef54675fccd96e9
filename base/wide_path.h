// Paths at the edge of the Windows system calls. Inside the program a path is cp1252 text
// with "/" between its parts (Windows takes "/" as well as "\"); the system's wide-character
// functions are given UTF-16 with "\", and what they answer comes back as cp1252 with "/".
// A character the code page lacks comes back as "?", as it would through the system's own
// narrow functions.
#ifndef TESSARON_BASE_WIDE_PATH_H_
#define TESSARON_BASE_WIDE_PATH_H_

#include <string>
#include <string_view>

namespace tessaron {

std::wstring WidePath(std::string_view path);
std::string NarrowPath(std::wstring_view path);

// The same conversions for text that is not a path: no separator is changed.
std::wstring WideText(std::string_view text);
std::string NarrowText(std::wstring_view text);

}  // namespace tessaron

#endif  // TESSARON_BASE_WIDE_PATH_H_
