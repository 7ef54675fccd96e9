// What the user is working on, as the widgets and messages tell the Braille display
// (through the current BrailleMirror, braille_mirror.h). A widget holds a BrailleFocus
// while it runs and shows its line on it; everything heard as a message or a translation
// is shown whole with ShowSpokenOnBraille, and stays there when the speech is silenced.
// Main thread; the program stops when no mirror exists (base/current.h).
#ifndef TESSARON_BRAILLE_DISPLAY_FOCUS_H_
#define TESSARON_BRAILLE_DISPLAY_FOCUS_H_

#include <string_view>

namespace tessaron {

// The code (after the 0 of a function key) of the key a routing key of the display
// becomes in the console's key queue. No keyboard key has it.
inline constexpr unsigned char kBrailleRouteKey = 200;

class BrailleFocus final {
 public:
  // A widget on top of what the display shows; `routable` for widgets with a cursor that
  // routing keys move (the line editor, the screen review).
  explicit BrailleFocus(bool routable);
  ~BrailleFocus();  // what was shown before comes back
  BrailleFocus(const BrailleFocus&) = delete;
  BrailleFocus& operator=(const BrailleFocus&) = delete;

  // The widget's line (cp1252) and its cursor (1 to text.size() + 1), 0 for none.
  void Show(std::string_view text, int cursor);

  // After the widget read kBrailleRouteKey: the position (from 1) the routing key named,
  // never past the end of the last line shown plus one; 0 when the key was not meant for
  // this widget (it was pressed for another one, or the key was typed).
  int TakeRoute();

 private:
  const int id_;
};

// The text of a message or translation just spoken, shown whenever no widget is open.
void ShowSpokenOnBraille(std::string_view text);

}  // namespace tessaron

#endif  // TESSARON_BRAILLE_DISPLAY_FOCUS_H_
