// Test time: a Clock whose time moves only when told to, with alarms that let fakes (the
// capture audio device, scripted servers) act "later" without threads. Linked by tests only.
#ifndef TESSARON_CONSOLE_FAKE_CLOCK_H_
#define TESSARON_CONSOLE_FAKE_CLOCK_H_

#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <utility>

#include "console/clock.h"

namespace tessaron {

// Time moves only through Advance/SleepMs/AdvanceToNextAlarm. Alarms let fakes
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

}  // namespace tessaron

#endif  // TESSARON_CONSOLE_FAKE_CLOCK_H_
