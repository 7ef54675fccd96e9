// How fast a key silences the program: a long sound is playing (four full blocks queued),
// a key arrives, and the time is taken until the wait loop every speaking caller runs
// (IsSpeaking, then WaitMessage) has reset and closed the device. This is program time on
// the headless console; what a listener hears adds the SDL device buffer, 256 samples
// (23.2 ms at 11 025 Hz, 15.5 ms with the fast option). BM_KeyToSilenceOnSdl times the SDL
// output's own part.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "base/wave_testing.h"
#include "console/console.h"
#include "console/headless.h"
#include "speech/capture_audio.h"
#include "speech/speech_control.h"
#include "speech/test_runtime.h"
#include "speech/wave_player.h"

namespace tessaron {
namespace {

void BM_KeyToSilence(benchmark::State& state) {
  TestRuntime rt;
  HeadlessConsole& console = rt.console;
  std::shared_ptr<CaptureAudio> audio = rt.audio;
  const std::string bytes = WaveBytes(PcmFormat{11025, 8, 1}, Ramp(65534 * 4));
  const std::vector<uint8_t> image(bytes.begin(), bytes.end());
  for (auto _ : state) {
    PlayWaveBuffer(image.data(), image.size());
    const auto key_at = std::chrono::steady_clock::now();
    console.PressKeyNow(kVkEscape);
    while (IsSpeaking()) WaitMessage();
    const auto silent_at = std::chrono::steady_clock::now();
    state.SetIterationTime(std::chrono::duration<double>(silent_at - key_at).count());
    ReadKey();
    if (audio->resets != 1 || audio->Queued() != 0) state.SkipWithError("not silenced");
    audio->resets = 0;
    audio->ClearHistory();
  }
}
BENCHMARK(BM_KeyToSilence)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The same on the SDL output (its disk driver, writing to /dev/null in real time): what the
// program spends on silencing the output itself, which the capture device above costs
// nothing. A key's answer (the next sound, a request) waits for it.
void BM_KeyToSilenceOnSdl(benchmark::State& state) {
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", "/dev/null", 1);
  {
    HeadlessConsole console;
    WavePlayer player(MakeSdlAudioDevice());
    const std::vector<uint8_t> samples = Ramp(65534 * 4);
    for (auto _ : state) {
      if (PlaySamples(samples.data(), samples.size(), PcmFormat{11025, 8, 1}) != 0) {
        state.SkipWithError("no SDL output");
        break;
      }
      const auto key_at = std::chrono::steady_clock::now();
      console.PressKeyNow(kVkEscape);
      while (WaveBusy()) WaitMessage();
      const auto silent_at = std::chrono::steady_clock::now();
      state.SetIterationTime(std::chrono::duration<double>(silent_at - key_at).count());
      ReadKey();
    }
  }
  unsetenv("SDL_AUDIODRIVER");
  unsetenv("SDL_DISKAUDIOFILE");
}
BENCHMARK(BM_KeyToSilenceOnSdl)->UseManualTime()->Unit(benchmark::kMicrosecond);

// Reading, splitting and queueing a one-second recording (the device finishes at once).
void BM_PlayWaveFile(benchmark::State& state) {
  TestRuntime rt;
  std::shared_ptr<CaptureAudio> audio = rt.audio;
  audio->finish_at_once = true;
  const std::string path = std::filesystem::temp_directory_path() / "wave_bench.wav";
  std::ofstream(path, std::ios::binary) << WaveBytes(PcmFormat{11025, 8, 1}, Ramp(11025));
  for (auto _ : state) {
    benchmark::DoNotOptimize(PlayWaveFile(path));
    audio->ClearHistory();
  }
  std::remove(path.c_str());
}
BENCHMARK(BM_PlayWaveFile)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tessaron
