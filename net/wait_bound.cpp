/*
 * Keeps a deadline on the console's clock and decides, at each Expired call, whether a wait ends:
 * the outer bound first, then Esc, then the deadline. The first reason found sticks.
 */
#include "net/wait_bound.h"

#include <algorithm>
#include <utility>

#include "console/clock.h"
#include "console/console.h"

namespace tessaron {

WaitBound::WaitBound(int64_t limit_ms, bool escape_abandons)
    : start_ms_(GetClock().NowMs()),
      deadline_ms_(start_ms_ + std::max<int64_t>(limit_ms, 0)),
      escape_abandons_(escape_abandons) {}

WaitBound::WaitBound(int64_t limit_ms, WaitBound* outer) : WaitBound(limit_ms, false) {
  outer_ = outer;
}

bool WaitBound::Expired() {
  if (end_ != WaitEnd::kNone) return true;
  // Asking the outer bound first also runs its tick, so a narrower bound ticks on the exchange's
  // beat.
  if (outer_ != nullptr && outer_->Expired()) {
    end_ = outer_->end();
  } else if (escape_abandons_ && TakeEscapeKey()) {
    end_ = WaitEnd::kEscape;
  } else if (const int64_t now = GetClock().NowMs(); now >= deadline_ms_) {
    end_ = WaitEnd::kDeadline;
  } else {
    Tick(now);
  }
  return end_ != WaitEnd::kNone;
}

void WaitBound::SetTick(int64_t period_ms, std::function<void()> tick) {
  tick_period_ms_ = std::max<int64_t>(period_ms, 1);
  next_tick_ms_ = start_ms_ + tick_period_ms_;
  tick_ = std::move(tick);
}

void WaitBound::Tick(int64_t now_ms) {
  if (!tick_ || now_ms < next_tick_ms_) return;
  while (next_tick_ms_ <= now_ms) next_tick_ms_ += tick_period_ms_;
  tick_();
}

}  // namespace tessaron
