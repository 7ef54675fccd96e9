// The translation service's memory, the real program with real Apertium pipelines: one short
// request for each of the 20 language pairs, then the memory in use (proportional set size of
// the service and its stages, from /proc) and the stages running, right after and again once
// the pipelines have been idle for the idle time. Run with the default cap on warm stages and
// without a cap (what sharing the pivots' stages alone gives). The idle time is 3 s here so
// the run is short; the program's default is minutes.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "service/service_process.h"

namespace tessaron {
namespace {

using Clock = std::chrono::steady_clock;

constexpr int kIdleSeconds = 3;

// Kilobytes of `pid`'s proportional set size; 0 when it is gone.
long PssKb(pid_t pid) {
  std::ifstream rollup("/proc/" + std::to_string(pid) + "/smaps_rollup");
  std::string word;
  while (rollup >> word) {
    if (word == "Pss:") {
      long kb = 0;
      rollup >> kb;
      return kb;
    }
  }
  return 0;
}

struct Memory {
  double megabytes = 0;
  size_t stages = 0;
};

Memory Measure(const ServiceProcess& service) {
  std::vector<pid_t> stages = ChildrenWith(service.pid(), "");
  long kb = PssKb(service.pid());
  for (pid_t pid : stages) kb += PssKb(pid);
  return {kb / 1024.0, stages.size()};
}

// `max_stages` empty: the program's default.
void AllPairsThenIdle(benchmark::State& state, const std::string& max_stages) {
  if (!std::filesystem::exists("/usr/share/apertium/modes/eng-spa.mode")) {
    state.SkipWithError("Apertium is not installed");
    return;
  }
  std::vector<std::string> args = {"--idle-seconds", std::to_string(kIdleSeconds)};
  if (!max_stages.empty()) args.insert(args.end(), {"--max-stages", max_stages});
  ServiceProcess service(TESSARON_TRANSLATOR_BINARY, args);
  if (!service.running()) {
    state.SkipWithError("tessaron-translator did not start");
    return;
  }
  static const char* kLanguages[] = {"en", "es", "pt", "fr", "it"};
  Memory busy, idle;
  int failed = 0, pairs = 0;
  double seconds = 0;
  for (auto _ : state) {
    auto start = Clock::now();
    for (const char* sl : kLanguages) {
      for (const char* tl : kLanguages) {
        if (std::string(sl) == tl) continue;
        std::string status, body;
        const std::string target =
            std::string("/translate_t?hl=&ie=UTF-8&text=@%23@casa&sl=") + sl + "&tl=" + tl;
        if (!HttpGet(service.port(), target, &status, &body) || status != "HTTP/1.0 200 OK") {
          ++failed;
        }
        ++pairs;
      }
    }
    seconds = std::chrono::duration<double>(Clock::now() - start).count();
    busy = Measure(service);
    std::this_thread::sleep_for(std::chrono::seconds(kIdleSeconds + 2));
    idle = Measure(service);
  }
  state.counters["pairs"] = pairs;
  state.counters["failed"] = failed;
  state.counters["all_pairs_s"] = seconds;
  state.counters["pss_mb_after_all_pairs"] = busy.megabytes;
  state.counters["stages_after_all_pairs"] = busy.stages;
  state.counters["pss_mb_idle"] = idle.megabytes;
  state.counters["stages_idle"] = idle.stages;
}

void BM_MemoryAllPairsDefaultCap(benchmark::State& state) { AllPairsThenIdle(state, ""); }
BENCHMARK(BM_MemoryAllPairsDefaultCap)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

void BM_MemoryAllPairsNoCap(benchmark::State& state) { AllPairsThenIdle(state, "0"); }
BENCHMARK(BM_MemoryAllPairsNoCap)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace
}  // namespace tessaron
