// The translation service under load, the real program with real Apertium pipelines:
//   - 200 clients, each sending 20 short requests one after another (throughput, p50, p99);
//   - the same while 300 connections send their request head a byte at a time;
//   - 24 clients looping on 2 000-character English-Spanish texts while a 10-word request of
//     another pair is timed (p50 and worst of those);
//   - one client asking English-Spanish again and again (warm) while two other pairs start
//     cold in turn, a cap on the warm stages retiring each as the other starts: the warm
//     answers' p50, p99 and worst in quiet spells and during the cold starts, which take
//     turns.
// Each runs once; the figures are counters (milliseconds, requests a second).
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "service/service_process.h"
#include "service/service_testing.h"

namespace tessaron {
namespace {

using Clock = std::chrono::steady_clock;

ServiceProcess& Service() {
  static ServiceProcess service(TESSARON_TRANSLATOR_BINARY);
  return service;
}

struct Kind {
  const char* text;
  const char* sl;
  const char* tl;
};
constexpr Kind kKinds[] = {
    {"The+old+man+walks+his+small+dog+in+the+park+today.", "en", "es"},
    {"A+casa+%c3%a9+muito+grande+e+o+jardim+%c3%a9+bonito.", "pt", "es"},
    {"La+casa+es+muy+grande+y+el+jard%c3%adn+es+bonito.", "es", "pt"},
    {"The+house+is+very+big.", "en", "pt"},
};

double Percentile(std::vector<double> values, double p) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  return values[std::min(values.size() - 1, static_cast<size_t>(p * values.size()))];
}

bool Ready(benchmark::State& state) {
  if (!std::filesystem::exists("/usr/share/apertium/modes/eng-spa.mode")) {
    state.SkipWithError("Apertium is not installed");
    return false;
  }
  if (!Service().running()) {
    state.SkipWithError("tessaron-translator did not start");
    return false;
  }
  rlimit limit = {};
  getrlimit(RLIMIT_NOFILE, &limit);
  limit.rlim_cur = limit.rlim_max;
  setrlimit(RLIMIT_NOFILE, &limit);
  for (const Kind& k : kKinds) {  // warm every pipeline
    std::string status, body;
    HttpGet(Service().port(), Query(k.text, k.sl, k.tl), &status, &body);
  }
  return true;
}

// 300 connections from addresses of their own sending a request head a byte every 20 ms,
// until destroyed.
class Tricklers final {
 public:
  Tricklers() {
    for (int i = 0; i < 300; ++i) {
      int fd = ConnectFrom(Service().port(), "127.0.2." + std::to_string(1 + i / 150));
      if (fd >= 0) fds_.push_back(fd);
    }
    thread_ = std::thread([this] {
      const std::string head = "GET /translate_t?text=abc HTTP/1.0\r\n";
      for (size_t k = 0; !done_; k = (k + 1) % head.size()) {
        for (int fd : fds_) send(fd, &head[k], 1, MSG_NOSIGNAL);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
      }
    });
  }
  ~Tricklers() {
    done_ = true;
    thread_.join();
    for (int fd : fds_) close(fd);
  }
  size_t count() const { return fds_.size(); }

 private:
  std::vector<int> fds_;
  std::atomic<bool> done_{false};
  std::thread thread_;
};

void ManyClients(benchmark::State& state, bool trickling) {
  if (!Ready(state)) return;
  std::unique_ptr<Tricklers> tricklers;
  if (trickling) tricklers = std::make_unique<Tricklers>();
  constexpr int kClients = 200, kRequests = 20;
  std::vector<double> latencies;
  std::vector<double> by_kind[std::size(kKinds)];
  std::atomic<int> failed{0};
  std::mutex mu;
  double seconds = 0;
  for (auto _ : state) {
    auto start = Clock::now();
    std::vector<std::thread> clients;
    for (int c = 0; c < kClients; ++c) {
      clients.emplace_back([&, c] {
        const std::string from = "127.0.5." + std::to_string(1 + c);
        std::vector<double> mine;
        std::vector<double> mine_by_kind[std::size(kKinds)];
        for (int r = 0; r < kRequests; ++r) {
          const size_t kind = (c + r) % std::size(kKinds);
          const Kind& k = kKinds[kind];
          std::string status, body;
          auto t0 = Clock::now();
          bool ok = HttpGet(Service().port(), Query(k.text, k.sl, k.tl), &status, &body, from);
          mine.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
          mine_by_kind[kind].push_back(mine.back());
          if (!ok || status != "HTTP/1.0 200 OK") ++failed;
        }
        std::lock_guard<std::mutex> lock(mu);
        latencies.insert(latencies.end(), mine.begin(), mine.end());
        for (size_t i = 0; i < std::size(kKinds); ++i) {
          by_kind[i].insert(by_kind[i].end(), mine_by_kind[i].begin(), mine_by_kind[i].end());
        }
      });
    }
    for (std::thread& t : clients) t.join();
    seconds = std::chrono::duration<double>(Clock::now() - start).count();
  }
  state.counters["requests_per_s"] = latencies.size() / seconds;
  state.counters["p50_ms"] = Percentile(latencies, 0.50);
  state.counters["p99_ms"] = Percentile(latencies, 0.99);
  state.counters["p90_ms"] = Percentile(latencies, 0.90);
  state.counters["max_ms"] = Percentile(latencies, 1.0);
  // By pair: the tail of one pair shows whether it waits longer than the others.
  for (size_t i = 0; i < std::size(kKinds); ++i) {
    const std::string pair = std::string(kKinds[i].sl) + "_" + kKinds[i].tl;
    state.counters[pair + "_p50_ms"] = Percentile(by_kind[i], 0.50);
    state.counters[pair + "_p99_ms"] = Percentile(by_kind[i], 0.99);
  }
  state.counters["failed"] = failed.load();
  if (tricklers) state.counters["trickling"] = tricklers->count();
}

void BM_200ClientsX20Requests(benchmark::State& state) { ManyClients(state, false); }
BENCHMARK(BM_200ClientsX20Requests)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

void BM_200ClientsX20RequestsWith300Trickling(benchmark::State& state) { ManyClients(state, true); }
BENCHMARK(BM_200ClientsX20RequestsWith300Trickling)
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();

// The same load as the fairness test: 24 clients looping on long texts of one pair.
void BM_HeavyLoadShortRequestOfAnotherPair(benchmark::State& state) {
  if (!Ready(state)) return;
  std::string long_text;
  for (int i = 0; long_text.size() < 1990; ++i) long_text += i % 2 ? "the+old+dog+" : "walks+in+";
  const std::string heavy = Query(long_text, "en", "es");
  const Kind& light = kKinds[1];
  std::vector<double> latencies;
  std::atomic<int> heavy_answers{0}, heavy_failed{0};
  for (auto _ : state) {
    std::atomic<bool> done{false};
    std::vector<std::thread> clients;
    for (int i = 0; i < 24; ++i) {
      clients.emplace_back([&, i] {
        const std::string from = "127.0.4." + std::to_string(1 + i);
        while (!done) {
          std::string status, body;
          if (HttpGet(Service().port(), heavy, &status, &body, from) &&
              status == "HTTP/1.0 200 OK") {
            ++heavy_answers;
          } else {
            ++heavy_failed;
          }
        }
      });
    }
    std::this_thread::sleep_for(std::chrono::seconds(1));
    for (int r = 0; r < 20; ++r) {
      std::string status, body;
      auto t0 = Clock::now();
      HttpGet(Service().port(), Query(light.text, light.sl, light.tl), &status, &body);
      latencies.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
      std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    done = true;
    for (std::thread& t : clients) t.join();
  }
  state.counters["short_p50_ms"] = Percentile(latencies, 0.50);
  state.counters["short_max_ms"] = Percentile(latencies, 1.0);
  state.counters["heavy_answers"] = heavy_answers.load();
  state.counters["heavy_refused"] = heavy_failed.load();
}
BENCHMARK(BM_HeavyLoadShortRequestOfAnotherPair)
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();

void BM_WarmAnswersWhileOtherPairsStartCold(benchmark::State& state) {
  if (!std::filesystem::exists("/usr/share/apertium/modes/eng-spa.mode")) {
    state.SkipWithError("Apertium is not installed");
    return;
  }
  // Room for English-Spanish (11 stages) and French-Spanish (10) or Portuguese-Spanish (6),
  // not both: each start of one retires the other.
  ServiceProcess service(TESSARON_TRANSLATOR_BINARY, {"--max-stages", "21"});
  if (!service.running()) {
    state.SkipWithError("tessaron-translator did not start");
    return;
  }
  const std::string warm = Query(kKinds[0].text, "en", "es");
  const std::string cold[] = {Query("La+maison+est+grande.", "fr", "es"),
                              Query("A+casa+%c3%a9+grande.", "pt", "es")};
  // Quiet spells and cold starts take turns, so that the load the machine has from elsewhere
  // falls on both alike.
  constexpr int kStarts = 8;
  std::vector<double> quiet, during, starts;
  for (auto _ : state) {
    std::string status, body;
    HttpGet(service.port(), warm, &status, &body);
    std::atomic<int> phase{0};  // 0: quiet, 1: a cold start, 2: done
    std::mutex mu;
    std::thread client([&] {
      while (phase != 2) {
        std::string answer_status, answer_body;
        const int when = phase;
        auto t0 = Clock::now();
        HttpGet(service.port(), warm, &answer_status, &answer_body);
        double ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
        if (phase != when) continue;  // straddles two spells
        std::lock_guard<std::mutex> lock(mu);
        (when == 0 ? quiet : during).push_back(ms);
      }
    });
    for (int i = 0; i < kStarts; ++i) {
      phase = 0;
      std::this_thread::sleep_for(std::chrono::milliseconds(600));
      phase = 1;
      auto t0 = Clock::now();
      HttpGet(service.port(), cold[i % 2], &status, &body);
      starts.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
    }
    phase = 2;
    client.join();
  }
  state.counters["warm_quiet_p50_ms"] = Percentile(quiet, 0.50);
  state.counters["warm_quiet_p99_ms"] = Percentile(quiet, 0.99);
  state.counters["warm_quiet_max_ms"] = Percentile(quiet, 1.0);
  state.counters["warm_during_starts_p50_ms"] = Percentile(during, 0.50);
  state.counters["warm_during_starts_p99_ms"] = Percentile(during, 0.99);
  state.counters["warm_during_starts_max_ms"] = Percentile(during, 1.0);
  state.counters["cold_start_p50_ms"] = Percentile(starts, 0.50);
}
BENCHMARK(BM_WarmAnswersWhileOtherPairsStartCold)
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();

}  // namespace
}  // namespace tessaron
