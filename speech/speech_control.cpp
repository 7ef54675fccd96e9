/*
 * Keeps speech control's state in one SpeechControl and routes every free function to the current
 * one. Init loads the numbered settings of one speed, opens the native synthesizer and, if
 * configured, an external engine; Restart falls back to the previous speed when the new one fails;
 * End waits, stops and closes both. IsSpeaking doubles as the key check: a pending key stops all
 * sound, so every loop built on WaitWhileSpeaking ends at a key. Wave sound (synthesizer output,
 * click, buzz) first waits for text still with the engine, so the two never overlap.
 */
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
#include "base/setting_number.h"
#include "console/console.h"
#include "engines/dispatcher.h"
#include "speech/speech_state.h"
#include "speech/wave_player.h"
#include "synth/speak_phonemes.h"
#include "synth/synthesizer.h"

namespace tessaron {
namespace {

// Used when neither the argument nor TRADUTOR/VELOCIDADE gives a speed in 1..5.
constexpr int kDefaultSpeed = 3;
// 512 samples make 64 periods of the 8-sample buzz wave.
constexpr size_t kBuzzSamples = 512;

// A decimal integer with an optional sign filling the whole value; `fallback` otherwise.
int ConfigInt(std::string_view text, int fallback) {
  return ParseDecimalSetting(text).value_or(fallback);
}

// A flag is on when its value is not empty and does not begin with "N" or "n".
bool ConfigFlag(std::string_view text) { return !text.empty() && text[0] != 'N' && text[0] != 'n'; }

// An empty directory stays empty, so names appended to it later stay relative.
std::string WithSlash(std::string dir) {
  if (!dir.empty() && dir.back() != '/') dir += '/';
  return dir;
}

SpeechControl& Control() { return CurrentSpeechControl(); }

}  // namespace

SpeechControl::SpeechControl(NativeSynthesizer& synth, WavePlayer& player,
                             EngineDispatcher& engines)
    : synth_(synth), player_(player), engines_(engines), current_(this) {
  // 64 samples of noise above the silence line, then silence.
  click_.fill(0);
  // A fixed seed gives the same click on every run; noise values 128..187 stay at or above the
  // 8-bit silence value 128.
  std::minstd_rand random(1123);
  std::uniform_int_distribution<int> noise(128, 187);
  for (size_t i = 0; i < kClickSamples; ++i) {
    click_[kWaveHeaderSize + i] = static_cast<uint8_t>(i < 64 ? noise(random) : 128);
  }
  // The destructor unregisters only while the synthesizer still points here.
  synth_.SetPlayer(this);
}

SpeechControl::~SpeechControl() {
  if (synth_.player() == this) synth_.SetPlayer(nullptr);
  if (state_.engine_active_) engines_.Current().Close();
}

SpeechControl& CurrentSpeechControl() { return Current<SpeechControl>::Required("speech control"); }

void SpeechControl::LoadSpeedSettings(int speed) {
  const std::string n = std::to_string(speed);
  // Keys are a name plus the speed digit: speed 3 reads DIFONES3, PAUSAPONTO3 and so on.
  auto value = [&n](const char* key) { return ConfigValue("SINTETIZADOR", key + n); };
  synth_.SetDatabaseName(value("DIFONES").substr(0, 8));
  DiphoneTiming timing;
  timing.cut = LeadingDecimal(value("CORTEFON"));
  timing.least_length = ConfigInt(value("SOBRAFON"), 0);
  timing.word_gap = ConfigInt(value("INTERPAL"), 0);
  synth_.SetTiming(timing);
  player_.set_compress(ConfigFlag(value("CORTAFALA")));
  player_.set_fast(ConfigFlag(value("RAPIDINHO")));
  // Defaults of 250, 150 and 200 ms apply when a key is missing or not a whole decimal.
  state_.period_pause_ms_ = ConfigInt(value("PAUSAPONTO"), 250);
  state_.comma_pause_ms_ = ConfigInt(value("PAUSAVIRG"), 150);
  state_.colon_pause_ms_ = ConfigInt(value("PAUSADOISPONTOS"), 200);
}

int SpeechControl::Init(int speed, const std::string& sound_directory, std::string* error) {
  SpeechState& s = state_;
  // Recorded once: later restarts (a new speed) must not pick up a directory the file
  // chooser moved to.
  if (!startup_recorded_) {
    RecordStartupDirectory();
    startup_recorded_ = true;
  }
  // Speed 0 with VELOCIDADE "7" gives 7, which the next line turns into 3.
  if (speed < 1) speed = ConfigInt(ConfigValue("TRADUTOR", "VELOCIDADE"), kDefaultSpeed);
  if (speed < 1 || speed > 5) speed = kDefaultSpeed;
  speed_ = speed;
  LoadSpeedSettings(speed);

  // The speed and its settings are already loaded; a failed open closes the synthesizer again and
  // leaves the engine untouched.
  if (const int result = synth_.Open(); result != 0) {
    if (error) {
      *error = "Erro de inicializa\xE7\xE3o: " + std::to_string(result) + "\r\n" +
               "Banco de dados de voz: " + synth_.database_name() + "\r\n";
    }
    synth_.Close();
    return result;
  }

  s.sound_directory_ = WithSlash(sound_directory);
  // The synthesizer's own rule, so recordings played by name and letters agree.
  s.letters_directory_ = WithSlash(ConfiguredLettersDirectory());

  // Reset before reading TRADUTOR/SAPI so a restart without it keeps no stale engine flag;
  // engine_type_ is recorded even when EngineOpen fails.
  s.engine_active_ = false;
  if (ConfigFlag(ConfigValue("TRADUTOR", "SAPI"))) {
    const int voice = ConfigInt(ConfigValue("SERVFALA", "VOZ"), 0);
    int engine_speed = ConfigInt(ConfigValue("SERVFALA", "VELOCIDADE"), 0);
    const int pitch = ConfigInt(ConfigValue("SERVFALA", "TOM"), 0);
    const int type = ConfigInt(ConfigValue("SERVFALA", "TIPOSAPI"), 0);
    // For any type but the default, an engine speed above 10 becomes 0.
    if (type != kEngineDefault && engine_speed > 10) engine_speed = 0;
    s.engine_active_ = EngineOpen(voice, engine_speed, pitch, type);
    s.engine_type_ = type;
  }
  return 0;
}

int SpeechControl::Restart(int speed, const std::string& sound_directory, std::string* why) {
  // speed_ is 0 only before the first Init; then there is nothing to fall back to and the failure
  // is returned as is.
  const int working = speed_;
  End();
  const int result = Init(speed, sound_directory, nullptr);
  if (result == 0 || working == 0) return result;
  // Taken after Init, so it is the clamped speed (asking 9 reports 3), and the database name is
  // kept before the fallback Init replaces it.
  const std::string failed = std::to_string(speed_);
  const std::string database = synth_.database_name();
  // The fallback's own result is not checked.
  Init(working, sound_directory, nullptr);
  if (why != nullptr) {
    *why = "Velocidade " + failed + " indispon\xEDvel: ";
    if (result == 2) {
      *why += "faltam as regras do sintetizador.";
    } else if (database.empty()) {
      *why += "falta o banco de dados de voz.";
    } else {
      *why += "falta o banco de dados de voz " + database + ".";
    }
  }
  return result;
}

void SpeechControl::SelectEngine(int native_speed, bool use_engine, int engine_type, int voice,
                                 int engine_speed, int engine_pitch) {
  SpeechState& s = state_;
  // Sound is stopped before the engine is closed and reopened with the given parameters.
  Stop();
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

void SpeechControl::End() {
  SpeechState& s = state_;
  // Waits first, so ending lets sound finish unless a key cuts it.
  WaitWhileSpeaking();
  Stop();
  if (s.engine_active_) {
    EngineClose();
    s.engine_active_ = false;
  }
  synth_.Close();
}

bool SpeechControl::IsSpeaking() {
  // KeyPressed only looks at the queue, so the key stays for the caller to read.
  if (KeyPressed()) {
    Stop();
    return false;
  }
  if (state_.engine_active_) return player_.Busy() || EngineBusy(false);
  return player_.Busy();
}

void SpeechControl::Stop() {
  SpeechState& s = state_;
  player_.Stop();
  s.aborted_ = true;
  // The engine is stopped only while busy, except for kEngineMbrola, which is always stopped.
  if (s.engine_active_ && (EngineBusy(false) || s.engine_type_ == kEngineMbrola)) EngineStop();
  PostEvent(kSpeechWakeUp);
}

void SpeechControl::WaitPending() {
  // Cleared only after the wait, so it costs one wait per hand-over.
  if (!state_.engine_pending_) return;
  WaitWhileSpeaking();
  state_.engine_pending_ = false;
}

void SpeechControl::PlayWaveAndWait(const uint8_t* image, size_t size) {
  WaitPending();
  PlayWaveBuffer(image, size);
  WaitWhileSpeaking();
}

void SpeechControl::PlayClick() {
  WaitPending();
  const bool compress = player_.compress();
  // Compression is turned off so the click plays whole, and the caller's setting is restored
  // afterwards.
  player_.set_compress(false);
  // The header is rewritten on every call, over the zeroed header area of click_.
  MakeWaveHeader(click_.data(), kClickSamples, kSoundRate, 8, 1);
  PlayWaveBuffer(click_.data(), click_.size());
  WaitWhileSpeaking();
  player_.set_compress(compress);
}

const SpeechState& Speech() { return Control().state(); }

int InitSpeech(int speed, const std::string& sound_directory, std::string* error) {
  return Control().Init(speed, sound_directory, error);
}
int RestartSpeech(int speed, const std::string& sound_directory, std::string* why) {
  return Control().Restart(speed, sound_directory, why);
}
void EndSpeech() { Control().End(); }
bool IsSpeaking() { return Control().IsSpeaking(); }
void WaitWhileSpeaking() {
  while (IsSpeaking()) WaitMessage();
}
void StopSpeech() { Control().Stop(); }
void SelectEngine(int native_speed, bool use_engine, int engine_type, int voice, int engine_speed,
                  int engine_pitch) {
  Control().SelectEngine(native_speed, use_engine, engine_type, voice, engine_speed, engine_pitch);
}
void LoadSpeedSettings(int speed) { Control().LoadSpeedSettings(speed); }
void WaitPendingSpeech() { Control().WaitPending(); }
void PlayWaveAndWait(const uint8_t* image, size_t size) { Control().PlayWaveAndWait(image, size); }
void PlayClick() { Control().PlayClick(); }

void PlayBuzz() {
  WaitPendingSpeech();
  // Keys typed ahead of a limit are thrown away, as they were typed for a move that failed.
  // In plain lines they cannot be told from keys typed for what comes next: they stay, and
  // the buzz, which the next of them would cut at once, is not started (as a recording is
  // not started while a key waits).
  if (!PlainLines()) {
    while (KeyPressed()) ReadKey();
  } else if (KeyPressed()) {
    return;
  }
  // One period falls from 128 to 64 and rises again.
  static constexpr uint8_t kPeriod[8] = {128, 112, 96, 80, 64, 80, 96, 112};
  std::array<uint8_t, kWaveHeaderSize + kBuzzSamples> image;
  for (size_t i = 0; i < kBuzzSamples; ++i) image[kWaveHeaderSize + i] = kPeriod[i % 8];
  // Sample 511 would be kPeriod[7] = 112; it is forced to silence so playback ends at 128.
  image.back() = 128;
  MakeWaveHeader(image.data(), kBuzzSamples, kSoundRate, 8, 1);
  PlayWaveBuffer(image.data(), image.size());
  WaitWhileSpeaking();
}

}  // namespace tessaron
