// The bound of a network exchange taken as a whole: a moment on the console's clock past
// which its waits give up, and, when asked for, the Esc key, with which the user abandons
// it. Every wait of the exchange (name lookup, connect, send, each idle turn of a read)
// looks at the bound after serving the console's events, so an Esc typed meanwhile is
// seen within one idle slice.
#ifndef TESSARON_NET_WAIT_BOUND_H_
#define TESSARON_NET_WAIT_BOUND_H_

#include <cstdint>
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

 private:
  int64_t deadline_ms_ = std::numeric_limits<int64_t>::max();
  bool escape_abandons_ = false;
  WaitBound* outer_ = nullptr;
  WaitEnd end_ = WaitEnd::kNone;
};

}  // namespace tessaron

#endif  // TESSARON_NET_WAIT_BOUND_H_
