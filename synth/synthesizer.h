// The program's native synthesizer: its open data, the database name and timing of the
// current speed, and the player it speaks through. Opened when speech starts, closed when it
// ends.
#ifndef TESSARON_SYNTH_SYNTHESIZER_H_
#define TESSARON_SYNTH_SYNTHESIZER_H_

#include <string>
#include <string_view>

#include "base/current.h"
#include "synth/speak_phonemes.h"
#include "synth/speech_player.h"
#include "synth/synth_data.h"

namespace tessaron {

// The owner of the synthesizer's state. Current from creation to destruction (the runtime
// makes one, speech/runtime.h); the free functions below and SpeakPhonemes act on the
// current one. Speech control hands it its settings through the setters. Main thread only.
class NativeSynthesizer {
 public:
  NativeSynthesizer();
  ~NativeSynthesizer();
  NativeSynthesizer(const NativeSynthesizer&) = delete;
  NativeSynthesizer& operator=(const NativeSynthesizer&) = delete;

  SynthData& data() { return data_; }

  // The database base name (at most 8 characters are kept), as speech control reads it for
  // the chosen speed. An empty name finds files ".IND" and ".DIF", which normally fail.
  void SetDatabaseName(std::string_view base_name);
  const std::string& database_name() const { return database_name_; }

  // Timing for the current speed; all zero until set.
  void SetTiming(const DiphoneTiming& timing) { timing_ = timing; }
  const DiphoneTiming& timing() const { return timing_; }

  // The player speech goes to (not owned; it must outlive its installation). nullptr:
  // speech is assembled and dropped.
  void SetPlayer(SpeechPlayer* player) { player_ = player; }
  SpeechPlayer* player() const { return player_; }

  // Opens the data from the configured directories and the database name: 0 when
  // everything is open, 1 when a directory or a database file is missing, 2 when the rules
  // or the exceptions file is missing.
  int Open();
  // Releases what Open opened; safe after a failed open.
  void Close() { data_.Close(); }

 private:
  SynthData data_;
  std::string database_name_;
  DiphoneTiming timing_;
  SpeechPlayer* player_ = nullptr;
  Current<NativeSynthesizer>::Scope current_;
};

// The current synthesizer; the process stops when there is none.
NativeSynthesizer& CurrentSynthesizer();

// The current synthesizer's data.
SynthData& Synthesizer();

// The database name of the current synthesizer.
void SetDatabaseName(std::string_view base_name);
const std::string& DatabaseName();

// The letters and diphone directories from section TRADUTOR of the family configuration
// file (keys DIRLETRAS and DIRDIFONES, read by bare name, 79 characters at most, no "@"
// expansion). A missing key gives <DataRoot>/som/letras and <DataRoot>/som/difones; a key
// present with an empty value stays empty and means the current directory. Speech control
// takes its letters directory from here too, so recordings and letters agree.
std::string ConfiguredLettersDirectory();
std::string ConfiguredDiphoneDirectory();

// Open and Close of the current synthesizer.
int OpenSynthesizer();
void CloseSynthesizer();

}  // namespace tessaron

#endif  // TESSARON_SYNTH_SYNTHESIZER_H_
