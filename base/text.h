// Small helpers on cp1252 text that every folder uses: blanks, digits, whole integers and
// the lines of a file's contents.
//
// A blank is a space or a control character: any byte from 0 to 32. None of them shows a
// mark or makes a sound, so a text of only blanks says nothing; this takes in the tab, the
// CR of a CR LF line end, and the odd control character a file or a paste brings.
#ifndef TESSARON_BASE_TEXT_H_
#define TESSARON_BASE_TEXT_H_

#include <string_view>
#include <type_traits>

namespace tessaron {

constexpr bool IsBlank(char c) { return static_cast<unsigned char>(c) <= ' '; }

// '0' to '9' only.
constexpr bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// 'a' to 'z' as 'A' to 'Z'; every other byte, accented letters too, as it is.
constexpr unsigned char AsciiUpper(unsigned char c) {
  return c >= 'a' && c <= 'z' ? static_cast<unsigned char>(c - 32) : c;
}

// `text` without its leading and trailing blanks.
std::string_view Trim(std::string_view text);

// A whole decimal integer: an optional sign ("+" or "-") and at least one digit, nothing
// else (no blanks), within the range of int. False, leaving *value as it was, otherwise.
bool ParseInt(std::string_view text, int* value);

// Calls f for every line of `text`, without its LF or CR LF; a last line without a line
// end counts, an empty text has no line. When f answers bool, false stops the walk.
template <typename F>
void ForEachLine(std::string_view text, F&& f) {
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if constexpr (std::is_same_v<std::invoke_result_t<F&, std::string_view>, bool>) {
      if (!f(line)) return;
    } else {
      f(line);
    }
    start = end + 1;
  }
}

}  // namespace tessaron

#endif  // TESSARON_BASE_TEXT_H_
