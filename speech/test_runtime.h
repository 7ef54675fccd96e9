// The program's runtime on test parts, for the tests of everything that makes sound: the
// headless console (fake clock, scripted keys), the capture audio device, and no engine
// adapters (install scripted ones with InstallEngineAdapter). One line in a fixture:
//
//   TestRuntime rt_;
//   ... rt_.console.TypeText("sim\r"); SpeakText("casa"); rt_.audio->blocks ...
//
// Linked by tests only (library speech_capture).
#ifndef TESSARON_SPEECH_TEST_RUNTIME_H_
#define TESSARON_SPEECH_TEST_RUNTIME_H_

#include <memory>

#include "console/headless.h"
#include "speech/capture_audio.h"
#include "speech/runtime.h"

namespace tessaron {

struct TestRuntime {
  explicit TestRuntime(const DisplaySettings& settings = DisplaySettings{});

  HeadlessConsole console;  // made first: its clock outlives the runtime's alarms
  std::shared_ptr<CaptureAudio> audio;
  std::shared_ptr<CaptureAudio> tone_audio;  // the Braille keyboard's tones
  Runtime runtime;
};

}  // namespace tessaron

#endif  // TESSARON_SPEECH_TEST_RUNTIME_H_
