/*
 * Tests that engine types reach the right adapter, that a failed open still sets the type, and how
 * long the busy wait after an open lasts. The fixture's engines_ becomes the current dispatcher
 * for each test, so the free functions act on it, and console_ supplies the clock that Delay
 * advances. Each ScriptedEngine logs its calls as strings together with their times, and the tests
 * read those logs back.
 */
#include "engines/dispatcher.h"

#include <gtest/gtest.h>

#include <memory>

#include "console/headless.h"
#include "engines/scripted_adapter.h"

namespace tessaron {
namespace {

class DispatcherTest : public ::testing::Test {
 protected:
  // Installs a scripted adapter for each family and returns them in family order.
  std::shared_ptr<ScriptedEngine> Script(EngineFamily family) {
    // The shared pointer lets the test inspect the engine's log after the adapter has been handed
    // to the dispatcher.
    auto engine = std::make_shared<ScriptedEngine>();
    InstallEngineAdapter(family, MakeScriptedAdapter(engine));
    return engine;
  }

  HeadlessConsole console_;
  EngineDispatcher engines_;
};

TEST_F(DispatcherTest, TypesSelectTheirAdapters) {
  const struct {
    int type;
    EngineFamily family;
  } kCases[] = {{3, EngineFamily::kMbrola},     {5, EngineFamily::kService},
                {54, EngineFamily::kService54}, {4, EngineFamily::kEspeak},
                {7, EngineFamily::kEspeak},     {0, EngineFamily::kEspeak},
                {-1, EngineFamily::kEspeak}};
  // Streaming c.type names the failing case in the message.
  for (const auto& c : kCases) EXPECT_EQ(FamilyOfEngineType(c.type), c.family) << c.type;
}

TEST_F(DispatcherTest, Type54GoesToItsOwnAdapterAndParamsReport54) {
  auto service = Script(EngineFamily::kService);
  auto service54 = Script(EngineFamily::kService54);
  // Positional: voiceNumber 2, speed -3, minSpeed -10, maxSpeed 10; engineType 0 here is later
  // replaced by 54.
  service54->params = TParamSAPI{0, 2, -3, 0, -10, 10, 0, 0};
  ASSERT_TRUE(EngineOpen(2, -3, 0, 54));
  EXPECT_EQ(CurrentEngineType(), 54);
  EngineSpeak("ol\xE1");
  TParamSAPI params;
  EngineParams(&params);
  EXPECT_EQ(params.engineType, 54);
  EXPECT_EQ(params.voiceNumber, 2);
  EXPECT_EQ(params.minSpeed, -10);
  // An empty log shows that type 54 never falls through to the type-5 adapter.
  EXPECT_TRUE(service->calls.empty());
  EXPECT_EQ(service54->Count("open 2 -3 0"), 1);
  EXPECT_EQ(service54->Count("speak ol\xE1"), 1);
}

TEST_F(DispatcherTest, Type7IsServedByTheDefaultAdapterAndReported) {
  auto espeak = Script(EngineFamily::kEspeak);
  TInfoSAPI voice;
  voice.voiceNumber = 1;
  voice.speaker = "brazil";
  voice.modeName = "Portuguese (Brazil)";
  espeak->voices = {voice};
  ASSERT_TRUE(EngineOpen(1, 0, 0, 7));
  EXPECT_EQ(EngineVoiceCount(), 1);
  TInfoSAPI info;
  EngineVoiceInfo(1, &info);
  // The type is reported as given (7), not as 4, even though the espeak adapter serves it.
  EXPECT_EQ(info.engineType, 7);
  EXPECT_EQ(info.modeName, "Portuguese (Brazil)");
  TParamSAPI params;
  EngineParams(&params);
  EXPECT_EQ(params.engineType, 7);
}

TEST_F(DispatcherTest, AFailedOpenStillSetsTheType) {
  auto mbrola = Script(EngineFamily::kMbrola);
  mbrola->open_result = false;
  EXPECT_FALSE(EngineOpen(1, 0, 0, 3));
  EXPECT_EQ(CurrentEngineType(), 3);
  // No after-open wait follows a failed open.
  EXPECT_EQ(mbrola->Count("busy after-open"), 0);
  // Families with nothing installed fail too, and also take the type.
  EXPECT_FALSE(EngineOpen(1, 0, 0, 5));
  EXPECT_EQ(CurrentEngineType(), 5);
}

TEST_F(DispatcherTest, ParamsOfAnUnopenedEngineSetOnlyTheType) {
  EXPECT_EQ(CurrentEngineType(), 4);
  // 99 is replaced by 4, while the other fields stay as they are because no adapter is installed
  // to fill them.
  TParamSAPI params{99, 1, 2, 3, 4, 5, 6, 7};
  EngineParams(&params);
  EXPECT_EQ(params.engineType, 4);
  EXPECT_EQ(params.voiceNumber, 1);
  EXPECT_EQ(params.speed, 2);
  EXPECT_EQ(params.maxPitch, 7);
  TInfoSAPI info;
  info.speaker = "kept";
  EngineVoiceInfo(3, &info);
  EXPECT_EQ(info.engineType, 4);
  EXPECT_EQ(info.speaker, "kept");
  EXPECT_EQ(EngineVoiceCount(), 0);
  // An unavailable adapter always answers not busy.
  EXPECT_FALSE(EngineBusy(false));
}

TEST_F(DispatcherTest, OpenWaitsWhileTheEngineIsBusyPollingEvery50Ms) {
  auto service = Script(EngineFamily::kService);
  // Three busy answers, then idle: 3 Delays of 50 ms give 150 ms and 4 after-open polls.
  service->busy_answers = 3;
  const int64_t start = console_.clock().NowMs();
  ASSERT_TRUE(EngineOpen(1, 5, 0, 5));
  EXPECT_EQ(console_.clock().NowMs() - start, 150);
  EXPECT_EQ(service->Count("busy after-open"), 4);
  EXPECT_EQ(service->Count("busy"), 0);
  EXPECT_EQ(service->call_ms.back() - start, 150);
}

TEST_F(DispatcherTest, OpenGivesUpOnAnEngineThatStaysBusy) {
  auto service = Script(EngineFamily::kService);
  // The wait is capped at 1200 polls × 50 ms = 60000 ms, and the open still reports success.
  service->busy_answers = 1000000;
  const int64_t start = console_.clock().NowMs();
  EXPECT_TRUE(EngineOpen(1, 0, 0, 5));
  EXPECT_EQ(console_.clock().NowMs() - start, 60000);
}

TEST_F(DispatcherTest, OperationsFollowTheCurrentType) {
  auto espeak = Script(EngineFamily::kEspeak);
  auto mbrola = Script(EngineFamily::kMbrola);
  ASSERT_TRUE(EngineOpen(1, 0, 0, 3));
  EngineStop();
  EngineClose();
  ASSERT_TRUE(EngineOpen(1, 0, 0, 4));
  EngineSpeak("x");
  // The espeak log has no stop or close, so each call went only to the adapter of the type current
  // at that moment.
  EXPECT_EQ(mbrola->calls,
            (std::vector<std::string>{"open 1 0 0", "busy after-open", "stop", "close"}));
  EXPECT_EQ(espeak->calls, (std::vector<std::string>{"open 1 0 0", "busy after-open", "speak x"}));
}

}  // namespace
}  // namespace tessaron
