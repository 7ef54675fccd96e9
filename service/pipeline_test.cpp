#include "service/pipeline.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <thread>

namespace tessaron {
namespace {

// Null-flushing stand-ins for Apertium stages: GNU sed reads NUL-ended records (-z) and
// writes each one at once (-u).
PipelineStage Sed(const char* script) { return {"sed", "-u", "-z", script}; }

std::vector<PipelineStage> Only(PipelineStage stage) { return {std::move(stage)}; }

TEST(PipelineTest, TranslatesThroughEveryStageAndStaysWarm) {
  Pipeline pipeline({Sed("s/casa/house/"), Sed("s/house/maison/")});
  std::string out;
  ASSERT_EQ(pipeline.Translate("a casa", 5000, &out), PipelineResult::kOk);
  EXPECT_EQ(out, "a maison");
  std::vector<pid_t> pids = pipeline.StagePids();
  ASSERT_EQ(pids.size(), 2u);
  ASSERT_EQ(pipeline.Translate("outra casa", 5000, &out), PipelineResult::kOk);
  EXPECT_EQ(out, "outra maison");
  EXPECT_EQ(pipeline.StagePids(), pids);  // the same processes answered
}

TEST(PipelineTest, RestartsAStageThatDied) {
  Pipeline pipeline({Sed("s/um/dois/"), Sed("s/dois/tres/")});
  std::string out;
  ASSERT_EQ(pipeline.Translate("um", 5000, &out), PipelineResult::kOk);
  std::vector<pid_t> before = pipeline.StagePids();
  kill(before[1], SIGKILL);
  siginfo_t info;
  waitid(P_PID, before[1], &info, WEXITED | WNOWAIT);  // dead, left for the pipeline to reap
  ASSERT_EQ(pipeline.Translate("um", 5000, &out), PipelineResult::kOk);
  EXPECT_EQ(out, "tres");
  EXPECT_NE(pipeline.StagePids(), before);
}

TEST(PipelineTest, AStageThatDoesNotAnswerTimesOutAndIsReplaced) {
  // The first stage reads nothing and never writes: the answer cannot come.
  Pipeline pipeline(Only({"sleep", "30"}), /*start_timeout_ms=*/200);
  std::string out;
  auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(pipeline.Translate("x", 200, &out), PipelineResult::kTimedOut);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
  EXPECT_TRUE(pipeline.StagePids().empty());  // killed, not left to pile up
}

// Null-flushing stand-in that, like an Apertium stage, also flushes with a NUL when its input
// ends; it waits `delay` seconds before each answer.
PipelineStage FakeStage(const char* delay, const char* from = "", const char* to = "") {
  return {TESSARON_FAKE_STAGE, "-z", delay, from, to};
}

// A stage killed while it works on a request makes the stages after it flush what they
// hold with a NUL: that cut answer must not pass for the translation. The request is tried
// again on fresh stages instead.
TEST(PipelineTest, AStageKilledMidRequestNeverGivesACutAnswer) {
  Pipeline pipeline({FakeStage("0.4", "casa", "house"), FakeStage("0")});
  std::string out;
  ASSERT_EQ(pipeline.Translate("a casa", 5000, &out), PipelineResult::kOk);
  ASSERT_EQ(out, "a house");
  std::vector<pid_t> before = pipeline.StagePids();
  std::thread killer([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    kill(before[0], SIGKILL);  // while it holds the request
  });
  PipelineResult result = pipeline.Translate("outra casa", 5000, &out);
  killer.join();
  EXPECT_EQ(result, PipelineResult::kOk);
  EXPECT_EQ(out, "outra house");
  EXPECT_NE(pipeline.StagePids(), before);  // answered by fresh stages
}

struct Answer {
  size_t index;
  PipelineResult result;
  std::string output;
  bool operator==(const Answer&) const = default;
};

// TranslateMany, collecting what reaches the sink.
std::vector<Answer> Many(Pipeline& pipeline, const std::vector<std::string_view>& inputs,
                         int timeout_ms = 5000) {
  std::vector<Answer> answers;
  pipeline.TranslateMany(inputs, std::vector<int>(inputs.size(), timeout_ms),
                         [&](size_t i, PipelineResult result, std::string output) {
                           answers.push_back({i, result, std::move(output)});
                         });
  return answers;
}

// Inputs sent together come back one answer each, in order, from the same warm stages; a
// stage killed in the middle of them cuts no answer, and those after it are answered by
// fresh stages.
TEST(PipelineTest, InputsSentTogetherAreAnsweredInOrderEvenWhenAStageDies) {
  Pipeline pipeline({FakeStage("0.1", "casa", "house"), FakeStage("0")});
  ASSERT_EQ(Many(pipeline, {"casa"}), (std::vector<Answer>{{0, PipelineResult::kOk, "house"}}));
  std::vector<pid_t> warm = pipeline.StagePids();
  const std::vector<Answer> expected = {{0, PipelineResult::kOk, "a house"},
                                        {1, PipelineResult::kOk, ""},
                                        {2, PipelineResult::kOk, "big house"},
                                        {3, PipelineResult::kOk, "houses"}};
  std::vector<Answer> got = Many(pipeline, {"a casa", "", "big casa", "casas"});
  EXPECT_EQ(got, expected);
  EXPECT_EQ(pipeline.StagePids(), warm);
  std::thread killer([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    kill(warm[0], SIGKILL);  // while it holds the second or third input
  });
  got = Many(pipeline, {"a casa", "", "big casa", "casas"});
  killer.join();
  EXPECT_EQ(got, expected);
  EXPECT_NE(pipeline.StagePids(), warm);
}

TEST(PipelineTest, AStageThatDiesOnEveryTryFailsWithoutAnAnswer) {
  // The first stage reads the request and ends: the second flushes an empty record.
  Pipeline pipeline({{"head", "-c", "3"}, FakeStage("0")}, /*start_timeout_ms=*/2000);
  std::string out = "left over";
  EXPECT_EQ(pipeline.Translate("a casa", 5000, &out), PipelineResult::kFailed);
  EXPECT_EQ(out, "");
}

TEST(PipelineTest, InterruptEndsTheWaitAtOnce) {
  Pipeline pipeline(Only({"sleep", "30"}), /*start_timeout_ms=*/20000);
  std::thread interrupter([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    pipeline.Interrupt();
  });
  auto start = std::chrono::steady_clock::now();
  std::string out;
  EXPECT_EQ(pipeline.Translate("x", 20000, &out), PipelineResult::kFailed);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
  interrupter.join();
}

// Retired stages see their input end and exit by themselves (the shell writes its mark only
// after sed has finished); the next request starts fresh ones.
TEST(PipelineTest, RetireEndsTheStagesCleanlyAndTheNextRequestStartsThem) {
  const std::string mark = ::testing::TempDir() + "tessaron-retired-" + std::to_string(getpid());
  std::remove(mark.c_str());
  Pipeline pipeline({{"sh", "-c", "sed -u -z s/um/dois/; echo ended > '" + mark + "'"}});
  std::string out;
  ASSERT_EQ(pipeline.Translate("um", 5000, &out), PipelineResult::kOk);
  std::vector<pid_t> before = pipeline.StagePids();
  ASSERT_TRUE(pipeline.Running());
  pipeline.Retire(/*grace_ms=*/5000);
  EXPECT_FALSE(pipeline.Running());
  EXPECT_TRUE(pipeline.StagePids().empty());
  std::ifstream ended(mark);
  std::string word;
  EXPECT_TRUE(ended >> word) << "the stage was killed, not ended";
  EXPECT_EQ(word, "ended");
  ASSERT_EQ(pipeline.Translate("um", 5000, &out), PipelineResult::kOk);
  EXPECT_EQ(out, "dois");
  EXPECT_NE(pipeline.StagePids(), before);
  pipeline.Retire();
  std::remove(mark.c_str());
}

// Stages start one at a time, each once those before it pass a record on, so that loading
// dictionaries takes one core, not all: a stage after one that never gets ready never starts.
TEST(PipelineTest, AStageStartsOnlyOnceTheOnesBeforeItAreReady) {
  const std::string mark = ::testing::TempDir() + "tessaron-started-" + std::to_string(getpid());
  std::remove(mark.c_str());
  Pipeline pipeline({{"sleep", "30"}, {"sh", "-c", "echo started > '" + mark + "'; exec cat"}},
                    /*start_timeout_ms=*/300);
  std::string out;
  EXPECT_EQ(pipeline.Translate("x", 5000, &out), PipelineResult::kTimedOut);
  EXPECT_TRUE(pipeline.StagePids().empty());
  EXPECT_FALSE(std::ifstream(mark).good()) << "the second stage started before the first was ready";
  std::remove(mark.c_str());
}

TEST(PipelineTest, FailuresAreReported) {
  std::string out;
  Pipeline missing(Only({"/nonexistent/stage"}));
  EXPECT_EQ(missing.Translate("x", 1000, &out), PipelineResult::kFailed);
  Pipeline quits(Only({"true"}));  // ends at once: the answer's pipe closes without a NUL
  EXPECT_EQ(quits.Translate("x", 5000, &out), PipelineResult::kFailed);
  Pipeline endless(Only({"yes"}));  // answers without end and without NUL
  EXPECT_EQ(endless.Translate("x", 5000, &out, 1 << 16), PipelineResult::kFailed);
  EXPECT_TRUE(endless.StagePids().empty());
}

}  // namespace
}  // namespace tessaron
