// WriteBuf throughput on the headless surface: full lines that keep the screen scrolling,
// as a long translation or a listing written with CR LF does.
#include <benchmark/benchmark.h>

#include <string>

#include "console/console.h"
#include "console/headless.h"

namespace tessaron {
namespace {

void BM_WriteBufScrolling(benchmark::State& state) {
  HeadlessConsole console;
  std::string text;
  while (text.size() < 4000) text += std::string(78, 'a' + text.size() % 26) + "\r\n";
  const auto size = static_cast<uint16_t>(text.size());
  int64_t lines = 0;
  for (auto _ : state) {
    WriteBuf(text.data(), size);
    console.ClearDrawLog();  // the headless log would otherwise grow without end
    lines += 50;
  }
  state.SetBytesProcessed(state.iterations() * size);
  state.counters["lines"] =
      benchmark::Counter(static_cast<double>(lines), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_WriteBufScrolling);

void BM_WriteBufShortPieces(benchmark::State& state) {
  HeadlessConsole console;
  const std::string piece = "palavra ";
  int writes = 0;
  for (auto _ : state) {
    WriteBuf(piece.data(), static_cast<uint16_t>(piece.size()));
    if (++writes % 4096 == 0) console.ClearDrawLog();
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(piece.size()));
}
BENCHMARK(BM_WriteBufShortPieces);

}  // namespace
}  // namespace tessaron
