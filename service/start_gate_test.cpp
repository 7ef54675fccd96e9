#include "service/start_gate.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <future>
#include <string>
#include <thread>

#include "service/pipeline.h"

namespace tessaron {
namespace {

using Clock = std::chrono::steady_clock;

// Waits (at most 10 s) for `condition`.
template <typename Condition>
bool Soon(Condition condition) {
  const auto from = Clock::now();
  while (!condition()) {
    if (Clock::now() - from > std::chrono::seconds(10)) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return true;
}

// The process's state letter from /proc: 'T' when stopped.
char State(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
  size_t paren = text.rfind(')');
  return paren == std::string::npos || paren + 2 >= text.size() ? '?' : text[paren + 2];
}

// Translates on another thread; "failed" unless the result is kOk.
std::future<std::string> TranslateOn(Pipeline& pipeline, std::string input) {
  return std::async(std::launch::async, [&pipeline, input] {
    std::string out;
    return pipeline.Translate(input, 60000, &out) == PipelineResult::kOk ? out : "failed";
  });
}

// A warm pipeline whose stage answers once a file exists, so a test holds its work in the
// stages for as long as it likes.
class HeldWarmWork {
 public:
  explicit HeldWarmWork(StartGate* gate)
      : go_(::testing::TempDir() + "tessaron-go-" + std::to_string(getpid())),
        pipeline_({{TESSARON_FAKE_STAGE, "-z", "@" + go_}}, 30000, gate) {
    Let();
    std::string out;
    ok_ = pipeline_.Translate("warm", 10000, &out) == PipelineResult::kOk;
    std::remove(go_.c_str());
  }
  ~HeldWarmWork() { std::remove(go_.c_str()); }
  bool ok() const { return ok_; }
  // The answer once Let is called.
  std::future<std::string> Start(std::string input) { return TranslateOn(pipeline_, input); }
  void Let() { std::ofstream(go_) << "go\n"; }

 private:
  const std::string go_;
  Pipeline pipeline_;
  bool ok_ = false;
};

// A stage that starts loading while another pipeline has work in its stages is stopped
// until that work is done, so it takes no CPU from the warm answer; then it goes on, loads
// and answers.
TEST(StartGateTest, AStageLoadingWhileWarmWorkIsInTheStagesIsStoppedUntilItIsDone) {
  StartGate gate(/*max_hold_ms=*/600000);
  HeldWarmWork warm(&gate);
  ASSERT_TRUE(warm.ok());
  std::future<std::string> warm_answer = warm.Start("dois");
  ASSERT_TRUE(Soon([&] { return gate.WarmWorkInStages(); }));
  Pipeline cold({{TESSARON_FAKE_STAGE, "-z", "0"}}, 60000, &gate);
  std::future<std::string> cold_answer = TranslateOn(cold, "tres");
  // From here on the warm work is let go whatever is found, so no wait outlives the test.
  EXPECT_TRUE(Soon([&] { return !gate.Held().empty(); }));
  for (pid_t held : gate.Held()) {
    EXPECT_TRUE(Soon([&] { return State(held) == 'T'; })) << "state " << State(held);
  }
  EXPECT_EQ(cold_answer.wait_for(std::chrono::milliseconds(0)), std::future_status::timeout);
  warm.Let();
  EXPECT_EQ(warm_answer.get(), "dois");
  EXPECT_EQ(cold_answer.get(), "tres");
  EXPECT_TRUE(gate.Held().empty());
  EXPECT_FALSE(gate.WarmWorkInStages());
}

// Warm work that never ends cannot keep a start from finishing: a stage held for the
// longest hold runs for a while before it is held again.
TEST(StartGateTest, EndlessWarmWorkOnlySlowsAStart) {
  StartGate gate(/*max_hold_ms=*/20, /*run_ms=*/10);
  HeldWarmWork warm(&gate);
  ASSERT_TRUE(warm.ok());
  std::future<std::string> warm_answer = warm.Start("dois");
  ASSERT_TRUE(Soon([&] { return gate.WarmWorkInStages(); }));
  Pipeline cold({{TESSARON_FAKE_STAGE, "-z", "0"}, {TESSARON_FAKE_STAGE, "-z", "0"}}, 60000, &gate);
  EXPECT_EQ(TranslateOn(cold, "tres").get(), "tres");
  EXPECT_EQ(warm_answer.wait_for(std::chrono::milliseconds(0)), std::future_status::timeout);
  warm.Let();
  EXPECT_EQ(warm_answer.get(), "dois");
}

}  // namespace
}  // namespace tessaron
