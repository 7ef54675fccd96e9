/*
 * The real clock on Linux: monotonic milliseconds from the base library, the local calendar time
 * read through localtime_r, and waits that sleep the calling thread.
 */
#include "console/clock.h"

#include <time.h>

#include <chrono>
#include <thread>

#include "base/monotonic_time.h"

namespace tessaron {

int64_t RealClock::NowMs() { return MonotonicMs(); }

LocalDateTime RealClock::Local() {
  using namespace std::chrono;
  auto now = system_clock::now();
  time_t secs = system_clock::to_time_t(now);
  // Seconds and milliseconds come from the same reading; a negative remainder (a time before the
  // epoch) is clamped to 0 below.
  int ms = static_cast<int>(duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000);
  struct tm tm {};
  localtime_r(&secs, &tm);
  return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_wday,
          tm.tm_hour,        tm.tm_min,     tm.tm_sec,  ms < 0 ? 0 : ms};
}

void RealClock::SleepMs(int64_t ms) {
  // A zero or negative wait returns at once.
  if (ms > 0) std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

}  // namespace tessaron
