/*
 * Checks the fake clock and the console's hold on its clock. Alarms run in due order as fake time
 * passes them, a cancelled one never runs, and an alarm may add another that still falls inside
 * the same advance. The fake local date rolls over days, years and a leap day with the elapsed
 * milliseconds. GetClock follows the innermost live console, and the console's shared pointer
 * keeps a given clock alive until that console ends.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "console/console.h"
#include "console/fake_clock.h"

namespace tessaron {
namespace {

TEST(FakeClockTest, AlarmsRunInOrderWhenTimePassesThem) {
  FakeClock clock;
  std::vector<int> ran;
  clock.AddAlarm(30, [&] { ran.push_back(30); });
  clock.AddAlarm(10, [&] { ran.push_back(10); });
  int cancelled = clock.AddAlarm(20, [&] { ran.push_back(20); });
  clock.CancelAlarm(cancelled);
  // Advancing to 15 runs only the alarm at 10; the one at 20 was cancelled and the one at 30 is
  // not yet due.
  clock.Advance(15);
  EXPECT_EQ(ran, std::vector<int>{10});
  EXPECT_EQ(clock.NowMs(), 15);
  int64_t due = 0;
  ASSERT_TRUE(clock.NextAlarm(&due));
  EXPECT_EQ(due, 30);
  EXPECT_TRUE(clock.AdvanceToNextAlarm());
  EXPECT_EQ(clock.NowMs(), 30);
  EXPECT_EQ(ran, (std::vector<int>{10, 30}));
  // With the last alarm run there is nothing left to advance to, and time stays at 30.
  EXPECT_FALSE(clock.AdvanceToNextAlarm());
  EXPECT_FALSE(clock.NextAlarm(&due));
}

TEST(FakeClockTest, AnAlarmMayAddAnotherThatFallsInTheSameAdvance) {
  FakeClock clock;
  std::vector<int64_t> at;
  clock.AddAlarm(10, [&] {
    at.push_back(clock.NowMs());
    clock.AddAlarm(clock.NowMs() + 10, [&] { at.push_back(clock.NowMs()); });
  });
  // The alarm at 10 adds one at 20, still inside the 100 ms advance, so it runs before the clock
  // stops at 100.
  clock.Advance(100);
  EXPECT_EQ(at, (std::vector<int64_t>{10, 20}));
  EXPECT_EQ(clock.NowMs(), 100);
}

TEST(FakeClockTest, LocalTimeMovesWithTheClockAcrossDaysAndYears) {
  // Fields go year, month, day, day of week, hour, minute, second, millisecond: 23:59:59.990 plus
  // 20 ms rolls into the first millisecond-10 of the next year.
  FakeClock clock({2008, 12, 31, 3, 23, 59, 59, 990});
  clock.Advance(20);
  LocalDateTime t = clock.Local();
  EXPECT_EQ(t.year, 2009);
  EXPECT_EQ(t.month, 1);
  EXPECT_EQ(t.day, 1);
  EXPECT_EQ(t.day_of_week, 4);  // 1 January 2009 was a Thursday
  EXPECT_EQ(t.hour, 0);
  EXPECT_EQ(t.millisecond, 10);
  clock.SetLocal({2024, 2, 28, 3, 12, 0, 0, 0});
  // One day after 28 February in a leap year lands on the 29th, and the day of week moves from 3
  // to 4.
  clock.Advance(24LL * 3600 * 1000);
  t = clock.Local();
  EXPECT_EQ(t.month, 2);
  EXPECT_EQ(t.day, 29);
  EXPECT_EQ(t.day_of_week, 4);
}

TEST(ClockTest, TheConsoleKeepsTheClockItWasMadeWith) {
  auto fake = std::make_shared<FakeClock>();
  std::weak_ptr<FakeClock> watch = fake;
  {
    Console console(ConsoleParts{.clock = fake, .surface = nullptr});
    fake.reset();  // the console alone keeps it alive now
    Clock& clock = GetClock();
    EXPECT_TRUE(clock.IsFake());
    // On the fake clock a sleep advances time instead of waiting, so this returns at once with
    // NowMs at 500.
    clock.SleepMs(500);
    EXPECT_EQ(GetClock().NowMs(), 500);
    Delay(250);  // waits run on the same clock
    EXPECT_EQ(clock.NowMs(), 750);
    {
      // A console made inside another brings its own clock and gives the outer one back.
      Console inner;
      EXPECT_FALSE(GetClock().IsFake());
    }
    EXPECT_EQ(&GetClock(), &clock);
    EXPECT_FALSE(watch.expired());
  }
  EXPECT_TRUE(watch.expired());
  // A console made without a clock reads real time.
  Console real;
  EXPECT_FALSE(GetClock().IsFake());
  int64_t a = GetClock().NowMs();
  EXPECT_GE(GetClock().NowMs(), a);
  LocalDateTime t = GetClock().Local();
  EXPECT_GE(t.year, 2024);
  EXPECT_GE(t.day_of_week, 0);
  EXPECT_LE(t.day_of_week, 6);
}

}  // namespace
}  // namespace tessaron
