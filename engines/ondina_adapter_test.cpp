/*
 * Tests the Ondina adapter through the program's engine dispatcher, using a recording MBROLA
 * library, a silent message box and a test runtime. Each fixture points the data root variable
 * into a temporary configuration and copies the front end's five files into a voice folder. It
 * restores the variable when the test ends. Tests install an adapter for the MBROLA family and
 * call the Engine functions. They then compare the library's recorded calls, the output's factors,
 * the captured audio blocks, the reported parameters and the voice description.
 */
#include "engines/ondina_adapter.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "base/files.h"
#include "base/temporary_config.h"
#include "console/backend.h"
#include "console/console.h"
#include "engines/dispatcher.h"
#include "frontend/recording_mbrola.h"
#include "speech/test_runtime.h"

namespace tessaron {
namespace {

using frontend::RecordingMbrola;

// Swallows the front end's messages, so a failing start shows nothing during the tests.
class SilentMessages final : public frontend::MessageBox {
 public:
  void Show(const std::string&) override {}
};

// A configuration of the test's own, a data root inside it (where the database registry
// looks), and a folder "voz" holding the voice's five files.
class OndinaTest : public ::testing::Test {
 protected:
  OndinaTest() {
    // The previous value is saved so the destructor can put back exactly what was there, or remove
    // the variable if there was none.
    const char* old = getenv("TESSARON_DATA_ROOT");
    had_root_ = old != nullptr;
    if (had_root_) old_root_ = old;
    // Set before any adapter is made, because the settings reader looks under the data root for
    // the registered database and the installed files.
    setenv("TESSARON_DATA_ROOT", Root().c_str(), 1);
    std::filesystem::create_directories(Voice());
    // Four files come from the front end's source data folder and the definitions file from its
    // own location; all are renamed to the base name "portug".
    const std::string d = TESSARON_FRONTEND_SOURCE_DATA;
    for (const char* name : {"portug.nrl", "portug.exc", "portug.abr", "portug.pro"})
      std::filesystem::copy_file(d + "/" + name, Voice() + name);
    std::filesystem::copy_file(TESSARON_FRONTEND_DFN, Voice() + "portug.dfn");
  }
  ~OndinaTest() override {
    if (had_root_) {
      setenv("TESSARON_DATA_ROOT", old_root_.c_str(), 1);
    } else {
      unsetenv("TESSARON_DATA_ROOT");
    }
  }

  std::string Root() const { return config_.root() + "/data"; }
  // Ends with a slash because the settings append file names to the folder directly.
  std::string Voice() const { return config_.root() + "/voz/"; }
  void RegisterDatabase() {
    // Makes <root>/mbrola/br4/br4, so the reader's removal of the three-letter file name leaves
    // <root>/mbrola/br4/.
    ASSERT_TRUE(MakeDirectories(Root() + "/mbrola/br4"));
    ASSERT_TRUE(ReplaceFileAtomically(Root() + "/mbrola/br4/br4", "voice"));
  }
  // The rules file beside the registered database.
  void RulesBesideTheDatabase() {
    // An empty rules file is enough, because the settings reader only checks that it exists.
    ASSERT_TRUE(ReplaceFileAtomically(Root() + "/mbrola/br4/portug.nrl", ""));
  }

  // Makes the adapter (which reads the settings now) and installs it for engine type 3.
  OndinaAdapter* Install(const std::string& ini) {
    // The configuration must be rewritten before construction, because the constructor reads the
    // settings.
    config_.Rewrite(ini);
    auto mbrola = std::make_unique<RecordingMbrola>();
    // Kept as a raw pointer for inspection; the adapter owns the library, so the pointer stays
    // valid while the installed adapter lives.
    mbrola_ = mbrola.get();
    auto adapter = std::make_unique<OndinaAdapter>(
        std::move(mbrola), std::make_unique<SilentMessages>(), &rt_.runtime.player());
    OndinaAdapter* raw = adapter.get();
    rt_.runtime.engines().Install(EngineFamily::kMbrola, std::move(adapter));
    return raw;
  }
  // DIR names the fixture's own voice folder, so the real files are found without any registered
  // database.
  OndinaAdapter* InstallWithVoice() { return Install("[ONDINATTS]\r\nDIR=" + Voice() + "\r\n"); }

  TemporaryConfig config_;
  std::string old_root_;
  bool had_root_ = false;
  TestRuntime rt_;
  RecordingMbrola* mbrola_ = nullptr;  // owned by the adapter
};

TEST_F(OndinaTest, SettingsAndTheirDefaults) {
  // kRegistered makes the database only; kWithRules also puts the rules file beside it, which is
  // what makes that folder the chosen one.
  enum Database { kNone, kRegistered, kWithRules };
  const struct {
    const char* ini;
    Database registered;
    const char* database;
    std::string directory;  // "<root>" stands for the data root
    const char* base;
  } kCases[] = {
      {"", kNone, "br4", "<root>/ondinatts/", "portug"},
      {"[ONDINATTS]\r\nMBROLA_DB=\r\nDIR=\r\nBASE=\r\n", kNone, "br4", "<root>/ondinatts/",
       "portug"},
      // The registered database's folder, with its closing slash, when the files are there;
      // else the installation's folder of them.
      {"[ONDINATTS]\r\nDIR=\r\n", kWithRules, "br4", "<root>/mbrola/br4/", "portug"},
      {"[ONDINATTS]\r\nDIR=\r\n", kRegistered, "br4", "<root>/ondinatts/", "portug"},
      {"", kRegistered, "br4", "<root>/ondinatts/", "portug"},
      // A folder without its closing slash gets one.
      {"[ondinatts]\r\nmbrola_db=/v/pt1\r\nDIR=/opt/voz\r\nBASE=pt\r\n", kWithRules, "/v/pt1",
       "/opt/voz/", "pt"},
      {"[ONDINATTS]\r\nDIR=/opt/voz/\r\n", kNone, "br4", "/opt/voz/", "portug"},
  };
  for (const auto& c : kCases) {
    // Each case starts from an empty data root, so a database registered by the previous case
    // cannot affect it.
    std::filesystem::remove_all(Root());
    if (c.registered != kNone) RegisterDatabase();
    if (c.registered == kWithRules) RulesBesideTheDatabase();
    config_.Rewrite(c.ini);
    const OndinaSettings s = ReadOndinaSettings();
    std::string directory = c.directory;
    // Replaces the six-character placeholder with the fixture's data root.
    if (directory.starts_with("<root>")) directory.replace(0, 6, Root());
    EXPECT_EQ(s.database, c.database) << c.ini;
    EXPECT_EQ(s.directory, directory) << c.ini;
    EXPECT_EQ(s.base, c.base) << c.ini;
  }
  // File joins its parts without adding a separator, relying on the directory's closing slash.
  EXPECT_EQ((OndinaSettings{"br4", "/opt/voz/", "pt"}.File(".dfn")), "/opt/voz/pt.dfn");
}

TEST_F(OndinaTest, SettingsAreReadOnceWhenTheAdapterIsMade) {
  OndinaAdapter* adapter = InstallWithVoice();
  // Rewriting the configuration afterwards changes nothing: the adapter keeps the folder it read,
  // and the open below still finds its files.
  config_.Rewrite("[ONDINATTS]\r\nDIR=/elsewhere\r\n");
  EXPECT_EQ(adapter->settings().directory, Voice());
  EXPECT_TRUE(EngineOpen(1, 0, 0, kEngineMbrola));
}

// An installation: the database registered in its own folder, the voice's files in
// <data root>/ondinatts, and no DIR key at all.
TEST_F(OndinaTest, WithoutADirectoryKeyTheInstalledVoiceOpens) {
  // Registered with no rules file beside it, so the reader falls through to <root>/ondinatts/.
  RegisterDatabase();
  ASSERT_TRUE(MakeDirectories(Root() + "/ondinatts"));
  for (const char* name : {"portug.nrl", "portug.exc", "portug.abr", "portug.pro", "portug.dfn"})
    std::filesystem::copy_file(Voice() + name, Root() + "/ondinatts/" + name);
  // An empty configuration, with no section and no DIR key at all.
  Install("");
  EXPECT_TRUE(EngineOpen(1, 0, 0, kEngineMbrola));
}

TEST_F(OndinaTest, OpenStartsTheFrontEndWithTheConfiguredFiles) {
  RegisterDatabase();
  OndinaAdapter* adapter = InstallWithVoice();
  // Voice 7 is accepted because Open ignores the voice number.
  ASSERT_TRUE(EngineOpen(7, 0, 0, kEngineMbrola));
  // The start makes exactly these three library calls, and the registered database's full path
  // reaches the init call.
  EXPECT_EQ(mbrola_->calls, (std::vector<std::string>{"Bind", "Init " + Root() + "/mbrola/br4/br4",
                                                      "SetNoError 1"}));
  // Non-empty tables show that the front end actually loaded its files.
  EXPECT_FALSE(adapter->front_end().tables().diphones.empty());
  EXPECT_FALSE(adapter->front_end().tables().exceptions.empty());

  EngineClose();
  // Closing ends with the library's release and leaves the front end unbound.
  EXPECT_EQ(mbrola_->calls.back(), "Release");
  EXPECT_FALSE(adapter->front_end().bound());
}

TEST_F(OndinaTest, SpeedAndPitchBecomeTheFactorsAndComeBack) {
  OndinaAdapter* adapter = InstallWithVoice();
  const struct {
    int speed, pitch;
    double duration_factor, pitch_factor;
  } kCases[] = {
      {0, 0, 0.8, 1.0},
      {5, -3, 0.8 - 5 / 15.0, 8 / 11.0},
      {10, 10, 0.8 - 10 / 15.0, 21 / 11.0},
      {-10, -10, 0.8 + 10 / 15.0, 1 / 11.0},
  };
  for (const auto& c : kCases) {
    // Each case opens afresh, and the Close at the end of the loop leaves the dispatcher ready for
    // the next open.
    ASSERT_TRUE(EngineOpen(1, c.speed, c.pitch, kEngineMbrola));
    EXPECT_DOUBLE_EQ(adapter->output().duration_factor(), c.duration_factor);
    EXPECT_DOUBLE_EQ(adapter->output().pitch_factor(), c.pitch_factor);
    TParamSAPI p;
    EngineParams(&p);
    EXPECT_EQ(p.speed, c.speed);
    EXPECT_EQ(p.pitch, c.pitch);
    // Engine type 3, voice 1 and the -10 to 10 ranges do not depend on the speed and pitch used to
    // open.
    EXPECT_EQ((std::vector<int>{p.engineType, p.voiceNumber, p.minSpeed, p.maxSpeed, p.minPitch,
                                p.maxPitch}),
              (std::vector<int>{3, 1, -10, 10, -10, 10}));
    EngineClose();
  }
  // Every speed and pitch of the range comes back unchanged.
  for (int speed = -10; speed <= 10; ++speed) {
    for (int pitch = -10; pitch <= 10; ++pitch) {
      // All 21 by 21 combinations are checked: the floating error of a factor stays far below half
      // a step, so rounding brings back the integer.
      EXPECT_EQ(OndinaSpeed(OndinaDurationFactor(speed)), speed);
      EXPECT_EQ(OndinaPitch(OndinaPitchFactor(pitch)), pitch);
    }
  }
}

TEST_F(OndinaTest, FactorsGoBackToTheNearestStepHalvesToEven) {
  const struct {
    double factor;
    int speed, pitch;
  } kCases[] = {
      {1.5, -10, 5},  // -10.5 and 16.5 exactly: to the even -10 and 16
      {0.3, 8, -8},   // 7.5 to 8; 3.3 to 3
      {1.3, -8, 3},   // -7.5 to -8; 14.3 to 14
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(OndinaSpeed(c.factor), c.speed) << c.factor;
    EXPECT_EQ(OndinaPitch(c.factor), c.pitch) << c.factor;
  }
  // The adapter reports its factors the same way.
  OndinaAdapter* adapter = InstallWithVoice();
  ASSERT_TRUE(EngineOpen(1, 0, 0, kEngineMbrola));
  // Setting the factors directly bypasses Open, and Params rounds 1.5 back to speed -10 and pitch
  // 5, as the direct calls above do.
  adapter->output().FrontEndSetProsody(1.5, 1.5);
  TParamSAPI p;
  EngineParams(&p);
  EXPECT_EQ(p.speed, -10);
  EXPECT_EQ(p.pitch, 5);
}

TEST_F(OndinaTest, AFailedStartFailsTheOpenButStillSetsTheFactors) {
  // A library that cannot be bound, then a folder without the voice's files.
  OndinaAdapter* adapter = InstallWithVoice();
  // A library that refuses to bind makes the front end's start fail.
  mbrola_->bind_result = false;
  EXPECT_FALSE(EngineOpen(1, 5, -3, kEngineMbrola));
  // The dispatcher still counts the MBROLA engine as current after the failed open.
  EXPECT_EQ(CurrentEngineType(), kEngineMbrola);
  EXPECT_DOUBLE_EQ(adapter->output().duration_factor(), 0.8 - 5 / 15.0);
  EXPECT_DOUBLE_EQ(adapter->output().pitch_factor(), 8 / 11.0);
  // Cleared, so the check below sees only what Speak and Busy did, which is nothing while the
  // adapter is not open.
  mbrola_->calls.clear();
  EngineSpeak("Bom dia");
  EXPECT_FALSE(EngineBusy(false));
  EXPECT_EQ(mbrola_->calls, std::vector<std::string>{});

  // Without the abbreviations file the start fails after binding, and the front end keeps its own
  // error text.
  std::filesystem::remove(Voice() + "portug.abr");
  mbrola_->bind_result = true;
  EXPECT_FALSE(EngineOpen(1, 0, 0, kEngineMbrola));
  EXPECT_EQ(adapter->front_end().last_error(), "Erro no arquivo de abreviaturas");
  // Speed 0 still sets the duration factor to exactly 0.8, even though this start failed too.
  EXPECT_EQ(adapter->output().duration_factor(), 0.8);
}

TEST_F(OndinaTest, SpeakQueuesTheWholeTextAndCloseWaitsForItToPlay) {
  InstallWithVoice();
  ASSERT_TRUE(EngineOpen(1, 0, 0, kEngineMbrola));
  mbrola_->calls.clear();
  // Three reads of 16000, 16000 and 8000 samples at 16 kHz make two and a half seconds of sound in
  // three blocks.
  mbrola_->read_counts = {16000, 16000, 8000};  // two and a half seconds
  const int64_t start = GetClock().NowMs();
  EngineSpeak("Bom dia, tudo bem?");
  // Speak resets the library before anything else, and a flush comes just before its last call.
  EXPECT_EQ(mbrola_->calls.front(), "Reset");
  EXPECT_EQ(mbrola_->calls[mbrola_->calls.size() - 2], "Flush");
  EXPECT_EQ(rt_.audio->blocks.size(), 3u);
  // Busy right after Speak is true because the queued blocks have not yet finished playing.
  EXPECT_TRUE(EngineBusy(false));

  EngineClose();
  // Close must wait out all 2500 ms of sound, and no block may be dropped.
  EXPECT_GE(GetClock().NowMs() - start, 2500);
  for (const CapturedBlock& block : rt_.audio->blocks) EXPECT_FALSE(block.dropped);
  EXPECT_EQ(mbrola_->calls.back(), "Release");
}

TEST_F(OndinaTest, AKeyMakesTheNextBusyQueryStopTheSound) {
  InstallWithVoice();
  ASSERT_TRUE(EngineOpen(1, 0, 0, kEngineMbrola));
  mbrola_->read_counts = {16000, 16000};
  EngineSpeak("Bom dia");
  ASSERT_TRUE(EngineBusy(false));
  // The key arrives while sound is still queued.
  rt_.console.PressKeyNow(kVkEscape);
  EXPECT_FALSE(EngineBusy(false));
  // One reset of the audio output and a dropped last block show the sound was cut, not played out.
  EXPECT_EQ(rt_.audio->resets, 1);
  EXPECT_TRUE(rt_.audio->blocks.back().dropped);
  // The key is left for the program to read.
  EXPECT_TRUE(KeyPressed());
}

TEST_F(OndinaTest, TheSingleVoiceIsDescribedForEveryNumber) {
  InstallWithVoice();
  ASSERT_TRUE(EngineOpen(1, 0, 0, kEngineMbrola));
  EXPECT_EQ(EngineVoiceCount(), 1);
  mbrola_->read_counts = {16000, 16000};
  EngineSpeak("Bom dia");
  TInfoSAPI info;
  // Voice 2 does not exist, yet the single voice is described all the same.
  EngineVoiceInfo(2, &info);
  // Asking about voices stops the speech.
  EXPECT_EQ(rt_.audio->resets, 1);
  EXPECT_EQ(info.engineType, 3);
  EXPECT_EQ(info.voiceNumber, 1);
  EXPECT_EQ(info.speaker, "Ondina");
  EXPECT_EQ(info.gender, 1);
  EXPECT_EQ(info.age, 25);
  EXPECT_EQ(info.modeName, "N\xE3o dispon\xEDvel");
  EXPECT_EQ(info.manufacturer, "Planalto Brasil");
  EXPECT_EQ(info.productName, "OndinaTTS");
  EXPECT_EQ(info.style, "N\xE3o dispon\xEDvel");
  EXPECT_EQ(info.dialect, "Carioca");
  EXPECT_EQ(info.languageId, 1046);
}

}  // namespace
}  // namespace tessaron
