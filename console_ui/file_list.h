// The spoken list of the file chooser: entries in a box on the screen, walked with the arrow
// keys, searched by first letter, marked for multiple selection, each announced as it is
// reached. Drawing touches only the rows of the box, so a list of any length answers each
// key in bounded time.
#ifndef TESSARON_CONSOLE_UI_FILE_LIST_H_
#define TESSARON_CONSOLE_UI_FILE_LIST_H_

#include <string>
#include <vector>

namespace tessaron {

// One entry: the name on disk (returned), the name shown and spoken, and its 8.3 form.
struct TMySearchRec {
  std::string disk_name;
  std::string name;
  std::string short_name;
  unsigned char Marked = 0;
};

struct FileListBox {
  int left, top, right, bottom;
};

// Runs the list in the box until Enter, Esc or Tab; returns that key (13, 27, 9) and in
// *current the entry under the cursor (-1 or entries.size() when there is none).
unsigned char RunFileList(std::vector<TMySearchRec>& entries, const FileListBox& box, int* current);

}  // namespace tessaron

#endif  // TESSARON_CONSOLE_UI_FILE_LIST_H_
