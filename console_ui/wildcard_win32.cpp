#include "console_ui/wildcard.h"

namespace tessaron {

bool WildcardMatches(const std::string& pattern, const std::string& name) {
  // Greedy with one point of return: after a "*" fails further on, it takes one more
  // character and the rest is tried again. Linear in practice, never exponential.
  size_t p = 0, n = 0;
  size_t star = std::string::npos, resume = 0;
  while (n < name.size()) {
    if (p < pattern.size() && (pattern[p] == '?' || pattern[p] == name[n])) {
      ++p;
      ++n;
    } else if (p < pattern.size() && pattern[p] == '*') {
      star = p++;
      resume = n;
    } else if (star != std::string::npos) {
      p = star + 1;
      n = ++resume;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

}  // namespace tessaron
