// tessaron-say: speaks a text with one of the program's voices, through the same speech
// layer the program uses, to the sound card or into a WAV file.
//
//   tessaron-say [-e|--engine native|espeak|speechd|ondina] [-v N] [-s SPEED] [-p PITCH]
//                [-w FILE] TEXT...
//   echo texto | tessaron-say --engine ondina -
//   tessaron-say --list
//
// Text on the command line and standard input is UTF-8; the program's voices take cp1252.
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <iterator>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/first_run.h"
#include "base/cp1252.h"
#include "base/files.h"
#include "console/backend.h"
#include "console/console.h"
#include "engines/dispatcher.h"
#include "engines/system_engines.h"
#include "speech/audio_device.h"
#include "speech/routing.h"
#include "speech/runtime.h"
#include "speech/speech_control.h"
#include "speech/wave_file_audio.h"

namespace tessaron {
namespace {

constexpr char kUsage[] =
    "Usage: tessaron-say [OPTIONS] TEXT...   (TEXT \"-\" reads standard input)\n"
    "Speak a text with one of Tessaron's voices.\n"
    "  -e, --engine ENGINE  native (default), espeak, speechd or ondina\n"
    "  -v N                 voice number of the engine (default 1; see --list)\n"
    "  -s SPEED             native: 1 to 5; espeak: words per minute;\n"
    "                       speechd and ondina: -10 to 10\n"
    "  -p PITCH             espeak: 0 to 100; ondina: -10 to 10\n"
    "  -w FILE              write a WAV file instead of playing (all but speechd)\n"
    "  --list               list each engine's voices with their numbers\n"
    "  -h, --help           show this help\n";

// A console surface that shows nothing: the speech layer needs the console's events and
// keys, a command line tool needs no screen.
class QuietSurface final : public Backend {
 public:
  bool Open(const DisplaySettings&, std::string_view, const ScreenPlanes*) override { return true; }
  void Close() override {}
  void DrawSpan(int, int, int) override {}
  void Redraw() override {}
  void Beep() override {}
  void SetTitle(std::string_view) override {}
  void ShowCaret(int, int) override {}
  void HideCaret() override {}
  bool PutClipboard(std::string_view) override { return false; }
  std::optional<std::string> GetClipboard() override { return std::nullopt; }
  bool PollEvent(InputEvent*) override { return false; }
  void WaitForEvent(int64_t timeout_ms) override {
    std::unique_lock<std::mutex> lock(mutex_);
    auto woken = [this] { return woken_; };
    if (timeout_ms < 0) {
      wake_.wait(lock, woken);
    } else {
      wake_.wait_for(lock, std::chrono::milliseconds(timeout_ms), woken);
    }
    woken_ = false;
  }
  void Wake() override {
    std::lock_guard<std::mutex> lock(mutex_);
    woken_ = true;
    wake_.notify_all();
  }

 private:
  std::mutex mutex_;
  std::condition_variable wake_;
  bool woken_ = false;
};

constexpr uint16_t kOndinaPollMs = 20;

struct Options {
  std::string engine = "native";
  int voice = 1;
  int speed = 0;
  int pitch = 0;
  bool speed_given = false;
  std::string wave_file;
  bool list = false;
  std::string text;  // UTF-8
};

[[noreturn]] void Fail(const std::string& message) {
  std::cerr << "tessaron-say: " << message << "\n";
  std::exit(2);
}

int Number(const char* text, const char* option) {
  char* end = nullptr;
  const long value = std::strtol(text, &end, 10);
  if (end == text || *end != '\0' || value < -1000000 || value > 1000000)
    Fail(std::string("bad number for ") + option + ": " + text);
  return static_cast<int>(value);
}

Options ParseArguments(int argc, char** argv) {
  Options options;
  std::vector<std::string> words;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    auto value = [&]() -> const char* {
      if (i + 1 >= argc) Fail("option " + arg + " needs a value");
      return argv[++i];
    };
    if (arg == "-h" || arg == "--help") {
      std::cout << kUsage;
      std::exit(0);
    } else if (arg == "--list") {
      options.list = true;
    } else if (arg == "-e" || arg == "--engine") {
      options.engine = value();
    } else if (arg == "-v") {
      options.voice = Number(value(), "-v");
    } else if (arg == "-s") {
      options.speed = Number(value(), "-s");
      options.speed_given = true;
    } else if (arg == "-p") {
      options.pitch = Number(value(), "-p");
    } else if (arg == "-w") {
      options.wave_file = value();
    } else if (arg == "-") {
      words.emplace_back(std::istreambuf_iterator<char>(std::cin),
                         std::istreambuf_iterator<char>());
    } else if (arg.size() > 1 && arg[0] == '-') {
      Fail("unknown option " + arg + " (see --help)");
    } else {
      words.push_back(arg);
    }
  }
  for (const std::string& word : words) options.text += (options.text.empty() ? "" : " ") + word;
  if (options.engine != "native" && options.engine != "espeak" && options.engine != "speechd" &&
      options.engine != "ondina")
    Fail("unknown engine " + options.engine + " (native, espeak, speechd or ondina)");
  if (!options.list && words.empty()) Fail("no text given (see --help)");
  if (!options.wave_file.empty() && options.engine == "speechd")
    Fail("Speech Dispatcher plays its own sound; -w works with native, espeak and ondina");
  return options;
}

int EngineType(const std::string& engine) {
  if (engine == "espeak") return kEngineDefault;
  if (engine == "ondina") return kEngineMbrola;
  return kEngineService;
}

void ListVoices() {
  std::cout << "native\n  1  Tessaron diphone voice (Portuguese)\n";
  for (const char* engine : {"espeak", "speechd", "ondina"}) {
    std::cout << engine << "\n";
    if (!EngineOpen(1, 0, 0, EngineType(engine))) {
      std::cout << "  (not available)\n";
      continue;
    }
    for (int n = 1, count = EngineVoiceCount(); n <= count; ++n) {
      TInfoSAPI info;
      EngineVoiceInfo(n, &info);
      std::printf("  %d  %s  (language %d)\n", n, Cp1252ToUtf8(info.speaker).c_str(),
                  info.languageId);
    }
    EngineClose();
  }
}

int Run(const Options& options) {
  // Without a configuration of the user's own the voices take the installation's, set up
  // as the program's first run sets it up; otherwise no voice but espeak-ng could find its
  // data.
  std::string config_file;
  SetUpConfiguration(&config_file);
  std::shared_ptr<WaveFileRecording> recording;
  std::unique_ptr<AudioDevice> device;
  if (options.wave_file.empty()) {
    device = MakeSystemAudioDevice();
  } else {
    // Blocks finish as they are written: no real time passes.
    recording = std::make_shared<WaveFileRecording>();
    device = MakeWaveFileAudioDevice(recording);
  }
  ConsoleParts console;
  console.surface = [](DisplaySettings*) -> std::unique_ptr<Backend> {
    return std::make_unique<QuietSurface>();
  };
  Runtime runtime(RuntimeParts{
      .console = std::move(console), .audio = std::move(device), .tone_audio = nullptr});
  // No console to answer on: the front end's faults go to standard error.
  InstallSystemEngines(
      {.sound = &runtime.player(),
       .ondina_messages = std::make_unique<frontend::StderrMessageBox>(),
       .refused = PlayBuzz,
       // What a voice could not say is written where the user reads.
       .say_natively = [](std::string_view text) { std::cerr << Cp1252ToUtf8(text) << "\n"; }});
  if (options.list) {
    ListVoices();
    return 0;
  }
  const std::string text = Utf8ToCp1252(options.text);
  if (options.engine == "native") {
    std::string error;
    if (InitSpeech(options.speed_given ? options.speed : 3, "", &error) != 0) {
      std::string why = Cp1252ToUtf8(error);
      std::erase(why, '\r');
      std::cerr << "tessaron-say: the native voice is not available\n" << why;
      return 1;
    }
    SpeakText(text);
    WaitWhileSpeaking();
    EndSpeech();
  } else {
    if (!EngineOpen(options.voice, options.speed, options.pitch, EngineType(options.engine))) {
      std::cerr << "tessaron-say: the " << options.engine << " engine is not available\n";
      return 1;
    }
    EngineSpeak(text);
    if (options.engine == "ondina") {
      // Its busy query wakes every waiter each time it is asked: poll instead of waiting.
      while (EngineBusy(false)) Delay(kOndinaPollMs);
    } else {
      while (EngineBusy(false)) WaitMessage();
    }
    EngineClose();
  }
  if (recording != nullptr && !recording->WriteTo(options.wave_file)) {
    std::cerr << "tessaron-say: no sound to write to " << options.wave_file << "\n";
    return 1;
  }
  return 0;
}

}  // namespace
}  // namespace tessaron

int main(int argc, char** argv) {
  const tessaron::Options options = tessaron::ParseArguments(argc, argv);
  return tessaron::Run(options);
}
