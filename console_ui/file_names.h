// How the file chooser shows, sorts, shortens and matches file names. Names on disk are
// UTF-8 bytes; they are shown and spoken in the program's code page.
#ifndef TESSARON_CONSOLE_UI_FILE_NAMES_H_
#define TESSARON_CONSOLE_UI_FILE_NAMES_H_

#include <string>
#include <string_view>

namespace tessaron {

// The name as the screen shows it: cp1252, "?" for what cp1252 cannot show.
std::string ShownName(std::string_view disk_name);

// The 8.3 form: the first six letters of the name without its extension, in upper case,
// "~1", and the first three letters of the extension (names from the file systems that have
// no short names).
std::string ShortName(std::string_view shown_name);

// The key names sort by: a-z in upper case and the accented letters of both DOS and Windows
// code pages as their base letters, compared byte by byte.
std::string SortKey(std::string_view shown_name);

// Whether a name matches a shell wildcard pattern, both UTF-8. As on the systems the
// patterns come from, letter case does not count (as in the list's sorting and search), and
// a name without an extension also matches a pattern that ends in ".*".
bool NameMatches(std::string_view name, std::string_view pattern);

// Hidden files are those whose name starts with ".".
inline bool IsHiddenName(std::string_view name) { return !name.empty() && name[0] == '.'; }

}  // namespace tessaron

#endif  // TESSARON_CONSOLE_UI_FILE_NAMES_H_
