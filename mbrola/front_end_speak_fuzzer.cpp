// Fuzzes FrontEndSpeak through the built libmbrola.so, loaded by path as the program loads
// it, on the recorded br4 database: any text through the front end's passes, our library's
// parser and synthesis, and the wave player. The first byte sets the wave options; the rest
// is the text.
// Checks: no sanitizer report, the wave options come back as set, and the sound played is
// bounded by the text (a runaway duration or a loop in the library would pass it).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "frontend/front_end.h"
#include "frontend/fuzz_tables.h"
#include "frontend/mbrola_output.h"
#include "frontend/shared_mbrola.h"
#include "speech/test_runtime.h"
#include "speech/wave_player.h"

namespace {

using namespace tessaron;
using namespace tessaron::frontend;

// 16-bit samples at 16 000 Hz.
constexpr size_t kBytesPerSecond = 32000;
// The longest reading of one byte of text is a digit inside a long number or a sign read by
// name, well under three seconds.
constexpr size_t kSecondsPerByte = 3;

struct Voice {
  Voice() {
    rt.audio->finish_at_once = true;
    StartFuzzFrontEnd(&front_end, TESSARON_MBROLA_DATABASE);
  }
  TestRuntime rt;
  SharedMbrola mbrola{{TESSARON_MBROLA_LIBRARY}};
  SilentMessages messages;
  FrontEnd front_end{&mbrola, &messages};
  MbrolaOutput output{&front_end, &rt.runtime.player()};
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Voice* voice = new Voice;
  if (size < 1) return 0;
  SetWaveFast((data[0] & 1) != 0);
  SetWaveCompress((data[0] & 2) != 0);
  const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
  voice->output.FrontEndSpeak(text);

  if (WaveFast() != ((data[0] & 1) != 0) || WaveCompress() != ((data[0] & 2) != 0)) std::abort();
  size_t played = 0;
  for (const CapturedBlock& block : voice->rt.audio->blocks) played += block.bytes.size();
  if (played > kBytesPerSecond * (1 + kSecondsPerByte * text.size())) std::abort();
  WaveStop();
  // What this input captured is freed before it ends, so that libFuzzer, which runs an
  // input again to look for leaks whenever it allocated more than it freed, does not do so
  // for every input that played more blocks than the one before.
  voice->rt.audio->ClearHistory();
  return 0;
}
