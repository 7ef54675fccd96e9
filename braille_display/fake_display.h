// A Braille display for tests: the test connects it with a width, presses its keys and
// takes it away, and reads what it shows. Events reach the mirror as the display's thread
// would send them, through the console's posted events, so a test pumps the console
// (PumpMessages, or any key read) before it looks. Linked by tests only.
#ifndef TESSARON_BRAILLE_DISPLAY_FAKE_DISPLAY_H_
#define TESSARON_BRAILLE_DISPLAY_FAKE_DISPLAY_H_

#include <functional>
#include <string>
#include <vector>

#include "braille_display/braille_display.h"

namespace tessaron {

class FakeBrailleDisplay final : public BrailleDisplay {
 public:
  void Start(std::function<void()> events_waiting) override;
  std::vector<BrailleEvent> TakeEvents() override;
  void Show(std::string_view cells, int cursor_cell) override;

  // The test's side.
  void Connect(int width);
  void Lose();
  void Press(BrailleKey key);

  bool started() const { return started_; }
  // What the display shows: its cells, with the cursor's cell between "[" and "]";
  // empty while none is connected or nothing was shown since it connected.
  std::string Cells() const;
  int shows() const { return shows_; }  // how many times Show changed the cells

 private:
  void Send(BrailleEvent event);

  std::function<void()> events_waiting_;
  std::vector<BrailleEvent> events_;
  bool started_ = false;
  bool connected_ = false;
  std::string cells_;
  int cursor_cell_ = 0;
  int shows_ = 0;
};

}  // namespace tessaron

#endif  // TESSARON_BRAILLE_DISPLAY_FAKE_DISPLAY_H_
