// Synthesis speed of the library's core with the recorded br4 database: phoneme lines of
// about the shape the front end writes, in times real time.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "base/files.h"
#include "mbrola/database.h"
#include "mbrola/synthesizer.h"

namespace tessaron::mbrola {
namespace {

// About 1 000 words of two to three syllables: phones of 50 to 150 ms with a pitch point on
// every third, a pause after every word.
std::vector<Phone> SpeechLikePhones() {
  std::vector<Phone> phones;
  const std::vector<std::string> cycle = {"k", "a", "z", "a", "b", "on", "dj", "i", "a",
                                          "t", "u", "d", "u", "m", "eh", "s",  "m", "u"};
  for (int word = 0, at = 0; word < 1000; ++word) {
    for (int i = 0; i < 5; ++i, ++at) {
      Phone p;
      p.name = cycle[at % cycle.size()];
      p.duration_ms = 50 + (at * 37) % 100;
      if (at % 3 == 0) p.points.push_back({50, 100.0 + (at * 13) % 90});
      phones.push_back(p);
    }
    phones.push_back({"_", 60, {}});
  }
  return phones;
}

void BM_SynthesisSpeed(benchmark::State& state) {
  std::string bytes, error;
  Database db;
  if (!ReadWholeFile(TESSARON_MBROLA_DATABASE, &bytes) || !DecodeDatabase(bytes, &db, &error)) {
    state.SkipWithError("no br4 database; build the mbrola_database target");
    return;
  }
  UnitIndex index(db);
  const std::vector<Phone> phones = SpeechLikePhones();
  std::vector<int16_t> block(16000);
  size_t samples = 0;
  for (auto _ : state) {
    Synthesizer synth(&db, &index);
    std::string why;
    for (const Phone& p : phones) {
      synth.Add(p, &why);
      while (size_t n = synth.Read(block.data(), block.size())) samples += n;
    }
    synth.Flush(&why);
    while (size_t n = synth.Read(block.data(), block.size())) samples += n;
  }
  // Seconds of speech made per second of work.
  state.counters["times_real_time"] = benchmark::Counter(
      static_cast<double>(samples) / db.sample_rate, benchmark::Counter::kIsRate);
  state.counters["database_bytes"] = static_cast<double>(bytes.size());
}
BENCHMARK(BM_SynthesisSpeed)->Unit(benchmark::kMillisecond)->UseRealTime();

// Reading and checking the whole database, as init_MBR does when the engine starts.
void BM_OpenDatabase(benchmark::State& state) {
  for (auto _ : state) {
    std::string bytes, error;
    Database db;
    if (!ReadWholeFile(TESSARON_MBROLA_DATABASE, &bytes) || !DecodeDatabase(bytes, &db, &error)) {
      state.SkipWithError("no br4 database; build the mbrola_database target");
      return;
    }
    UnitIndex index(db);
    benchmark::DoNotOptimize(index.Find(0, 0));
  }
}
BENCHMARK(BM_OpenDatabase)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace tessaron::mbrola
