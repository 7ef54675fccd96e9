/*
 * Converts cp1252 byte text to wide characters and back, one character for each byte or code unit;
 * the path forms run the text forms and then swap "/" and "\".
 */
#include "base/wide_path.h"

#include "base/cp1252.h"

namespace tessaron {

std::wstring WideText(std::string_view text) {
  std::wstring wide;
  wide.reserve(text.size());
  for (unsigned char byte : text) {
    const char32_t code = Cp1252ToCodePoint(byte);
    // Where the table gives 0 for a nonzero byte, the byte's own value is kept as the character.
    wide += static_cast<wchar_t>(code == 0 && byte != 0 ? byte : code);
  }
  return wide;
}

std::string NarrowText(std::wstring_view text) {
  std::string narrow;
  narrow.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    char32_t code = static_cast<char16_t>(text[i]);
    // A pair of surrogates is one character beyond the first plane: none is in cp1252.
    if (code >= 0xD800 && code < 0xDC00 && i + 1 < text.size()) ++i;
    const int byte = CodePointToCp1252(code);
    narrow += byte < 0 ? '?' : static_cast<char>(byte);
  }
  return narrow;
}

std::wstring WidePath(std::string_view path) {
  std::wstring wide = WideText(path);
  for (wchar_t& ch : wide) {
    if (ch == L'/') ch = L'\\';
  }
  return wide;
}

std::string NarrowPath(std::wstring_view path) {
  std::string narrow = NarrowText(path);
  for (char& ch : narrow) {
    if (ch == '\\') ch = '/';
  }
  return narrow;
}

}  // namespace tessaron
