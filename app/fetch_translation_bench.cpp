// Round trip of one phrase through FetchTranslation to the local service with its pipelines
// warm, against what it would cost to run a cold `apertium` command per phrase.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>

#include "app/translation_request.h"
#include "base/cp1252.h"
#include "base/temporary_config.h"
#include "console/clock.h"
#include "console/headless.h"
#include "net/loopback.h"
#include "net/socket.h"
#include "service/service_process.h"
#include "speech/runtime.h"

extern char** environ;

namespace tessaron {
namespace {

// Ten words.
constexpr char kPhrase[] = "The old man walks his small dog in the park today.";

// Started once for all benchmarks; stopped when the program ends.
ServiceProcess& Service() {
  static ServiceProcess service(TESSARON_TRANSLATOR_BINARY);
  return service;
}

void BM_FetchTranslationWarm(benchmark::State& state) {
  const char* target = state.range(0) == 0 ? "es" : "pt";  // direct, or through Spanish
  if (!Service().running()) {
    state.SkipWithError("tessaron-translator did not start");
    return;
  }
  HeadlessConsole console(
      HeadlessConsole::Options{.settings = {}, .own_console = false, .real_time = true});
  // A slow answer ticks the working click on the runtime's (silent) player.
  Runtime runtime(
      RuntimeParts{.console = console.Parts(), .audio = nullptr, .tone_audio = nullptr});
  SocketLayer sockets;
  TemporaryConfig config("[TESSARON]\r\nSERVIDOR=127.0.0.1:" + std::to_string(Service().port()) +
                         "\r\n");
  std::string translation, status;
  FetchTranslation(kPhrase, "en", target, &translation, &status);  // warms the pipelines
  for (auto _ : state) {
    FetchTranslation(kPhrase, "en", target, &translation, &status);
    if (status != "HTTP/1.0 200 OK" || translation.empty()) {
      state.SkipWithError(("bad answer: " + status).c_str());
      break;
    }
  }
  state.SetLabel(std::string("en-") + target + ": " + Cp1252ToUtf8(translation));
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FetchTranslationWarm)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ColdApertiumCommand(benchmark::State& state) {
  const std::string dir = std::filesystem::temp_directory_path() / "tessaron-bench";
  std::filesystem::create_directories(dir);
  const std::string in = dir + "/in.txt", out = dir + "/out.txt";
  std::ofstream(in) << kPhrase << "\n";
  std::vector<std::string> args = {"apertium", "eng-spa", in, out};
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  for (auto _ : state) {
    pid_t pid;
    int status = -1;
    if (posix_spawnp(&pid, "apertium", nullptr, nullptr, argv.data(), environ) != 0 ||
        waitpid(pid, &status, 0) != pid || status != 0) {
      state.SkipWithError("apertium failed");
      break;
    }
  }
  std::ifstream result(out);
  std::string line;
  std::getline(result, line);
  state.SetLabel("en-es: " + line);
  state.SetItemsProcessed(state.iterations());
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_ColdApertiumCommand)->Iterations(5)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace tessaron
