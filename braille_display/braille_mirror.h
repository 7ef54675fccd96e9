// What the Braille display shows: the thing the user is working on. Widgets and messages
// publish to the current mirror through the free functions of focus.h; the mirror keeps
// them in a stack (a widget over the last spoken text, the screen review over the line
// editor that opened it), shows the top one through its display's window, and serves the
// display's keys on the main thread: panning moves the window, a routing key goes to the
// widget on top as the key kBrailleRouteKey (focus.h) in the console's key queue.
//
// One mirror lives in the runtime (speech/runtime.h), after the console and before
// everything that speaks; without a display it keeps the stack and shows nothing. Main
// thread only.
#ifndef TESSARON_BRAILLE_DISPLAY_BRAILLE_MIRROR_H_
#define TESSARON_BRAILLE_DISPLAY_BRAILLE_MIRROR_H_

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/current.h"
#include "braille_display/braille_display.h"
#include "braille_display/braille_window.h"

namespace tessaron {

class BrailleMirror final {
 public:
  // Starts the display (null: none); its events are served whenever the console serves
  // posted events. The console must outlive the mirror.
  explicit BrailleMirror(std::unique_ptr<BrailleDisplay> display);
  ~BrailleMirror();
  BrailleMirror(const BrailleMirror&) = delete;
  BrailleMirror& operator=(const BrailleMirror&) = delete;

  // A widget's place on top of the stack; `routable` widgets take routing keys. Returns
  // the place's id for Update and Remove.
  int Add(bool routable);
  void Update(int id, BrailleLine line);
  void Remove(int id);
  // The last text spoken, shown whenever no widget is open.
  void SetSpoken(std::string_view text);
  // The position the last routing key named, when it was meant for place `id` and not
  // taken yet; 0 otherwise.
  int TakeRoute(int id);

  // Serves the display's waiting events (the console does this as it serves posted events).
  void ServeEvents();

 private:
  struct Place {
    int id;
    bool routable;
    BrailleLine line;
  };
  const Place& Top() const { return places_.empty() ? spoken_ : places_.back(); }
  // Shows the top place; with `follow` the window first moves to its cursor.
  void Render(bool follow);
  void HandleKey(const BrailleKey& key);

  std::unique_ptr<BrailleDisplay> display_;
  Place spoken_{0, false, {}};
  std::vector<Place> places_;
  int next_id_ = 1;
  int width_ = 0;      // 0 while no display is connected
  int shown_id_ = -1;  // the place the window's start belongs to
  int start_ = 0;
  BrailleCells shown_;  // what the display shows now
  int route_id_ = 0, route_position_ = 0;
  Current<BrailleMirror>::Scope current_;
};

}  // namespace tessaron

#endif  // TESSARON_BRAILLE_DISPLAY_BRAILLE_MIRROR_H_
