/*
 * Implements FakeClock on a virtual millisecond counter, now_ms_, that starts at 0 and moves only
 * forward. The local date is base_ plus the virtual time elapsed since base_at_ms_, converted
 * through whole day counts since 1970. Alarms sit in a multimap keyed by due time, so equal due
 * times run in insertion order. Each alarm is removed under mu_ and its callback is then run
 * without the lock.
 */
#include "console/fake_clock.h"

namespace tessaron {
namespace {

// Days since 1970-01-01 of a proleptic Gregorian date (H. Hinnant's algorithm).
int64_t DaysFromCivil(int64_t y, int m, int d) {
  // January and February count as months of the previous year, so the leap day falls at the end of
  // a March-based year.
  y -= m <= 2;
  // Rounds toward minus infinity, so negative years land in the right 400-year era.
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const int64_t yoe = y - era * 400;
  // Day of the March-based year: March 1 gives (153*0+2)/5 + 0 = 0.
  const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // 719468 is the day count from 0000-03-01 to 1970-01-01, so 1970-01-01 maps to 0.
  return era * 146097 + doe - 719468;
}

void CivilFromDays(int64_t z, int* year, int* month, int* day) {
  z += 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const int64_t doe = z - era * 146097;
  // Year of the era, in the range 0..399, with the leap-year corrections for the 4-, 100- and
  // 400-year cycles.
  const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const int64_t mp = (5 * doy + 2) / 153;
  *day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  *month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  *year = static_cast<int>(yoe + era * 400 + (*month <= 2));
}

int64_t ToMs(const LocalDateTime& t) {
  int64_t days = DaysFromCivil(t.year, t.month, t.day);
  // Ignores day_of_week; only the date and time fields count.
  return ((days * 24 + t.hour) * 60 + t.minute) * 60000 + t.second * 1000 + t.millisecond;
}

LocalDateTime FromMs(int64_t ms) {
  // Floor division: ms = -1 gives days = -1 and rest = 86399999, which is 23:59:59.999 of the
  // previous day.
  int64_t days = ms >= 0 ? ms / 86400000 : -((-ms + 86399999) / 86400000);
  int64_t rest = ms - days * 86400000;
  LocalDateTime t{};
  CivilFromDays(days, &t.year, &t.month, &t.day);
  // days % 7 can be negative. Adding 11 keeps the sum positive: day 0 gives 4 (Thursday, counting
  // Sunday as 0), and day -1 gives 3.
  t.day_of_week = static_cast<int>(((days % 7) + 11) % 7);  // 1970-01-01 was a Thursday
  t.hour = static_cast<int>(rest / 3600000);
  t.minute = static_cast<int>(rest / 60000 % 60);
  t.second = static_cast<int>(rest / 1000 % 60);
  t.millisecond = static_cast<int>(rest % 1000);
  return t;
}

}  // namespace

FakeClock::FakeClock(LocalDateTime start) : base_(start) {}

int64_t FakeClock::NowMs() {
  std::lock_guard<std::recursive_mutex> lock(mu_);
  return now_ms_;
}

LocalDateTime FakeClock::Local() {
  std::lock_guard<std::recursive_mutex> lock(mu_);
  // Recomputed on each call, so the date rolls over as virtual time passes.
  return FromMs(ToMs(base_) + now_ms_ - base_at_ms_);
}

void FakeClock::SetLocal(LocalDateTime t) {
  std::lock_guard<std::recursive_mutex> lock(mu_);
  base_ = t;
  // Anchors t to the current virtual time, so Local() returns t until time advances.
  base_at_ms_ = now_ms_;
}

void FakeClock::Advance(int64_t ms) {
  int64_t target;
  {
    std::lock_guard<std::recursive_mutex> lock(mu_);
    // Negative steps count as 0. The target is fixed here, but the loop re-reads the earliest
    // alarm on each pass, so an alarm added by a callback and due by the target runs in this same
    // call.
    target = now_ms_ + (ms > 0 ? ms : 0);
  }
  // Alarms run one at a time without the lock, so they may add alarms or post events.
  for (;;) {
    std::function<void()> fn;
    {
      std::lock_guard<std::recursive_mutex> lock(mu_);
      auto it = alarms_.begin();
      if (it == alarms_.end() || it->first > target) {
        // Time never moves backward. An alarm already overdue runs at the current time.
        if (now_ms_ < target) now_ms_ = target;
        return;
      }
      if (now_ms_ < it->first) now_ms_ = it->first;
      fn = std::move(it->second.second);
      // Erased before it runs, so the callback cannot run twice and a CancelAlarm on its own id
      // finds nothing.
      alarms_.erase(it);
    }
    if (fn) fn();
  }
}

int FakeClock::AddAlarm(int64_t due_ms, std::function<void()> fn) {
  std::lock_guard<std::recursive_mutex> lock(mu_);
  // Ids start at 1 and increase; they are not reused.
  int id = next_id_++;
  alarms_.emplace(due_ms, std::make_pair(id, std::move(fn)));
  return id;
}

void FakeClock::CancelAlarm(int id) {
  std::lock_guard<std::recursive_mutex> lock(mu_);
  // A linear scan, because the map is keyed by due time. An unknown or already-fired id is
  // ignored.
  for (auto it = alarms_.begin(); it != alarms_.end(); ++it) {
    if (it->second.first == id) {
      alarms_.erase(it);
      return;
    }
  }
}

bool FakeClock::AdvanceToNextAlarm() {
  std::function<void()> fn;
  {
    std::lock_guard<std::recursive_mutex> lock(mu_);
    auto it = alarms_.begin();
    if (it == alarms_.end()) return false;
    // Runs exactly one alarm, however far ahead it is due.
    if (now_ms_ < it->first) now_ms_ = it->first;
    fn = std::move(it->second.second);
    alarms_.erase(it);
  }
  if (fn) fn();
  return true;
}

bool FakeClock::NextAlarm(int64_t* due_ms) {
  std::lock_guard<std::recursive_mutex> lock(mu_);
  if (alarms_.empty()) return false;
  // due_ms may be null to test only for presence.
  if (due_ms) *due_ms = alarms_.begin()->first;
  return true;
}

}  // namespace tessaron
