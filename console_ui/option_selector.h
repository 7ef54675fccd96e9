// The program's menus: a short list of options in a coloured box at the cursor, walked with
// the arrow keys and the first letters, chosen with Enter. Each option is spoken (or played
// from its own recording) when the selection reaches it. When the choice is made the screen
// under the box, the cursor and the text attribute are put back as they were.
//
//   ReserveLines(3);                 // optional: room below the cursor
//   BeginOptions(WhereX(), WhereY(), 30, 3, 4);
//   AddOption("TRTECLA", "Teclado");
//   AddOption("", "Arquivo");
//   int n = ChooseOption();          // 1, 2, or 0 for Esc
#ifndef TESSARON_CONSOLE_UI_OPTION_SELECTOR_H_
#define TESSARON_CONSOLE_UI_OPTION_SELECTOR_H_

#include <cstdint>
#include <string>
#include <string_view>

namespace tessaron {

// One option: its place in the order of registration (from 1), the name of its recording
// and the text shown and spoken.
struct TOpcoes {
  int32_t Number = 0;
  std::string Key;
  std::string Text;
};

// Writes n new lines (scrolling if needed) and goes back up n rows at the same column.
void ReserveLines(int n);

// Prepares a menu at (column, row) of the given width and height on background `colour`,
// moved into the screen when it would not fit; the option list becomes empty.
void BeginOptions(int column, int row, int width, int height, uint8_t colour);

void AddOption(std::string_view key, std::string_view text);

// Lets the user choose; the chosen option's Number, or 0 for Esc or Enter past either end.
int ChooseOption();

// The text of the option the last ChooseOption chose; empty when it returned 0.
const std::string& ChosenOption();

}  // namespace tessaron

#endif  // TESSARON_CONSOLE_UI_OPTION_SELECTOR_H_
