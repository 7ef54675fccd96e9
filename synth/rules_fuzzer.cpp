// Arbitrary rules files, then a translation with them.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "synth/exceptions.h"
#include "synth/rules.h"
#include "synth/text_to_phonemes.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  tessaron::RuleSet rules;
  rules.AddText(text);
  // Every code from 0 to 255 is walked, including those with no chain.
  for (int c = 0; c < 256; ++c) {
    // Every link points to a later index, so a walk visits at most size() rules; more would mean a
    // cycle.
    int steps = 0;
    for (const tessaron::Rule* r = rules.First(static_cast<unsigned char>(c)); r;
         r = rules.Next(r)) {
      if (r->left.size() > 5 || r->match.size() > 5 || r->right.size() > 5 ||
          r->output.size() > 11 || r->match.empty() || ++steps > static_cast<int>(rules.size())) {
        __builtin_trap();
      }
    }
  }
  // An empty exception table leaves the translation to the fuzzed rules alone; the text includes
  // bytes above 127.
  tessaron::ExceptionTable none;
  tessaron::TextToPhonemes(
      "casa assada, c\xE9u guerra ling\xFCi\xE7"
      "a rainha",
      rules, none);
  return 0;
}
