// The speech state speech control keeps, as other speech modules read it. Only speech
// control writes it; speech routing sets its two marks through speech control
// (SpeechControl::ClearAbort, MarkEnginePending, speech/speech_control.h).
#ifndef TESSARON_SPEECH_SPEECH_STATE_H_
#define TESSARON_SPEECH_SPEECH_STATE_H_

#include <string>

namespace tessaron {

class SpeechState {
 public:
  // An external engine is open and receives the text.
  bool engine_active() const { return engine_active_; }
  // TIPOSAPI of the engine last opened (4 at start).
  int engine_type() const { return engine_type_; }
  // Text was handed to the engine and may still be sounding.
  bool engine_pending() const { return engine_pending_; }
  // Set by StopSpeech; ends a running SpeakText.
  bool aborted() const { return aborted_; }
  // The program's own recordings; ends in "/" when not empty.
  const std::string& sound_directory() const { return sound_directory_; }
  // Recordings whose names begin with "_"; ends in "/" when not empty.
  const std::string& letters_directory() const { return letters_directory_; }
  // Pauses in milliseconds after ". ", after ", " and "- ", after ":", ";", "(" and ")".
  int period_pause_ms() const { return period_pause_ms_; }
  int comma_pause_ms() const { return comma_pause_ms_; }
  int colon_pause_ms() const { return colon_pause_ms_; }

 private:
  friend class SpeechControl;
  bool engine_active_ = false;
  int engine_type_ = 4;
  bool engine_pending_ = true;
  bool aborted_ = false;
  std::string sound_directory_;
  std::string letters_directory_;
  int period_pause_ms_ = 0;
  int comma_pause_ms_ = 0;
  int colon_pause_ms_ = 0;
};

// The state of the current speech control.
const SpeechState& Speech();

}  // namespace tessaron

#endif  // TESSARON_SPEECH_SPEECH_STATE_H_
