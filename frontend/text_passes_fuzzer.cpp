// Fuzzes the text passes with the real data files: normalisation, the word list and codes,
// transcription of arbitrary coded lines, and phoneme lines from arbitrary phoneme lists.
// The first byte picks the pass.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "frontend/fuzz_tables.h"
#include "frontend/phoneme_lines.h"
#include "frontend/text_to_phoneme_lines.h"
#include "frontend/transcribe.h"

namespace {

std::vector<std::string> SplitLines(std::string_view text) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    lines.emplace_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace tessaron::frontend;
  if (size == 0) return 0;
  const Tables& t = FuzzTables();
  std::string_view input(reinterpret_cast<const char*>(data + 1), size - 1);
  size_t produced = 0;
  switch (data[0] % 3) {
    case 0:
      for (const std::string& l : TextToPhonemeLines(input, t, 0.8, 1.0)) produced += l.size();
      break;
    case 1:
      for (const std::string& l : Transcribe(SplitLines(input), t)) produced += l.size();
      break;
    case 2:
      // A line is its phoneme name (from the input) and at most four numbers.
      for (const std::string& l : BuildPhonemeLines(SplitLines(input), t, 1.4667, 1.9)) {
        produced += l.size();
        if (l.size() > size + 60) std::abort();
      }
      break;
  }
  // Output grows at most linearly with the input.
  if (produced > 1000 + size * 400) std::abort();
  return 0;
}
