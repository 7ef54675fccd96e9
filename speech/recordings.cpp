// Recorded sounds found by name: letters, named recordings, spelling and telephone tones.
#include <string>

#include "base/files.h"
#include "console/console.h"
#include "speech/routing.h"
#include "speech/speech_control.h"
#include "speech/speech_state.h"
#include "speech/wave_player.h"
#include "synth/synthesizer.h"

namespace tessaron {
namespace {

constexpr int kToneGapMs = 100;
constexpr int kDialPauseMs = 1000;

// The synthesizer's letters directory once its data is open; speech control's copy of the
// same setting before that.
std::string SynthLettersDirectory() {
  const std::string& dir = Synthesizer().letters_dir();
  return dir.empty() ? Speech().letters_directory() : dir;
}

std::string RecordingPath(std::string_view name) {
  const SpeechState& s = Speech();
  const std::string& dir =
      !name.empty() && name.front() == '_' ? s.letters_directory() : s.sound_directory();
  return dir + std::string(name) + ".wav";
}

}  // namespace

void SpeakLetter(unsigned char c) {
  WaitPendingSpeech();
  PlayWaveFile(SynthLettersDirectory() + "_" + std::to_string(c) + ".wav");
}

void SpellText(std::string_view text) {
  for (char c : text) {
    if (KeyPressed()) return;
    SpeakLetter(static_cast<unsigned char>(c));
  }
}

void PlaySoundFile(std::string_view name) {
  WaitPendingSpeech();
  PlayWaveFile(RecordingPath(name));
}

bool RecordingExists(std::string_view name) { return FileExists(RecordingPath(name)); }

void DialTones(std::string_view digits) {
  const bool fast = WaveFast();
  SetWaveFast(false);  // the exchange hears tones at their own pitch
  const std::string directory = SynthLettersDirectory();
  for (char c : UpperText(digits)) {
    // A key ends the dialling: the rest would be silent but still take its time.
    if (KeyPressed()) break;
    if (c == '#' || c == '*' || (c >= '0' && c <= '9')) {
      PlayWaveFile(directory + "dtmf_" + (c == '*' ? 'X' : c) + ".wav");
      WaitWhileSpeaking();
      Delay(kToneGapMs);
    } else if (c == ',') {
      Delay(kDialPauseMs);
    }
  }
  SetWaveFast(fast);
}

}  // namespace tessaron
