#include "service/pipeline_worker.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <future>
#include <thread>

namespace tessaron {
namespace {

using Clock = std::chrono::steady_clock;

// A stand-in stage (see testdata/fake-stage) that waits `delay` seconds before each answer.
std::vector<PipelineStage> SlowStage(const char* delay) {
  return {{TESSARON_FAKE_STAGE, "-z", delay}};
}

struct Outcome {
  PipelineResult result;
  std::string output;
  Clock::time_point when;
};

// Submits `input` for `client`; the future holds the outcome.
std::future<Outcome> Submit(PipelineWorker& worker, std::string client, std::string input,
                            bool* taken = nullptr) {
  auto promise = std::make_shared<std::promise<Outcome>>();
  std::future<Outcome> future = promise->get_future();
  PipelineJob job;
  job.client = std::move(client);
  job.input = std::move(input);
  job.done = [promise](PipelineResult result, std::string output) {
    promise->set_value({result, std::move(output), Clock::now()});
  };
  bool ok = worker.Submit(std::move(job));
  if (taken != nullptr) *taken = ok;
  return future;
}

TEST(PipelineWorkerTest, ClientsTakeTurns) {
  PipelineWorker worker(SlowStage("0.05"));
  ASSERT_EQ(Submit(worker, "warm", "x").get().result, PipelineResult::kOk);
  // In the stages while the others come, so that they all wait (the worker would otherwise
  // take whichever of them had come by the time its thread woke).
  std::future<Outcome> busy = Submit(worker, "warm", "y");
  std::vector<std::future<Outcome>> heavy;
  for (int i = 0; i < 5; ++i) heavy.push_back(Submit(worker, "10.0.0.1", "a" + std::to_string(i)));
  std::future<Outcome> light = Submit(worker, "10.0.0.2", "b");
  Outcome b = light.get();
  EXPECT_EQ(b.output, "b");
  // The light client's only request waited for at most two of the heavy client's five (one
  // in progress and the one whose turn came first), not for all of them.
  std::vector<Outcome> a;
  for (auto& f : heavy) a.push_back(f.get());
  EXPECT_LT(b.when, a[2].when);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(a[i].output, "a" + std::to_string(i));
}

TEST(PipelineWorkerTest, AFullQueueRefusesAndAnAbandonedJobIsSkipped) {
  PipelineWorkerOptions options;
  options.max_waiting = 2;
  options.base_timeout_ms = 20000;  // the slow stage must not be cut short by its bound
  PipelineWorker worker(SlowStage("3.0"), options);
  std::future<Outcome> running = Submit(worker, "c", "1");
  const auto waited_from = Clock::now();
  while (worker.StagePids().empty()) {
    ASSERT_LT(Clock::now() - waited_from, std::chrono::seconds(10));
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  bool taken = false;
  std::future<Outcome> second = Submit(worker, "c", "2", &taken);
  EXPECT_TRUE(taken);
  PipelineJob abandoned;
  abandoned.client = "c";
  abandoned.input = "3";
  abandoned.abandoned = [] { return true; };
  std::promise<PipelineResult> skipped;
  abandoned.done = [&skipped](PipelineResult result, std::string) { skipped.set_value(result); };
  EXPECT_TRUE(worker.Submit(std::move(abandoned)));
  // Two wait already, so a further job is refused. Tried up to three times, in case the
  // worker has meanwhile taken one off the queue (a slow start of its first job).
  bool refused = false;
  for (int i = 0; i < 3 && !refused; ++i) {
    Submit(worker, "c", "4", &taken);
    refused = !taken;
  }
  EXPECT_TRUE(refused);
  EXPECT_EQ(running.get().output, "1");
  EXPECT_EQ(second.get().output, "2");
  auto start = Clock::now();
  EXPECT_EQ(skipped.get_future().get(), PipelineResult::kFailed);
  EXPECT_LT(Clock::now() - start, std::chrono::milliseconds(2500));  // not run: no 3 s wait
}

// A stage that stops answering is found by the time bound of the input it holds, and the
// requests behind it are served by fresh stages, instead of all waiting for a long bound.
TEST(PipelineWorkerTest, AStalledStageHoldsItsQueueOnlyForTheInputsBound) {
  PipelineWorkerOptions options;
  options.base_timeout_ms = 500;
  options.per_byte_us = 0;
  PipelineWorker worker(SlowStage("0"), options);
  ASSERT_EQ(Submit(worker, "c", "x").get().result, PipelineResult::kOk);
  std::vector<pid_t> stalled = worker.StagePids();
  ASSERT_EQ(stalled.size(), 1u);
  kill(stalled[0], SIGSTOP);
  auto start = Clock::now();
  std::future<Outcome> first = Submit(worker, "c", "um");
  std::future<Outcome> second = Submit(worker, "d", "dois");
  Outcome a = first.get(), b = second.get();
  EXPECT_EQ(a.result, PipelineResult::kTimedOut);
  EXPECT_EQ(b.result, PipelineResult::kOk);
  EXPECT_EQ(b.output, "dois");
  EXPECT_LT(b.when - start, std::chrono::seconds(4));
  EXPECT_NE(worker.StagePids(), stalled);
}

// Waits (at most 10 s) until the worker has no stage running.
bool RetiredSoon(PipelineWorker& worker) {
  const auto from = Clock::now();
  while (!worker.StagePids().empty()) {
    if (Clock::now() - from > std::chrono::seconds(10)) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return true;
}

// Idle stages end after the idle time; the next job starts them again and gets its answer.
TEST(PipelineWorkerTest, IdleStagesRetireAndComeBackForTheNextJob) {
  PipelineWorkerOptions options;
  options.idle_ms = 100;
  PipelineWorker worker(SlowStage("0"), options);
  ASSERT_EQ(Submit(worker, "c", "um").get().output, "um");
  std::vector<pid_t> first = worker.StagePids();
  ASSERT_EQ(first.size(), 1u);
  ASSERT_TRUE(RetiredSoon(worker));
  EXPECT_EQ(worker.WarmStages(), 0u);
  EXPECT_NE(kill(first[0], 0), 0);  // gone and reaped
  Outcome again = Submit(worker, "c", "dois").get();
  EXPECT_EQ(again.result, PipelineResult::kOk);
  EXPECT_EQ(again.output, "dois");
  EXPECT_EQ(worker.StagePids().size(), 1u);
  EXPECT_EQ(worker.WarmStages(), 1u);
}

// A retirement asked for while jobs run or wait cuts none of them short: the warm stages
// answer them and, being in use again, stay. Asked while idle, the stages end.
TEST(PipelineWorkerTest, ARequestedRetirementWaitsForTheJobs) {
  PipelineWorker worker(SlowStage("0.3"));
  ASSERT_EQ(Submit(worker, "c", "warm").get().result, PipelineResult::kOk);
  std::vector<pid_t> warm = worker.StagePids();
  std::future<Outcome> running = Submit(worker, "c", "1");
  std::future<Outcome> waiting = Submit(worker, "d", "2");
  while (!worker.Busy()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  worker.RequestRetire();
  Outcome a = running.get(), b = waiting.get();
  EXPECT_EQ(a.result, PipelineResult::kOk);
  EXPECT_EQ(b.output, "2");
  EXPECT_EQ(worker.StagePids(), warm);  // the same stages answered both
  worker.RequestRetire();
  EXPECT_TRUE(RetiredSoon(worker));
}

// A job that comes while others are in the stages joins them as soon as one is answered,
// instead of waiting for all of them: the stages never run dry between groups of jobs. The
// first stage notes each record as it comes in, the second each answer as it goes out (a
// second after taking it), both in one log, so the log shows whether the fourth job was in
// the stages before the third was answered.
TEST(PipelineWorkerTest, AJobThatComesWhileOthersAreInTheStagesJoinsThem) {
  const std::string log = ::testing::TempDir() + "tessaron-joins-" + std::to_string(getpid());
  std::remove(log.c_str());
  const std::string loop = "while IFS= read -r -d '' r; do ";
  const std::string end = "printf '%s\\0' \"$r\"; done; printf '%s\\0' \"$r\"";
  PipelineWorker worker(
      {{"bash", "-c", loop + "echo \"in $r\" >> '" + log + "'; " + end},
       {"bash", "-c",
        loop + "[ \"$r\" = '[]' ] || sleep 1; echo \"out $r\" >> '" + log + "'; " + end}});
  std::vector<std::future<Outcome>> first;
  for (const char* input : {"um", "dois", "tres"}) first.push_back(Submit(worker, "c", input));
  auto in_stages = [&log](const std::string& input) {
    std::ifstream in(log);
    for (std::string line; std::getline(in, line);) {
      if (line.starts_with("in " + input + "[")) return true;
    }
    return false;
  };
  const auto from = Clock::now();
  while (!in_stages("tres")) {
    ASSERT_LT(Clock::now() - from, std::chrono::seconds(20));
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  std::future<Outcome> late = Submit(worker, "d", "quatro");
  for (auto& f : first) EXPECT_EQ(f.get().result, PipelineResult::kOk);
  EXPECT_EQ(late.get().output, "quatro");
  std::ifstream in(log);
  std::vector<std::string> events;
  for (std::string line; std::getline(in, line);) {
    if (line.starts_with("in quatro[") || line.starts_with("out tres[")) {
      events.push_back(line.substr(0, line.find('[')));
    }
  }
  EXPECT_EQ(events, (std::vector<std::string>{"in quatro", "out tres"}));
  std::remove(log.c_str());
}

TEST(PipelineWorkerTest, TimeBoundGrowsWithTheInput) {
  PipelineWorker worker(SlowStage("0"));
  EXPECT_EQ(worker.TimeoutMs(0), 2000);
  EXPECT_EQ(worker.TimeoutMs(2000), 6000);
}

TEST(PipelineWorkerTest, StoppingAnswersWhatWaits) {
  std::future<Outcome> running, waiting;
  {
    PipelineWorker worker(SlowStage("5"));
    running = Submit(worker, "c", "1");
    waiting = Submit(worker, "c", "2");
  }
  EXPECT_EQ(running.get().result, PipelineResult::kFailed);
  EXPECT_EQ(waiting.get().result, PipelineResult::kFailed);
}

}  // namespace
}  // namespace tessaron
