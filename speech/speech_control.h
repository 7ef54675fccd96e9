// Speech as a whole: start-up with a speed and a sound directory, the choice between the
// native synthesizer and an external engine, whether anything is still sounding, stopping
// everything, shut-down, and the two small sounds every widget uses. The rule throughout:
// a pending key silences the program. Main thread only.
//
// Speech control's state (SpeechState, the engine selection, the click) has one owner, a
// SpeechControl; the free functions below act on the current one (base/current.h).
#ifndef TESSARON_SPEECH_SPEECH_CONTROL_H_
#define TESSARON_SPEECH_SPEECH_CONTROL_H_

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "base/current.h"
#include "base/wave_header.h"
#include "speech/speech_state.h"
#include "synth/speech_player.h"

namespace tessaron {

class EngineDispatcher;
class NativeSynthesizer;
class WavePlayer;

// The owner of speech control's state. It speaks through the synthesizer, the wave player
// and the engine dispatcher it is given (all must outlive it), and hands the synthesizer its
// settings and its player through the synthesizer's own interface. Current from creation
// to destruction; the runtime makes it last (speech/runtime.h).
class SpeechControl final : public SpeechPlayer {
 public:
  SpeechControl(NativeSynthesizer& synth, WavePlayer& player, EngineDispatcher& engines);
  ~SpeechControl() override;
  SpeechControl(const SpeechControl&) = delete;
  SpeechControl& operator=(const SpeechControl&) = delete;

  const SpeechState& state() const { return state_; }

  // The two marks speech routing sets: a new text begins (the abort flag is cleared), and
  // text was handed to the external engine.
  void ClearAbort() { state_.aborted_ = false; }
  void MarkEnginePending() { state_.engine_pending_ = true; }

  int Init(int speed, const std::string& sound_directory, std::string* error);
  int Restart(int speed, const std::string& sound_directory, std::string* why);
  void End();
  bool IsSpeaking() override;
  void Stop();
  void SelectEngine(int native_speed, bool use_engine, int engine_type, int voice, int engine_speed,
                    int engine_pitch);
  void LoadSpeedSettings(int speed);
  void WaitPending();
  void PlayClick();

  // SpeechPlayer: the synthesizer's sound goes out through speech control.
  void PlayWaveAndWait(const uint8_t* image, size_t size) override;

 private:
  static constexpr size_t kClickSamples = 256;

  NativeSynthesizer& synth_;
  WavePlayer& player_;
  EngineDispatcher& engines_;
  SpeechState state_;
  int speed_ = 0;  // the speed of the last start, 1..5 (0 before the first)
  bool startup_recorded_ = false;
  std::array<uint8_t, kWaveHeaderSize + kClickSamples> click_;
  Current<SpeechControl>::Scope current_;
};

// The current speech control; the process stops when there is none.
SpeechControl& CurrentSpeechControl();

// Starts speech. speed 1..5; 0 or less reads TRADUTOR/VELOCIDADE; any speed outside 1..5
// becomes 3. Opens the native synthesizer's data (always required) and, when TRADUTOR/SAPI
// says so, the external engine of section SERVFALA. 0 when speech is ready; otherwise the
// synthesizer's code (1 or 2), with the two lines of error text for the caller to show in
// *error. It never ends the program: main reports the error and exits with code 1.
int InitSpeech(int speed, const std::string& sound_directory, std::string* error = nullptr);

// Starts speech again at another speed, as EndSpeech then InitSpeech do. When that speed's
// data cannot be opened, speech starts again at the speed it had, so the voice goes on
// working, and *why gets one line, for the caller to say, that names the speed and what is
// missing. 0, or the failed start's code.
int RestartSpeech(int speed, const std::string& sound_directory, std::string* why = nullptr);

// Waits for sound to end, stops, closes the external engine and the synthesizer data.
void EndSpeech();

// False at once when a key is pending, after stopping all sound; the key stays queued.
// Otherwise whether wave sound (or the open engine) is still busy.
bool IsSpeaking();

// Waits in WaitMessage while IsSpeaking: until all sound has ended or a key stopped it.
void WaitWhileSpeaking();

// Drops all wave sound, sets the abort flag, stops the engine, and posts kSpeechWakeUp so
// that loops sleeping in WaitMessage look again.
void StopSpeech();

// Switches to the voice configured for a language while running. voice 0 reads
// SERVFALA/VOZ.
void SelectEngine(int native_speed, bool use_engine, int engine_type, int voice, int engine_speed,
                  int engine_pitch);

// Reads the numbered SINTETIZADOR keys of one speed and hands them to their users (database
// name and timing to the synthesizer, fast and compress to wave playback, pauses here).
void LoadSpeedSettings(int speed);

// Waits until text handed to the external engine has been spoken (once per hand-over).
void WaitPendingSpeech();

// Plays an in-memory wave image and waits until it is silent or a key stopped it.
void PlayWaveAndWait(const uint8_t* image, size_t size);

// A short click (a successful move); keys typed before it stay queued.
void PlayClick();
// The error tone (a limit or an invalid key); keys typed before it are thrown away.
void PlayBuzz();

}  // namespace tessaron

#endif  // TESSARON_SPEECH_SPEECH_CONTROL_H_
