// Asking for a file name: the user types a name and presses Enter, or turns what was typed
// into a pattern and browses a spoken list of the matching files in a box on the screen.
// "/" separates directories; a pattern is a shell wildcard; hidden files (names starting
// with ".") and everything that is not an ordinary file are left out of the list. Names
// are shown and spoken in the program's code page; the answers are file-system paths: what
// was typed in UTF-8, and a chosen name as the exact bytes on disk. The current directory
// is the same before and after every call.
#ifndef TESSARON_CONSOLE_UI_FILE_CHOOSER_H_
#define TESSARON_CONSOLE_UI_FILE_CHOOSER_H_

#include <string>

namespace tessaron {

// What BrowseFiles answers when the user leaves the list with Tab.
inline constexpr char kTabAnswer[] = "@TAB@";

// Asks for a name at the cursor with the line editor; Tab, an arrow key or a "*" opens the
// list in `height` rows below. Empty when the user gave up.
std::string AskFileName(int height);

// The list of the files matching `pattern` (a directory part and a name pattern) in the box
// (left, top)-(right, bottom). The chosen name (with the directory when it is not the current
// one), empty (Esc, no match, a directory that cannot be read), or kTabAnswer.
std::string BrowseFiles(int left, int top, int right, int bottom, const std::string& pattern);

}  // namespace tessaron

#endif  // TESSARON_CONSOLE_UI_FILE_CHOOSER_H_
