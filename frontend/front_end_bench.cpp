// The whole front end, from a text of 10 000 words to its MBROLA phoneme lines, with the
// real data files. Goal: under 50 ms.
#include <benchmark/benchmark.h>

#include "base/cp1252.h"
#include "frontend/fuzz_tables.h"
#include "frontend/text_to_phoneme_lines.h"

namespace tessaron::frontend {
namespace {

std::string TenThousandWords() {
  const std::string paragraph = Utf8ToCp1252(
      "O meu avô tem 85 anos e mora numa casa grande perto da praia. Às 10h30 o Dr. Silva "
      "chegou ao hospital, cumprimentou a enfermeira e perguntou: quantos pacientes temos "
      "hoje? Ela respondeu que eram 12, mas que o 3º andar estava cheio... Depois do almoço, "
      "o médico leu o jornal, tomou um café e voltou ao trabalho com muita calma. Você "
      "quer chá, leite ou suco de laranja? A cidade de São Paulo tem 1.200 ruas novas! ");
  std::string text;
  int words = 0;
  while (words < 10000) {
    text += paragraph;
    words += 78;  // written words in the paragraph; numbers say more
  }
  return text;
}

void BM_TextToPhonemeLines(benchmark::State& state) {
  const Tables& tables = FuzzTables();
  const std::string text = TenThousandWords();
  size_t lines = 0;
  for (auto _ : state) {
    auto out = TextToPhonemeLines(text, tables, 0.8, 1.0);
    lines = out.size();
    benchmark::DoNotOptimize(out);
  }
  state.counters["lines"] = static_cast<double>(lines);
}
BENCHMARK(BM_TextToPhonemeLines)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tessaron::frontend
