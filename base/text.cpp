/*
 * Trims blanks from both ends of a view and parses a whole int with std::from_chars.
 */
#include "base/text.h"

#include <charconv>

namespace tessaron {

std::string_view Trim(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

bool ParseInt(std::string_view text, int* value) {
  // from_chars takes a minus sign but not a plus.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  int parsed = 0;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, parsed);
  // from_chars fails on no digits or on a value outside int, and a ptr short of end means trailing
  // bytes, as in "12a". Only when both checks pass is *value written.
  if (ec != std::errc() || ptr != end) return false;
  *value = parsed;
  return true;
}

}  // namespace tessaron
