// Fuzzes FrontEndSpeak with the real data files: any text through the passes to the
// library and the wave player. The library is the recording one, told by the first bytes
// how many samples each read brings and whether it reports errors; the rest is the text.
// Checks: every line reaches the library as one line (no CR, LF or NUL inside, CR LF at
// its end), the library is reset first and flushed last, no more sound is played than the
// library gave (plus the padding of a short utterance), and the speed options come back.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "frontend/fuzz_tables.h"
#include "frontend/mbrola_output.h"
#include "frontend/recording_mbrola.h"
#include "speech/test_runtime.h"
#include "speech/wave_player.h"

namespace {

using namespace tessaron;
using namespace tessaron::frontend;

constexpr size_t kHeader = 4;

struct Voice {
  Voice() {
    rt.audio->finish_at_once = true;
    StartFuzzFrontEnd(&front_end, "br4");
    mbrola.calls.clear();  // binding and opening the voice; each input checks its own calls
  }
  TestRuntime rt;
  RecordingMbrola mbrola;
  SilentMessages messages;
  FrontEnd front_end{&mbrola, &messages};
  MbrolaOutput output{&front_end, &rt.runtime.player()};
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Voice* voice = new Voice;
  if (size < kHeader) return 0;
  RecordingMbrola& mbrola = voice->mbrola;
  // Byte 0: reads that bring samples (0 to 7) and whether lines are errors; bytes 1 to 3:
  // the sizes of those reads, up to a whole block.
  const int reads = data[0] & 7;
  mbrola.last_error = (data[0] & 8) ? 4 : 0;
  size_t given = 0;
  for (int i = 0; i < reads; ++i) {
    const int count = data[1 + i % 3] * 63 + i;
    mbrola.read_counts.push_back(count);
    given += 2 * static_cast<size_t>(std::min(count, kMbrolaBlockSamples));
  }
  SetWaveFast((data[0] & 16) != 0);
  SetWaveCompress((data[0] & 32) != 0);

  const std::string text(reinterpret_cast<const char*>(data + kHeader), size - kHeader);
  const bool ok = voice->output.FrontEndSpeak(text);

  if (WaveFast() != ((data[0] & 16) != 0) || WaveCompress() != ((data[0] & 32) != 0)) std::abort();
  if (!mbrola.calls.empty()) {
    if (mbrola.calls.front() != "Reset") std::abort();
    bool flushed = false;
    for (const std::string& call : mbrola.calls) {
      if (call == "Flush") flushed = true;
      if (!call.starts_with("Write ")) continue;
      if (flushed) std::abort();  // nothing is written after the flush
      const std::string line = call.substr(6);
      if (!line.ends_with("\r\n") ||
          line.find_first_of(std::string("\r\n\0", 3)) != line.size() - 2)
        std::abort();
    }
    if (mbrola.last_error == 0 && !ok) std::abort();
  }
  size_t played = 0;
  for (const CapturedBlock& block : voice->rt.audio->blocks) played += block.bytes.size();
  if (played > given + 256 * voice->rt.audio->blocks.size()) std::abort();
  WaveStop();
  // What this input recorded is freed before it ends, so that libFuzzer, which runs an input
  // again to look for leaks whenever it allocated more than it freed, does not do so for
  // every input that played more blocks than the one before.
  mbrola.calls.clear();
  mbrola.read_counts.clear();
  voice->rt.audio->ClearHistory();
  return 0;
}
