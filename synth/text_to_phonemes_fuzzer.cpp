// Arbitrary text through the installed rules and exceptions, and the result through the
// unit planner.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/files.h"
#include "synth/exceptions.h"
#include "synth/rules.h"
#include "synth/text_to_phonemes.h"
#include "synth/units.h"

namespace {

// Both tables are read once from the source data directory; a file that cannot be read leaves its
// table empty and the fuzzing goes on.
struct Tables {
  tessaron::RuleSet rules;
  tessaron::ExceptionTable exceptions;
  Tables() {
    std::string text;
    if (tessaron::ReadWholeFile(TESSARON_SOURCE_DATA "/regras.rgr", &text)) rules.AddText(text);
    if (tessaron::ReadWholeFile(TESSARON_SOURCE_DATA "/portug.exc", &text)) exceptions.Load(text);
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Static, so the files are read on the first input only.
  static const Tables tables;
  std::string_view text(reinterpret_cast<const char*>(data), size);
  std::string phonemes = tessaron::TextToPhonemes(text, tables.rules, tables.exceptions);
  tessaron::PlanPhonemes(phonemes);
  // The raw input is planned too, which reaches planner paths that translation output may not
  // produce.
  tessaron::PlanPhonemes(text);
  return 0;
}
