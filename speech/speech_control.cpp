#include "speech/speech_control.h"

#include <array>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <random>
#include <string_view>

#include "base/config.h"
#include "base/paths.h"
#include "base/pcm_format.h"
#include "base/profile_cache.h"
#include "base/setting_number.h"
#include "base/wave_header.h"
#include "console/console.h"
#include "engines/dispatcher.h"
#include "speech/speech_state.h"
#include "speech/wave_player.h"
#include "synth/speak_phonemes.h"
#include "synth/speech_player.h"
#include "synth/synthesizer.h"

namespace tessaron {
namespace {

constexpr int kDefaultSpeed = 3;
constexpr size_t kClickSamples = 256;
constexpr size_t kBuzzSamples = 512;

// A decimal integer with an optional sign filling the whole value; `fallback` otherwise.
int ConfigInt(std::string_view text, int fallback) {
  return ParseDecimalSetting(text).value_or(fallback);
}

// A flag is on when its value is not empty and does not begin with "N" or "n".
bool ConfigFlag(std::string_view text) { return !text.empty() && text[0] != 'N' && text[0] != 'n'; }

std::string WithSlash(std::string dir) {
  if (!dir.empty() && dir.back() != '/') dir += '/';
  return dir;
}

// The synthesizer speaks through speech control, which owns the device.
class ControlPlayer final : public SpeechPlayer {
 public:
  void PlayWaveAndWait(const uint8_t* image, size_t size) override {
    tessaron::PlayWaveAndWait(image, size);
  }
  bool IsSpeaking() override { return tessaron::IsSpeaking(); }
};

}  // namespace

// The writer of SpeechState, and the owner of the click image.
class SpeechControl {
 public:
  static SpeechState& State() {
    static SpeechState state;
    return state;
  }

  static void Reset() { State() = SpeechState(); }

  static std::array<uint8_t, kWaveHeaderSize + kClickSamples>& ClickImage() {
    // 64 samples of noise above the silence line, then silence.
    static std::array<uint8_t, kWaveHeaderSize + kClickSamples> image = [] {
      std::array<uint8_t, kWaveHeaderSize + kClickSamples> made{};
      std::minstd_rand random(1123);
      std::uniform_int_distribution<int> noise(128, 187);
      for (size_t i = 0; i < kClickSamples; ++i) {
        made[kWaveHeaderSize + i] = static_cast<uint8_t>(i < 64 ? noise(random) : 128);
      }
      return made;
    }();
    return image;
  }

  static void LoadSpeedSettings(int speed) {
    SpeechState& s = State();
    const std::string n = std::to_string(speed);
    auto value = [&n](const char* key) { return ConfigValue("SINTETIZADOR", key + n); };
    SetDatabaseName(value("DIFONES").substr(0, 8));
    DiphoneTiming timing;
    timing.cut = LeadingDecimal(value("CORTEFON"));
    timing.least_length = ConfigInt(value("SOBRAFON"), 0);
    timing.word_gap = ConfigInt(value("INTERPAL"), 0);
    SetDiphoneTiming(timing);
    SetWaveCompress(ConfigFlag(value("CORTAFALA")));
    SetWaveFast(ConfigFlag(value("RAPIDINHO")));
    s.period_pause_ms_ = ConfigInt(value("PAUSAPONTO"), 250);
    s.comma_pause_ms_ = ConfigInt(value("PAUSAVIRG"), 150);
    s.colon_pause_ms_ = ConfigInt(value("PAUSADOISPONTOS"), 200);
  }

  static void Init(int speed, const std::string& sound_directory) {
    static ControlPlayer player;
    SpeechState& s = State();
    // Recorded once: later restarts (a new speed) must not pick up a directory the file
    // chooser moved to.
    if (!s.startup_recorded_) {
      RecordStartupDirectory();
      s.startup_recorded_ = true;
    }
    SetSpeechPlayer(&player);
    if (speed < 1) speed = ConfigInt(ConfigValue("TRADUTOR", "VELOCIDADE"), kDefaultSpeed);
    if (speed < 1 || speed > 5) speed = kDefaultSpeed;
    LoadSpeedSettings(speed);

    if (const int result = OpenSynthesizer(); result != 0) {
      WriteString("Erro de inicializa\xE7\xE3o: " + std::to_string(result) + "\r\n");
      WriteString("Banco de dados de voz: " + DatabaseName() + "\r\n");
      CloseSynthesizer();
      char line[256];
      ReadBuf(line, sizeof line);
      // As DoneConsole, but the exit code tells a script that start-up failed.
      while (KeyPressed()) ReadKey();
      std::exit(1);
    }

    s.sound_directory_ = WithSlash(sound_directory);
    s.letters_directory_ = WithSlash(ConfiguredLetters());

    s.engine_active_ = false;
    if (ConfigFlag(ConfigValue("TRADUTOR", "SAPI"))) {
      const int voice = ConfigInt(ConfigValue("SERVFALA", "VOZ"), 0);
      int engine_speed = ConfigInt(ConfigValue("SERVFALA", "VELOCIDADE"), 0);
      const int pitch = ConfigInt(ConfigValue("SERVFALA", "TOM"), 0);
      const int type = ConfigInt(ConfigValue("SERVFALA", "TIPOSAPI"), 0);
      if (type != kEngineDefault && engine_speed > 10) engine_speed = 0;
      s.engine_active_ = EngineOpen(voice, engine_speed, pitch, type);
      s.engine_type_ = type;
    }
  }

  static void SelectEngine(int native_speed, bool use_engine, int engine_type, int voice,
                           int engine_speed, int engine_pitch) {
    SpeechState& s = State();
    StopSpeech();
    if (s.engine_active_) {
      EngineClose();
      s.engine_active_ = false;
    }
    LoadSpeedSettings(native_speed);
    if (use_engine) {
      if (voice == 0) voice = ConfigInt(ConfigValue("SERVFALA", "VOZ"), 0);
      s.engine_active_ = EngineOpen(voice, engine_speed, engine_pitch, engine_type);
      s.engine_type_ = engine_type;
    }
  }

  static void End() {
    SpeechState& s = State();
    WaitWhileSpeaking();
    StopSpeech();
    if (s.engine_active_) {
      EngineClose();
      s.engine_active_ = false;
    }
    CloseSynthesizer();
  }

  static bool IsSpeaking() {
    if (KeyPressed()) {
      StopSpeech();
      return false;
    }
    if (State().engine_active_) return WaveBusy() || EngineBusy(false);
    return WaveBusy();
  }

  static void Stop() {
    SpeechState& s = State();
    WaveStop();
    s.aborted_ = true;
    if (s.engine_active_ && (EngineBusy(false) || s.engine_type_ == kEngineMbrola)) EngineStop();
    PostEvent(kSpeechWakeUp);
  }

  static void WaitPending() {
    SpeechState& s = State();
    if (!s.engine_pending_) return;
    WaitWhileSpeaking();
    s.engine_pending_ = false;
  }

 private:
  // TRADUTOR/DIRLETRAS from the family copy of the configuration file, without "@"
  // expansion. Only a missing key takes the default; an empty value stays empty.
  static std::string ConfiguredLetters() {
    if (auto value = CachedProfileValue(FamilyConfigFile(), "TRADUTOR", "DIRLETRAS", 255)) {
      return *value;
    }
    return DataRoot() + "/som/letras/";
  }
};

SpeechState& Speech() { return SpeechControl::State(); }
void ResetSpeech() { SpeechControl::Reset(); }

void InitSpeech(int speed, const std::string& sound_directory) {
  SpeechControl::Init(speed, sound_directory);
}
void EndSpeech() { SpeechControl::End(); }
bool IsSpeaking() { return SpeechControl::IsSpeaking(); }
void WaitWhileSpeaking() {
  while (IsSpeaking()) WaitMessage();
}
void StopSpeech() { SpeechControl::Stop(); }
void SelectEngine(int native_speed, bool use_engine, int engine_type, int voice, int engine_speed,
                  int engine_pitch) {
  SpeechControl::SelectEngine(native_speed, use_engine, engine_type, voice, engine_speed,
                              engine_pitch);
}
void LoadSpeedSettings(int speed) { SpeechControl::LoadSpeedSettings(speed); }
void WaitPendingSpeech() { SpeechControl::WaitPending(); }

void PlayWaveAndWait(const uint8_t* image, size_t size) {
  WaitPendingSpeech();
  PlayWaveBuffer(image, size);
  WaitWhileSpeaking();
}

void PlayClick() {
  WaitPendingSpeech();
  const bool compress = WaveCompress();
  SetWaveCompress(false);
  auto& image = SpeechControl::ClickImage();
  MakeWaveHeader(image.data(), kClickSamples, kSoundRate, 8, 1);
  PlayWaveBuffer(image.data(), image.size());
  WaitWhileSpeaking();
  SetWaveCompress(compress);
}

void PlayBuzz() {
  WaitPendingSpeech();
  while (KeyPressed()) ReadKey();
  static constexpr uint8_t kPeriod[8] = {128, 112, 96, 80, 64, 80, 96, 112};
  std::array<uint8_t, kWaveHeaderSize + kBuzzSamples> image;
  for (size_t i = 0; i < kBuzzSamples; ++i) image[kWaveHeaderSize + i] = kPeriod[i % 8];
  image.back() = 128;
  MakeWaveHeader(image.data(), kBuzzSamples, kSoundRate, 8, 1);
  PlayWaveBuffer(image.data(), image.size());
  WaitWhileSpeaking();
}

}  // namespace tessaron
