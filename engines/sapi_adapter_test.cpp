/*
 * Tests the Windows voices' adapter over a fake SapiVoice that records every call and answers from
 * a shared FakeVoiceState, so each test sets what the voice will do and then reads what the
 * adapter asked of it. The fixture's TestRuntime provides the clock that the adapter's time bound
 * reads. `said_` collects the buzz and what the program's own voice says. The last fixture runs
 * the configured program end to end with a voice that refuses every text.
 */
#include "engines/sapi_adapter.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "console/backend.h"
#include "console/console.h"
#include "engines/dispatcher.h"
#include "engines/service_voice_info.h"
#include "speech/routing.h"
#include "speech/routing_testing.h"
#include "speech/speech_control.h"
#include "speech/test_runtime.h"

namespace tessaron {
namespace {

// A voice that records what it was asked and answers from its fields.
struct FakeVoiceState {
  // Each *_ok flag makes the matching call fail when false, so a test can refuse one step without
  // touching the others.
  bool create_ok = true;
  bool select_ok = true;
  bool speak_ok = true;
  bool rate_ok = true;
  std::vector<VoiceAttributes> voices;
  int selected = -1;
  int rate = 0;
  // Starts at -1 so a test can see whether SetVolume was ever called.
  int volume = -1;
  // Counts SetRate calls whether or not they succeed, so a test can tell that the rate was left
  // alone.
  int rate_sets = 0;
  bool watching = false;
  int purges = 0;
  int releases = 0;
  std::vector<std::string> spoken;  // UTF-8, as the voice got it
  std::vector<uint32_t> ended;      // notices not yet taken
  // Starts at 1, so the first text spoken after a reset carries stream 1, the number the tests
  // then put in `ended`.
  uint32_t next_stream = 1;
};

class FakeSapiVoice final : public SapiVoice {
 public:
  explicit FakeSapiVoice(std::shared_ptr<FakeVoiceState> state) : s_(std::move(state)) {}
  bool Create() override { return s_->create_ok; }
  void Release() override { ++s_->releases; }
  std::vector<VoiceAttributes> Voices() override { return s_->voices; }
  bool SelectVoice(size_t index) override {
    if (!s_->select_ok || index >= s_->voices.size()) return false;
    s_->selected = static_cast<int>(index);
    return true;
  }
  bool SetRate(int rate) override {
    ++s_->rate_sets;
    if (s_->rate_ok) s_->rate = rate;
    return s_->rate_ok;
  }
  bool GetRate(int* rate) override {
    *rate = s_->rate;
    return true;
  }
  bool SetVolume(int volume) override {
    s_->volume = volume;
    return true;
  }
  // Assigns and returns true, so watching is always granted.
  bool WatchEnds() override { return s_->watching = true; }
  bool Speak(const std::string& utf8, uint32_t* stream) override {
    if (!s_->speak_ok) return false;
    s_->spoken.push_back(utf8);
    *stream = s_->next_stream++;
    return true;
  }
  bool Purge() override {
    ++s_->purges;
    return true;
  }
  // Ignores the wait and never sleeps; time passes only through the test runtime's clock.
  void TakeEnded(int, std::vector<uint32_t>* ended) override {
    ended->insert(ended->end(), s_->ended.begin(), s_->ended.end());
    s_->ended.clear();
  }

 private:
  std::shared_ptr<FakeVoiceState> s_;
};

VoiceAttributes Voice(const char* name, const char* language) {
  return {{"Name", name}, {"Language", language}, {"Vendor", "Teste"}, {"Gender", "Female"}};
}

std::shared_ptr<FakeVoiceState> ThreeVoices() {
  auto state = std::make_shared<FakeVoiceState>();
  // "407;de" carries a dialect after the semicolon, which VoiceInfo reports separately from the
  // language.
  state->voices = {Voice("Anna", "409"), Voice("Maria", "416"), Voice("Hans", "407;de")};
  return state;
}

class SapiAdapterTest : public ::testing::Test {
 protected:
  std::unique_ptr<EngineAdapter> Make(int type) {
    // `this` is captured, so the adapter must not outlive the fixture.
    return MakeSapiAdapter({.voice = std::make_unique<FakeSapiVoice>(voice_),
                            .engine_type = type,
                            .refused = [this] { said_.push_back("<buzz>"); },
                            .say_natively = [this](std::string_view t) { said_.emplace_back(t); }});
  }

  TestRuntime rt_;
  std::shared_ptr<FakeVoiceState> voice_ = ThreeVoices();
  std::vector<std::string> said_;  // the buzz and what the program's own voice said
};

// Voice numbers are 1-based: {2, 5} selects index 1 at rate 5. A voice of 0, -1 or past the three
// voices falls back to the first voice at rate 0, whatever speed was asked for. Speeds outside -10
// to 10 are clamped: 50 gives 10 and -99 gives -10. The volume is 100 even though 99 is passed as
// the third argument.
TEST_F(SapiAdapterTest, OpenSelectsTheVoiceAndRateOrTheFirstVoiceAtRateZero) {
  const struct {
    int voice, speed;
    int selected, rate;
  } kCases[] = {{2, 5, 1, 5},   {0, 7, 0, 0},     {4, 7, 0, 0},  {-1, 9, 0, 0},
                {3, 50, 2, 10}, {1, -99, 0, -10}, {3, -4, 2, -4}};
  auto engine = Make(5);
  for (const auto& c : kCases) {
    ASSERT_TRUE(engine->Open(c.voice, c.speed, 99)) << c.voice;
    EXPECT_EQ(voice_->selected, c.selected) << c.voice;
    EXPECT_EQ(voice_->volume, 100);
    EXPECT_TRUE(voice_->watching);
    EXPECT_EQ(engine->VoiceCount(), 3);
    TParamSAPI params;
    engine->Params(&params);
    EXPECT_EQ(params.engineType, 5);
    EXPECT_EQ(params.voiceNumber, c.selected + 1);
    EXPECT_EQ(params.speed, c.rate) << c.voice << " " << c.speed;
    EXPECT_EQ(params.pitch, 0);
    EXPECT_EQ(params.minPitch, 0);
    EXPECT_EQ(params.maxPitch, 0);
    EXPECT_EQ(params.minSpeed, -10);
    EXPECT_EQ(params.maxSpeed, 10);
  }
  // A rate the voice refuses leaves it at its own, and the voice still opens.
  voice_->rate_ok = false;
  // With SetRate refused, Params reports the rate GetRate returns (2), not the 8 that was asked
  // for.
  voice_->rate = 2;
  ASSERT_TRUE(engine->Open(1, 8, 0));
  TParamSAPI params;
  engine->Params(&params);
  EXPECT_EQ(params.speed, 2);
}

// Each case starts from three fresh voices, because the previous case may have cleared them.
TEST_F(SapiAdapterTest, OpenFailsWithoutServiceVoicesOrSelection) {
  const struct {
    const char* why;
    bool create_ok, select_ok, has_voices;
  } kCases[] = {{"no service", false, true, true},
                {"no voices", true, true, false},
                {"voice refused", true, false, true}};
  for (const auto& c : kCases) {
    *voice_ = *ThreeVoices();
    voice_->create_ok = c.create_ok;
    voice_->select_ok = c.select_ok;
    if (!c.has_voices) voice_->voices.clear();
    auto engine = Make(5);
    EXPECT_FALSE(engine->Open(1, 0, 0)) << c.why;
    // A voice that failed to open swallows text silently: it neither speaks nor stays busy.
    engine->Speak("nada");
    EXPECT_TRUE(voice_->spoken.empty()) << c.why;
    EXPECT_FALSE(engine->Busy(false)) << c.why;
  }
}

TEST_F(SapiAdapterTest, SpeaksPlainUtf8AndIsBusyUntilEveryTextHasEnded) {
  auto engine = Make(5);
  ASSERT_TRUE(engine->Open(1, 0, 0));
  EXPECT_FALSE(engine->Busy(false));
  // The cp1252 byte is re-encoded as UTF-8 and the markup is passed on untouched. The empty text
  // goes out as a single space and still gets its own stream number.
  engine->Speak("<b>dois</b> & tr\xEAs");
  engine->Speak("");
  EXPECT_EQ(voice_->spoken, (std::vector<std::string>{"<b>dois</b> & tr\xC3\xAAs", " "}));
  EXPECT_TRUE(engine->Busy(false));
  // Only the notice for stream 2, the last text queued, ends the busy state.
  voice_->ended = {1};
  EXPECT_TRUE(engine->Busy(false));
  voice_->ended = {2};
  EXPECT_FALSE(engine->Busy(false));
  EXPECT_TRUE(said_.empty());
}

TEST_F(SapiAdapterTest, AVoiceWithoutEndNoticesEndsAfterATimeBound) {
  auto engine = Make(5);
  ASSERT_TRUE(engine->Open(1, 0, 0));
  engine->Speak("um texto");
  // The bound is past 3 s and within 8 s for this text.
  rt_.console.clock().Advance(3000);
  EXPECT_TRUE(engine->Busy(false));
  rt_.console.clock().Advance(5000);
  EXPECT_FALSE(engine->Busy(false));
}

TEST_F(SapiAdapterTest, StopAndCloseSilenceTheVoice) {
  auto engine = Make(5);
  ASSERT_TRUE(engine->Open(1, 0, 0));
  engine->Speak("um");
  engine->Speak("dois");
  engine->Stop();
  // Stop purges once for both queued texts.
  EXPECT_EQ(voice_->purges, 1);
  EXPECT_FALSE(engine->Busy(false));
  // The late notice of a dropped text does not end the next one.
  engine->Speak("tr\xEAs");
  // Streams 1 and 2 belong to the purged texts, so their late notices leave stream 3 busy.
  voice_->ended = {1, 2};
  EXPECT_TRUE(engine->Busy(false));
  voice_->ended = {3};
  engine->Close();
  EXPECT_EQ(voice_->releases, 1);
  // After Close the adapter no longer passes text to the voice.
  engine->Speak("depois");
  EXPECT_EQ(voice_->spoken.size(), 3u);
}

TEST_F(SapiAdapterTest, AKeySilencesTheVoiceThroughSpeechControl) {
  InstallEngineAdapter(EngineFamily::kService, Make(5));
  // Selects the service family so that SpeakText reaches the adapter installed just above.
  SelectEngine(3, true, 5, 2, 0, 0);
  ASSERT_TRUE(Speech().engine_active());
  SpeakText("uma frase longa");
  ASSERT_EQ(voice_->spoken.size(), 1u);
  EXPECT_TRUE(IsSpeaking());
  // Escape reaches the adapter through speech control's key handling. The test asks for at least
  // one purge, since the path may purge more than once.
  rt_.console.PressKeyNow(kVkEscape);
  EXPECT_FALSE(IsSpeaking());
  EXPECT_GE(voice_->purges, 1);
}

TEST_F(SapiAdapterTest, ARefusedTextIsBuzzedAndSaidByTheProgramsVoice) {
  auto engine = Make(5);
  ASSERT_TRUE(engine->Open(1, 0, 0));
  voice_->speak_ok = false;
  engine->Speak("primeiro");
  engine->Speak("segundo");
  // Only the first refusal of an open adds the failure message. Later refusals are the buzz and
  // the text alone, and a refused text never leaves the engine busy.
  EXPECT_EQ(said_, (std::vector<std::string>{"<buzz>", kSapiFailedMessage, "primeiro", "<buzz>",
                                             "segundo"}));
  EXPECT_FALSE(engine->Busy(false));
  // Each open tells the failure again.
  said_.clear();
  ASSERT_TRUE(engine->Open(1, 0, 0));
  engine->Speak("terceiro");
  EXPECT_EQ(said_, (std::vector<std::string>{"<buzz>", kSapiFailedMessage, "terceiro"}));
}

TEST_F(SapiAdapterTest, VoiceInfoReadsTheTokensAttributes) {
  // A fourth voice that has a language but no name.
  voice_->voices.push_back({{"Language", "416"}});  // no name: unreadable
  // The engine is never opened: VoiceInfo reads the listing on its own.
  auto engine = Make(5);
  const struct {
    int n;
    const char* speaker;
    int language_id;
    const char* dialect;
  } kCases[] = {{1, "Anna", 1033, kNotAvailable},
                {3, "Hans", 1031, "de"},
                {4, kInvalidVoice, 1046, kNotAvailable},
                {5, kInvalidVoice, 1046, kNotAvailable}};
  for (const auto& c : kCases) {
    TInfoSAPI info;
    engine->VoiceInfo(c.n, &info);
    EXPECT_EQ(info.voiceNumber, c.n);
    EXPECT_EQ(info.speaker, c.speaker) << c.n;
    EXPECT_EQ(info.languageId, c.language_id) << c.n;
    EXPECT_EQ(info.dialect, c.dialect) << c.n;
    EXPECT_EQ(info.modeName, kNotAvailable) << c.n;
  }
}

// Type 4: the language voices first, named for the language table, speed in words per
// minute.
TEST_F(SapiAdapterTest, LanguageVoicesComeFirstWithTheirLanguageInEnglish) {
  // For the six languages, pt-BR takes Maria, en-US the first "409" voice (Anna) and de-DE Hans,
  // while es-ES, fr-FR and it-IT find none. The rest follow in service order: Other, Joana, Jane.
  voice_->voices = {Voice("Other", "419"), Voice("Hans", "407"),  Voice("Anna", "409"),
                    Voice("Joana", "816"), Voice("Maria", "416"), Voice("Jane", "409")};
  auto engine = Make(4);
  ASSERT_TRUE(engine->Open(1, 0, 0));
  EXPECT_EQ(engine->VoiceCount(), 6);
  // Type 4's voice 1 maps back to Maria's index (4) in the service's order.
  EXPECT_EQ(voice_->selected, 4);  // Maria, pt-BR
  const struct {
    const char* speaker;
    const char* mode_name;
  } kOrder[] = {{"Maria", "Portuguese"},  {"Anna", "English"},     {"Hans", "German"},
                {"Other", kNotAvailable}, {"Joana", "Portuguese"}, {"Jane", "English"}};
  for (int n = 1; n <= 6; ++n) {
    TInfoSAPI info;
    engine->VoiceInfo(n, &info);
    EXPECT_EQ(info.speaker, kOrder[n - 1].speaker) << n;
    EXPECT_EQ(info.modeName, kOrder[n - 1].mode_name) << n;
  }
}

TEST_F(SapiAdapterTest, LanguageVoicesTakeWordsPerMinute) {
  auto engine = Make(4);
  // 0 keeps the voice's own rate.
  voice_->rate = 3;
  ASSERT_TRUE(engine->Open(1, 0, 80));
  // A speed of 0 never calls SetRate, so the voice keeps its rate of 3.
  EXPECT_EQ(voice_->rate_sets, 0);
  const struct {
    int words_per_minute, rate;
  } kCases[] = {{175, 0}, {140, -2}, {525, 10}, {2000, 10}, {58, -10}, {20, -10}, {250, 3}};
  for (const auto& c : kCases) {
    ASSERT_TRUE(engine->Open(1, c.words_per_minute, 80));
    EXPECT_EQ(voice_->rate, c.rate) << c.words_per_minute;
    // What Params gives opens the voice at the same rate again.
    TParamSAPI params;
    engine->Params(&params);
    EXPECT_EQ(params.engineType, 4);
    EXPECT_LE(params.minSpeed, params.speed);
    EXPECT_LE(params.speed, params.maxSpeed);
    // A stale rate proves that reopening with Params' speed sets the rate again rather than
    // keeping it.
    voice_->rate = 99;
    ASSERT_TRUE(engine->Open(1, params.speed, 80));
    EXPECT_EQ(voice_->rate, c.rate) << c.words_per_minute;
  }
}

// The program as configured for a Windows voice that refuses every text: the user hears the
// buzz and then the program's own voice, never silence.
class SapiRefusalTest : public SpeakingTest {
 protected:
  // Configures the program to use service voice type 5, voice 1, so the installed adapter is the
  // engine in use.
  SapiRefusalTest() : SpeakingTest("SAPI=Sim\r\n", "", "[SERVFALA]\r\nTIPOSAPI=5\r\nVOZ=1\r\n") {}
  void SetUp() override {
    // Must be set before SetUp, because the base SetUp may already speak through the adapter.
    voice_->speak_ok = false;
    InstallEngineAdapter(EngineFamily::kService,
                         MakeSapiAdapter({.voice = std::make_unique<FakeSapiVoice>(voice_),
                                          .engine_type = 5,
                                          .refused = PlayBuzz,
                                          .say_natively = SpeakNatively}));
    SpeakingTest::SetUp();
  }
  std::shared_ptr<FakeVoiceState> voice_ = ThreeVoices();
};

TEST_F(SapiRefusalTest, ARefusedTextIsHeardFromTheProgramsVoiceAfterTheBuzz) {
  RecordAll();
  ASSERT_TRUE(Speech().engine_active());
  SpeakText("7");
  WaitPendingSpeech();
  const Names heard = Heard();
  ASSERT_FALSE(heard.empty());
  EXPECT_EQ(heard.front(), "buzz");
  EXPECT_EQ(heard.back(), "_sete");
  // Between them, the word that the Windows voice failed.
  EXPECT_GT(heard.size(), 2u) << ::testing::PrintToString(heard);
  // The second refusal is the buzz and the text alone.
  ForgetHeard();
  SpeakText("7");
  WaitPendingSpeech();
  // The failure message is said once per open, so the second refusal is the buzz and the number
  // only.
  EXPECT_EQ(Heard(), Names({"buzz", "_sete"}));
}

}  // namespace
}  // namespace tessaron
