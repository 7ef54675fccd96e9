// The real clock on Windows: the same monotonic time and sleep as on Linux, and the local
// date and time from the system, which gives the milliseconds itself.
#include <windows.h>

#include <chrono>
#include <thread>

#include "base/monotonic_time.h"
#include "console/clock.h"

namespace tessaron {

int64_t RealClock::NowMs() { return MonotonicMs(); }

LocalDateTime RealClock::Local() {
  SYSTEMTIME t;
  GetLocalTime(&t);
  return {t.wYear, t.wMonth, t.wDay, t.wDayOfWeek, t.wHour, t.wMinute, t.wSecond, t.wMilliseconds};
}

void RealClock::SleepMs(int64_t ms) {
  if (ms > 0) std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

}  // namespace tessaron
