// Whether a file name matches a pattern of "*" (any run of characters) and "?" (any one
// character), as the file chooser's masks are written. Bytes are compared as they are; the
// caller folds case first. Linux's fnmatch also reads "[...]" and "\"; Windows names cannot
// hold "\", and its own masks know only "*" and "?" (console_ui/wildcard_*.cpp).
#ifndef TESSARON_CONSOLE_UI_WILDCARD_H_
#define TESSARON_CONSOLE_UI_WILDCARD_H_

#include <string>

namespace tessaron {

bool WildcardMatches(const std::string& pattern, const std::string& name);

}  // namespace tessaron

#endif  // TESSARON_CONSOLE_UI_WILDCARD_H_
