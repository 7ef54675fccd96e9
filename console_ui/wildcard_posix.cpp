/*
 * fnmatch with no flags; any nonzero result, an error included, means no match.
 */
#include <fnmatch.h>

#include "console_ui/wildcard.h"

namespace tessaron {

bool WildcardMatches(const std::string& pattern, const std::string& name) {
  return fnmatch(pattern.c_str(), name.c_str(), 0) == 0;
}

}  // namespace tessaron
