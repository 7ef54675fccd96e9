#include "service/pipeline.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <chrono>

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
  Pipeline pipeline({Sed("s/a/b/"), Sed("s/b/c/")});
  std::string out;
  ASSERT_EQ(pipeline.Translate("a", 5000, &out), PipelineResult::kOk);
  std::vector<pid_t> before = pipeline.StagePids();
  kill(before[1], SIGKILL);
  siginfo_t info;
  waitid(P_PID, before[1], &info, WEXITED | WNOWAIT);  // dead, left for the pipeline to reap
  ASSERT_EQ(pipeline.Translate("a", 5000, &out), PipelineResult::kOk);
  EXPECT_EQ(out, "c");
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
