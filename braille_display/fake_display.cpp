/*
 * Records what a test does to the display and turns each act into an event queued for TakeEvents,
 * calling the Start callback after every one. Show is ignored while no display is connected, and
 * both connecting and losing clear the cells.
 */
#include "braille_display/fake_display.h"

#include <utility>

namespace tessaron {

void FakeBrailleDisplay::Start(std::function<void()> events_waiting) {
  events_waiting_ = std::move(events_waiting);
  started_ = true;
}

std::vector<BrailleEvent> FakeBrailleDisplay::TakeEvents() { return std::exchange(events_, {}); }

void FakeBrailleDisplay::Show(std::string_view cells, int cursor_cell) {
  if (!connected_) return;
  cells_ = std::string(cells);
  cursor_cell_ = cursor_cell;
  ++shows_;
}

void FakeBrailleDisplay::Connect(int width) {
  connected_ = true;
  cells_.clear();
  Send(BrailleEvent{BrailleEvent::Kind::kConnected, width, {}});
}

void FakeBrailleDisplay::Lose() {
  connected_ = false;
  cells_.clear();
  Send(BrailleEvent{BrailleEvent::Kind::kLost, 0, {}});
}

void FakeBrailleDisplay::Press(BrailleKey key) {
  Send(BrailleEvent{BrailleEvent::Kind::kKey, 0, key});
}

std::string FakeBrailleDisplay::Cells() const {
  // A cursor of 0, or one beyond the cells, leaves them unmarked; cursor 3 on "abcd" gives
  // "ab[c]d".
  if (cursor_cell_ < 1 || cursor_cell_ > static_cast<int>(cells_.size())) return cells_;
  const size_t at = static_cast<size_t>(cursor_cell_ - 1);
  return cells_.substr(0, at) + "[" + cells_[at] + "]" + cells_.substr(at + 1);
}

void FakeBrailleDisplay::Send(BrailleEvent event) {
  events_.push_back(std::move(event));
  // Events sent before Start are still queued, just with no callback.
  if (events_waiting_) events_waiting_();
}

}  // namespace tessaron
