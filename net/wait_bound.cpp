#include "net/wait_bound.h"

#include <algorithm>

#include "console/clock.h"
#include "console/console.h"

namespace tessaron {

WaitBound::WaitBound(int64_t limit_ms, bool escape_abandons)
    : deadline_ms_(GetClock().NowMs() + std::max<int64_t>(limit_ms, 0)),
      escape_abandons_(escape_abandons) {}

WaitBound::WaitBound(int64_t limit_ms, WaitBound* outer) : WaitBound(limit_ms, false) {
  outer_ = outer;
}

bool WaitBound::Expired() {
  if (end_ != WaitEnd::kNone) return true;
  if (outer_ != nullptr && outer_->Expired()) {
    end_ = outer_->end();
  } else if (escape_abandons_ && TakeEscapeKey()) {
    end_ = WaitEnd::kEscape;
  } else if (GetClock().NowMs() >= deadline_ms_) {
    end_ = WaitEnd::kDeadline;
  }
  return end_ != WaitEnd::kNone;
}

}  // namespace tessaron
