/*
 * Builds the test runtime: a headless console without a real console or real time, and two capture
 * devices, for speech and for tones, both timed by the console's clock.
 */
#include "speech/test_runtime.h"

namespace tessaron {

TestRuntime::TestRuntime(const DisplaySettings& settings)
    : console(
          HeadlessConsole::Options{.settings = settings, .own_console = false, .real_time = false}),
      audio(std::make_shared<CaptureAudio>()),
      tone_audio(std::make_shared<CaptureAudio>()),
      runtime(RuntimeParts{.console = console.Parts(),
                           .audio = MakeCaptureAudioDevice(audio, &console.clock()),
                           .tone_audio = MakeCaptureAudioDevice(tone_audio, &console.clock())}) {}

}  // namespace tessaron
