/*
 * Strips leading and trailing ' ' only; tabs and line breaks stay, and an all-space text gives "".
 */
#include "service/translation_backend.h"

namespace tessaron {

std::string TrimBlanks(std::string_view text) {
  size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return "";
  size_t last = text.find_last_not_of(' ');
  return std::string(text.substr(first, last - first + 1));
}

}  // namespace tessaron
