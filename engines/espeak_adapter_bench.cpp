// The espeak-ng adapter's speed: how soon a long text starts (goal: first samples queued
// within 50 ms of speak), how fast it synthesizes (times real time), and how soon a key
// silences it (goal: within one device buffer).
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "console/backend.h"
#include "console/console.h"
#include "console/headless.h"
#include "engines/espeak_adapter.h"
#include "speech/capture_audio.h"
#include "speech/test_runtime.h"

namespace tessaron {
namespace {

std::string LongText(size_t size) {
  std::string text;
  while (text.size() < size)
    text +=
        "A tradu\xE7\xE3o foi conclu\xED"
        "da, e o texto segue para o leitor. ";
  return text.substr(0, size);
}

double SoundSeconds(const CaptureAudio& audio) {
  double seconds = 0;
  for (const CapturedBlock& block : audio.blocks)
    seconds += static_cast<double>(block.bytes.size()) / (2.0 * block.format.rate);
  return seconds;
}

// Time from speak of a 64 000-character text to its return, by when its first samples are
// queued on the device.
void BM_EspeakFirstSamples(benchmark::State& state) {
  TestRuntime rt;
  auto audio = rt.audio;
  {
    auto engine = MakeEspeakAdapter();
    if (!engine->Open(1, 0, 0)) {
      state.SkipWithError("espeak-ng cannot be opened");
      return;
    }
    const std::string text = LongText(64000);
    for (auto _ : state) {
      engine->Speak(text);
      state.PauseTiming();
      if (audio->blocks.empty()) state.SkipWithError("no samples queued by speak");
      engine->Stop();
      audio->blocks.clear();
      state.ResumeTiming();
    }
  }
}
BENCHMARK(BM_EspeakFirstSamples)->Unit(benchmark::kMillisecond);

// Synthesis speed: a 5 000-character text to its end on a device that finishes each block
// at once, so only synthesis takes time.
void BM_EspeakSynthesis(benchmark::State& state) {
  TestRuntime rt;
  auto audio = rt.audio;
  audio->finish_at_once = true;
  double seconds = 0;
  {
    auto engine = MakeEspeakAdapter();
    if (!engine->Open(1, 0, 0)) {
      state.SkipWithError("espeak-ng cannot be opened");
      return;
    }
    const std::string text = LongText(5000);
    for (auto _ : state) {
      engine->Speak(text);
      while (engine->Busy(false)) {
      }
      state.PauseTiming();
      seconds += SoundSeconds(*audio);
      audio->ClearHistory();
      state.ResumeTiming();
    }
  }
  state.counters["x_real_time"] = benchmark::Counter(seconds, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_EspeakSynthesis)->Unit(benchmark::kMillisecond)->UseRealTime();

// Key to silence: a key arrives while a long text plays; timed is the busy poll that sees
// it, which resets the device. What is still heard afterwards is what the device had
// buffered (the sound output's own buffer); the counter says how much of our queue was left
// playing after the key (0: nothing).
void BM_EspeakKeyToSilence(benchmark::State& state) {
  TestRuntime rt;
  HeadlessConsole& console = rt.console;
  auto audio = rt.audio;
  double played_after_key_ms = 0;
  {
    auto engine = MakeEspeakAdapter();
    if (!engine->Open(1, 0, 0)) {
      state.SkipWithError("espeak-ng cannot be opened");
      return;
    }
    const std::string text = LongText(64000);
    for (auto _ : state) {
      state.PauseTiming();
      engine->Speak(text);
      for (int i = 0; i < 3; ++i) engine->Busy(false);
      console.clock().Advance(2000);  // two seconds in
      engine->Busy(false);
      console.PressKeyNow(kVkEscape);
      const int64_t key_at = console.clock().NowMs();
      state.ResumeTiming();
      const bool busy = engine->Busy(false);
      state.PauseTiming();
      if (busy || audio->Queued() != 0) state.SkipWithError("speech went on after the key");
      for (const CapturedBlock& block : audio->blocks) {
        if (!block.dropped && block.finished_ms > key_at)
          played_after_key_ms += static_cast<double>(block.finished_ms - key_at);
      }
      ReadKey();
      audio->blocks.clear();
      state.ResumeTiming();
    }
  }
  state.counters["queue_played_after_key_ms"] =
      benchmark::Counter(played_after_key_ms, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_EspeakKeyToSilence)->Unit(benchmark::kMicrosecond)->Iterations(20);

}  // namespace
}  // namespace tessaron
