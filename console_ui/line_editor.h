// The talking line editor: every line the user types. It edits a fixed-length field on one
// screen row through a horizontally scrolling window and says what happens: characters typed,
// passed over or deleted, words and numbers on request, a click for each word move and the
// error buzz at every limit. It keeps a selection for the clipboard and ends on Enter, Esc,
// Tab or any function or navigation key it does not use itself, which the caller receives.
#ifndef TESSARON_CONSOLE_UI_LINE_EDITOR_H_
#define TESSARON_CONSOLE_UI_LINE_EDITOR_H_

#include <string>
#include <string_view>

namespace tessaron {

// Edits *text at (column, row) in a field of max_length characters (at most 2048). Returns
// the key that ended the editing: its byte (13, 10, 27, 9), or the code of a function or
// navigation key (72 for Up, ...). *text comes back without trailing blanks; the console
// cursor is left at the start of the field.
unsigned char ReadLineSpoken(std::string* text, int column, int row, int max_length);

// The same with a foreground colour per character of the proposed text: colours[i] for
// character i + 1, 0 (or past the end of colours) for the usual attribute. The colours show
// while the text is as proposed; once the user changes it, the field is shown plainly.
unsigned char ReadLineSpoken(std::string* text, int column, int row, int max_length,
                             std::string_view colours);

// A line typed at the cursor (255 characters at most), ending with a new line. Esc blanks
// what was typed on the screen and gives the empty text.
void ReadTypedLine(std::string* text);

// Whether typed characters are spoken; F4 in the editor toggles it, and it keeps its state
// from one editing to the next (in the widget state, console_ui/widget_state.h). On at
// program start.
bool TypedEcho();
void SetTypedEcho(bool on);

}  // namespace tessaron

#endif  // TESSARON_CONSOLE_UI_LINE_EDITOR_H_
