// The option selector's open menu: from BeginOptions to the end of ChooseOption, its
// options, its box, the first visible option and the screen it covers.
#ifndef TESSARON_CONSOLE_UI_OPTION_MENU_H_
#define TESSARON_CONSOLE_UI_OPTION_MENU_H_

#include <string>
#include <vector>

#include "console_ui/option_selector.h"
#include "console_ui/saved_area.h"

namespace tessaron {

struct OptionMenu {
  std::vector<TOpcoes> options;
  int left = 1, top = 1, width = 1, bottom = 1;
  int first = 1;  // the first visible option
  SavedArea saved;
  std::string chosen;
};

}  // namespace tessaron

#endif  // TESSARON_CONSOLE_UI_OPTION_MENU_H_
