// The one source of time for the program. Everything that waits or asks for the date goes
// through the console's Clock, so tests run on a fake clock and take no real time.
#ifndef TESSARON_CONSOLE_CLOCK_H_
#define TESSARON_CONSOLE_CLOCK_H_

#include <cstdint>

namespace tessaron {

struct LocalDateTime {
  int year, month, day, day_of_week;  // day_of_week 0 = Sunday
  int hour, minute, second, millisecond;
};

class Clock {
 public:
  virtual ~Clock() = default;
  // Monotonic milliseconds since an arbitrary start.
  virtual int64_t NowMs() = 0;
  virtual LocalDateTime Local() = 0;
  // Lets `ms` milliseconds pass (sleeps, or advances fake time).
  virtual void SleepMs(int64_t ms) = 0;
  // True for a clock whose time passes only when told to (tests).
  virtual bool IsFake() const { return false; }
};

// Real time: steady_clock, localtime_r, nanosleep.
class RealClock final : public Clock {
 public:
  int64_t NowMs() override;
  LocalDateTime Local() override;
  void SleepMs(int64_t ms) override;
};

// The clock of the current console (console/console.h). The console is given its clock when
// it is created and keeps it for its whole life, so the reference stays valid while that
// console exists; nothing can replace the clock under a caller. Tests give the console a
// FakeClock (console/fake_clock.h) through the headless console.
Clock& GetClock();

}  // namespace tessaron

#endif  // TESSARON_CONSOLE_CLOCK_H_
