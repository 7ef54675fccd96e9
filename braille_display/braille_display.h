// The port to a refreshable Braille display. The program shows one line of text on it and
// takes the few keys it uses (panning along a line longer than the display, and the routing
// keys above the cells); the display answers through events. A display may come and go at
// any time: events say so. The BrlAPI implementation (brlapi_display.h) talks to BRLTTY on
// a thread of its own; tests use FakeBrailleDisplay (fake_display.h).
#ifndef TESSARON_BRAILLE_DISPLAY_BRAILLE_DISPLAY_H_
#define TESSARON_BRAILLE_DISPLAY_BRAILLE_DISPLAY_H_

#include <functional>
#include <string_view>
#include <vector>

namespace tessaron {

// A key of the display the program uses. Every other key stays with the screen reader.
struct BrailleKey {
  enum class Kind { kPanLeft, kPanRight, kRoute };
  Kind kind = Kind::kPanRight;
  int cell = 0;  // kRoute: the cell under the key, counted from 0

  bool operator==(const BrailleKey&) const = default;
};

struct BrailleEvent {
  enum class Kind { kConnected, kLost, kKey };
  Kind kind = Kind::kLost;
  int width = 0;   // kConnected: the cells of one line of the display (at least 1)
  BrailleKey key;  // kKey
};

class BrailleDisplay {
 public:
  virtual ~BrailleDisplay() = default;

  // Begins looking for a display; never waits for one. `events_waiting` is called, from any
  // thread, whenever TakeEvents has something new; it must only post a wake-up (the
  // console's PostEvent), never call back into the display. Called once.
  virtual void Start(std::function<void()> events_waiting) = 0;

  // The events since the last call, oldest first. Main thread.
  virtual std::vector<BrailleEvent> TakeEvents() = 0;

  // What the display shows from now on: `cells` holds one cp1252 character per cell (the
  // width of the last kConnected), each sent as a character so that the user's own Braille
  // table gives its dots; `cursor_cell` (from 1) gets dots 7 and 8, 0 for none. Never waits;
  // nothing happens while no display is connected. Main thread.
  virtual void Show(std::string_view cells, int cursor_cell) = 0;
};

}  // namespace tessaron

#endif  // TESSARON_BRAILLE_DISPLAY_BRAILLE_DISPLAY_H_
