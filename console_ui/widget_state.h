// What the talking widgets keep from one call to the next: the option selector's menu, the
// screen review's last search text and the line editor's echo of typed characters. One
// owner holds it; the widgets act on the current one (base/current.h), and reaching a
// widget while none exists stops the program naming it. The program's runtime makes one
// (app/program_runtime.h); so does each widget test (console_ui/widget_testing.h). Main
// thread only.
#ifndef TESSARON_CONSOLE_UI_WIDGET_STATE_H_
#define TESSARON_CONSOLE_UI_WIDGET_STATE_H_

#include <string>

#include "base/current.h"
#include "console_ui/option_menu.h"

namespace tessaron {

class WidgetState final {
 public:
  WidgetState() : current_(this) {}
  WidgetState(const WidgetState&) = delete;
  WidgetState& operator=(const WidgetState&) = delete;

  OptionMenu& menu() { return menu_; }
  // The text the screen review searched for last; empty before the first search.
  std::string& search_text() { return search_text_; }
  // Whether the line editor speaks typed characters: on at first.
  bool typed_echo() const { return typed_echo_; }
  void set_typed_echo(bool on) { typed_echo_ = on; }

 private:
  OptionMenu menu_;
  std::string search_text_;
  bool typed_echo_ = true;
  Current<WidgetState>::Scope current_;
};

// The current widget state; the program stops when there is none.
inline WidgetState& Widgets() { return Current<WidgetState>::Required("widget state"); }

}  // namespace tessaron

#endif  // TESSARON_CONSOLE_UI_WIDGET_STATE_H_
