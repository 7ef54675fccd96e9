#include "speech/runtime.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "base/config.h"
#include "base/paths.h"
#include "console/console.h"
#include "engines/dispatcher.h"
#include "engines/scripted_adapter.h"
#include "speech/speech_control.h"
#include "speech/test_runtime.h"
#include "speech/wave_player.h"
#include "synth/synthesizer.h"

namespace tessaron {
namespace {

// What one runtime was told, and what a runtime made after it must not see.
void Dirty(Runtime& runtime, HeadlessConsole& console) {
  console.TypeTextNow("xy");
  WriteBuf("screen", 6);
  SetStartupDirectory("/tmp/outro");
  SetWaveFast(true);
  SetWaveCompress(true);
  SetDatabaseName("OUTRO");
  InstallEngineAdapter(EngineFamily::kService,
                       MakeScriptedAdapter(std::make_shared<ScriptedEngine>()));
  EngineOpen(1, 0, 0, kEngineService);
  StopSpeech();
  EXPECT_TRUE(Speech().aborted());
  EXPECT_EQ(&Speech(), &runtime.speech().state());
}

TEST(RuntimeTest, TheFreeFunctionsReachTheRuntimesObjects) {
  TestRuntime rt;
  Runtime& r = rt.runtime;
  SetWaveFast(true);
  EXPECT_TRUE(r.player().fast());
  SetDatabaseName("VOZ");
  EXPECT_EQ(r.synthesizer().database_name(), "VOZ");
  EXPECT_EQ(&Synthesizer(), &r.synthesizer().data());
  EngineOpen(0, 0, 0, kEngineMbrola);
  EXPECT_EQ(r.engines().current_type(), kEngineMbrola);
  EXPECT_EQ(&Speech(), &r.speech().state());
  // Speech control hands the synthesizer its player.
  EXPECT_EQ(r.synthesizer().player(), &r.speech());
  EXPECT_EQ(&GetClock(), &rt.console.clock());
}

// A test that forgets to reset anything cannot pass its state on: the next runtime is new.
TEST(RuntimeTest, NothingLeaksIntoTheNextRuntime) {
  {
    TestRuntime first;
    Dirty(first.runtime, first.console);
  }
  TestRuntime second;
  EXPECT_FALSE(WaveFast());
  EXPECT_FALSE(WaveCompress());
  EXPECT_EQ(DatabaseName(), "");
  EXPECT_EQ(CurrentEngineType(), kEngineDefault);
  EXPECT_FALSE(EngineOpen(1, 0, 0, kEngineService));  // no adapter installed here
  EXPECT_FALSE(Speech().aborted());
  EXPECT_FALSE(Speech().engine_active());
  EXPECT_FALSE(KeyPressed());
  EXPECT_EQ(second.console.ScreenText(), "");
  EXPECT_EQ(second.console.clock().NowMs(), 0);
  EXPECT_EQ(StartupDirectory(), CurrentDirectory());
}

// Owners made inside a runtime (a test's own player) are current while they live, and the
// runtime's are current again afterwards.
TEST(RuntimeTest, ANestedOwnerGivesTheOuterOneBack) {
  TestRuntime rt;
  {
    WavePlayer own;
    own.set_fast(true);
    EXPECT_TRUE(WaveFast());
    EXPECT_FALSE(rt.runtime.player().fast());
  }
  EXPECT_FALSE(WaveFast());
  SetWaveFast(true);
  EXPECT_TRUE(rt.runtime.player().fast());
}

// With no runtime, each module's free functions have no owner to act on: the process stops
// and says which owner is missing, rather than going on without sound.
TEST(RuntimeDeathTest, AnOperationWithoutItsOwnerStopsNamingIt) {
  static const struct {
    const char* owner;
    void (*operation)();
  } kCases[] = {
      {"console", [] { WriteString("casa"); }},
      {"console", [] { (void)KeyPressed(); }},
      {"engine dispatcher", [] { (void)CurrentEngineType(); }},
      {"native synthesizer", [] { SetDatabaseName("VOZ"); }},
      {"wave player", [] { SetWaveFast(true); }},
      {"speech control", [] { (void)Speech(); }},
      {"start-up directory", [] { (void)StartupDirectory(); }},
  };
  for (const auto& c : kCases) {
    EXPECT_DEATH(c.operation(), std::string("no ") + c.owner + " is installed") << c.owner;
  }
}

}  // namespace
}  // namespace tessaron
