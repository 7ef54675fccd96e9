// The OndinaTTS voice end to end: a text of about 1 000 words through FrontEndSpeak, the
// MBROLA library built beside the program and the registered br4 database, into a wave
// player whose device finishes blocks at once. Reports the sound made per second of work,
// in times real time. Goal: at least 200.
#include <benchmark/benchmark.h>

#include <string>

#include "base/cp1252.h"
#include "base/files.h"
#include "frontend/fuzz_tables.h"
#include "frontend/mbrola_output.h"
#include "frontend/shared_mbrola.h"
#include "speech/test_runtime.h"

namespace tessaron::frontend {
namespace {

std::string ThousandWords() {
  const std::string paragraph = Utf8ToCp1252(
      "O meu avô tem 85 anos e mora numa casa grande perto da praia. Às 10h30 o Dr. Silva "
      "chegou ao hospital, cumprimentou a enfermeira e perguntou: quantos pacientes temos "
      "hoje? Ela respondeu que eram 12, mas que o 3º andar estava cheio... Depois do almoço, "
      "o médico leu o jornal, tomou um café e voltou ao trabalho com muita calma. Você "
      "quer chá, leite ou suco de laranja? A cidade de São Paulo tem 1.200 ruas novas! ");
  std::string text;
  for (int words = 0; words < 1000; words += 78) text += paragraph;
  return text;
}

void BM_SpeakThousandWords(benchmark::State& state) {
  if (!FileExists(TESSARON_MBROLA_LIBRARY)) {
    state.SkipWithError("build the mbrola library first");
    return;
  }
  TestRuntime rt;
  rt.audio->finish_at_once = true;
  SharedMbrola mbrola({TESSARON_MBROLA_LIBRARY});
  SilentMessages messages;
  FrontEnd front_end(&mbrola, &messages);
  const std::string d = TESSARON_FRONTEND_SOURCE_DATA;
  if (!front_end.FrontEndStart("br4", d + "/portug.nrl", d + "/portug.exc", d + "/portug.abr",
                               d + "/portug.pro", TESSARON_FRONTEND_DFN)) {
    state.SkipWithError("no br4 database under the data root, or the library failed to start");
    return;
  }
  MbrolaOutput output(&front_end, &rt.runtime.player());
  output.FrontEndSetProsody(0.8, 1.0);  // speed 0, pitch 0
  const std::string text = ThousandWords();
  double sound_seconds = 0;
  for (auto _ : state) {
    rt.audio->ClearHistory();
    benchmark::DoNotOptimize(output.FrontEndSpeak(text));
    size_t bytes = 0;
    for (const CapturedBlock& block : rt.audio->blocks) bytes += block.bytes.size();
    sound_seconds += static_cast<double>(bytes) / (2.0 * kMbrolaRate);
  }
  // Sound seconds per second of wall time.
  state.counters["x_real_time"] = benchmark::Counter(sound_seconds, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_SpeakThousandWords)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace tessaron::frontend
