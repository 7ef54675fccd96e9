// Arbitrary exceptions files: every stored entry must be found again.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "synth/exceptions.h"
#include "synth/rules.h"
#include "synth/text_to_phonemes.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  tessaron::ExceptionTable table;
  table.Load(text);
  // Whatever the input, Load must stop at kMaxExceptions entries.
  if (table.size() > tessaron::kMaxExceptions) __builtin_trap();
  for (const auto& e : table.entries()) {
    // Every key is cut to 255 characters and must be found again by bisection over the sorted
    // table.
    if (e.key.size() > tessaron::kExceptionLineMax || !table.Find(e.key)) __builtin_trap();
  }
  tessaron::RuleSet rules;
  rules.AddText("(A)=a\n(S)=s\n");
  // Only the first 512 bytes go through conversion, with a two-rule set.
  tessaron::TextToPhonemes(text.substr(0, 512), rules, table);
  return 0;
}
