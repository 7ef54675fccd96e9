// How fast the widgets answer. Line editor: the time from a key waiting in the queue to the
// moment its sound reaches the audio device (the goal is 5 ms), measured on the wall clock
// with a device that finishes every block at once. File chooser: opening a list of 20 000
// files (goal 200 ms) and moving in it (goal 5 ms a key).
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>

#include "base/files.h"
#include "base/wave_testing.h"
#include "console/console.h"
#include "console/headless.h"
#include "console_ui/fake_file_system.h"
#include "console_ui/file_chooser.h"
#include "console_ui/line_editor.h"
#include "console_ui/widget_state.h"
#include "speech/capture_audio.h"
#include "speech/runtime.h"
#include "speech/speech_control.h"

namespace tessaron {
namespace {

using Clock = std::chrono::steady_clock;

// The capture device, noting when the first block after Arm() arrives.
class TimingDevice final : public AudioDevice {
 public:
  explicit TimingDevice(std::shared_ptr<CaptureAudio> record)
      : inner_(MakeCaptureAudioDevice(std::move(record), nullptr)) {}
  void Arm() { first_write_.reset(); }
  std::optional<Clock::time_point> first_write() const { return first_write_; }

  int Open(const PcmFormat& format) override { return inner_->Open(format); }
  int Write(const uint8_t* data, size_t size, uintptr_t tag) override {
    if (!first_write_) first_write_ = Clock::now();
    return inner_->Write(data, size, tag);
  }
  int Release(uintptr_t tag) override { return inner_->Release(tag); }
  void Reset() override { inner_->Reset(); }
  void Close() override { inner_->Close(); }

 private:
  std::unique_ptr<AudioDevice> inner_;
  std::optional<Clock::time_point> first_write_;
};

// Speech on an empty voice with the recording of the letter x, as the tests have it.
std::string MakeSpeechFiles() {
  char dir[] = "/tmp/widgets_bench.XXXXXX";
  const std::string root = mkdtemp(dir);
  MakeDirectories(root + "/xdg/korval");
  MakeDirectories(root + "/letras");
  MakeDirectories(root + "/difones");
  for (const char* name : {"VOZ.IND", "VOZ.DIF", "regras.rgr", "portug.exc"}) {
    std::ofstream(root + "/difones/" + name);
  }
  std::ofstream(root + "/letras/_120.wav", std::ios::binary)
      << WaveBytes(PcmFormat{11025, 8, 1}, std::vector<uint8_t>(1000, 90));
  std::ofstream(root + "/xdg/korval/KORVAL.INI", std::ios::binary)
      << "[TRADUTOR]\r\nDIRLETRAS=" << root << "/letras\r\nDIRDIFONES=" << root
      << "/difones\r\n[SINTETIZADOR]\r\nDIFONES3=VOZ\r\n";
  setenv("XDG_CONFIG_HOME", (root + "/xdg").c_str(), 1);
  return root;
}

void BM_LineEditorKeyToSound(benchmark::State& state) {
  const std::string root = MakeSpeechFiles();
  {
    HeadlessConsole console(HeadlessConsole::Options{
        .settings = {}, .own_console = false, .real_time = false, .key_releases = true});
    auto record = std::make_shared<CaptureAudio>();
    auto device = std::make_unique<TimingDevice>(record);
    TimingDevice* timing = device.get();
    Runtime runtime(RuntimeParts{
        .console = console.Parts(), .audio = std::move(device), .tone_audio = nullptr});
    WidgetState widgets;
    InitSpeech(3, root + "/");
    InitConsole();
    std::string text;
    for (auto _ : state) {
      text.clear();  // a proposed text would make the first key click first
      console.TypeTextNow("x");
      console.PressKey(kVkEscape);  // arrives once the x has sounded
      timing->Arm();
      const auto start = Clock::now();
      ReadLineSpoken(&text, 1, 10, 255);
      if (!timing->first_write()) {
        state.SkipWithError("the key made no sound");
        break;
      }
      state.SetIterationTime(std::chrono::duration<double>(*timing->first_write() - start).count());
      record->ClearHistory();
    }
    EndSpeech();
  }
  std::filesystem::remove_all(root);
}
BENCHMARK(BM_LineEditorKeyToSound)->UseManualTime()->Unit(benchmark::kMicrosecond);

// Opens the list of 20 000 files and makes state.range(0) moves before leaving it.
void BM_FileChooser20000(benchmark::State& state) {
  FakeFileSystem fs;
  for (int i = 0; i < 20000; ++i) fs.AddFile("/home/ana", "arquivo" + std::to_string(i) + ".txt");
  {
    FileSystemScope held(&fs);
    HeadlessConsole console(HeadlessConsole::Options{
        .settings = {}, .own_console = false, .real_time = false, .key_releases = true});
    // No sound: the list's own work only.
    Runtime runtime(
        RuntimeParts{.console = console.Parts(), .audio = nullptr, .tone_audio = nullptr});
    WidgetState widgets;
    InitConsole();
    for (auto _ : state) {
      for (int i = 0; i < state.range(0); ++i) console.PressKeyNow(i % 3 ? kVkDown : kVkPageDown);
      console.PressKeyNow(kVkEscape);
      benchmark::DoNotOptimize(BrowseFiles(1, 5, 80, 14, "*.txt"));
    }
  }
}
BENCHMARK(BM_FileChooser20000)->Arg(0)->Arg(10)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tessaron
