#include "braille_display/braille_mirror.h"

#include <algorithm>
#include <utility>

#include "braille_display/focus.h"
#include "console/console.h"

namespace tessaron {
namespace {

// The code the display's thread posts when it has events for the main thread.
constexpr int kBrailleEvents = 2761;

// Spoken text as one line: line ends and tabs become blanks, blanks at either end go.
std::string OneLine(std::string_view text) {
  std::string line(text);
  for (char& c : line) {
    if (static_cast<unsigned char>(c) < 32) c = ' ';
  }
  const size_t first = line.find_first_not_of(' ');
  if (first == std::string::npos) return "";
  return line.substr(first, line.find_last_not_of(' ') - first + 1);
}

}  // namespace

BrailleMirror::BrailleMirror(std::unique_ptr<BrailleDisplay> display)
    : display_(std::move(display)), current_(this) {
  if (!display_) return;
  PostedEventHook(kBrailleEvents, [this] { ServeEvents(); });
  display_->Start([] { PostEvent(kBrailleEvents); });
}

BrailleMirror::~BrailleMirror() {
  if (!display_) return;
  display_.reset();  // its thread ends: nothing is posted any more
  PostedEventHook(kBrailleEvents, {});
}

int BrailleMirror::Add(bool routable) {
  const int id = next_id_++;
  places_.push_back(Place{id, routable, {}});
  Render(true);
  return id;
}

void BrailleMirror::Update(int id, BrailleLine line) {
  for (Place& p : places_) {
    if (p.id == id) p.line = std::move(line);
  }
  if (Top().id == id) Render(true);
}

void BrailleMirror::Remove(int id) {
  std::erase_if(places_, [id](const Place& p) { return p.id == id; });
  if (route_id_ == id) route_id_ = 0;
  Render(true);
}

void BrailleMirror::SetSpoken(std::string_view text) {
  spoken_.line = BrailleLine{OneLine(text), 0};
  // Each text is read from its beginning, even when it is the same text again.
  if (places_.empty()) shown_id_ = -1;
  Render(true);
}

int BrailleMirror::TakeRoute(int id) {
  if (id == 0 || route_id_ != id) return 0;
  route_id_ = 0;
  return route_position_;
}

void BrailleMirror::ServeEvents() {
  if (!display_) return;
  for (const BrailleEvent& e : display_->TakeEvents()) {
    switch (e.kind) {
      case BrailleEvent::Kind::kConnected:
        width_ = std::max(e.width, 1);
        shown_ = BrailleCells{};  // a new display shows nothing of ours yet
        shown_id_ = -1;
        Render(true);
        break;
      case BrailleEvent::Kind::kLost:
        width_ = 0;
        break;
      case BrailleEvent::Kind::kKey:
        if (width_ > 0) HandleKey(e.key);
        break;
    }
  }
}

void BrailleMirror::HandleKey(const BrailleKey& key) {
  const Place& top = Top();
  switch (key.kind) {
    case BrailleKey::Kind::kPanLeft:
      if (PanLeft(width_, &start_)) Render(false);
      break;
    case BrailleKey::Kind::kPanRight:
      if (PanRight(top.line, width_, &start_)) Render(false);
      break;
    case BrailleKey::Kind::kRoute:
      // Only a widget with a cursor takes routing keys, and only the one it was meant for:
      // the key waits in the queue behind keys typed before it.
      if (!top.routable || key.cell < 0 || key.cell >= width_) break;
      if (QueueExtendedKey(kBrailleRouteKey)) {
        route_id_ = top.id;
        route_position_ = RoutedPosition(top.line, start_, key.cell);
      }
      break;
  }
}

void BrailleMirror::Render(bool follow) {
  if (width_ == 0) return;
  const Place& top = Top();
  if (top.id != shown_id_) {
    shown_id_ = top.id;
    start_ = FollowCursor(top.line, width_, 0);
  } else if (follow) {
    start_ = FollowCursor(top.line, width_, start_);
  }
  BrailleCells cells = CellsOf(top.line, width_, start_);
  if (cells == shown_) return;
  shown_ = std::move(cells);
  display_->Show(shown_.text, shown_.cursor_cell);
}

}  // namespace tessaron
