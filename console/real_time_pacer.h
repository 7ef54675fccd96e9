// Paces a FakeClock by real time, for tests of devices that finish their work on their own
// thread in real time (the sound outputs) while the headless console's waits run on fake
// time: without it a fake wait would find "nothing can happen" and end at once.
#ifndef TESSARON_CONSOLE_REAL_TIME_PACER_H_
#define TESSARON_CONSOLE_REAL_TIME_PACER_H_

#include <memory>

#include "console/fake_clock.h"

namespace tessaron {

// While it lives, each fake millisecond of `clock` sleeps one real millisecond.
class RealTimePacer final {
 public:
  explicit RealTimePacer(FakeClock* clock);
  ~RealTimePacer() { *running_ = false; }
  RealTimePacer(const RealTimePacer&) = delete;
  RealTimePacer& operator=(const RealTimePacer&) = delete;

 private:
  std::shared_ptr<bool> running_;
};

}  // namespace tessaron

#endif  // TESSARON_CONSOLE_REAL_TIME_PACER_H_
