#include "net/wait_bound.h"

#include <gtest/gtest.h>

#include <vector>

#include "console/headless.h"

namespace tessaron {
namespace {

class WaitBoundTickTest : public ::testing::Test {
 protected:
  // Looks at `bound` every `step_ms` of fake time up to `until_ms` from now, or until it ends;
  // returns the moments of the ticks, counted from the start.
  std::vector<int64_t> Watch(WaitBound& bound, int64_t step_ms, int64_t until_ms) {
    const int64_t start = clock().NowMs();
    std::vector<int64_t> ticks;
    tick_at_ = [&] { ticks.push_back(clock().NowMs() - start); };
    while (clock().NowMs() - start < until_ms && !bound.Expired()) clock().Advance(step_ms);
    return ticks;
  }
  FakeClock& clock() { return console_.clock(); }
  std::function<void()> Tick() {
    return [this] { tick_at_(); };
  }

  HeadlessConsole console_;
  std::function<void()> tick_at_;
};

TEST_F(WaitBoundTickTest, TicksEachPeriodWhileTheBoundRuns) {
  const struct {
    const char* name;
    int64_t limit_ms, step_ms, until_ms;
    std::vector<int64_t> ticks;
  } kCases[] = {
      {"every second, looked at often", 10000, 20, 3500, {1000, 2000, 3000}},
      {"shorter than a period: none", 10000, 20, 990, {}},
      {"a long step lets ticks pass, not made up", 10000, 2500, 6000, {2500, 5000}},
      {"none once the deadline has passed", 2500, 20, 6000, {1000, 2000}},
  };
  for (const auto& c : kCases) {
    WaitBound bound(c.limit_ms, false);
    bound.SetTick(1000, Tick());
    EXPECT_EQ(Watch(bound, c.step_ms, c.until_ms), c.ticks) << c.name;
  }
}

// A narrower bound made for one step of an exchange ticks through the exchange's bound, on
// the exchange's beat.
TEST_F(WaitBoundTickTest, NarrowerBoundsTickThroughTheOuterOne) {
  WaitBound outer(30000, false);
  outer.SetTick(1000, Tick());
  clock().Advance(700);
  WaitBound step(10000, &outer);
  EXPECT_EQ(Watch(step, 100, 2000), (std::vector<int64_t>{300, 1300}));
}

TEST_F(WaitBoundTickTest, EscEndsTheBoundAndItsTicks) {
  WaitBound bound(30000, true);
  bound.SetTick(1000, Tick());
  console_.PressKeyAt(clock().NowMs() + 1500, kVkEscape);
  EXPECT_EQ(Watch(bound, 100, 5000), (std::vector<int64_t>{1000}));
  EXPECT_EQ(bound.end(), WaitEnd::kEscape);
}

}  // namespace
}  // namespace tessaron
