// The bound of a network exchange taken as a whole: a moment on the console's clock past
// which its waits give up, and, when asked for, the Esc key, with which the user abandons
// it. Every wait of the exchange (name lookup, connect, send, each idle turn of a read)
// looks at the bound after serving the console's events, so an Esc typed meanwhile is
// seen within one idle slice.
#ifndef TESSARON_NET_WAIT_BOUND_H_
#define TESSARON_NET_WAIT_BOUND_H_

#include <cstdint>
#include <functional>
#include <limits>

namespace tessaron {

// Why a bounded wait was cut short.
enum class WaitEnd { kNone, kDeadline, kEscape };

class WaitBound final {
 public:
  // No deadline, and Esc is left alone.
  WaitBound() = default;
  // Gives up `limit_ms` from now; with escape_abandons, Esc pressed meanwhile ends it too.
  WaitBound(int64_t limit_ms, bool escape_abandons);
  // A narrower bound for one step of an exchange: gives up `limit_ms` from now or when
  // `outer` (null for none; it must outlive this bound) ends, whichever comes first, and
  // then ends for outer's reason.
  WaitBound(int64_t limit_ms, WaitBound* outer);

  // True once the deadline has passed or Esc was pressed (or the outer bound ended). The Esc
  // key that ended the wait is taken from the key queue; other keys stay queued for whoever
  // reads keys next. The first reason found is kept.
  bool Expired();
  WaitEnd end() const { return end_; }

  // While the bound runs, Expired calls `tick` each time another `period_ms` (above 0) has
  // passed since the bound was made: so a caller can let the user know that a long wait
  // is still going on. A tick that a long step of the wait let pass is not made up. The
  // tick may serve the console's events; it must not look at this bound. Narrower bounds
  // made from this one tick through it.
  void SetTick(int64_t period_ms, std::function<void()> tick);

 private:
  void Tick(int64_t now_ms);

  int64_t start_ms_ = 0;
  int64_t deadline_ms_ = std::numeric_limits<int64_t>::max();
  bool escape_abandons_ = false;
  WaitBound* outer_ = nullptr;
  WaitEnd end_ = WaitEnd::kNone;
  int64_t tick_period_ms_ = 0;
  int64_t next_tick_ms_ = 0;
  std::function<void()> tick_;
};

}  // namespace tessaron

#endif  // TESSARON_NET_WAIT_BOUND_H_
