#include "engines/speechd_adapter.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "console/console.h"
#include "console/headless.h"
#include "engines/dispatcher.h"
#include "engines/private_speechd.h"
#include "engines/service_voice_info.h"
#include "speech/speech_control.h"
#include "speech/test_runtime.h"

namespace tessaron {
namespace {

// One private dispatcher for all the tests here: starting one takes a moment.
class SpeechdAdapterTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    server_ = new PrivateSpeechd();
    if (!server_->Start(&start_error_)) {
      delete server_;
      server_ = nullptr;
    }
  }
  static void TearDownTestSuite() {
    delete server_;
    server_ = nullptr;
  }
  void SetUp() override { ASSERT_NE(server_, nullptr) << start_error_; }

  // Waits in real time (the dispatcher works in real time) until speech has ended.
  static bool WaitUntilQuiet(EngineAdapter& engine, int seconds = 20) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (engine.Busy(false)) {
      if (std::chrono::steady_clock::now() > until) return false;
    }
    return true;
  }

  // Real time: the dispatcher's clock is the real one, so its time bound is too.
  TestRuntime rt_;
  std::unique_ptr<EngineAdapter> engine_ = MakeSpeechdAdapter("voice5", PlayBuzz);

  static PrivateSpeechd* server_;
  static std::string start_error_;
};

PrivateSpeechd* SpeechdAdapterTest::server_ = nullptr;
std::string SpeechdAdapterTest::start_error_;

TEST_F(SpeechdAdapterTest, ListsTheModuleVoicesWithoutRepeatedVariants) {
  ASSERT_TRUE(engine_->Open(1, 0, 0));
  // pt-br, pt-br+f2 (a variant of pt-br: left out), en-us, de.
  ASSERT_EQ(engine_->VoiceCount(), 3);
  const struct {
    const char* name;
    int language_id;
    int gender;
  } kVoices[] = {{"pt-br", 1046, 1}, {"en-us", 1033, 2}, {"de", 1031, 0}};
  for (int n = 1; n <= 3; ++n) {
    TInfoSAPI info;
    engine_->VoiceInfo(n, &info);
    EXPECT_EQ(info.voiceNumber, n);
    EXPECT_EQ(info.speaker, kVoices[n - 1].name);
    EXPECT_EQ(info.languageId, kVoices[n - 1].language_id);
    EXPECT_EQ(info.gender, kVoices[n - 1].gender);
    EXPECT_EQ(info.manufacturer, "test-voices");  // the output module
    EXPECT_EQ(info.age, 21);
    EXPECT_EQ(info.modeName, kNotAvailable);
    EXPECT_EQ(info.dialect, kNotAvailable);
  }
  TInfoSAPI outside;
  engine_->VoiceInfo(4, &outside);
  EXPECT_EQ(outside.speaker, kInvalidVoice);
}

TEST_F(SpeechdAdapterTest, VoiceOutOfRangeSelectsVoiceOneAtRateZero) {
  const struct {
    int voice, speed;
    int got_voice, got_speed;
  } kCases[] = {{2, 5, 2, 5},  {0, 7, 1, 0},   {4, 7, 1, 0},    {10000, -3, 1, 0},
                {-1, 9, 1, 0}, {3, 50, 3, 10}, {1, -99, 1, -10}};
  for (const auto& c : kCases) {
    ASSERT_TRUE(engine_->Open(c.voice, c.speed, 99)) << c.voice;
    TParamSAPI params;
    engine_->Params(&params);
    EXPECT_EQ(params.voiceNumber, c.got_voice) << c.voice;
    EXPECT_EQ(params.speed, c.got_speed) << c.voice << " " << c.speed;
    // Pitch is not used: always 0 with a range of 0 to 0.
    EXPECT_EQ(params.pitch, 0);
    EXPECT_EQ(params.minPitch, 0);
    EXPECT_EQ(params.maxPitch, 0);
    EXPECT_EQ(params.minSpeed, -10);
    EXPECT_EQ(params.maxSpeed, 10);
  }
}

TEST_F(SpeechdAdapterTest, SpeaksPlainTextInOrderAndReportsTheEnd) {
  ASSERT_TRUE(engine_->Open(2, 0, 0));
  engine_->Speak("um");
  engine_->Speak("<b>dois</b> & tr\xEAs");  // not markup, cp1252 made UTF-8
  engine_->Speak("");                       // an empty text is a space
  EXPECT_TRUE(engine_->Busy(false));
  ASSERT_TRUE(WaitUntilQuiet(*engine_));
  const std::vector<std::string> spoken = server_->Spoken();
  ASSERT_GE(spoken.size(), 3u);
  const size_t n = spoken.size();
  EXPECT_EQ(spoken[n - 3], "um");
  // The module recodes the dispatcher's UTF-8 to ISO-8859-1 for its command, which gives
  // back "\xEA" only when the adapter sent "\xEA" as UTF-8.
  EXPECT_EQ(spoken[n - 2], "<b>dois</b> & tr\xEAs");
}

TEST_F(SpeechdAdapterTest, StopCancelsWhatThisConnectionQueued) {
  ASSERT_TRUE(engine_->Open(1, -10, 0));
  const size_t before = server_->Spoken().size();
  std::string longer;
  for (int i = 0; i < 40; ++i) longer += "uma frase para ocupar o sintetizador. ";
  for (int i = 0; i < 5; ++i) engine_->Speak(longer);
  engine_->Stop();
  EXPECT_FALSE(engine_->Busy(false));
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  // The module may speak each message sentence by sentence (40 each here), and the first
  // may be under way before the cancel arrives; at least the last whole message is dropped.
  EXPECT_LT(server_->Spoken().size(), before + 4 * 40) << "queued messages were dropped";
}

TEST_F(SpeechdAdapterTest, TwoCopiesKeepSeparateConnectionsAndState) {
  auto other = MakeSpeechdAdapter("voice54", PlayBuzz);
  ASSERT_TRUE(engine_->Open(3, 4, 0));
  ASSERT_TRUE(other->Open(2, -6, 0));
  TParamSAPI first;
  TParamSAPI second;
  engine_->Params(&first);
  other->Params(&second);
  EXPECT_EQ(first.voiceNumber, 3);
  EXPECT_EQ(first.speed, 4);
  EXPECT_EQ(second.voiceNumber, 2);
  EXPECT_EQ(second.speed, -6);
  // Stopping one does not cut the other.
  other->Speak("continua");
  engine_->Stop();
  ASSERT_TRUE(WaitUntilQuiet(*other));
  EXPECT_EQ(server_->Spoken().back(), "continua");
  other->Close();
  EXPECT_EQ(other->VoiceCount(), 3) << "the count of the last open stays";
}

TEST_F(SpeechdAdapterTest, ThroughTheDispatcherTypes5And54HaveTheirOwnCopies) {
  InstallEngineAdapter(EngineFamily::kService, MakeSpeechdAdapter("voice5", PlayBuzz));
  InstallEngineAdapter(EngineFamily::kService54, MakeSpeechdAdapter("voice54", PlayBuzz));
  ASSERT_TRUE(EngineOpen(2, 3, 0, 54));
  TParamSAPI params;
  EngineParams(&params);
  EXPECT_EQ(params.engineType, 54);
  EXPECT_EQ(params.voiceNumber, 2);
  EngineSpeak("pelo despachante");
  while (EngineBusy(false)) WaitMessage();
  EXPECT_EQ(server_->Spoken().back(), "pelo despachante");
  EngineClose();
}

// A dispatcher gone away refuses the text: it is dropped, and the user hears the buzz.
TEST_F(SpeechdAdapterTest, ARefusedTextIsDroppedWithABuzz) {
  ASSERT_TRUE(engine_->Open(1, 0, 0));
  server_->Stop();
  engine_->Speak("recusado");
  EXPECT_FALSE(engine_->Busy(false));
  static const uint8_t kBuzzStart[] = {128, 112, 96, 80, 64, 80, 96, 112, 128};
  bool buzzed = false;
  for (const CapturedBlock& block : rt_.audio->blocks) {
    buzzed |= block.bytes.size() >= sizeof kBuzzStart &&
              std::equal(kBuzzStart, kBuzzStart + sizeof kBuzzStart, block.bytes.begin());
  }
  EXPECT_TRUE(buzzed);
  engine_->Close();
  ASSERT_TRUE(server_->Start(&start_error_)) << start_error_;  // for the tests that follow
}

TEST_F(SpeechdAdapterTest, ClosedAdapterDoesNothing) {
  EXPECT_EQ(engine_->VoiceCount(), 0);
  EXPECT_FALSE(engine_->Busy(false));
  engine_->Speak("nada");
  engine_->Stop();
  TParamSAPI params;
  params.speed = 8;
  engine_->Params(&params);
  EXPECT_EQ(params.speed, 8);
}

// No dispatcher at the address and none can be started there: open fails, and fast.
TEST(SpeechdUnavailableTest, OpenFailsQuicklyWithoutADispatcher) {
  TestRuntime rt;
  const char* saved = getenv("SPEECHD_ADDRESS");
  const std::string restore = saved != nullptr ? saved : "";
  setenv("SPEECHD_ADDRESS", "unix_socket:/nonexistent-dir/speechd.sock", 1);
  auto engine = MakeSpeechdAdapter("voice5", PlayBuzz);
  const auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(engine->Open(1, 0, 0));
  const auto took = std::chrono::steady_clock::now() - start;
  EXPECT_LT(took, std::chrono::seconds(10));
  EXPECT_EQ(engine->VoiceCount(), 0);
  EXPECT_FALSE(engine->Busy(false));
  if (saved != nullptr) {
    setenv("SPEECHD_ADDRESS", restore.c_str(), 1);
  } else {
    unsetenv("SPEECHD_ADDRESS");
  }
}

}  // namespace
}  // namespace tessaron
