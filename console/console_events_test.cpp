// Events and time: posted events from other threads, the wave-done hook, WaitMessage and
// Delay on the fake clock.
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "console/console.h"
#include "console/headless.h"

namespace tessaron {
namespace {

class ConsoleEventsTest : public testing::Test {
 protected:
  HeadlessConsole console_;
};

TEST_F(ConsoleEventsTest, WaveDoneRunsOnTheMainThreadWhenEventsAreServed) {
  std::vector<std::pair<uintptr_t, uintptr_t>> done;
  std::thread::id ran_on;
  WaveDoneHook([&](uintptr_t a, uintptr_t b) {
    done.emplace_back(a, b);
    ran_on = std::this_thread::get_id();
  });
  std::thread audio([] { PostWaveDone(7, 9); });
  audio.join();
  EXPECT_TRUE(done.empty()) << "handlers run only when events are served";
  WaitMessage();  // returns at once: an event is pending
  PumpMessages();
  ASSERT_EQ(done.size(), 1u);
  EXPECT_EQ(done[0], (std::pair<uintptr_t, uintptr_t>{7, 9}));
  EXPECT_EQ(ran_on, std::this_thread::get_id());
}

TEST_F(ConsoleEventsTest, APostFromAnotherThreadWakesAWait) {
  int served = 0;
  WaveDoneHook([&](uintptr_t, uintptr_t) { ++served; });
  InitConsole();
  // The wait would otherwise end the program (nothing scripted), so this also shows the
  // post reaches it.
  std::thread speech([] {
    PostEvent(kSpeechWakeUp);
    PostWaveDone(1, 2);
  });
  speech.join();
  WaitMessage();
  PumpMessages();
  EXPECT_EQ(served, 1);
}

// A device's thread posts its own code; the main thread runs that code's handler as it
// serves events, other codes leave it alone, and a removed handler runs no more. Keys the
// device makes join the queue behind the typed ones.
TEST_F(ConsoleEventsTest, APostedCodesHandlerRunsOnTheMainThreadAndItsKeysQueueInTurn) {
  constexpr int kDevice = 4321;
  int served = 0;
  std::thread::id ran_on;
  PostedEventHook(kDevice, [&] {
    ++served;
    ran_on = std::this_thread::get_id();
    EXPECT_TRUE(QueueExtendedKey(200));
  });
  console_.TypeTextNow("a");
  std::thread device([] {
    PostEvent(kSpeechWakeUp);
    PostEvent(kDevice);
  });
  device.join();
  EXPECT_EQ(served, 0) << "handlers run only when events are served";
  EXPECT_EQ(ReadKey(), 'a');
  EXPECT_EQ(served, 1);
  EXPECT_EQ(ran_on, std::this_thread::get_id());
  EXPECT_EQ(ReadKey(), 0);
  EXPECT_EQ(ReadKey(), 200);
  PostedEventHook(kDevice, {});
  PostEvent(kDevice);
  PumpMessages();
  EXPECT_EQ(served, 1);
  EXPECT_FALSE(KeyPressed());
}

TEST_F(ConsoleEventsTest, WaitMessageRunsTheNextAlarmBeforeScriptedKeys) {
  // A fake audio device: each block finishes 100 ms after it starts, until three are done.
  int blocks = 0;
  WaveDoneHook([&](uintptr_t, uintptr_t) { ++blocks; });
  std::function<void()> finish = [&] {
    PostWaveDone(0, 0);
    if (blocks < 2) console_.clock().AddAlarm(console_.clock().NowMs() + 100, finish);
  };
  console_.clock().AddAlarm(100, finish);
  console_.PressKey(kVkEscape);
  int waits = 0;
  while (!KeyPressed()) {
    WaitMessage();
    ++waits;
  }
  EXPECT_EQ(blocks, 3);
  EXPECT_EQ(console_.clock().NowMs(), 300);
  EXPECT_EQ(ReadKey(), 27);
  EXPECT_EQ(waits, 4);
}

TEST_F(ConsoleEventsTest, DelayLetsFakeTimePassAndServesKeys) {
  std::vector<int64_t> alarms;
  console_.clock().AddAlarm(40, [&] { alarms.push_back(console_.clock().NowMs()); });
  console_.clock().AddAlarm(400, [&] { alarms.push_back(console_.clock().NowMs()); });
  console_.PressKeyAt(60, kVkF1);
  Delay(100);
  EXPECT_EQ(console_.clock().NowMs(), 100);
  EXPECT_EQ(alarms, std::vector<int64_t>{40});
  ASSERT_TRUE(KeyPressed());
  EXPECT_EQ(ReadKey(), 0);
  EXPECT_EQ(ReadKey(), 59);
}

TEST_F(ConsoleEventsTest, ScriptedKeysReachAProgramThatPollsWithDelay) {
  console_.TypeText("q");
  int rounds = 0;
  while (!KeyPressed() && rounds < 100) {
    Delay(10);
    ++rounds;
  }
  EXPECT_EQ(ReadKey(), 'q');
  EXPECT_EQ(rounds, 1);
}

TEST_F(ConsoleEventsTest, PostedEventsAreServedWithoutASurface) {
  int served = 0;
  WaveDoneHook([&](uintptr_t, uintptr_t) { ++served; });
  PostWaveDone(0, 0);
  PumpMessages();
  EXPECT_EQ(served, 1);
  EXPECT_FALSE(console_.IsOpen());
  Delay(30);  // no surface is made to wait
  EXPECT_FALSE(console_.IsOpen());
  EXPECT_EQ(console_.clock().NowMs(), 30);
}

TEST_F(ConsoleEventsTest, AHandlerThatKeepsPostingDoesNotHoldThePump) {
  int served = 0;
  WaveDoneHook([&](uintptr_t, uintptr_t) {
    ++served;
    PostWaveDone(0, 0);
  });
  PostWaveDone(0, 0);
  PumpMessages();
  EXPECT_GT(served, 0);
  EXPECT_LT(served, 1000);
}

using ConsoleEventsDeathTest = ConsoleEventsTest;

TEST_F(ConsoleEventsDeathTest, AnAlarmThatNeverBringsAnEventCannotHangAWait) {
  EXPECT_EXIT(
      {
        std::function<void()> tick = [&] {
          console_.clock().AddAlarm(console_.clock().NowMs() + 60000, tick);
        };
        console_.clock().AddAlarm(0, tick);
        WaitMessage();
        PumpMessages();  // serves the quit the wait ended with
        std::exit(0);
      },
      testing::ExitedWithCode(255), "empty script");
}

}  // namespace
}  // namespace tessaron
