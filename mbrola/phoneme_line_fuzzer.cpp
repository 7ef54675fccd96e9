// Fuzz target: any text as phoneme lines, read through the synthesiser of a small database.
// The samples read for one input are bounded, so a line asking for minutes of speech costs
// no more than a short one.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "mbrola/database.h"
#include "mbrola/phoneme_line.h"
#include "mbrola/synthesizer.h"
#include "mbrola/testing_voice.h"

namespace {

constexpr size_t kMaxSamples = 32000;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace tessaron::mbrola;
  static const Database db = MakeTestDatabase({"_", "a", "i", "s"}, {{"a", "s"}});
  static const UnitIndex index(db);
  Synthesizer synth(&db, &index);
  std::string_view text(reinterpret_cast<const char*>(data), size);
  std::vector<int16_t> out(4096);
  size_t read = 0;
  auto drain = [&] {
    while (read < kMaxSamples) {
      size_t n = synth.Read(out.data(), out.size());
      if (n == 0) break;
      read += n;
    }
  };
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = std::min(text.find('\n', start), text.size());
    ParsedLine p = ParsePhonemeLine(text.substr(start, end - start));
    std::string why;
    if (p.kind == LineKind::kPhone) synth.Add(p.phone, &why);
    if (p.kind == LineKind::kFlush) synth.Flush(&why);
    drain();
    start = end + 1;
  }
  std::string why;
  synth.Flush(&why);
  drain();
  return 0;
}
