// The one source of time for the program. Everything that waits or asks for the date goes
// through the installed Clock, so tests run on a FakeClock and take no real time.
#ifndef TESSARON_CONSOLE_CLOCK_H_
#define TESSARON_CONSOLE_CLOCK_H_

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>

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

// Test time. Time moves only through Advance/SleepMs/AdvanceToNextAlarm. Alarms let fakes
// (the capture audio device, scripted servers) act "later" without threads: an alarm runs
// on the thread that advances time past its due moment. Thread-safe.
class FakeClock final : public Clock {
 public:
  explicit FakeClock(LocalDateTime start = {2009, 3, 1, 0, 12, 0, 0, 0});
  int64_t NowMs() override;
  LocalDateTime Local() override;
  void SleepMs(int64_t ms) override { Advance(ms); }
  bool IsFake() const override { return true; }

  void Advance(int64_t ms);
  void SetLocal(LocalDateTime t);
  // Runs fn once time reaches due_ms. Returns an id for CancelAlarm.
  int AddAlarm(int64_t due_ms, std::function<void()> fn);
  void CancelAlarm(int id);
  // Moves time to the earliest alarm and runs it. False when no alarm is pending.
  bool AdvanceToNextAlarm();
  // True, with its due moment in *due_ms, when an alarm is pending.
  bool NextAlarm(int64_t* due_ms);

 private:
  std::recursive_mutex mu_;
  int64_t now_ms_ = 0;
  LocalDateTime base_;
  int64_t base_at_ms_ = 0;  // the NowMs() at which Local() was base_
  int next_id_ = 1;
  std::multimap<int64_t, std::pair<int, std::function<void()>>> alarms_;
};

// The installed clock (a RealClock until replaced). The console owns it; tests install a
// FakeClock through the headless console (console/headless.h).
Clock& GetClock();
void SetClock(std::shared_ptr<Clock> clock);

}  // namespace tessaron

#endif  // TESSARON_CONSOLE_CLOCK_H_
