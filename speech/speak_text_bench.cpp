// SpeakText on a text of a thousand words with the installed voice data (the native
// synthesizer, number words and symbol recordings) and a capture device that finishes every
// block at once: how many times faster than real time speech is made. The goal is at least
// 500 times; the counter "x_real_time" is seconds of sound made per second of work.
#include <benchmark/benchmark.h>

#include <string>

#include "base/files.h"
#include "base/paths.h"
#include "base/temporary_config.h"
#include "console/headless.h"
#include "speech/capture_audio.h"
#include "speech/routing.h"
#include "speech/speech_control.h"
#include "speech/speech_state.h"
#include "speech/test_runtime.h"
#include "synth/speech_player.h"
#include "synth/synthesizer.h"

namespace tessaron {
namespace {

// 100 words of the kind the program says: messages, a translation, numbers, punctuation.
constexpr char kParagraph[] =
    "Bem-vindo ao Tessaron, o tradutor falado. Selecione a l\xedngua original com as setas: "
    "portugu\xeas, ingl\xeas, espanhol, franc\xeas, italiano ou alem\xe3o. Escolha com as "
    "setas o objeto a traduzir e depois o destino da tradu\xe7\xe3o. A frase tem 12 palavras "
    "e custou 350 reais em 2009; o arquivo texto.txt foi gravado \xe0s 14:30. Visite "
    "http://www.exemplo.com.br para saber mais. Deseja fazer mais tradu\xe7\xf5"
    "es? Tecle "
    "enter para continuar ou esc para sair. O guarda-chuva ficou na casa do vizinho, que "
    "mora no n\xfamero 1234 da rua das Flores (perto da pra\347a). Obrigado por usar o "
    "programa, e boa sorte com as suas tradu\347\365es.";

std::string ThousandWords() {
  std::string text;
  for (int i = 0; i < 10; ++i) text += std::string(kParagraph) + " ";
  return text;
}

void BM_SpeakText(benchmark::State& state) {
  const std::string config = DataRoot() + "/KORVAL.INI";
  if (!FileExists(DataRoot() + "/som/difones/BRASIL.IND") || !FileExists(config)) {
    state.SkipWithError(("no voice data under " + DataRoot()).c_str());
    return;
  }
  std::string config_text;
  ReadWholeFile(config, &config_text);
  {
    TemporaryConfig family(config_text);
    TestRuntime rt;
    std::shared_ptr<CaptureAudio> audio = rt.audio;
    audio->finish_at_once = true;
    InitSpeech(3, "");
    const std::string text = ThousandWords();
    double sound_seconds = 0;
    for (auto _ : state) {
      SpeakText(text);
      state.PauseTiming();
      for (const CapturedBlock& block : audio->blocks) {
        const PcmFormat& f = block.format;
        sound_seconds += static_cast<double>(block.bytes.size()) /
                         (f.rate * f.channels * (f.bits / 8 == 0 ? 1 : f.bits / 8));
      }
      audio->ClearHistory();
      state.ResumeTiming();
    }
    if (sound_seconds <= 0) state.SkipWithError("SpeakText made no sound");
    state.counters["x_real_time"] = benchmark::Counter(sound_seconds, benchmark::Counter::kIsRate);
    state.counters["sound_s"] = sound_seconds / static_cast<double>(state.iterations());
    EndSpeech();
  }
}
BENCHMARK(BM_SpeakText)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tessaron
