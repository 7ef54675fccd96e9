// The espeak-ng adapter's speed: how soon a long text and a translation start (goal: first
// samples queued within 50 ms of speak), how fast it synthesizes (times real time), and how
// soon a key silences it (goal: within one device buffer).
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>

#include "console/backend.h"
#include "console/console.h"
#include "console/headless.h"
#include "engines/espeak_adapter.h"
#include "speech/audio_device.h"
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

// The capture device, noting on the real clock when its first block comes, and pressing a
// key then when `key_at_first_` is set.
class FirstBlockClock final : public AudioDevice {
 public:
  FirstBlockClock(std::unique_ptr<AudioDevice> device, HeadlessConsole* console)
      : device_(std::move(device)), console_(console) {}
  int Open(const PcmFormat& format) override { return device_->Open(format); }
  int Write(const uint8_t* data, size_t size, uintptr_t tag) override {
    if (first_ == Clock::time_point{}) {
      first_ = Clock::now();
      if (key_at_first_) console_->PressKeyNow(kVkEscape);
    }
    return device_->Write(data, size, tag);
  }
  int Release(uintptr_t tag) override { return device_->Release(tag); }
  void Reset() override { device_->Reset(); }
  void Close() override { device_->Close(); }

  using Clock = std::chrono::steady_clock;
  Clock::time_point first_;
  bool key_at_first_ = false;

 private:
  std::unique_ptr<AudioDevice> device_;
  HeadlessConsole* console_;
};

// Time from speak to the first samples queued on the device, for `text` in `voice`. The
// counter speak_returns_ms is when speak returned, having synthesized the first piece.
void FirstSamples(benchmark::State& state, int voice, const std::string& text) {
  TestRuntime rt;
  auto audio = rt.audio;
  auto device = std::make_unique<FirstBlockClock>(
      MakeCaptureAudioDevice(audio, &rt.console.clock()), &rt.console);
  FirstBlockClock* timer = device.get();
  SetAudioDevice(std::move(device));
  double returns_ms = 0;
  {
    auto engine = MakeEspeakAdapter(&rt.runtime.player());
    if (!engine->Open(voice, 0, 0)) {
      state.SkipWithError("espeak-ng cannot be opened");
      return;
    }
    for (auto _ : state) {
      timer->first_ = {};
      const auto start = FirstBlockClock::Clock::now();
      engine->Speak(text);
      const auto returned = FirstBlockClock::Clock::now();
      if (timer->first_ == FirstBlockClock::Clock::time_point{}) {
        state.SkipWithError("no samples queued by speak");
        break;
      }
      state.SetIterationTime(std::chrono::duration<double>(timer->first_ - start).count());
      returns_ms += std::chrono::duration<double, std::milli>(returned - start).count();
      engine->Stop();
      audio->blocks.clear();
    }
  }
  state.counters["speak_returns_ms"] =
      benchmark::Counter(returns_ms, benchmark::Counter::kAvgIterations);
}

// A 64 000-character text (goal: first samples within 50 ms).
void BM_EspeakFirstSamples(benchmark::State& state) { FirstSamples(state, 1, LongText(64000)); }
// Each speak synthesizes a whole first piece, many times longer than what is timed: a fixed
// count of rounds keeps the run short.
BENCHMARK(BM_EspeakFirstSamples)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(50);

// A translation as the program speaks it: ten English words, one sentence.
void BM_EspeakFirstSamplesOfAPhrase(benchmark::State& state) {
  FirstSamples(state, 2, "the old man walks with his dog in the park today");
}
BENCHMARK(BM_EspeakFirstSamplesOfAPhrase)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(50);

// Synthesis speed: a 5 000-character text to its end on a device that finishes each block
// at once, so only synthesis takes time.
void BM_EspeakSynthesis(benchmark::State& state) {
  TestRuntime rt;
  auto audio = rt.audio;
  audio->finish_at_once = true;
  double seconds = 0;
  {
    auto engine = MakeEspeakAdapter(&rt.runtime.player());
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
    auto engine = MakeEspeakAdapter(&rt.runtime.player());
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

// Key to silence while a long sentence is being synthesized: the key comes with the first
// block queued; timed is the rest of speak, which ends the synthesis and the sound.
void BM_EspeakKeyDuringSynthesis(benchmark::State& state) {
  TestRuntime rt;
  auto audio = rt.audio;
  auto device = std::make_unique<FirstBlockClock>(
      MakeCaptureAudioDevice(audio, &rt.console.clock()), &rt.console);
  FirstBlockClock* timer = device.get();
  timer->key_at_first_ = true;
  SetAudioDevice(std::move(device));
  {
    auto engine = MakeEspeakAdapter(&rt.runtime.player());
    if (!engine->Open(1, 0, 0)) {
      state.SkipWithError("espeak-ng cannot be opened");
      return;
    }
    std::string sentence;  // 900 bytes and no sentence end: one synthesis call
    while (sentence.size() < 900) sentence += "e a tradu\xE7\xE3o segue para o leitor ";
    for (auto _ : state) {
      timer->first_ = {};
      engine->Speak(sentence);
      const auto returned = FirstBlockClock::Clock::now();
      if (timer->first_ == FirstBlockClock::Clock::time_point{} || engine->Busy(false) ||
          audio->Queued() != 0) {
        state.SkipWithError("speech went on after the key");
        break;
      }
      state.SetIterationTime(std::chrono::duration<double>(returned - timer->first_).count());
      ReadKey();
      audio->blocks.clear();
    }
  }
}
BENCHMARK(BM_EspeakKeyDuringSynthesis)
    ->Unit(benchmark::kMicrosecond)
    ->UseManualTime()
    ->Iterations(20);

}  // namespace
}  // namespace tessaron
