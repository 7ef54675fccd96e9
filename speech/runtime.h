// The program's running parts, made in dependency order and connected: the start-up
// directory (base/startup_directory.h), the console, the Braille display's mirror
// (braille_display/braille_mirror.h), the wave player, the engine dispatcher, the native
// synthesizer, speech control and the Braille chord keyboard (installed
// in the console, sounding through the wave player's tone channel). main() makes one with
// the real parts; tests make one with test parts (speech/test_runtime.h), so every test
// starts from fresh state and leaves none behind:
//
//   Runtime runtime(RuntimeParts{.console = {}, .audio = MakeSdlAudioDevice()});
//   InstallSystemEngines({.sound = &runtime.player(), ...});  // engines/system_engines.h
//
// While it lives its objects are the current ones, which the free functions of each module
// (WriteBuf, ReadKey, PlayWaveBuffer, SpeakText, IsSpeaking, EngineOpen, ...) act on. It
// tears them down in reverse order. One at a time, on the main thread.
#ifndef TESSARON_SPEECH_RUNTIME_H_
#define TESSARON_SPEECH_RUNTIME_H_

#include <memory>

#include "base/startup_directory.h"
#include "braille_display/braille_display.h"
#include "braille_display/braille_mirror.h"
#include "console/braille.h"
#include "console/console.h"
#include "engines/dispatcher.h"
#include "speech/audio_device.h"
#include "speech/braille_output.h"
#include "speech/speech_control.h"
#include "speech/wave_player.h"
#include "synth/synthesizer.h"

namespace tessaron {

struct RuntimeParts {
  ConsoleParts console;                // empty: the real clock and surfaces
  std::unique_ptr<AudioDevice> audio;  // null: no sound output
  // A second output for the Braille keyboard's tones, which sound over speech; null: the
  // tones are silent.
  std::unique_ptr<AudioDevice> tone_audio;
  // The refreshable Braille display that shows what the user is working on; null: none.
  std::unique_ptr<BrailleDisplay> braille_display = nullptr;
};

class Runtime {
 public:
  explicit Runtime(RuntimeParts parts = {});
  ~Runtime();
  Runtime(const Runtime&) = delete;
  Runtime& operator=(const Runtime&) = delete;

  EngineDispatcher& engines() { return engines_; }
  NativeSynthesizer& synthesizer() { return synthesizer_; }
  WavePlayer& player() { return player_; }
  SpeechControl& speech() { return speech_; }
  BrailleChordKeyboard& braille() { return braille_; }

 private:
  // Members are made in this order and destroyed in the reverse one.
  StartupDirectoryRecord startup_directory_;
  Console console_;
  BrailleMirror braille_display_;
  // Before the engines: the adapters installed in them play through it (base/pcm_output.h).
  WavePlayer player_;
  EngineDispatcher engines_;
  NativeSynthesizer synthesizer_;
  SpeechControl speech_;
  SpeechBrailleOutput braille_output_;
  BrailleChordKeyboard braille_{braille_output_};
};

}  // namespace tessaron

#endif  // TESSARON_SPEECH_RUNTIME_H_
