/*
 * Tests speech control's start, restart and end against a headless console with a fake clock and a
 * capture audio device. They cover how configuration keys choose a speed's pauses, database and
 * timing, how directories get their slash, and when scripted engines open, stop and close. They
 * also cover how keys and StopSpeech cut sound short, what the buzz and click contain, and how
 * start-up and restart failures come back. Each test writes the configuration with Config before
 * the call that reads it, and installs a scripted engine before the call that should open it.
 */
#include "speech/speech_control.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "base/files.h"
#include "base/paths.h"
#include "base/temporary_config.h"
#include "base/wave_testing.h"
#include "console/console.h"
#include "console/headless.h"
#include "engines/dispatcher.h"
#include "engines/scripted_adapter.h"
#include "speech/capture_audio.h"
#include "speech/speech_state.h"
#include "speech/test_runtime.h"
#include "speech/wave_player.h"
#include "synth/speak_phonemes.h"
#include "synth/speech_player.h"
#include "synth/synthesizer.h"

namespace tessaron {
namespace {

// A family configuration file and a native synthesizer database (empty files are enough to
// open it) in a fresh directory; capture audio; scripted engines.
class SpeechControlTest : public ::testing::Test {
 protected:
  // Builds the letters and diphone directories with empty databases for VOZ and RAPIDA, plus the
  // rules and exceptions files; tests delete regras.rgr to provoke failure code 2.
  SpeechControlTest() {
    root_ = config_.root();
    MakeDirectories(root_ + "/letras");
    MakeDirectories(root_ + "/difones");
    for (const char* name :
         {"VOZ.IND", "VOZ.DIF", "RAPIDA.IND", "RAPIDA.DIF", "regras.rgr", "portug.exc"}) {
      // The temporary stream is destroyed at the end of the statement, leaving an empty file
      // behind.
      std::ofstream(root_ + "/difones/" + name);
    }
  }
  // KORVAL.INI: section TRADUTOR with the directories of this fixture, then `more` (which
  // may go on with keys of TRADUTOR before its own sections).
  void Config(const std::string& more) {
    config_.Rewrite("[TRADUTOR]\r\nDIRLETRAS=" + root_ + "/letras\r\nDIRDIFONES=" + root_ +
                    "/difones\r\n" + more);
  }
  // Installs a scripted adapter for `family` and returns its engine, so a test can set open_result
  // or busy_answers and read the calls it received; it can come after InitSpeech when a later
  // SelectEngine does the opening.
  std::shared_ptr<ScriptedEngine> Engine(EngineFamily family) {
    auto engine = std::make_shared<ScriptedEngine>();
    InstallEngineAdapter(family, MakeScriptedAdapter(engine));
    return engine;
  }
  // An 8-bit mono ramp at 11025 Hz in WAVE form, one byte per sample: 11025 samples last 1000 ms
  // and 22050 last 2000 ms; the default 196602 lasts about 17.8 s, long past a key pressed at 500
  // ms.
  std::vector<uint8_t> LongSound(size_t n = 65534 * 3) {
    const std::string bytes = WaveBytes(PcmFormat{11025, 8, 1}, Ramp(n));
    return std::vector<uint8_t>(bytes.begin(), bytes.end());
  }
  int64_t Now() { return console_.clock().NowMs(); }

  TemporaryConfig config_;  // also holds the fixture's letters and diphone directories
  TestRuntime rt_;
  HeadlessConsole& console_ = rt_.console;
  std::shared_ptr<CaptureAudio> audio_ = rt_.audio;
  std::string root_;
};

// Speed 2 uses RAPIDA with a 222 ms full-stop pause, and speed 3 uses VOZ with 333 ms, so the
// pause shows which speed was loaded.
constexpr char kSpeeds[] =
    "[SINTETIZADOR]\r\nDIFONES2=RAPIDA\r\nDIFONES3=VOZ\r\nPAUSAPONTO2=222\r\nPAUSAPONTO3=333\r\n";

// An asked speed of 0 defers to VELOCIDADE ("2" gives 222); a missing, unreadable or unaccepted
// value ("9", "x") gives speed 3; any nonzero asked speed overrides VELOCIDADE, and 7 and -1 still
// end at 3.
TEST_F(SpeechControlTest, SpeedComesFromTheConfigurationAndFallsBackTo3) {
  const struct {
    const char* velocidade;  // TRADUTOR/VELOCIDADE, nullptr for none
    int asked;
    int period_pause;
  } kCases[] = {
      {nullptr, 0, 333}, {"9", 0, 333}, {"2", 0, 222},  {"x", 0, 333},
      {"2", 3, 333},     {"2", 7, 333}, {"0", -1, 333},
  };
  for (const auto& c : kCases) {
    std::string tradutor = c.velocidade ? std::string("VELOCIDADE=") + c.velocidade + "\r\n" : "";
    Config(tradutor + kSpeeds);
    InitSpeech(c.asked, "");
    EXPECT_EQ(Speech().period_pause_ms(), c.period_pause)
        << (c.velocidade ? c.velocidade : "none") << " asked " << c.asked;
    // Ends speech so the next case's InitSpeech starts with nothing open.
    EndSpeech();
  }
}

// Traces the key values: VOZLONGA99 becomes the name VOZLONGA; "12abc" gives a cut of 12 and "x7"
// gives 0; "Sim" turns compression on and "nao" leaves fast off; an absent full-stop pause and an
// empty colon pause fall back to 250 and 200.
TEST_F(SpeechControlTest, SpeedSettingsReachTheirUsers) {
  Config(
      "[SINTETIZADOR]\r\nDIFONES4=VOZLONGA99\r\nCORTEFON4=12abc\r\nSOBRAFON4=x7\r\n"
      "INTERPAL4=300\r\nCORTAFALA4=Sim\r\nRAPIDINHO4=nao\r\nPAUSAVIRG4=90\r\n"
      "PAUSADOISPONTOS4=\r\n");
  LoadSpeedSettings(4);
  EXPECT_EQ(DatabaseName(), "VOZLONGA");
  const DiphoneTiming timing = CurrentSynthesizer().timing();
  EXPECT_EQ(timing.cut, 12);
  EXPECT_EQ(timing.least_length, 0);
  EXPECT_EQ(timing.word_gap, 300);
  EXPECT_TRUE(WaveCompress());
  EXPECT_FALSE(WaveFast());
  EXPECT_EQ(Speech().period_pause_ms(), 250);
  EXPECT_EQ(Speech().comma_pause_ms(), 90);
  EXPECT_EQ(Speech().colon_pause_ms(), 200);

  // A second load at speed 1 keeps nothing from speed 4: with no DIFONES1 the name is empty, and
  // compression returns to off.
  Config("[SINTETIZADOR]\r\nRAPIDINHO1=S\r\n");
  LoadSpeedSettings(1);
  EXPECT_EQ(DatabaseName(), "");
  EXPECT_FALSE(WaveCompress());
  EXPECT_TRUE(WaveFast());
}

// A slash is appended only when missing, so "/opt/sons" and "/opt/sons/" give the same directory
// and an empty one stays empty.
TEST_F(SpeechControlTest, DirectoriesEndInASlashUnlessEmpty) {
  Config(kSpeeds);
  InitSpeech(3, "");
  EXPECT_EQ(Speech().sound_directory(), "");
  EXPECT_EQ(Speech().letters_directory(), root_ + "/letras/");
  EndSpeech();
  InitSpeech(3, "/opt/sons");
  EXPECT_EQ(Speech().sound_directory(), "/opt/sons/");
  EndSpeech();
  InitSpeech(3, "/opt/sons/");
  EXPECT_EQ(Speech().sound_directory(), "/opt/sons/");
}

// The synthesizer's player is the runtime's speech control itself, so its 2000 one-byte samples
// reach the capture device in full.
TEST_F(SpeechControlTest, TheSynthesizerSpeaksThroughSpeechControl) {
  Config(kSpeeds);
  InitSpeech(3, "");
  SpeechPlayer* player = rt_.runtime.synthesizer().player();
  ASSERT_EQ(player, &rt_.runtime.speech());
  const std::vector<uint8_t> image = LongSound(2000);
  player->PlayWaveAndWait(image.data(), image.size());
  EXPECT_EQ(audio_->PlayedBytes().size(), 2000u);
  EXPECT_FALSE(player->IsSpeaking());
}

// The engine's speed above 10 is meant for the default engine's own units only.
TEST_F(SpeechControlTest, ConfiguredEngineOpensWithItsSettings) {
  // The same SERVFALA keys (voice 2, speed 15, tone 4) open each family; eSpeak receives speed 15,
  // while types 5 and 54 receive 0 in its place.
  const struct {
    int type;
    EngineFamily family;
    const char* open_call;
  } kCases[] = {
      {5, EngineFamily::kService, "open 2 0 4"},
      {4, EngineFamily::kEspeak, "open 2 15 4"},
      {54, EngineFamily::kService54, "open 2 0 4"},
  };
  for (const auto& c : kCases) {
    auto engine = Engine(c.family);
    Config(std::string("SAPI=Sim\r\n") + kSpeeds +
           "[SERVFALA]\r\nVOZ=2\r\nVELOCIDADE=15\r\nTOM=4\r\nTIPOSAPI=" + std::to_string(c.type) +
           "\r\n");
    InitSpeech(3, "");
    // Asserted first because the next line indexes calls[0].
    ASSERT_FALSE(engine->calls.empty()) << c.type;
    EXPECT_EQ(engine->calls[0], c.open_call);
    EXPECT_TRUE(Speech().engine_active());
    EXPECT_EQ(Speech().engine_type(), c.type);
    EndSpeech();
    EXPECT_FALSE(Speech().engine_active());
    EXPECT_EQ(engine->calls.back(), "close");
  }
}

// A refused open leaves the engine inactive, yet engine_type and CurrentEngineType both report the
// type that was tried, 3.
TEST_F(SpeechControlTest, AnEngineThatFailsLeavesTheNativeSynthesizer) {
  auto engine = Engine(EngineFamily::kMbrola);
  engine->open_result = false;
  // SAPI takes "s", "S" and "Sim" as on; "Nao" leaves it off.
  Config(std::string("SAPI=s\r\n") + kSpeeds + "[SERVFALA]\r\nTIPOSAPI=3\r\n");
  InitSpeech(3, "");
  EXPECT_FALSE(Speech().engine_active());
  EXPECT_EQ(Speech().engine_type(), 3);
  EXPECT_EQ(CurrentEngineType(), 3);
}

TEST_F(SpeechControlTest, SapiOffOpensNoEngine) {
  auto engine = Engine(EngineFamily::kEspeak);
  Config(std::string("SAPI=Nao\r\n") + kSpeeds);
  InitSpeech(3, "");
  EXPECT_FALSE(Speech().engine_active());
  EXPECT_TRUE(engine->calls.empty());
}

// The open calls show the arguments at work: type 5 opens the service engine with voice 6 from
// SERVFALA/VOZ (voice 0 asked), speed -3 and tone 0, and the first argument 2 loads speed 2's 222
// ms pause.
TEST_F(SpeechControlTest, SelectEngineSwitchesVoices) {
  Config(std::string(kSpeeds) + "[SERVFALA]\r\nVOZ=6\r\n");
  InitSpeech(3, "");
  auto service = Engine(EngineFamily::kService);
  auto espeak = Engine(EngineFamily::kEspeak);
  SelectEngine(2, true, 5, 0, -3, 0);
  EXPECT_EQ(service->calls[0], "open 6 -3 0");  // voice 0 reads SERVFALA/VOZ
  EXPECT_TRUE(Speech().engine_active());
  EXPECT_EQ(Speech().period_pause_ms(), 222);
  // Switching to type 4 closes the service engine before eSpeak opens with voice 2, speed 30 and
  // tone 0.
  SelectEngine(3, true, 4, 2, 30, 0);
  EXPECT_EQ(service->calls.back(), "close");
  EXPECT_EQ(espeak->calls[0], "open 2 30 0");
  EXPECT_EQ(Speech().engine_type(), 4);
  // Turning the engine off closes eSpeak and keeps engine_type at 4; the type 5 passed here is not
  // taken.
  SelectEngine(3, false, 5, 0, 0, 0);
  EXPECT_EQ(espeak->calls.back(), "close");
  EXPECT_FALSE(Speech().engine_active());
  EXPECT_EQ(Speech().engine_type(), 4);
}

TEST_F(SpeechControlTest, AKeyDuringAnUtteranceSilencesEverything) {
  Config(kSpeeds);
  InitSpeech(3, "");
  const std::vector<uint8_t> image = LongSound();
  PlayWaveBuffer(image.data(), image.size());
  console_.PressKeyAt(500, kVkEscape);
  while (IsSpeaking()) WaitMessage();
  // The wait ends at the key's time, 500 ms; the device is reset once, emptied and closed, the
  // abort mark is set, and the Escape key stays unread for ReadKey.
  EXPECT_EQ(Now(), 500);
  EXPECT_EQ(audio_->resets, 1);
  EXPECT_EQ(audio_->Queued(), 0);
  EXPECT_FALSE(audio_->is_open);
  EXPECT_TRUE(Speech().aborted());
  EXPECT_EQ(ReadKey(), 27);
}

TEST_F(SpeechControlTest, AKeyStopsTheEngineToo) {
  auto engine = Engine(EngineFamily::kService);
  Config(std::string("SAPI=S\r\n") + kSpeeds + "[SERVFALA]\r\nTIPOSAPI=5\r\n");
  InitSpeech(3, "");
  // With 1000 busy answers the engine keeps reporting speech, until the key makes IsSpeaking send
  // "stop" and return false.
  engine->busy_answers = 1000;
  EXPECT_TRUE(IsSpeaking());
  console_.PressKeyNow(kVkEscape);
  EXPECT_FALSE(IsSpeaking());
  EXPECT_EQ(engine->calls.back(), "stop");
  EXPECT_EQ(ReadKey(), 27);
}

// StopSpeech both sets the abort mark and queues a wake-up, so WaitMessage returns with the clock
// still at 0; ClearAbort is the only reset shown.
TEST_F(SpeechControlTest, StopSpeechWakesAWaitingLoop) {
  Config(kSpeeds);
  InitSpeech(3, "");
  StopSpeech();
  WaitMessage();  // returns at once: the wake-up event is pending
  EXPECT_EQ(Now(), 0);
  EXPECT_TRUE(Speech().aborted());
  rt_.runtime.speech().ClearAbort();
  EXPECT_FALSE(Speech().aborted());
}

// A buzz discards the typed "xy" and plays 512 bytes, a triangle stepping 16 from 128 down to 64
// and back; 512 samples last 46.4 ms, which the clock shows as 47.
TEST_F(SpeechControlTest, BuzzDiscardsTypedKeysAndClickKeepsThem) {
  Config(kSpeeds);
  InitSpeech(3, "");
  console_.TypeTextNow("xy");
  PlayBuzz();
  EXPECT_FALSE(KeyPressed());
  ASSERT_EQ(audio_->blocks.size(), 1u);
  const std::vector<uint8_t>& buzz = audio_->blocks[0].bytes;
  ASSERT_EQ(buzz.size(), 512u);
  EXPECT_EQ(std::vector<uint8_t>(buzz.begin(), buzz.begin() + 9),
            (std::vector<uint8_t>{128, 112, 96, 80, 64, 80, 96, 112, 128}));
  EXPECT_EQ(buzz[511], 128);
  EXPECT_EQ(Now(), 47);  // 512 samples at 11 025 Hz

  // A click with a key already pending plays nothing and leaves the key to be read.
  console_.TypeTextNow("z");
  PlayClick();
  EXPECT_TRUE(KeyPressed());
  EXPECT_EQ(ReadKey(), 'z');
  EXPECT_EQ(audio_->blocks.size(), 1u);  // the pending key silenced the click
}

// With compression and fast both set, the click still plays at 16537 Hz as 256 bytes: 64 bytes of
// noise between 128 and 187 (at least one not 128), then 192 bytes of silence at 128; the
// compression setting itself stays on.
TEST_F(SpeechControlTest, ClickIsNoiseThenSilenceAndNeverCompressed) {
  Config(kSpeeds);
  InitSpeech(3, "");
  SetWaveCompress(true);
  SetWaveFast(true);
  PlayClick();
  EXPECT_TRUE(WaveCompress());
  ASSERT_EQ(audio_->blocks.size(), 1u);
  const CapturedBlock& click = audio_->blocks[0];
  EXPECT_EQ(click.format, (PcmFormat{16537, 8, 1}));
  ASSERT_EQ(click.bytes.size(), 256u);
  bool noisy = false;
  for (size_t i = 0; i < 64; ++i) {
    EXPECT_GE(click.bytes[i], 128);
    EXPECT_LE(click.bytes[i], 187);
    noisy |= click.bytes[i] != 128;
  }
  EXPECT_TRUE(noisy);
  for (size_t i = 64; i < 256; ++i) EXPECT_EQ(click.bytes[i], 128);
}

// A pending engine makes the click poll until silent: three busy answers, one idle answer, then
// the click's own poll make 5; the pending mark is then cleared, so the next click polls only
// once.
TEST_F(SpeechControlTest, SoundsWaitForTheEngineToFinishFirst) {
  auto engine = Engine(EngineFamily::kService);
  Config(std::string("SAPI=S\r\n") + kSpeeds + "[SERVFALA]\r\nTIPOSAPI=5\r\n");
  InitSpeech(3, "");
  engine->calls.clear();
  rt_.runtime.speech().MarkEnginePending();
  engine->busy_answers = 3;
  PlayClick();
  EXPECT_FALSE(Speech().engine_pending());
  EXPECT_EQ(engine->Count("busy"), 4 + 1);  // three busy answers, the silent one, the click's
  EXPECT_EQ(audio_->blocks.size(), 1u);
  // Once consumed, the next sound does not wait for the engine again.
  engine->calls.clear();
  PlayClick();
  EXPECT_EQ(engine->Count("busy"), 1);
}

// EndSpeech lets the 1000 ms sound play in full before closing the synthesizer.
TEST_F(SpeechControlTest, EndSpeechWaitsForSoundToEnd) {
  Config(kSpeeds);
  InitSpeech(3, "");
  const std::vector<uint8_t> image = LongSound(11025);
  PlayWaveBuffer(image.data(), image.size());
  EndSpeech();
  EXPECT_EQ(Now(), 1000);
  EXPECT_EQ(audio_->PlayedBytes().size(), 11025u);
  EXPECT_FALSE(Synthesizer().is_open());
}

// Returns only when the 2000 ms sound has played, and leaves the device closed.
TEST_F(SpeechControlTest, PlayWaveAndWaitReturnsWhenSilent) {
  Config(kSpeeds);
  InitSpeech(3, "");
  const std::vector<uint8_t> image = LongSound(22050);
  PlayWaveAndWait(image.data(), image.size());
  EXPECT_EQ(Now(), 2000);
  EXPECT_FALSE(audio_->is_open);
}

// A start-up failure is the caller's to report: speech control writes nothing, reads no
// key and does not end the program; it gives the code and the two lines of error text.
TEST_F(SpeechControlTest, StartUpFailuresAreReturnedWithTheirText) {
  // Case one has a pause for speed 3 but no DIFONES3, so code 1 names no database; case two loads
  // VOZ without its rules file and gets code 2.
  const struct {
    bool remove_rules;
    const char* config;
    int code;
    const char* text;
  } kCases[] = {
      {false, "[SINTETIZADOR]\r\nPAUSAPONTO3=1\r\n", 1,
       "Erro de inicializa\xE7\xE3o: 1\r\nBanco de dados de voz: \r\n"},
      {true, kSpeeds, 2, "Erro de inicializa\xE7\xE3o: 2\r\nBanco de dados de voz: VOZ\r\n"},
  };
  // Two scripted keys, "x" and Enter, stay queued throughout; ScriptLeft still being 2 shows no
  // case read a key.
  console_.TypeText("x\r");
  for (const auto& c : kCases) {
    if (c.remove_rules) std::filesystem::remove(root_ + "/difones/regras.rgr");
    Config(c.config);
    std::string error;
    EXPECT_EQ(InitSpeech(3, "", &error), c.code);
    EXPECT_EQ(error, c.text);
    EXPECT_FALSE(Synthesizer().is_open());
    EXPECT_EQ(console_.ScriptLeft(), 2u);  // no key was read
    EXPECT_EQ(console_.ScreenText(), "");  // nothing was written
  }
}

// A restart at a speed whose data is missing comes back at the speed that worked, engine
// and all, and says why; one whose data is there starts at the new speed.
TEST_F(SpeechControlTest, ARestartThatFailsKeepsTheWorkingSpeedAndSaysWhy) {
  // Speed 4 has no DIFONES4 and speed 5's LONGE has no files, so both fail with code 1 and keep
  // the last working speed: VOZ before speed 2 succeeds, RAPIDA after. The sound directory and the
  // engine survive every failure.
  auto engine = Engine(EngineFamily::kService);
  Config(std::string("SAPI=S\r\n") + kSpeeds + "DIFONES5=LONGE\r\n[SERVFALA]\r\nTIPOSAPI=5\r\n");
  ASSERT_EQ(InitSpeech(3, "/sons"), 0);
  const struct {
    int speed;
    int code;
    const char* why;
    const char* database;
    int period_pause;
  } kCases[] = {
      {4, 1, "Velocidade 4 indispon\xEDvel: falta o banco de dados de voz.", "VOZ", 333},
      {5, 1, "Velocidade 5 indispon\xEDvel: falta o banco de dados de voz LONGE.", "VOZ", 333},
      {2, 0, "", "RAPIDA", 222},
      {4, 1, "Velocidade 4 indispon\xEDvel: falta o banco de dados de voz.", "RAPIDA", 222},
  };
  for (const auto& c : kCases) {
    std::string why;
    EXPECT_EQ(RestartSpeech(c.speed, "/sons", &why), c.code) << c.speed;
    EXPECT_EQ(why, c.why);
    EXPECT_TRUE(Synthesizer().is_open()) << c.speed;
    EXPECT_EQ(DatabaseName(), c.database);
    EXPECT_EQ(Speech().period_pause_ms(), c.period_pause);
    EXPECT_EQ(Speech().sound_directory(), "/sons/");
    EXPECT_TRUE(Speech().engine_active()) << c.speed;
  }
  std::filesystem::remove(root_ + "/difones/regras.rgr");
  std::string why;
  // Without the rules file even speed 3 fails, with code 2 and its own reason.
  EXPECT_EQ(RestartSpeech(3, "", &why), 2);
  EXPECT_EQ(why, "Velocidade 3 indispon\xEDvel: faltam as regras do sintetizador.");
}

// TRADUTOR/DIRLETRAS present but empty: the current directory, for speech control's
// recordings as for the synthesizer's letters.
TEST_F(SpeechControlTest, AnEmptyLettersDirectoryIsTheSameForRecordingsAndLetters) {
  // The working directory changes for the whole process, so it is put back at the end.
  const std::filesystem::path before = std::filesystem::current_path();
  std::filesystem::current_path(root_);
  config_.Rewrite("[TRADUTOR]\r\nDIRLETRAS=\r\nDIRDIFONES=" + root_ + "/difones\r\n" + kSpeeds);
  ASSERT_EQ(InitSpeech(3, ""), 0);
  EXPECT_EQ(Speech().letters_directory(), "");
  EXPECT_EQ(Synthesizer().letters_dir(), "");
  std::filesystem::current_path(before);
}

}  // namespace
}  // namespace tessaron
